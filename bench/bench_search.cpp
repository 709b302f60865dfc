// The catalogue search of the embedded server on a 1 000 000-product demo
// database: a part-number fragment, a product-name word and a broad group
// search of about 100 000 rows, each through "EXEC ap_Liste ..." and as the
// bare query: the very statement the procedure runs (caught from SQLite's
// statement trace with its values bound), stepped on a connection with the
// same settings while reading every column of every row.
//
//   bench_search                     warm figures (Google Benchmark), then a
//                                    summary of medians, ratios, result size
//                                    and resident memory
//   bench_search --first KIND        one search in this fresh process (KIND:
//                                    part, name or broad); prints its time
//   bench_search --first-bare KIND FILE  one bare run of the SQL in FILE
//   bench_search --capture KIND      prints the statement the search runs
//
// bench/first_search.sh runs the --first modes in fresh processes and reports
// medians. Before the warm timings it prints a digest of every cell of the
// three results: builds that must return the same rows print the same digests.
// The database is /tmp/bayi_bench_1m.db (BAYI_BENCH_DB overrides); it is built
// once when missing (a few minutes) and reused afterwards.

#include "CaptureSql.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Search
{
    const char *kind;
    QString metin;
    QString grup;
};

const Search Searches[] = {
    {"part", QStringLiteral("678809"), {}}, // part of a manufacturer code
    {"name", QStringLiteral("ISITMALI"), {}}, // a word of product names
    {"broad", {}, QStringLiteral("05")}, // main group of about 100 000 products
};

const Search *searchNamed(const char *kind)
{
    for (const Search &s : Searches)
        if (std::strcmp(s.kind, kind) == 0)
            return &s;
    return nullptr;
}

QString dbPath()
{
    const QByteArray env = qgetenv("BAYI_BENCH_DB");
    return env.isEmpty() ? QStringLiteral("/tmp/bayi_bench_1m.db") : QString::fromLocal8Bit(env);
}

EmbeddedDb &database()
{
    static std::unique_ptr<EmbeddedDb> db = [] {
        const QString file = dbPath();
        if (!QFileInfo::exists(file)) {
            std::fprintf(stderr, "building %s (1 000 000 products)...\n", qPrintable(file));
            DemoOptions o;
            o.products = 1000000;
            DemoData::generate(file, o);
        }
        EmbeddedDb::Options o;
        o.createSchema = false;
        return std::make_unique<EmbeddedDb>(file, QStringLiteral("bench"), o);
    }();
    return *db;
}

Params searchParams(const Search &s)
{
    Params p;
    const QString e;
    p.set(QStringLiteral("METIN"), s.metin);
    p.set(QStringLiteral("MARKA"), e);
    p.set(QStringLiteral("CARIKOD"), QString::fromLatin1(DemoData::Users::Dealer));
    p.set(QStringLiteral("ANAGRUP"), e);
    p.set(QStringLiteral("ALTGRUP1"), s.grup);
    p.set(QStringLiteral("ALTGRUP2"), e);
    p.set(QStringLiteral("ARACMARKA"), e);
    p.set(QStringLiteral("ARACMODEL"), e);
    p.set(QStringLiteral("MUADIL"), e);
    p.set(QStringLiteral("TAMAMLAYICI"), e);
    p.set(QStringLiteral("STOKDURUM"), e);
    p.set(QStringLiteral("KMP"), false);
    p.set(QStringLiteral("YENI"), false);
    p.set(QStringLiteral("ISPLASIYER"), false);
    return p;
}

const QString SearchSql = QStringLiteral(
    "EXEC ap_Liste :METIN,:MARKA,:CARIKOD,:ANAGRUP,:ALTGRUP1,:ALTGRUP2,:ARACMARKA,:ARACMODEL,:MUADIL,:TAMAMLAYICI,"
    ":STOKDURUM,:KMP,:YENI,:ISPLASIYER");

RecordSet procSearch(const Search &s)
{
    return database().open(SearchSql, searchParams(s));
}

// The widest statement a search runs, with its values in place: the one
// that reads the result's rows.
QByteArray captureSql(const Search &s)
{
    return captureWidestSql(database().handle(), [&s] { procSearch(s); });
}

struct BareResult
{
    int rows = 0;
    qint64 bytes = 0; // bytes of the values read
};

// Steps the statement on the search's own connection (same pragmas, collation
// and functions) and reads every column of every row.
BareResult bareRun(const QByteArray &sql)
{
    sqlite3 *h = database().handle();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bare query: %s\n", sqlite3_errmsg(h));
        std::exit(2);
    }
    BareResult r;
    int64_t ints = 0;
    double reals = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                ints += sqlite3_column_int64(st, i);
                r.bytes += 8;
                break;
            case SQLITE_FLOAT:
                reals += sqlite3_column_double(st, i);
                r.bytes += 8;
                break;
            case SQLITE_TEXT:
                benchmark::DoNotOptimize(sqlite3_column_text(st, i));
                r.bytes += sqlite3_column_bytes(st, i);
                break;
            case SQLITE_BLOB:
                benchmark::DoNotOptimize(sqlite3_column_blob(st, i));
                r.bytes += sqlite3_column_bytes(st, i);
                break;
            default:
                break;
            }
        }
        ++r.rows;
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(ints);
    benchmark::DoNotOptimize(reals);
    return r;
}

QByteArray &capturedSql(int i)
{
    static QByteArray sql[std::size(Searches)];
    if (sql[i].isEmpty())
        sql[i] = captureSql(Searches[i]);
    return sql[i];
}

// Resident memory of this process in MiB: total, heap and other anonymous
// memory, pages of mapped files (the database is read through a mapping).
struct Rss
{
    double total = 0, anon = 0, file = 0;
};

Rss residentMemory()
{
    Rss r;
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return r;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        const double mb = parts[1].toDouble() / 1024.0;
        if (parts[0] == "VmRSS:")
            r.total = mb;
        else if (parts[0] == "RssAnon:")
            r.anon = mb;
        else if (parts[0] == "RssFile:")
            r.file = mb;
    }
    return r;
}

QByteArray digest(const RecordSet &rs)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < rs.columnCount(); ++c) {
            h.addData(rs.value(r, c).toString().toUtf8());
            h.addData(QByteArrayView("\x1f", 1));
        }
    return h.result().toHex().left(16);
}

void printDigests()
{
    for (const Search &s : Searches) {
        const RecordSet rs = procSearch(s);
        std::fprintf(stderr, "%-5s: %d rows, digest %s\n", s.kind, rs.recordCount(), digest(rs).constData());
    }
}

void BM_Proc(benchmark::State &state, int i)
{
    qint64 memory = 0, values = 0;
    int rows = 0;
    for (auto _ : state) {
        const RecordSet rs = procSearch(Searches[i]);
        rows = rs.recordCount();
        memory = rs.memoryBytes();
        values = rs.valueBytes();
    }
    state.counters["rows"] = rows;
    state.counters["result_MB"] = double(memory) / (1 << 20);
    state.counters["values_MB"] = double(values) / (1 << 20);
}

void BM_Bare(benchmark::State &state, int i)
{
    const QByteArray &sql = capturedSql(i);
    int rows = 0;
    for (auto _ : state)
        rows = bareRun(sql).rows;
    state.counters["rows"] = rows;
}

void registerBenchmarks()
{
    for (int i = 0; i < int(std::size(Searches)); ++i) {
        const bool broad = i == 2;
        for (const bool bare : {false, true}) {
            const std::string name = std::string(bare ? "BM_Bare/" : "BM_Proc/") + Searches[i].kind;
            auto *b = bare ? benchmark::RegisterBenchmark(name.c_str(), BM_Bare, i)
                           : benchmark::RegisterBenchmark(name.c_str(), BM_Proc, i);
            b->Unit(benchmark::kMillisecond)->Repetitions(broad ? 5 : 9)->ReportAggregatesOnly(true);
            if (broad)
                b->Iterations(1);
        }
    }
}

template <typename F> double medianMs(F &&f, int runs)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        t.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Medians of procedure and bare query, side by side, warm.
void summary()
{
    std::printf("\nwarm medians (same rows, same columns, same connection):\n");
    for (int i = 0; i < int(std::size(Searches)); ++i) {
        const int runs = i == 2 ? 7 : 21;
        int rows = 0, bareRows = 0;
        qint64 memory = 0, values = 0;
        const double proc = medianMs(
            [&] {
                const RecordSet rs = procSearch(Searches[i]);
                rows = rs.recordCount();
                memory = rs.memoryBytes();
                values = rs.valueBytes();
            },
            runs);
        const double bare = medianMs([&] { bareRows = bareRun(capturedSql(i)).rows; }, runs);
        // as the program's search worker runs it: the mapped pages given back after each search
        const double released = medianMs(
            [&] {
                procSearch(Searches[i]);
                database().releaseMemory();
            },
            runs);
        std::printf("  %-5s %6d rows: ap_Liste %8.2f ms, bare %8.2f ms (%d rows), ratio %.2fx;"
                    " result %.1f MB for %.1f MB of values (%.2fx); with memory given back %.2f ms\n",
            Searches[i].kind, rows, proc, bare, bareRows, proc / bare, double(memory) / (1 << 20),
            double(values) / (1 << 20), values > 0 ? double(memory) / double(values) : 0.0, released);
    }
    const Rss before = residentMemory();
    const RecordSet broad = procSearch(Searches[2]);
    const Rss with = residentMemory();
    std::printf("resident memory: %.0f MB (heap %.0f, mapped file %.0f); holding a broad result %.0f MB"
                " (heap %.0f, mapped file %.0f)\n",
        before.total, before.anon, before.file, with.total, with.anon, with.file);
}

// One search in this fresh process: "first KIND proc|bare MS ROWS RSS ANON FILE".
int firstSearch(const char *kind, const QByteArray &bareSql)
{
    const Search *s = searchNamed(kind);
    if (!s && bareSql.isEmpty()) {
        std::fprintf(stderr, "unknown search %s (part, name, broad)\n", kind);
        return 2;
    }
    database(); // opening is not timed
    QElapsedTimer t;
    t.start();
    int rows = 0;
    if (bareSql.isEmpty())
        rows = procSearch(*s).recordCount();
    else
        rows = bareRun(bareSql).rows;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const Rss m = residentMemory();
    std::printf("first %s %s %.2f %d %.0f %.0f %.0f\n", kind, bareSql.isEmpty() ? "proc" : "bare", ms, rows, m.total,
        m.anon, m.file);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--first") == 0)
        return firstSearch(argv[2], {});
    if (argc == 4 && std::strcmp(argv[1], "--first-bare") == 0) {
        QFile f(QString::fromLocal8Bit(argv[3]));
        if (!f.open(QIODevice::ReadOnly))
            return 2;
        return firstSearch(argv[2], f.readAll());
    }
    if (argc == 3 && std::strcmp(argv[1], "--capture") == 0) {
        const Search *s = searchNamed(argv[2]);
        if (!s)
            return 2;
        const QByteArray sql = captureSql(*s);
        std::fwrite(sql.constData(), 1, size_t(sql.size()), stdout);
        return sql.isEmpty() ? 1 : 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    printDigests();
    for (int i = 0; i < int(std::size(Searches)); ++i) {
        const RecordSet rs = procSearch(Searches[i]);
        const BareResult bare = bareRun(capturedSql(i));
        std::fprintf(stderr, "%-5s: ap_Liste %d rows, bare query %d rows%s\n", Searches[i].kind, rs.recordCount(),
            bare.rows, bare.rows == rs.recordCount() ? "" : "  DIFFERENT");
    }
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summary();
    return 0;
}
