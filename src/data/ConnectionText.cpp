/*
 * Builds the ADO connection text from a login, reads ADO and ODBC connection texts back into
 * ordered key/value lists, and translates the ADO form into an ODBC connection string. The writers
 * (adoQuote, odbcQuote) quote exactly what the readers (parseAdoConnectionText,
 * parseOdbcConnectionString, both on top of readQuoted) would otherwise split or trim, so a
 * written value reads back unchanged. scrubConnectionSecrets also reads through readQuoted, so it
 * masks the same span a reader takes as the value. odbcConnectionString parses the ADO text, picks
 * each setting by its aliases and writes it under the ODBC key, with FreeTDS and Microsoft drivers
 * getting different server keys.
 */
#include "data/ConnectionText.h"

#include "db/DbError.h"

#include <QStringList>

#include <sql.h>
#include <sqlext.h>

namespace {

// Throws with a fixed description of the fault only; the text being parsed is never quoted, since
// it may hold the password.
[[noreturn]] void malformed(const char *what)
{
    throw DbConnectionError(QStringLiteral("The connection text is malformed: %1.").arg(QLatin1StringView(what)));
}

// Keys match without case, so a repeated key ("pwd" after "PWD") overwrites the value of the
// earlier pair in its first position instead of adding a second one; the last value wins.
void setAttribute(ConnectionAttributes &out, const QString &key, const QString &value)
{
    for (auto &kv : out) {
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
            kv.second = value;
            return;
        }
    }
    out.emplace_back(key, value);
}

// Aliases are tried in the given order, so for {"Data Source", "Server"} a text holding both
// yields Data Source even when Server comes first in the text. The pointer points into attrs and
// is valid only while that vector lives unchanged; null when no alias is present.
const QString *attribute(const ConnectionAttributes &attrs, std::initializer_list<const char16_t *> keys)
{
    for (const char16_t *k : keys) {
        const QString key = QString::fromUtf16(k);
        for (const auto &kv : attrs)
            if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
                return &kv.second;
    }
    return nullptr;
}

// Edge spaces force quoting because both readers trim unquoted values; an empty value never
// counts.
bool hasEdgeSpace(const QString &v)
{
    return !v.isEmpty() && (v.front().isSpace() || v.back().isSpace());
}

// OLE DB form: double quotes unless the value holds them and no single quote.
QString adoQuote(const QString &value)
{
    // a leading '=' would join the key's '=' into "==", an '=' inside the key
    const bool needs = value.contains(u';') || hasEdgeSpace(value)
        || (!value.isEmpty() && (value.front() == u'"' || value.front() == u'\'' || value.front() == u'='));
    // Most values (no ';', no edge space, no leading quote or '=') go out exactly as given.
    if (!needs)
        return value;
    // Single quotes need no doubling here: a"b goes out as 'a"b'. A value holding both kinds, like
    // a'b"c, takes the double-quote path and becomes "a'b""c".
    if (value.contains(u'"') && !value.contains(u'\''))
        return u'\'' + value + u'\'';
    QString v = value;
    v.replace(u'"', QStringLiteral("\"\""));
    return u'"' + v + u'"';
}

// Reads a quoted value from just after its opening quote up to the closing
// one, where a doubled closing character stands for itself. False when the
// text ends first.
bool readQuoted(const QString &text, qsizetype &i, QChar close, QString &value)
{
    // Example with close '"' and the text after the opening quote being x""y";rest: the pair ""
    // adds one '"', the lone '"' ends the value, giving x"y with i left on the ';'.
    const qsizetype n = text.size();
    while (i < n) {
        if (text[i] == close) {
            if (i + 1 < n && text[i + 1] == close) {
                value += close;
                i += 2;
                continue;
            }
            ++i;
            return true;
        }
        value += text[i++];
    }
    return false;
}

} // namespace

// Every user-supplied value goes through adoQuote; the fixed keys need none. A port above 0 joins
// the host with a comma (host db1, port 1433 gives Data Source=db1,1433); 0 or less leaves the
// host alone.
QString adoConnectionText(const ServerLogin &login)
{
    QString dataSource = login.host;
    if (login.port > 0)
        dataSource += u',' + QString::number(login.port);
    return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=True;Auto Translate=False;User ID=")
        + adoQuote(login.user) + QStringLiteral(";Initial Catalog=") + adoQuote(login.database)
        + QStringLiteral(";Data Source=") + adoQuote(dataSource) + QStringLiteral(";Password=")
        + adoQuote(login.password) + QStringLiteral(";Application Name=") + adoQuote(login.appName);
}

// Splits on ';', skipping empty segments and whitespace between them. A quoted value keeps its
// inner spaces and may hold ';'; an unquoted one runs to the next ';' and is trimmed. Every fault
// throws through malformed, so the message names the kind of fault and never the text.
ConnectionAttributes parseAdoConnectionText(const QString &text)
{
    ConnectionAttributes out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && (text[i].isSpace() || text[i] == u';'))
            ++i;
        if (i >= n)
            break;

        QString key;
        // The key runs to the first single '='; reaching ';' or the end first means the segment
        // has no value.
        for (;;) {
            if (i >= n || text[i] == u';')
                malformed("a key without a value");
            // Example: the segment a==b=c gives key a=b and value c, the same escape adoQuote
            // avoids by quoting a value that starts with '='.
            if (text[i] == u'=') {
                if (i + 1 < n && text[i + 1] == u'=') { // "==" is an '=' inside a key
                    key += u'=';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            key += text[i++];
        }
        key = key.trimmed();
        if (key.isEmpty())
            malformed("an empty key");

        while (i < n && text[i].isSpace())
            ++i;
        QString value;
        // A leading quote makes the value quoted; after its closing quote only spaces may come
        // before ';' or the end, anything else is refused.
        if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
            const QChar quote = text[i++];
            if (!readQuoted(text, i, quote, value))
                malformed("an unterminated quoted value");
            while (i < n && text[i].isSpace())
                ++i;
            if (i < n && text[i] != u';')
                malformed("text after a quoted value");
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != u';')
                ++i;
            value = text.mid(start, i - start).trimmed();
        }
        // A repeated key replaces the earlier value through setAttribute rather than adding a
        // pair.
        setAttribute(out, key, value);
    }
    return out;
}

// The ODBC form differs from the ADO reader: the key ends at the first '=' with no '==' escape, a
// value starting with '{' runs to the matching '}' with '}}' standing for '}', and an empty key is
// not refused.
ConnectionAttributes parseOdbcConnectionString(const QString &text)
{
    ConnectionAttributes out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && (text[i].isSpace() || text[i] == u';'))
            ++i;
        if (i >= n)
            break;
        const qsizetype keyStart = i;
        while (i < n && text[i] != u'=' && text[i] != u';')
            ++i;
        if (i >= n || text[i] != u'=')
            malformed("a key without a value");
        const QString key = text.mid(keyStart, i - keyStart).trimmed();
        ++i;
        while (i < n && text[i].isSpace())
            ++i;
        QString value;
        if (i < n && text[i] == u'{') {
            ++i;
            if (!readQuoted(text, i, u'}', value))
                malformed("an unterminated braced value");
            // Characters after the closing brace up to ';' are skipped, so {a}b;... yields the
            // value a.
            while (i < n && text[i] != u';')
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != u';')
                ++i;
            value = text.mid(start, i - start).trimmed();
        }
        setAttribute(out, key, value);
    }
    return out;
}

// Example: p;w}d becomes {p;w}}d}, which parseOdbcConnectionString reads back as p;w}d; a plain
// value like sa is returned unchanged.
QString odbcQuote(const QString &value)
{
    const bool needs = value.contains(u';') || value.contains(u'}') || hasEdgeSpace(value)
        || (!value.isEmpty() && (value.front() == u'{' || value.front() == u'='));
    if (!needs)
        return value;
    QString v = value;
    v.replace(u'}', QStringLiteral("}}"));
    return u'{' + v + u'}';
}

// Copies the text one character at a time until it meets Password or PWD at a word start followed,
// after optional spaces, by '='; it then copies the key, spaces and '=', writes *** and skips the
// value. Example: User ID=sa;Password = "a;b";x becomes User ID=sa;Password = ***;x.
QString scrubConnectionSecrets(const QString &text)
{
    const QString mask = QStringLiteral("***");
    QString out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // a password key as a whole word, then '='
        qsizetype keyLen = 0;
        // The character before must not be a letter, digit or underscore, so NoPassword= or XPWD=
        // is copied untouched.
        const bool wordStart = i == 0 || !(text[i - 1].isLetterOrNumber() || text[i - 1] == u'_');
        if (wordStart) {
            // Password is tried before PWD and the comparison ignores case, so pwd= and PASSWORD=
            // are masked too.
            for (const QLatin1StringView key : {QLatin1StringView("Password"), QLatin1StringView("PWD")}) {
                if (QStringView(text).mid(i, key.size()).compare(key, Qt::CaseInsensitive) == 0) {
                    keyLen = key.size();
                    break;
                }
            }
        }
        qsizetype eq = i + keyLen;
        while (keyLen > 0 && eq < n && text[eq].isSpace())
            ++eq;
        // No key here, or a key without '=': one character is copied and the search resumes at the
        // next position.
        if (keyLen == 0 || eq >= n || text[eq] != u'=') {
            out += text[i++];
            continue;
        }
        qsizetype v = eq + 1;
        while (v < n && text[v].isSpace())
            ++v;
        out += QStringView(text).mid(i, v - i);
        out += mask;
        // The value as the readers take it: a quoted or braced part with its
        // doubled closing character, then everything up to the next ';'. An
        // unterminated quote runs to the end.
        i = v;
        if (i < n && (text[i] == u'"' || text[i] == u'\'' || text[i] == u'{')) {
            const QChar close = text[i] == u'{' ? QChar(u'}') : text[i];
            ++i;
            QString ignored;
            // An unterminated quote ends the scan; the mask is already written and the rest of the
            // text is dropped.
            if (!readQuoted(text, i, close, ignored))
                break;
        }
        // After a quoted part, anything up to ';' is skipped as well, matching what the ODBC
        // reader drops there.
        while (i < n && text[i] != u';')
            ++i;
    }
    return out;
}

// Case-insensitive substring test, so both a registered name and a library file path are
// recognised.
bool isFreeTdsDriver(const QString &driver)
{
    return driver.contains(u"freetds", Qt::CaseInsensitive) || driver.contains(u"tdsodbc", Qt::CaseInsensitive);
}

// Example: Data Source=db1,1433 with a FreeTDS driver gives Driver={FreeTDS};Server=db1;Port=1433,
// and with a Microsoft driver Server=db1,1433. Settings found under none of their aliases are left
// out, and ADO-only keys such as Provider or Auto Translate are never carried over.
QString odbcConnectionString(const QString &adoText, const QString &driver)
{
    const ConnectionAttributes ado = parseAdoConnectionText(adoText);
    const QString *dataSource = attribute(ado, {u"Data Source", u"Server", u"Address"});
    if (!dataSource || dataSource->trimmed().isEmpty())
        throw DbConnectionError(QStringLiteral("The connection text names no server."));

    QString host = dataSource->trimmed();
    QString port;
    // The port is split off at the last comma only when the part after it is a positive number; a
    // comma at position 0 or a non-numeric tail leaves the whole text as the host.
    const qsizetype comma = host.lastIndexOf(u',');
    if (comma > 0) {
        bool ok = false;
        const int p = host.mid(comma + 1).trimmed().toInt(&ok);
        if (ok && p > 0) {
            port = QString::number(p);
            host = host.left(comma).trimmed();
        }
    }

    const QString drv = driver.isEmpty() ? defaultSqlServerDriver() : driver;
    const bool freeTds = isFreeTdsDriver(drv);

    // The driver name is always braced with '}' doubled, since registered names contain spaces.
    QString out = QStringLiteral("Driver={") + QString(drv).replace(u'}', QStringLiteral("}}")) + u'}';
    if (freeTds) {
        out += QStringLiteral(";Server=") + odbcQuote(host);
        if (!port.isEmpty())
            out += QStringLiteral(";Port=") + port;
    } else {
        out += QStringLiteral(";Server=") + odbcQuote(port.isEmpty() ? host : host + u',' + port);
    }
    if (const QString *v = attribute(ado, {u"User ID", u"UID", u"User"}))
        out += QStringLiteral(";UID=") + odbcQuote(*v);
    if (const QString *v = attribute(ado, {u"Password", u"PWD"}))
        out += QStringLiteral(";PWD=") + odbcQuote(*v);
    if (const QString *v = attribute(ado, {u"Initial Catalog", u"Database"}))
        out += QStringLiteral(";Database=") + odbcQuote(*v);
    if (const QString *v = attribute(ado, {u"Application Name", u"APP"}))
        out += QStringLiteral(";APP=") + odbcQuote(*v);
    if (const QString *v = attribute(ado, {u"Workstation ID", u"WSID"}))
        out += QStringLiteral(";WSID=") + odbcQuote(*v);
    // Only FreeTDS gets the client character set, the protocol version and a 5-second login
    // timeout spelled out in the string.
    if (freeTds)
        out += QStringLiteral(";ClientCharset=UTF-8;TDS_Version=7.4;LoginTimeout=5");
    return out;
}

// The driver list is read once, on the first call, and the choice is cached for the rest of the
// process, so a driver installed later is not seen. If no environment can be allocated the list
// stays empty and the result is FreeTDS.
QString defaultSqlServerDriver()
{
    static const QString chosen = [] {
        QStringList names;
        SQLHENV env = SQL_NULL_HENV;
        if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
            SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
            SQLCHAR desc[256];
            SQLCHAR attrs[1024];
            SQLSMALLINT descLen = 0;
            SQLSMALLINT attrsLen = 0;
            SQLUSMALLINT dir = SQL_FETCH_FIRST;
            // Each call returns the next registered driver; the loop ends on SQL_NO_DATA or on any
            // error.
            while (SQL_SUCCEEDED(SQLDrivers(env, dir, desc, sizeof desc, &descLen, attrs, sizeof attrs, &attrsLen))) {
                names << QString::fromUtf8(reinterpret_cast<const char *>(desc));
                dir = SQL_FETCH_NEXT;
            }
            SQLFreeHandle(SQL_HANDLE_ENV, env);
        }
        for (const QString &n : names)
            if (isFreeTdsDriver(n))
                return n;
        // Driver 18 is preferred over 17; names match without case, and the canonical spelling
        // from the list here is returned.
        for (const char16_t *ms : {u"ODBC Driver 18 for SQL Server", u"ODBC Driver 17 for SQL Server"})
            if (names.contains(QString::fromUtf16(ms), Qt::CaseInsensitive))
                return QString::fromUtf16(ms);
        return QStringLiteral("FreeTDS");
    }();
    return chosen;
}

// Case-sensitive substring search over fixed driver, provider and socket messages; classify uses
// it beside the SQLSTATE checks, so a failure reported only by text still counts as a lost
// connection.
bool isConnectionFailureText(const QString &message)
{
    static const char16_t *const texts[] = {
        u"Parametre nesnesi hatalı tanımlanmış.",
        u"cannot perform this operation on a closed dataset",
        u"[DBNETLIB][Connection",
        u"Bağlantı başarısız oldu",
        u"Socket Error # 10053",
        u"Socket Error # 10054",
    };
    for (const char16_t *t : texts)
        if (message.contains(QString::fromUtf16(t), Qt::CaseSensitive))
            return true;
    return false;
}
