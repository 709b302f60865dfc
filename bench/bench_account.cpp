// Customer account: the movements of a customer with 50 000 movements over two
// years (from the call to the rows in the grid's model), the regional aging
// list of a salesman with 2 000 customers, each beside the bare query reading
// the same rows, and a statement of 1 000 lines printed to PDF.

#include "account/AccountLogic.h"
#include "core/TProperties.h"
#include "db/Params.h"
#include "reports/Report.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QTemporaryDir>

#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Customer code that receives the 50 000 movements; it also fills the code field of the printed
// statement.
const QString Busy = QStringLiteral("120.01.001");
// Salesman code given to all 2 000 inserted customers, which the aging list and its bare query
// both filter on.
const QString Salesman = QStringLiteral("BENCH");

// A demo database of 3 000 products, extended with the rows these benchmarks read; fixture()
// builds it once and every benchmark here shares it.
struct Fixture
{
    // Holds the database file and the PDF; both live until the static fixture is destroyed at
    // exit.
    QTemporaryDir dir;
    std::unique_ptr<EmbeddedDb> db;

    Fixture()
    {
        const QString file = dir.filePath(QStringLiteral("account-bench.db"));
        DemoOptions options;
        options.products = 3000;
        DemoData::generate(file, options);
        db = std::make_unique<EmbeddedDb>(file, QStringLiteral("bench"));
        // The three bulk inserts run in one transaction and are committed together before ANALYZE.
        db->beginTransaction();
        // 50 000 movements over the last two years: invoices and, every fourth, a payment
        db->execute(
            QStringLiteral(
                "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 50000)"
                " INSERT INTO tblcahar (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, HAREKET_TURU, BORC,"
                " ALACAK, PLASIYER_KODU) SELECT :C, datetime('now', 'start of day', '-' || (I % 720) || ' days'),"
                " datetime('now', 'start of day', '-' || (I % 720 - 30) || ' days'), 'B' || I,"
                " CASE WHEN I % 4 = 0 THEN 'Havale / EFT' ELSE 'Satış Faturası' END,"
                " CASE WHEN I % 4 = 0 THEN 'G' ELSE 'B' END, CASE WHEN I % 4 = 0 THEN 0 ELSE 100 + I % 900 END,"
                " CASE WHEN I % 4 = 0 THEN 250 + I % 700 ELSE 0 END, 'PLS01' FROM N"),
            {{QStringLiteral("C"), Busy}});
        // 2 000 customers of one salesman, 25 movements each
        db->execute(
            QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2000)"
                           " INSERT INTO tb_carisabit (CARI_KOD, CARI_ISIM, IL, ILCE, BOLGE_KODU, PLASIYER_KODU,"
                           " KOSUL_KODU) SELECT '500.' || printf('%05d', I), 'BENCH CARİ ' || I, 'İSTANBUL',"
                           " 'KADIKÖY', '01', :P, 'A1' FROM N"),
            {{QStringLiteral("P"), Salesman}});
        // Spreads 50 000 rows over the 2 000 customers with 1 + I % 2000, so each gets 25; e.g. I
        // = 2001 goes to '500.00002'. Every fifth row is a 1500 payment, the rest 500 debts, dated
        // within 400 days.
        db->execute(QStringLiteral(
            "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 50000)"
            " INSERT INTO tblcahar (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, HAREKET_TURU, BORC, ALACAK)"
            " SELECT '500.' || printf('%05d', 1 + I % 2000), datetime('now', 'start of day', '-' || (I % 400) || ' days'),"
            " datetime('now', 'start of day', '-' || (I % 400 - 45) || ' days'), 'R' || I, 'Fatura',"
            " CASE WHEN I % 5 = 0 THEN 'G' ELSE 'B' END, CASE WHEN I % 5 = 0 THEN 0 ELSE 500 END,"
            " CASE WHEN I % 5 = 0 THEN 1500 ELSE 0 END FROM N"));
        // ANALYZE runs after the commit so SQLite's planner statistics cover the inserted rows.
        db->commit();
        db->execute(QStringLiteral("ANALYZE"));
    }
};

// Function-local static: built on the first call, which every benchmark makes before its timed
// loop, so setup is never timed.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The grid is built once, outside the loop, so each iteration times the movement call plus
// replacing the grid's rows, not creating the widget.
void BM_Movements50k(benchmark::State &state)
{
    Fixture &f = fixture();
    DataGrid grid;
    int rows = 0;
    for (auto _ : state) {
        Account::Movements m = Account::loadMovements(*f.db, Busy);
        // The rows are moved into the grid, so m.rows must not be used after this line.
        grid.setRecordSet(std::move(m.rows));
        rows = grid.rowCount();
    }
    // Reports the row count of the last iteration only.
    state.counters["rows"] = rows;
}
BENCHMARK(BM_Movements50k)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same movements with every column the procedure gives, without the running balance or the e-documents.
void BM_Movements50kBareQuery(benchmark::State &state)
{
    Fixture &f = fixture();
    int rows = 0;
    for (auto _ : state) {
        // Reads only movements dated from 1 January of the current year, ordered by date and then
        // INCKEYNO.
        RecordSet rs = f.db->open(
            QStringLiteral("SELECT TARIH, BELGE_NO, ACIKLAMA, PLASIYER_KODU, VADE_TARIHI, BORC, ALACAK, BORC - ALACAK,"
                           " KARGO_FIRMA, KARGO_TAKIPNO, HAREKET_TURU FROM tblcahar WHERE CARI_KOD = :C"
                           " AND TARIH >= strftime('%Y-01-01 00:00:00', 'now') ORDER BY TARIH, INCKEYNO"),
            {{QStringLiteral("C"), Busy}});
        rows = rs.recordCount();
        // Keeps rs observable so the read inside the loop is not optimised away.
        benchmark::DoNotOptimize(rs);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_Movements50kBareQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RegionalAging2000(benchmark::State &state)
{
    Fixture &f = fixture();
    int rows = 0;
    for (auto _ : state) {
        // The procedure is called through open() as an EXEC statement with a named parameter.
        RecordSet rs = f.db->open(QStringLiteral("EXEC ap_BolgeYaslandirmaListesi :PLASIYERKODU"),
            {{QStringLiteral("PLASIYERKODU"), Salesman}});
        rows = rs.recordCount();
        benchmark::DoNotOptimize(rs);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RegionalAging2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rows the list is computed from: the customers and their movements.
void BM_RegionalAging2000BareQuery(benchmark::State &state)
{
    Fixture &f = fixture();
    int rows = 0;
    for (auto _ : state) {
        // Two reads per iteration, the customers and then their joined movements; both are timed.
        RecordSet c = f.db->open(QStringLiteral("SELECT C.CARI_KOD, C.CARI_ISIM, C.IL, C.ILCE, C.KOSUL_KODU FROM"
                                                " tb_carisabit C WHERE C.PLASIYER_KODU = :P ORDER BY C.CARI_KOD"),
            {{QStringLiteral("P"), Salesman}});
        RecordSet h =
            f.db->open(QStringLiteral("SELECT H.CARI_KOD, H.VADE_TARIHI, H.BORC, H.ALACAK FROM tblcahar H"
                                      " JOIN tb_carisabit C ON C.CARI_KOD = H.CARI_KOD WHERE C.PLASIYER_KODU = :P"
                                      " ORDER BY H.CARI_KOD, H.VADE_TARIHI"),
                {{QStringLiteral("P"), Salesman}});
        // The counter reports customers (2 000), not movements, so it can be set beside the aging
        // list's row count.
        rows = c.recordCount();
        benchmark::DoNotOptimize(h);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RegionalAging2000BareQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

// Only writePdf is timed; the 1 000-row document is assembled once before the loop.
void BM_Statement1000Pdf(benchmark::State &state)
{
    Fixture &f = fixture();
    ReportDocument doc;
    doc.title = doc.heading = QStringLiteral("CARİ HESAP EKSTRESİ");
    doc.company = QStringLiteral("NORSEL OTOMOTİV");
    doc.fields = {
        {QStringLiteral("Kod        :"), Busy}, {QStringLiteral("Sayın     :"), QStringLiteral("KAYA'NIN OTO")}};
    doc.columns = {{QStringLiteral("Tarih"), 20}, {QStringLiteral("Fiş No"), 24}, {QStringLiteral("Vade Tarihi"), 20},
        {QStringLiteral("Açıklama"), 53}, {QStringLiteral("Borç"), 23, Qt::AlignRight},
        {QStringLiteral("Alacak"), 23, Qt::AlignRight}, {QStringLiteral("Bakiye"), 23, Qt::AlignRight}};
    // The balance text grows with i, e.g. i = 3 gives "3702,00", so the column widths see numbers
    // of varying length.
    for (int i = 0; i < 1000; ++i)
        doc.rows.push_back({QStringLiteral("01.02.2026"), QStringLiteral("F%1").arg(i), QStringLiteral("01.03.2026"),
            QStringLiteral("Satış Faturası"), QStringLiteral("1.234,50"), QStringLiteral("0,00"),
            QStringLiteral("%1,00").arg(i * 1234)});
    doc.summary = {{QStringLiteral("Toplam Borç"), QStringLiteral("1.234.500,00")}};
    const QString file = f.dir.filePath(QStringLiteral("statement.pdf"));
    // Each iteration overwrites the same file.
    for (auto _ : state)
        Report::writePdf(doc, file);
    // The page count is taken once, after the timed loop.
    state.counters["pages"] = Report::pageCount(doc);
}
BENCHMARK(BM_Statement1000Pdf)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // true: a QApplication on the offscreen platform, which the grid and PDF printing need.
    return runBenchmarks(argc, argv, true);
}
