// The brand sales analysis of one salesman over a year with 200 000 sales
// invoice lines: the page's call ("EXEC ap_PlsMarkaAnaliz") against the bare
// SQLite statement returning the same rows on the same connection.

#include "server/EmbeddedDb.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Set by prepare(), which main() calls before any benchmark runs.
EmbeddedDb *g_db = nullptr;

void prepare()
{
    // Statics keep the directory and the database open for the whole process.
    static QTemporaryDir dir;
    static std::unique_ptr<EmbeddedDb> db =
        EmbeddedDb::openOrCreate(dir.filePath(QStringLiteral("f.db")), QStringLiteral("bench"));
    g_db = db.get();
    const int year = QDate::currentDate().year();
    db->beginTransaction();
    // 2 000 products spread over 40 brands by i % 40, e.g. i = 41 gets MARKA1.
    db->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999)"
                               " INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA) SELECT 'S' || i, 'ÜRÜN ' || i,"
                               " 'MARKA' || (i % 40) FROM n"));
    // 250 000 sales lines in the current year (i % 360 days from 1 January), ten per invoice
    // number; i % 5 = 4 goes to S2, so 200 000 belong to S1.
    db->execute(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 249999)"
            " INSERT INTO TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_TARIH, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP,"
            " STHAR_GCMIK, STHAR_NF, STHAR_CARIKOD, PLASIYER_KODU)"
            " SELECT 'S' || (i % 2000), 'F' || (i / 10), i % 10, DATE(:Y || '-01-01', '+' || (i % 360) || ' days')"
            " || ' 00:00:00', '1', 'C', 'F', 1 + i % 5, 10 + i % 90, 'C' || (i % 300),"
            " CASE WHEN i % 5 = 4 THEN 'S2' ELSE 'S1' END FROM n"),
        {{QStringLiteral("Y"), QString::number(year)}});
    db->commit();
}

void BM_BrandAnalysisCall(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        // Months 1 to 12, the whole year of the inserted lines.
        const RecordSet rs = g_db->open(QStringLiteral("EXEC ap_PlsMarkaAnaliz :PLASIYERKODU,:STARTMONTH,:ENDMONTH"),
            {{QStringLiteral("PLASIYERKODU"), QStringLiteral("S1")}, {QStringLiteral("STARTMONTH"), 1},
                {QStringLiteral("ENDMONTH"), 12}});
        rows = rs.recordCount();
    }
    state.counters["rows"] = rows;
}

void BM_BrandAnalysisBare(benchmark::State &state)
{
    const int year = QDate::currentDate().year();
    int rows = 0;
    for (auto _ : state) {
        // Covers the same year with explicit bounds and groups by brand, so at most 40 rows come
        // back.
        const RecordSet rs = g_db->open(
            QStringLiteral(
                "SELECT IFNULL(K.MARKA, '') AS marka, ROUND(SUM(H.STHAR_GCMIK * H.STHAR_NF), 2) AS satis_tutari"
                " FROM TBLSTHAR H JOIN TB_STOKSABIT K ON K.STOK_KODU = H.STOK_KODU"
                " WHERE H.STHAR_FTIRSIP = '1' AND H.STHAR_GCKOD = 'C' AND H.STHAR_TARIH BETWEEN :BAS AND :BIT"
                " AND H.PLASIYER_KODU = :PLS GROUP BY IFNULL(K.MARKA, '') ORDER BY satis_tutari DESC"),
            {{QStringLiteral("PLS"), QStringLiteral("S1")},
                {QStringLiteral("BAS"), QStringLiteral("%1-01-01").arg(year)},
                {QStringLiteral("BIT"), QStringLiteral("%1-12-31 23:59:59").arg(year)}});
        rows = rs.recordCount();
    }
    state.counters["rows"] = rows;
}

} // namespace

// No UseRealTime here, so the reported times are CPU times, each run lasting at least 2 s.
BENCHMARK(BM_BrandAnalysisCall)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BrandAnalysisBare)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Unlike the other benchmarks, main creates no Qt application object and does not report
// unrecognised arguments; prepare() runs before the flags are read.
int main(int argc, char **argv)
{
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
