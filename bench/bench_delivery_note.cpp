// Gathering 500 open order lines of one customer and turning them into one
// delivery note on the embedded ERP (list, note, order lines, waiting copies).

#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "erp/EmbeddedErp.h"
#include "erp/ErpSession.h"
#include "ordertools/OpenOrderLines.h"
#include "ordertools/OrderToolsSql.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A template database built once; each iteration works on a copy, because creating a note writes
// to the database and a second run on the same file would find the lines already used.
struct Fixture
{
    QTemporaryDir dir;
    QString templateFile;
    TProperties props;
    TProgramUser user;

    Fixture()
    {
        templateFile = dir.filePath(QStringLiteral("note-bench.db"));
        DemoOptions options;
        options.products = 3000;
        options.today = QDate(2025, 1, 15);
        DemoData::generate(templateFile, options);
        EmbeddedDb db(templateFile, QStringLiteral("bench"));
        const QString cari = QString::fromLatin1(DemoData::Users::Dealer);
        // 500 open lines in 10 orders of the demo dealer, each with stock
        for (int o = 0; o < 10; ++o) {
            // Order numbers are 'B' followed by 14 zero-padded digits, e.g. o = 0 gives
            // "B00000000000001"; the benchmark later selects its lines by that leading B.
            const QString no = QStringLiteral("B%1").arg(o + 1, 14, 10, QLatin1Char('0'));
            db.execute(QStringLiteral("INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI)"
                                      " VALUES (0, '6', :N, :C, '2025-01-10 10:00:00', 2)"),
                {{QStringLiteral("N"), no}, {QStringLiteral("C"), cari}});
            // OFFSET o * 50 gives each order 50 different products, so the ten orders cover 500
            // distinct products with quantity 2 each.
            db.execute(
                QStringLiteral("INSERT INTO TBLSIPATRA (FISNO, STHAR_FTIRSIP, STOK_KODU, STRA_SIPKONT, SUBE_KODU,"
                               " STHAR_TARIH, STHAR_HTUR, STHAR_GCKOD, STHAR_GCMIK, STHAR_GCMIK2, STHAR_BF,"
                               " STHAR_NF, STHAR_ACIKLAMA, STHAR_CARIKOD)"
                               " SELECT :N, '6', STOK_KODU, STOK_ID, 0, '2025-01-10 10:00:00', 'H', 'C', 2, 2,"
                               " 100, 80, :C, :C FROM TB_STOKSABIT ORDER BY STOK_ID LIMIT 50 OFFSET :O"),
                {{QStringLiteral("N"), no}, {QStringLiteral("C"), cari}, {QStringLiteral("O"), o * 50}});
        }
        // 1000 in depot 0 for every product, so every selected line has stock to deliver.
        db.execute(QStringLiteral("UPDATE TB_STOKDEPO SET BAKIYE = 1000 WHERE DEPO_KODU = 0"));
        props.AktarimSirketi = QStringLiteral("NORSEL");
        props.SeriOtomatik = true;
        user.MerkantUser = QStringLiteral("NETSIS");
        user.MerkantPassword = QStringLiteral("1234");
        // The session keeps pointers to the fixture's members; the fixture is static, so they stay
        // valid through all runs.
        sessionState().Properties = &props;
        sessionState().ProgramUser = &user;
    }
};

void BM_DeliveryNote500(benchmark::State &state)
{
    static Fixture f;
    const QString cari = QString::fromLatin1(DemoData::Users::Dealer);
    int lines = 0;
    int run = 0;
    for (auto _ : state) {
        // Copying the template, opening it and installing the kernel factory are kept out of the
        // measured time.
        state.PauseTiming();
        const QString file = f.dir.filePath(QStringLiteral("run%1.db").arg(run++));
        QFile::copy(f.templateFile, file);
        auto db = std::make_unique<EmbeddedDb>(file, QStringLiteral("bench"));
        db->setDefaultTimeout(60);
        EmbeddedDb *d = db.get();
        // The factory captures a raw pointer to this run's database, so it is cleared before that
        // database is destroyed.
        setErpKernelFactory([d] { return std::make_unique<EmbeddedErp>(*d); });
        state.ResumeTiming();

        OpenOrderLines::IrsaliyeGirdi g;
        // Open lines of the dealer in branch 0; only rows whose FISNO starts with 'B', the orders
        // inserted above, are selected.
        g.satirlar = db->open(SqlBirlestirmeCari,
            {{QStringLiteral("CKOD1"), cari}, {QStringLiteral("CKOD2"), cari}, {QStringLiteral("SUBE_KODU"), 0}});
        for (int i = 0; i < g.satirlar.recordCount(); ++i)
            if (g.satirlar.text(i, g.satirlar.columnIndex(u"FISNO")).startsWith(u'B'))
                g.secili << i;
        g.cariKodu = cari;
        g.seriNo = QStringLiteral("A");
        g.tarih = QDate(2025, 1, 15);
        OpenOrderLines::irsaliyeOlustur(*db, g);
        // Counts the selected lines that now have a positive KESILECEKMIK; this counting is inside
        // the timed part.
        lines = 0;
        for (int i : std::as_const(g.secili))
            lines += g.satirlar.real(i, g.satirlar.columnIndex(u"KESILECEKMIK")) > 0 ? 1 : 0;

        state.PauseTiming();
        setErpKernelFactory({});
        // The database is closed before its file is removed.
        db.reset();
        QFile::remove(file);
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}
// Three iterations, each on its own copy run0.db to run2.db.
BENCHMARK(BM_DeliveryNote500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, false);
}
