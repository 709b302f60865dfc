#pragma once

#include "db/Db.h"
#include "server/StatementAdapter.h"

#include <QHash>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class FunctionState;
class ProcedureRegistry;

// The embedded server: one SQLite file (or memory) holding the server's tables
// and views, with the T-SQL texts adapted, the scalar functions and the
// NOCASE_TR collation registered and the stored procedures run in C++ on the
// same connection. Several connections may share a file (WAL, busy waits).
// Owned by one thread.
class EmbeddedDb : public Db
{
public:
    struct Options
    {
        bool createSchema = true; // create / upgrade the server schema on open
        // Make a new database when the file is missing or empty. Only the tools
        // and tests that set up databases ask for it; the client never does.
        bool create = false;
        ProcedureRegistry *procedures = nullptr; // null: ProcedureRegistry::global()
        QString databaseName = QStringLiteral("NORSEL"); // what DB_NAME() answers
        // releaseMemory() unmaps the file once this process holds more file
        // pages than this resident
        qint64 keepMapped = 256ll << 20;
    };

    static constexpr const char *InMemory = ":memory:";

    // Opens the file; appName is the connection's application name, as the
    // server's process list shows it. Without Options::create a missing, empty,
    // foreign, corrupt or newer file is refused with a DatabaseFileError naming
    // it and left as it is. Throws DbConnectionError when the file cannot be
    // opened.
    EmbeddedDb(const QString &file, const QString &appName);
    EmbeddedDb(const QString &file, const QString &appName, const Options &options);
    ~EmbeddedDb() override;
    EmbeddedDb(const EmbeddedDb &) = delete;
    EmbeddedDb &operator=(const EmbeddedDb &) = delete;

    // Opens the file, making a new database when it is missing or empty
    // (tools and test fixtures).
    static std::unique_ptr<EmbeddedDb> openOrCreate(const QString &file, const QString &appName);

    // A private database in memory (tests).
    static std::unique_ptr<EmbeddedDb> inMemory(const QString &appName = QStringLiteral("test"));
    static std::unique_ptr<EmbeddedDb> inMemory(const QString &appName, const Options &options);

    RecordSet open(const QString &sql, const Params &params = {}, int timeoutSec = 0) override;
    qint64 execute(const QString &sql, const Params &params = {}, int timeoutSec = 0) override;
    RecordSet callProc(const QString &name, ProcParams &params, int timeoutSec = 0) override;
    using Db::execute;
    using Db::open;

    // Nested calls use savepoints: an inner rollback undoes only the inner part.
    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return m_userDepth > 0; }

    bool isConnected() const override { return m_db != nullptr; }
    void close() override;
    void prepareOnly(const QString &sql) override;
    QString backendName() const override { return QStringLiteral("embedded"); }

    const QString &fileName() const { return m_file; }
    const QString &applicationName() const { return m_appName; }
    QString databaseName() const;
    void setDatabaseName(const QString &name);

    // Opens the file again after close() or a lost connection.
    void reconnect();
    // Test hook: the connection breaks as if the server went away; every call
    // raises DbConnectionError until reconnect().
    void simulateConnectionLoss();

    // How long opening a connection waits for a lock another connection holds.
    static constexpr int OpenLockWaitSec = 3;
    // What a statement raises (as DbTimeoutError) when it gave up waiting for a
    // lock another connection holds.
    static QString busyMessage();

    // Stops the running statement (sqlite3_interrupt) and every later one
    // until clearCancel(); from any thread.
    void cancel() override;
    void clearCancel() override { m_cancelled = false; }
    void releaseMemory() override;

    sqlite3 *handle() const { return m_db; }
    const StatementAdapter &adapter() const { return m_adapter; }
    // Drops cached statements and what was learnt about the schema; called
    // by itself after CREATE/DROP/ALTER statements.
    void schemaChanged();

private:
    struct Stmt
    {
        sqlite3_stmt *st = nullptr;
        std::vector<QString> params; // names without ':'
        bool dml = false;
        bool ddl = false;
    };
    struct Entry
    {
        ~Entry();
        QString key;
        AdaptedStatement adapted;
        QByteArray utf8; // the adapted text
        int nextOffset = 0; // where the next unprepared statement starts
        std::vector<Stmt> stmts; // prepared one by one: a statement may need the tables an earlier one creates
        bool inUse = false;
        int lastRows = 0;
    };
    using EntryPtr = std::shared_ptr<Entry>;
    using Clock = std::chrono::steady_clock;
    struct Level
    {
        QByteArray savepoint; // empty: the outer BEGIN
        bool user = true;
    };
    class DeadlineScope;
    class Lease;

    void openHandle();
    void closeHandle(bool unregisterSession);
    void ensureOpen() const;
    void setupStandIns();
    void buildTextColumns();
    EntryPtr entryFor(const QString &sql);
    EntryPtr makeEntry(const QString &sql);
    bool prepareNext(Entry &e);
    void bind(Stmt &s, const Params &params);
    void fill(RecordSet &rs, Entry &e, sqlite3_stmt *st);
    void runToEnd(sqlite3_stmt *st);
    qint64 run(const QString &sql, const Params &params, int timeoutSec, RecordSet *result);
    RecordSet runProc(
        const QString &name, const std::vector<std::pair<QString, QVariant>> &inputs, Params *outputs, int timeoutSec);
    void exec(const char *sql);
    void pushLevel(bool user, bool immediate = false);
    void popLevel(bool commit);
    void checkTransactionState();
    [[noreturn]] void raise(int rc);
    void endLockWait();

    static int progressHandler(void *self);
    static int busyHandler(void *self, int count);

    QString m_file;
    QString m_appName;
    Options m_options;
    sqlite3 *m_db = nullptr;
    std::unique_ptr<FunctionState> m_functions;
    StatementAdapter m_adapter;
    bool m_textColumnsReady = false;

    std::list<EntryPtr> m_lru;
    QHash<QString, std::list<EntryPtr>::iterator> m_cache;

    std::vector<Level> m_levels;
    // Held while the handle is in use (statements may nest), so that the
    // connection watch never reads the handle from another thread meanwhile.
    std::recursive_mutex m_inUse;
    int m_userDepth = 0;
    bool m_txBroken = false;
    int m_savepointSeq = 0;

    bool m_hasDeadline = false;
    Clock::time_point m_deadline;
    bool m_timedOut = false;
    bool m_mapped = false; // reads go through a mapping of the file
    std::atomic<bool> m_cancelled {false};
    int m_deadlineDepth = 0;
    bool m_hasLockLimit = false; // lock waits end here even before the deadline
    Clock::time_point m_lockLimit;
    Clock::time_point m_busySince; // start of the current lock wait
    bool m_busyGaveUp = false;
    bool m_lockWaitShown = false;
    int m_lastError = 0; // SQLite code of the last error raised
    qint64 m_sessionId = 0;
};
