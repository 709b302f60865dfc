#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/ErrorLogFile.h"

// Removes the values of password keys ("PWD=", "Password=") from a text before
// it is logged, shown or sent.
QString scrubSecrets(const QString &text);

// The values of the HTML error report.
struct ErrorReportValues
{
    QString company; // TProperties::Company
    QString customerCode; // CariKodu
    QString customerName; // Cariisim
    QString version; // edtVersiyon
    QString time; // edtZAMAN
    QString caption; // edtBASLIK
    QString className; // edtSINIF
    QString sender; // edtGONDEREN
    QString text; // memHATA
};

// The report lines, one per line of the file or the mail body. Every value is
// HTML-escaped.
QStringList errorReportLines(const ErrorReportValues &v);
