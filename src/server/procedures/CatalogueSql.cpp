/*
 * Wraps the SQLite C API behind the embedded server's connection so catalogue procedures can
 * prepare, bind, step and read statements directly. handleOf unwraps a Db to its sqlite3 handle.
 * Stmt owns one prepared statement from construction to destruction, and step turns SQLite
 * failures into DbError or DbTimeoutError. Column readers are meaningful only after step returned
 * true.
 */
#include "server/procedures/CatalogueSql.h"

#include "db/DbError.h"
#include "server/EmbeddedDb.h"

#include <QDateTime>

#include <sqlite3.h>

namespace CatalogueSql {

sqlite3 *handleOf(Db &db)
{
    // Only an EmbeddedDb with a non-null handle passes; any other Db throws.
    auto *e = dynamic_cast<EmbeddedDb *>(&db);
    if (!e || !e->handle())
        throw DbError(QStringLiteral("Katalog prosedürleri yalnız gömülü sunucuda çalışır."));
    return e->handle();
}

Stmt::Stmt(sqlite3 *db, const char *sql) : m_db(db)
{
    // Length -1 makes SQLite read sql up to its terminating NUL; the error text is copied before
    // finalizing so the DbError carries the prepare failure.
    if (sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(m_st);
        m_st = nullptr;
        throw DbError(msg);
    }
}

Stmt::~Stmt()
{
    sqlite3_finalize(m_st);
}

void Stmt::bind(int i, const QString &v)
{
    const QByteArray u = v.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, needed because u is destroyed when bind
    // returns.
    sqlite3_bind_text(m_st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void Stmt::bind(int i, qint64 v)
{
    sqlite3_bind_int64(m_st, i, v);
}
void Stmt::bind(int i, double v)
{
    sqlite3_bind_double(m_st, i, v);
}
void Stmt::bindNull(int i)
{
    sqlite3_bind_null(m_st, i);
}

void Stmt::bind(const char *name, const QString &v)
{
    // Index 0 means the statement has no such parameter, so the value is dropped.
    const int i = sqlite3_bind_parameter_index(m_st, name);
    if (i > 0)
        bind(i, v);
}
void Stmt::reset()
{
    sqlite3_reset(m_st);
}

bool Stmt::step()
{
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
    // The reset leaves the statement reusable; an interrupt becomes DbTimeoutError, telling a
    // stopped search apart from other failures.
    sqlite3_reset(m_st);
    if (rc == SQLITE_INTERRUPT)
        throw DbTimeoutError(msg);
    throw DbError(msg);
}

bool Stmt::isNull(int c) const
{
    return sqlite3_column_type(m_st, c) == SQLITE_NULL;
}
qint64 Stmt::integer(int c) const
{
    return sqlite3_column_int64(m_st, c);
}
double Stmt::real(int c) const
{
    return sqlite3_column_double(m_st, c);
}

QString Stmt::text(int c) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_st, c));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_st, c)) : QString();
}

QByteArrayView Stmt::utf8(int c) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_st, c));
    return p ? QByteArrayView(p, sqlite3_column_bytes(m_st, c)) : QByteArrayView();
}

QByteArrayView Stmt::blob(int c) const
{
    const auto *p = static_cast<const char *>(sqlite3_column_blob(m_st, c));
    return p ? QByteArrayView(p, sqlite3_column_bytes(m_st, c)) : QByteArrayView();
}

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString unmapTurkishLetters(const QString &text)
{
    static const QString from = QStringLiteral("þÞÝýÐð");
    static const QString to = QStringLiteral("ŞşİıĞğ");
    QString out = text;
    for (QChar &c : out) {
        // Each character found in from is replaced by the character at the same index in to; all
        // others are kept.
        const qsizetype i = from.indexOf(c);
        if (i >= 0)
            c = to.at(i);
    }
    return out;
}

} // namespace CatalogueSql
