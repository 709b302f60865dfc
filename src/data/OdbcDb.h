#pragma once

#include "db/Db.h"

#include <QString>
#include <atomic>
#include <mutex>
#include <vector>

// One diagnostic record of an ODBC call.
struct OdbcDiag
{
    QString state; // SQLSTATE, five characters
    int native = 0;
    QString message; // as the driver manager returns it, "[vendor][driver]" prefixes included
};

// A connection through the ODBC driver manager (unixODBC): SQL Server through
// FreeTDS or Microsoft's driver, or any other driver for tests. Statements use
// colon-named parameters, bound as '?' markers. The connection string is kept
// only to reconnect; it never reaches a message.
class OdbcDb : public Db
{
public:
    // How texts travel: through the wide (UTF-16) API, or as UTF-8 through the
    // narrow API for drivers that lack the wide one. Detect inspects the driver.
    enum class TextApi { Detect, Wide, Utf8 };

    // Connects at once; throws DbConnectionError when that fails.
    explicit OdbcDb(const QString &connectionString, TextApi api = TextApi::Detect, int loginTimeoutSec = 5);
    ~OdbcDb() override;
    OdbcDb(const OdbcDb &) = delete;
    OdbcDb &operator=(const OdbcDb &) = delete;

    RecordSet open(const QString &sql, const Params &params = {}, int timeoutSec = 0) override;
    qint64 execute(const QString &sql, const Params &params = {}, int timeoutSec = 0) override;
    // "{? = CALL name(?,...)}" when a parameter is named RETURN_VALUE, otherwise
    // "{CALL name(?,...)}"; parameters are bound by position in their order.
    RecordSet callProc(const QString &name, ProcParams &params, int timeoutSec = 0) override;
    using Db::execute;
    using Db::open;

    // SQLCancel on the running statement, from any thread; the statement then
    // raises DbCancelledError, and so does every statement until clearCancel().
    void cancel() override;
    void clearCancel() override { m_cancelled = false; }

    // Nested calls are counted; only the outermost commit ends the transaction.
    // An inner rollback dooms it: the outer commit then rolls back and throws.
    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return m_txDepth > 0; }

    bool isConnected() const override { return m_dbc != nullptr && !m_broken; }
    void close() override;
    // Closes and connects again with the same connection string.
    void reconnect();

    void prepareOnly(const QString &sql) override;

    QString backendName() const override { return QStringLiteral("sqlserver"); }

    bool usesWideApi() const { return m_wide; }

    enum class Failure { Error, Timeout, Connection };
    // How a set of diagnostic records is raised.
    static Failure classify(const std::vector<OdbcDiag> &diags);
    // The server's message without the "[vendor][driver]" prefixes; error
    // records first, warnings only when there is nothing else.
    static QString messageOf(const std::vector<OdbcDiag> &diags);
    // "[unixODBC][FreeTDS][SQL Server]Text" -> "Text"
    static QString stripVendorPrefixes(const QString &message);

private:
    struct Bound;
    struct Statement;

    void connect();
    void ensureConnected() const;
    void *newStatement(int timeoutSec);
    std::vector<OdbcDiag> diagnostics(short handleType, void *handle) const;
    [[noreturn]] void raise(short handleType, void *handle, const QString &fallback);
    void check(short rc, short handleType, void *handle, const QString &fallback);
    QString redact(QString message) const;

    void bindText(void *stmt, int position, Bound &b, const QString &text, short direction, int outChars);
    void bindValue(
        void *stmt, int position, Bound &b, const QVariant &value, QMetaType::Type type, short direction, int outSize);
    void execDirect(void *stmt, const QString &sql);
    void fetchResult(void *stmt, RecordSet &rs);
    qint64 drainResults(void *stmt, RecordSet *firstRows);
    QVariant readOutput(const Bound &b, QMetaType::Type type) const;
    void setAutocommit(bool on);

    QString m_connectionString;
    QString m_password; // only to keep it out of messages
    TextApi m_api;
    int m_loginTimeout;
    void *m_env = nullptr;
    void *m_dbc = nullptr;
    bool m_wide = true;
    bool m_broken = false;
    int m_txDepth = 0;
    bool m_txDoomed = false;

    // The statement handle being executed or fetched, for cancel().
    class Running;
    std::mutex m_runningMutex;
    void *m_running = nullptr;
    std::atomic<bool> m_cancelled {false};
};
