// Quick order of 500 pasted lines on the 1 000 000-product database: from the
// pasted text to the filled preview (parsing, ap_HizliSiparisBul, the rules),
// and adding the accepted lines to the basket in one transaction.
//
// The database is /tmp/bayi_bench_1m.db (BAYI_BENCH_DB overrides), as for
// bench_search; it is built on first use.

#include "basket/QuickOrder.h"
#include "core/TProgramUser.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

EmbeddedDb &database()
{
    static std::unique_ptr<EmbeddedDb> db = [] {
        const QByteArray env = qgetenv("BAYI_BENCH_DB");
        const QString file = env.isEmpty() ? QStringLiteral("/tmp/bayi_bench_1m.db") : QString::fromLocal8Bit(env);
        if (!QFileInfo::exists(file)) {
            DemoOptions o;
            o.products = 1000000;
            DemoData::generate(file, o);
        }
        // opened with the schema check: a database made before the OEM index gets it
        return std::make_unique<EmbeddedDb>(file, QStringLiteral("bench"));
    }();
    return *db;
}

const TProgramUser &dealer()
{
    static TProgramUser u;
    if (u.CariKodu.isEmpty()) {
        u.KullaniciKodu = u.CariKodu = QString::fromLatin1(DemoData::Users::Dealer);
        u.Plasiyermi = QStringLiteral("H");
        u.TerninalNo = 1;
    }
    return u;
}

// 500 lines spread over the catalogue: four in five by stock code, typed in
// lower case, the fifth by manufacturer code; mixed separators.
const QString &pasted()
{
    static const QString text = [] {
        RecordSet rs = database().open(QStringLiteral("SELECT STOK_KODU, URETICI_KODU FROM TB_STOKSABIT"
                                                      " WHERE STOK_ID % 1999 = 7 ORDER BY STOK_ID LIMIT 500"));
        QStringList lines {QStringLiteral("Stok Kodu;Miktar")};
        const char *seps[] = {";", "\t", " ", ","};
        for (int i = 0; i < rs.recordCount(); ++i) {
            const QString code = i % 5 == 4 && !rs.text(i, 1).isEmpty() ? rs.text(i, 1) : rs.text(i, 0).toLower();
            lines << code + QString::fromLatin1(seps[i % 4]) + QString::number(1 + i % 7);
        }
        return lines.join(u'\n');
    }();
    return text;
}

void clearBasket()
{
    database().execute(
        QStringLiteral("DELETE FROM tb_sepet WHERE cari_kodu = :C"), {{QStringLiteral("C"), dealer().CariKodu}});
}

void BM_QuickOrderPreview500(benchmark::State &state)
{
    const QString &text = pasted();
    clearBasket();
    qsizetype found = 0;
    for (auto _ : state) {
        const QuickOrderList list = ParseQuickOrder(text);
        const QList<QuickOrderRow> rows = QuickOrder(database(), dealer()).preview(list, true);
        found = std::count_if(rows.begin(), rows.end(), [](const QuickOrderRow &r) { return !r.chosen.isEmpty(); });
        benchmark::DoNotOptimize(rows);
    }
    state.counters["found"] = double(found);
}

void BM_QuickOrderAdd500(benchmark::State &state)
{
    const QuickOrderList list = ParseQuickOrder(pasted());
    const QList<QuickOrderRow> rows = QuickOrder(database(), dealer()).preview(list, true);
    int written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearBasket();
        state.ResumeTiming();
        written = QuickOrder(database(), dealer()).addToBasket(rows);
    }
    clearBasket();
    state.counters["lines"] = written;
}

} // namespace

BENCHMARK(BM_QuickOrderPreview500)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QuickOrderAdd500)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, false);
}
