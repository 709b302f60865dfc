#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's own drawn icons (resources under :/icons). Names are file
// names without extension: "success", "attention", "warning", "question", ...
QIcon bayiIcon(const QString &name);
// A crisp pixmap of the icon at the given logical size.
QPixmap bayiPixmap(const QString &name, const QSize &size);
// Makes the icon resources available (called by the helpers above; needed
// only by code that opens ":/icons/..." paths directly).
void initBayiIconResources();
