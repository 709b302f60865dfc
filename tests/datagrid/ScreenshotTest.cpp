/*
 * Writes a picture and a workbook of a styled fixture grid for people to inspect, asserting only
 * that both files get written.
 */
#include "GridFixture.h"

#include "widgets/GridStyle.h"

#include <QDir>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Renders a demo grid (every stock and basket icon, colours, footer) to
// $BAYI_SCREEN_DIR/grid.png and its export to grid.xlsx (skipped without
// it), for looking at them.
TEST(DataGridScreen, RenderDemoGrid)
{
    const QString dir = qEnvironmentVariable("BAYI_SCREEN_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "BAYI_SCREEN_DIR not set";
    QDir().mkpath(dir);

    DataGrid g;
    g.setColumns(stockColumns());
    g.setRecordSet(stockRows(30));
    g.setRowStyle([](const RecordSet &rs, int row) -> std::optional<QColor> {
        std::optional<QColor> c;
        if (rs.integer(row, rs.col(u"KAMPANYA")) > 0)
            c = gridStyle().campaignRow;
        if (rs.integer(row, rs.col(u"RENK1")) > 0)
            c = QColor(0xFF, 0xD8, 0xA8);
        return c;
    });
    g.setFooter(u"grdAramaViewstokkodu"_s, FooterKind::Count);
    g.setFooter(u"grdAramaViewListeFiyati"_s, FooterKind::Sum);
    g.setFooter(u"grdAramaViewNetMaliyet"_s, FooterKind::Sum);
    g.setFooterVisible(true);
    g.setCurrentRow(4);
    // The height fits thirty rows at the default row height plus 60 more pixels.
    g.resize(1160, 30 * g.view()->verticalHeader()->defaultSectionSize() + 60);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.view()->setFocus();
    // Processes pending events for 20 ms so the focus change is painted before the grab.
    QTest::qWait(20);
    ASSERT_TRUE(g.grab().save(QDir(dir).filePath(u"grid.png"_s)));
    ASSERT_TRUE(SaveToExcel(g, QDir(dir).filePath(u"grid.xlsx"_s)));
}
