#pragma once

#include <QByteArray>
#include <QString>

// Windows-1254 (Turkish) code page, both directions.
// Every byte maps to one character; the five bytes the code page leaves
// undefined map to the C1 control character of the same value, so any byte
// string survives FromCp1254 followed by ToCp1254 unchanged.
QString FromCp1254(const QByteArray &bytes);
// Characters the code page cannot hold become '?'.
QByteArray ToCp1254(const QString &text);
