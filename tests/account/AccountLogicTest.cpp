// The account rules on the demo server: overdue warning, aging, statements,
// the access password, the quick panel's statement, the due-date calculator.

#include "account/AccountLogic.h"
#include "DemoSession.h"
#include "account/AccountDialogs.h"
#include "core/DisplayFormat.h"
#include "core/EBelgeUrl.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "reports/Report.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "server/procedures/AccountProcedures.h"

#include <QFileInfo>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace Users = DemoData::Users;
using Account::DueDateCalculator;

namespace {

// Starts a demo session, opens its database file and sets the overdue-warning properties: warning
// on, 30 days, a 1000 limit, a message ending and a company title.
class AccountDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test at once if the session fails to start.
        ASSERT_TRUE(session.start());
        db = std::make_unique<EmbeddedDb>(session.dbFile(), QStringLiteral("test"));
        props.Vade_UyariSistemi = true;
        props.Vade_GecmisGun = 30;
        props.Vade_AltLimit = 1000;
        props.Vade_Mesaj = QStringLiteral(" Lütfen ödeyiniz.");
        props.FirmaUnvan = QStringLiteral("NORSEL");
    }
    // Runs the overdue procedure for a customer code with 30 days and returns the first cell as a
    // number.
    double overdue(const QString &code)
    {
        return db
            ->open(QStringLiteral("EXEC ap_VadeKontrolSistemi :CARIKOD,:VADE"),
                {{QStringLiteral("CARIKOD"), code}, {QStringLiteral("VADE"), 30}})
            .real(0, 0);
    }

    DemoSession session;
    std::unique_ptr<EmbeddedDb> db;
    TProperties props;
};

} // namespace

// The amount is the difference between debit and credit. The caption is "Borç Bakiye" only when
// debit is larger; an even 500/500 gives 0 with "Alacak Bakiye".
TEST(AccountRules, BalanceBoxCaption)
{
    struct Case
    {
        double borc, alacak, amount;
        const char16_t *caption;
    } cases[] = {{800, 500, 300, u"Borç Bakiye"}, {500, 500, 0, u"Alacak Bakiye"}, {500, 800, 300, u"Alacak Bakiye"}};
    for (const Case &c : cases) {
        const Account::Balance b = Account::balanceOf(c.borc, c.alacak);
        EXPECT_DOUBLE_EQ(b.amount, c.amount);
        EXPECT_EQ(b.caption, QString::fromUtf16(c.caption));
    }
}

TEST(AccountRules, CreditsPayTheOldestDueDebitsFirst)
{
    using namespace AccountAging;
    const QDate today(2026, 6, 30);
    // Debits A (100, due January 1), B (200, due May 31) and C (50, due July 30), with today June
    // 30.
    std::vector<OpenItem> debits {{{}, QDate(2026, 1, 1), QStringLiteral("A"), {}, 100, 0},
        {{}, QDate(2026, 5, 31), QStringLiteral("B"), {}, 200, 0},
        {{}, QDate(2026, 7, 30), QStringLiteral("C"), {}, 50, 0}};
    // A credit of 150 pays A in full and 50 of B, which leaves B at 150, 30 days overdue, and C at
    // 50, -30 days (not yet due).
    const auto open = allocate(debits, 150, today);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].fisno, QStringLiteral("B"));
    EXPECT_DOUBLE_EQ(open[0].tutar, 150);
    EXPECT_EQ(open[0].gun, 30);
    EXPECT_EQ(open[1].gun, -30);
    // overdueAmount counts only items strictly past the given days: 29 gives 150, 30 gives 0.
    EXPECT_DOUBLE_EQ(overdueAmount(open, 29), 150);
    EXPECT_DOUBLE_EQ(overdueAmount(open, 30), 0);
    EXPECT_EQ(averageDays(open), 15); // (150 x 30 - 50 x 30) / 200
    // A credit of 350 covers 100+200+50 exactly, so nothing stays open.
    EXPECT_TRUE(allocate(debits, 350, today).empty());
    // the six buckets and what falls outside them
    const std::pair<int, int> buckets[] = {
        {-61, -1}, {-60, 0}, {0, 0}, {1, 1}, {15, 1}, {16, 2}, {31, 3}, {46, 4}, {90, 4}, {91, 5}, {360, 5}, {361, -1}};
    // The cases imply these ranges: -60 to 0 is bucket 0, 1 to 15 is 1, 16 up to 30 is 2, 31 to 45
    // is 3, 46 to 90 is 4, 91 to 360 is 5, and anything outside is -1.
    for (const auto &[days, b] : buckets)
        EXPECT_EQ(bucket(days), b) << days;
}

TEST(AccountRules, DueDateCalculatorAveragesByAmount)
{
    DueDateCalculator calc(QDate(2026, 1, 1));
    // A zero amount, a negative amount and a null date are all refused.
    EXPECT_FALSE(calc.add(QDate(2026, 1, 5), 0));
    EXPECT_FALSE(calc.add(QDate(2026, 1, 5), -10));
    EXPECT_FALSE(calc.add(QDate(), 10));
    // With base January 1, 100 on January 11 (10 days) and 300 on January 31 (30 days) give
    // (100x10+300x30)/400 = 25 days, which is January 26.
    ASSERT_TRUE(calc.add(QDate(2026, 1, 11), 100));
    ASSERT_TRUE(calc.add(QDate(2026, 1, 31), 300));
    const auto &last = calc.rows().back();
    EXPECT_DOUBLE_EQ(last.toplam, 400);
    EXPECT_EQ(last.gun, 25);
    EXPECT_EQ(last.ortVade, QDate(2026, 1, 26));
    EXPECT_EQ(calc.rows().front().gun, 10);

    // Rebasing to January 11 recomputes each row: 0 days, then (100x0+300x20)/400 = 15.
    calc.setBase(QDate(2026, 1, 11));
    EXPECT_EQ(calc.rows()[0].gun, 0);
    EXPECT_EQ(calc.rows()[1].gun, 15);

    calc.setBase(QDate(2026, 1, 1));
    // Removing the first row leaves 300 due in 30 days. keyNo stays 2, so keys are not renumbered.
    calc.remove(0);
    ASSERT_EQ(calc.rows().size(), 1u);
    EXPECT_DOUBLE_EQ(calc.rows()[0].toplam, 300);
    EXPECT_EQ(calc.rows()[0].gun, 30);
    EXPECT_EQ(calc.rows()[0].ortVade, QDate(2026, 1, 31));
    EXPECT_EQ(calc.rows()[0].keyNo, 2);

    // a due date before the base date counts negative days
    DueDateCalculator before(QDate(2026, 3, 1));
    before.add(QDate(2026, 2, 19), 50);
    // February 19 against March 1 gives -10 days.
    EXPECT_EQ(before.rows()[0].gun, -10);
}

TEST(AccountRules, CalculatorRefusesAnAmountThatIsNoNumber)
{
    DemoSession session;
    ASSERT_TRUE(session.start());
    TFrmVade dlg;
    // The comma decimal "150,50" is read as 150.5.
    dlg.numTutar->setText(QStringLiteral("150,50"));
    dlg.numTutarExit();
    ASSERT_EQ(dlg.calculator().rows().size(), 1u);
    for (const char *bad : {"", "abc", "12a"}) {
        dlg.numTutar->setText(QLatin1String(bad));
        dlg.numTutarExit();
        EXPECT_EQ(dlg.calculator().rows().size(), 1u) << bad;
    }
    // Each of the three refused texts adds no row but adds one message.
    EXPECT_EQ(session.prompter->messages().size(), 3);
    EXPECT_DOUBLE_EQ(dlg.calculator().rows()[0].tutar, 150.5);
    EXPECT_EQ(dlg.numToplam->text(), QStringLiteral("150,50"));
}

TEST_F(AccountDbTest, OverdueWarningAboveTheLimitOnly)
{
    const double late = overdue(QLatin1String(Users::LatePayer));
    // LatePayer owes more than the 1000 limit. SlightlyLatePayer owes something but gets no
    // warning below.
    EXPECT_GT(late, 1000);
    EXPECT_GT(overdue(QLatin1String(Users::SlightlyLatePayer)), 0);
    EXPECT_DOUBLE_EQ(overdue(QLatin1String(Users::NoDebtDealer)), 0);

    const auto text = Account::overdueWarning(*db, QLatin1String(Users::LatePayer), props);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->startsWith(QStringLiteral("Vadesi Geçmiş Ödenmeyen Borç Tutarınız ")));
    EXPECT_TRUE(text->endsWith(QStringLiteral(" TL Dir. Lütfen ödeyiniz.")));
    EXPECT_FALSE(Account::overdueWarning(*db, QLatin1String(Users::SlightlyLatePayer), props));
    EXPECT_FALSE(Account::overdueWarning(*db, QLatin1String(Users::NoDebtDealer), props));

    // equal to the limit: no warning; a cent more: the warning
    props.Vade_AltLimit = late;
    EXPECT_FALSE(Account::overdueWarning(*db, QLatin1String(Users::LatePayer), props));
    // The warning needs an amount strictly above the limit.
    props.Vade_AltLimit = late - 0.01;
    EXPECT_TRUE(Account::overdueWarning(*db, QLatin1String(Users::LatePayer), props));
    // switched off: nothing, whatever is owed
    props.Vade_UyariSistemi = false;
    EXPECT_FALSE(Account::overdueWarning(*db, QLatin1String(Users::LatePayer), props));
}

TEST_F(AccountDbTest, AgingReportOfLateAndDebtFreeCustomers)
{
    // A customer without debt gets no aging report.
    EXPECT_FALSE(Account::agingReport(*db, QLatin1String(Users::NoDebtDealer), true, props));
    QString error;
    const auto doc = Account::agingReport(*db, QLatin1String(Users::LatePayer), true, props, &error);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(error.isEmpty());
    ASSERT_FALSE(doc->rows.empty());
    EXPECT_EQ(doc->fields[1].second, QStringLiteral("KAYA'NIN OTO YEDEK PARÇA LTD. ŞTİ."));
    // the running total of the last row is the debt
    const auto balance = db->open(QStringLiteral("SELECT BAKIYE FROM VW_CARIBAKIYE WHERE CARI_KOD = :K"),
        {{QStringLiteral("K"), QLatin1String(Users::LatePayer)}});
    // The last cell of the last row, formatted with ",0.00;-,0.00", must equal the balance in the
    // view.
    EXPECT_EQ(doc->rows.back().last(), FormatFloat(QStringLiteral(",0.00;-,0.00"), balance.real(0, 0)));
    EXPECT_EQ(doc->fields.last().first, QStringLiteral("Koşul :"));
    // With the third argument false, the "Koşul :" field is empty.
    EXPECT_TRUE(
        Account::agingReport(*db, QLatin1String(Users::LatePayer), false, props)->fields.last().second.isEmpty());

    // the special aging marks the late rows; the first one is red
    const Account::SpecialAging s = Account::loadSpecialAging(*db, QLatin1String(Users::LatePayer));
    EXPECT_TRUE(s.red);
    EXPECT_TRUE(Account::loadSpecialAging(*db, QLatin1String(Users::NoDebtDealer)).rows.isEmpty());
}

TEST_F(AccountDbTest, StatementsPrintValuesAsTheyStand)
{
    // movements carry the balance of last year as their first row
    const Account::Movements m = Account::loadMovements(*db, QLatin1String(Users::LatePayer));
    ASSERT_FALSE(m.rows.isEmpty());
    // The first movement row is the "DEVİR" carry-over.
    EXPECT_EQ(m.rows.text(0, m.rows.col(u"BELGE_NO")), QStringLiteral("DEVİR"));
    const int last = m.rows.recordCount() - 1;
    // The last running balance matches borc minus alacak within half a cent.
    EXPECT_NEAR(m.rows.real(last, m.rows.col(u"BAKIYE")), m.borc - m.alacak, 0.005);

    const auto doc = Account::statementReport(*db, QLatin1String(Users::LatePayer), props);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->fields[1].second, QStringLiteral("KAYA'NIN OTO YEDEK PARÇA LTD. ŞTİ."));
    const QString pdf = session.dir.filePath(QStringLiteral("ekstre.pdf"));
    Report::writePdf(*doc, pdf);
    // A PDF over 1000 bytes shows that something was written.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    TProgramUser user;
    user.CariKodu = QLatin1String(Users::LatePayer);
    user.Cariisim = QStringLiteral("KAYA'NIN OTO");
    const auto previous = Account::previousYearReport(*db, user, props);
    ASSERT_TRUE(previous);
    // The previous-year report takes the name from the user's Cariisim.
    EXPECT_EQ(previous->fields[1].second, user.Cariisim);

    // a customer without movements: empty rows, no statement, no last year
    const QString none = QStringLiteral("999.99.999");
    const Account::Movements empty = Account::loadMovements(*db, none);
    EXPECT_TRUE(empty.rows.isEmpty());
    EXPECT_DOUBLE_EQ(empty.borc, 0);
    // No statement is produced for a customer without movements.
    EXPECT_FALSE(Account::statementReport(*db, none, props));
    user.CariKodu = none;
    EXPECT_FALSE(Account::previousYearReport(*db, user, props));
}

TEST_F(AccountDbTest, AccessPasswordOfTheSessionTerminal)
{
    using Account::PasswordCheck;
    const QString dealer = QLatin1String(Users::GroupDealer);
    // The dealer's terminal 1 takes 1234 and terminal 2 takes 2222. Terminal 2 refuses 1234, and
    // the quote-laden text is refused.
    EXPECT_EQ(Account::checkAccountPassword(*db, dealer, 1, QStringLiteral("1234")), PasswordCheck::Right);
    EXPECT_EQ(Account::checkAccountPassword(*db, dealer, 2, QStringLiteral("2222")), PasswordCheck::Right);
    EXPECT_EQ(Account::checkAccountPassword(*db, dealer, 2, QStringLiteral("1234")), PasswordCheck::Wrong);
    EXPECT_EQ(Account::checkAccountPassword(*db, dealer, 1, QStringLiteral("' OR '1'='1")), PasswordCheck::Wrong);
    // terminal 5 has no password: nothing passes, not even an empty text
    EXPECT_EQ(Account::checkAccountPassword(*db, dealer, 5, QString()), PasswordCheck::Wrong);
    // A code that is not a customer gives NoCustomer rather than Wrong.
    EXPECT_EQ(Account::checkAccountPassword(*db, QStringLiteral("PLS01"), 1, QStringLiteral("1234")),
        PasswordCheck::NoCustomer);
}

TEST_F(AccountDbTest, QuickPanelFiltersRunOnTheServer)
{
    // Two identical clauses; every generated SQL must contain the clause exactly once.
    const QStringList restriction {
        QStringLiteral("AND PLASIYER_KODU = 'PLS01'"), QStringLiteral("AND PLASIYER_KODU = 'PLS01'")};
    const auto run = [&](Account::PanelFilter f, const QString &text) {
        Params params;
        const QString sql = Account::customerPanelSql(f, restriction, text, props, params);
        EXPECT_EQ(sql.count(restriction[0]), 1);
        return db->open(sql, params);
    };
    const RecordSet all = run(Account::PanelFilter::All, {});
    EXPECT_GT(all.recordCount(), 3);
    // The apostrophe in the search text must not break the query; exactly LatePayer is found, with
    // GECIKME over 1000.
    const RecordSet found = run(Account::PanelFilter::Search, QStringLiteral("KAYA'NIN"));
    ASSERT_EQ(found.recordCount(), 1);
    EXPECT_EQ(found.text(0, 0), QLatin1String(Users::LatePayer));
    EXPECT_GT(found.real(0, found.col(u"GECIKME")), 1000);
    // The basket filter is only required to run.
    run(Account::PanelFilter::Basket, {});
    // With a different KDatabase, the online filter returns nothing.
    props.KDatabase = QStringLiteral("BASKA_SIRKET");
    EXPECT_TRUE(run(Account::PanelFilter::Online, {}).isEmpty());
}

TEST(AccountRules, WhatsAppAndElectronicDocumentAddresses)
{
    // The leading 0 and the spaces are dropped, and 90 is put in front.
    EXPECT_EQ(Account::whatsAppUrl(QStringLiteral("0532 111 22 33")).toString(),
        QStringLiteral("https://api.whatsapp.com/send?phone=905321112233"));
    const QUrl e = EBelgeUrl(
        QStringLiteral("http://127.0.0.1:47813/"), QStringLiteral("19"), QStringLiteral("ab&c"), QStringLiteral("EFATURA"));
    // The address gets the path home/index with MusteriId, uuid and Tip in its query.
    EXPECT_EQ(e.toString(QUrl::RemoveQuery), QStringLiteral("http://127.0.0.1:47813/home/index"));
    EXPECT_EQ(e.query(QUrl::FullyDecoded), QStringLiteral("MusteriId=19&uuid=ab&c&Tip=EFATURA"));
    // The "&" inside the uuid is sent as %26, so it stays one value.
    EXPECT_TRUE(e.query(QUrl::FullyEncoded).contains(QStringLiteral("ab%26c")));
}
