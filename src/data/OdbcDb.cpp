/*
 * Implements the Db interface over the ODBC C API: connecting, binding named parameters, running
 * statements and procedure calls, reading result sets into RecordSet, and counting nested
 * transactions on one connection. connect() decides per connection whether texts go through the
 * wide (UTF-16) or narrow (UTF-8) entry points, and binding, executing, describing and reading
 * diagnostics all follow m_wide afterwards. Each statement handle lives in a Statement for one
 * call and is published by Running so cancel() can reach it. Failures pass through check and
 * raise, which turn diagnostic records into DbError, DbTimeoutError, DbConnectionError or
 * DbCancelledError with the password masked.
 */
#include "data/OdbcDb.h"

#include "data/ConnectionText.h"
#include "db/ConnectionWatch.h"
#include "db/SqlText.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <optional>

#include <dlfcn.h>

// Wide texts are handed over by reinterpreting QString's UTF-16 buffer, which is only valid when
// SQLWCHAR is two bytes wide.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager must use UTF-16 wide characters");

namespace {

// Short names for the handle kinds passed to check, raise and diagnostics.
const SQLSMALLINT kDbc = SQL_HANDLE_DBC;
const SQLSMALLINT kStmt = SQL_HANDLE_STMT;

// Wide strings handed to the driver manager must stay alive for the call.
struct Wide
{
    // Holds its own QString so the buffer ptr() returns stays valid while the object lives; the
    // const_cast only matches the non-const parameter type of the API.
    explicit Wide(const QString &s) : text(s) {}
    SQLWCHAR *ptr()
    {
        return reinterpret_cast<SQLWCHAR *>(const_cast<char16_t *>(reinterpret_cast<const char16_t *>(text.utf16())));
    }
    QString text;
};

// chars counts UTF-16 units, not bytes.
QString fromWide(const SQLWCHAR *p, qsizetype chars)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(p), chars);
}

// The QByteArray must outlive the call that receives the pointer.
SQLCHAR *narrow(QByteArray &utf8)
{
    return reinterpret_cast<SQLCHAR *>(utf8.data());
}

// Decides the API when the driver is unknown: an ASCII-only connection string reads the same
// through either API.
bool isAscii(const QString &s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// Kinds of result column by how they are fetched.
enum class Fetch { Int, Float, Text, Blob, Timestamp };

// Chooses how SQLGetData reads a column. DECIMAL or NUMERIC with no decimals and precision up to
// 18 fits a 64-bit integer, so NUMERIC(18,0) reads as Int while NUMERIC(19,0) or NUMERIC(18,2)
// reads as Float. Every type not listed, character types included, reads as text.
Fetch fetchKind(SQLSMALLINT sqlType, SQLULEN size, SQLSMALLINT decimals)
{
    switch (sqlType) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return Fetch::Int;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return decimals == 0 && size > 0 && size <= 18 ? Fetch::Int : Fetch::Float;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return Fetch::Float;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
    case SQL_DATE:
        return Fetch::Timestamp;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return Fetch::Blob;
    default:
        return Fetch::Text;
    }
}

// fraction is in nanoseconds; dividing by 1,000,000 keeps milliseconds (123456789 gives 123). An
// out-of-range time becomes midnight, while an invalid date gives an invalid QDateTime.
QDateTime fromTimestamp(const SQL_TIMESTAMP_STRUCT &ts)
{
    const QDate d(ts.year, ts.month, ts.day);
    const QTime t(ts.hour, ts.minute, ts.second, int(ts.fraction / 1000000));
    return QDateTime(d, t.isValid() ? t : QTime(0, 0));
}

// The value is converted to local time first, so a UTC value goes out as its local wall-clock
// time; milliseconds become nanoseconds (250 gives 250000000).
SQL_TIMESTAMP_STRUCT toTimestamp(const QDateTime &value)
{
    const QDateTime dt = value.toLocalTime();
    const QDate d = dt.date();
    const QTime t = dt.time();
    SQL_TIMESTAMP_STRUCT ts {};
    ts.year = SQLSMALLINT(d.year());
    ts.month = SQLUSMALLINT(d.month());
    ts.day = SQLUSMALLINT(d.day());
    ts.hour = SQLUSMALLINT(t.hour());
    ts.minute = SQLUSMALLINT(t.minute());
    ts.second = SQLUSMALLINT(t.second());
    ts.fraction = SQLUINTEGER(t.msec()) * 1000000u;
    return ts;
}

// The library of the driver a connection string names: "Driver=" as a path
// or a registered name, or the driver of a registered "DSN=".
QString driverLibrary(SQLHENV env, const QString &connectionString)
{
    QString driver;
    QString dsn;
    // A string the parser refuses gives an empty result, which driverHasWideApi treats as unknown.
    try {
        for (const auto &kv : parseOdbcConnectionString(connectionString)) {
            if (kv.first.compare(u"Driver", Qt::CaseInsensitive) == 0)
                driver = kv.second;
            else if (kv.first.compare(u"DSN", Qt::CaseInsensitive) == 0)
                dsn = kv.second;
        }
    } catch (const DbError &) {
        return {};
    }
    SQLCHAR name[256];
    SQLCHAR attrs[2048];
    SQLSMALLINT nameLen = 0;
    SQLSMALLINT attrsLen = 0;
    // For a DSN, the attribute text SQLDataSources returns is the driver's description, which is
    // then resolved below like a Driver= name; a Driver key takes precedence over DSN.
    if (driver.isEmpty() && !dsn.isEmpty()) {
        for (SQLUSMALLINT dir = SQL_FETCH_FIRST;
             SQL_SUCCEEDED(SQLDataSources(env, dir, name, sizeof name, &nameLen, attrs, sizeof attrs, &attrsLen));
             dir = SQL_FETCH_NEXT) {
            if (dsn.compare(QString::fromUtf8(reinterpret_cast<const char *>(name)), Qt::CaseInsensitive) == 0)
                driver = QString::fromUtf8(reinterpret_cast<const char *>(attrs));
        }
    }
    // A value containing '/' is taken as a library path and returned as it is.
    if (driver.isEmpty() || driver.contains(u'/'))
        return driver;
    QString library;
    for (SQLUSMALLINT dir = SQL_FETCH_FIRST;
         SQL_SUCCEEDED(SQLDrivers(env, dir, name, sizeof name, &nameLen, attrs, sizeof attrs, &attrsLen));
         dir = SQL_FETCH_NEXT) {
        if (driver.compare(QString::fromUtf8(reinterpret_cast<const char *>(name)), Qt::CaseInsensitive) != 0)
            continue;
        // "key=value\0key=value\0\0"
        const char *a = reinterpret_cast<const char *>(attrs);
        const char *end = a + sizeof attrs;
        // Walks the null-separated key=value list, stopping at the empty entry that ends it or at
        // the buffer end.
        while (a < end && *a) {
            const size_t n = strnlen(a, size_t(end - a));
            // n > 7 skips an entry that is Driver= with nothing after it; a later matching entry
            // overrides an earlier one.
            if (n > 7 && qstrnicmp(a, "Driver=", 7) == 0)
                library = QString::fromUtf8(a + 7, qsizetype(n - 7));
            a += n + 1;
        }
    }
    return library;
}

// Whether the driver library exports the wide API itself; unknown when the
// library cannot be found or loaded.
std::optional<bool> driverHasWideApi(SQLHENV env, const QString &connectionString)
{
    const QString library = driverLibrary(env, connectionString);
    if (library.isEmpty())
        return std::nullopt;
    // RTLD_LOCAL keeps the driver's symbols out of the global namespace; dlclose below drops this
    // reference again.
    void *h = dlopen(QFile::encodeName(library).constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!h && !library.contains(u'/')) {
        // A bare registered name: the driver manager also looks in the "odbc"
        // folder beside its own library.
        Dl_info dm {};
        // dladdr on a driver manager function gives the path of the driver manager's own library,
        // whose folder holds the odbc subfolder.
        if (dladdr(reinterpret_cast<void *>(&SQLDriverConnect), &dm) && dm.dli_fname) {
            const QString dir = QFileInfo(QFile::decodeName(dm.dli_fname)).absolutePath();
            h = dlopen(QFile::encodeName(dir + u"/odbc/" + library).constData(), RTLD_LAZY | RTLD_LOCAL);
        }
    }
    if (!h)
        return std::nullopt;
    std::optional<bool> wide;
    void *narrowFn = dlsym(h, "SQLDriverConnect");
    // Without a narrow SQLDriverConnect export the result stays unknown; with it, the answer is
    // false unless a wide export from the same object is found.
    if (narrowFn) {
        wide = false;
        // the symbol must come from the driver itself, not from a library it loads
        if (void *wideFn = dlsym(h, "SQLDriverConnectW")) {
            Dl_info a {};
            Dl_info w {};
            wide = dladdr(narrowFn, &a) && dladdr(wideFn, &w) && a.dli_fbase == w.dli_fbase;
        }
    }
    dlclose(h);
    return wide;
}

// Fixed messages for a closed or lost connection and for a cancelled operation; every
// DbCancelledError here carries kCancelled.
const QString kClosed = QStringLiteral("Operation is not allowed when the object is closed.");
const QString kLost = QStringLiteral("The connection to the server was lost.");
const QString kCancelled = QStringLiteral("İşlem iptal edildi");

} // namespace

// A parameter buffer; its address is handed to the driver and must not move
// until the statement is done.
struct OdbcDb::Bound
{
    std::vector<qint64> storage; // 8-byte aligned
    SQLLEN bytes = 0; // buffer length
    // Length or indicator the driver reads on input and writes on output: the byte count of the
    // value, SQL_NULL_DATA or SQL_NO_TOTAL.
    SQLLEN ind = 0;
    // The C type the buffer holds; readOutput decodes by it.
    SQLSMALLINT cType = SQL_C_CHAR;

    char *data() { return reinterpret_cast<char *>(storage.data()); }
    const char *data() const { return reinterpret_cast<const char *>(storage.data()); }
    void allocate(qsizetype n)
    {
        // Rounds up to whole 8-byte units, at least one: n = 13 gives 2 elements (16 bytes) and n
        // = 0 gives 1. bytes keeps the requested n, so the driver is told exactly n.
        storage.assign(size_t(std::max<qsizetype>(n, 8) + 7) / 8, 0);
        bytes = SQLLEN(n);
    }
    void set(const void *src, qsizetype n, qsizetype capacity)
    {
        // capacity reserves room for an output value longer than the input; the storage is
        // zero-filled, so the bytes after n read as terminators.
        allocate(std::max(n, capacity));
        if (n > 0)
            std::memcpy(data(), src, size_t(n));
    }
};

struct OdbcDb::Statement
{
    SQLHSTMT h = SQL_NULL_HSTMT;
    // Owns one statement handle and frees it when the call that made it returns, normally or by
    // exception.
    explicit Statement(void *handle) : h(handle) {}
    ~Statement()
    {
        if (h != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
};

// Marks a statement handle as the running one for cancel() while it lives.
class OdbcDb::Running
{
public:
    Running(OdbcDb &db, void *h) : m_db(db)
    {
        // A cancel that came before the statement started stops it here, before the handle is
        // published.
        if (m_db.m_cancelled)
            throw DbCancelledError(kCancelled);
        std::lock_guard lock(m_db.m_runningMutex);
        m_db.m_running = h;
    }
    ~Running()
    {
        // Clearing under the mutex keeps cancel() from reaching a freed handle, because Running is
        // declared after Statement in each caller and so is destroyed first.
        std::lock_guard lock(m_db.m_runningMutex);
        m_db.m_running = nullptr;
    }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

private:
    OdbcDb &m_db;
};

void OdbcDb::cancel()
{
    // The flag is set before the lock, so a statement not yet started and a fetch loop between
    // rows stop on their own; then the statement in flight, if any, is cancelled.
    m_cancelled = true;
    // The handle stays alive while the lock is held (~Running takes it first).
    std::lock_guard lock(m_runningMutex);
    if (m_running)
        SQLCancel(m_running);
}

// ---------------------------------------------------------------- errors

QString OdbcDb::stripVendorPrefixes(const QString &message)
{
    // Drops leading bracketed driver tags: [unixODBC][FreeTDS][SQL Server]Login failed gives Login
    // failed. An unclosed '[' stops the stripping, and if nothing would be left the trimmed
    // original is returned.
    QString m = message.trimmed();
    while (m.startsWith(u'[')) {
        const qsizetype close = m.indexOf(u']');
        if (close < 0)
            break;
        m = m.mid(close + 1);
    }
    m = m.trimmed();
    return m.isEmpty() ? message.trimmed() : m;
}

QString OdbcDb::messageOf(const std::vector<OdbcDiag> &diags)
{
    // SQLSTATEs starting with 01 are warnings: they are left out whenever any record is an error,
    // and kept only when all records are warnings. Texts that are equal after stripping appear
    // once, joined by spaces.
    const bool anyError =
        std::any_of(diags.begin(), diags.end(), [](const OdbcDiag &d) { return !d.state.startsWith(u"01"); });
    QStringList parts;
    for (const auto &d : diags) {
        if (anyError && d.state.startsWith(u"01"))
            continue;
        const QString m = stripVendorPrefixes(d.message);
        if (!m.isEmpty() && !parts.contains(m))
            parts << m;
    }
    return parts.join(u' ');
}

// A connection failure outranks a timeout: any class-08 state, HYT01 or a known failure text makes
// the whole set a connection failure; otherwise HYT00 marks a statement timeout.
OdbcDb::Failure OdbcDb::classify(const std::vector<OdbcDiag> &diags)
{
    for (const auto &d : diags)
        if (d.state.startsWith(u"08") || d.state == u"HYT01" || isConnectionFailureText(d.message))
            return Failure::Connection;
    for (const auto &d : diags)
        if (d.state == u"HYT00")
            return Failure::Timeout;
    return Failure::Error;
}

// Reads records 1 to 49, stopping at the first call that does not succeed (SQL_NO_DATA after the
// last record). A message longer than the buffer is read again once with a buffer sized from the
// reported length; a null handle gives an empty list.
std::vector<OdbcDiag> OdbcDb::diagnostics(short handleType, void *handle) const
{
    std::vector<OdbcDiag> out;
    if (!handle)
        return out;
    for (SQLSMALLINT rec = 1; rec < 50; ++rec) {
        OdbcDiag d;
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        if (m_wide) {
            SQLWCHAR state[6] = {};
            std::vector<SQLWCHAR> msg(2048);
            SQLRETURN rc =
                SQLGetDiagRecW(handleType, handle, rec, state, &native, msg.data(), SQLSMALLINT(msg.size()), &len);
            if (rc == SQL_SUCCESS_WITH_INFO && len >= SQLSMALLINT(msg.size())) {
                msg.resize(size_t(len) + 1);
                rc = SQLGetDiagRecW(handleType, handle, rec, state, &native, msg.data(), SQLSMALLINT(msg.size()), &len);
            }
            if (!SQL_SUCCEEDED(rc))
                break;
            d.state = fromWide(state, 5);
            // len is the full length even when the text was cut, so it is clamped to the buffer
            // less its terminator.
            d.message = fromWide(msg.data(), std::min<qsizetype>(len, qsizetype(msg.size()) - 1));
        } else {
            SQLCHAR state[6] = {};
            std::vector<SQLCHAR> msg(4096);
            SQLRETURN rc =
                SQLGetDiagRec(handleType, handle, rec, state, &native, msg.data(), SQLSMALLINT(msg.size()), &len);
            if (rc == SQL_SUCCESS_WITH_INFO && len >= SQLSMALLINT(msg.size())) {
                msg.resize(size_t(len) + 1);
                rc = SQLGetDiagRec(handleType, handle, rec, state, &native, msg.data(), SQLSMALLINT(msg.size()), &len);
            }
            if (!SQL_SUCCEEDED(rc))
                break;
            // The SQLSTATE is five ASCII characters; the sixth element is the terminator.
            d.state = QString::fromLatin1(reinterpret_cast<const char *>(state), 5);
            d.message = QString::fromUtf8(
                reinterpret_cast<const char *>(msg.data()), std::min<qsizetype>(len, qsizetype(msg.size()) - 1));
        }
        d.native = int(native);
        out.push_back(std::move(d));
    }
    return out;
}

QString OdbcDb::redact(QString message) const
{
    // A password of one or two characters is left unmasked.
    if (m_password.size() >= 3)
        message.replace(m_password, QStringLiteral("***"));
    return message;
}

void OdbcDb::raise(short handleType, void *handle, const QString &fallback)
{
    // Diagnostics are read first, before any other call on the handle can replace them.
    const auto diags = diagnostics(handleType, handle);
    // Cancellation outranks everything: once cancel() has run, or any record says HY008, the
    // failure becomes DbCancelledError whatever else the driver reports.
    if (m_cancelled || std::any_of(diags.begin(), diags.end(), [](const OdbcDiag &d) { return d.state == u"HY008"; }))
        throw DbCancelledError(kCancelled);
    QString message = redact(messageOf(diags));
    if (message.isEmpty())
        message = fallback;
    switch (classify(diags)) {
    case Failure::Connection:
        // A lost connection forgets the transaction state and marks the object broken, so
        // ensureConnected refuses further work until reconnect().
        m_broken = true;
        m_txDepth = 0;
        m_txDoomed = false;
        throw DbConnectionError(message);
    case Failure::Timeout:
        throw DbTimeoutError(message);
    case Failure::Error:
        break;
    }
    throw DbError(message);
}

void OdbcDb::check(short rc, short handleType, void *handle, const QString &fallback)
{
    // SQL_NO_DATA passes as success here; callers that must tell it apart test rc before calling
    // check.
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA)
        return;
    // An invalid handle has no diagnostics to read, so only the fallback text is thrown.
    if (rc == SQL_INVALID_HANDLE)
        throw DbError(fallback);
    raise(handleType, handle, fallback);
}

// ---------------------------------------------------------------- connection

OdbcDb::OdbcDb(const QString &connectionString, TextApi api, int loginTimeoutSec)
    : m_connectionString(connectionString)
    , m_api(api)
    , m_loginTimeout(loginTimeoutSec)
{
    try {
        // Keeps the PWD or Password value so redact can mask it in every later message; when both
        // appear, the last one read wins.
        for (const auto &kv : parseOdbcConnectionString(connectionString))
            if (kv.first.compare(u"PWD", Qt::CaseInsensitive) == 0
                || kv.first.compare(u"Password", Qt::CaseInsensitive) == 0)
                m_password = kv.second;
    } catch (const DbError &) {
        // a string the parser cannot read still goes to the driver, which reports it
    }
    // connect throws when no connection can be made, so the object is never left constructed
    // without handles.
    connect();
    // statement handles are freed by their owners; what can stay behind is a transaction
    ConnectionWatch::add(this, QStringLiteral("odbc"), [this] {
        // Reports to ConnectionWatch what this connection still holds: an open transaction and a
        // statement in flight.
        QStringList held;
        if (m_txDepth > 0)
            held << QStringLiteral("transaction open");
        std::lock_guard lock(m_runningMutex);
        if (m_running)
            held << QStringLiteral("statement running");
        return held;
    });
}

OdbcDb::~OdbcDb()
{
    // Unregisters before closing, so the watch stops calling into the object before its handles
    // go; close then rolls back any open transaction and disconnects.
    ConnectionWatch::remove(this);
    close();
}

void OdbcDb::connect()
{
    // Handles are allocated fresh and stored in m_env and m_dbc only after success; every failure
    // path frees both before throwing, so m_dbc stays null.
    m_broken = false;
    m_txDepth = 0;
    m_txDoomed = false;

    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw DbConnectionError(QStringLiteral("The ODBC driver manager could not be initialised."));
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        throw DbConnectionError(QStringLiteral("The ODBC driver manager could not be initialised."));
    }
    // One timeout, a negative value taken as 0, applies to the login and to later requests on the
    // connection.
    const auto timeout = reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(std::max(0, m_loginTimeout)));
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, timeout, 0);
    SQLSetConnectAttr(dbc, SQL_ATTR_CONNECTION_TIMEOUT, timeout, 0);

    // A driver without the wide API gets wide texts through the driver
    // manager's conversion, which loses everything beyond Latin-1; such a
    // driver gets UTF-8 through the narrow API instead.
    // When the driver is unknown, a plain ASCII string goes wide and one with
    // other letters (a file path, a password) as UTF-8, which a narrow driver
    // needs and the wide ones accept; a probe then settles the statement texts.
    const std::optional<bool> wideKnown = m_api == TextApi::Wide ? std::optional<bool>(true)
        : m_api == TextApi::Utf8                                 ? std::optional<bool>(false)
                                                                 : driverHasWideApi(env, m_connectionString);
    // A forced Wide or Utf8 setting settles the API; otherwise the driver library is inspected,
    // and when that gives no answer an ASCII-only string goes wide and anything else narrow until
    // the probe below.
    m_wide = wideKnown.value_or(isAscii(m_connectionString));

    auto driverConnect = [&] {
        if (m_wide) {
            Wide conn(m_connectionString);
            return SQLDriverConnectW(dbc, nullptr, conn.ptr(), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        }
        QByteArray utf8 = m_connectionString.toUtf8();
        return SQLDriverConnect(dbc, nullptr, narrow(utf8), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    };
    // diagnostics reads with the API m_wide names, so the message is taken before the handles are
    // freed and before m_wide is set back to true.
    auto fail = [&] {
        const auto diags = diagnostics(kDbc, dbc);
        const QString message = redact(messageOf(diags));
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        m_wide = true;
        throw DbConnectionError(message.isEmpty() ? QStringLiteral("Connection to the database failed.") : message);
    };

    if (!SQL_SUCCEEDED(driverConnect()))
        fail();

    // Only when the API was guessed. If the call fails or the output does not fit in 64 units, the
    // wide API is kept; if it succeeds, wide stays only when the text came back unchanged, letters
    // outside Latin-1 included.
    if (!wideKnown) {
        // The driver library could not be inspected: ask the driver to echo a
        // text through the wide API (no round trip to the server).
        const QString probe = QStringLiteral("SELECT 'ğŞİı€'");
        Wide in(probe);
        SQLWCHAR out[64] = {};
        SQLINTEGER outLen = 0;
        const SQLRETURN rc = SQLNativeSqlW(dbc, in.ptr(), SQL_NTS, out, 64, &outLen);
        m_wide = !(SQL_SUCCEEDED(rc) && outLen >= 0 && outLen < 64) || fromWide(out, outLen) == probe;
    }
    // Stored last, so a failed connect leaves m_env and m_dbc as close() left them.
    m_env = env;
    m_dbc = dbc;
}

void OdbcDb::close()
{
    // An open transaction is rolled back before disconnecting, unless the connection is already
    // known to be broken. A second call finds null handles and only resets the counters.
    if (m_dbc) {
        if (m_txDepth > 0 && !m_broken)
            SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        m_dbc = nullptr;
    }
    if (m_env) {
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
        m_env = nullptr;
    }
    m_txDepth = 0;
    m_txDoomed = false;
}

void OdbcDb::reconnect()
{
    // Frees the old handles and makes new ones; connect resets m_broken and the transaction depth,
    // so any open transaction is lost.
    close();
    connect();
}

void OdbcDb::ensureConnected() const
{
    // A closed object and a broken one fail with different texts; both are DbConnectionError.
    if (!m_dbc)
        throw DbConnectionError(kClosed);
    if (m_broken)
        throw DbConnectionError(kLost);
}

void *OdbcDb::newStatement(int timeoutSec)
{
    // Throws before any allocation when the connection is closed or broken.
    ensureConnected();
    SQLHSTMT h = SQL_NULL_HSTMT;
    const SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &h);
    // A failed allocation is reported from the connection's diagnostics, falling back to the
    // lost-connection text.
    if (!SQL_SUCCEEDED(rc))
        raise(kDbc, m_dbc, kLost);
    // The timeout goes to the statement with a negative value taken as 0; the handle is returned
    // to be wrapped in Statement at once.
    const int t = effectiveTimeout(timeoutSec);
    // Drivers that cannot time statements out say so here; they run without.
    SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(std::max(0, t))), 0);
    return h;
}

void OdbcDb::setAutocommit(bool on)
{
    // Autocommit off opens a manual transaction on the connection; turning it on again ends that
    // mode.
    const auto v = reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF));
    check(SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, v, 0), kDbc, m_dbc,
        QStringLiteral("The transaction mode could not be set."));
}

// ---------------------------------------------------------------- parameters

void OdbcDb::bindText(void *stmt, int position, Bound &b, const QString &text, short direction, int outChars)
{
    // chars is the larger of the input length and the output room, at least 1. Up to 4000
    // characters the parameter binds as WVARCHAR(4000) (VARCHAR(8000) narrow); longer values bind
    // as the long types with their real size.
    const qsizetype chars = std::max<qsizetype>({text.size(), qsizetype(outChars), 1});
    SQLSMALLINT sqlType;
    SQLULEN colSize;
    if (m_wide) {
        b.cType = SQL_C_WCHAR;
        // Room for outChars plus a terminator: text of 5 characters with outChars 100 gives a
        // 202-byte buffer and indicator 10.
        b.set(text.utf16(), text.size() * 2, (std::max<qsizetype>(text.size(), outChars) + 1) * 2);
        b.ind = SQLLEN(text.size() * 2);
        const bool longText = chars > 4000;
        sqlType = longText ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
        colSize = longText ? SQLULEN(chars) : 4000;
    } else {
        const QByteArray utf8 = text.toUtf8();
        b.cType = SQL_C_CHAR;
        // Narrow output room is four bytes per character, the most one character takes in UTF-8,
        // plus a terminator: outChars 100 gives 401 bytes.
        b.set(utf8.constData(), utf8.size(), std::max<qsizetype>(utf8.size(), qsizetype(outChars) * 4) + 1);
        b.ind = SQLLEN(utf8.size());
        const qsizetype bytes = std::max<qsizetype>({utf8.size(), qsizetype(outChars) * 4, 1});
        const bool longText = bytes > 8000;
        sqlType = longText ? SQL_LONGVARCHAR : SQL_VARCHAR;
        colSize = longText ? SQLULEN(bytes) : 8000;
    }
    check(SQLBindParameter(
              stmt, SQLUSMALLINT(position), direction, b.cType, sqlType, colSize, 0, b.data(), b.bytes, &b.ind),
        kStmt, stmt, QStringLiteral("A parameter could not be bound."));
}

// Picks a C type and SQL type from the QMetaType, fills the buffer, then binds. A NULL still gets
// a zero value of the right type with indicator SQL_NULL_DATA, so an output parameter keeps a
// typed buffer the driver can write into.
void OdbcDb::bindValue(
    void *stmt, int position, Bound &b, const QVariant &value, QMetaType::Type type, short direction, int outSize)
{
    // NULL: an invalid QVariant, a typed null (QVariant(QMetaType)) or an invalid
    // date; an empty QString or QByteArray is a value. Untyped NULLs go as text.
    const bool isNull = !value.isValid() || value.isNull();
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLULEN colSize = 0;
    SQLSMALLINT digits = 0;

    switch (type) {
    case QMetaType::Bool: {
        const unsigned char v = isNull ? 0 : (value.toBool() ? 1 : 0);
        b.set(&v, 1, 1);
        b.cType = SQL_C_BIT;
        sqlType = SQL_BIT;
        colSize = 1;
        break;
    }
    // Int and the smaller integer types bind as 32-bit INTEGER.
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: {
        const SQLINTEGER v = isNull ? 0 : SQLINTEGER(value.toInt());
        b.set(&v, sizeof v, sizeof v);
        b.cType = SQL_C_SLONG;
        sqlType = SQL_INTEGER;
        colSize = 10;
        break;
    }
    // UInt goes to BIGINT because its range exceeds a signed 32-bit INTEGER; every type here is
    // read through toLongLong.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const SQLBIGINT v = isNull ? 0 : SQLBIGINT(value.toLongLong());
        b.set(&v, sizeof v, sizeof v);
        b.cType = SQL_C_SBIGINT;
        sqlType = SQL_BIGINT;
        colSize = 19;
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = isNull ? 0.0 : value.toDouble();
        b.set(&v, sizeof v, sizeof v);
        b.cType = SQL_C_DOUBLE;
        sqlType = SQL_DOUBLE;
        colSize = 15;
        break;
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        // A QDate binds as the start of that day in local time.
        const QDateTime dt = type == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        const bool none = isNull || !dt.isValid();
        const SQL_TIMESTAMP_STRUCT ts = none ? SQL_TIMESTAMP_STRUCT {} : toTimestamp(dt);
        b.set(&ts, sizeof ts, sizeof ts);
        b.cType = SQL_C_TYPE_TIMESTAMP;
        sqlType = SQL_TYPE_TIMESTAMP;
        colSize = 23;
        digits = 3;
        // Binding and returning here matters for an invalid but non-null date: the shared code
        // below would give it indicator 0 and send the zeroed struct as a value.
        if (none) {
            b.ind = SQL_NULL_DATA;
            check(SQLBindParameter(stmt, SQLUSMALLINT(position), direction, b.cType, sqlType, colSize, digits, b.data(),
                      b.bytes, &b.ind),
                kStmt, stmt, QStringLiteral("A parameter could not be bound."));
            return;
        }
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray v = isNull ? QByteArray() : value.toByteArray();
        // Output room is outSize when given, else 8000 bytes for output parameters and none for
        // inputs, never less than the input; above 8000 bytes the parameter binds as
        // LONGVARBINARY.
        const qsizetype cap =
            std::max<qsizetype>(v.size(), outSize > 0 ? outSize : (direction == SQL_PARAM_INPUT ? 0 : 8000));
        b.set(v.constData(), v.size(), cap);
        b.cType = SQL_C_BINARY;
        const qsizetype n = std::max<qsizetype>(cap, 1);
        sqlType = n > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
        colSize = n > 8000 ? SQLULEN(n) : 8000;
        // The indicator is the real input length, which the shared code below leaves as it is for
        // binary.
        b.ind = SQLLEN(v.size());
        break;
    }
    default:
        // Everything else, QString included, goes as text. A typed null and any output parameter
        // still go through bindText, getting a text buffer, and then the NULL indicator; setting
        // it after binding works because the driver reads the bound indicator at execution.
        if (!isNull || direction != SQL_PARAM_INPUT || value.isValid()) {
            bindText(stmt, position, b, value.toString(), direction,
                direction == SQL_PARAM_INPUT ? 0 : (outSize > 0 ? outSize : 4000));
            if (isNull)
                b.ind = SQL_NULL_DATA;
            return;
        }
        // An untyped NULL input (an invalid QVariant) binds as a one-byte VARCHAR NULL.
        b.set(nullptr, 0, 1);
        b.cType = SQL_C_CHAR;
        sqlType = SQL_VARCHAR;
        colSize = 1;
        break;
    }
    // For the fixed-size C types the length in the indicator is not used, so 0 is set for any
    // non-NULL value.
    if (isNull)
        b.ind = SQL_NULL_DATA;
    else if (b.cType != SQL_C_BINARY)
        b.ind = 0;
    check(SQLBindParameter(
              stmt, SQLUSMALLINT(position), direction, b.cType, sqlType, colSize, digits, b.data(), b.bytes, &b.ind),
        kStmt, stmt, QStringLiteral("A parameter could not be bound."));
}

QVariant OdbcDb::readOutput(const Bound &b, QMetaType::Type type) const
{
    // A NULL gives a null QVariant of the requested type, or an invalid QVariant when no type is
    // requested.
    if (b.ind == SQL_NULL_DATA)
        return type == QMetaType::UnknownType ? QVariant() : QVariant(QMetaType(type));
    QVariant v;
    switch (b.cType) {
    case SQL_C_BIT:
        v = QVariant(*reinterpret_cast<const unsigned char *>(b.data()) != 0);
        break;
    case SQL_C_SLONG:
        v = QVariant(int(*reinterpret_cast<const SQLINTEGER *>(b.data())));
        break;
    case SQL_C_SBIGINT:
        v = QVariant(qint64(*reinterpret_cast<const SQLBIGINT *>(b.data())));
        break;
    case SQL_C_DOUBLE:
        v = QVariant(*reinterpret_cast<const double *>(b.data()));
        break;
    case SQL_C_TYPE_TIMESTAMP:
        v = QVariant(fromTimestamp(*reinterpret_cast<const SQL_TIMESTAMP_STRUCT *>(b.data())));
        break;
    case SQL_C_BINARY:
        v = QVariant(QByteArray(b.data(), qsizetype(std::clamp<SQLLEN>(b.ind, 0, b.bytes))));
        break;
    case SQL_C_WCHAR: {
        // The length comes from the indicator clamped to the buffer less its terminator;
        // SQL_NO_TOTAL takes the whole buffer. Example: a 202-byte buffer with indicator 10 gives
        // 5 characters.
        const SQLLEN n = b.ind == SQL_NO_TOTAL ? b.bytes - 2 : std::clamp<SQLLEN>(b.ind, 0, b.bytes - 2);
        v = QVariant(QString::fromUtf16(reinterpret_cast<const char16_t *>(b.data()), qsizetype(n / 2)));
        break;
    }
    default: {
        const SQLLEN n = b.ind == SQL_NO_TOTAL ? b.bytes - 1 : std::clamp<SQLLEN>(b.ind, 0, b.bytes - 1);
        v = QVariant(QString::fromUtf8(b.data(), qsizetype(n)));
        break;
    }
    }
    // Converted to the requested type when it differs and the conversion succeeds; otherwise the
    // value keeps the type it was read as.
    if (type != QMetaType::UnknownType && v.metaType().id() != type) {
        QVariant c = v;
        if (c.convert(QMetaType(type)))
            return c;
    }
    return v;
}

// ---------------------------------------------------------------- execution

void OdbcDb::execDirect(void *stmt, const QString &sql)
{
    SQLRETURN rc;
    if (m_wide) {
        Wide w(sql);
        rc = SQLExecDirectW(stmt, w.ptr(), SQL_NTS);
    } else {
        // The narrow path passes the byte length instead of SQL_NTS.
        QByteArray utf8 = sql.toUtf8();
        rc = SQLExecDirect(stmt, narrow(utf8), SQLINTEGER(utf8.size()));
    }
    // A data-at-execution request is reported as an error, since no binding in this class supplies
    // data that way.
    if (rc == SQL_NEED_DATA)
        throw DbError(QStringLiteral("The statement asked for data at execution."));
    check(rc, kStmt, stmt, QStringLiteral("The statement failed."));
}

// Describes each column once to pick its Fetch kind, then reads row by row with SQLGetData, each
// column once from left to right as ODBC expects by default, appending values to rs and closing
// each row with endRow.
void OdbcDb::fetchResult(void *stmt, RecordSet &rs)
{
    const QString fetchFailed = QStringLiteral("Reading the result failed.");
    SQLSMALLINT cols = 0;
    check(SQLNumResultCols(stmt, &cols), kStmt, stmt, fetchFailed);

    std::vector<Fetch> kinds;
    QStringList names;
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(cols); ++c) {
        SQLSMALLINT nameLen = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT decimals = 0;
        SQLSMALLINT nullable = 0;
        QString name;
        if (m_wide) {
            std::vector<SQLWCHAR> buf(256);
            check(SQLDescribeColW(
                      stmt, c, buf.data(), SQLSMALLINT(buf.size()), &nameLen, &type, &size, &decimals, &nullable),
                kStmt, stmt, fetchFailed);
            // A name longer than the buffer is read again once with its exact length plus the
            // terminator.
            if (nameLen >= SQLSMALLINT(buf.size())) {
                buf.resize(size_t(nameLen) + 1);
                check(SQLDescribeColW(
                          stmt, c, buf.data(), SQLSMALLINT(buf.size()), &nameLen, &type, &size, &decimals, &nullable),
                    kStmt, stmt, fetchFailed);
            }
            name = fromWide(buf.data(), nameLen);
        } else {
            std::vector<SQLCHAR> buf(1024);
            check(SQLDescribeCol(
                      stmt, c, buf.data(), SQLSMALLINT(buf.size()), &nameLen, &type, &size, &decimals, &nullable),
                kStmt, stmt, fetchFailed);
            if (nameLen >= SQLSMALLINT(buf.size())) {
                buf.resize(size_t(nameLen) + 1);
                check(SQLDescribeCol(
                          stmt, c, buf.data(), SQLSMALLINT(buf.size()), &nameLen, &type, &size, &decimals, &nullable),
                    kStmt, stmt, fetchFailed);
            }
            name = QString::fromUtf8(reinterpret_cast<const char *>(buf.data()), nameLen);
        }
        names << name;
        kinds.push_back(fetchKind(type, size, decimals));
    }
    rs.setColumns(names);

    std::vector<char> buf(8192);
    QByteArray acc;
    for (;;) {
        // A driver that cannot stop a statement still stops being read.
        if (m_cancelled)
            throw DbCancelledError(kCancelled);
        SQLRETURN rc = SQLFetch(stmt);
        if (rc == SQL_NO_DATA)
            break;
        check(rc, kStmt, stmt, fetchFailed);
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(cols); ++c) {
            SQLLEN ind = 0;
            switch (kinds[c - 1]) {
            case Fetch::Int: {
                SQLBIGINT v = 0;
                // Integer kinds, NUMERIC(p,0) with p up to 18 included, read through a 64-bit C
                // integer; fixed-size C types need no buffer length.
                check(SQLGetData(stmt, c, SQL_C_SBIGINT, &v, 0, &ind), kStmt, stmt, fetchFailed);
                ind == SQL_NULL_DATA ? rs.addNull() : rs.addInt(qint64(v));
                break;
            }
            case Fetch::Float: {
                double v = 0;
                check(SQLGetData(stmt, c, SQL_C_DOUBLE, &v, 0, &ind), kStmt, stmt, fetchFailed);
                ind == SQL_NULL_DATA ? rs.addNull() : rs.addFloat(v);
                break;
            }
            case Fetch::Timestamp: {
                SQL_TIMESTAMP_STRUCT ts {};
                check(SQLGetData(stmt, c, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &ind), kStmt, stmt, fetchFailed);
                ind == SQL_NULL_DATA ? rs.addNull() : rs.addDateTime(fromTimestamp(ts));
                break;
            }
            case Fetch::Text:
            case Fetch::Blob: {
                const bool blob = kinds[c - 1] == Fetch::Blob;
                const SQLSMALLINT cType = blob ? SQL_C_BINARY : (m_wide ? SQL_C_WCHAR : SQL_C_CHAR);
                // term is the terminator the driver adds to each text piece; binary pieces have
                // none.
                const qsizetype term = blob ? 0 : (m_wide ? 2 : 1);
                acc.clear();
                bool isNull = false;
                for (;;) {
                    ind = 0;
                    rc = SQLGetData(stmt, c, cType, buf.data(), SQLLEN(buf.size()), &ind);
                    if (rc == SQL_NO_DATA)
                        break;
                    check(rc, kStmt, stmt, fetchFailed);
                    if (ind == SQL_NULL_DATA) {
                        isNull = true;
                        break;
                    }
                    const qsizetype avail = qsizetype(buf.size()) - term;
                    // The rest of the value fit, and ind is the byte count of this last piece.
                    if (ind != SQL_NO_TOTAL && ind <= avail) {
                        acc.append(buf.data(), qsizetype(ind));
                        break;
                    }
                    // A piece filled the buffer; text ends at its terminator.
                    qsizetype written = avail;
                    if (m_wide && !blob) {
                        const auto *w = reinterpret_cast<const char16_t *>(buf.data());
                        qsizetype n = 0;
                        while (n < avail / 2 && w[n] != 0)
                            ++n;
                        written = n * 2;
                    } else if (!blob) {
                        written = qsizetype(strnlen(buf.data(), size_t(avail)));
                    }
                    acc.append(buf.data(), written);
                    // SQL_SUCCESS after a full buffer means this piece was the last.
                    if (rc == SQL_SUCCESS)
                        break;
                    // The buffer grows for the next piece: to what is left plus the terminator
                    // when the driver reports a total, to double when it does not, never beyond 64
                    // MiB. Example: narrow, ind 20000 after 8191 bytes written wants 11810 bytes.
                    const qsizetype want =
                        ind == SQL_NO_TOTAL ? qsizetype(buf.size()) * 2 : qsizetype(ind) - written + term;
                    if (want > qsizetype(buf.size()))
                        buf.resize(size_t(std::min<qsizetype>(want, 64 * 1024 * 1024)));
                }
                if (isNull)
                    rs.addNull();
                else if (blob)
                    rs.addBlob(acc.constData(), int(acc.size()));
                else if (m_wide)
                    rs.addText(QString::fromUtf16(reinterpret_cast<const char16_t *>(acc.constData()), acc.size() / 2));
                else
                    rs.addText(acc.constData(), int(acc.size()));
                break;
            }
            }
        }
        rs.endRow();
    }
}

// Walks every result of the batch with SQLMoreResults: the first result with columns fills
// firstRows, later row sets are discarded unread, and the row counts of results without columns
// are summed. Returns -1 when no result reports a count; counts 3 and 2 give 5.
qint64 OdbcDb::drainResults(void *stmt, RecordSet *firstRows)
{
    qint64 affected = -1;
    bool haveRows = false;
    for (;;) {
        SQLSMALLINT cols = 0;
        check(SQLNumResultCols(stmt, &cols), kStmt, stmt, QStringLiteral("Reading the result failed."));
        if (cols > 0) {
            if (firstRows && !haveRows) {
                fetchResult(stmt, *firstRows);
                haveRows = true;
            }
        } else {
            SQLLEN n = -1;
            if (SQL_SUCCEEDED(SQLRowCount(stmt, &n)) && n >= 0)
                affected = (affected < 0 ? 0 : affected) + qint64(n);
        }
        const SQLRETURN rc = SQLMoreResults(stmt);
        if (rc == SQL_NO_DATA)
            break;
        check(rc, kStmt, stmt, QStringLiteral("The statement failed."));
    }
    return affected;
}

RecordSet OdbcDb::open(const QString &sql, const Params &params, int timeoutSec)
{
    QStringList names;
    // Named markers are turned into positional ones, with their names returned in marker order for
    // binding by position.
    const QString positional = SqlText::toPositional(sql, &names);
    // bound is declared before st, so the buffers the driver points at outlive the statement
    // handle.
    std::vector<Bound> bound(size_t(names.size()));
    Statement st(newStatement(timeoutSec));
    Running running(*this, st.h);
    for (int i = 0; i < names.size(); ++i) {
        const QVariant v = params.value(names[i]);
        bindValue(st.h, i + 1, bound[size_t(i)], v, QMetaType::Type(v.metaType().id()), SQL_PARAM_INPUT, 0);
    }
    execDirect(st.h, positional);
    RecordSet rs;
    drainResults(st.h, &rs);
    // Positions the record set on its first row before returning it.
    rs.first();
    return rs;
}

// Same path as open without keeping rows; returns the summed row count, or -1 when none was
// reported.
qint64 OdbcDb::execute(const QString &sql, const Params &params, int timeoutSec)
{
    QStringList names;
    const QString positional = SqlText::toPositional(sql, &names);
    std::vector<Bound> bound(size_t(names.size()));
    Statement st(newStatement(timeoutSec));
    Running running(*this, st.h);
    for (int i = 0; i < names.size(); ++i) {
        const QVariant v = params.value(names[i]);
        bindValue(st.h, i + 1, bound[size_t(i)], v, QMetaType::Type(v.metaType().id()), SQL_PARAM_INPUT, 0);
    }
    execDirect(st.h, positional);
    return drainResults(st.h, nullptr);
}

RecordSet OdbcDb::callProc(const QString &name, ProcParams &params, int timeoutSec)
{
    // The name goes into the call text: only identifier characters, dots and brackets.
    const bool plainName = !name.isEmpty() && std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'[' || c == u']' || c == u'#' || c == u'@';
    });
    if (!plainName)
        throw DbError(QStringLiteral("Invalid procedure name."));

    auto &items = params.items();
    ProcParam *ret = nullptr;
    std::vector<ProcParam *> args;
    for (auto &p : items) {
        // Only the first RETURN_VALUE, matched by bare name in any case, becomes the return slot;
        // any further one is an ordinary argument.
        if (!ret && Params::bareName(p.name).compare(u"RETURN_VALUE", Qt::CaseInsensitive) == 0)
            ret = &p;
        else
            args.push_back(&p);
    }

    // Builds an ODBC call escape: with a return slot and two arguments, name dbo.p gives {? = CALL
    // dbo.p(?,?)}; without arguments the parentheses are left out.
    QString sql = QStringLiteral("{");
    if (ret)
        sql += QStringLiteral("? = ");
    sql += QStringLiteral("CALL ") + name;
    if (!args.empty()) {
        sql += u'(';
        for (size_t i = 0; i < args.size(); ++i)
            sql += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
        sql += u')';
    }
    sql += u'}';

    // The return slot is bound first, as its '?' comes first in the text, then the arguments in
    // their list order.
    std::vector<ProcParam *> order;
    if (ret)
        order.push_back(ret);
    order.insert(order.end(), args.begin(), args.end());

    std::vector<Bound> bound(order.size());
    Statement st(newStatement(timeoutSec));
    Running running(*this, st.h);
    for (size_t i = 0; i < order.size(); ++i) {
        ProcParam &p = *order[i];
        const bool isRet = &p == ret;
        const SQLSMALLINT dir = isRet || p.dir == ParamDir::Out ? SQL_PARAM_OUTPUT
            : p.dir == ParamDir::InOut                          ? SQL_PARAM_INPUT_OUTPUT
                                                                : SQL_PARAM_INPUT;
        QMetaType::Type type = p.type;
        // Without a declared type the return slot binds as Int and the others take the type of
        // their current value.
        if (type == QMetaType::UnknownType)
            type = isRet ? QMetaType::Int : QMetaType::Type(p.value.metaType().id());
        bindValue(st.h, int(i) + 1, bound[i], p.value, type, dir, p.size);
    }
    execDirect(st.h, sql);
    RecordSet rs;
    drainResults(st.h, &rs);
    rs.first();
    // Outputs are read only after drainResults has consumed every result, since ODBC drivers fill
    // output parameters only then.
    for (size_t i = 0; i < order.size(); ++i) {
        ProcParam &p = *order[i];
        if (&p == ret || p.dir != ParamDir::In)
            p.value = readOutput(bound[i], p.type == QMetaType::UnknownType ? QMetaType::Int : p.type);
    }
    return rs;
}

// Prepares the statement without binding or executing it, so the driver and server check the text;
// the handle is freed on return and any error is thrown through check.
void OdbcDb::prepareOnly(const QString &sql)
{
    QStringList names;
    const QString positional = SqlText::toPositional(sql, &names);
    Statement st(newStatement(0));
    SQLRETURN rc;
    if (m_wide) {
        Wide w(positional);
        rc = SQLPrepareW(st.h, w.ptr(), SQL_NTS);
    } else {
        QByteArray utf8 = positional.toUtf8();
        rc = SQLPrepare(st.h, narrow(utf8), SQLINTEGER(utf8.size()));
    }
    check(rc, kStmt, st.h, QStringLiteral("The statement could not be prepared."));
}

// ---------------------------------------------------------------- transactions

void OdbcDb::beginTransaction()
{
    ensureConnected();
    // Only the outermost begin turns autocommit off and clears the doomed flag; nested begins just
    // count depth.
    if (m_txDepth == 0) {
        setAutocommit(false);
        m_txDoomed = false;
    }
    ++m_txDepth;
}

void OdbcDb::commit()
{
    ensureConnected();
    if (m_txDepth == 0)
        throw DbError(QStringLiteral("No transaction is active."));
    // An inner commit only lowers the depth; nothing reaches the server.
    if (m_txDepth > 1) {
        --m_txDepth;
        return;
    }
    m_txDepth = 0;
    const bool doomed = m_txDoomed;
    m_txDoomed = false;
    // The outermost commit rolls back instead when an inner rollback doomed the transaction.
    // Example: begin, begin, rollback, commit undoes all the work and then throws.
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_dbc, doomed ? SQL_ROLLBACK : SQL_COMMIT);
    if (!SQL_SUCCEEDED(rc)) {
        // Diagnostics are read before the rollback, whose own call would replace them; autocommit
        // is restored by a direct call rather than setAutocommit, so a second failure cannot
        // replace the first error.
        const auto diags = diagnostics(kDbc, m_dbc);
        SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
        SQLSetConnectAttr(
            m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_AUTOCOMMIT_ON)), 0);
        const QString message = redact(messageOf(diags));
        const QString text = message.isEmpty() ? QStringLiteral("The transaction could not be committed.") : message;
        if (classify(diags) == Failure::Connection) {
            m_broken = true;
            throw DbConnectionError(text);
        }
        throw DbError(text);
    }
    setAutocommit(true);
    if (doomed)
        throw DbError(QStringLiteral("The transaction was rolled back by an inner rollback."));
}

void OdbcDb::rollback()
{
    // Nothing to undo: returns without error when no transaction is open.
    if (m_txDepth == 0)
        return;
    // With no handle or a lost connection, only the counters are reset.
    if (!m_dbc || m_broken) {
        m_txDepth = 0;
        m_txDoomed = false;
        return;
    }
    // An inner rollback lowers the depth and dooms the transaction, so the outermost commit rolls
    // back and throws.
    if (m_txDepth > 1) {
        --m_txDepth;
        m_txDoomed = true;
        return;
    }
    m_txDepth = 0;
    m_txDoomed = false;
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
    if (!SQL_SUCCEEDED(rc)) {
        const auto diags = diagnostics(kDbc, m_dbc);
        // Autocommit is forced back on directly, so its own failure cannot hide the rollback error
        // read above.
        SQLSetConnectAttr(
            m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_AUTOCOMMIT_ON)), 0);
        const QString message = redact(messageOf(diags));
        const QString text = message.isEmpty() ? QStringLiteral("The transaction could not be rolled back.") : message;
        if (classify(diags) == Failure::Connection) {
            m_broken = true;
            throw DbConnectionError(text);
        }
        throw DbError(text);
    }
    // The normal end: autocommit goes back on after a successful rollback.
    setAutocommit(true);
}
