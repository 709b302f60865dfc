/*
 * Tests three small windows: the shortcut-key help dialog for both session kinds, the desktop
 * alert raised through WidgetPrompter, and the shared preloader shown by WaitWindow. Each test
 * builds the window, finds child widgets by type or object name, and checks their texts, flags,
 * visibility and sizes. The alert test also proves the alert deletes itself, once after a click
 * and once after its timed fade, by watching a QPointer become null.
 */
#include "widgets/DesktopAlert.h"
#include "widgets/TfrmPreloader.h"
#include "widgets/TfrmTusBilgi.h"
#include "widgets/WaitCursor.h"
#include "widgets/WidgetPrompter.h"

#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Flattens a two-column tree's top-level items into "key = description" strings so a whole list is
// compared in one expectation; child items are not read.
QStringList rows(QTreeWidget *l)
{
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        r << l->topLevelItem(i)->text(0) + QStringLiteral(" = ") + l->topLevelItem(i)->text(1);
    return r;
}

} // namespace

TEST(KeyHelp, ListsAndWidthPerSessionKind)
{
    const QStringList general = {
        QStringLiteral("Enter = Bul"),
        QStringLiteral("F3 = Temizle"),
        QStringLiteral("F12 = İskonto Ekranı"),
        QStringLiteral("Ctrl + F = Hızlı Arama"),
        QStringLiteral("Ctrl + S = Sepet"),
        QStringLiteral("Ctrl + R = Resim"),
        QStringLiteral("Ctrl + H = Hesap Makinası"),
        QStringLiteral("Ctrl + D = Muadil Stoklar"),
        QStringLiteral("F11 = Banner Ekranı"),
    };
    const QStringList salesman = {
        QStringLiteral("Ctrl + M = Plasiyer Açık Sepet Rehberi"),
        QStringLiteral("Ctrl + N = Tüm Plasiyer Açık Sepet Rehberi"),
        QStringLiteral("Ctrl + B = Müşteri Açık Sepet Rehberi"),
        QStringLiteral("Ctrl + 1 = Müşteri Değiştirme Rehberi"),
        QStringLiteral("Ctrl + X = Müşteri Bilgileri"),
    };
    // Both session kinds must build the same two lists; only the salesman list's visibility and
    // the dialog width (541 against 235) change.
    for (bool salesmanSession : {false, true}) {
        TfrmTusBilgi dlg(salesmanSession);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Tuş Bilgisi"));
        auto *grp = dlg.findChild<QGroupBox *>();
        ASSERT_NE(grp, nullptr);
        EXPECT_EQ(grp->title(), QStringLiteral("Kısa Yollar"));
        auto *lstGenel = dlg.findChild<QTreeWidget *>(QStringLiteral("lstGenel"));
        auto *lstPlasiyer = dlg.findChild<QTreeWidget *>(QStringLiteral("lstPlasiyer"));
        ASSERT_TRUE(lstGenel && lstPlasiyer);
        EXPECT_EQ(rows(lstGenel), general);
        EXPECT_EQ(rows(lstPlasiyer), salesman);
        // The salesman list is built in either case and only hidden outside a salesman session,
        // which is why its rows are still checked when the flag is false.
        EXPECT_EQ(lstPlasiyer->isHidden(), !salesmanSession);
        EXPECT_EQ(dlg.width(), salesmanSession ? 541 : 235);
        EXPECT_EQ(lstGenel->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
}

TEST(DesktopAlert, ClickReachesPrompterSignalAndAlertFreesItself)
{
    WidgetPrompter prompter;
    QSignalSpy clicked(&prompter, &WidgetPrompter::desktopAlertClicked);
    prompter.desktopAlert(QStringLiteral("Uyari (2)"), QStringLiteral("Onay bekleyen sipariş var."));
    // A QPointer turns null when the alert is deleted, so the later waits can observe the alert
    // freeing itself.
    QPointer<DesktopAlert> alert = prompter.lastAlert();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_TRUE(alert->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(alert->windowFlags().testFlag(Qt::FramelessWindowHint));
    QTest::mouseClick(alert, Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), QStringLiteral("Uyari (2)"));
    QTRY_VERIFY_WITH_TIMEOUT(alert.isNull(), 2000);

    // Without a click it fades out and frees itself after its time.
    prompter.desktopAlert(QStringLiteral("Uyari (1)"), QStringLiteral("x"));
    alert = prompter.lastAlert();
    ASSERT_TRUE(alert);
    // Short timings make the whole fade finish inside the 3000 ms wait; popup is called again so
    // the new timings take effect.
    alert->setTiming({1, 1, 20, 1, 1});
    alert->popup();
    QTRY_VERIFY_WITH_TIMEOUT(alert.isNull(), 3000);
    // Still one: closing on the timer must not emit the click signal.
    EXPECT_EQ(clicked.count(), 1);
}

TEST(WaitWindow, NestedUseKeepsWindowUntilOutermostEnds)
{
    {
        WaitWindow outer;
        EXPECT_TRUE(TfrmPreloader::instance()->isVisible());
        {
            // The inner guard ends at once, yet the window must stay visible because the outer
            // guard is alive, so WaitWindow counts nesting instead of hiding on every destructor.
            WaitWindow inner;
        }
        EXPECT_TRUE(TfrmPreloader::instance()->isVisible());
        auto *lbl = TfrmPreloader::instance()->findChild<QLabel *>(QStringLiteral("lblBekleyin"));
        ASSERT_NE(lbl, nullptr);
        EXPECT_EQ(lbl->text(), QStringLiteral("Lütfen Bekleyin..."));
        EXPECT_EQ(lbl->frameShadow(), QFrame::Sunken);
    }
    // Only when the outermost guard ends does the preloader hide and active() report false.
    EXPECT_FALSE(TfrmPreloader::instance()->isVisible());
    EXPECT_FALSE(WaitWindow::active());
}
