/*
 * Small gtest helpers over the raw sqlite3 API for the schema tests. Connection opens or creates a
 * database file, switches on extended result codes and registers the server's collation, so tables
 * declared with it can be queried. Its helpers report SQL errors as non-fatal test failures
 * instead of throwing. TempDirTest gives each test its own temporary directory, removed together
 * with the fixture.
 */
#pragma once

#include "server/Collation.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

// An sqlite3 connection with the server's collation, closed on scope exit.
class Connection
{
public:
    explicit Connection(const QString &file)
    {
        const QByteArray path = file.toUtf8();
        sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_extended_result_codes(m_db, 1);
        // Registered before any query, since sqlite cannot prepare statements that use an
        // unregistered collation.
        Collation::registerOn(m_db);
    }
    ~Connection() { sqlite3_close_v2(m_db); }
    // Copying is disabled because the destructor closes the handle, and two copies would close it
    // twice.
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *get() const { return m_db; }
    operator sqlite3 *() const { return m_db; }

    // First column of the first row as text ("" when none); fails the test on error.
    QString scalar(const char *sql) const
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
            return {};
        }
        QString v;
        // Only the first row is read; no row and a NULL value both give an empty string.
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
            v = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return v;
    }
    // Empty or non-numeric text converts to 0.
    qint64 count(const char *sql) const { return scalar(sql).toLongLong(); }
    // Prepares without running; returns the error text, empty on success.
    QString prepareError(const QByteArray &sql) const
    {
        sqlite3_stmt *st = nullptr;
        const int rc = sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr);
        // Finalizing the null statement left by a failed prepare is a no-op in sqlite.
        sqlite3_finalize(st);
        return rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
    }
    void exec(const char *sql) const
    {
        char *err = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (err ? err : "");
            sqlite3_free(err);
        }
    }

private:
    sqlite3 *m_db = nullptr;
};

class TempDirTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};
