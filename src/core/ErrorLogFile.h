#pragma once

#include <QDateTime>
#include <QString>

// The error log: one line per error, appended to a text file named after the
// program ("bayisiparis" -> "bayisiparis.log"), next to the program when that
// folder is writable, otherwise in the user's data folder. Callers remove
// secrets from what they log.

// Where the log goes (the override when set).
QString errorLogPath();
// Redirects the log (tests); an empty path restores the automatic choice.
void setErrorLogPath(const QString &path);

// Time of an error as the log and the error dialog show it: "dd.MM.yyyy HH:mm:ss".
QString errorTimeText(const QDateTime &when);

// "time : form :  : class : message", on one line (line breaks become spaces).
QString errorLogLine(const QDateTime &when, const QString &formName, const QString &className, const QString &message);

// Appends line to the log, creating the file and its folder when missing.
// False when it cannot be written; never throws. Safe from any thread.
bool appendErrorLog(const QString &line);
