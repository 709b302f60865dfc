// The BA/BS lists and the returns entry: the server procedures on invoices of
// our own, the request each kind of user sends, and both in the program.

#include "DemoSession.h"
#include "ProgramHarness.h"
#include "app/Program.h"
#include "app/TfrmListeMain.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "db/DbError.h"
#include "finance/FinanceReportPage.h"
#include "finance/FinanceToolsPages.h"
#include "finance/ReportSpecs.h"
#include "finance/Returns.h"
#include "finance/ReturnsPage.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "widgets/DataGrid.h"

#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// One BA/BS row as text: "CODE AY TIP BELGE_ADEDI NETTOPLAM".
QStringList babsRows(const RecordSet &rs, const QString &onlyCode = {})
{
    // Without a code, keeps only the rows whose account starts with "BB.", so the demo's own
    // invoices are left out; with a code, keeps only that account. The net total is written with
    // two decimals, so 5500 becomes "5500.00".
    QStringList rows;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString code = rs.text(r, rs.col(u"CARI_KODU"));
        if (onlyCode.isEmpty() ? !code.startsWith(u"BB.") : code != onlyCode)
            continue;
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(code, rs.text(r, rs.col(u"AY")), rs.text(r, rs.col(u"TIP")),
                        rs.text(r, rs.col(u"BELGE_ADEDI")), QString::number(rs.real(r, rs.col(u"NETTOPLAM")), 'f', 2));
    }
    return rows;
}

// Collects the text of every prompter log entry whose kind is "url", in the order they were
// opened.
QStringList urlsOpened(const TestPrompter &prompter)
{
    QStringList list;
    for (const TestPrompter::Entry &e : prompter.log)
        if (e.what == u"url")
            list << e.text;
    return list;
}

// Starts a demo session and opens its database. It adds two customers, a supplier known only to
// the ERP table, and invoices built so that some fall below the BA/BS threshold or outside its
// rules.
class BabsServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.start());
        db = std::make_unique<EmbeddedDb>(session.dbFile(), QStringLiteral("test"));
        run("INSERT INTO tb_carisabit (CARI_KOD, CARI_ISIM, VERGI_DAIRESI, VERGI_NO) VALUES"
            " ('BB.1', 'BİRİNCİ OTO', 'KADIKÖY V.D.', '1112223334'), ('BB.2', 'İKİNCİ OTO', 'ÇANKAYA V.D.', '5556667778')");
        // a supplier known only to the ERP
        run("INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, VERGI_DAIRESI, VERGI_NUMARASI, CARI_TIP) VALUES"
            " ('BB.S', 'TEDARİKÇİ A.Ş.', 'MASLAK V.D.', '9990001112', 'S')");
        // Dates are taken relative to the current year, so the "last year" invoice stays out of
        // the list whenever the test runs.
        const int y = QDate::currentDate().year();
        struct Doc
        {
            const char *kind, *no, *code;
            int year, month, tipi;
            double net;
        } docs[] = {
            {"1", "BBF1", "BB.1", y, 1, 2, 3000}, // two sales invoices in January: 5 500
            {"1", "BBF2", "BB.1", y, 1, 2, 2500}, {"1", "BBF3", "BB.1", y, 2, 2, 4999.99}, // below the threshold
            {"2", "BBR1", "BB.1", y, 2, 4, 5000}, // a return invoice at the threshold: BA
            {"1", "BBF4", "BB.1", y - 1, 1, 2, 9000}, // last year
            {"3", "BBI1", "BB.1", y, 3, 2, 9000}, // a delivery note
            {"1", "BBF5", "BB.2", y, 3, 2, 7000}, {"2", "BBA1", "BB.S", y, 1, 2, 8000}, // a purchase from the supplier
            {"1", "BBX1", "", y, 1, 2, 9000}, // no account
        };
        // Each invoice stores 20 % tax and a grand total of net × 1.2, and the list is expected to
        // show the net values. For example, BB.1's January sales invoices give 3000 + 2500 = 5500.
        for (const Doc &d : docs)
            run("INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KDV, GENELTOPLAM)"
                " VALUES (:K, :NO, :CARI, :T, :TIPI, :KDV, :GT)",
                {{QStringLiteral("K"), QLatin1String(d.kind)}, {QStringLiteral("NO"), QLatin1String(d.no)},
                    {QStringLiteral("CARI"), QLatin1String(d.code)},
                    {QStringLiteral("T"), QDate(d.year, d.month, 15).startOfDay()}, {QStringLiteral("TIPI"), d.tipi},
                    {QStringLiteral("KDV"), d.net * 0.2}, {QStringLiteral("GT"), d.net * 1.2}});
    }
    void TearDown() override
    {
        db.reset();
        session.stop();
    }
    void run(const char *sql, const Params &p = {}) { db->execute(QString::fromUtf8(sql), p); }
    // Runs the BA/BS procedure for one account code. The code may be a string, a typed null or an
    // empty string, and each gives a different result.
    RecordSet babs(const QVariant &code)
    {
        return db->open(QStringLiteral("EXEC ap_BABS :CARIKOD"), {{QStringLiteral("CARIKOD"), code}});
    }

    // The session's user is customer BB.1, which is the account the finance page reads.
    DemoSession session {{.sessionObjects = true, .userCode = QStringLiteral("BB.1")}};
    std::unique_ptr<EmbeddedDb> db;
};

// For BB.1 this expects only two rows: January sales (BS) with two documents totalling 5500, and
// February's return (BA) of exactly 5000. The 4999.99 invoice, last year's invoice and the
// delivery note do not appear.
TEST_F(BabsServerTest, MonthlyFormTotalsOfOneCustomerAndOfAll)
{
    const RecordSet one = babs(QStringLiteral("BB.1"));
    EXPECT_EQ(one.columnNames(),
        QStringList({QStringLiteral("CARI_KODU"), QStringLiteral("CARI_ISIM"), QStringLiteral("vergi_dairesi"),
            QStringLiteral("vergi_no"), QStringLiteral("AY"), QStringLiteral("BELGE_ADEDI"), QStringLiteral("TIP"),
            QStringLiteral("NETTOPLAM")}));
    EXPECT_EQ(babsRows(one, QStringLiteral("BB.1")),
        QStringList({QStringLiteral("BB.1 1 BS 2 5500.00"), QStringLiteral("BB.1 2 BA 1 5000.00")}));
    EXPECT_EQ(one.recordCount(), 2);
    EXPECT_EQ(one.text(0, one.col(u"CARI_ISIM")), QStringLiteral("BİRİNCİ OTO"));
    EXPECT_EQ(one.text(0, one.col(u"vergi_dairesi")), QStringLiteral("KADIKÖY V.D."));
    EXPECT_EQ(one.text(0, one.col(u"vergi_no")), QStringLiteral("1112223334"));

    // NULL: every account, suppliers with the ERP's card; no document without an account.
    const RecordSet all = babs(QVariant(QMetaType(QMetaType::QString)));
    EXPECT_EQ(babsRows(all),
        QStringList({QStringLiteral("BB.1 1 BS 2 5500.00"), QStringLiteral("BB.1 2 BA 1 5000.00"),
            QStringLiteral("BB.2 3 BS 1 7000.00"), QStringLiteral("BB.S 1 BA 1 8000.00")}));
    for (int r = 0; r < all.recordCount(); ++r) {
        EXPECT_FALSE(all.text(r, all.col(u"CARI_KODU")).isEmpty());
        // No row may fall below 5000, the threshold shown by the 4999.99 invoice being left out.
        EXPECT_GE(all.real(r, all.col(u"NETTOPLAM")), 5000.0);
        if (all.text(r, all.col(u"CARI_KODU")) == u"BB.S") {
            EXPECT_EQ(all.text(r, all.col(u"CARI_ISIM")), QStringLiteral("TEDARİKÇİ A.Ş."));
        }
    }
    EXPECT_GT(all.recordCount(), 4); // the demo's own invoices too

    // An empty code is no customer, not every customer.
    EXPECT_TRUE(babs(QString()).isEmpty());
}

// The page reads its data when shown, so it has no fetch button. A change of customer empties the
// grid at once and fills it again only after the event loop has run.
TEST_F(BabsServerTest, FinancePageListsTheSessionCustomerAndFollowsASwitch)
{
    FinanceReportPage page(ReportSpecs::babs());
    page.hooks.db = [this]() -> Db & { return *db; };
    EXPECT_FALSE(page.btnGetir->isVisibleTo(&page)); // read when shown, no button
    page.show();
    session.user->CariKodu = QStringLiteral("BB.1");
    page.Getir();
    EXPECT_EQ(babsRows(page.grid->recordSet()).size(), 2);
    session.user->CariKodu = QStringLiteral("BB.2");
    page.customerChanged();
    EXPECT_EQ(page.grid->rowCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(babsRows(page.grid->recordSet()), QStringList {QStringLiteral("BB.2 3 BS 1 7000.00")});
}

// A dealer's request stores the terminal number and the customer name with PLASIYERMI 0. A
// salesman's stores the salesman code, no name and 1, as the expected rows show.
TEST_F(BabsServerTest, ReturnRequestPerRoleAndItsAddress)
{
    TProgramUser dealer, salesman;
    for (TProgramUser *u : {&dealer, &salesman}) {
        u->CariKodu = QStringLiteral("BB.1");
        u->Cariisim = QStringLiteral("BİRİNCİ OTO");
    }
    dealer.Plasiyermi = QStringLiteral("H");
    dealer.TerninalNo = 3;
    dealer.IadeYetki = QStringLiteral("BAYI");
    salesman.Plasiyermi = QStringLiteral("E");
    salesman.PlasiyerKodu = QStringLiteral("PLS01");
    salesman.TerninalNo = 1;
    salesman.IadeYetki = QStringLiteral("PLASIYER");

    struct Case
    {
        const TProgramUser &user;
        const char *row; // CARI_KOD ROLE KULLID KULLISIM PLASIYERMI
    } cases[] = {
        {dealer, "BB.1|BAYI|3|BİRİNCİ OTO|0"},
        {salesman, "BB.1|PLASIYER|PLS01||1"},
    };
    for (const Case &c : cases) {
        const int no = Returns::registerRequest(*db, Returns::requestFor(c.user));
        ASSERT_GT(no, 0);
        const RecordSet rs =
            db->open(QStringLiteral("SELECT CARI_KOD || '|' || ROLE || '|' || KULLID || '|' ||"
                                    " KULLISIM || '|' || PLASIYERMI FROM TB_IADEISTEK WHERE IADENO = :NO"),
                {{QStringLiteral("NO"), no}});
        EXPECT_EQ(rs.text(0, 0), QString::fromUtf8(c.row));
    }

    // An unknown customer gets no number and no row.
    const int before = db->open(QStringLiteral("SELECT COUNT(*) FROM TB_IADEISTEK")).integer(0, 0);
    Returns::Request stranger = Returns::requestFor(dealer);
    stranger.cariKod = QStringLiteral("YOK.1");
    EXPECT_EQ(Returns::registerRequest(*db, stranger), 0);
    EXPECT_EQ(db->open(QStringLiteral("SELECT COUNT(*) FROM TB_IADEISTEK")).integer(0, 0), before);

    // The address: the number as a query item of a web address, nothing else.
    const std::pair<const char *, const char *> urls[] = {
        {"https://iade.example.com/Iade", "https://iade.example.com/Iade?iadegirisid=42"},
        {" http://127.0.0.1:47812/Iade ", "http://127.0.0.1:47812/Iade?iadegirisid=42"},
        {"https://iade.example.com/Iade?firma=N", "https://iade.example.com/Iade?firma=N&iadegirisid=42"},
        {"", ""},
        {"Iade", ""},
        {"file:///usr/bin/xterm", ""},
        {"javascript:alert(1)", ""},
    };
    for (const auto &[base, expected] : urls)
        EXPECT_EQ(Returns::entryUrl(QString::fromUtf8(base), 42).toString(), QString::fromUtf8(expected)) << base;
}

// Showing the tab registers a request, then opens the numbered address and fills in the labels.
// The retry button opens the same address again.
TEST_F(BabsServerTest, ReturnsPageOpensTheNumberedPageOnlyAfterASuccessfulCall)
{
    TProgramUser &u = *session.user;
    u.Plasiyermi = QStringLiteral("H");
    u.CariKodu = QStringLiteral("BB.1");
    u.Cariisim = QStringLiteral("BİRİNCİ OTO");
    u.TerninalNo = 2;
    TProperties &p = *session.props;
    p.IadeAktif = true;
    p.IadeUrl = QStringLiteral("https://iade.example.com/Iade");
    QWidget tab;
    ReturnsPage page([this]() -> Db & { return *db; }, &tab);
    auto urls = [this] { return urlsOpened(*session.prompter); };

    page.TabIadeShow();
    const int no = db->open(QStringLiteral("SELECT MAX(IADENO) FROM TB_IADEISTEK")).integer(0, 0);
    EXPECT_EQ(page.iadeNo(), no);
    const QString address = QStringLiteral("https://iade.example.com/Iade?iadegirisid=%1").arg(no);
    EXPECT_EQ(urls(), QStringList {address});
    EXPECT_EQ(page.lblIade->text(), QStringLiteral("İade giriş sayfası tarayıcıda açıldı."));
    EXPECT_TRUE(page.lblIadeNo->text().endsWith(QString::number(no)));
    page.btnIadeTekrar->click();
    EXPECT_EQ(urls(), QStringList({address, address}));

    // A page that cannot take it: no request, a message, nothing opened.
    session.prompter->clear();
    // Without an address the page shows a message, creates no request (the highest number is
    // unchanged) and hides the retry button.
    p.IadeUrl.clear();
    page.TabIadeShow();
    EXPECT_EQ(session.prompter->messages(), QStringList {QStringLiteral("İade sayfası adresi tanımlı değil.")});
    EXPECT_EQ(db->open(QStringLiteral("SELECT MAX(IADENO) FROM TB_IADEISTEK")).integer(0, 0), no);
    EXPECT_FALSE(page.btnIadeTekrar->isVisibleTo(&page));

    // A failed call reaches the caller (the central handler) and opens nothing.
    p.IadeUrl = QStringLiteral("https://iade.example.com/Iade");
    // Renaming the table makes registration fail. The `DbError` reaches the caller, nothing is
    // opened and the page's number drops back to 0.
    run("ALTER TABLE TB_IADEISTEK RENAME TO TB_IADEISTEK_X");
    session.prompter->clear();
    EXPECT_THROW(page.TabIadeShow(), DbError);
    EXPECT_TRUE(urls().isEmpty());
    EXPECT_EQ(page.iadeNo(), 0);

    // Returns switched off: the page does nothing.
    run("ALTER TABLE TB_IADEISTEK_X RENAME TO TB_IADEISTEK");
    // With returns switched off, showing the tab neither opens anything nor shows a message.
    p.IadeAktif = false;
    page.TabIadeShow();
    EXPECT_TRUE(urls().isEmpty());
    EXPECT_TRUE(session.prompter->messages().isEmpty());
}

// The pages in the composed program, as each kind of user reaches them.
class BabsProgramTest : public ::testing::Test, protected ProgramHarness
{
protected:
    void SetUp() override { ASSERT_TRUE(start()); }
    void TearDown() override { stop(); }
    QStringList openedUrls() const { return urlsOpened(*session.prompter); }
};

TEST_F(BabsProgramTest, DealerSeesHisOwnListWhenThePageShowsAndStartsAReturn)
{
    // The request checked at the end is expected to store 1 as KULLID, the value passed to `login`
    // here.
    ASSERT_TRUE(login(QLatin1String(DemoData::Users::Dealer), 1));
    FinanceReportPage *page = program->financeToolsPages->report(QStringLiteral("grdBABS"));
    ASSERT_TRUE(page);
    // The list stays empty until its tab becomes current on the finance page.
    EXPECT_EQ(page->grid->rowCount(), 0);
    w->ShowPage(w->tabFinans);
    w->pgcFinans->setCurrentWidget(w->pgcFinans->findChild<QWidget *>(QStringLiteral("tabBABS")));
    const RecordSet &rs = page->grid->recordSet();
    ASSERT_GT(rs.recordCount(), 0);
    QStringList kinds;
    for (int r = 0; r < rs.recordCount(); ++r) {
        EXPECT_EQ(rs.text(r, rs.col(u"CARI_KODU")), QLatin1String(DemoData::Users::Dealer));
        kinds << rs.text(r, rs.col(u"TIP"));
    }
    // the demo's return of this month
    EXPECT_TRUE(kinds.contains(u"BA")) << kinds.join(u' ').toStdString();

    // "İade": the hidden page, a request of this dealer and its page.
    ASSERT_TRUE(w->btnIade->isEnabled());
    // The returns button is hidden on the toolbar, but for a dealer it is enabled and works when
    // clicked.
    w->btnIade->click();
    EXPECT_EQ(w->pgcWorkArea->currentWidget(), w->TabIade);
    const int no = program->db().open(QStringLiteral("SELECT MAX(IADENO) FROM TB_IADEISTEK")).integer(0, 0);
    EXPECT_EQ(program->financeToolsPages->returns->iadeNo(), no);
    EXPECT_EQ(openedUrls(), QStringList {Properties().IadeUrl + QStringLiteral("?iadegirisid=") + QString::number(no)});
    const RecordSet req = program->db().open(
        QStringLiteral("SELECT KULLID, PLASIYERMI FROM TB_IADEISTEK WHERE IADENO = :NO"), {{QStringLiteral("NO"), no}});
    EXPECT_EQ(req.text(0, 0), QStringLiteral("1"));
    EXPECT_EQ(req.integer(0, 1), 0);
}

// Support logs in with "*" and sees every customer after pressing the refresh button. The export
// is read back from the workbook to compare its header with the grid's captions.
TEST_F(BabsProgramTest, SupportListsEveryCustomerAndExportsTheGrid)
{
    ASSERT_TRUE(login(QLatin1String(DemoData::Users::Support), 0, QStringLiteral("*")));
    FinanceReportPage *page = program->financeToolsPages->report(QStringLiteral("grdBABSFull"));
    ASSERT_TRUE(page);
    auto *btnBABS = page->findChild<QPushButton *>(QStringLiteral("btnBABS"));
    ASSERT_TRUE(btnBABS);
    EXPECT_EQ(btnBABS->text(), QStringLiteral("Yenile"));
    btnBABS->click();
    const RecordSet &rs = page->grid->recordSet();
    QSet<QString> customers;
    for (int r = 0; r < rs.recordCount(); ++r)
        customers.insert(rs.text(r, rs.col(u"CARI_KODU")));
    EXPECT_GT(customers.size(), 10);

    // "Excel'e Aktar": a workbook xlsx2csv reads, with the grid's captions.
    const QString file = session.dir.filePath(QStringLiteral("babs.xlsx"));
    // The queued file answer stands in for the save dialog's choice.
    session.prompter->fileAnswers = {file};
    page->grid->view()->setFocus();
    page->mnExcel->trigger();
    QProcess csv;
    csv.start(QStringLiteral("xlsx2csv"), {file});
    // The external converter is given up to 20 seconds to turn the workbook into CSV.
    ASSERT_TRUE(csv.waitForFinished(20000));
    const QStringList lines = QString::fromUtf8(csv.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // One header line plus one line per record: the export must include every row of the grid.
    ASSERT_EQ(lines.size(), rs.recordCount() + 1);
    EXPECT_EQ(lines.first(), QStringLiteral("Cari Kodu,Cari İsim,Veri Dairesi,Vergi No,Ay,Belge Adedi,Tip,Toplam"));
}

} // namespace
