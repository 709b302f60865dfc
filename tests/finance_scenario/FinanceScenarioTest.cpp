// The salesman's and the sales manager's finance work through the real
// windows: collections recorded on a visit and found in the collection list,
// every report page filled and exported to a workbook a spreadsheet program
// reads, and the pop-up when a card payment arrives.

#include "ModalWatcher.h"
#include "ProgramHarness.h"
#include "UserActions.h"
#include "app/Program.h"
#include "app/TfrmListeMain.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "finance/FinanceReportPage.h"
#include "finance/FinanceToolsPages.h"
#include "finance/ReturnsPage.h"
#include "finance/SanalPosPage.h"
#include "finance/TfrmPosMakbuz.h"
#include "finance/TfrmTahsilat.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "widgets/Browser.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

namespace Users = DemoData::Users;

class FinanceScenario : public ::testing::Test, protected ProgramHarness
{
protected:
    void SetUp() override { ASSERT_TRUE(ProgramHarness::start()); }
    void TearDown() override
    {
        m_look.reset();
        stop();
    }
    bool start(const char *code, const QString &customer)
    {
        const bool ok = login(QLatin1String(code), 0, customer);
        driver.reset(); // the windows below are answered by the test itself
        return ok;
    }
    // The default dealer, with the window shown and active.
    bool startDealer()
    {
        const bool ok = loginShown(QLatin1String(Users::Dealer), 1, {});
        driver.reset();
        return ok && activateWindow(w.get());
    }
    int paymentRequests() { return look().open(QStringLiteral("SELECT COUNT(*) FROM TB_ODEMEISTEK")).integer(0, 0); }
    // A second connection to the demo server, to look at what was written.
    EmbeddedDb &look()
    {
        if (!m_look)
            m_look = std::make_unique<EmbeddedDb>(session.dbFile(), QStringLiteral("look"));
        return *m_look;
    }
    FinanceReportPage *report(const char *grid) const
    {
        return program->financeToolsPages->report(QLatin1String(grid));
    }

    std::unique_ptr<EmbeddedDb> m_look;
};

// Fills the visit form when it opens: cash, then a cheque due in ten days.
void recordCashAndCheque(bool *done)
{
    auto *tick = new QTimer;
    tick->setInterval(10);
    QObject::connect(tick, &QTimer::timeout, [tick, done] {
        auto *form = qobject_cast<TfrmTahsilat *>(QApplication::activeModalWidget());
        if (!form)
            return;
        tick->stop();
        tick->deleteLater();
        form->cmbTahsilatSekli->setCurrentText(QStringLiteral("Nakit"));
        form->edtMiktar->setValue(1250.5);
        form->btnKaydetClick();
        form->cmbTahsilatSekli->setCurrentText(QStringLiteral("Çek"));
        form->dtVade->setDate(QDate::currentDate().addDays(10));
        form->edtMiktar->setValue(4000);
        form->btnKaydetClick();
        *done = form->grdTahsilat->rowCount() == 2;
        form->accept();
    });
    tick->start();
}

} // namespace

TEST_F(FinanceScenario, SalesmanRecordsAVisitAndFindsItInTheCollectionList)
{
    const QString customer = QString::fromLatin1(Users::NoDebtDealer);
    ASSERT_TRUE(start(Users::Salesman, customer));
    ASSERT_EQ(ProgramUser().CariKodu, customer);

    w->ShowPage(w->tabPlasiyer);
    FinanceReportPage *list = report("grdUListesi");
    ASSERT_TRUE(list);
    w->pgcPlasiyer->setCurrentWidget(list->parentWidget());
    bool filled = false;
    recordCashAndCheque(&filled);
    QTest::mouseClick(program->financeToolsPages->btnTahsilatKaydet, Qt::LeftButton);
    EXPECT_TRUE(filled);

    // written for the customer by the salesman, with the visit
    const RecordSet rows = look().open(QStringLiteral("SELECT TL_TAHSILATSEKLI, TL_MIKTAR FROM TB_TAHSILATLISTESI"
                                                      " WHERE TL_CARIKOD = :C AND TL_KAYDEDEN = 'PLS01' ORDER BY TL_MIKTAR"),
        {{QStringLiteral("C"), customer}});
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.text(0, 0), QStringLiteral("Nakit"));
    EXPECT_DOUBLE_EQ(rows.real(0, 1), 1250.5);
    EXPECT_EQ(rows.text(1, 0), QStringLiteral("Çek"));
    EXPECT_DOUBLE_EQ(rows.real(1, 1), 4000.0);
    EXPECT_EQ(look().open(QStringLiteral("SELECT COUNT(*) FROM TB_ZIYARET WHERE cari_kod = :C"),
                        {{QStringLiteral("C"), customer}})
                  .integer(0, 0),
        1);

    // the list was read again after the form closed and holds the visit's total
    const RecordSet &rs = list->grid->recordSet();
    int found = -1;
    for (int r = 0; r < rs.recordCount(); ++r)
        if (rs.text(r, rs.col(u"CARI_KOD")) == customer)
            found = r;
    ASSERT_GE(found, 0);
    EXPECT_DOUBLE_EQ(rs.real(found, rs.col(u"TAHSILAT")), 5250.5);
}

// Every report page of the salesman, sales-support and stock tabs returns
// rows for last year and this one, and its "Excel'e Aktar" writes a workbook
// that a spreadsheet program opens with the same number of rows.
TEST_F(FinanceScenario, EveryReportPageFillsAndExportsAWorkbook)
{
    ASSERT_TRUE(start(Users::Salesman, QString::fromLatin1(Users::Dealer)));
    const QString xlsx2csv = QStandardPaths::findExecutable(QStringLiteral("xlsx2csv"));
    const QList<FinanceReportPage *> pages = w->findChildren<FinanceReportPage *>();
    ASSERT_GE(pages.size(), 11);
    for (FinanceReportPage *page : pages) {
        const std::string name = page->grid->objectName().toStdString();
        if (page->dtFrom) {
            page->dtFrom->setDate(QDate(QDate::currentDate().year() - 1, 1, 1));
            page->dtTo->setDate(QDate::currentDate());
        }
        if (page->cmbFrom) {
            page->cmbFrom->setCurrentIndex(0);
            page->cmbTo->setCurrentIndex(11);
        }
        if (page->cmbSalesman) {
            ASSERT_GE(page->cmbSalesman->findText(QStringLiteral("PLS01")), 0) << name;
            page->cmbSalesman->setCurrentText(QStringLiteral("PLS01"));
        }
        QTest::mouseClick(page->btnGetir, Qt::LeftButton);
        const int rows = page->grid->rowCount();
        EXPECT_GT(rows, 0) << name;
        if (rows == 0)
            continue;

        const QString file = session.dir.filePath(QString::fromStdString(name) + QStringLiteral(".xlsx"));
        session.prompter->fileAnswers = {file};
        page->grid->view()->setFocus();
        page->mnExcel->trigger();
        ASSERT_TRUE(QFile::exists(file)) << name;
        if (xlsx2csv.isEmpty())
            continue;
        QProcess p;
        p.start(xlsx2csv, {file});
        ASSERT_TRUE(p.waitForFinished(30000)) << name;
        EXPECT_EQ(p.exitCode(), 0) << name << p.readAllStandardError().toStdString();
        const QList<QByteArray> lines = p.readAllStandardOutput().trimmed().split('\n');
        // a caption row, the rows, perhaps a totals row
        EXPECT_GE(lines.size(), rows + 1) << name;
        EXPECT_LE(lines.size(), rows + 2) << name;
    }
    if (xlsx2csv.isEmpty())
        GTEST_SKIP() << "xlsx2csv is not installed: the workbooks were written but not read back";
}

// A sales manager with payment announcements gets a pop-up when a card
// payment arrives, once.
TEST_F(FinanceScenario, CardPaymentArrivesAndTheSalesManagerIsTold)
{
    ASSERT_TRUE(start(Users::Support, QStringLiteral("*")));
    ASSERT_TRUE(w->TimerPos->isActive());
    look().execute(QStringLiteral("UPDATE TB_SANALPOS SET BILDIRILDI = 1"));
    look().execute(QStringLiteral("INSERT INTO TB_SANALPOS (CARI_KOD, ISLEMTARIHI, BANKAADI, TAKSITSAYISI,"
                                  " KARTUZERINDEKIISIM, KARTNO, ONAYKODU, IPADRES, TUTAR, KOMISYONLUTUTAR, BILDIRILDI)"
                                  " VALUES (:C, :T, 'DEMO BANK', 1, 'ALİ VELİ', '5**4', '998877', '127.0.0.1', 2750.25,"
                                  " 2800, 0)"),
        {{QStringLiteral("C"), QString::fromLatin1(Users::Dealer)}, {QStringLiteral("T"), QDateTime::currentDateTime()}});

    auto alerts = [this] {
        QStringList texts;
        for (const auto &e : session.prompter->log)
            if (e.what == u"alert")
                texts << e.text;
        return texts;
    };
    w->TimerPos->setInterval(20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts().isEmpty(); }, 5000));
    QTest::qWait(200); // further ticks announce nothing new
    const QStringList shown = alerts();
    ASSERT_EQ(shown.size(), 1);
    // the header names the amount, the message the payer
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Uyari (2.750,25 TL Ödeme)\n") + QLatin1String(Users::Dealer)
        + QLatin1Char(' ')))
        << shown.first().toStdString();
}

// The returns page says it opened only when a browser took it; otherwise it
// keeps the address and "Sayfayı Tekrar Aç" tries again.
TEST_F(FinanceScenario, ReturnsPageSaysWhetherTheBrowserOpenedIt)
{
    ASSERT_TRUE(startDealer());
    ReturnsPage *returns = program->financeToolsPages->returns;
    ASSERT_TRUE(returns);
    session.prompter->browserOpens = false;
    QTest::mouseClick(w->btnIade, Qt::LeftButton);
    ASSERT_GT(returns->iadeNo(), 0);
    const QString address = returns->address().toString();
    EXPECT_TRUE(session.prompter->messages().contains(QStringLiteral("Sayfa açılamadı : ") + address));
    EXPECT_EQ(returns->lblIade->text(), QStringLiteral("İade giriş sayfası tarayıcıda açılamadı."));
    EXPECT_TRUE(returns->lblIadeNo->text().contains(address));
    session.prompter->browserOpens = true;
    QTest::mouseClick(returns->btnIadeTekrar, Qt::LeftButton);
    EXPECT_EQ(returns->lblIade->text(), QStringLiteral("İade giriş sayfası tarayıcıda açıldı."));
    EXPECT_FALSE(returns->lblIadeNo->text().contains(address));
}

// "Sanal Pos İşlem" registers a payment request when the user chooses it,
// not when the window system shows it again after the window was minimised;
// a request the server does not make is said, and no earlier page stays.
TEST_F(FinanceScenario, PosPageRequestsOnlyWhenTheUserChoosesIt)
{
    ASSERT_TRUE(startDealer());
    SanalPosPage *pos = program->financeToolsPages->sanalPos;
    ASSERT_FALSE(Properties().PosExternal);
    const int before = paymentRequests();
    QTest::mouseClick(w->btnSanalPos, Qt::LeftButton);
    EXPECT_EQ(w->pgcSanalPOS->currentWidget(), pos->tabPosMakbuz);
    EXPECT_EQ(paymentRequests(), before);
    QTabBar *bar = w->pgcSanalPOS->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(w->pgcSanalPOS->indexOf(pos->tabPos)).center());
    ASSERT_EQ(w->pgcSanalPOS->currentWidget(), pos->tabPos);
    ASSERT_EQ(paymentRequests(), before + 1);
    const int no = look().open(QStringLiteral("SELECT MAX(ODEMENO) FROM TB_ODEMEISTEK")).integer(0, 0);
    EXPECT_EQ(pos->WebBrowserPos->url(), SanalPosPage::paymentAddress(Properties().SanalPosUrl, no));

    w->showMinimized();
    QTest::qWait(30);
    w->showNormal();
    QTest::qWait(30);
    ASSERT_TRUE(pos->tabPos->isVisible());
    EXPECT_EQ(paymentRequests(), before + 1);

    ProgramUser().CariKodu = QStringLiteral("999.99.999");
    session.prompter->clear();
    QTest::mouseClick(pos->btnPos, Qt::LeftButton);
    EXPECT_EQ(paymentRequests(), before + 1);
    EXPECT_EQ(session.prompter->messages(), QStringList {QStringLiteral("Ödeme isteği oluşturulamadı.")});
    EXPECT_EQ(pos->WebBrowserPos->url(), QUrl(QStringLiteral("about:blank")));
}

// The card receipt heads with the distributor's name, address and telephone
// from the settings.
TEST_F(FinanceScenario, CardReceiptHeadsWithTheDistributorOfTheSettings)
{
    ASSERT_TRUE(startDealer());
    const TProperties &p = Properties();
    ASSERT_FALSE(p.FirmaAdres.isEmpty());
    ASSERT_FALSE(p.FirmaTel.isEmpty());
    SanalPosPage *pos = program->financeToolsPages->sanalPos;
    QTest::mouseClick(w->btnSanalPos, Qt::LeftButton);
    ASSERT_GT(pos->grdPosMakbuz->rowCount(), 0);
    QString receipt;
    ModalWatcher watcher([&receipt](QWidget *modal) {
        if (auto *dlg = qobject_cast<TfrmPosMakbuz *>(modal)) {
            receipt = dlg->view->toPlainText();
            dlg->accept();
        }
    });
    doubleClickCell(pos->grdPosMakbuz, 0, pos->grdPosMakbuz->columns().front().name);
    ASSERT_TRUE(QTest::qWaitFor([&receipt] { return !receipt.isEmpty(); }, 3000));
    for (const QString &part : {p.FirmaUnvan, p.FirmaAdres, p.FirmaTel})
        EXPECT_TRUE(receipt.contains(part)) << part.toStdString() << "\n" << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(QStringLiteral("Kredi Kartı Makbuzu")));
}
