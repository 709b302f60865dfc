#pragma once

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Demo {

// Throws DbError with the connection's message.
[[noreturn]] void sqlFailure(sqlite3 *db, const char *what);
void exec(sqlite3 *db, const char *sql);

// A prepared statement run once per row with positional values:
//   Insert ins(db, "INSERT INTO T (A, B) VALUES (?, ?)");
//   ins.row("kod", 12.5);
// Text is UTF-8 (std::string, string_view, const char *, QString), QByteArray
// binds as a blob, std::nullopt / nullptr as NULL.
class Insert
{
public:
    Insert(sqlite3 *db, const char *sql);
    ~Insert();
    Insert(const Insert &) = delete;
    Insert &operator=(const Insert &) = delete;

    template <typename... A> void row(const A &...values)
    {
        int i = 0;
        (bind(++i, values), ...);
        step();
    }
    sqlite3_int64 lastRowId() const { return sqlite3_last_insert_rowid(m_db); }

private:
    void step();
    void bind(int i, int v) { sqlite3_bind_int(m_st, i, v); }
    void bind(int i, long v) { sqlite3_bind_int64(m_st, i, v); }
    void bind(int i, long long v) { sqlite3_bind_int64(m_st, i, v); }
    void bind(int i, unsigned v) { sqlite3_bind_int64(m_st, i, v); }
    void bind(int i, bool v) { sqlite3_bind_int(m_st, i, v ? 1 : 0); }
    void bind(int i, double v) { sqlite3_bind_double(m_st, i, v); }
    void bind(int i, std::string_view v) { sqlite3_bind_text(m_st, i, v.data(), int(v.size()), SQLITE_TRANSIENT); }
    void bind(int i, const std::string &v) { bind(i, std::string_view(v)); }
    void bind(int i, const char *v) { bind(i, std::string_view(v)); }
    void bind(int i, const QString &v)
    {
        const QByteArray u = v.toUtf8();
        sqlite3_bind_text(m_st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    void bind(int i, const QByteArray &blob)
    {
        if (blob.isNull())
            sqlite3_bind_null(m_st, i);
        else
            sqlite3_bind_blob(m_st, i, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
    }
    void bind(int i, std::nullopt_t) { sqlite3_bind_null(m_st, i); }
    void bind(int i, std::nullptr_t) { sqlite3_bind_null(m_st, i); }
    template <typename T> void bind(int i, const std::optional<T> &v)
    {
        if (v)
            bind(i, *v);
        else
            sqlite3_bind_null(m_st, i);
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_st = nullptr;
};

} // namespace Demo
