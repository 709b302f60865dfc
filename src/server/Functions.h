#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// Per-connection state of the scalar functions: the logical database name
// that DB_NAME() answers, and statements the af_ functions keep prepared.
class FunctionState
{
public:
    FunctionState() = default;
    ~FunctionState();
    FunctionState(const FunctionState &) = delete;
    FunctionState &operator=(const FunctionState &) = delete;

    std::string databaseName = "NORSEL";

    // Drops the prepared statements and what was learnt about the schema;
    // call after schema changes and before closing the connection.
    void reset();

    // -1 not probed yet, 0 object absent, 1 present
    int eBelgeProbe = -1;
    sqlite3_stmt *eBelgeStmt = nullptr;
    int agingProbe = -1;
    sqlite3_stmt *agingStmt = nullptr;
};

// Scalar functions of the embedded server, registered on every connection:
//   GETDATE(), GETUTCDATE()            local / UTC date-time 'YYYY-MM-DD HH:MM:SS'
//   DB_NAME([id])                      the connection's logical database name
//   PATINDEX(pattern, text)            SQL Server semantics (% _ [..]), case-insensitive
//   dateadd/datediff/datepart('dd', ...)  T-SQL date arithmetic; the adapter quotes the datepart
//   year/month/day(date), LEN, CHARINDEX, REPLICATE, SPACE
//   bayi_left/bayi_right(text, n)      LEFT/RIGHT (keywords in SQLite)
//   bayi_datetime(x), bayi_date(x)     CAST(x AS DATETIME) / CAST(x AS DATE)
//   af_EngChange(x, '')                Turkish -> plain Latin upper case, any type
//   af_EBelge(no, cari)                1 when TB_EBELGE holds the document, else 0
//   af_YaslandirmaToplami(cari, bakiye, vade, 720)  overdue amount from tblcahar
// Dates are text 'YYYY-MM-DD HH:MM:SS'; a number used as a date counts days
// from 1900-01-01, as in SQL Server (so DATEADD(dd,0,DATEDIFF(dd,0,GETDATE())) is today 00:00).
namespace Functions {

void registerOn(sqlite3 *db, FunctionState *state);

// Date helpers, shared with tests: milliseconds since 1970-01-01 local wall time.
std::optional<int64_t> parseDateTime(const char *text, int len);
std::string formatDateTime(int64_t ms);
std::string engChange(const char *text, int len);

} // namespace Functions
