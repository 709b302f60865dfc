#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The error log: one line per error, appended to a text file named after the
// program ("bayisiparis" -> "bayisiparis.log"), next to the program when that
// folder is writable, otherwise in the user's data folder.

// Where the log goes (the override when set).
QString errorLogPath();
// Redirects the log (tests); an empty path restores the automatic choice.
void setErrorLogPath(const QString &path);

// Time of an error as the log and the error dialog show it: "dd.MM.yyyy HH:mm:ss".
QString errorTimeText(const QDateTime &when);

// "time : form :  : class : message", on one line (line breaks become spaces).
QString errorLogLine(const QDateTime &when, const QString &formName, const QString &className,
                     const QString &message);

// Appends line to the log, creating the file and its folder when missing.
// False when it cannot be written; never throws. Safe from any thread.
bool appendErrorLog(const QString &line);

// Removes the values of password keys ("PWD=", "Password=") from a text before
// it is logged, shown or sent.
QString scrubSecrets(const QString &text);

// The values of the HTML error report.
struct ErrorReportValues
{
    QString company;      // TProperties::Company
    QString customerCode; // CariKodu
    QString customerName; // Cariisim
    QString version;      // edtVersiyon
    QString time;         // edtZAMAN
    QString caption;      // edtBASLIK
    QString className;    // edtSINIF
    QString sender;       // edtGONDEREN
    QString text;         // memHATA
};

// The report lines, one per line of the file or the mail body. Every value is
// HTML-escaped.
QStringList errorReportLines(const ErrorReportValues &v);
