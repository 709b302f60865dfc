/*
 * Provides the T-SQL scalar functions and date handling that the embedded SQLite connection needs,
 * and registers them on a handle through registerOn. Date-times are carried internally as
 * milliseconds since 1970-01-01 and go out as "yyyy-mm-dd hh:mm:ss[.mmm]" text, with parseDateTime
 * and formatDateTime as the two ends. Each function reads its arguments, returns SQL NULL for NULL
 * input, and runs through guarded so that a thrown exception becomes an SQL error. A FunctionState
 * passed as user data holds the database name and two lazily prepared lookup statements. reset()
 * clears those statements and must run before the connection is closed.
 */
#include "server/Functions.h"

#include "server/Collation.h"

#include <QChar>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string_view>

FunctionState::~FunctionState()
{
    // Finalizes the cached statements so that none outlives this state.
    reset();
}

// Finalizes both lookup statements and sets their probes back to -1, so the next call to each
// lookup function looks at the schema again and prepares a new statement. sqlite3_finalize accepts
// null, so calling this twice does no harm.
void FunctionState::reset()
{
    sqlite3_finalize(eBelgeStmt);
    sqlite3_finalize(agingStmt);
    eBelgeStmt = nullptr;
    agingStmt = nullptr;
    eBelgeProbe = -1;
    agingProbe = -1;
}

namespace Functions {

namespace {

constexpr int64_t MsPerDay = 86400000;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Counts the year from March so that the leap day falls at the end of the counted year. For
    // example, 1970-01-01 becomes year 1969, day 306 of that year, era 4, and the result is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

struct Civil
{
    int64_t y;
    unsigned m, d;
};

// Inverse of daysFromCivil. For example, 0 gives 1970-01-01 and -25567 gives 1900-01-01. Negative
// day counts work because of the era floor below.
Civil civilFromDays(int64_t z)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

// Gregorian leap rule: 2000 has 29 February days and 1900 has 28. m must be 1 to 12.
unsigned daysInMonth(int64_t y, unsigned m)
{
    static const unsigned t[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return t[m - 1];
}

// Rounds toward minus infinity, where C++ division rounds toward zero. floorDiv(-1, 86400000) is
// -1, so one millisecond before the epoch falls on 1969-12-31 23:59:59.999 and not on the epoch
// day.
int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Day 0 of the integer and float date forms that valueDate accepts. An integer n means n days
// after 1900-01-01.
const int64_t Day1900 = daysFromCivil(1900, 1, 1);

enum class Part { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond };

// Case-insensitive for ASCII only. Note that "m" means month, "mi" and "n" mean minute, "y" means
// day of year, and "w" means weekday. An unknown name gives nullopt, which partArg turns into an
// error.
std::optional<Part> parsePart(std::string_view s)
{
    std::string p;
    for (char c : s)
        p.push_back(char(c >= 'A' && c <= 'Z' ? c + 32 : c));
    if (p == "year" || p == "yy" || p == "yyyy")
        return Part::Year;
    if (p == "quarter" || p == "qq" || p == "q")
        return Part::Quarter;
    if (p == "month" || p == "mm" || p == "m")
        return Part::Month;
    if (p == "dayofyear" || p == "dy" || p == "y")
        return Part::DayOfYear;
    if (p == "day" || p == "dd" || p == "d")
        return Part::Day;
    if (p == "week" || p == "wk" || p == "ww")
        return Part::Week;
    if (p == "weekday" || p == "dw" || p == "w")
        return Part::Weekday;
    if (p == "hour" || p == "hh")
        return Part::Hour;
    if (p == "minute" || p == "mi" || p == "n")
        return Part::Minute;
    if (p == "second" || p == "ss" || p == "s")
        return Part::Second;
    if (p == "millisecond" || p == "ms")
        return Part::Millisecond;
    return std::nullopt;
}

// Sunday-based week number since the epoch (SQL Server's default DATEFIRST 7).
int64_t weekIndex(int64_t days)
{
    // Day 0 is a Thursday, so adding 4 makes each Sunday start a new index. Day -4 (1969-12-28, a
    // Sunday) through day 2 all give index 0.
    return floorDiv(days + 4, 7);
}

// Succeeds only when all n characters are ASCII digits, and leaves their decimal value in out. The
// caller must make sure n characters exist.
bool digits(const char *s, int n, int &out)
{
    out = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

struct DateError : std::runtime_error
{
    DateError() : std::runtime_error("Conversion failed when converting date and/or time from character string.") {}
};

// The value as a date-time; nullopt for NULL. Throws DateError when not a date.
std::optional<int64_t> valueDate(sqlite3_value *v)
{
    // A float keeps its fraction as time of day. For example, 1.5 gives 1900-01-02 12:00. Text and
    // blobs both go through parseDateTime.
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return (Day1900 + sqlite3_value_int64(v)) * MsPerDay;
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        return int64_t(std::llround((double(Day1900) + d) * double(MsPerDay)));
    }
    default: {
        const char *s = reinterpret_cast<const char *>(sqlite3_value_text(v));
        auto r = parseDateTime(s, sqlite3_value_bytes(v));
        if (!r)
            throw DateError();
        return r;
    }
    }
}

void resultDate(sqlite3_context *ctx, int64_t ms)
{
    // SQLITE_TRANSIENT makes SQLite copy the text before the local string is destroyed.
    const std::string s = formatDateTime(ms);
    sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

Part partArg(sqlite3_value *v)
{
    // Errors on NULL and on unknown names alike, so a NULL datepart is an error rather than a NULL
    // result.
    const char *s = reinterpret_cast<const char *>(sqlite3_value_text(v));
    auto p = parsePart(s ? std::string_view(s, size_t(sqlite3_value_bytes(v))) : std::string_view());
    if (!p)
        throw std::runtime_error(std::string("Invalid datepart '") + (s ? s : "") + "'.");
    return *p;
}

// Month-based parts work on calendar fields and clamp the day to the target month's length. For
// example, 2024-01-31 plus 1 month gives total 24289, which is 2024-02-29. The time of day is
// kept. All other parts add a fixed number of milliseconds.
int64_t addToDate(Part part, int64_t n, int64_t ms)
{
    switch (part) {
    case Part::Year:
    case Part::Quarter:
    case Part::Month: {
        const int64_t months = part == Part::Year ? n * 12 : part == Part::Quarter ? n * 3 : n;
        const int64_t days = floorDiv(ms, MsPerDay);
        const int64_t tod = ms - days * MsPerDay;
        const Civil c = civilFromDays(days);
        const int64_t total = c.y * 12 + (c.m - 1) + months;
        const int64_t y = floorDiv(total, 12);
        const auto m = unsigned(total - y * 12 + 1);
        const unsigned d = std::min(c.d, daysInMonth(y, m));
        return daysFromCivil(y, m, d) * MsPerDay + tod;
    }
    case Part::DayOfYear:
    case Part::Day:
    case Part::Weekday:
        return ms + n * MsPerDay;
    case Part::Week:
        return ms + n * 7 * MsPerDay;
    case Part::Hour:
        return ms + n * 3600000;
    case Part::Minute:
        return ms + n * 60000;
    case Part::Second:
        return ms + n * 1000;
    case Part::Millisecond:
        return ms + n;
    }
    return ms;
}

int64_t diffDates(Part part, int64_t a, int64_t b)
{
    // Counts part boundaries crossed, not full elapsed units. For example, 2023-12-31 to
    // 2024-01-01 is 1 year, and Jan 31 to Feb 1 is 1 month. The result is negative when b precedes
    // a.
    const int64_t da = floorDiv(a, MsPerDay), db = floorDiv(b, MsPerDay);
    switch (part) {
    case Part::Year:
        return civilFromDays(db).y - civilFromDays(da).y;
    case Part::Quarter: {
        const Civil ca = civilFromDays(da), cb = civilFromDays(db);
        return (cb.y * 4 + (cb.m - 1) / 3) - (ca.y * 4 + (ca.m - 1) / 3);
    }
    case Part::Month: {
        const Civil ca = civilFromDays(da), cb = civilFromDays(db);
        return (cb.y * 12 + cb.m) - (ca.y * 12 + ca.m);
    }
    case Part::DayOfYear:
    case Part::Day:
    case Part::Weekday:
        return db - da;
    case Part::Week:
        return weekIndex(db) - weekIndex(da);
    case Part::Hour:
        return floorDiv(b, 3600000) - floorDiv(a, 3600000);
    case Part::Minute:
        return floorDiv(b, 60000) - floorDiv(a, 60000);
    case Part::Second:
        return floorDiv(b, 1000) - floorDiv(a, 1000);
    case Part::Millisecond:
        return b - a;
    }
    return 0;
}

// Week counts from 1 on January 1, with a new week each Sunday. For example, 2024-01-01 (Monday)
// is week 1 and 2024-01-07 (Sunday) is week 2.
int64_t partOf(Part part, int64_t ms)
{
    const int64_t days = floorDiv(ms, MsPerDay);
    const int64_t tod = ms - days * MsPerDay;
    const Civil c = civilFromDays(days);
    switch (part) {
    case Part::Year:
        return c.y;
    case Part::Quarter:
        return (c.m - 1) / 3 + 1;
    case Part::Month:
        return c.m;
    case Part::DayOfYear:
        return days - daysFromCivil(c.y, 1, 1) + 1;
    case Part::Day:
        return c.d;
    case Part::Week:
        return weekIndex(days) - weekIndex(daysFromCivil(c.y, 1, 1)) + 1;
    case Part::Weekday:
        // Day 0 (Thursday) gives 4 + 1 = 5. The floor keeps negative days in range 1 to 7.
        return (days + 4) - floorDiv(days + 4, 7) * 7 + 1; // Sunday = 1
    case Part::Hour:
        return tod / 3600000;
    case Part::Minute:
        return tod / 60000 % 60;
    case Part::Second:
        return tod / 1000 % 60;
    case Part::Millisecond:
        return tod % 1000;
    }
    return 0;
}

std::string nowText(bool utc)
{
    // Second precision only, so getdate() never carries milliseconds. The thread-safe _r variants
    // avoid the shared static tm buffer.
    const std::time_t t = std::time(nullptr);
    std::tm tm {};
    if (utc)
        gmtime_r(&t, &tm);
    else
        localtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
        tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::string_view textArg(sqlite3_value *v)
{
    const char *s = reinterpret_cast<const char *>(sqlite3_value_text(v));
    // A NULL value gives an empty view rather than a null data pointer with a length.
    return s ? std::string_view(s, size_t(sqlite3_value_bytes(v))) : std::string_view();
}

bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// Runs a scalar function body; exceptions become SQL errors.
template <typename F> void guarded(sqlite3_context *ctx, F &&f)
{
    // Exceptions must not cross the SQLite C callback boundary. A length of -1 makes SQLite take
    // the message up to its terminator.
    try {
        f();
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "internal error", -1);
    }
}

// The FunctionState that registerOn passed as user data for every function.
FunctionState *stateOf(sqlite3_context *ctx)
{
    return static_cast<FunctionState *>(sqlite3_user_data(ctx));
}

// ----------------------------------------------------------------- functions

void getdateFn(sqlite3_context *ctx, int, sqlite3_value **)
{
    const std::string s = nowText(false);
    sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

void getutcdateFn(sqlite3_context *ctx, int, sqlite3_value **)
{
    const std::string s = nowText(true);
    sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

// With an argument other than 1, nothing is set, so SQLite returns NULL.
void dbNameFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // the embedded server has one database, id 1 (the current one when no id is given)
    if (argc == 1 && (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_int64(argv[0]) != 1))
        return;
    const std::string &name = stateOf(ctx)->databaseName;
    sqlite3_result_text(ctx, name.data(), int(name.size()), SQLITE_TRANSIENT);
}

// Destructor SQLite calls for a cached pattern it took ownership of.
void deletePattern(void *p)
{
    delete static_cast<Collation::Pattern *>(p);
}

void patindexFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return;
    guarded(ctx, [&] {
        const std::string_view pat = textArg(argv[0]);
        const std::string_view txt = textArg(argv[1]);
        // Auxdata slot 0 is tied to the pattern argument. A compiled pattern is reused while the
        // pattern text is unchanged, and rebuilt otherwise.
        const auto *cached = static_cast<const Collation::Pattern *>(sqlite3_get_auxdata(ctx, 0));
        std::unique_ptr<Collation::Pattern> fresh;
        if (!cached || std::string_view(cached->source()) != pat) {
            fresh = std::make_unique<Collation::Pattern>(pat.data(), int(pat.size()), 0, false);
            cached = fresh.get();
        }
        sqlite3_result_int(ctx, cached->position(txt.data(), int(txt.size())));
        // Ownership passes to SQLite, which frees the pattern through deletePattern, only after
        // the result is set from it.
        if (fresh)
            sqlite3_set_auxdata(ctx, 0, fresh.release(), deletePattern);
    });
}

void dateaddFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // The datepart is checked before NULLs, so an invalid part is an error even when the other
    // arguments are NULL.
    guarded(ctx, [&] {
        const Part part = partArg(argv[0]);
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL)
            return;
        const auto d = valueDate(argv[2]);
        if (!d)
            return;
        resultDate(ctx, addToDate(part, sqlite3_value_int64(argv[1]), *d));
    });
}

// Returns NULL if either date is NULL. Both dates are still parsed first, so a malformed date
// raises an error even when the other is NULL.
void datediffFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        const Part part = partArg(argv[0]);
        const auto a = valueDate(argv[1]);
        const auto b = valueDate(argv[2]);
        if (!a || !b)
            return;
        sqlite3_result_int64(ctx, diffDates(part, *a, *b));
    });
}

void datepartFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        const Part part = partArg(argv[0]);
        const auto d = valueDate(argv[1]);
        if (d)
            sqlite3_result_int64(ctx, partOf(part, *d));
    });
}

template <Part P> void partFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        const auto d = valueDate(argv[0]);
        if (d)
            sqlite3_result_int64(ctx, partOf(P, *d));
    });
}

void castDateTimeFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        const auto d = valueDate(argv[0]);
        if (d)
            resultDate(ctx, *d);
    });
}

void castDateFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        const auto d = valueDate(argv[0]);
        // Floors to midnight, which also works for dates before 1970.
        if (d)
            resultDate(ctx, floorDiv(*d, MsPerDay) * MsPerDay);
    });
}

// Code points of a text.
std::vector<uint32_t> codePoints(std::string_view s)
{
    std::vector<uint32_t> out;
    out.reserve(s.size());
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    const auto *end = p + s.size();
    while (p < end)
        out.push_back(Collation::nextCodePoint(p, end));
    return out;
}

// Byte offset of the n-th code point (clamped to the end).
size_t byteOffset(std::string_view s, int64_t n)
{
    size_t i = 0;
    while (n > 0 && i < s.size()) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
        --n;
    }
    return i;
}

// Counts code points, not bytes. A count of zero or less gives an empty string, and a count past
// the end gives the whole text.
void leftFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return;
    const std::string_view s = textArg(argv[0]);
    const int64_t n = sqlite3_value_int64(argv[1]);
    const size_t end = n <= 0 ? 0 : byteOffset(s, n);
    sqlite3_result_text(ctx, s.data(), int(end), SQLITE_TRANSIENT);
}

// Code points are counted by skipping UTF-8 continuation bytes. For example, "abc" with n=2 starts
// at code point 1 and gives "bc". An n above the length gives the whole text.
void rightFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return;
    const std::string_view s = textArg(argv[0]);
    const int64_t n = sqlite3_value_int64(argv[1]);
    int64_t chars = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++chars;
    const size_t start = n <= 0 ? s.size() : byteOffset(s, std::max<int64_t>(0, chars - n));
    sqlite3_result_text(ctx, s.data() + start, int(s.size() - start), SQLITE_TRANSIENT);
}

// Trailing spaces are dropped before counting, so "ab  " gives 2, while leading spaces count.
void lenFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    std::string_view s = textArg(argv[0]);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    int64_t chars = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++chars;
    sqlite3_result_int64(ctx, chars);
}

// Both texts are mapped through Collation::key, so the match follows that collation rather than
// raw code points. Positions are 1-based in code points. A start below 1 counts as 1, and an empty
// needle gives 0.
void charindexFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return;
    guarded(ctx, [&] {
        std::vector<uint32_t> needle = codePoints(textArg(argv[0]));
        std::vector<uint32_t> hay = codePoints(textArg(argv[1]));
        for (auto &c : needle)
            c = Collation::key(c);
        for (auto &c : hay)
            c = Collation::key(c);
        int64_t start = argc == 3 ? sqlite3_value_int64(argv[2]) : 1;
        if (start < 1)
            start = 1;
        if (needle.empty()) {
            sqlite3_result_int(ctx, 0);
            return;
        }
        for (size_t i = size_t(start - 1); i + needle.size() <= hay.size(); ++i) {
            if (std::equal(needle.begin(), needle.end(), hay.begin() + ptrdiff_t(i))) {
                sqlite3_result_int64(ctx, int64_t(i) + 1);
                return;
            }
        }
        sqlite3_result_int(ctx, 0);
    });
}

// A negative count gives NULL. Appending stops once the text reaches 8000 bytes, so the result can
// pass 8000 by less than one copy of s.
void replicateFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return;
    const std::string_view s = textArg(argv[0]);
    const int64_t n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return;
    std::string out;
    for (int64_t i = 0; i < n && out.size() < 8000; ++i)
        out += s;
    sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

// A negative count gives NULL. The length is capped at 8000.
void spaceFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const int64_t n = sqlite3_value_int64(argv[0]);
    if (n < 0)
        return;
    const std::string out(size_t(std::min<int64_t>(n, 8000)), ' ');
    sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

void engChangeFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    guarded(ctx, [&] {
        const std::string_view s = textArg(argv[0]);
        const std::string r = engChange(s.data(), int(s.size()));
        sqlite3_result_text(ctx, r.data(), int(r.size()), SQLITE_TRANSIENT);
    });
}

// Looks in both the main and temp schemas, ignoring case. A failed prepare counts as not found.
bool tableExists(sqlite3 *db, const char *name)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db,
            "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE "
            "UNION ALL SELECT 1 FROM sqlite_temp_master WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE",
            -1, &st, nullptr)
        != SQLITE_OK)
        return false;
    sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

// A column of a table among candidate names (case-insensitive), or empty.
std::string findColumn(sqlite3 *db, const char *table, std::initializer_list<const char *> candidates)
{
    // Returns the column's own spelling. The first candidate in list order that exists wins,
    // whatever the table's column order.
    sqlite3_stmt *st = nullptr;
    const std::string sql = std::string("PRAGMA table_info(\"") + table + "\")";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return {};
    std::vector<std::string> cols;
    while (sqlite3_step(st) == SQLITE_ROW)
        cols.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    for (const char *want : candidates) {
        for (const auto &c : cols) {
            if (sqlite3_stricmp(c.c_str(), want) == 0)
                return c;
        }
    }
    return {};
}

// eBelgeProbe is -1 before the first look, 0 when the table or its number column is missing
// (always answer 0), and 1 when eBelgeStmt is prepared. The statement is kept for later calls
// until reset().
void eBelgeFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    FunctionState *st = stateOf(ctx);
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    if (st->eBelgeProbe < 0) {
        st->eBelgeProbe = 0;
        if (tableExists(db, "TB_EBELGE")) {
            const std::string no = findColumn(db, "TB_EBELGE", {"BELGE_NO", "BELGENO", "FATIRS_NO"});
            const std::string cari = findColumn(db, "TB_EBELGE", {"CARI_KOD", "CARI_KODU", "CARIKOD"});
            if (!no.empty()) {
                // The second condition exists only when a matching column is found. A NULL second
                // argument then matches every row.
                const std::string sql = "SELECT COUNT(*) FROM TB_EBELGE WHERE \"" + no + "\" = ?1"
                    + (cari.empty() ? std::string() : " AND (?2 IS NULL OR \"" + cari + "\" = ?2)");
                if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st->eBelgeStmt, nullptr) == SQLITE_OK)
                    st->eBelgeProbe = 1;
            }
        }
    }
    if (st->eBelgeProbe == 0) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    sqlite3_stmt *q = st->eBelgeStmt;
    sqlite3_bind_value(q, 1, argv[0]);
    // Binds argv[1] only when the statement has the second parameter.
    if (sqlite3_bind_parameter_count(q) >= 2)
        sqlite3_bind_value(q, 2, argv[1]);
    const int rc = sqlite3_step(q);
    const int64_t n = rc == SQLITE_ROW ? sqlite3_column_int64(q, 0) : 0;
    // Reset straight after reading so the cached statement can be stepped again on the next call.
    sqlite3_reset(q);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    sqlite3_result_int(ctx, n > 0 ? 1 : 0);
}

// agingProbe follows the same -1, 0, 1 scheme as eBelgeProbe. All four columns must be found, or
// the function always answers 0.0.
void agingFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // overdue part of the balance: debits due more than `vade` days ago, less every credit,
    // at most the balance itself
    FunctionState *st = stateOf(ctx);
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    const double balance = sqlite3_value_double(argv[1]);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || balance <= 0) {
        sqlite3_result_double(ctx, 0.0);
        return;
    }
    if (st->agingProbe < 0) {
        st->agingProbe = 0;
        if (tableExists(db, "tblcahar")) {
            const std::string code = findColumn(db, "tblcahar", {"cari_kod"});
            const std::string debit = findColumn(db, "tblcahar", {"borc"});
            const std::string credit = findColumn(db, "tblcahar", {"alacak"});
            const std::string due = findColumn(db, "tblcahar", {"vade_tarihi", "vadetarihi", "vade", "tarih"});
            if (!code.empty() && !debit.empty() && !credit.empty() && !due.empty()) {
                // ?2 is compared as text against the due column, so the column is expected to hold
                // dates in the sortable "yyyy-mm-dd ..." form.
                const std::string sql = "SELECT COALESCE(SUM(CASE WHEN \"" + due + "\" < ?2 THEN \"" + debit
                    + "\" ELSE 0 END),0), COALESCE(SUM(\"" + credit + "\"),0) FROM tblcahar WHERE \"" + code
                    + "\" = ?1";
                if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st->agingStmt, nullptr) == SQLITE_OK)
                    st->agingProbe = 1;
            }
        }
    }
    if (st->agingProbe == 0) {
        sqlite3_result_double(ctx, 0.0);
        return;
    }
    // A cutoff of local midnight today minus the given days. With four arguments, the fourth is
    // not read here.
    const int64_t days = argc > 2 ? sqlite3_value_int64(argv[2]) : 0;
    const std::time_t t = std::time(nullptr);
    std::tm tm {};
    localtime_r(&t, &tm);
    const int64_t today = daysFromCivil(tm.tm_year + 1900, unsigned(tm.tm_mon + 1), unsigned(tm.tm_mday));
    const std::string cutoff = formatDateTime((today - days) * MsPerDay);

    sqlite3_stmt *q = st->agingStmt;
    sqlite3_bind_value(q, 1, argv[0]);
    sqlite3_bind_text(q, 2, cutoff.data(), int(cutoff.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(q);
    double overdueDebits = 0, credits = 0;
    if (rc == SQLITE_ROW) {
        overdueDebits = sqlite3_column_double(q, 0);
        credits = sqlite3_column_double(q, 1);
    }
    sqlite3_reset(q);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    // For example, with a balance of 100, overdue debits of 150 and credits of 30, the result is
    // min(100, 120) = 100. With debits of 50 and credits of 80, the result is clamped to 0. The
    // final value is rounded to two decimals.
    double overdue = std::min(balance, overdueDebits - credits);
    if (overdue < 0)
        overdue = 0;
    sqlite3_result_double(ctx, std::round(overdue * 100.0) / 100.0);
}

} // namespace

// Accepts "yyyy-mm-dd" or "yyyymmdd", optionally followed by ' ' or 'T' and "hh:mm[:ss[.fff]]",
// with outer spaces ignored. Returns nullopt on any other shape or an impossible date such as
// 2023-02-29.
std::optional<int64_t> parseDateTime(const char *s, int len)
{
    while (len > 0 && s[len - 1] == ' ')
        --len;
    while (len > 0 && *s == ' ') {
        ++s;
        --len;
    }
    int y = 0, mo = 0, d = 0;
    int pos = 0;
    // len is checked before s[4] and s[7] are read, so short text never reads past its end.
    if (len >= 10 && s[4] == '-' && s[7] == '-') {
        if (!digits(s, 4, y) || !digits(s + 5, 2, mo) || !digits(s + 8, 2, d))
            return std::nullopt;
        pos = 10;
    } else if (len >= 8 && digits(s, 8, y)) {
        // yyyymmdd
        d = y % 100;
        // For example, "20240315" gives y=20240315, then d=15, mo=3, y=2024.
        mo = y / 100 % 100;
        y /= 10000;
        pos = 8;
    } else {
        return std::nullopt;
    }
    if (mo < 1 || mo > 12 || d < 1 || d > int(daysInMonth(y, unsigned(mo))))
        return std::nullopt;
    int h = 0, mi = 0, sec = 0, ms = 0;
    if (pos < len) {
        if (s[pos] != ' ' && s[pos] != 'T')
            return std::nullopt;
        ++pos;
        if (len - pos < 5 || s[pos + 2] != ':' || !digits(s + pos, 2, h) || !digits(s + pos + 3, 2, mi))
            return std::nullopt;
        pos += 5;
        if (pos < len) {
            if (s[pos] != ':' || len - pos < 3 || !digits(s + pos + 1, 2, sec))
                return std::nullopt;
            pos += 3;
            if (pos < len) {
                if (s[pos] != '.')
                    return std::nullopt;
                ++pos;
                // Fraction digits are scaled by 100, 10, 1, then 0, so ".5" gives 500 ms and
                // ".123" gives 123 ms. Digits past the third are accepted but add nothing.
                int scale = 100;
                while (pos < len && s[pos] >= '0' && s[pos] <= '9') {
                    ms += (s[pos] - '0') * scale;
                    scale /= 10;
                    ++pos;
                }
                if (pos != len)
                    return std::nullopt;
            }
        }
        if (h > 23 || mi > 59 || sec > 59)
            return std::nullopt;
    }
    return daysFromCivil(y, unsigned(mo), unsigned(d)) * MsPerDay + ((h * 60 + mi) * 60 + sec) * 1000 + ms;
}

std::string formatDateTime(int64_t ms)
{
    // Shares floorDiv with the other date code so that times before 1970 still get a non-negative
    // time of day.
    const int64_t days = floorDiv(ms, MsPerDay);
    const int64_t tod = ms - days * MsPerDay;
    const Civil c = civilFromDays(days);
    char buf[64];
    const int h = int(tod / 3600000), mi = int(tod / 60000 % 60), s = int(tod / 1000 % 60), milli = int(tod % 1000);
    // Milliseconds are written only when non-zero, so whole seconds round-trip through
    // parseDateTime without a fraction.
    if (milli)
        std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02d:%02d:%02d.%03d", static_cast<long long>(c.y), c.m, c.d, h,
            mi, s, milli);
    else
        std::snprintf(
            buf, sizeof buf, "%04lld-%02u-%02u %02d:%02d:%02d", static_cast<long long>(c.y), c.m, c.d, h, mi, s);
    return buf;
}

// ASCII letters become upper case. The listed letters fold to plain Latin capitals, so "çiğ" gives
// "CIG". Every other code point is upper-cased by QChar and encoded back to UTF-8.
std::string engChange(const char *text, int len)
{
    std::string out;
    out.reserve(size_t(len));
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    const auto *end = p + len;
    while (p < end) {
        if (*p < 0x80) {
            const char c = char(*p++);
            out.push_back(c >= 'a' && c <= 'z' ? char(c - 32) : c);
            continue;
        }
        const uint32_t cp = Collation::nextCodePoint(p, end);
        switch (cp) {
        case 0xE7:
        case 0xC7: // ç Ç
            out.push_back('C');
            break;
        case 0x11F:
        case 0x11E:
        case 0xF0:
        case 0xD0: // ğ Ğ and the ERP letter map's ð Ð
            out.push_back('G');
            break;
        case 0x131:
        case 0x130:
        case 0xFD:
        case 0xDD:
        case 0xEE:
        case 0xCE: // ı İ ý Ý î Î
            out.push_back('I');
            break;
        case 0xF6:
        case 0xD6: // ö Ö
            out.push_back('O');
            break;
        case 0x15F:
        case 0x15E:
        case 0xFE:
        case 0xDE: // ş Ş þ Þ
            out.push_back('S');
            break;
        case 0xFC:
        case 0xDC:
        case 0xFB:
        case 0xDB: // ü Ü û Û
            out.push_back('U');
            break;
        case 0xE2:
        case 0xC2: // â Â
            out.push_back('A');
            break;
        default:
            Collation::appendUtf8(out, QChar::toUpper(char32_t(cp)));
        }
    }
    return out;
}

void registerOn(sqlite3 *db, FunctionState *state)
{
    // Deterministic functions let SQLite reuse a result for equal arguments within a statement.
    // The clock, DB_NAME and the table-reading functions are registered without that flag.
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    const int nondet = SQLITE_UTF8;
    struct Def
    {
        const char *name;
        int args;
        int flags;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
    };
    // A name listed with two argument counts becomes two overloads sharing one body. That body
    // reads argc or ignores the extra argument.
    const Def defs[] = {
        {"getdate", 0, nondet, getdateFn},
        {"getutcdate", 0, nondet, getutcdateFn},
        {"db_name", 0, nondet, dbNameFn},
        {"db_name", 1, nondet, dbNameFn},
        {"patindex", 2, det, patindexFn},
        {"dateadd", 3, det, dateaddFn},
        {"datediff", 3, det, datediffFn},
        {"datepart", 2, det, datepartFn},
        {"year", 1, det, partFn<Part::Year>},
        {"month", 1, det, partFn<Part::Month>},
        {"day", 1, det, partFn<Part::Day>},
        {"bayi_datetime", 1, det, castDateTimeFn},
        {"bayi_date", 1, det, castDateFn},
        {"bayi_left", 2, det, leftFn},
        {"bayi_right", 2, det, rightFn},
        {"len", 1, det, lenFn},
        {"charindex", 2, det, charindexFn},
        {"charindex", 3, det, charindexFn},
        {"replicate", 2, det, replicateFn},
        {"space", 1, det, spaceFn},
        {"af_engchange", 2, det, engChangeFn},
        {"af_engchange", 1, det, engChangeFn},
        // these read tables: not deterministic
        {"af_ebelge", 2, nondet, eBelgeFn},
        {"af_yaslandirmatoplami", 4, nondet, agingFn},
        {"af_yaslandirmatoplami", 3, nondet, agingFn},
    };
    // Every function receives the same state pointer as user data. That pointer must outlive the
    // registrations on db.
    for (const Def &d : defs)
        sqlite3_create_function_v2(db, d.name, d.args, d.flags, state, d.fn, nullptr, nullptr, nullptr);
}

} // namespace Functions
