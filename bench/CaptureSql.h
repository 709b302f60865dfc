#pragma once

// The widest statement a call runs on a connection, caught from SQLite's
// statement trace with its values in place: the bare side of a benchmark
// runs exactly what the program ran.

#include <QByteArray>

#include <sqlite3.h>

#include <functional>

inline QByteArray captureWidestSql(sqlite3 *h, const std::function<void()> &call)
{
    struct Catch
    {
        QByteArray sql;
        int columns = -1;
    } c;
    auto trace = [](unsigned, void *ctx, void *p, void *) -> int {
        auto *c = static_cast<Catch *>(ctx);
        auto *st = static_cast<sqlite3_stmt *>(p);
        const int n = sqlite3_column_count(st);
        if (n >= c->columns) {
            if (char *sql = sqlite3_expanded_sql(st)) {
                c->sql = sql;
                c->columns = n;
                sqlite3_free(sql);
            }
        }
        return 0;
    };
    sqlite3_trace_v2(h, SQLITE_TRACE_STMT, trace, &c);
    call();
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    return c.sql;
}
