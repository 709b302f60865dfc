/*
 * Checks that ApplySessionView carries the settings held in a SessionView onto a widget tree,
 * finding each target by object name. The test builds one root with a label, a tab widget, an
 * action, a date editor and a DataGrid whose columns carry names. It records captions, visibility
 * on several layers, enablement and a date, applies them in one pass, and checks every target. A
 * second pass limited to one name shows that the others are left alone.
 */
#include "core/SessionView.h"
#include "widgets/ApplySessionView.h"
#include "widgets/DataGrid.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// One pass reaches every kind of object by its name: a widget, a tab page
// (through its tab), an action, a grid column, a label's text, a date editor.
TEST(ApplySessionView, ReachesWidgetsTabsActionsAndGridColumns)
{
    QWidget root;
    auto *layout = new QVBoxLayout(&root);
    auto *label = new QLabel(QStringLiteral("eski"), &root);
    label->setObjectName(QStringLiteral("lblGenel1"));
    auto *tabs = new QTabWidget(&root);
    // The page has no parent until addTab reparents it into the tab widget, so the root still owns
    // it.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabCariHareket"));
    tabs->addTab(page, QStringLiteral("Cari Hareket"));
    tabs->addTab(new QWidget, QStringLiteral("Diğer"));
    auto *action = new QAction(QStringLiteral("Muadillerini Göster"), &root);
    action->setObjectName(QStringLiteral("mmMuadilleriniGoster"));
    auto *date = new QDateEdit(&root);
    date->setObjectName(QStringLiteral("dtSipBas"));
    auto *grid = new DataGrid(&root);
    // Grid columns are not QObjects, so their `name` field is what the view's settings are matched
    // against.
    grid->setColumns({GridColumn{.field = QStringLiteral("STOK_BAKIYE"), .caption = QStringLiteral("Bakiye"), .width = 60,
                                 .name = QStringLiteral("grdAramaViewBakiye")},
                      GridColumn{.field = QStringLiteral("ISK1"), .caption = QStringLiteral("İsk1"), .width = 60,
                                 .name = QStringLiteral("grdAramaViewIsk1")}});
    // The casts give the initializer list one element type so the loop can add every widget to the
    // layout.
    for (QWidget *w : {static_cast<QWidget *>(label), static_cast<QWidget *>(tabs), static_cast<QWidget *>(date),
                       static_cast<QWidget *>(grid)})
        layout->addWidget(w);

    SessionView view;
    view.setCaption(QStringLiteral("lblGenel1"), QStringLiteral("BAYİ"));
    view.setVisible(ViewLayer::Permission, QStringLiteral("tabCariHareket"), false);
    view.setVisible(ViewLayer::ColumnSettings, QStringLiteral("grdAramaViewBakiye"), true);
    // The same column is shown by the column settings layer and hidden by the permission layer;
    // the check below expects it hidden, so in this case the permission layer wins.
    view.setVisible(ViewLayer::Permission, QStringLiteral("grdAramaViewBakiye"), false);
    view.setCaption(QStringLiteral("grdAramaViewIsk1"), QStringLiteral("Genel"));
    view.setEnabled(ViewLayer::Feature, QStringLiteral("mmMuadilleriniGoster"), false);
    view.setDate(QStringLiteral("dtSipBas"), QDate(2025, 1, 1));
    ApplySessionView(&root, view);

    EXPECT_EQ(label->text(), QStringLiteral("BAYİ"));
    // Hiding the named page hides only its tab, index 0, and leaves the second tab shown.
    EXPECT_FALSE(tabs->isTabVisible(0));
    EXPECT_TRUE(tabs->isTabVisible(1));
    EXPECT_FALSE(grid->isColumnVisible(QStringLiteral("grdAramaViewBakiye")));
    EXPECT_EQ(grid->column(QStringLiteral("grdAramaViewIsk1"))->caption, QStringLiteral("Genel"));
    EXPECT_FALSE(action->isEnabled());
    EXPECT_EQ(date->date(), QDate(2025, 1, 1));

    // Applying only some names leaves the others as they are.
    label->setText(QStringLiteral("el ile"));
    // Permission now allows the column; with the column settings still true it is expected to
    // show.
    view.setVisible(ViewLayer::Permission, QStringLiteral("grdAramaViewBakiye"), true);
    // The third argument limits the pass to the listed names, which is why the label keeps its
    // hand-set text although the view still holds a caption for it.
    ApplySessionView(&root, view, {QStringLiteral("grdAramaViewBakiye")});
    EXPECT_TRUE(grid->isColumnVisible(QStringLiteral("grdAramaViewBakiye")));
    EXPECT_EQ(label->text(), QStringLiteral("el ile"));
}
