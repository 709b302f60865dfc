// The data grid on a 100 000-row result: replacing the result must not depend
// on how expensive the columns are to format (nothing is formatted up front),
// one screenful of cells through data() as the view asks for them, and a
// header-click sort.
#include "widgets/DataGrid.h"

// GridColumn is filled with designated initialisers; the members left out keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "widgets/DataGridModel.h"
#include "widgets/StockIcons.h"

#include <QApplication>
#include <QTableView>

#include "BenchMain.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Rows = 100000;
constexpr int ScreenRows = 40;

const RecordSet &bigResult()
{
    // Built once on first use and shared by all three benchmarks.
    static const RecordSet rs = [] {
        static const QStringList states {u"1VAR"_s, u"2KRT"_s, u"3YOL"_s, u"3ARA"_s, u"3MAL"_s, u"4SU"_s, u"5YOK"_s};
        RecordSet r;
        r.setColumns({u"STOK_KODU"_s, u"STOK_ADI"_s, u"MARKA"_s, u"STOK_DURUM"_s, u"STOK_BAKIYE"_s, u"LISTE_FIAT"_s,
            u"NETMALIYET"_s, u"KDVNETMALIYET"_s, u"KAMPANYA"_s, u"TARIH"_s});
        r.reserveRows(Rows);
        for (int i = 0; i < Rows; ++i) {
            // i * 7919 % Rows scatters the codes, so code order differs from row order; e.g. i =
            // 13 gives "ST-002947".
            r.addText(u"ST-%1"_s.arg(i * 7919 % Rows, 6, 10, QChar(u'0')));
            r.addText(u"Ürün adı %1 fren balatası"_s.arg(i % 977));
            r.addText(u"MARKA %1"_s.arg(i % 41));
            r.addText(states[i % states.size()]);
            // Balances run from -50 to 249, so both background colours below occur.
            r.addInt(i % 300 - 50);
            r.addFloat(100 + (i % 1000) * 1.37);
            r.addFloat(80 + (i % 1000) * 1.11);
            r.addFloat(96 + (i % 1000) * 1.33);
            // KAMPANYA is 1 on every 13th row; the row style in BM_ScreenfulOfCells colours those
            // rows.
            r.addInt(i % 13 == 0);
            r.addDateTime(QDateTime(QDate(2026, 1, 1).addDays(i % 365), QTime(0, 0)));
            r.endRow();
        }
        return r;
    }();
    return rs;
}

// heavy: every column also carries callbacks that cost real work per cell
std::vector<GridColumn> columns(bool heavy)
{
    std::vector<GridColumn> c {
        {.field = u"STOK_KODU"_s, .caption = u"STOK KODU"_s, .name = u"kod"_s},
        {.field = u"STOK_ADI"_s, .caption = u"ÜRÜN ADI"_s, .name = u"ad"_s},
        {.field = u"MARKA"_s, .caption = u"TEDARİKÇİ"_s, .name = u"marka"_s},
        {.field = u"STOK_DURUM"_s,
            .caption = u"STOK DURUMU"_s,
            .name = u"durum"_s,
            .icon = [](const RecordSet &rs, int row) { return StockIcons::icon(rs.text(row, 3)); },
            .hint = [](const RecordSet &rs, int row) { return StockIcons::hint(rs.text(row, 3)); }},
        {.field = u"STOK_BAKIYE"_s,
            .caption = u"BAKİYE"_s,
            .displayFormat = u",0.;-,0."_s,
            .name = u"bakiye"_s,
            .background = [](const RecordSet &rs, int row) -> std::optional<QColor> {
                // Colours by the balance in column 4: green above zero, red otherwise.
                return rs.real(row, 4) > 0 ? QColor(0x79, 0xFF, 0x79) : QColor(0xFF, 0x5B, 0x5B);
            }},
        {.field = u"LISTE_FIAT"_s,
            .caption = u"LİSTE FİYATI"_s,
            .displayFormat = u",0.00;-,0.00"_s,
            .name = u"liste"_s},
        {.field = u"NETMALIYET"_s,
            .caption = u"NET MALİYET"_s,
            .displayFormat = u",0.00 TL;-,0.00 TL"_s,
            .name = u"net"_s},
        {.field = u"KDVNETMALIYET"_s,
            .caption = u"KDV DAHİL"_s,
            .displayFormat = u",0.00 TL;-,0.00 TL"_s,
            .name = u"kdv"_s},
        {.field = u"TARIH"_s, .caption = u"TARİH"_s, .displayFormat = u"date"_s, .name = u"tarih"_s},
    };
    // Heavy adds six computed columns, 15 in all, matching the label of BM_SetRecordSet.
    if (heavy)
        for (int i = 0; i < 6; ++i)
            c.push_back({.caption = u"HESAP %1"_s.arg(i),
                .name = u"hesap%1"_s.arg(i),
                .text = [](const RecordSet &rs, int row) -> QString {
                    // Each computed cell reads columns 5 and 6 and formats the result to four
                    // decimals.
                    return FormatFloat(u",0.0000"_s, rs.real(row, 5) * rs.real(row, 6) / 3.0);
                }});
    return c;
}

// Arg 0 uses the 9 plain columns, Arg 1 the heavy set; comparing the two shows whether replacing
// the rows costs more with expensive columns.
void BM_SetRecordSet(benchmark::State &state)
{
    DataGrid grid;
    grid.setColumns(columns(state.range(0) != 0));
    for (auto _ : state) {
        // A fresh RecordSet is made outside the timed part, so only setRecordSet is measured.
        state.PauseTiming();
        RecordSet copy = bigResult();
        state.ResumeTiming();
        grid.setRecordSet(std::move(copy));
    }
    state.SetLabel(state.range(0) ? "15 columns, 6 computed" : "9 columns");
}
BENCHMARK(BM_SetRecordSet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// what the delegate asks for each visible cell
void BM_ScreenfulOfCells(benchmark::State &state)
{
    DataGrid grid;
    grid.setColumns(columns(state.range(0) != 0));
    grid.setRecordSet(bigResult());
    // Adds a per-row background callback, so BackgroundRole also calls user code.
    grid.setRowStyle([](const RecordSet &rs, int row) -> std::optional<QColor> {
        if (rs.integer(row, 8) > 0)
            return QColor(0xC6, 0xFF, 0xC6);
        return std::nullopt;
    });
    const DataGridModel *m = grid.model();
    // Seven roles per cell, the ones listed as asked for by the delegate.
    const int roles[] = {Qt::DisplayRole, Qt::DecorationRole, Qt::CheckStateRole, Qt::TextAlignmentRole,
        Qt::ForegroundRole, Qt::BackgroundRole, Qt::FontRole};
    int top = 0;
    for (auto _ : state) {
        for (int r = top; r < top + ScreenRows; ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                for (int role : roles)
                    benchmark::DoNotOptimize(m->data(m->index(r, c), role));
        // Moves 4099 rows per iteration, wrapping below Rows - ScreenRows, so screens land across
        // the whole result: 0, 4099, 8198 and so on.
        top = (top + 4099) % (Rows - ScreenRows);
    }
    // Items are cells, 40 rows times the column count, per iteration.
    state.SetItemsProcessed(state.iterations() * ScreenRows * m->columnCount());
}
BENCHMARK(BM_ScreenfulOfCells)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SortByHeader(benchmark::State &state)
{
    DataGrid grid;
    grid.setColumns(columns(false));
    grid.setRecordSet(bigResult());
    // Arg 1 sorts the text column STOK_ADI, Arg 5 the number column LISTE_FIAT.
    const int column = int(state.range(0));
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        grid.view()->sortByColumn(column, order);
        // The order alternates, so each iteration sorts in the opposite order to the previous one.
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    state.SetLabel(column == 1 ? "text" : "number");
}
BENCHMARK(BM_SortByHeader)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // true: a QApplication on the offscreen platform, needed to create the widgets.
    return runBenchmarks(argc, argv, true);
}
