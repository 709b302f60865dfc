#pragma once

#include <QString>

// Texts from the server, the database or a user are shown as they are typed:
// a tool tip that would read as rich text ("<img ...>") is escaped and shown
// literally; other texts pass unchanged.
QString PlainToolTip(const QString &text);
