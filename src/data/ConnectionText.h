#pragma once

#include <QString>
#include <utility>
#include <vector>

// The server connection text in its ADO form (what the login, the banner
// threads and the ERP connection build) and its translation into an ODBC
// connection string for unixODBC. None of these functions ever puts a value
// into an exception text: the texts carry the password.

struct ServerLogin
{
    QString user;
    QString database;
    QString host;
    int port = 0; // 0: "Data Source" is the host alone (the ERP's second server)
    QString password;
    QString appName;
};

using ConnectionAttributes = std::vector<std::pair<QString, QString>>;

// "Provider=SQLOLEDB.1;Persist Security Info=True;Auto Translate=False;User ID=...;
// Initial Catalog=...;Data Source=host,port;Password=...;Application Name=..."
// A value that would break the key/value syntax (';', a leading quote or '=',
// edge spaces) is enclosed in double quotes with inner double quotes doubled
// (in single quotes when it holds double quotes only).
QString adoConnectionText(const ServerLogin &login);

// Keys and values of an ADO connection text in order (quotes removed).
// Throws DbConnectionError on a malformed text; the message names no value.
ConnectionAttributes parseAdoConnectionText(const QString &text);

// Keys and values of an ODBC connection string ({braced} values unwrapped).
ConnectionAttributes parseOdbcConnectionString(const QString &text);

// The value as an ODBC connection-string value: braced, with '}' doubled, when
// it contains ';' or '}', starts with '{' or '=' or has spaces at either end.
QString odbcQuote(const QString &value);

// The ADO text translated key by key into an ODBC connection string for the
// given SQL Server driver (FreeTDS or a Microsoft ODBC driver name). An empty
// driver means defaultSqlServerDriver().
QString odbcConnectionString(const QString &adoText, const QString &driver = {});

// The text with the values of password keys ("Password=", "PWD=") replaced by
// "***", the values read as the connection-text readers read them: quoted
// ('...', "...") or braced ({...}) with the closing character doubled inside,
// and in any case up to the next ';' (line breaks included). For error texts
// that may quote a connection text.
QString scrubConnectionSecrets(const QString &text);

// true for the FreeTDS driver (by name or library path)
bool isFreeTdsDriver(const QString &driver);

// FreeTDS when registered with unixODBC, otherwise the newest registered
// Microsoft ODBC driver for SQL Server, otherwise "FreeTDS".
QString defaultSqlServerDriver();

// Messages by which a failure is known to be a lost or failed connection.
bool isConnectionFailureText(const QString &message);
