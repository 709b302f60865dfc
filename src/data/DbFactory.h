#pragma once

#include "db/Db.h"

#include <QString>
#include <memory>

// Where the server database is. Exactly one way is used, in this order:
// an embedded database file, a raw ODBC connection string, or the SQL Server
// at host:port with the given login.
struct ConnectionSettings
{
    QString embeddedFile;
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString database;
    QString appName;
    QString odbcDriver; // empty: defaultSqlServerDriver()
    QString rawOdbc;
};

// Opens the connection; throws DbConnectionError when it cannot be made. An
// embedded file is only opened, never made: a missing, empty, foreign,
// corrupt or newer file raises DatabaseFileError (server/schema/Schema.h).
// Messages never carry the password or the connection text.
std::unique_ptr<Db> openDatabase(const ConnectionSettings &settings);

// The ODBC connection string openDatabase uses for the SQL Server case
// (through the ADO connection text, as the login builds it).
QString sqlServerOdbcString(const ConnectionSettings &settings);
