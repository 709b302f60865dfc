// Opening a large result through the embedded server (adapter, statement cache,
// binding, RecordSet building) against a bare sqlite3_step loop over the same
// query on a connection opened the same way (same pragmas, collation and
// functions), reading every column.
#include "server/EmbeddedDb.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int Rows = 100000;
const char *const Query = "SELECT id, kod, ad, fiyat, miktar, iskonto, marka, tarih FROM urun WHERE id > :MINID";

// Builds the benchmark table once, in a temporary directory that lives as long as the static
// instance in fixture(). The file is removed when that directory is destroyed at exit.
struct Fixture
{
    QTemporaryDir dir;
    QString file;

    Fixture()
    {
        file = dir.filePath(QStringLiteral("bench.db"));
        // With createSchema off, only the urun table below is created. The EmbeddedDb opened here
        // is local and closes when the constructor returns, so each benchmark opens its own
        // connection to the finished file.
        EmbeddedDb::Options o;
        o.createSchema = false;
        o.create = true;
        EmbeddedDb db(file, QStringLiteral("bench"), o);
        db.execute(QStringLiteral("CREATE TABLE urun (id INTEGER PRIMARY KEY, kod TEXT COLLATE NOCASE_TR, "
                                  "ad TEXT COLLATE NOCASE_TR, fiyat REAL, miktar INTEGER, iskonto REAL, "
                                  "marka TEXT COLLATE NOCASE_TR, tarih TEXT)"));
        // One transaction around all 100 000 inserts, so there is a single commit in place of one
        // per row.
        Transaction tr(db);
        const QString ins =
            QStringLiteral("INSERT INTO urun VALUES (:ID, :KOD, :AD, :FIYAT, :MIKTAR, :ISKONTO, :MARKA, :TARIH)");
        // Includes non-ASCII brand text, so the NOCASE_TR column and the multi-byte UTF-8 paths
        // are exercised. For example, i = 1 gives KOD "STK-0000001", FIYAT 11.37, MIKTAR 1,
        // ISKONTO 0.01, MARKA MANN and TARIH 2024-02-02 10:00:00.
        static const char16_t *const brands[] = {u"BOSCH", u"MANN", u"SACHS", u"VALEO", u"ÇELİK OTO", u"MAHLE"};
        for (int i = 1; i <= Rows; ++i) {
            db.execute(ins,
                {{QStringLiteral("ID"), i},
                    {QStringLiteral("KOD"), QStringLiteral("STK-%1").arg(i, 7, 10, QLatin1Char('0'))},
                    {QStringLiteral("AD"), QStringLiteral("Fren balatası ön takım %1 şaft kapağı").arg(i % 977)},
                    {QStringLiteral("FIYAT"), 10.0 + (i % 1000) * 1.37}, {QStringLiteral("MIKTAR"), i % 250},
                    {QStringLiteral("ISKONTO"), (i % 40) / 100.0},
                    {QStringLiteral("MARKA"), QString::fromUtf16(brands[i % 6])},
                    {QStringLiteral("TARIH"),
                        QStringLiteral("2024-%1-%2 10:00:00")
                            .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                            .arg(1 + i % 28, 2, 10, QLatin1Char('0'))}});
        }
        tr.commit();
    }
};

// Function-local static, so the table is built once. main calls this before running, so the build
// is never timed inside a benchmark.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The connection is opened once outside the loop. Each iteration prepares (through the statement
// cache), binds MINID = 0 and builds a full RecordSet of all Rows rows, since the ids run from 1
// to Rows.
void BM_EmbeddedDbOpen(benchmark::State &state)
{
    EmbeddedDb::Options o;
    o.createSchema = false;
    EmbeddedDb db(fixture().file, QStringLiteral("bench"), o);
    db.setDefaultTimeout(60);
    const QString sql = QString::fromLatin1(Query);
    const Params params {{QStringLiteral("MINID"), 0}};
    qint64 memory = 0, values = 0;
    for (auto _ : state) {
        RecordSet rs = db.open(sql, params);
        // SkipWithError only marks the run; the loop still goes on.
        if (rs.recordCount() != Rows)
            state.SkipWithError("wrong row count");
        memory = rs.memoryBytes();
        values = rs.valueBytes();
        benchmark::DoNotOptimize(rs);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
    // Sizes are in MiB (1 << 20 = 1 048 576 bytes). For example, 24 MB of result over 12 MB of
    // values gives a result_per_value of 2.0, and it is 0 when no value bytes were counted.
    state.counters["result_MB"] = double(memory) / (1 << 20);
    state.counters["values_MB"] = double(values) / (1 << 20);
    state.counters["result_per_value"] = values > 0 ? double(memory) / double(values) : 0.0;
}

void BM_RawSqliteStep(benchmark::State &state)
{
    EmbeddedDb::Options o;
    o.createSchema = false;
    EmbeddedDb conn(fixture().file, QStringLiteral("bench"), o);
    sqlite3 *db = conn.handle();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT id, kod, ad, fiyat, miktar, iskonto, marka, tarih FROM urun WHERE id > ?1", -1, &st, nullptr);
    for (auto _ : state) {
        // Bound to 0, so every row passes the id > ?1 filter.
        sqlite3_bind_int(st, 1, 0);
        int64_t ints = 0;
        double reals = 0;
        size_t bytes = 0;
        int rows = 0;
        // Integer and real columns are summed and text and blob bytes are counted. All of it goes
        // to DoNotOptimize, so the column reads cannot be dropped.
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int n = sqlite3_column_count(st);
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER:
                    ints += sqlite3_column_int64(st, i);
                    break;
                case SQLITE_FLOAT:
                    reals += sqlite3_column_double(st, i);
                    break;
                case SQLITE_TEXT:
                    benchmark::DoNotOptimize(sqlite3_column_text(st, i));
                    bytes += size_t(sqlite3_column_bytes(st, i));
                    break;
                case SQLITE_BLOB:
                    benchmark::DoNotOptimize(sqlite3_column_blob(st, i));
                    bytes += size_t(sqlite3_column_bytes(st, i));
                    break;
                default:
                    break;
                }
            }
            ++rows;
        }
        // Resets the statement so the next iteration steps from the first row again.
        sqlite3_reset(st);
        if (rows != Rows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(ints);
        benchmark::DoNotOptimize(reals);
        benchmark::DoNotOptimize(bytes);
    }
    // Items are iterations × Rows, so the report shows rows per second for both benchmarks.
    state.SetItemsProcessed(state.iterations() * Rows);
    sqlite3_finalize(st);
}

BENCHMARK(BM_EmbeddedDbOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawSqliteStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Console output plus the ratio of the two.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Prints as usual, then keeps the adjusted real time of each error-free iteration run, keyed
    // by function name. Both benchmarks use milliseconds, so the times are comparable.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                m_times[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }
    // Runs after all benchmarks. It prints the ratio only when both times were recorded and the
    // raw time is positive; for example, 120 ms / 40 ms prints 3.00x.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto a = m_times.find("BM_EmbeddedDbOpen");
        const auto b = m_times.find("BM_RawSqliteStep");
        if (a != m_times.end() && b != m_times.end() && b->second > 0)
            std::printf("EmbeddedDb::open / raw sqlite3_step = %.2fx\n", a->second / b->second);
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

// Runs the benchmarks directly so the custom reporter can be passed in. fixture() is called first,
// so the table build is outside every timing.
int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    fixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
