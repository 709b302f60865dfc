// Collections, the visit form, the POS page and the reports on a demo server
// with a few rows of our own.

#include "DemoSession.h"
#include "core/BayiError.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "finance/Collections.h"
#include "finance/PosStandIn.h"
#include "finance/FinanceReportPage.h"
#include "finance/ReportSpecs.h"
#include "finance/SanalPosPage.h"
#include "finance/TfrmTahsilat.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "widgets/Browser.h"
#include "widgets/DataGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QUrlQuery>
#include <QTcpSocket>
#include <QHostAddress>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds the rows averageDueDate reads: one row per pair, holding the amount in TL_MIKTAR and, in
// TL_VADE, the start of the day that lies the given number of days after today. Negative days give
// past dates.
RecordSet dueRows(const std::vector<std::pair<double, int>> &rows, const QDate &today)
{
    RecordSet rs;
    rs.setColumns({QStringLiteral("TL_MIKTAR"), QStringLiteral("TL_VADE")});
    for (const auto &[amount, days] : rows) {
        rs.addFloat(amount);
        rs.addDateTime(today.addDays(days).startOfDay());
        rs.endRow();
    }
    return rs;
}

// Each case lists (amount, days) pairs and the expected offset from today. For the first case,
// (100×10 + 300×30) / 400 = 10000 / 400 = 25 days. Exact halves go to the even day. No value is
// expected when there are no rows or when the amounts sum to zero.
TEST(Collections, AverageDueDateIsAmountWeightedAndRoundsHalfToEven)
{
    const QDate today(2026, 3, 10);
    struct Case
    {
        std::vector<std::pair<double, int>> rows;
        std::optional<int> days;
    } cases[] = {
        {{{100, 10}, {300, 30}}, 25},
        {{{100, 0}, {100, 1}}, 0}, // 0.5 -> 0
        {{{100, 1}, {100, 2}}, 2}, // 1.5 -> 2
        {{{100, 5}, {-100, 9}}, std::nullopt}, // amounts add up to zero
        {{}, std::nullopt},
    };
    // The presence of a result is asserted before the day count is compared, so a missing date is
    // never dereferenced.
    for (const Case &c : cases) {
        const std::optional<QDate> d = averageDueDate(dueRows(c.rows, today), today);
        ASSERT_EQ(d.has_value(), c.days.has_value());
        if (d) {
            EXPECT_EQ(today.daysTo(*d), *c.days);
        }
    }
}

// checkCollection returns an empty result for a valid entry. Each case below changes one field of
// the valid entry, so a non-empty result blames that field alone. The rejected values are a zero,
// negative or NaN amount, an unknown kind, an invalid due date, an empty customer code and a
// 201-character note.
TEST(Collections, EntriesAreCheckedBeforeWriting)
{
    CollectionEntry ok {QStringLiteral("C1"), QStringLiteral("Nakit"), QDate::currentDate(), 10, {}, {}};
    EXPECT_TRUE(checkCollection(ok).isEmpty());
    // ok is captured by value, so every change starts again from the same valid entry.
    auto with = [ok](auto change) {
        CollectionEntry e = ok;
        change(e);
        return checkCollection(e);
    };
    EXPECT_FALSE(with([](CollectionEntry &e) { e.amount = 0; }).isEmpty());
    EXPECT_FALSE(with([](CollectionEntry &e) { e.amount = -5; }).isEmpty());
    EXPECT_FALSE(with([](CollectionEntry &e) { e.amount = std::nan(""); }).isEmpty());
    EXPECT_FALSE(with([](CollectionEntry &e) { e.kind = QStringLiteral("Altın"); }).isEmpty());
    EXPECT_FALSE(with([](CollectionEntry &e) { e.due = QDate(); }).isEmpty());
    EXPECT_FALSE(with([](CollectionEntry &e) { e.cariKod.clear(); }).isEmpty());
    EXPECT_FALSE(with([](CollectionEntry &e) { e.note = QString(201, u'x'); }).isEmpty());
    EXPECT_TRUE(kindHasOwnDueDate(QStringLiteral("Çek")));
    EXPECT_TRUE(kindHasOwnDueDate(QStringLiteral("Senet")));
    EXPECT_FALSE(kindHasOwnDueDate(QStringLiteral("Havale")));
}

// The order number is appended as SiparisOnNo to the configured base. In the second address, the
// "A&B=1" value must stay inside its own query item. It must not add a B item or change SiparisNo,
// which stays "0".
TEST(PosAddresses, NumberAndQueryValuesCannotChangeTheAddress)
{
    EXPECT_EQ(SanalPosPage::paymentAddress(QStringLiteral("http://127.0.0.1:8080/"), 42).toString(),
        QStringLiteral("http://127.0.0.1:8080/Home/IndexNewLite?SiparisOnNo=42"));
    const QUrl second = SanalPosPage::secondPaymentAddress(
        QStringLiteral("http://h/"), QStringLiteral("PLS01"), QStringLiteral("A&B=1"));
    EXPECT_TRUE(
        second.toString().startsWith(QStringLiteral("http://h/sanalpos3?Tutar=0&SabitTutar=false&KullId=PLS01")));
    EXPECT_EQ(QUrlQuery(second).queryItemValue(QStringLiteral("SiparisNo")), QStringLiteral("0"));
    EXPECT_FALSE(QUrlQuery(second).hasQueryItem(QStringLiteral("B")));
}

// Each test gets a started demo session and its own connection to the session's database file. The
// user is set to customer F1 with salesman S91. Two customers are inserted with different
// salesmen, cities and districts, so the filters in the tests below have a row to exclude.
class FinanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.start());
        db = std::make_unique<EmbeddedDb>(session.dbFile(), QStringLiteral("test"));
        user = session.user.get();
        user->CariKodu = QStringLiteral("F1");
        user->Cariisim = QStringLiteral("FİNANS OTO");
        user->PlasiyerKodu = QStringLiteral("S91");
        user->CariPlasiyerKodu = QStringLiteral("S91");
        // Tests that check the POS address build the expected URL from this same property, so its
        // exact value only has to match on both sides.
        session.props->SanalPosUrl = QStringLiteral("http://127.0.0.1:1/");
        run("INSERT INTO tb_carisabit (CARI_KOD, CARI_ISIM, IL, ILCE, PLASIYER_KODU) VALUES"
            " ('F1', 'FİNANS OTO', 'ANKARA', 'ÇANKAYA', 'S91'), ('F2', 'İKİNCİ OTO', 'İZMİR', 'BORNOVA', 'S92')");
    }
    void TearDown() override
    {
        // The connection is released before the session stops, so it never outlives the database
        // it was opened on.
        db.reset();
        session.stop();
    }
    void run(const char *sql, const Params &p = {}) { db->execute(QString::fromUtf8(sql), p); }
    // Reads the first column of the first row as an integer, which is what every COUNT/MAX query
    // below returns.
    int count(const char *sql) { return db->open(QString::fromUtf8(sql)).integer(0, 0); }

    // The session's own user code is PLS01. SetUp then replaces the salesman codes with S91, and
    // S91 is what the saved rows carry.
    DemoSession session {{.sessionObjects = true, .userKind = 1, .userCode = QStringLiteral("PLS01")}};
    std::unique_ptr<EmbeddedDb> db;
    TProgramUser *user = nullptr;
};

TEST_F(FinanceTest, VisitFormSavesCollectionsAndTheVisit)
{
    const QDate today = QDate::currentDate();
    {
        TfrmTahsilat form(*db, QStringLiteral("F1"), QStringLiteral("FİNANS OTO"), today, {});
        // The aging button is checked as disabled on a freshly opened form.
        EXPECT_FALSE(form.btnYaslandirma->isEnabled());
        // A cheque carries its own due date; a transfer resets it to today and locks it.
        form.cmbTahsilatSekli->setCurrentText(QStringLiteral("Çek"));
        EXPECT_TRUE(form.dtVade->isEnabled());
        form.dtVade->setDate(today.addDays(30));
        form.cmbTahsilatSekli->setCurrentText(QStringLiteral("Havale"));
        EXPECT_FALSE(form.dtVade->isEnabled());
        EXPECT_EQ(form.dtVade->date(), today);
        // An amount of 0 writes nothing.
        form.btnKaydetClick();
        EXPECT_EQ(count("SELECT COUNT(*) FROM TB_TAHSILATLISTESI WHERE TL_CARIKOD = 'F1'"), 0);

        form.cmbTahsilatSekli->setCurrentText(QStringLiteral("Nakit"));
        form.edtMiktar->setValue(100);
        form.btnKaydetClick();
        form.cmbTahsilatSekli->setCurrentText(QStringLiteral("Çek"));
        form.dtVade->setDate(today.addDays(10));
        form.edtMiktar->setValue(300);
        form.btnKaydetClick();
        // After each save, the kind combo returns to no selection and the amount returns to 0,
        // ready for the next entry.
        EXPECT_EQ(form.grdTahsilat->rowCount(), 2);
        EXPECT_EQ(form.cmbTahsilatSekli->currentIndex(), -1);
        EXPECT_EQ(form.edtMiktar->value(), 0);
        // The total uses a comma decimal separator: 100 + 300 = 400,00.
        EXPECT_TRUE(form.lblToplam->text().contains(QStringLiteral("400,00")));
        // (100 x 0 + 300 x 10) / 400 = 7.5 -> 8 days
        EXPECT_TRUE(form.lblVade->text().contains(today.addDays(8).toString(QStringLiteral("dd.MM.yyyy"))));
        form.accept(); // new visit with collections: saved without asking
    }
    // The prompter recorded no question, because the visit had collections.
    EXPECT_TRUE(session.prompter->questions().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM TB_ZIYARET WHERE cari_kod = 'F1'"), 1);
    // TL_KAYDEDEN holds S91, the user's salesman code from SetUp, not the session code PLS01.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TB_TAHSILATLISTESI WHERE TL_CARIKOD = 'F1' AND TL_KAYDEDEN = 'S91'"), 2);

    // The collection list finds the visit with its total.
    FinanceReportPage list(ReportSpecs::tahsilatListesi());
    // Points the report at the test's connection, so it reads the rows just written.
    list.hooks.db = [this]() -> Db & { return *db; };
    list.Getir();
    // Every row is scanned and the last F1 row is kept. This fails only if no row belongs to F1.
    int row = -1;
    const RecordSet &rs = list.grid->recordSet();
    for (int r = 0; r < rs.recordCount(); ++r)
        if (rs.text(r, rs.col(u"CARI_KOD")) == u"F1")
            row = r;
    ASSERT_GE(row, 0);
    EXPECT_DOUBLE_EQ(rs.real(row, rs.col(u"TAHSILAT")), 400.0);
    EXPECT_EQ(rs.text(row, rs.col(u"PLASIYER_KODU")), QStringLiteral("S91"));
}

TEST_F(FinanceTest, VisitOfAnEarlierDayKeepsItsListAndAnEmptyNewVisitAsks)
{
    const QDate earlier = QDate::currentDate().addDays(-3);
    // The same :t value fills the date, entry and exit columns of a visit three days old with the
    // note "eski".
    run("INSERT INTO TB_ZIYARET (cari_kod, tarih, giristarih, cikistarih, notlar) VALUES ('F1', :t, :t, :t, 'eski')",
        {{QStringLiteral("t"), earlier.startOfDay()}});
    {
        // Opening the form on the earlier date loads that visit's notes.
        TfrmTahsilat form(*db, QStringLiteral("F1"), {}, earlier, {});
        EXPECT_EQ(form.memNotlar->toPlainText(), QStringLiteral("eski"));
        form.cmbTahsilatSekli->setCurrentText(QStringLiteral("Nakit"));
        form.edtMiktar->setValue(50);
        form.btnKaydetClick();
        // stored with today's date, so not in this visit's list
        EXPECT_EQ(form.grdTahsilat->rowCount(), 0);
        form.accept();
    }
    // The collection was stored with today's local date, not the visit's date, so it is counted by
    // today's calendar day.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TB_TAHSILATLISTESI WHERE TL_CARIKOD = 'F1' AND date(TL_TARIH) = date('now',"
                    " 'localtime')"),
        1);
    {
        // The one expected confirmation is answered no, so an empty new visit for F2 must not be
        // saved.
        session.prompter->confirmAnswers = {false};
        TfrmTahsilat form(*db, QStringLiteral("F2"), {}, QDate::currentDate(), {});
        form.accept();
    }
    EXPECT_EQ(session.prompter->questions(), QStringList {QStringLiteral("Ziyaret kaydı oluşturulsun mu?")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM TB_ZIYARET WHERE cari_kod = 'F2'"), 0);
}

TEST_F(FinanceTest, PosPageMakesOneRequestPerOrderAndFollowsPosExternal)
{
    // A tab widget with four empty pages, carrying these object names, is given to the POS page.
    QTabWidget tabs;
    for (const char *name : {"tabPosDuyuru", "tabPos", "tabPos2", "tabPosMakbuz"}) {
        auto *page = new QWidget;
        page->setObjectName(QLatin1String(name));
        tabs.addTab(page, QLatin1String(name));
    }
    SanalPosPage pos([this]() -> Db & { return *db; }, &tabs);
    const int before = count("SELECT COUNT(*) FROM TB_ODEMEISTEK");
    // Right after a payment redirect the page only clears its mark.
    pos.markOpenedByOrder();
    pos.btnPos->click();
    EXPECT_FALSE(pos.openedByOrder());
    EXPECT_EQ(count("SELECT COUNT(*) FROM TB_ODEMEISTEK"), before);
    // The second click registers exactly one request, for customer F1, with the note 'DIREK POS'.
    pos.btnPos->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TB_ODEMEISTEK"), before + 1);
    // The new request is taken to be the highest ODEMENO, and the embedded browser must show the
    // payment address for that number.
    const int no = count("SELECT MAX(ODEMENO) FROM TB_ODEMEISTEK");
    EXPECT_EQ(pos.WebBrowserPos->url(), SanalPosPage::paymentAddress(session.props->SanalPosUrl, no));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TB_ODEMEISTEK WHERE SIPARIS_NOT = 'DIREK POS' AND CARI_KOD = 'F1'"), 1);

    // With PosExternal the default browser opens the page; the embedded one stays as it was.
    session.props->PosExternal = true;
    const QUrl shown = pos.WebBrowserPos->url();
    pos.btnPos2->click();
    ASSERT_FALSE(session.prompter->log.empty());
    EXPECT_EQ(session.prompter->log.back().what, QStringLiteral("url"));
    EXPECT_TRUE(session.prompter->log.back().text.endsWith(QString::number(no + 1)));
    EXPECT_EQ(pos.WebBrowserPos->url(), shown);
}

TEST_F(FinanceTest, CardPaymentsAreReceiptedAndAnnouncedOnce)
{
    // Existing payments are marked as announced, so only the row inserted next is pending.
    run("UPDATE TB_SANALPOS SET BILDIRILDI = 1");
    run("INSERT INTO TB_SANALPOS (CARI_KOD, ISLEMTARIHI, BANKAADI, TAKSITSAYISI, KARTUZERINDEKIISIM, KARTNO,"
        " ONAYKODU, IPADRES, TUTAR, KOMISYONLUTUTAR, BILDIRILDI) VALUES ('F1', :t, 'BANKA', 3, 'ALİ', '5**4',"
        " '123456', '1.2.3.4', 1500.5, 1530, 0)",
        {{QStringLiteral("t"), QDateTime::currentDateTime()}});
    // The message row gives the customer code, the name joined from tb_carisabit and the amount
    // TUTAR (1500.5), not the commission amount.
    const RecordSet first = db->open(QStringLiteral("EXEC ap_PosMessage"));
    ASSERT_EQ(first.recordCount(), 1);
    EXPECT_EQ(first.text(0, 0), QStringLiteral("F1"));
    EXPECT_EQ(first.text(0, 1), QStringLiteral("FİNANS OTO"));
    EXPECT_DOUBLE_EQ(first.real(0, 2), 1500.5);
    // A second call returns nothing, so each payment is announced only once.
    EXPECT_TRUE(db->open(QStringLiteral("EXEC ap_PosMessage")).isEmpty());

    const RecordSet receipts =
        db->open(QStringLiteral("EXEC ap_BankaMakbuz :KOD"), {{QStringLiteral("KOD"), QStringLiteral("F1")}});
    ASSERT_EQ(receipts.recordCount(), 1);
    EXPECT_EQ(receipts.text(0, receipts.col(u"CARI_ISIM")), QStringLiteral("FİNANS OTO"));
}

TEST_F(FinanceTest, ChequesDueTodayOnlyOfTheCustomer)
{
    // Three documents for F1: a cheque due today with status 'P', a note due tomorrow, and a note
    // due today with status 'T'. Only the first may be returned, so both the due date and the
    // status are filtered.
    run("INSERT INTO TB_CEKSENET (CARI_KOD, EVRAK_TIPI, EVRAKNO, VADETARIH, TUTAR, DURUM) VALUES"
        " ('F1', 'ÇEK', '1', :today, 10, 'P'), ('F1', 'SENET', '2', :tomorrow, 10, 'P'),"
        " ('F1', 'SENET', '3', :today, 10, 'T')",
        {{QStringLiteral("today"), QDate::currentDate().startOfDay()},
            {QStringLiteral("tomorrow"), QDate::currentDate().addDays(1).startOfDay()}});
    auto due = [this](const char *cari) {
        return db->open(
            QStringLiteral("EXEC ap_CekSenet_BuGun :CARIKOD"), {{QStringLiteral("CARIKOD"), QLatin1String(cari)}});
    };
    const RecordSet f1 = due("F1");
    ASSERT_EQ(f1.recordCount(), 1);
    EXPECT_EQ(f1.text(0, f1.col(u"EVRAK_TIPI")), QStringLiteral("ÇEK"));
    // F2 has no documents, so its result is empty.
    EXPECT_TRUE(due("F2").isEmpty());
}

// Every report page returns rows on the demo server for a salesman of all
// customers (empty code) over the whole year.
TEST_F(FinanceTest, EveryReportReturnsRows)
{
    // CariKodu becomes the demo dealer, whose data the demo server already holds.
    user->CariPlasiyerKodu.clear();
    user->CariKodu = QString::fromLatin1(DemoData::Users::Dealer);
    const std::vector<std::pair<const char *, FinanceReportPage::Spec>> specs = {{"siparis", ReportSpecs::siparisAnaliz()},
        {"prim", ReportSpecs::plasiyerPrim()}, {"marka", ReportSpecs::plsMarkaAnaliz()},
        {"carimarka", ReportSpecs::cariMarkaAnaliz()}, {"arama", ReportSpecs::aramaSorgulama()},
        {"online", ReportSpecs::onlineMusteri()}, {"pos", ReportSpecs::sanalPosRaporu()},
        {"analiz", ReportSpecs::tahsilatAnalizi()}, {"tahsilat", ReportSpecs::tahsilatListesi()}};
    for (const auto &[name, spec] : specs) {
        FinanceReportPage page(spec);
        page.hooks.db = [this]() -> Db & { return *db; };
        // Only pages with a date range get one, starting on 1 January of the previous year and
        // ending today.
        if (page.dtFrom) {
            page.dtFrom->setDate(QDate(QDate::currentDate().year() - 1, 1, 1));
            page.dtTo->setDate(QDate::currentDate());
        }
        page.Getir();
        EXPECT_GT(page.grid->rowCount(), 0) << name;
        // Pages with a detail grid must fill it too.
        if (page.detail) {
            EXPECT_GT(page.detail->rowCount(), 0) << name;
        }
    }
}

// With salesmen only offered through setSalesmen, Getir leaves the grid without columns, meaning
// no result was loaded.
TEST_F(FinanceTest, SalesSupportPagesNeedAChosenSalesman)
{
    FinanceReportPage page(ReportSpecs::tumPlasiyerPrim());
    page.hooks.db = [this]() -> Db & { return *db; };
    page.setSalesmen({QStringLiteral("S91")});
    page.Getir();
    EXPECT_FALSE(page.grid->recordSet().hasColumns());
}

} // namespace

namespace {

// The stand-in drops a request line that never ends and a connection that
// sends nothing, and keeps answering others.
TEST(PosStandInPage, EndlessOrIdleRequestsAreDropped)
{
    PosStandIn standIn;
    // A low idle limit lets the idle connection be dropped well within the 3000 ms waits below.
    standIn.setIdleLimit(300);
    // Port 0 lets the system choose a free port, and port() reports the one taken.
    ASSERT_TRUE(standIn.listen(QUrl(QStringLiteral("http://127.0.0.1:0/"))));
    QTcpSocket endless, idle;
    endless.connectToHost(QHostAddress::LocalHost, standIn.port());
    idle.connectToHost(QHostAddress::LocalHost, standIn.port());
    ASSERT_TRUE(endless.waitForConnected(3000));
    ASSERT_TRUE(idle.waitForConnected(3000));
    const QByteArray chunk(64 * 1024, 'A');
    for (int i = 0; i < 16 && endless.state() == QAbstractSocket::ConnectedState; ++i) {
        endless.write(chunk);
        QTest::qWait(20);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return endless.state() == QAbstractSocket::UnconnectedState; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle.state() == QAbstractSocket::UnconnectedState; }, 3000));

    // After dropping the two bad connections, a well-formed request on a new socket still receives
    // "200 OK".
    QTcpSocket good;
    good.connectToHost(QHostAddress::LocalHost, standIn.port());
    ASSERT_TRUE(good.waitForConnected(3000));
    good.write("GET /Home/IndexNewLite?SiparisOnNo=5 HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return good.bytesAvailable() > 0 && good.readAll().contains("200 OK"); }, 3000));
}

TEST(PosStandInPage, ShowsOnlyANumberAndEscapesTheCustomer)
{
    // A numeric SiparisOnNo is shown in the element with id "no". A value with markup yields
    // "Geçersiz" and no script tag. The CariKod value is HTML-escaped.
    EXPECT_TRUE(PosStandIn::page(QUrl(QStringLiteral("http://127.0.0.1/Home/IndexNewLite?SiparisOnNo=77")))
                    .contains("<b id=\"no\">77</b>"));
    const QByteArray bad =
        PosStandIn::page(QUrl(QStringLiteral("http://127.0.0.1/Home/IndexNewLite?SiparisOnNo=7%3Cscript%3E")));
    EXPECT_FALSE(bad.contains("<script>"));
    EXPECT_TRUE(bad.contains("Geçersiz"));
    EXPECT_TRUE(
        PosStandIn::page(QUrl(QStringLiteral("http://127.0.0.1/sanalpos3?CariKod=%3Cb%3E"))).contains("&lt;b&gt;"));
    // Only loopback addresses with a port get a stand-in.
    EXPECT_EQ(PosStandIn::startFor(QStringLiteral("https://pos.example.com/"), nullptr), nullptr);
    std::unique_ptr<PosStandIn> local(PosStandIn::startFor(QStringLiteral("http://127.0.0.1:0/"), nullptr));
    EXPECT_EQ(local, nullptr);

    // A second program on the same settings gets its own stand-in on a free port.
    PosStandIn first;
    ASSERT_TRUE(first.listen(QUrl(QStringLiteral("http://127.0.0.1:0/"))));
    QString address = QStringLiteral("http://127.0.0.1:%1/odeme/").arg(first.port());
    // serveFor starts on a different free port and rewrites address to that port, keeping the
    // /odeme/ path.
    std::unique_ptr<PosStandIn> second(PosStandIn::serveFor(address, nullptr));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->port(), first.port());
    EXPECT_EQ(address, QStringLiteral("http://127.0.0.1:%1/odeme/").arg(second->port()));
}

} // namespace
