/*
 * Runs SQL Server-style work on a single SQLite connection. run() turns each SQL text into a
 * cached Entry that holds either an adapted procedure call or prepared statements, binds named
 * parameters, and fills a RecordSet. Procedures come from a registry and run inside a savepoint or
 * transaction level that is committed or rolled back as a whole. Transaction levels are kept on a
 * stack shared by user transactions and procedures. Deadlines, cancellation and lock waits meet in
 * the progress and busy handlers, and raise() turns what they recorded into DbTimeoutError,
 * DbCancelledError, DbConnectionError or DbError. The same thread takes m_inUse again in nested
 * calls such as run → runProc and reconnect → closeHandle.
 */
#include "server/EmbeddedDb.h"
#include "db/ConnectionWatch.h"

#include "server/Collation.h"
#include "server/Functions.h"
#include "server/Procedures.h"
#include "server/schema/Schema.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTime>

#include <sqlite3.h>

#include <atomic>
#include <utility>
#include <cctype>
#include <cstring>
#include <thread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace {

// At most 64 distinct SQL texts keep their prepared statements; the least recently used text is
// dropped first.
constexpr size_t CacheSize = 64;
// SQLite calls the progress handler every 1000 virtual machine steps, so a cancel or a passed
// deadline is noticed within that many steps.
constexpr int ProgressSteps = 1000;

const QString ConnectionFailure = QStringLiteral("Connection failure");
const QString QueryTimeout = QStringLiteral("Query timeout expired");
constexpr char MapFile[] = "PRAGMA mmap_size=2147418112";
// a wait shorter than this goes unannounced
constexpr auto LockWaitNoticeAfter = std::chrono::milliseconds(150);

// Shared by every connection in the process; it forms the low part of each session id.
std::atomic<int> g_sessionSeq {0};

// Skips leading whitespace and '(' and compares case-insensitively. The word must end there:
// "(select" matches SELECT, while "CREATED" does not match CREATE.
bool startsWithWord(const char *sql, const char *word)
{
    while (*sql == ' ' || *sql == '\t' || *sql == '\n' || *sql == '\r' || *sql == '(')
        ++sql;
    const size_t n = strlen(word);
    return sqlite3_strnicmp(sql, word, int(n)) == 0 && !isalnum(static_cast<unsigned char>(sql[n])) && sql[n] != '_';
}

} // namespace

// Sets the statement deadline for its lifetime; an inner statement never runs
// past the deadline of the procedure that issued it.
class EmbeddedDb::DeadlineScope
{
public:
    // The deadline only ever tightens. The new one is the earlier of the outer deadline and now
    // plus seconds, and seconds <= 0 keeps whatever was set. Example: with 10 s left on the outer
    // deadline, an inner 60 s still ends 10 s from now. The previous state is saved for the
    // destructor.
    DeadlineScope(EmbeddedDb &db, int seconds) : m_db(db), m_had(db.m_hasDeadline), m_saved(db.m_deadline)
    {
        ++m_db.m_deadlineDepth;
        if (seconds > 0) {
            const Clock::time_point mine = Clock::now() + std::chrono::seconds(seconds);
            if (!m_db.m_hasDeadline || mine < m_db.m_deadline)
                m_db.m_deadline = mine;
            m_db.m_hasDeadline = true;
        }
    }
    ~DeadlineScope()
    {
        // Restoring the saved values gives the outer statement its own deadline back, or none.
        m_db.m_hasDeadline = m_had;
        m_db.m_deadline = m_saved;
        // a lock wait is over when the outermost statement is
        if (--m_db.m_deadlineDepth == 0)
            m_db.endLockWait();
    }

private:
    EmbeddedDb &m_db;
    bool m_had;
    Clock::time_point m_saved;
};

// Marks a cached entry busy while its statements run (a procedure may send the same text again).
class EmbeddedDb::Lease
{
public:
    // entryFor checks inUse and hands out a private copy while this lease is held. The shared
    // pointer keeps the entry alive even if the cache evicts it during the run.
    explicit Lease(EntryPtr e) : m_e(std::move(e)) { m_e->inUse = true; }
    ~Lease() { m_e->inUse = false; }
    Entry &operator*() const { return *m_e; }
    Entry *operator->() const { return m_e.get(); }

private:
    EntryPtr m_e;
};

EmbeddedDb::Entry::~Entry()
{
    // Each entry owns its statements, so dropping the last pointer to it finalizes them.
    for (Stmt &s : stmts)
        sqlite3_finalize(s.st);
}

// ------------------------------------------------------------------ life cycle

EmbeddedDb::EmbeddedDb(const QString &file, const QString &appName) : EmbeddedDb(file, appName, Options())
{}

EmbeddedDb::EmbeddedDb(const QString &file, const QString &appName, const Options &options)
    : m_file(file)
    , m_appName(appName)
    , m_options(options)
    , m_functions(std::make_unique<FunctionState>())
{
    // Procedures are looked up in the process-wide registry unless the options name another one.
    if (!m_options.procedures)
        m_options.procedures = &ProcedureRegistry::global();
    m_functions->databaseName = m_options.databaseName.toStdString();
    openHandle();
    // The watch callback reports what this connection holds. try_to_lock keeps it from blocking
    // while another thread is using the connection; in that case it reports only "running".
    ConnectionWatch::add(this, m_appName + QStringLiteral(" (") + QFileInfo(m_file).fileName() + u')', [this] {
        QStringList held;
        std::unique_lock lock(m_inUse, std::try_to_lock);
        if (!lock.owns_lock())
            return QStringList {QStringLiteral("running")};
        if (!m_db)
            return held;
        if (!sqlite3_get_autocommit(m_db))
            held << QStringLiteral("transaction open");
        for (sqlite3_stmt *st = sqlite3_next_stmt(m_db, nullptr); st; st = sqlite3_next_stmt(m_db, st)) {
            if (sqlite3_stmt_busy(st))
                held << QStringLiteral("statement active: ") + QString::fromUtf8(sqlite3_sql(st));
        }
        return held;
    });
}

EmbeddedDb::~EmbeddedDb()
{
    // The watch is removed before closing, so its callback never runs against a closed handle.
    // Closing with true also deletes this session's process rows.
    ConnectionWatch::remove(this);
    closeHandle(true);
}

std::unique_ptr<EmbeddedDb> EmbeddedDb::inMemory(const QString &appName)
{
    return inMemory(appName, Options());
}

std::unique_ptr<EmbeddedDb> EmbeddedDb::inMemory(const QString &appName, const Options &options)
{
    Options o = options;
    // Forced even when the caller's options say otherwise, because opening the in-memory name
    // without create would fail.
    o.create = true; // a database in memory always starts empty
    return std::make_unique<EmbeddedDb>(QString::fromLatin1(InMemory), appName, o);
}

std::unique_ptr<EmbeddedDb> EmbeddedDb::openOrCreate(const QString &file, const QString &appName)
{
    Options o;
    o.create = true;
    return std::make_unique<EmbeddedDb>(file, appName, o);
}

void EmbeddedDb::openHandle()
{
    const QByteArray path = m_file.toUtf8();
    const bool memory = m_file == QLatin1String(InMemory);
    const bool create = memory || m_options.create;
    // Each failed check throws DatabaseFileError naming the absolute path, so a missing or empty
    // file is never created or touched by SQLite.
    if (!create) {
        // Checked before SQLite sees the file: opening would already create it.
        const QFileInfo fi(m_file);
        const QString shown = QDir::toNativeSeparators(fi.absoluteFilePath());
        if (!fi.exists())
            throw DatabaseFileError(QStringLiteral("Veritabanı dosyası bulunamadı: %1").arg(shown));
        if (fi.isDir())
            throw DatabaseFileError(QStringLiteral("Veritabanı dosyası yerinde bir klasör var: %1").arg(shown));
        if (fi.size() == 0)
            throw DatabaseFileError(QStringLiteral("Veritabanı dosyası boş: %1").arg(shown));
    }
    sqlite3 *db = nullptr;
    // NOMUTEX drops SQLite's own locking of the connection, so m_inUse is what serialises its use.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.constData(), &db, flags, nullptr);
    // Closes any half-open handle and leaves m_db null, so ensureOpen reports a connection failure
    // afterwards.
    auto failOpen = [&](const QString &why) {
        if (db)
            sqlite3_close_v2(db);
        m_db = nullptr;
        throw DbConnectionError(QStringLiteral("Veritabanı açılamadı: %1 (%2)").arg(m_file, why));
    };
    if (rc != SQLITE_OK)
        failOpen(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));

    m_db = db;
    m_levels.clear();
    m_userDepth = 0;
    m_txBroken = false;
    m_textColumnsReady = false;
    // Extended codes let raise() tell SQLITE_BUSY_SNAPSHOT apart from a plain SQLITE_BUSY.
    sqlite3_extended_result_codes(db, 1);
    Collation::registerOn(db);
    Functions::registerOn(db, m_functions.get());
    sqlite3_progress_handler(db, ProgressSteps, &EmbeddedDb::progressHandler, this);
    sqlite3_busy_handler(db, &EmbeddedDb::busyHandler, this);

    // The open's statements get a 30 s deadline, and the scope restores the previous state when
    // openHandle returns or throws.
    DeadlineScope deadline(*this, 30);
    // the open itself never waits long for another connection's lock: what it
    // writes (the process list) is left out when the lock stays taken
    m_hasLockLimit = true;
    // The busy handler also gives up at this limit. LockLimitEnd clears it on every way out of the
    // function, exceptions included.
    m_lockLimit = Clock::now() + std::chrono::seconds(OpenLockWaitSec);
    struct LockLimitEnd
    {
        EmbeddedDb &db;
        ~LockLimitEnd() { db.m_hasLockLimit = false; }
    } lockLimitEnd {*this};
    // the first read of the file tells whether it is a database at all; the schema
    // set-up switches to WAL itself once it knows the file is ours
    const bool setWal = !memory && !m_options.createSchema;
    // Either statement reads the file header, so a file that is not a database fails here rather
    // than later. The mask strips the extended code before the comparison.
    rc = sqlite3_exec(db, setWal ? "PRAGMA journal_mode=WAL" : "PRAGMA schema_version", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT) {
        // The name is read while the handle is still open.
        const QString shown = Schema::fileNameOf(db);
        sqlite3_close_v2(db);
        m_db = nullptr;
        throw DatabaseFileError(QStringLiteral("Veritabanı dosyası bozuk: %1").arg(shown));
    }
    if (rc != SQLITE_OK)
        failOpen(QString::fromUtf8(sqlite3_errmsg(db)));
    try {
        if (m_options.createSchema) {
            Schema::ensure(db, create);
            // the schema set-up installs a plain busy timeout; statements wait up to their deadline
            sqlite3_busy_handler(db, &EmbeddedDb::busyHandler, this);
        }
        if (!memory)
            exec("PRAGMA synchronous=NORMAL"); // WAL: safe on a crash; a power loss may only lose the last commits
        // searches read many product pages and sort large results
        exec("PRAGMA cache_size=-65536"); // 64 MiB of page cache
        exec("PRAGMA temp_store=MEMORY");
        if (!memory) {
            exec(MapFile); // read up to 2 GiB of the file through the page mapping
            m_mapped = true;
        }
        setupStandIns();
    } catch (...) {
        // false leaves the process rows alone. They are written last, in setupStandIns, and
        // m_sessionId is set only at its end.
        closeHandle(false);
        throw;
    }
}

void EmbeddedDb::closeHandle(bool unregisterSession)
{
    const std::lock_guard inUse(m_inUse);
    if (!m_db)
        return;
    m_cache.clear();
    m_lru.clear();
    m_functions->reset();
    if (unregisterSession && m_sessionId) {
        sqlite3_stmt *st = nullptr;
        for (const char *sql : {"DELETE FROM sys_dm_exec_connections WHERE session_id = ?1",
                 "DELETE FROM sys_sysprocesses WHERE spid = ?1"}) {
            if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) == SQLITE_OK) {
                sqlite3_bind_int64(st, 1, m_sessionId);
                sqlite3_step(st);
            }
            sqlite3_finalize(st);
            st = nullptr;
        }
    }
    m_sessionId = 0;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_levels.clear();
    m_userDepth = 0;
    m_txBroken = false;
}

void EmbeddedDb::close()
{
    closeHandle(true);
}

void EmbeddedDb::reconnect()
{
    const std::lock_guard inUse(m_inUse);
    closeHandle(true);
    openHandle();
}

void EmbeddedDb::simulateConnectionLoss()
{
    closeHandle(false);
}

void EmbeddedDb::ensureOpen() const
{
    if (!m_db)
        throw DbConnectionError(ConnectionFailure);
}

QString EmbeddedDb::databaseName() const
{
    return QString::fromStdString(m_functions->databaseName);
}

void EmbeddedDb::setDatabaseName(const QString &name)
{
    m_functions->databaseName = name.toStdString();
}

// The server's process list: the schema's tables when it has them, otherwise
// private stand-ins; this connection lists itself under its application name.
// A session id is the process id * 100000 + a counter, so rows that a crashed
// process of this machine left behind can be told apart and dropped.
void EmbeddedDb::setupStandIns()
{
    // Looks in both the main and temp schemas, ignoring case. ?1 appears twice but is bound once.
    auto exists = [&](const char *name) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(m_db,
            "SELECT 1 FROM sqlite_master WHERE name = ?1 COLLATE NOCASE "
            "UNION ALL SELECT 1 FROM sqlite_temp_master WHERE name = ?1 COLLATE NOCASE",
            -1, &st, nullptr);
        sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
        const bool found = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        return found;
    };
    // Temp tables belong to this connection alone and vanish when it closes.
    if (!exists("sys_dm_exec_connections"))
        exec("CREATE TEMP TABLE sys_dm_exec_connections (session_id INTEGER PRIMARY KEY, connect_time DATETIME, "
             "client_net_address TEXT COLLATE NOCASE_TR)");
    if (!exists("sys_sysprocesses"))
        exec(
            "CREATE TEMP TABLE sys_sysprocesses (spid INTEGER PRIMARY KEY, program_name TEXT COLLATE NOCASE_TR NOT NULL "
            "DEFAULT '', dbid INTEGER NOT NULL DEFAULT 0, hostname TEXT COLLATE NOCASE_TR, login_time DATETIME, "
            "last_batch DATETIME)");

    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    // Returns true only when the statement runs to SQLITE_DONE. A failure to prepare or step is
    // only reported through the result.
    auto run = [&](const char *sql, auto &&binder) {
        sqlite3_stmt *st = nullptr;
        bool ok = sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) == SQLITE_OK;
        if (ok) {
            binder(st);
            ok = sqlite3_step(st) == SQLITE_DONE;
        }
        sqlite3_finalize(st);
        return ok;
    };
#ifdef Q_OS_UNIX
    {
        std::vector<qint64> stale;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT spid FROM sys_sysprocesses WHERE hostname = ?1", -1, &st, nullptr)
            == SQLITE_OK) {
            sqlite3_bind_text(st, 1, host.constData(), int(host.size()), SQLITE_STATIC);
            while (sqlite3_step(st) == SQLITE_ROW) {
                const qint64 spid = sqlite3_column_int64(st, 0);
                // A session id divided by 100000 gives back the pid. Example: 1234500007 → 12345.
                // ESRCH means no such process exists; EPERM means the process is alive under
                // another user, so its row is kept.
                const auto pid = pid_t(spid / 100000);
                if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
                    stale.push_back(spid);
            }
        }
        sqlite3_finalize(st);
        for (qint64 spid : stale) {
            run("DELETE FROM sys_sysprocesses WHERE spid = ?1",
                [&](sqlite3_stmt *s) { sqlite3_bind_int64(s, 1, spid); });
            run("DELETE FROM sys_dm_exec_connections WHERE session_id = ?1",
                [&](sqlite3_stmt *s) { sqlite3_bind_int64(s, 1, spid); });
        }
    }
#endif

    // Example: pid 4321 opening its 7th connection gets 432100007. The counter part wraps after
    // 99999.
    const qint64 id = QCoreApplication::applicationPid() * 100000 + (++g_sessionSeq % 100000);
    const QByteArray app = m_appName.toUtf8();
    // a schema whose tables look different simply goes without the listing
    const bool ok =
        run("INSERT OR REPLACE INTO sys_dm_exec_connections (session_id, connect_time) VALUES (?1, GETDATE())",
            [&](sqlite3_stmt *s) { sqlite3_bind_int64(s, 1, id); })
        && run("INSERT OR REPLACE INTO sys_sysprocesses (spid, program_name, dbid, hostname, login_time, last_batch) "
               "VALUES (?1, ?2, 1, ?3, GETDATE(), GETDATE())",
            [&](sqlite3_stmt *s) {
                sqlite3_bind_int64(s, 1, id);
                sqlite3_bind_text(s, 2, app.constData(), int(app.size()), SQLITE_STATIC);
                sqlite3_bind_text(s, 3, host.constData(), int(host.size()), SQLITE_STATIC);
            });
    Q_UNUSED(ok);
    // Set even when the inserts failed, so closeHandle always tries to delete the rows.
    m_sessionId = id;
}

void EmbeddedDb::schemaChanged()
{
    // DDL may change tables and columns. Clearing the cache finalizes statements that no lease
    // still holds, and the text-column set is rebuilt by the next makeEntry.
    m_cache.clear();
    m_lru.clear();
    m_functions->reset();
    m_textColumnsReady = false;
}

// Column names that are text wherever they occur: '+' between them concatenates.
void EmbeddedDb::buildTextColumns()
{
    // The flag is set first, so the set is built once per schema change even when some objects
    // fail to prepare.
    m_textColumnsReady = true;
    QHash<QString, bool> seen; // lower-case name -> text everywhere so far
    std::vector<QByteArray> objects;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db,
            "SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite_%' "
            "UNION SELECT name FROM sqlite_temp_master WHERE type IN ('table','view')",
            -1, &st, nullptr)
        == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            objects.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    for (const QByteArray &obj : objects) {
        // Embedded double quotes are doubled so any object name stays a single quoted identifier.
        QByteArray sql = "PRAGMA table_info(\"" + QByteArray(obj).replace('"', "\"\"") + "\")";
        st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            continue;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString name =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))).toLower();
            const QByteArray type = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 2))).toUpper();
            if (type.isEmpty())
                continue; // an expression of a view: no evidence either way
            // These are the substrings for which SQLite gives a column text affinity. A name is
            // text only if every declared occurrence is text: "Kod" declared VARCHAR in one table
            // and INT in another counts as not text.
            const bool text = type.contains("CHAR") || type.contains("CLOB") || type.contains("TEXT");
            auto it = seen.find(name);
            if (it == seen.end())
                seen.insert(name, text);
            else
                it.value() = it.value() && text;
        }
        sqlite3_finalize(st);
    }
    QSet<QString> names;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        if (it.value())
            names.insert(it.key());
    m_adapter.setTextColumns(names);
}

// --------------------------------------------------------------- statements

EmbeddedDb::EntryPtr EmbeddedDb::makeEntry(const QString &sql)
{
    // The text-column set has to be ready before the adapter rewrites the SQL.
    if (!m_textColumnsReady)
        buildTextColumns();
    auto e = std::make_shared<Entry>();
    e->key = sql;
    e->adapted = m_adapter.adapt(sql);
    // A procedure call has no SQLite statements; run() hands it to runProc.
    if (e->adapted.kind == AdaptedStatement::Kind::Procedure)
        return e;
    e->utf8 = e->adapted.sql.toUtf8();
    // Only the first statement is prepared here. The rest are prepared as run() reaches them, and
    // they then stay in the entry.
    prepareNext(*e);
    return e;
}

bool EmbeddedDb::prepareNext(Entry &e)
{
    // Prepares one statement from nextOffset and advances the offset past it. It returns false
    // once the text is used up, and a prepare error throws through raise().
    while (e.nextOffset < e.utf8.size()) {
        const char *start = e.utf8.constData() + e.nextOffset;
        const char *tail = nullptr;
        sqlite3_stmt *st = nullptr;
        const int rc =
            sqlite3_prepare_v3(m_db, start, int(e.utf8.size() - e.nextOffset), SQLITE_PREPARE_PERSISTENT, &st, &tail);
        if (rc != SQLITE_OK)
            raise(rc);
        e.nextOffset = int(tail - e.utf8.constData());
        if (!st)
            continue; // blanks or a comment
        Stmt s;
        s.st = st;
        const int n = sqlite3_bind_parameter_count(st);
        s.params.reserve(size_t(n));
        for (int i = 1; i <= n; ++i) {
            const char *name = sqlite3_bind_parameter_name(st, i);
            // The first character of the name is dropped, e.g. ":id" becomes "id". A placeholder
            // without a name gets an empty name.
            s.params.push_back(name ? QString::fromUtf8(name + 1) : QString());
        }
        const char *text = sqlite3_sql(st);
        s.ddl = startsWithWord(text, "CREATE") || startsWithWord(text, "DROP") || startsWithWord(text, "ALTER");
        // Only statements classed as DML add to the affected-row count in run(). A WITH counts
        // only when it writes.
        s.dml = !sqlite3_stmt_readonly(st) && !s.ddl
            && (startsWithWord(text, "INSERT") || startsWithWord(text, "UPDATE") || startsWithWord(text, "DELETE")
                || startsWithWord(text, "REPLACE") || startsWithWord(text, "WITH"));
        e.stmts.push_back(std::move(s));
        return true;
    }
    return false;
}

EmbeddedDb::EntryPtr EmbeddedDb::entryFor(const QString &sql)
{
    auto it = m_cache.find(sql);
    if (it != m_cache.end()) {
        // splice moves the entry to the front without invalidating the list iterator the map
        // holds.
        m_lru.splice(m_lru.begin(), m_lru, it.value());
        EntryPtr e = *it.value();
        if (!e->inUse)
            return e;
        // The copy is not cached; it is prepared anew and freed when its lease ends.
        return makeEntry(sql); // the same text again from inside a procedure: a private copy
    }
    EntryPtr e = makeEntry(sql);
    m_lru.push_front(e);
    m_cache.insert(sql, m_lru.begin());
    // Eviction removes the entry from both the map and the list. Example: the 65th distinct text
    // drops the least recently used one.
    while (m_lru.size() > CacheSize) {
        m_cache.remove(m_lru.back()->key);
        m_lru.pop_back();
    }
    return e;
}

void EmbeddedDb::bind(Stmt &s, const Params &params)
{
    sqlite3_stmt *st = s.st;
    for (size_t i = 0; i < s.params.size(); ++i) {
        const int idx = int(i) + 1;
        const QVariant *v = params.find(s.params[i]);
        // A placeholder with no matching parameter, or an invalid or null value, is bound as NULL.
        if (!v || !v->isValid() || v->isNull()) {
            sqlite3_bind_null(st, idx);
            continue;
        }
        switch (v->metaType().id()) {
        case QMetaType::Bool:
            sqlite3_bind_int(st, idx, v->toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            sqlite3_bind_int64(st, idx, v->toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(st, idx, v->toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v->toByteArray();
            // SQLITE_TRANSIENT is needed because each byte array here is local to this case.
            sqlite3_bind_blob(st, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime: {
            // Dates and times go in as text in one fixed layout. A QDate gets midnight, e.g.
            // 2024-03-01 becomes "2024-03-01 00:00:00".
            const QByteArray t = v->toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
            sqlite3_bind_text(st, idx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate: {
            const QByteArray t = v->toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
            sqlite3_bind_text(st, idx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QTime: {
            const QByteArray t = v->toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
            sqlite3_bind_text(st, idx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v->toString().toUtf8();
            sqlite3_bind_text(st, idx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        }
    }
}

void EmbeddedDb::fill(RecordSet &rs, Entry &e, sqlite3_stmt *st)
{
    const int n = sqlite3_column_count(st);
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i)
        names << QString::fromUtf8(sqlite3_column_name(st, i));
    rs.setColumns(names);
    // The row count of the previous run of the same text sizes the RecordSet up front.
    if (e.lastRows > 0)
        rs.reserveRows(e.lastRows);
    int rows = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                rs.addInt(sqlite3_column_int64(st, i));
                break;
            case SQLITE_FLOAT:
                rs.addFloat(sqlite3_column_double(st, i));
                break;
            case SQLITE_TEXT: {
                const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
                rs.addText(t, sqlite3_column_bytes(st, i));
                break;
            }
            case SQLITE_BLOB: {
                const auto *b = static_cast<const char *>(sqlite3_column_blob(st, i));
                rs.addBlob(b, sqlite3_column_bytes(st, i));
                break;
            }
            default:
                rs.addNull();
            }
        }
        rs.endRow();
        ++rows;
    }
    // Rows read so far stay in rs when stepping fails.
    if (rc != SQLITE_DONE)
        raise(rc);
    e.lastRows = rows;
}

void EmbeddedDb::runToEnd(sqlite3_stmt *st)
{
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE)
        raise(rc);
}

qint64 EmbeddedDb::run(const QString &sql, const Params &params, int timeoutSec, RecordSet *result)
{
    ensureOpen();
    const std::lock_guard inUse(m_inUse);
    Lease e(entryFor(sql));
    if (e->adapted.kind == AdaptedStatement::Kind::Procedure) {
        std::vector<std::pair<QString, QVariant>> inputs;
        for (const ProcArg &a : e->adapted.call.args)
            inputs.emplace_back(a.name, a.param.isEmpty() ? a.value : params.value(a.param));
        RecordSet rs = runProc(e->adapted.call.name, inputs, nullptr, timeoutSec);
        if (result)
            *result = std::move(rs);
        // A procedure reports no affected-row count.
        return -1;
    }
    DeadlineScope deadline(*this, effectiveTimeout(timeoutSec));
    qint64 affected = -1;
    bool haveResult = false;
    bool ddl = false;
    // The condition prepares the remaining statements of a multi-statement text lazily on the
    // first run; later runs find them already in stmts.
    for (size_t i = 0; i < e->stmts.size() || prepareNext(*e); ++i) {
        Stmt &s = e->stmts[i];
        bind(s, params);
        try {
            // Only the first statement that returns columns fills the result. Every other
            // statement runs to its end and its rows are discarded.
            if (result && !haveResult && sqlite3_column_count(s.st) > 0) {
                fill(*result, *e, s.st);
                haveResult = true;
            } else {
                runToEnd(s.st);
            }
        } catch (...) {
            // A reset before rethrowing leaves the statement reusable. checkTransactionState
            // records whether SQLite ended the transaction.
            sqlite3_reset(s.st);
            checkTransactionState();
            throw;
        }
        sqlite3_reset(s.st);
        if (s.dml)
            affected = (affected < 0 ? 0 : affected) + sqlite3_changes64(m_db);
        ddl |= s.ddl;
    }
    // Runs after the loop. The lease keeps this entry alive although the cache is cleared.
    if (ddl)
        schemaChanged();
    return affected;
}

RecordSet EmbeddedDb::open(const QString &sql, const Params &params, int timeoutSec)
{
    RecordSet rs;
    run(sql, params, timeoutSec, &rs);
    return rs;
}

qint64 EmbeddedDb::execute(const QString &sql, const Params &params, int timeoutSec)
{
    return run(sql, params, timeoutSec, nullptr);
}

void EmbeddedDb::prepareOnly(const QString &sql)
{
    ensureOpen();
    EntryPtr e = entryFor(sql);
    // Checks the procedure name, or prepares every statement, so errors surface without running
    // anything.
    if (e->adapted.kind == AdaptedStatement::Kind::Procedure && !m_options.procedures->contains(e->adapted.call.name))
        throw DbError(Procedures::notFoundMessage(e->adapted.call.name));
    while (prepareNext(*e)) {}
}

// --------------------------------------------------------------- procedures

RecordSet EmbeddedDb::runProc(
    const QString &name, const std::vector<std::pair<QString, QVariant>> &inputs, Params *outputs, int timeoutSec)
{
    const ProcFn fn = m_options.procedures->find(name);
    if (!fn)
        throw DbError(Procedures::notFoundMessage(name));
    const std::lock_guard inUse(m_inUse);
    DeadlineScope deadline(*this, effectiveTimeout(timeoutSec));
    // outermost is true when no transaction was open before the call; only then may a snapshot
    // conflict be retried.
    const bool outermost = sqlite3_get_autocommit(m_db) != 0;
    for (int attempt = 0;; ++attempt) {
        ProcContext ctx(*this, name);
        for (const auto &in : inputs)
            ctx.addInput(in.first, in.second);
        // a procedure's writes stand or fall together; outside a transaction it reads
        // without locking others out, and a write that finds the data changed since
        // its first read (SQLITE_BUSY_SNAPSHOT) runs the procedure once more, locked
        pushLevel(false, attempt > 0);
        const size_t mine = m_levels.size();
        // Cleared so the snapshot test below sees only errors raised during this run.
        m_lastError = 0;
        RecordSet rs;
        try {
            rs = fn(ctx);
        } catch (const DbError &e) {
            // >= unwinds this call's own level as well as any the procedure left open, rolling
            // them back and ignoring errors while unwinding.
            while (m_levels.size() >= mine && !m_levels.empty()) {
                try {
                    popLevel(false);
                } catch (...) {}
            }
            const bool snapshotConflict =
                (m_lastError & 0xFF) == SQLITE_BUSY && !dynamic_cast<const DbTimeoutError *>(&e);
            // The retry happens once, and only when nothing outside this call holds a transaction
            // and the connection is still open.
            if (outermost && attempt == 0 && snapshotConflict && m_db)
                continue;
            // procedures step their own statements: an interrupt they met is
            // told apart here, as raise() does for ours
            if (dynamic_cast<const DbTimeoutError *>(&e) && (m_cancelled || m_timedOut)) {
                const bool timedOut = std::exchange(m_timedOut, false);
                if (timedOut)
                    throw DbTimeoutError(QueryTimeout);
                throw DbCancelledError(QStringLiteral("İşlem iptal edildi"));
            }
            throw;
        } catch (...) {
            while (m_levels.size() >= mine && !m_levels.empty()) {
                try {
                    popLevel(false);
                } catch (...) {}
            }
            throw;
        }
        // transactions the procedure left open are rolled back
        while (m_levels.size() > mine)
            popLevel(false);
        // Commits this call's level. Throws when SQLite had already ended the transaction.
        popLevel(true);
        if (outputs)
            *outputs = ctx.outputs();
        return rs;
    }
}

RecordSet EmbeddedDb::callProc(const QString &name, ProcParams &params, int timeoutSec)
{
    ensureOpen();
    std::vector<std::pair<QString, QVariant>> inputs;
    for (const ProcParam &p : params.items()) {
        // Both input and input-output parameters are passed in.
        if (p.dir != ParamDir::Out)
            inputs.emplace_back(p.name, p.value);
    }
    Params outputs;
    RecordSet rs = runProc(Params::bareName(name), inputs, &outputs, timeoutSec);
    for (ProcParam &p : params.items()) {
        if (p.dir == ParamDir::In)
            continue;
        const QVariant *v = outputs.find(p.name);
        if (!v)
            continue;
        QVariant value = *v;
        // A value is converted to the declared type only when the conversion succeeds; otherwise
        // the raw value is kept.
        if (value.isValid() && !value.isNull() && p.type != QMetaType::UnknownType
            && value.metaType().id() != int(p.type)) {
            QVariant converted = value;
            if (converted.convert(QMetaType(p.type)))
                value = converted;
        }
        // Strings longer than the declared size are cut: with size 10, a 15-character value keeps
        // its first 10 characters.
        if (p.size > 0 && value.metaType().id() == QMetaType::QString) {
            const QString s = value.toString();
            if (s.size() > p.size)
                value = s.left(p.size);
        }
        p.value = value;
    }
    return rs;
}

// ------------------------------------------------------------- transactions

void EmbeddedDb::exec(const char *sql)
{
    ensureOpen();
    const std::lock_guard inUse(m_inUse);
    // sqlite3_exec runs every statement in the text; popLevel relies on this for "ROLLBACK TO …;
    // RELEASE …".
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        raise(rc);
}

void EmbeddedDb::pushLevel(bool user, bool immediate)
{
    // No new level may open until the broken transaction has fully unwound.
    if (m_txBroken)
        throw DbError(QStringLiteral("The transaction has been rolled back."));
    Level l;
    l.user = user;
    // A user level or a retry outside a transaction begins IMMEDIATE, with its own default
    // deadline for the lock wait. Every other level is a savepoint.
    if (sqlite3_get_autocommit(m_db) && (user || immediate)) {
        DeadlineScope deadline(*this, effectiveTimeout(0));
        exec("BEGIN IMMEDIATE");
    } else {
        // Savepoint names only ever count up, so they never repeat within a connection.
        l.savepoint = "bayi_sp" + QByteArray::number(++m_savepointSeq);
        exec(QByteArray("SAVEPOINT " + l.savepoint).constData());
    }
    m_levels.push_back(l);
    if (user)
        ++m_userDepth;
}

// Callers make sure the stack is not empty: commit and rollback check it, and runProc pops only
// what it pushed.
void EmbeddedDb::popLevel(bool commit)
{
    const Level l = m_levels.back();
    m_levels.pop_back();
    if (l.user)
        --m_userDepth;
    // Once SQLite has ended the transaction, the levels are only dropped. The broken state clears
    // with the last level, and a commit reports that its work is gone.
    if (m_txBroken) {
        if (m_levels.empty())
            m_txBroken = false;
        if (commit)
            throw DbError(QStringLiteral("The transaction has been rolled back."));
        return;
    }
    if (l.savepoint.isEmpty()) {
        exec(commit ? "COMMIT" : "ROLLBACK");
    } else if (commit) {
        exec(QByteArray("RELEASE " + l.savepoint).constData());
    } else {
        // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE removes it.
        exec(QByteArray("ROLLBACK TO " + l.savepoint + "; RELEASE " + l.savepoint).constData());
    }
}

// SQLite ends the whole transaction on some errors (an interrupted write, a full disk);
// the levels still open then only unwind.
void EmbeddedDb::checkTransactionState()
{
    // Autocommit while levels remain open means SQLite itself rolled the transaction back.
    if (m_db && !m_levels.empty() && sqlite3_get_autocommit(m_db))
        m_txBroken = true;
}

void EmbeddedDb::beginTransaction()
{
    ensureOpen();
    pushLevel(true);
}

void EmbeddedDb::commit()
{
    ensureOpen();
    // Only a user level on top can be ended here; a level owned by a running procedure cannot be.
    if (m_userDepth == 0 || m_levels.empty() || !m_levels.back().user)
        throw DbError(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    popLevel(true);
}

void EmbeddedDb::rollback()
{
    ensureOpen();
    if (m_userDepth == 0 || m_levels.empty() || !m_levels.back().user)
        throw DbError(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    popLevel(false);
}

// ------------------------------------------------------------------ errors

QString EmbeddedDb::busyMessage()
{
    return QStringLiteral("Veritabanı şu anda başka bir kullanıcı tarafından kullanılıyor, lütfen biraz sonra tekrar "
                          "deneyiniz.");
}

void EmbeddedDb::raise(int rc)
{
    const int primary = rc & 0xFF;
    // runProc reads this to spot a snapshot conflict.
    m_lastError = rc;
    const bool timedOut = m_timedOut;
    // Both flags are consumed here, so a later error does not see a stale timeout or give-up.
    m_timedOut = false;
    const bool gaveUp = m_busyGaveUp;
    m_busyGaveUp = false;
    // a snapshot conflict is no wait: the procedure runner retries it
    if ((primary == SQLITE_BUSY || primary == SQLITE_LOCKED) && rc != SQLITE_BUSY_SNAPSHOT
        && (gaveUp || (m_hasDeadline && Clock::now() >= m_deadline)))
        throw DbTimeoutError(busyMessage());
    if (primary == SQLITE_INTERRUPT && timedOut)
        throw DbTimeoutError(QueryTimeout);
    if (primary == SQLITE_INTERRUPT && m_cancelled)
        throw DbCancelledError(QStringLiteral("İşlem iptal edildi"));
    const QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // These codes mean the file itself is unreachable or unusable, so they are reported as a lost
    // connection.
    if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_NOTADB)
        throw DbConnectionError(msg);
    throw DbError(msg);
}

// Resident file-backed and shared memory of this process, in bytes (0 where
// the system does not tell).
static qint64 residentSharedBytes()
{
#ifdef __linux__
    QFile f(QStringLiteral("/proc/self/statm"));
    if (f.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = f.readAll().split(' ');
        // The third field counts shared resident pages; it is multiplied by 4096 bytes per page.
        if (fields.size() > 2)
            return fields[2].toLongLong() * 4096;
    }
#endif
    return 0;
}

// The pages searches read through the mapping stay resident in this process
// until the connection unmaps them: one search after another over different
// groups would hold most of the file. Past Options::keepMapped the mapping is dropped and
// made anew (the pages stay in the system's file cache); below it they stay
// mapped, since faulting them in again costs a name search about twice its time.
void EmbeddedDb::releaseMemory()
{
    const std::lock_guard inUse(m_inUse);
    // Nothing happens while the connection is closed, cancelled or inside a transaction.
    if (!m_db || m_cancelled || !sqlite3_get_autocommit(m_db))
        return; // a cancelled connection is released after its next read
    if (m_mapped && residentSharedBytes() > m_options.keepMapped) {
        // Setting the size to 0 unmaps the file, and MapFile maps it again empty.
        sqlite3_exec(m_db, "PRAGMA mmap_size=0", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, MapFile, nullptr, nullptr, nullptr);
    }
    // Frees page-cache memory this connection is not using.
    sqlite3_db_release_memory(m_db);
}

void EmbeddedDb::cancel()
{
    // Takes no lock, so it can reach a statement running under m_inUse on another thread;
    // sqlite3_interrupt is meant for that.
    m_cancelled = true;
    if (m_db)
        sqlite3_interrupt(m_db);
}

int EmbeddedDb::progressHandler(void *p)
{
    auto *self = static_cast<EmbeddedDb *>(p);
    // A nonzero return interrupts the statement with SQLITE_INTERRUPT. m_timedOut lets raise()
    // tell a timeout apart from a cancel.
    if (self->m_cancelled)
        return 1;
    if (self->m_hasDeadline && Clock::now() >= self->m_deadline) {
        self->m_timedOut = true;
        return 1;
    }
    return 0;
}

int EmbeddedDb::busyHandler(void *p, int count)
{
    auto *self = static_cast<EmbeddedDb *>(p);
    const Clock::time_point now = Clock::now();
    // count 0 starts a new wait, so its start time and the give-up flag are reset.
    if (count == 0) {
        self->m_busySince = now;
        self->m_busyGaveUp = false;
    }
    // Returning 0 makes SQLite report SQLITE_BUSY. Without a deadline it gives up after 500
    // retries: 10 × 1 ms plus 491 × 10 ms, about 4.9 s of sleeping.
    if ((self->m_hasDeadline ? now >= self->m_deadline : count > 500)
        || (self->m_hasLockLimit && now >= self->m_lockLimit)) {
        self->m_busyGaveUp = true;
        return 0;
    }
    // The notice is shown once per wait, after 150 ms. Exceptions from it are swallowed because
    // this runs inside SQLite's C code.
    if (!self->m_lockWaitShown && self->m_lockWaitNotice && now - self->m_busySince >= LockWaitNoticeAfter) {
        self->m_lockWaitShown = true;
        try {
            self->m_lockWaitNotice(true);
        } catch (...) {}
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(count < 10 ? 1 : 10));
    return 1;
}

void EmbeddedDb::endLockWait()
{
    // Called when the outermost DeadlineScope ends. It tells the notice hook only about a wait it
    // was actually shown.
    if (!m_lockWaitShown)
        return;
    m_lockWaitShown = false;
    if (m_lockWaitNotice) {
        try {
            m_lockWaitNotice(false);
        } catch (...) {}
    }
}
