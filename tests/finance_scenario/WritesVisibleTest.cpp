// What a workstation writes is there for every other one at once, also after
// the prints: a statement and an invoice printed through their real preview
// windows, then a payment request registered by the virtual POS page and read
// back from a second connection.

#include "ModalWatcher.h"
#include "ProgramHarness.h"
#include "account/AccountPages.h"
#include "app/Program.h"
#include "app/TfrmListeMain.h"
#include "app/AppState.h"
#include "data/TDataListeModul.h"
#include "finance/FinanceToolsPages.h"
#include "finance/SanalPosPage.h"
#include "finance/TFrmFaturaDetay.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

namespace Users = DemoData::Users;

class WritesVisible : public ::testing::Test, protected ProgramHarness
{
protected:
    void SetUp() override { ASSERT_TRUE(ProgramHarness::start()); }
    void TearDown() override
    {
        m_look.reset();
        stop();
    }
    EmbeddedDb &look()
    {
        if (!m_look)
            m_look = std::make_unique<EmbeddedDb>(session.dbFile(), QStringLiteral("look"));
        return *m_look;
    }
    int lastRequest()
    {
        return int(look().open(QStringLiteral("SELECT COALESCE(MAX(ODEMENO), 0) FROM TB_ODEMEISTEK")).integer(0, 0));
    }
    std::unique_ptr<EmbeddedDb> m_look;
};

// A real double-click on the cell of `field` in `row`.
void doubleClickCell(DataGrid &grid, int row, const char *field)
{
    int column = -1;
    for (size_t c = 0; c < grid.columns().size(); ++c)
        if (grid.columns()[c].field == QLatin1String(field))
            column = int(c);
    ASSERT_GE(column, 0) << field;
    QTableView *view = grid.view();
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

TEST_F(WritesVisible, PaymentRequestAfterPrintingAStatementAndAnInvoice)
{
    // the window shown: the session set-up runs on its first show, and the
    // pages act on their show events as in the program
    TDataListeModul &dm = TDataListeModul::instance();
    dm.setInstallValue(QStringLiteral("Musteri"), QString::fromLatin1(Users::Dealer));
    dm.setInstallValue(QStringLiteral("TerminalNo"), QStringLiteral("1"));
    dm.setInstallValue(QStringLiteral("MP"), QStringLiteral("1"));
    driver = std::make_unique<DialogDriver>();
    driver->code = QString::fromLatin1(Users::Dealer);
    driver->password = QString::fromLatin1(Users::Password);
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([] { return appState().SessionActive; }, 20000));
    driver.reset();
    FinancePages &f = *program->financePages;
    w->ShowPage(w->tabFinans);

    // Every preview and the invoice window are closed as a user would: the
    // invoice window prints first.
    int previews = 0;
    bool printed = false;
    ModalWatcher watcher(
        [&](QWidget *modal) {
            if (auto *invoice = qobject_cast<TFrmFaturaDetay *>(modal)) {
                if (!printed) {
                    printed = true;
                    QTest::mouseClick(invoice->btnBasim, Qt::LeftButton);
                }
                QTest::keyClick(invoice, Qt::Key_Escape);
                return;
            }
            ++previews;
            QTest::keyClick(modal, Qt::Key_Escape);
        },
        true);

    QTest::mouseClick(f.btnCariHesap, Qt::LeftButton);
    QTest::mouseClick(f.btnCariPrint, Qt::LeftButton);
    EXPECT_EQ(previews, 1);
    expectConnectionsIdle();

    const RecordSet &rs = f.grdCarihareketView->recordSet();
    int row = -1;
    for (int r = 0; r < rs.recordCount() && row < 0; ++r)
        if (rs.text(r, rs.col(u"HAREKET_TURU")).trimmed() == u"B")
            row = r;
    ASSERT_GE(row, 0);
    doubleClickCell(*f.grdCarihareketView, row, "ACIKLAMA");
    EXPECT_TRUE(printed);
    EXPECT_EQ(previews, 2);
    expectConnectionsIdle();

    const int before = lastRequest();
    SanalPosPage &pos = *program->financeToolsPages->sanalPos;
    w->ShowPage(w->tabSanalPOS);
    QTabWidget *tabs = w->pgcSanalPOS;
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs->indexOf(pos.tabPos)).center());
    ASSERT_EQ(tabs->currentWidget(), pos.tabPos);
    // read at once by another connection
    EXPECT_EQ(lastRequest(), before + 1);
}

// The periodic work (watch list, banners, scrolling text, footer, POS news,
// approval queue, version poll) leaves nothing open on any connection, also
// while the windows it opens are up.
class PeriodicWork : public WritesVisible, public ::testing::WithParamInterface<const char *>
{};

TEST_P(PeriodicWork, LeavesTheConnectionsIdle)
{
    const QString code = QString::fromLatin1(GetParam());
    const bool dealer = code == QLatin1String(Users::Dealer);
    ASSERT_TRUE(login(code, dealer ? 1 : 0, dealer ? QString() : QStringLiteral("*")));
    driver.reset();
    ModalWatcher close([](QWidget *modal) {
        expectConnectionsIdle();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    for (QTimer *t : w->timers()) {
        if (!t->isActive())
            continue;
        SCOPED_TRACE(t->objectName().toStdString());
        QTimerEvent tick(t->timerId());
        QCoreApplication::sendEvent(t, &tick);
        expectConnectionsIdle();
    }
}

INSTANTIATE_TEST_SUITE_P(Users, PeriodicWork, ::testing::Values(Users::Dealer, Users::Salesman, Users::Support));
