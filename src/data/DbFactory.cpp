/*
 * Chooses and opens the database backend from ConnectionSettings: an embedded file first, then a
 * raw ODBC string, otherwise an ODBC string for SQL Server built through the ADO connection text.
 */
#include "data/DbFactory.h"

#include "data/ConnectionText.h"
#include "data/OdbcDb.h"

#include "server/EmbeddedDb.h"

// The host is trimmed and must not be empty; going through adoConnectionText gives this path the
// same quoting and key translation as the login's connection text.
QString sqlServerOdbcString(const ConnectionSettings &s)
{
    if (s.host.trimmed().isEmpty())
        throw DbConnectionError(QStringLiteral("No server address is configured."));
    ServerLogin login;
    login.user = s.user;
    login.database = s.database;
    login.host = s.host.trimmed();
    login.port = s.port;
    login.password = s.password;
    login.appName = s.appName;
    return odbcConnectionString(adoConnectionText(login), s.odbcDriver);
}

// The first non-empty of embeddedFile and rawOdbc wins; host, port and login are read only when
// both are empty.
std::unique_ptr<Db> openDatabase(const ConnectionSettings &s)
{
    if (!s.embeddedFile.isEmpty())
        return std::make_unique<EmbeddedDb>(s.embeddedFile, s.appName);
    if (!s.rawOdbc.isEmpty())
        return std::make_unique<OdbcDb>(s.rawOdbc);
    return std::make_unique<OdbcDb>(sqlServerOdbcString(s));
}
