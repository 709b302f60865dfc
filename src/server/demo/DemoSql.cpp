/*
 * SQLite helpers for the demo writer: each failure becomes a DbError carrying part of the SQL and
 * SQLite's message. Insert keeps one prepared statement and resets it after every row.
 */
#include "server/demo/DemoSql.h"

#include "db/DbError.h"

namespace Demo {

void sqlFailure(sqlite3 *db, const char *what)
{
    throw DbError(QStringLiteral("Demo veritabanı yazılamadı (%1): %2")
                      .arg(QString::fromUtf8(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

void exec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
        sqlite3_free(err);
        // Only the first 60 characters of the script go into the message.
        throw DbError(QStringLiteral("Demo veritabanı yazılamadı (%1): %2").arg(QString::fromUtf8(sql).left(60), msg));
    }
}

Insert::Insert(sqlite3 *db, const char *sql) : m_db(db)
{
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_st, nullptr) != SQLITE_OK)
        sqlFailure(db, sql);
}

Insert::~Insert()
{
    sqlite3_finalize(m_st);
}

void Insert::step()
{
    if (sqlite3_step(m_st) != SQLITE_DONE) {
        // The SQL is copied and the statement reset before throwing, so the Insert can be stepped
        // again after the error is caught.
        const QByteArray sql(sqlite3_sql(m_st));
        sqlite3_reset(m_st);
        sqlFailure(m_db, sql.left(80).constData());
    }
    sqlite3_reset(m_st);
}

} // namespace Demo
