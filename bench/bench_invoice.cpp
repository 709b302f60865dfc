// The invoice window on an invoice of 300 lines: printed to PDF, and opened
// (the window's three statements through the statement adapter, and the window
// filled) beside the bare statements reading the same rows.

#include "finance/TFrmFaturaDetay.h"
#include "finance/TFrmFaturaDetayData.h"
#include "finance/TFrmFaturaDetayPrint.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QTemporaryDir>

#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Customer code the inserted invoice belongs to.
const QString Dealer = QStringLiteral("120.01.001");
const QString Number = QStringLiteral("FBENCH000000300");
// The invoice's date; header, lines and lookup all use this exact value.
const QDateTime Date(QDate(2026, 6, 1), QTime(0, 0));

// A demo database of 3 000 products plus one 300-line invoice, built once through fixture() and
// shared by the four benchmarks.
struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<EmbeddedDb> db;

    Fixture()
    {
        const QString file = dir.filePath(QStringLiteral("invoice-bench.db"));
        DemoOptions options;
        options.products = 3000;
        DemoData::generate(file, options);
        db = std::make_unique<EmbeddedDb>(file, QStringLiteral("bench"));
        db->beginTransaction();
        // One parameter set serves all three inserts; each statement uses only the names it needs.
        const Params key {{QStringLiteral("NO"), Number}, {QStringLiteral("C"), Dealer}, {QStringLiteral("T"), Date}};
        // The header declares 300 lines and fixed totals; these are not recomputed from the lines.
        db->execute(QStringLiteral("INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI,"
                                   " FATKALEM_ADEDI, BRUTTUTAR, SAT_ISKT, KDV, GENELTOPLAM, ODEMEGUNU) VALUES"
                                   " (0, '1', :NO, :C, :T, 2, 300, 150000, 30000, 24000, 144000, 30)"),
            key);
        // 300 lines of different products, in the order of SIRA
        db->execute(QStringLiteral("INSERT INTO TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_TARIH, STHAR_FTIRSIP,"
                                   " STHAR_GCKOD, STHAR_BGTIP, STHAR_GCMIK, STHAR_BF, STHAR_NF, STHAR_SATISK,"
                                   " STHAR_SATISK2, STHAR_ACIKLAMA, SUBE_KODU)"
                                   " SELECT STOK_KODU, :NO, ROW_NUMBER() OVER (ORDER BY STOK_ID DESC), :T, '1', 'C',"
                                   " 'F', 1 + STOK_ID % 5, 100 + STOK_ID % 400, 80 + STOK_ID % 300, 0.0002, 5, :C, 0"
                                   " FROM TB_STOKSABIT ORDER BY STOK_ID DESC LIMIT 300"),
            key);
        // One row of extra fields for the same invoice.
        db->execute(QStringLiteral("INSERT INTO TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK1, ACIK2) VALUES"
                                   " (0, '1', :NO, :C, '12 KOLİ', 'KARGO')"),
            key);
        db->commit();
        // ANALYZE runs after the commit so planner statistics include the invoice rows.
        db->execute(QStringLiteral("ANALYZE"));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The invoice the window and the loader look up: number, customer, date and a display name.
const InvoiceRef Ref {Number, Dealer, Date, QStringLiteral("ÖZKAN OTO")};

void BM_Invoice300Pdf(benchmark::State &state)
{
    Fixture &f = fixture();
    // Loaded once, outside the loop; each iteration times building the print layout, writing the
    // PDF and counting pages.
    const FaturaDetay::Document d = FaturaDetay::load(*f.db, Ref);
    const QString file = f.dir.filePath(QStringLiteral("invoice.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const InvoicePrint p = InvoiceReport::build(d);
        InvoiceReport::writePdf(p, file);
        pages = InvoiceReport::pageCount(p);
    }
    state.counters["lines"] = double(d.lines.recordCount());
    state.counters["pages"] = pages;
}
// Five repetitions, reporting only their aggregates.
BENCHMARK(BM_Invoice300Pdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// The window's statements: header, lines with the calculated first discount, extra fields.
void BM_Invoice300Queries(benchmark::State &state)
{
    Fixture &f = fixture();
    int lines = 0;
    for (auto _ : state) {
        // Loading the three statements is the timed work here.
        const FaturaDetay::Document d = FaturaDetay::load(*f.db, Ref);
        lines = d.lines.recordCount();
        benchmark::DoNotOptimize(d);
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_Invoice300Queries)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same, then every box and the line grid filled.
void BM_Invoice300Window(benchmark::State &state)
{
    Fixture &f = fixture();
    int lines = 0;
    for (auto _ : state) {
        // A new window is created and destroyed in each iteration, so construction and teardown
        // are timed too.
        TFrmFaturaDetay frm(*f.db);
        frm.FaturaNo = Ref.belgeNo;
        frm.CariKodu = Ref.cariKodu;
        frm.fTarih = Ref.tarih;
        frm.FormShow();
        lines = frm.grdFaturaDetayView->rowCount();
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_Invoice300Window)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rows the window shows, read with plain SQLite statements on the same connection.
void BM_Invoice300BareStatements(benchmark::State &state)
{
    Fixture &f = fixture();
    // The same parameter set as the fixture's inserts, so the bare statements find the same rows.
    const Params key {{QStringLiteral("NO"), Number}, {QStringLiteral("C"), Dealer}, {QStringLiteral("T"), Date}};
    int lines = 0;
    for (auto _ : state) {
        RecordSet h = f.db->open(QStringLiteral("SELECT C.CARI_KOD, C.CARI_ISIM, C.ADRES1, C.IL, C.ILCE,"
                                                " F.GENELTOPLAM - F.KDV AS ARATOPLAM, F.* FROM TBLFATUIRS F"
                                                " JOIN tb_carisabit C ON C.CARI_KOD = F.CARI_KODU"
                                                " WHERE F.FATIRS_NO = :NO AND F.CARI_KODU = :C AND F.TARIH = :T"),
            key);
        // Reads the lines in SIRA order, matched on the customer code stored in STHAR_ACIKLAMA.
        RecordSet l = f.db->open(
            QStringLiteral("SELECT H.STOK_KODU, S.STOK_ADI, S.URETICI_KODU, H.STHAR_GCMIK, H.STHAR_BF, H.STHAR_NF,"
                           " H.STHAR_SATISK, H.STHAR_SATISK2, H.STRA_SATISK3, H.STRA_SATISK4, H.STRA_SATISK5,"
                           " H.STRA_SATISK6, H.STHAR_GCMIK * H.STHAR_BF, H.STHAR_GCMIK * H.STHAR_NF,"
                           " H.STHAR_SATISK * 100000 FROM TBLSTHAR H JOIN TB_STOKSABIT S ON S.STOK_KODU = H.STOK_KODU"
                           " WHERE H.STHAR_FTIRSIP = '1' AND H.STHAR_GCKOD = 'C' AND H.STHAR_BGTIP = 'F'"
                           " AND H.FISNO = :NO AND H.SUBE_KODU = 0 AND H.STHAR_ACIKLAMA = :C ORDER BY H.SIRA"),
            key);
        RecordSet e = f.db->open(QStringLiteral("SELECT ACIK1, ACIK2, ACIK3, ACIK4 FROM TBLFATUEK WHERE SUBE_KODU = 0"
                                                " AND FKOD = '1' AND FATIRSNO = :NO AND CKOD = :C"),
            key);
        // The counter reports the lines read; the header and extra-field results are only kept
        // observable.
        lines = l.recordCount();
        benchmark::DoNotOptimize(h);
        benchmark::DoNotOptimize(e);
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_Invoice300BareStatements)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // true: a QApplication on the offscreen platform, needed for the window and PDF printing.
    return runBenchmarks(argc, argv, true);
}
