// Stock movements and the critical-stock report on the 1 000 000-product demo
// database, from the window's load to the rows in the grid's model, against
// the bare statement returning the same rows on the same connection.
//
// The database is /tmp/bayi_bench_1m.db (BAYI_BENCH_DB overrides), as for
// bench_search. One product gets 10 000 ledger rows in the newest year inside
// a transaction that is rolled back at the end, so the file stays as it was.

#include "catalogue/ProductLists.h"
#include "catalogue/StokHareket.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include "BenchMain.h"

#include <benchmark/benchmark.h>

namespace {

// The product code given to the 10 000 inserted ledger rows. Both the window and the bare
// movements query filter by it.
const QString kCode = QStringLiteral("BENCH-HAREKET-1");

// Set by prepare, which main hands to runBenchmarks. The benchmarks dereference it without a
// check.
EmbeddedDb *g_db = nullptr;
QString g_company;
int g_year = 0;

void prepare()
{
    const QByteArray env = qgetenv("BAYI_BENCH_DB");
    const QString file = env.isEmpty() ? QStringLiteral("/tmp/bayi_bench_1m.db") : QString::fromLocal8Bit(env);
    if (!QFileInfo::exists(file)) {
        std::fprintf(stderr, "building %s (1 000 000 products)...\n", qPrintable(file));
        DemoOptions o;
        o.products = 1000000;
        DemoData::generate(file, o);
    }
    EmbeddedDb::Options o;
    o.createSchema = false;
    // Static, so the connection outlives prepare and is still there for the rollback lambda in
    // main.
    static EmbeddedDb db(file, QStringLiteral("bench"), o);
    g_db = &db;
    // With descending YIL, row 0 holds the newest year, which is used for the inserted dates and
    // for the bare query's range.
    const RecordSet years = db.open(QStringLiteral("SELECT SIRKET, YIL FROM TB_STOKTABLO ORDER BY YIL DESC"));
    g_company = years.text(0, 0);
    g_year = years.integer(0, 1);
    // Left open on purpose: the benchmarks read the inserted rows inside this transaction, and
    // main's teardown rolls it back.
    db.beginTransaction();
    // The recursive CTE yields i = 0 to 9999. For example, i = 5 gives FISNO 'BF5', date Y-01-06,
    // 'C' out and quantity 6, while every fourth row is 'G' in with '2'. Since i % 360 adds at
    // most 359 days, every date stays inside year Y.
    db.execute(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9999)"
            " INSERT INTO TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_TARIH, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP,"
            " STHAR_GCMIK, STHAR_GCMIK2, STHAR_BF, STHAR_NF, STHAR_CARIKOD)"
            " SELECT :K, 'BF' || i, 1, DATE(:Y || '-01-01', '+' || (i % 360) || ' days') || ' 00:00:00',"
            " CASE WHEN i % 4 = 0 THEN '2' ELSE '1' END, CASE WHEN i % 4 = 0 THEN 'G' ELSE 'C' END, 'F',"
            " 1 + i % 7, 1 + i % 7, 100, 82, '120.01.001' FROM n"),
        {{QStringLiteral("K"), kCode}, {QStringLiteral("Y"), QString::number(g_year)}});
}

void BM_MovementsWindow(benchmark::State &state)
{
    // Built once, so construction is not timed; each iteration reruns only Load.
    TfrmTumStokHareket w(*g_db, kCode, QString());
    for (auto _ : state) {
        w.Load();
        benchmark::DoNotOptimize(w.grdHareket->rowCount());
    }
    state.counters["rows"] = w.grdHareket->rowCount();
}

void BM_MovementsBare(benchmark::State &state)
{
    // A half-open range covering the inserted year; for example, with year 2024 it runs from
    // '2024-01-01 00:00:00' up to but not including '2025-01-01 00:00:00'. The comparison is on
    // text, which orders correctly because both sides use the same date format.
    const Params p {{QStringLiteral("K"), kCode},
        {QStringLiteral("ILK"), QStringLiteral("%1-01-01 00:00:00").arg(g_year)},
        {QStringLiteral("SON"), QStringLiteral("%1-01-01 00:00:00").arg(g_year + 1)}};
    int rows = 0;
    for (auto _ : state) {
        const RecordSet rs = g_db->open(
            QStringLiteral("SELECT H.STHAR_TARIH, H.FISNO, H.STHAR_HTUR, H.STHAR_NF, H.STHAR_DOVTIP, H.STHAR_DOVFIAT,"
                           " H.SUBE_KODU, H.DEPO_KODU, H.STHAR_GCMIK, H.STHAR_GCKOD, H.STHAR_BF, H.STHAR_KDV,"
                           " H.PLASIYER_KODU, H.STHAR_ACIKLAMA, H.IRSALIYE_NO, H.IRSALIYE_TARIH, H.STHAR_SATISK,"
                           " H.STHAR_SATISK2, H.STRA_SATISK3, H.STRA_SATISK4, H.STRA_SATISK5, H.STRA_SATISK6,"
                           " H.STHAR_MALFISK, H.STHAR_ODEGUN, H.S_YEDEK2, H.STHAR_CARIKOD, H.STHAR_FTIRSIP"
                           " FROM TBLSTHAR H WHERE H.STOK_KODU = :K AND H.STHAR_TARIH >= :ILK AND H.STHAR_TARIH < :SON"
                           " ORDER BY H.STHAR_TARIH, H.INCKEYNO"),
            p);
        rows = rs.recordCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}

// The page reaches the shared connection through its db hook, so it sees the same open
// transaction.
void BM_CriticalStockPage(benchmark::State &state)
{
    ProgramSeams seams;
    ProductListPage page(ProductListPage::Kind::KritikStok, seams);
    page.hooks.db = []() -> Db & { return *g_db; };
    for (auto _ : state) {
        page.Getir();
        benchmark::DoNotOptimize(page.grid->rowCount());
    }
    state.counters["rows"] = page.grid->rowCount();
}

void BM_CriticalStockBare(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        // Picks products with a positive minimum and a balance below it. The correlated TOTAL
        // gives 0.0 for products without matching TBLSIPATRA rows.
        const RecordSet rs = g_db->open(QStringLiteral(
            "SELECT S.STOK_KODU, S.STOK_ADI, S.URETICI_KODU, S.MARKA, S.KOD_2, S.KOD_3, O.GIRIS_MIK, O.CIKIS_MIK,"
            " O.BAKIYE, S.ASGARI_STOK, S.AZAMI_STOK, (SELECT TOTAL(T.STHAR_GCMIK - T.FIRMA_DOVTUT) FROM TBLSIPATRA T"
            " WHERE T.STOK_KODU = S.STOK_KODU AND T.STHAR_GCKOD = 'C' AND T.STHAR_HTUR = 'H'), O.YOLDAKI,"
            " S.SATIS_FIAT1, S.SATIS_FIAT2, S.ALIS_FIAT1, S.ALIS_FIAT2 FROM TB_STOKSABIT S"
            " JOIN TB_STOKOZET O ON O.STOK_ID = S.STOK_ID WHERE S.ASGARI_STOK > 0 AND O.BAKIYE < S.ASGARI_STOK"
            " ORDER BY S.STOK_KODU"));
        rows = rs.recordCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}

} // namespace

BENCHMARK(BM_MovementsWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovementsBare)->Unit(benchmark::kMillisecond);
// Both critical-stock benchmarks are fixed at three iterations.
BENCHMARK(BM_CriticalStockPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CriticalStockBare)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // prepare runs as setup and the rollback as teardown, so the ledger rows never reach the file.
    return runBenchmarks(argc, argv, true, prepare, [] { g_db->rollback(); });
}
