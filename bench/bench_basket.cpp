// Opening a basket of 500 lines through ap_Sepet (prices, stock states, totals).

#include "db/Params.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A demo database with today fixed at 2025-01-15, so generated dates do not depend on the day the
// benchmark runs.
struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<EmbeddedDb> db;

    Fixture()
    {
        const QString file = dir.filePath(QStringLiteral("basket-bench.db"));
        DemoOptions options;
        options.products = 3000;
        options.today = QDate(2025, 1, 15);
        DemoData::generate(file, options);
        db = std::make_unique<EmbeddedDb>(file, QStringLiteral("bench"));
        const QString cari = QString::fromLatin1(DemoData::Users::Dealer);
        // Clears the dealer's basket first, so the 500 lines inserted next are the only ones
        // ap_Sepet sees.
        db->execute(QStringLiteral("DELETE FROM tb_sepet WHERE cari_kodu = :C"), {{QStringLiteral("C"), cari}});
        // 500 distinct products, every fifth with a salesman's extra discount, every seventh unticked
        db->execute(QStringLiteral("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu,"
                                   " terminal_no, cep_isk, kayit_id, sp_not, OZELFIYAT, sp_onay)"
                                   " SELECT :C, STOK_KODU, 1 + STOK_ID % 4, 'H', '', 1,"
                                   " CASE WHEN STOK_ID % 5 = 0 THEN 3 ELSE 0 END, :C, '', 0,"
                                   " CASE WHEN STOK_ID % 7 = 0 THEN 0 ELSE 1 END"
                                   " FROM TB_STOKSABIT ORDER BY STOK_ID LIMIT 500"),
            {{QStringLiteral("C"), cari}});
    }
};

void BM_OpenBasket500(benchmark::State &state)
{
    // Built on the first call, before the timed loop, and kept for every later run of this
    // benchmark.
    static Fixture f;
    const QString cari = QString::fromLatin1(DemoData::Users::Dealer);
    int rows = 0;
    for (auto _ : state) {
        // The parameters are rebuilt inside the loop, so their construction is part of the
        // measured time.
        ProcParams p;
        p.addIn(QStringLiteral("@CARIKOD"), cari)
            .addIn(QStringLiteral("@PLASIYERMI"), QStringLiteral("H"))
            .addIn(QStringLiteral("@PLASIYERKODU"), QString())
            .addIn(QStringLiteral("@TERMINALNO"), 1)
            .addIn(QStringLiteral("@TUMU"), true)
            .addOut(QStringLiteral("@BRUTTUTAR"), QMetaType::Double)
            .addOut(QStringLiteral("@SATIRISK"), QMetaType::Double)
            .addOut(QStringLiteral("@TOPLAMISK"), QMetaType::Double)
            .addOut(QStringLiteral("@KDV"), QMetaType::Double);
        // Four double outputs come back beside the rows: gross, line discount, total discount and
        // VAT.
        RecordSet rs = f.db->callProc(QStringLiteral("ap_Sepet"), p, 90);
        rows = rs.recordCount();
        // Keeps rs observable so the call is not optimised away.
        benchmark::DoNotOptimize(rs);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenBasket500)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // false: only a QCoreApplication, since nothing here draws or prints.
    return runBenchmarks(argc, argv, false);
}
