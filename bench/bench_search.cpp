// The catalogue search of the embedded server on a 1 000 000-product demo
// database: quick search (a part-number fragment, a product-name word) through
// "EXEC ap_Liste ..." against the bare FTS query that finds the same stock
// codes, and a broad group search of about 100 000 rows.
// Before the timings it prints a digest of every cell of the three results:
// builds that must return the same rows print the same digests.
// The database is /tmp/bayi_bench_1m.db (BAYI_BENCH_DB overrides); it is built
// once when missing (about a minute) and reused afterwards.

#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "server/schema/SearchIndex.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

const QString PartFragment = QStringLiteral("678809");        // part of a manufacturer code
const QString NameWord = QStringLiteral("ISITMALI");          // a word of product names
const QString BroadGroup = QStringLiteral("05");              // main group of about 100 000 products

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
        return std::make_unique<EmbeddedDb>(file, QStringLiteral("bench"));
    }();
    return *db;
}

Params searchParams(const QString &metin, const QString &grup = {})
{
    Params p;
    const QString e;
    p.set(QStringLiteral("METIN"), metin);
    p.set(QStringLiteral("MARKA"), e);
    p.set(QStringLiteral("CARIKOD"), QString::fromLatin1(DemoData::Users::Dealer));
    p.set(QStringLiteral("ANAGRUP"), e);
    p.set(QStringLiteral("ALTGRUP1"), grup);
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

RecordSet procSearch(const QString &metin, const QString &grup = {})
{
    return database().open(SearchSql, searchParams(metin, grup));
}

// The bare index query for one quick-search word: stock codes in order.
std::vector<QByteArray> bareSearch(const QString &word)
{
    const QString code = SearchIndex::normalizeCode(word), name = SearchIndex::normalizeText(word);
    const QByteArray match = (code.size() >= 3
                                  ? QStringLiteral("(KODLAR : \"%1\" OR ADI : \"%2\")").arg(code, name)
                                  : QStringLiteral("ADI : \"%1\"").arg(name))
                                 .toUtf8();
    static sqlite3_stmt *st = nullptr;
    if (!st)
        sqlite3_prepare_v2(database().handle(),
                           "SELECT S.STOK_KODU FROM TB_STOKARAMA A JOIN TB_STOKSABIT S ON S.STOK_ID = A.rowid"
                           " WHERE TB_STOKARAMA MATCH ? ORDER BY S.STOK_KODU",
                           -1, &st, nullptr);
    sqlite3_bind_text(st, 1, match.constData(), int(match.size()), SQLITE_TRANSIENT);
    std::vector<QByteArray> out;
    while (sqlite3_step(st) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
    sqlite3_reset(st);
    return out;
}

// A digest of every cell of a result: builds that must give the same rows
// print the same figure.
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
    for (const auto &[metin, grup] : {std::pair{PartFragment, QString()}, std::pair{NameWord, QString()},
                                      std::pair{QString(), BroadGroup}}) {
        const RecordSet rs = procSearch(metin, grup);
        std::fprintf(stderr, "'%s%s': %d rows, digest %s\n", qPrintable(metin), qPrintable(grup), rs.recordCount(),
                     digest(rs).constData());
    }
}

void checkSame(const QString &word)
{
    const RecordSet rs = procSearch(word);
    const std::vector<QByteArray> bare = bareSearch(word);
    bool same = int(bare.size()) == rs.recordCount();
    for (int i = 0; same && i < rs.recordCount(); ++i)
        same = rs.text(i, rs.col(u"stok_kodu")).toUtf8() == bare[size_t(i)];
    std::fprintf(stderr, "'%s': %d rows, %s the bare index query\n", qPrintable(word), rs.recordCount(),
                 same ? "same codes as" : "DIFFERENT codes from");
}

void BM_ProcQuickSearchPart(benchmark::State &state)
{
    for (auto _ : state)
        state.counters["rows"] = procSearch(PartFragment).recordCount();
}
void BM_BareQuickSearchPart(benchmark::State &state)
{
    for (auto _ : state)
        state.counters["rows"] = double(bareSearch(PartFragment).size());
}
void BM_ProcQuickSearchName(benchmark::State &state)
{
    for (auto _ : state)
        state.counters["rows"] = procSearch(NameWord).recordCount();
}
void BM_BareQuickSearchName(benchmark::State &state)
{
    for (auto _ : state)
        state.counters["rows"] = double(bareSearch(NameWord).size());
}
void BM_ProcBroadGroupSearch(benchmark::State &state)
{
    for (auto _ : state)
        state.counters["rows"] = procSearch(QString(), BroadGroup).recordCount();
}

BENCHMARK(BM_ProcQuickSearchPart)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareQuickSearchPart)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ProcQuickSearchName)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareQuickSearchName)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ProcBroadGroupSearch)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

template<typename F>
double medianMs(F &&f, int runs = 11)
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

void summary()
{
    for (const QString &word : {PartFragment, NameWord}) {
        const double proc = medianMs([&] { procSearch(word); });
        const double bare = medianMs([&] { bareSearch(word); });
        std::printf("quick search '%s': ap_Liste median %.2f ms, bare FTS %.2f ms, ratio %.2f (targets < 20 ms, < 3)\n",
                    qPrintable(word), proc, bare, proc / bare);
    }
    int rows = 0;
    const double broad = medianMs([&] { rows = procSearch(QString(), BroadGroup).recordCount(); }, 5);
    std::printf("broad search (group %s, %d rows): median %.1f ms (target < 300 ms)\n", qPrintable(BroadGroup), rows,
                broad);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    checkSame(PartFragment);
    checkSame(NameWord);
    printDigests();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summary();
    return 0;
}
