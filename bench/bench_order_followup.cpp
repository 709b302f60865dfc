// The order follow-up's lists on the 1 000 000-product demo database (about
// 100 000 ERP customer-order lines): the salesman's customers' balances and
// "Sevke Hazır" from the button to the rows in the grid's model, each beside
// the very statement its procedure runs stepped on the same connection (read
// every column of every row); and the hourly watch-list check of a customer
// with 200 watched items (the arrived-items query into its window's grid).
// The database is /tmp/bayi_bench_1m.db (BAYI_BENCH_DB overrides); without it
// the benchmarks are skipped. The 200 watched items are written in a
// transaction that is rolled back at the end.

#include "core/Session.h"
#include "core/TProgramUser.h"
#include "orders/ListSheet.h"
#include "orders/OrderPages.h"
#include "orders/OrderWindows.h"
#include "server/EmbeddedDb.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QFileInfo>

#include "BenchMain.h"
#include "CaptureSql.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

QString dbPath()
{
    const QByteArray env = qgetenv("BAYI_BENCH_DB");
    return env.isEmpty() ? QStringLiteral("/tmp/bayi_bench_1m.db") : QString::fromLocal8Bit(env);
}

const QString kWatcher = QStringLiteral("120.01.001");

struct Setup
{
    std::unique_ptr<EmbeddedDb> db;
    TProgramUser user;
    ProgramSeams seams;
    std::unique_ptr<OrderPages> pages;
};

std::unique_ptr<Setup> g_setup;

Setup *setup()
{
    static bool tried = false;
    if (tried)
        return g_setup.get();
    tried = true;
    if (!QFileInfo::exists(dbPath()))
        return nullptr;
    auto s = std::make_unique<Setup>();
    s->db = std::make_unique<EmbeddedDb>(dbPath(), QStringLiteral("bench"));
    s->db->setDefaultTimeout(90);
    s->user.KullaniciTipi = 1;
    s->user.KullaniciKodu = s->user.PlasiyerKodu = s->user.CariPlasiyerKodu = QStringLiteral("PLS01");
    s->user.Plasiyermi = QStringLiteral("E");
    s->user.CariKodu = kWatcher;
    sessionState().ProgramUser = &s->user;
    sessionState().SessionActive = true;
    s->pages = std::make_unique<OrderPages>(s->seams, nullptr, nullptr, nullptr);
    Setup *p = s.get();
    s->pages->hooks.db = [p]() -> Db & { return *p->db; };
    // 200 watched items, half of them in stock
    s->db->beginTransaction();
    s->db->execute(
        QStringLiteral("DELETE FROM tb_stoktakiplistesi WHERE CARI_KODU = :C"), {{QStringLiteral("C"), kWatcher}});
    s->db->execute(QStringLiteral("INSERT INTO tb_stoktakiplistesi (CARI_KODU, STOK_KODU, MIKTAR, onay)"
                                  " SELECT :C, STOK_KODU, 2, 0 FROM (SELECT STOK_KODU FROM TB_STOKSABIT S"
                                  "  JOIN TB_STOKOZET O ON O.STOK_ID = S.STOK_ID WHERE O.BAKIYE > O.ASGARI"
                                  "  ORDER BY S.STOK_ID LIMIT 100)"
                                  " UNION ALL SELECT :C, STOK_KODU, 3, 0 FROM (SELECT STOK_KODU FROM TB_STOKSABIT S"
                                  "  JOIN TB_STOKOZET O ON O.STOK_ID = S.STOK_ID WHERE O.BAKIYE <= 0"
                                  "  ORDER BY S.STOK_ID LIMIT 100)"),
        {{QStringLiteral("C"), kWatcher}});
    g_setup = std::move(s);
    return g_setup.get();
}

// The widest statement a call runs, with its values in place.
QByteArray captureSql(const std::function<void()> &call)
{
    return captureWidestSql(g_setup->db->handle(), call);
}

int bareRun(const QByteArray &sql)
{
    sqlite3 *h = g_setup->db->handle();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bare query: %s\n", sqlite3_errmsg(h));
        std::exit(2);
    }
    int rows = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                benchmark::DoNotOptimize(sqlite3_column_int64(st, i));
                break;
            case SQLITE_FLOAT:
                benchmark::DoNotOptimize(sqlite3_column_double(st, i));
                break;
            case SQLITE_TEXT:
                benchmark::DoNotOptimize(sqlite3_column_text(st, i));
                break;
            default:
                break;
            }
        }
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

// List 0: the salesman's customers' balances; 1: "Sevke Hazır".
void press(int list)
{
    if (list == 0)
        g_setup->pages->btnSiparisBakiyeClick();
    else
        g_setup->pages->btnSevkHazirClick();
}

int gridRows(int list)
{
    return (list == 0 ? g_setup->pages->shtMusteriBakiye : g_setup->pages->shtSevkHazir)->grid->rowCount();
}

void BM_ListPage(benchmark::State &state)
{
    if (!setup()) {
        state.SkipWithError(qPrintable(QStringLiteral("no database at %1 (set BAYI_BENCH_DB)").arg(dbPath())));
        return;
    }
    const int list = int(state.range(0));
    for (auto _ : state)
        press(list);
    state.counters["rows"] = gridRows(list);
}
BENCHMARK(BM_ListPage)->Arg(0)->Arg(1)->ArgNames({"list"})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListBare(benchmark::State &state)
{
    if (!setup()) {
        state.SkipWithError(qPrintable(QStringLiteral("no database at %1 (set BAYI_BENCH_DB)").arg(dbPath())));
        return;
    }
    const int list = int(state.range(0));
    const QByteArray sql = captureSql([list] { press(list); });
    int rows = 0;
    for (auto _ : state)
        rows = bareRun(sql);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ListBare)->Arg(0)->Arg(1)->ArgNames({"list"})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WatchListCheck200(benchmark::State &state)
{
    if (!setup()) {
        state.SkipWithError(qPrintable(QStringLiteral("no database at %1 (set BAYI_BENCH_DB)").arg(dbPath())));
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        TfrmTakipListesi dlg(*g_setup->db, kWatcher);
        rows = dlg.grdTakipListesi->rowCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_WatchListCheck200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, true, {}, [] {
        if (g_setup) {
            g_setup->db->rollback();
            g_setup->pages.reset();
            sessionState().ProgramUser = nullptr;
            g_setup.reset();
        }
    });
}
