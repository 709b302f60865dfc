#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

struct sqlite3;
struct sqlite3_stmt;
class Db;

// Direct statements on the embedded server's connection for the catalogue
// procedures: they run inside the procedure's transaction and skip the T-SQL
// adapter, which matters for searches that return many rows.
namespace CatalogueSql {

// The SQLite handle behind a procedure's connection; throws DbError for any
// other backend.
sqlite3 *handleOf(Db &db);

class Stmt
{
public:
    Stmt(sqlite3 *db, const char *sql);
    Stmt(sqlite3 *db, const QByteArray &sql) : Stmt(db, sql.constData()) {}
    ~Stmt();
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

    void bind(int i, const QString &v);
    void bind(int i, qint64 v);
    void bind(int i, double v);
    void bindNull(int i);
    // by name (":now"); a name the statement does not use is ignored
    void bind(const char *name, const QString &v);
    void reset();
    // true while a row is available; throws DbError on failure
    bool step();

    bool isNull(int c) const;
    qint64 integer(int c) const;
    double real(int c) const;
    QString text(int c) const;
    // raw UTF-8 text (valid until the next step)
    QByteArrayView utf8(int c) const;
    QByteArrayView blob(int c) const;
    sqlite3_stmt *get() const { return m_st; }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_st = nullptr;
};

// The local time as the server's DATETIME columns hold it.
QString nowText();

// Reverses the client's MapTurkishLetters (þ Þ Ý ý Ð ð back to Ş ş İ ı Ğ ğ).
QString unmapTurkishLetters(const QString &text);

} // namespace CatalogueSql
