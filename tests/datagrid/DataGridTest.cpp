/*
 * Exercises the data grid from the outside: cell text, roles and colours through its model,
 * sorting and current-row tracking, signals from mouse and keyboard input, layout saving, footers
 * and workbook export. Each test builds a grid from the shared fixture, setting columns before the
 * record set, and checks values worked out from the fixture's per-row formulas. The helpers below
 * take record rows and turn them into view rows through viewRow, so they read the same record
 * whatever sort the view has. Export tests read the written workbook back with the unzip tool and
 * skip those checks when it is not installed.
 */
#include "GridFixture.h"

// GridColumn is filled with designated initialisers; the members left out keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "TestPrompter.h"
#include "widgets/DataGridModel.h"
#include "widgets/GridStyle.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Text form of one role of a cell; an invalid value becomes an empty string, so NULL, icon-only
// and missing-field cells all compare equal to QString().
QString cell(const DataGrid &g, int row, const QString &column, int role = Qt::DisplayRole)
{
    const DataGridModel *m = g.model();
    return m->data(m->index(m->viewRow(row), g.columnIndex(column)), role).toString();
}

// Same lookup as cell but keeps the QVariant, so a test can tell an unset role (invalid) from an
// empty one and read colours, icons and check states.
QVariant cellData(const DataGrid &g, int row, const QString &column, int role)
{
    const DataGridModel *m = g.model();
    return m->data(m->index(m->viewRow(row), g.columnIndex(column)), role);
}

// Fixture grid with the default columns and the given number of formula-built rows.
std::unique_ptr<DataGrid> makeGrid(int rows)
{
    auto g = std::make_unique<DataGrid>();
    g->setColumns(stockColumns());
    g->setRecordSet(stockRows(rows));
    return g;
}

// Record row shown at each view row, in view order; identity while unsorted, the sort's
// permutation afterwards.
QList<int> recordOrder(const DataGrid &g)
{
    QList<int> out;
    for (int v = 0; v < g.rowCount(); ++v)
        out << g.model()->recordRow(v);
    return out;
}

// Pipes one archive member to stdout with unzip -p; if the process does not finish within ten
// seconds the result is an empty array.
QByteArray unzipEntry(const QString &file, const QString &entry)
{
    QProcess p;
    p.start(u"unzip"_s, {u"-p"_s, file, entry});
    if (!p.waitForFinished(10000))
        return {};
    return p.readAllStandardOutput();
}

} // namespace

TEST(DataGridModel, PassesTheModelTesterThroughResetsAndSorts)
{
    DataGrid g;
    // Fatal mode stops the test at the first broken model rule; the tester watches every reset and
    // sort below, including a column reset with rows present, a drop to zero rows and a return to
    // a thousand.
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    g.setColumns(stockColumns());
    g.setRecordSet(stockRows(1000));
    EXPECT_EQ(g.rowCount(), 1000);
    g.view()->sortByColumn(g.columnIndex(u"grdAramaViewBakiye"_s), Qt::DescendingOrder);
    g.view()->sortByColumn(g.columnIndex(u"grdAramaViewMarka"_s), Qt::AscendingOrder);
    g.setRecordSet(stockRows(10));
    g.setRecordSet(RecordSet());
    EXPECT_EQ(g.rowCount(), 0);
    g.setRecordSet(stockRows(1000));
    g.setColumns(stockColumns());
    EXPECT_EQ(g.rowCount(), 1000);
}

// Cells in the Turkish locale by the column's format; computed, icon and
// check-box columns; NULL and missing fields as empty cells.
TEST(DataGridModel, FormatsCellsByColumn)
{
    auto g = makeGrid(20);
    struct Case
    {
        int row;
        QString column;
        QString text;
    };
    // Expected texts follow the fixture formulas: list price 1234.5 + r*10.25 gives 1234.5 and
    // 1244.75 for rows 0 and 1; net cost 999.995 - (r%5)*100.125 gives 999.995 and 899.87; balance
    // (r*37)%250-20 gives -20 for row 0 and 259%250-20 = -11 for row 7; row 10 has a NULL balance
    // because 10%11 == 10; brands repeat every five rows, so row 3 gets the fourth.
    const QList<Case> cases {
        {0, u"grdAramaViewListeFiyati"_s, u"1.234,50"_s},
        {1, u"grdAramaViewListeFiyati"_s, u"1.244,75"_s},
        {0, u"grdAramaViewNetMaliyet"_s, u"1.000,00 TL"_s}, // 999.995 rounds half away from zero
        {1, u"grdAramaViewNetMaliyet"_s, u"899,87 TL"_s},
        {0, u"grdAramaViewBakiye"_s, u"-20"_s},
        {10, u"grdAramaViewBakiye"_s, QString()}, // NULL
        {7, u"grdAramaViewBakiye"_s, u"-11"_s},
        {0, u"grdTarih"_s, u"01.01.2026"_s},
        {3, u"grdAramaViewMarka"_s, u"SACHS"_s},
        {0, u"grdHesap"_s, u"ST-000000 / BOSCH"_s},
        {0, u"grdAramaViewStokDurumu"_s, QString()}, // icon only
        {0, u"grdSecim"_s, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cell(*g, c.row, c.column), c.text) << c.column.toStdString() << " row " << c.row;

    // Only the horizontal bits are compared, so any vertical alignment the model adds is ignored;
    // the number column is right-aligned, text left, the icon column centred.
    const auto align = [&](const QString &col) {
        return cellData(*g, 0, col, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(align(u"grdAramaViewListeFiyati"_s), Qt::AlignRight);
    EXPECT_EQ(align(u"grdAramaViewstokkodu"_s), Qt::AlignLeft);
    EXPECT_EQ(align(u"grdAramaViewStokDurumu"_s), Qt::AlignHCenter);

    // SECILI is r%2, so row 1 is checked and row 0 not; a column without checkBox gives no check
    // state at all.
    EXPECT_EQ(cellData(*g, 1, u"grdSecim"_s, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(cellData(*g, 0, u"grdSecim"_s, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(cellData(*g, 0, u"grdAramaViewListeFiyati"_s, Qt::CheckStateRole).isValid());

    // a field the result does not have shows empty cells
    auto cols = stockColumns();
    // The result has no field of this name, so the model maps the column to field -1 and shows
    // empty cells even though a number format is set.
    cols.push_back({.field = u"YOK_BOYLE"_s, .caption = u"x"_s, .displayFormat = u",0.00"_s, .name = u"grdYok"_s});
    g->setColumns(cols);
    g->setRecordSet(stockRows(3));
    EXPECT_EQ(cell(*g, 0, u"grdYok"_s), QString());
    EXPECT_EQ(g->model()->fieldColumn(g->columnIndex(u"grdYok"_s)), -1);
}

TEST(StockIcons, EveryCodeHasAnIconAndItsHint)
{
    const QList<std::pair<QString, QString>> status {
        {u"1VAR"_s, u"Stok Var"_s},
        {u"2KRT"_s, u"Stok Kritik Miktarda"_s},
        {u"3YOL"_s, u"Stok Tedarik Sürecinde"_s},
        {u"3ARA"_s, u"Arayınız.."_s},
        {u"3MAL"_s, u"Mal Kabul Aşamasında."_s},
        {u"4SU"_s, u"Sipariş Üzerine Getirtilir."_s},
        {u"5YOK"_s, u"Stok Yok"_s},
    };
    QSet<qint64> images;
    for (const auto &[code, hint] : status) {
        const QIcon icon = StockIcons::icon(code);
        ASSERT_FALSE(icon.isNull()) << code.toStdString();
        EXPECT_FALSE(icon.pixmap(16, 16).isNull());
        images.insert(icon.pixmap(16, 16).toImage().cacheKey());
        EXPECT_EQ(StockIcons::hint(code), hint);
    }
    // codes() must hold exactly the seven states listed above, no more.
    EXPECT_EQ(StockIcons::codes().size(), status.size());
    EXPECT_EQ(StockIcons::hint(u" 1VAR "_s), u"Stok Var"_s); // CHAR columns come padded
    EXPECT_TRUE(StockIcons::icon(u"9XYZ"_s).isNull());
    EXPECT_TRUE(StockIcons::hint(QString()).isEmpty());

    // Basket codes are the digits 1, 2 and 3 combined in ascending order; each combination has its
    // own icon and hint, while 0 has neither.
    const QList<std::pair<QString, QString>> basket {
        {u"1"_s, u"Bu sene almış"_s},
        {u"2"_s, u"Geçen sene almış"_s},
        {u"3"_s, u"Sepette var"_s},
        {u"12"_s, u"Bu Sene ve geçen sene almış"_s},
        {u"13"_s, u"Bu Sene almış ve sepette var"_s},
        {u"23"_s, u"Geçen Sene almış ve sepette var"_s},
        {u"123"_s, u"Bu Sene, geçen sene almış ve sepette var"_s},
    };
    for (const auto &[code, hint] : basket) {
        EXPECT_FALSE(StockIcons::basketIcon(code).pixmap(16, 16).isNull()) << code.toStdString();
        EXPECT_EQ(StockIcons::basketHint(code), hint);
    }
    EXPECT_TRUE(StockIcons::basketIcon(u"0"_s).isNull());
    EXPECT_TRUE(StockIcons::basketHint(u"0"_s).isEmpty());
}

// Icon and hint callbacks reach the view through the decoration and tooltip
// roles; hints are asked only when the view asks.
TEST(DataGridModel, IconAndHintCallbacks)
{
    DataGrid g;
    int hintCalls = 0;
    auto cols = stockColumns();
    for (GridColumn &c : cols)
        if (c.name == u"grdAramaViewStokDurumu") {
            // The wrapper counts calls and forwards to the fixture's hint, so the count shows when
            // the model asks for tooltips.
            auto inner = c.hint;
            c.hint = [inner, &hintCalls](const RecordSet &rs, int row) {
                ++hintCalls;
                return inner(rs, row);
            };
        }
    g.setColumns(cols);
    g.setRecordSet(stockRows(10));
    // Loading rows asks for no hints; the model calls the hint only while answering a ToolTipRole
    // query.
    EXPECT_EQ(hintCalls, 0);
    // Row 1 has state 2KRT, since states repeat every seven rows.
    EXPECT_EQ(cell(g, 1, u"grdAramaViewStokDurumu"_s, Qt::ToolTipRole), u"Stok Kritik Miktarda"_s);
    EXPECT_EQ(hintCalls, 1);
    EXPECT_FALSE(cellData(g, 1, u"grdAramaViewStokDurumu"_s, Qt::DecorationRole).value<QIcon>().isNull());
    // Row 3's STOKICON is the fourth icon code, 12.
    EXPECT_EQ(cell(g, 3, u"grdAramaViewStokIcon"_s, Qt::ToolTipRole), u"Bu Sene ve geçen sene almış"_s);
    // STOKICON NULL: no icon, no hint
    EXPECT_FALSE(cellData(g, 8, u"grdAramaViewStokIcon"_s, Qt::DecorationRole).isValid());
    EXPECT_FALSE(cellData(g, 8, u"grdAramaViewStokIcon"_s, Qt::ToolTipRole).isValid());
    // header hint falls back to the caption
    g.column(u"grdAramaViewBakiye"_s)->headerHint = u"Bakiye ipucu"_s;
    const int bak = g.columnIndex(u"grdAramaViewBakiye"_s);
    EXPECT_EQ(g.model()->headerData(bak, Qt::Horizontal, Qt::ToolTipRole).toString(), u"Bakiye ipucu"_s);
    // Column 1 has no headerHint, so its tooltip is its caption.
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), u"STOK KODU"_s);
}

// Row style for whole rows; a cell's own colour wins; balance cells green
// above zero, red otherwise, default for empty.
TEST(DataGrid, RowStyleAndCellColours)
{
    auto g = makeGrid(40);
    const QColor renk1(0xFF, 0xE0, 0x80);
    // The later check wins inside the callback, so a row with both flags takes renk1. The fixture
    // sets KAMPANYA where r%13 == 0 and RENK1 where r%17 == 5, making row 13 campaign-only and row
    // 22 RENK1-only.
    g->setRowStyle([&](const RecordSet &rs, int row) -> std::optional<QColor> {
        std::optional<QColor> c;
        if (rs.integer(row, rs.col(u"KAMPANYA")) > 0)
            c = gridStyle().campaignRow;
        if (rs.integer(row, rs.col(u"RENK1")) > 0)
            c = renk1;
        return c;
    });
    const auto bg = [&](int row, const QString &col) {
        return cellData(*g, row, col, Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(bg(13, u"grdAramaViewstokkodu"_s), gridStyle().campaignRow); // KAMPANYA = 1
    EXPECT_EQ(bg(22, u"grdAramaViewStokAdi"_s), renk1); // RENK1 = 1
    // Row 1 has neither flag and the stock code column has no background callback, so no
    // BackgroundRole value is given.
    EXPECT_FALSE(cellData(*g, 1, u"grdAramaViewstokkodu"_s, Qt::BackgroundRole).isValid());
    // Row 13 is a campaign row, yet the net cost column's own background is what shows.
    EXPECT_EQ(bg(13, u"grdAramaViewNetMaliyet"_s), gridStyle().costColumn);

    // balances: row 0 -20, row 1 17, row 10 NULL
    EXPECT_EQ(bg(0, u"grdAramaViewBakiye"_s), QColor(0xFF, 0x5B, 0x5B));
    EXPECT_EQ(cellData(*g, 0, u"grdAramaViewBakiye"_s, Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(bg(1, u"grdAramaViewBakiye"_s), QColor(0x79, 0xFF, 0x79));
    EXPECT_EQ(cellData(*g, 1, u"grdAramaViewBakiye"_s, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_FALSE(cellData(*g, 10, u"grdAramaViewBakiye"_s, Qt::ForegroundRole).isValid());
    EXPECT_FALSE(cellData(*g, 10, u"grdAramaViewBakiye"_s, Qt::BackgroundRole).isValid()); // no row style on row 10

    // alternating and selected rows come from the shared grid style
    const QPalette pal = g->view()->palette();
    EXPECT_TRUE(g->view()->alternatingRowColors());
    EXPECT_EQ(pal.color(QPalette::Base), gridStyle().firstRow);
    EXPECT_EQ(pal.color(QPalette::AlternateBase), gridStyle().nextRow);
    EXPECT_EQ(pal.color(QPalette::HighlightedText), gridStyle().activeText);
}

TEST(DataGrid, FooterSummaries)
{
    auto g = makeGrid(100);
    g->setFooter(u"grdAramaViewListeFiyati"_s, FooterKind::Sum);
    g->setFooter(u"grdAramaViewstokkodu"_s, FooterKind::Count);
    g->setFooter(u"grdAramaViewBakiye"_s, FooterKind::Average, u",0.00"_s);
    double sum = 0, bakSum = 0;
    int bakCount = 0;
    // Recomputes the fixture formulas: list prices summed over every row, balances summed and
    // counted only where r%11 != 10, because those rows hold NULL.
    for (int r = 0; r < 100; ++r) {
        sum += 1234.5 + r * 10.25;
        if (r % 11 != 10) {
            bakSum += (r * 37) % 250 - 20;
            ++bakCount;
        }
    }
    EXPECT_DOUBLE_EQ(g->footerValue(u"grdAramaViewListeFiyati"_s), sum);
    // The sum text uses the column's display format and must match FormatFloat on the same total.
    EXPECT_EQ(g->footerText(u"grdAramaViewListeFiyati"_s), FormatFloat(u",0.00;-,0.00"_s, sum));
    EXPECT_EQ(g->footerText(u"grdAramaViewstokkodu"_s), u"100"_s);
    EXPECT_DOUBLE_EQ(g->footerValue(u"grdAramaViewBakiye"_s), bakSum / bakCount); // NULLs not counted
    // A column without a footer gives value 0 and empty text.
    EXPECT_EQ(g->footerValue(u"grdAramaViewMarka"_s), 0);
    EXPECT_EQ(g->footerText(u"grdAramaViewMarka"_s), QString());

    g->setRecordSet(stockRows(2));
    EXPECT_DOUBLE_EQ(g->footerValue(u"grdAramaViewListeFiyati"_s), 1234.5 + 1244.75);
    EXPECT_EQ(g->footerText(u"grdAramaViewListeFiyati"_s), u"2.479,25"_s);
    g->setRecordSet(RecordSet());
    // With no rows the average reads 0; the footer row stays hidden until switched on.
    EXPECT_EQ(g->footerValue(u"grdAramaViewBakiye"_s), 0);
    EXPECT_FALSE(g->isFooterVisible());
    g->setFooterVisible(true);
    EXPECT_TRUE(g->isFooterVisible());
}

TEST(DataGrid, CurrentRowSurvivesNewResults)
{
    auto g = makeGrid(50);
    QSignalSpy changed(g.get(), &DataGrid::currentRowChanged);
    EXPECT_EQ(g->currentRow(), 0);
    g->setCurrentRow(30);
    EXPECT_EQ(g->currentRow(), 30);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.last().at(0).toInt(), 30);

    g->setRecordSet(stockRows(50));
    EXPECT_EQ(g->currentRow(), 30);
    EXPECT_EQ(changed.size(), 2); // new content is announced even at the same row
    g->setRecordSet(stockRows(10));
    // Ten rows: the old row 30 is clamped to the last row, 9.
    EXPECT_EQ(g->currentRow(), 9);
    g->setRecordSet(RecordSet());
    // An empty set leaves no current row, reported as -1, and the signal carries that value.
    EXPECT_EQ(g->currentRow(), -1);
    EXPECT_EQ(changed.last().at(0).toInt(), -1);
    g->setRecordSet(stockRows(5));
    // From no current row, a non-empty set starts at row 0.
    EXPECT_EQ(g->currentRow(), 0);
    g->setCurrentRow(99); // out of range: ignored
    EXPECT_EQ(g->currentRow(), 0);
}

// Header sorting is stable, numeric for numbers, Turkish for texts, keeps the
// current record and survives a new result.
TEST(DataGrid, SortsByColumn)
{
    auto g = makeGrid(30);
    // Row 12 is made current before sorting, to check that it is still current afterwards.
    g->setCurrentRow(12);
    const int bak = g->columnIndex(u"grdAramaViewBakiye"_s);
    g->view()->sortByColumn(bak, Qt::AscendingOrder);
    const RecordSet &rs = g->recordSet();
    const int rc = rs.col(u"STOK_BAKIYE");
    const QList<int> order = recordOrder(*g);
    // Each adjacent pair in view order must put NULL first and never decrease; ties (both NULL or
    // equal values) must keep record order, which is what shows the sort is stable.
    for (int v = 1; v < order.size(); ++v) {
        const int a = order[v - 1], b = order[v];
        const bool an = rs.isNull(a, rc), bn = rs.isNull(b, rc);
        ASSERT_TRUE(an || (!bn && rs.real(a, rc) <= rs.real(b, rc))) << v;
        if (an == bn && (an || rs.real(a, rc) == rs.real(b, rc))) {
            EXPECT_LT(a, b) << "stable";
        }
    }
    EXPECT_EQ(g->currentRow(), 12);
    // Among rows 0 to 29 only 10 and 21 have NULL balances; stability puts 10 first.
    EXPECT_EQ(g->model()->recordRow(0), 10); // NULL first

    g->view()->sortByColumn(g->columnIndex(u"grdAramaViewMarka"_s), Qt::AscendingOrder);
    // Thirty rows hold each of five brands six times, so every sixth view row starts a new brand;
    // ŞAHİN OTO comes after SACHS because in Turkish collation Ş follows S.
    QStringList brands;
    for (int v = 0; v < g->rowCount(); v += 6)
        brands << g->model()->data(g->model()->index(v, g->columnIndex(u"grdAramaViewMarka"_s))).toString();
    EXPECT_EQ(brands, (QStringList {u"BOSCH"_s, u"MAHLE"_s, u"SACHS"_s, u"ŞAHİN OTO"_s, u"VALEO"_s}));
    // The first two BOSCH rows are records 0 and 5 (brand index r%5), kept in record order.
    EXPECT_EQ(g->model()->recordRow(0), 0);
    EXPECT_EQ(g->model()->recordRow(1), 5);

    g->setRecordSet(stockRows(30));
    EXPECT_EQ(g->model()->recordRow(1), 5); // still sorted
    // cell() takes the record row, so record 5 still reads BOSCH although it sits at view row 1.
    EXPECT_EQ(cell(*g, 5, u"grdAramaViewMarka"_s), u"BOSCH"_s);
}

TEST(DataGrid, DoubleClickAndEnter)
{
    auto g = makeGrid(20);
    g->resize(900, 400);
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.get()));
    QSignalSpy dbl(g.get(), &DataGrid::cellDoubleClicked);
    QSignalSpy enter(g.get(), &DataGrid::enterPressed);

    QTableView *v = g->view();
    // With no sort, model row 3 is record row 3, the row the signals are expected to report.
    const QModelIndex idx = g->model()->index(3, g->columnIndex(u"grdAramaViewStokAdi"_s));
    const QPoint pos = v->visualRect(idx).center();
    // The single click makes row 3 current, which the Enter presses below then report.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, pos);
    ASSERT_EQ(dbl.size(), 1);
    EXPECT_EQ(dbl.last().at(0).toInt(), 3);
    EXPECT_EQ(dbl.last().at(1).toString(), u"grdAramaViewStokAdi"_s);

    v->setFocus();
    QTest::keyClick(v, Qt::Key_Return);
    QTest::keyClick(v, Qt::Key_Enter);
    // Return and Enter both emit, each with the current row.
    ASSERT_EQ(enter.size(), 2);
    EXPECT_EQ(enter.last().at(0).toInt(), 3);

    g->setRecordSet(RecordSet());
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_EQ(enter.size(), 2); // empty grid: nothing
}

TEST(DataGrid, CheckBoxToggle)
{
    auto g = makeGrid(5);
    QSignalSpy toggled(g.get(), &DataGrid::checkToggled);
    const int sec = g->columnIndex(u"grdSecim"_s);
    DataGridModel *m = g->model();
    EXPECT_TRUE(m->flags(m->index(0, sec)) & Qt::ItemIsUserCheckable);
    // setData on CheckStateRole writes the SECILI field of the record set and emits the row, the
    // column name and the new state.
    EXPECT_TRUE(m->setData(m->index(0, sec), Qt::Checked, Qt::CheckStateRole));
    ASSERT_EQ(toggled.size(), 1);
    EXPECT_EQ(toggled.last().at(0).toInt(), 0);
    EXPECT_EQ(toggled.last().at(1).toString(), u"grdSecim"_s);
    EXPECT_TRUE(toggled.last().at(2).toBool());
    EXPECT_TRUE(g->recordSet().boolean(0, g->recordSet().col(u"SECILI")));

    // a click on the check indicator toggles too
    g->resize(600, 300);
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.get()));
    const QRect r = g->view()->visualRect(m->index(1, sec));
    // Where the indicator sits inside the cell depends on the style, so the loop clicks across the
    // cell every 3 pixels until one click toggles.
    for (int x = r.left() + 2; x < r.right() && toggled.size() == 1; x += 3)
        QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
    ASSERT_EQ(toggled.size(), 2);
    EXPECT_EQ(toggled.last().at(0).toInt(), 1);
    EXPECT_FALSE(toggled.last().at(2).toBool()); // row 1 was checked

    // read-only check box column
    g->column(u"grdSecim"_s)->editable = false;
    EXPECT_FALSE(m->flags(m->index(0, sec)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m->setData(m->index(0, sec), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(toggled.size(), 2);
}

TEST(DataGrid, CopiesTheFocusedCell)
{
    auto g = makeGrid(5);
    QTableView *v = g->view();
    const auto focus = [&](int row, const QString &col) {
        v->setCurrentIndex(g->model()->index(row, g->columnIndex(col)));
    };
    // Row 2's list price is 1234.5 + 2*10.25 = 1255, copied in its displayed form.
    focus(2, u"grdAramaViewListeFiyati"_s);
    g->copyFocusedCell();
    EXPECT_EQ(QApplication::clipboard()->text(), u"1.255,00"_s); // not the stock code
    focus(4, u"grdAramaViewStokDurumu"_s);
    EXPECT_EQ(g->focusedCellText(), u"3MAL"_s); // icon column: its value
    // Ctrl+C on the view copies the same text as copyFocusedCell.
    QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), u"3MAL"_s);
    focus(1, u"grdAramaViewstokkodu"_s);
    g->copyFocusedCell();
    EXPECT_EQ(QApplication::clipboard()->text(), u"ST-000001"_s);
}

TEST(DataGrid, LayoutRoundTrip)
{
    auto g = makeGrid(3);
    QHeaderView *h = g->view()->horizontalHeader();
    const int marka = g->columnIndex(u"grdAramaViewMarka"_s);
    // Moves Marka to the front, widens it and flips two visibilities; grdHesap starts hidden in
    // the fixture.
    h->moveSection(h->visualIndex(marka), 0);
    h->resizeSection(marka, 222);
    g->setColumnVisible(u"grdAramaViewListeFiyati"_s, false);
    g->setColumnVisible(u"grdHesap"_s, true);
    const QByteArray state = g->saveLayout();
    // columnNames follows the visual order; with true it leaves hidden columns out.
    const QStringList names = g->columnNames(false);
    const QStringList visible = g->columnNames(true);
    EXPECT_EQ(names.first(), u"grdAramaViewMarka"_s);
    EXPECT_FALSE(visible.contains(u"grdAramaViewListeFiyati"_s));

    DataGrid other;
    other.setColumns(stockColumns());
    // The other grid has the same column set, so the saved order, widths and visibility carry over
    // to it.
    other.restoreLayout(state);
    EXPECT_EQ(other.columnNames(false), names);
    EXPECT_EQ(other.columnNames(true), visible);
    EXPECT_EQ(other.view()->columnWidth(marka), 222);
    EXPECT_TRUE(other.isColumnVisible(u"grdHesap"_s));
    EXPECT_FALSE(other.column(u"grdAramaViewListeFiyati"_s)->visible);

    // garbage and layouts of other column sets are ignored
    DataGrid third;
    third.setColumns(stockColumns());
    const QStringList before = third.columnNames(true);
    third.restoreLayout("garbage");
    third.restoreLayout({});
    EXPECT_EQ(third.columnNames(true), before);
}

TEST(DataGrid, DefaultWidthsShowEveryCaptionWhole)
{
    const auto col = [](const char *name, const QString &caption, int width) {
        // Every column reads the same field; only the caption and the given width matter here.
        return GridColumn {.field = u"stok_kodu"_s, .caption = caption, .width = width, .name = QLatin1String(name)};
    };
    DataGrid g;
    // The first four given widths are expected to be widened to fit their bold captions (d is
    // given 0); the last two already fit and must stay as given.
    g.setColumns({col("a", u"Alım / Sepet"_s, 70), col("b", u"MİN. SİP. ADET"_s, 80), col("c", u"Fabrika Stok"_s, 60),
        col("d", u"STOK DURUMU"_s, 0), col("e", u"T"_s, 30), col("f", u"ÜRÜN ADI"_s, 260)});
    g.setRecordSet(stockRows(2));
    g.resize(1200, 300);
    g.show();
    QHeaderView *h = g.view()->horizontalHeader();
    // The header is measured in bold, the font the needed widths are compared against.
    QFont bold = h->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    // the caption text and the section's side margins
    const auto needed = [&](int c) {
        return fm.horizontalAdvance(g.columns()[size_t(c)].caption)
            + 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin);
    };
    for (int c = 0; c < 4; ++c)
        EXPECT_GE(h->sectionSize(c), needed(c)) << g.columns()[size_t(c)].caption.toStdString();
    // a width that already shows the caption stays as given
    EXPECT_EQ(h->sectionSize(4), 30);
    EXPECT_EQ(h->sectionSize(5), 260);

    // a caption given later (server texts) widens its column too
    g.setColumnCaption(u"e"_s, u"KDV DAHİL NET MALİYET"_s);
    EXPECT_GE(h->sectionSize(4), needed(4));

    // and the header stays one line high
    EXPECT_LE(h->height(), fm.height() * 2);
}

TEST(GridExport, NumberFormatsFollowTheDisplayFormats)
{
    // Display formats on the left, Excel codes on the right: a leading comma becomes #,##0
    // grouping, a trailing point with no decimals is dropped, literal text such as TL is quoted,
    // and an empty format stays empty.
    const QList<std::pair<QString, QString>> cases {
        {u",0.00;-,0.00"_s, u"#,##0.00;-#,##0.00"_s},
        {u",0.;-,0."_s, u"#,##0;-#,##0"_s},
        {u",0.00 TL;-,0.00 TL"_s, u"#,##0.00\" TL\";-#,##0.00\" TL\""_s},
        {u"#,##0."_s, u"#,##0"_s},
        {u"##.0000"_s, u"#.0000"_s},
        {u"#,###.##"_s, u"#,###.##"_s},
        {u"0.0"_s, u"0.0"_s},
        {QString(), QString()},
    };
    for (const auto &[delphi, excel] : cases)
        EXPECT_EQ(excelNumberFormat(delphi), excel) << delphi.toStdString();
}

// A real workbook: captions, numbers as number cells with the column's
// format, dates as dates, hidden columns left out.
TEST(GridExport, SaveToExcelWritesAWorkbook)
{
    QTemporaryDir dir;
    auto g = makeGrid(25);
    g->setColumnVisible(u"grdAramaViewMarka"_s, false); // grdHesap is hidden too
    const QString file = dir.filePath(u"liste.xlsx"_s);
    // A fixed umask makes the group-read check below independent of the environment; the old mask
    // is restored right after the save.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(SaveToExcel(*g, file));
    ::umask(mask);

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An xlsx file is a zip archive, which starts with the bytes PK.
    EXPECT_EQ(f.read(2), QByteArray("PK"));
    f.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {u"liste.xlsx"_s}); // no temp left
    // readable like any file the user makes (umask 022 here), not private as its temporary file was
    EXPECT_TRUE(QFileInfo(file).permissions() & QFileDevice::ReadGroup);

    if (QStandardPaths::findExecutable(u"unzip"_s).isEmpty())
        GTEST_SKIP() << "unzip not available";
    const QString sheet = QString::fromUtf8(unzipEntry(file, u"xl/worksheets/sheet1.xml"_s));
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_TRUE(sheet.contains(u"LİSTE FİYATI"_s));
    EXPECT_TRUE(sheet.contains(u"ST-000024"_s));
    // TEDARİKÇİ and BOSCH belong to the hidden Marka column and KOD + MARKA to the hidden
    // grdHesap, so none may appear.
    EXPECT_FALSE(sheet.contains(u"TEDARİKÇİ"_s));
    EXPECT_FALSE(sheet.contains(u"KOD + MARKA"_s));
    EXPECT_FALSE(sheet.contains(u"BOSCH"_s));
    // LISTE_FIAT of the first row is a number cell (no t="s"/"inlineStr")
    static const QRegularExpression number(uR"(<c r="[A-Z]+2" s="\d+"><v>1234.5</v></c>)"_s);
    EXPECT_TRUE(number.match(sheet).hasMatch()) << sheet.left(3000).toStdString();
    // the date as a serial number: 2026-01-01 = 46023
    EXPECT_TRUE(sheet.contains(u"<v>46023</v>"_s));
    const QString styles = QString::fromUtf8(unzipEntry(file, u"xl/styles.xml"_s));
    // The list price format and the date column each get their own number format in the styles
    // part.
    EXPECT_TRUE(styles.contains(u"formatCode=\"#,##0.00;-#,##0.00\""_s));
    EXPECT_TRUE(styles.contains(u"formatCode=\"dd.mm.yyyy\""_s));

    // sorted view: rows in the shown order
    g->view()->sortByColumn(g->columnIndex(u"grdAramaViewstokkodu"_s), Qt::DescendingOrder);
    ASSERT_TRUE(SaveToExcel(*g, file));
    const QString sorted = QString::fromUtf8(unzipEntry(file, u"xl/worksheets/sheet1.xml"_s));
    // Sorted descending by stock code, the last record must come before the first.
    EXPECT_LT(sorted.indexOf(u"ST-000024"_s), sorted.indexOf(u"ST-000000"_s));
}

TEST(GridExport, FailureLeavesNoFile)
{
    QTemporaryDir dir;
    auto g = makeGrid(3);
    // A path under a missing folder and an empty path both fail, and afterwards the folder must
    // hold no file, not even a hidden temporary one.
    EXPECT_FALSE(SaveToExcel(*g, dir.filePath(u"yok/klasor/liste.xlsx"_s)));
    EXPECT_FALSE(SaveToExcel(*g, QString()));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST(GridExport, ExportViewAsksAndReports)
{
    TestPrompter p;
    QTemporaryDir dir;
    auto g = makeGrid(3);

    // The prompter has no file answer queued, which the export treats as a cancel, with no
    // message.
    EXPECT_FALSE(ExportViewToExcel(*g)); // cancelled
    EXPECT_TRUE(p.messages().isEmpty());

    // A .xls answer is saved under the .xlsx extension instead.
    p.fileAnswers = {dir.filePath(u"rapor.xls"_s)};
    EXPECT_TRUE(ExportViewToExcel(*g));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"rapor.xlsx"_s)));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"rapor.xls"_s)));
    // Success ends with a message of kind 0, a failed save with kind 2.
    ASSERT_EQ(p.log.back().what, u"message"_s);
    EXPECT_EQ(p.log.back().kind, 0);

    p.fileAnswers = {dir.filePath(u"yok/rapor"_s)};
    EXPECT_FALSE(ExportViewToExcel(*g));
    EXPECT_EQ(p.log.back().kind, 2);
}

TEST(GridExport, SaveRecordSetExportsEveryField)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"tum.xlsx"_s);
    // Saves the whole result without a grid, so every result field gets a column, not only the
    // fields the grid columns use.
    ASSERT_TRUE(SaveRecordSetToExcel(stockRows(4), file));
    if (QStandardPaths::findExecutable(u"unzip"_s).isEmpty())
        GTEST_SKIP() << "unzip not available";
    const QString sheet = QString::fromUtf8(unzipEntry(file, u"xl/worksheets/sheet1.xml"_s));
    // stockRows(0) gives the field names without any rows; each name must appear in the sheet.
    for (const QString &name : stockRows(0).columnNames())
        EXPECT_TRUE(sheet.contains(name)) << name.toStdString();
}
