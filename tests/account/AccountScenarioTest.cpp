// A salesman and a dealer through the real windows: the overdue warning after
// a customer load, the movements, the statements of this and last year, the
// aging report, the access password once per visit of the finance tab and the
// warning before an order.

#include "DemoSession.h"
#include "ModalWatcher.h"
#include "ProgramHarness.h"
#include "UserActions.h"
#include "account/AccountDialogs.h"
#include "account/AccountPages.h"
#include "app/Program.h"
#include "app/SessionSetup.h"
#include "app/TfrmListeMain.h"
#include "basket/BasketPage.h"
#include "basket/OrderPlacement.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "data/TDataListeModul.h"
#include "finance/TFrmFaturaDetay.h"
#include "reports/Report.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "widgets/BackgroundQuery.h"
#include "widgets/DataGrid.h"

#include <QAction>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

namespace Users = DemoData::Users;

const QString Overdue = QStringLiteral("Vadesi Geçmiş Ödenmeyen Borç Tutarınız ");

int countStarting(const QStringList &texts, const QString &head)
{
    int n = 0;
    for (const QString &t : texts)
        n += t.startsWith(head) ? 1 : 0;
    return n;
}

class AccountScenario : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.start());
        w = std::make_unique<TfrmListeMain>();
        program = &composeProgram(*w);
        Report::previewHook() = [this](const ReportDocument &doc) {
            const QString file = session.dir.filePath(QStringLiteral("report-%1.pdf").arg(previews.size()));
            Report::writePdf(doc, file);
            previews.push_back(doc);
            pdfs << file;
        };
    }
    void TearDown() override
    {
        Report::previewHook() = nullptr;
        driver.reset();
        w.reset();
        session.stop();
    }
    bool start(const char *code, int mp, const QString &customer)
    {
        return ProgramHarness::login(*w, driver, QLatin1String(code), mp, customer);
    }
    // The same with the window on screen and active, as the program starts.
    bool startShown(const char *code, int mp, const QString &customer)
    {
        return ProgramHarness::loginShown(*w, driver, QLatin1String(code), mp, customer) && activateWindow(w.get());
    }
    QStringList messages() const { return session.prompter->messages(); }

    DemoSession session {{.ini = true, .passwordStore = true, .dataModule = true}};
    std::unique_ptr<TfrmListeMain> w;
    std::unique_ptr<DialogDriver> driver;
    Program *program = nullptr;
    std::vector<ReportDocument> previews;
    QStringList pdfs;
};

// Every value of a printed report stands whole: the lines of each cell give
// its value, and each line fits its column.
void expectPrintedWhole(const ReportDocument &doc)
{
    const Report::Layout layout = Report::layout(doc);
    size_t rows = 0;
    for (const auto &page : layout.pages) {
        for (const Report::Layout::Row &row : page) {
            ++rows;
            const QStringList &values = doc.rows[size_t(row.index)];
            for (size_t c = 0; c < doc.columns.size(); ++c) {
                const QString value = values.value(int(c));
                EXPECT_EQ(row.cells[c].join(QString()), value) << doc.title.toStdString();
                for (const QString &line : row.cells[c])
                    EXPECT_LE(Report::textWidthMm(line.trimmed()), doc.columns[c].width - 2)
                        << doc.title.toStdString() << ": " << line.toStdString();
            }
        }
    }
    EXPECT_EQ(rows, doc.rows.size()) << doc.title.toStdString();
}

} // namespace

TEST_F(AccountScenario, SalesmanFollowsALatePayer)
{
    ASSERT_TRUE(start(Users::Salesman, 0, QLatin1String(Users::SlightlyLatePayer)));
    EXPECT_EQ(ProgramUser().CariKodu, QLatin1String(Users::SlightlyLatePayer));
    // below the limit: no warning at start
    EXPECT_EQ(countStarting(messages(), Overdue), 0);

    FinancePages &f = *program->financePages;
    w->ShowPage(w->tabFinans);
    QTest::mouseClick(f.btnCariHesap, Qt::LeftButton);
    EXPECT_GT(f.grdCarihareketView->rowCount(), 0);

    // the switch to the late payer: loaded, statement cleared, warned once
    driver->customer = QLatin1String(Users::LatePayer);
    session.prompter->clear();
    w->ackCariSecim->trigger();
    EXPECT_EQ(ProgramUser().CariKodu, QLatin1String(Users::LatePayer));
    EXPECT_EQ(f.grdCarihareketView->rowCount(), 0);
    EXPECT_EQ(f.numBakiye->text(), QStringLiteral("0,00"));
    ASSERT_EQ(countStarting(messages(), Overdue), 1);
    EXPECT_TRUE(messages().filter(Overdue).first().endsWith(Properties().Vade_Mesaj));
    EXPECT_TRUE(w->pnlMusteriAdi->text().startsWith(QStringLiteral("KAYA'NIN")));

    // a cancelled switch keeps the customer but warns again
    driver->customer.clear();
    session.prompter->clear();
    w->ackCariSecim->trigger();
    EXPECT_EQ(ProgramUser().CariKodu, QLatin1String(Users::LatePayer));
    EXPECT_EQ(countStarting(messages(), Overdue), 1);

    // movements, totals and the balance box
    QTest::mouseClick(f.btnCariHesap, Qt::LeftButton);
    ASSERT_GT(f.grdCarihareketView->rowCount(), 1);
    EXPECT_EQ(f.grpBakiye->title(), QStringLiteral("Borç Bakiye"));
    EXPECT_NE(f.numBakiye->text(), QStringLiteral("0,00"));

    // this year's and last year's statements, then the aging report
    QTest::mouseClick(f.btnCariPrint, Qt::LeftButton);
    QTest::mouseClick(f.btnOncekiSene, Qt::LeftButton);
    QTest::mouseClick(f.btnYaslandirma, Qt::LeftButton);
    ASSERT_EQ(previews.size(), 3u);
    for (const ReportDocument &doc : previews) {
        EXPECT_EQ(doc.fields[1].second, QStringLiteral("KAYA'NIN OTO YEDEK PARÇA LTD. ŞTİ."))
            << doc.title.toStdString();
        EXPECT_FALSE(doc.rows.empty());
    }
    EXPECT_EQ(previews[2].heading, QStringLiteral("BORÇ YAŞLANDIRMA"));
    for (const QString &pdf : pdfs) {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.read(5).startsWith("%PDF")) << pdf.toStdString();
    }

    // the regional list holds the late payer with his overdue buckets
    QTest::mouseClick(f.btnBolgeYenile, Qt::LeftButton);
    const RecordSet &list = f.grdYaslandirmaView->recordSet();
    int row = -1;
    for (int r = 0; r < list.recordCount(); ++r)
        if (list.text(r, list.col(u"CARI_KOD")) == QLatin1String(Users::LatePayer))
            row = r;
    ASSERT_GE(row, 0);
    double buckets = 0;
    for (const char16_t *s : {u"S1", u"S2", u"S3", u"S4", u"S5", u"S6"})
        buckets += list.real(row, list.col(s));
    EXPECT_GT(buckets, 1000);

    // the special aging shows the late rows and moves to its page
    Properties().OzelYaslandirma = true;
    w->ShowPage(w->tabArama);
    driver->customer = QLatin1String(Users::LatePayer);
    w->ackCariSecim->trigger();
    EXPECT_EQ(w->pgcWorkArea->currentWidget(), w->tabFinans);
    EXPECT_EQ(w->pgcFinans->currentWidget(), f.tabYaslandirma);
    EXPECT_GT(f.grdYaslandirmaHesapView->rowCount(), 0);

    // a card of a customer that is gone leaves the current customer as it was
    auto *seam = dynamic_cast<AccountSeam *>(program->seams().customers);
    ASSERT_TRUE(seam);
    seam->panelCustomerChosen(QStringLiteral("999.99.999"));
    EXPECT_EQ(ProgramUser().CariKodu, QLatin1String(Users::LatePayer));

    // a customer without debt: no aging report, a message
    session.prompter->clear();
    program->seams().customers->agingReport(w.get(), QLatin1String(Users::NoDebtDealer));
    EXPECT_EQ(previews.size(), 3u);
    EXPECT_EQ(messages(), QStringList {QStringLiteral("Müşterinin borcu bulunmamaktadır.")});
}

TEST_F(AccountScenario, QuickCustomerPanelFiltersAndCards)
{
    ASSERT_TRUE(start(Users::Salesman, 0, QLatin1String(Users::SlightlyLatePayer)));
    Properties().SepetRehber_HizliCari = true;
    auto *panel = program->basketPage->pnlCari->findChild<CustomerPanel *>();
    ASSERT_TRUE(panel);
    w->ShowPage(w->tabSepet);
    const int all = panel->cvPersons->count();
    EXPECT_GT(all, 3);

    // "Ara" with an empty box changes nothing; with text it filters by code and name
    panel->btnAraCariClick();
    EXPECT_EQ(panel->filter(), Account::PanelFilter::All);
    EXPECT_EQ(panel->cvPersons->count(), all);
    panel->edtSepetCari->setText(QStringLiteral("KAYA'NIN"));
    panel->btnAraCariClick();
    EXPECT_EQ(panel->filter(), Account::PanelFilter::Search);
    ASSERT_EQ(panel->cvPersons->count(), 1);
    EXPECT_TRUE(panel->cvPersons->item(0)->text().contains(QStringLiteral("Vadesi Geçmiş: 32.040,75")));

    // the company database of no live connection: nobody online
    panel->btnOnlineCariClick();
    EXPECT_EQ(panel->filter(), Account::PanelFilter::Online);
    EXPECT_EQ(panel->cvPersons->count(), 0);
    panel->btnTumCariClick();
    EXPECT_EQ(panel->cvPersons->count(), all);

    // a double-click on a card loads that customer, with the status message and no warnings
    session.prompter->clear();
    for (int i = 0; i < panel->cvPersons->count(); ++i)
        if (panel->cvPersons->item(i)->data(Qt::UserRole).toString() == QLatin1String(Users::LatePayer))
            emit panel->cvPersons->itemDoubleClicked(panel->cvPersons->item(i));
    EXPECT_EQ(ProgramUser().CariKodu, QLatin1String(Users::LatePayer));
    EXPECT_EQ(countStarting(messages(), Overdue), 0);
}

TEST_F(AccountScenario, MovementsAreReadOnAConnectionOfTheirOwn)
{
    ASSERT_TRUE(start(Users::Salesman, 0, QLatin1String(Users::LatePayer)));
    FinancePages &f = *program->financePages;
    // the program gives the list its own connection: read on a worker, Esc cancels
    ASSERT_TRUE(f.hooks.connection);
    w->ShowPage(w->tabFinans);
    QTest::mouseClick(f.btnCariHesap, Qt::LeftButton);
    const int rows = f.grdCarihareketView->rowCount();
    const QString balance = f.numBakiye->text();
    ASSERT_GT(rows, 0);
    EXPECT_FALSE(f.movementsQuery()->running());

    // the same rows as on this thread's company connection
    EXPECT_EQ(Account::loadMovements(TDataListeModul::instance().dbSirket(), ProgramUser().CariKodu).rows.recordCount(),
        rows);
    EXPECT_EQ(f.numBakiye->text(), balance);

    // an invoice row opens the invoice window on that document
    const RecordSet &rs = f.grdCarihareketView->recordSet();
    int invoiceRow = -1;
    for (int r = 0; r < rs.recordCount() && invoiceRow < 0; ++r)
        if (rs.text(r, rs.col(u"HAREKET_TURU")).trimmed() == u"B"
            || rs.text(r, rs.col(u"HAREKET_TURU")).trimmed() == u"C")
            invoiceRow = r;
    ASSERT_GE(invoiceRow, 0);
    QString shown;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&shown] {
        if (auto *frm = qobject_cast<TFrmFaturaDetay *>(QApplication::activeModalWidget())) {
            shown = frm->edtBelgeNo->text();
            frm->reject();
        }
    });
    poll.start();
    f.movementDoubleClick(invoiceRow, QStringLiteral("ACIKLAMA"));
    EXPECT_EQ(shown, rs.text(invoiceRow, rs.col(u"BELGE_NO")));
}

TEST_F(AccountScenario, DealerGivesTheAccessPasswordOncePerVisit)
{
    ASSERT_TRUE(start(Users::Dealer, 1, QString()));
    Properties().IsHesapPassword = true;
    FinancePages &f = *program->financePages;

    // the real window: a wrong password keeps it open, the right one passes
    int wrongSeen = 0;
    driver.reset();
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *dlg = qobject_cast<TfrmNetsisSifre *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        if (wrongSeen == 0) {
            dlg->edtSifre->setText(QStringLiteral("yanlis"));
            ++wrongSeen;
            dlg->btnTamamClick();
            return;
        }
        dlg->edtSifre->setText(QString::fromLatin1(Users::Password));
        dlg->btnTamamClick();
    });
    answer.start();
    w->ShowPage(w->tabFinans);
    answer.stop();
    EXPECT_EQ(f.accessTag(), 1);
    EXPECT_EQ(w->pgcFinans->currentWidget(), f.tabCariHareket);
    EXPECT_TRUE(messages().contains(QStringLiteral("Gridiğiniz bilgiler yanlış tekrar deneyiniz..")));

    // within the visit: not asked again; a new visit asks again; a cancel leaves for the search
    int asked = 0;
    bool give = true;
    f.hooks.askPassword = [&](QWidget *) {
        ++asked;
        return give;
    };
    w->pgcFinans->setCurrentWidget(f.tabBankaHesaplari);
    EXPECT_GT(f.view_banka_hesap_numaralari->rowCount(), 0);
    w->pgcFinans->setCurrentWidget(f.tabCariHareket);
    EXPECT_EQ(asked, 0);
    w->ShowPage(w->tabArama);
    EXPECT_EQ(f.accessTag(), 0);
    w->ShowPage(w->tabFinans);
    EXPECT_EQ(asked, 1);
    w->ShowPage(w->tabArama);
    give = false;
    w->ShowPage(w->tabFinans);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(w->pgcWorkArea->currentWidget(), w->tabArama);

    // "Getir" opens the electronic document in the browser; an empty cell opens nothing
    give = true;
    w->ShowPage(w->tabFinans);
    EXPECT_EQ(asked, 3);
    QTest::mouseClick(f.btnCariHesap, Qt::LeftButton);
    const RecordSet &rs = f.grdCarihareketView->recordSet();
    int withDoc = -1, without = -1;
    for (int r = 0; r < rs.recordCount(); ++r)
        (rs.text(r, rs.col(u"EBELGE")) == u"Getir" ? withDoc : without) = r;
    ASSERT_GE(withDoc, 0);
    ASSERT_GE(without, 0);
    const auto urls = [&] {
        QStringList u;
        for (const auto &e : session.prompter->log)
            if (e.what == u"url")
                u << e.text;
        return u;
    };
    f.movementDoubleClick(without, QStringLiteral("EBELGE"));
    EXPECT_TRUE(urls().isEmpty());
    f.movementDoubleClick(withDoc, QStringLiteral("EBELGE"));
    ASSERT_EQ(urls().size(), 1);
    EXPECT_TRUE(urls()[0].contains(QStringLiteral("/home/index?MusteriId=") + Properties().MusteriID
        + QStringLiteral("&uuid=") + rs.text(withDoc, rs.col(u"UUID"))));

    // a salesman is never asked (the dealer's user now acts as one)
    ProgramUser().Plasiyermi = QStringLiteral("E");
    w->ShowPage(w->tabArama);
    w->ShowPage(w->tabFinans);
    EXPECT_EQ(asked, 3);
}

TEST_F(AccountScenario, TheOrderOfALatePayerIsWarnedAndGoesOn)
{
    ASSERT_TRUE(start(Users::Salesman, 0, QLatin1String(Users::LatePayer)));
    EXPECT_EQ(countStarting(messages(), Overdue), 1);
    // the warning blocks nothing: the order goes on to the next check (an empty basket here)
    Properties().KargoLimitTutar = 0;
    Properties().IsCokluSube = false;
    session.prompter->clear();
    program->placement().actHemenSiparisExecute();
    const QStringList m = messages();
    ASSERT_EQ(m.size(), 2);
    EXPECT_TRUE(m[0].startsWith(Overdue));
    EXPECT_EQ(m[1], QStringLiteral("Sipariş geçmek için en az bir tane stok işaretlemelisiniz..."));
}

// The customer switch is the action's: Ctrl+F1, Ctrl+1 and the toolbar
// button, shown and enabled only when the set-up allows the switch.
TEST_F(AccountScenario, CustomerSwitchByCtrl1AndItsButtonOnlyWhenAllowed)
{
    ASSERT_TRUE(startShown(Users::Salesman, 0, QLatin1String(Users::SlightlyLatePayer)));
    EXPECT_FALSE(w->btnCariRehber->isHidden());
    EXPECT_TRUE(w->btnCariRehber->isEnabled());

    driver->customer = QLatin1String(Users::LatePayer);
    QTest::keyClick(w.get(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(ProgramUser().CariKodu, QLatin1String(Users::LatePayer));
    driver->customer = QLatin1String(Users::NoDebtDealer);
    QTest::mouseClick(w->btnCariRehber, Qt::LeftButton);
    EXPECT_EQ(ProgramUser().CariKodu, QLatin1String(Users::NoDebtDealer));
    driver->customer = QLatin1String(Users::SlightlyLatePayer);
    ASSERT_TRUE(activateWindow(w.get()));
    QTest::keyClick(w.get(), Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(ProgramUser().CariKodu, QLatin1String(Users::SlightlyLatePayer));
}

TEST_F(AccountScenario, ADealerWithOneAccountHasNoSwitchButtonNorKeys)
{
    ASSERT_TRUE(startShown(Users::Dealer, 1, QString()));
    EXPECT_TRUE(w->btnCariRehber->isHidden());
    EXPECT_FALSE(w->btnCariRehber->isEnabled());
    const int seen = int(driver->seen.size());
    QTest::keyClick(w.get(), Qt::Key_1, Qt::ControlModifier);
    QTest::keyClick(w.get(), Qt::Key_F1, Qt::ControlModifier);
    QTest::qWait(50);
    EXPECT_EQ(driver->seen.size(), seen); // no lookup opened
    EXPECT_EQ(ProgramUser().CariKodu, QLatin1String(Users::Dealer));
}

// Double-clicks on the movements: the electronic document from a "Getir"
// cell (the demo serves its viewer page), the invoice from the first eight
// columns of an invoice row, nothing from an empty "E-Belge" cell.
TEST_F(AccountScenario, MovementDoubleClicksByColumn)
{
    ASSERT_TRUE(startShown(Users::Salesman, 0, QLatin1String(Users::Dealer)));
    FinancePages &f = *program->financePages;
    w->ShowPage(w->tabFinans);
    QTest::mouseClick(f.btnCariHesap, Qt::LeftButton);
    const RecordSet &rs = f.grdCarihareketView->recordSet();
    int paper = -1, electronic = -1;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString kind = rs.text(r, rs.col(u"HAREKET_TURU")).trimmed();
        const bool invoice = kind == u"B" || kind == u"C";
        if (invoice && rs.text(r, rs.col(u"EBELGE")).isEmpty() && paper < 0)
            paper = r;
        if (rs.text(r, rs.col(u"EBELGE")) == u"Getir" && electronic < 0)
            electronic = r;
    }
    ASSERT_GE(paper, 0);
    ASSERT_GE(electronic, 0);

    QStringList invoices;
    ModalWatcher watcher([&invoices](QWidget *modal) {
        if (auto *frm = qobject_cast<TFrmFaturaDetay *>(modal)) {
            invoices << frm->edtBelgeNo->text();
            frm->reject();
        }
    });
    const auto urls = [this] {
        QStringList u;
        for (const auto &e : session.prompter->log)
            if (e.what == u"url")
                u << e.text;
        return u;
    };
    doubleClickCell(f.grdCarihareketView, paper, QStringLiteral("EBELGE"));
    QTest::qWait(60);
    EXPECT_TRUE(invoices.isEmpty());
    EXPECT_TRUE(urls().isEmpty());
    for (const char *column : {"TARIH", "BELGE_NO", "BAKIYE"}) {
        doubleClickCell(f.grdCarihareketView, paper, QLatin1String(column));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !invoices.isEmpty(); }, 3000)) << column;
        EXPECT_EQ(invoices.takeFirst(), rs.text(paper, rs.col(u"BELGE_NO"))) << column;
    }

    // the viewer page of the demo, on the loopback address the server names
    doubleClickCell(f.grdCarihareketView, electronic, QStringLiteral("EBELGE"));
    ASSERT_EQ(urls().size(), 1);
    const QUrl url(urls().first());
    // (another program of the tests may hold the demo's port: the stand-in then moves and says where)
    EXPECT_EQ(url.toString(QUrl::RemoveQuery), Properties().EBelgeAdres + QStringLiteral("/home/index"));
    EXPECT_TRUE(Properties().EBelgeAdres.startsWith(u"http://127.0.0.1:"));
    const QString uuid = rs.text(electronic, rs.col(u"UUID"));
    QNetworkAccessManager net;
    QNetworkReply *reply = net.get(QNetworkRequest(url));
    ASSERT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_TRUE(QString::fromUtf8(reply->readAll()).contains(uuid)) << uuid.toStdString();
    reply->deleteLater();
}

// "Ortalama Vade Hesabı" takes a row when the amount box is left for another
// box, not when the user switches to another application; opening the base
// date's calendar is not leaving the box either.
TEST_F(AccountScenario, DueDateCalculatorCountsOnlyLeavingForAnotherBox)
{
    ASSERT_TRUE(startShown(Users::Dealer, 1, QString()));
    const QDate today = QDate::currentDate();
    std::vector<int> days; // the rows' running average days, read at the end
    int rowsAfterSwitch = -1;
    bool baseOpenWithCalendar = false;
    bool done = false;
    ModalWatcher watcher(
        [&](QWidget *modal) {
            auto *dlg = qobject_cast<TFrmVade *>(modal);
            if (!dlg)
                return;
            QApplication::setActiveWindow(dlg);
            // 100 due in 10 days, entered and left with Tab
            dlg->dtVade->setFocus(Qt::MouseFocusReason);
            dlg->dtVade->setDate(today.addDays(10));
            QTest::mouseClick(dlg->numTutar, Qt::LeftButton);
            QTest::keyClick(dlg->numTutar, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dlg->numTutar, QStringLiteral("100"));
            QTest::keyClick(dlg->numTutar, Qt::Key_Tab);
            // 300 due in 30 days typed, then another window takes the keyboard
            dlg->dtVade->setDate(today.addDays(30));
            QTest::mouseClick(dlg->numTutar, Qt::LeftButton);
            QTest::keyClick(dlg->numTutar, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dlg->numTutar, QStringLiteral("300"));
            QApplication::setActiveWindow(nullptr);
            QTest::qWait(20);
            rowsAfterSwitch = int(dlg->calculator().rows().size());
            QApplication::setActiveWindow(dlg);
            QTest::qWait(20);
            dlg->numTutar->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(dlg->numTutar, Qt::Key_Tab);
            // a new base date: its calendar opened and closed, then the date typed
            QTest::mouseClick(dlg->btnBazDegistir, Qt::LeftButton);
            QTest::mouseClick(dlg->dtBAZ, Qt::LeftButton, {}, QPoint(dlg->dtBAZ->width() - 6, dlg->dtBAZ->height() / 2));
            QTest::qWait(20);
            baseOpenWithCalendar = QApplication::activePopupWidget() && dlg->dtBAZ->isEnabled();
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            QTest::qWait(20);
            dlg->dtBAZ->setFocus(Qt::OtherFocusReason);
            dlg->dtBAZ->setDate(today.addDays(10));
            QTest::mouseClick(dlg->numTutar, Qt::LeftButton);
            for (const auto &r : dlg->calculator().rows())
                days.push_back(r.gun);
            done = true;
            QTest::mouseClick(dlg->btnKapat, Qt::LeftButton);
        },
        true);
    QTest::mouseClick(w->btnVade, Qt::LeftButton);
    ASSERT_TRUE(done);
    EXPECT_EQ(rowsAfterSwitch, 1);
    EXPECT_TRUE(baseOpenWithCalendar);
    // from the new base, 11 days later: 0 and 15 days
    EXPECT_EQ(days, (std::vector<int> {0, 15}));
}

// The printed statement and the aging report print every value whole, the
// demo dealer's 15-character document numbers on one line.
TEST_F(AccountScenario, PrintedStatementAndAgingShowEveryValueWhole)
{
    ASSERT_TRUE(start(Users::Salesman, 0, QLatin1String(Users::LatePayer)));
    FinancePages &f = *program->financePages;
    w->ShowPage(w->tabFinans);
    QTest::mouseClick(f.btnCariPrint, Qt::LeftButton);
    QTest::mouseClick(f.btnYaslandirma, Qt::LeftButton);
    driver->customer = QLatin1String(Users::Dealer);
    w->ackCariSecim->trigger();
    QTest::mouseClick(f.btnCariPrint, Qt::LeftButton);
    ASSERT_EQ(previews.size(), 3u);
    int longNumbers = 0;
    for (const ReportDocument &doc : previews) {
        expectPrintedWhole(doc);
        const Report::Layout layout = Report::layout(doc);
        for (const auto &page : layout.pages)
            for (const Report::Layout::Row &row : page)
                if (doc.rows[size_t(row.index)].value(1).size() >= 15) {
                    ++longNumbers;
                    EXPECT_EQ(row.cells[1].size(), 1) << doc.rows[size_t(row.index)].value(1).toStdString();
                }
    }
    EXPECT_GT(longNumbers, 0);
    // a value longer than its column wraps onto more lines, whole
    ReportDocument doc = previews.back();
    doc.rows.front()[3] = QString(200, u'Ş');
    doc.rows.front()[1] = QStringLiteral("F0000000001234567890123456789");
    expectPrintedWhole(doc);
    EXPECT_GT(Report::layout(doc).pages.front().front().cells[3].size(), 1);
}

// The cheque warning reads its rows apart: the waiting-documents list keeps
// what its own "Getir" read.
TEST_F(AccountScenario, ChequeWarningLeavesTheWaitingDocumentsList)
{
    ASSERT_TRUE(start(Users::Salesman, 0, QLatin1String(Users::NoDebtDealer)));
    ASSERT_TRUE(Properties().CekSenetBugunUyari);
    FinancePages &f = *program->financePages;
    w->ShowPage(w->tabFinans);
    w->pgcFinans->setCurrentWidget(f.btnEvrakGetir->parentWidget());
    QTest::mouseClick(f.btnEvrakGetir, Qt::LeftButton);
    const int listed = f.grdEvrakView->rowCount();
    session.prompter->clear();
    driver->customer = QLatin1String(Users::LatePayer);
    w->ackCariSecim->trigger();
    EXPECT_EQ(countStarting(messages(), QStringLiteral("Ödemesi gelen ")), 1);
    EXPECT_EQ(f.grdEvrakView->rowCount(), listed);
}
