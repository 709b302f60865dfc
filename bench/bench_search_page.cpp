// The search page end to end on the 1 000 000-product demo database: from
// actBulExecute to the rows in the result grid's model (search procedure,
// grid model, log row) for a part-number fragment, a product-name word and a
// broad group search of about 100 000 rows.
// The database is /tmp/bayi_bench_1m.db (BAYI_BENCH_DB overrides); without it
// the benchmarks are skipped. The log rows written are rolled back.

#include "app/AppState.h"
#include "app/Program.h"
#include "app/TfrmListeMain.h"
#include "catalogue/SearchPage.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "widgets/DataGrid.h"
#include "widgets/DataGridModel.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

QString dbPath()
{
    const QByteArray env = qgetenv("BAYI_BENCH_DB");
    return env.isEmpty() ? QStringLiteral("/tmp/bayi_bench_1m.db") : QString::fromLocal8Bit(env);
}

struct Page
{
    QTemporaryDir dir;
    std::unique_ptr<EmbeddedDb> db;
    std::unique_ptr<TfrmListeMain> w;
    SearchPage *page = nullptr;
};

// Made on first use and destroyed in main() while the application still exists.
std::unique_ptr<Page> g_page;
bool g_pageTried = false;

Page *page()
{
    if (g_pageTried)
        return g_page.get();
    g_pageTried = true;
    g_page = []() -> std::unique_ptr<Page> {
        if (!QFileInfo::exists(dbPath()))
            return nullptr;
        auto p = std::make_unique<Page>();
        SetSettingsFolder(p->dir.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, p->dir.path());
        EmbeddedDb::Options o;
        o.createSchema = false;
        p->db = std::make_unique<EmbeddedDb>(dbPath(), QStringLiteral("bench"), o);
        p->db->beginTransaction(); // the log rows are not kept
        p->w = std::make_unique<TfrmListeMain>();
        TProgramUser &u = ProgramUser();
        u.KullaniciTipi = 0;
        u.KullaniciKodu = QString::fromLatin1(DemoData::Users::Dealer);
        u.CariKodu = u.KullaniciKodu;
        u.Plasiyermi = QStringLiteral("H");
        u.TerninalNo = 1;
        u.Aramayapsin = true;
        Properties().DorvinHost = true;
        EmbeddedDb *db = p->db.get();
        ProgramOptions options;
        options.db = [db]() -> Db & { return *db; };
        p->page = composeProgram(*p->w, options).searchPage;
        p->w->ShowPage(p->w->tabArama);
        return p;
    }();
    return g_page.get();
}

void run(benchmark::State &state, const QString &metin, const QString &grup)
{
    Page *p = page();
    if (!p) {
        state.SkipWithError(qPrintable(QStringLiteral("no database at %1 (set BAYI_BENCH_DB)").arg(dbPath())));
        return;
    }
    p->page->actTemizleExecute();
    p->page->edtHizliArama->setText(metin);
    p->page->edtGrupKodu->setText(grup);
    int rows = 0;
    for (auto _ : state) {
        p->page->actBulExecute();
        rows = p->page->grdArama->view()->model()->rowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}

void BM_PagePartFragment(benchmark::State &state)
{
    run(state, QStringLiteral("678809"), {});
}
void BM_PageNameWord(benchmark::State &state)
{
    run(state, QStringLiteral("ISITMALI"), {});
}
void BM_PageBroadGroup(benchmark::State &state)
{
    run(state, {}, QStringLiteral("05"));
}

BENCHMARK(BM_PagePartFragment)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_PageNameWord)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_PageBroadGroup)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    if (!QFileInfo::exists(dbPath()))
        std::fprintf(stderr, "bench_search_page: %s not found; set BAYI_BENCH_DB or build it with bench_search\n",
            qPrintable(dbPath()));
    return runBenchmarks(argc, argv, true, {}, [] {
        if (g_page) {
            g_page->db->rollback();
            g_page.reset();
        }
    });
}
