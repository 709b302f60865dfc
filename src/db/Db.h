#pragma once

#include "db/DbError.h"
#include "db/Params.h"
#include "db/RecordSet.h"
#include "db/SqlStatement.h"

#include <QString>
#include <functional>
#include <memory>

// One connection to the server database. Every backend (SQL Server over ODBC,
// the embedded server) speaks the same T-SQL texts with colon-named parameters.
// A connection is owned by one thread.
class Db
{
public:
    virtual ~Db() = default;

    // Runs a statement that returns rows (SELECT or "EXEC ap_x :A,:B").
    virtual RecordSet open(const QString &sql, const Params &params = {}, int timeoutSec = 0) = 0;
    // Runs a statement without result; returns the rows affected (-1 when unknown).
    virtual qint64 execute(const QString &sql, const Params &params = {}, int timeoutSec = 0) = 0;
    // Calls a procedure object with "@" parameters; output values are written back.
    virtual RecordSet callProc(const QString &name, ProcParams &params, int timeoutSec = 0) = 0;

    RecordSet open(const SqlStatement &s, const Params &params = {})
    {
        return open(QString::fromUtf8(s.text), params, s.timeoutSec);
    }
    qint64 execute(const SqlStatement &s, const Params &params = {})
    {
        return execute(QString::fromUtf8(s.text), params, s.timeoutSec);
    }

    virtual void beginTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    virtual bool isConnected() const = 0;
    virtual void close() = 0;

    // Compiles a statement without running it (statement checks).
    virtual void prepareOnly(const QString &sql) = 0;

    // "sqlserver" or "embedded"
    virtual QString backendName() const = 0;

    // Told on the connection's thread when a statement has been waiting for a
    // lock another client holds for a moment (true) and when the wait is over
    // (false), so a screen can show the wait window. Backends that cannot
    // tell keep it and never call it.
    using LockWaitNotice = std::function<void(bool waiting)>;
    // Asks the statement running on this connection to stop; it then raises
    // DbCancelledError. Safe to call from another thread than the one the
    // statement runs on. Backends that cannot stop a statement let it finish.
    virtual void cancel() {}
    // Lets statements run again after a cancel.
    virtual void clearCancel() {}
    // After a long read on a connection of its own: gives back the memory the
    // read left mapped or cached (the next read maps it again). Never throws.
    virtual void releaseMemory() {}
    virtual void setLockWaitNotice(LockWaitNotice notice) { m_lockWaitNotice = std::move(notice); }
    const LockWaitNotice &lockWaitNotice() const { return m_lockWaitNotice; }

protected:
    LockWaitNotice m_lockWaitNotice;

public:
    // Seconds; statements with timeoutSec 0 use it.
    int defaultTimeout() const { return m_defaultTimeout; }
    void setDefaultTimeout(int seconds) { m_defaultTimeout = seconds; }

protected:
    int effectiveTimeout(int t) const { return t > 0 ? t : m_defaultTimeout; }

private:
    int m_defaultTimeout = 5;
};

// Rolls back in its destructor unless committed.
class Transaction
{
public:
    explicit Transaction(Db &db) : m_db(db) { m_db.beginTransaction(); }
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_db.rollback();
            } catch (...) {}
        }
    }
    void commit()
    {
        m_db.commit();
        m_done = true;
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Db &m_db;
    bool m_done = false;
};
