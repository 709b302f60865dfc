// What the order follow-up decides and writes apart from its screens.

#include "FollowUpFixture.h"

#include "db/DbError.h"
#include "orders/OrderLogic.h"

using OrderLogicTest = FollowUpTest;

// Each case pairs a quantity and a minimum with the result: a text refuses with that message, an
// empty QString refuses silently, and nullopt accepts. A zero minimum drops the rule. A zero
// quantity gives the silent refusal with or without a minimum. Fractions count as whole units, so
// 7.5 becomes 8, a multiple of 4, while 6.5 lands on no multiple of 4.
TEST(OrderRules, EquivalentQuantityAgainstTheMinimum)
{
    const QString refused = QStringLiteral("Sipariş miktarı minimum adedin katları olmak zorunda");
    struct Case
    {
        double q, m;
        std::optional<QString> expected;
    } cases[] = {
        {12, 5, refused}, // not a multiple
        {10, 5, std::nullopt}, // accepted
        {0, 5, QString()}, // adds nothing, says nothing
        {3, 0, std::nullopt}, // no minimum: no rule
        {0, 0, QString()},
        {7.5, 4, std::nullopt}, // whole units: 8 is a multiple of 4
        {6.5, 4, refused},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OrderLogic::equivalentQuantityError(c.q, c.m), c.expected) << c.q << " / " << c.m;
}

TEST(OrderRules, SelectedAmountCountsTheShipMarksOnly)
{
    QList<OrderLogic::BalanceMark> marks(3);
    marks[0].netTutar = 120;
    marks[1].netTutar = 30.5;
    marks[2].netTutar = 99;
    marks[0].islem = marks[1].islem = QStringLiteral("SEVK");
    EXPECT_EQ(OrderLogic::selectedAmountText(marks), QStringLiteral("Seçilenlerin Tutarı : 150,50"));
    marks[0].islem = QStringLiteral("IPTAL");
    EXPECT_EQ(OrderLogic::selectedAmountText(marks), QStringLiteral("Seçilenlerin Tutarı : 30,50"));
}

TEST(OrderRules, MarksNeedAnOperationAndTheFirstMarkANote)
{
    QList<OrderLogic::BalanceMark> marks(3);
    EXPECT_EQ(OrderLogic::marksError(marks), QStringLiteral("En az bir sipariş için işlem seçmelisiniz..."));
    marks[1].islem = QStringLiteral("SEVK");
    marks[2].islem = QStringLiteral("IPTAL");
    marks[2].aciklama = QStringLiteral("not");
    EXPECT_EQ(OrderLogic::marksError(marks), QStringLiteral("Açıklama kısmını doldurmalısınız..."));
    marks[1].aciklama = QStringLiteral("  ");
    EXPECT_EQ(OrderLogic::marksError(marks), QStringLiteral("Açıklama kısmını doldurmalısınız..."));
    marks[1].aciklama = QStringLiteral("Sevk edilsin");
    EXPECT_EQ(OrderLogic::marksError(marks), QString());
}

TEST(OrderRules, PeriodAndWatchQuantity)
{
    // For 1 May 2026 the default balance period runs from the first day of the previous year to
    // the last day of this one.
    const QDate d(2026, 5, 1);
    EXPECT_EQ(OrderLogic::periodError(d, d), QString());
    EXPECT_EQ(
        OrderLogic::periodError(d.addDays(1), d), QStringLiteral("Başlangıç tarihi bitiş tarihinden sonra olamaz."));
    EXPECT_EQ(OrderLogic::defaultBalancePeriod(d), std::pair(QDate(2025, 1, 1), QDate(2026, 12, 31)));
    // Watch quantities must be whole and above zero, while spaces around a valid number are
    // allowed.
    for (const char *bad : {"0", "-3", "abc", "", "2,5"})
        EXPECT_TRUE(WatchList::quantityError(QLatin1String(bad))) << bad;
    EXPECT_FALSE(WatchList::quantityError(QStringLiteral(" 7 ")));
}

// Of the four marks, index 1 has no operation, so three rows are written in mark order. Row 1 is
// mark 2's "IPTAL", and row 2 is mark 3 with remaining 4, open ('A') and stamped with the
// salesman's code PLS01.
TEST_F(OrderLogicTest, SavedMarksAreOneOpenRequestPerMarkedLine)
{
    salesman();
    QList<OrderLogic::BalanceMark> marks(4);
    const QString ops[] = {QStringLiteral("SEVK"), QString(), QStringLiteral("IPTAL"), QStringLiteral("SEVK")};
    for (int i = 0; i < 4; ++i) {
        marks[i].stokKodu = product(i);
        marks[i].siparisNo = QStringLiteral("S1");
        marks[i].kalanMiktar = i + 1;
        marks[i].islem = ops[i];
    }
    marks[0].aciklama = QStringLiteral("Hemen sevk");
    OrderLogic::saveMarks(*db, ProgramUser(), marks, QDate(2026, 5, 1));
    const RecordSet rs = db->open(QStringLiteral("SELECT cari_kod, stok_kodu, islem, durum, KAYITID, kalan_miktar,"
                                                 " ACIKLAMA FROM tb_siparisbakiyeislem ORDER BY inc_key_no"));
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.text(0, 0), QString::fromLatin1(kDealer));
    EXPECT_EQ(rs.text(1, 1), marks[2].stokKodu);
    EXPECT_EQ(rs.text(1, 2), QStringLiteral("IPTAL"));
    EXPECT_EQ(rs.text(2, 3), QStringLiteral("A"));
    EXPECT_EQ(rs.text(2, 4), QStringLiteral("PLS01"));
    EXPECT_EQ(rs.real(2, 5), 4);
}

TEST_F(OrderLogicTest, EquivalentQuantityReplacesTheBasketLine)
{
    const QString code = product(0);
    OrderLogic::insertBasketLine(*db, ProgramUser(), code, 4);
    // The second call overwrites rather than adds: 4 then 10 leaves one line of 10, not 14.
    OrderLogic::setBasketLine(*db, ProgramUser(), code, 10);
    const RecordSet rs =
        db->open(QStringLiteral("SELECT miktar FROM tb_sepet WHERE stok_kodu = :S"), {{QStringLiteral("S"), code}});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.real(0, 0), 10);
}

TEST_F(OrderLogicTest, WatchListAddsOncePerItemAndNeverZero)
{
    const QString code = product(0);
    const QString cari = QString::fromLatin1(kDealer);
    // Zero adds nothing. A second add for the same customer and item keeps the first quantity, 3,
    // not 8.
    EXPECT_EQ(WatchList::add(*db, cari, code, 0), WatchList::AddResult::NothingAdded);
    EXPECT_EQ(WatchList::add(*db, cari, code, 3), WatchList::AddResult::Added);
    EXPECT_EQ(WatchList::add(*db, cari, code, 8), WatchList::AddResult::AlreadyWatched);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_stoktakiplistesi")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT MIKTAR FROM tb_stoktakiplistesi")), 3);
}

TEST_F(OrderLogicTest, MovingToTheBasketIsAllOrNothing)
{
    const QString cari = QString::fromLatin1(kDealer);
    const QString a = product(0, 20), b = product(1, 20);
    WatchList::add(*db, cari, a, 2);
    WatchList::add(*db, cari, b, 5);
    OrderLogic::insertBasketLine(*db, ProgramUser(), a, 1); // already in the basket: still a new line
    QList<WatchList::Entry> entries;
    const RecordSet arrived = WatchList::arrived(*db, cari);
    ASSERT_EQ(arrived.recordCount(), 2);
    for (int r = 0; r < arrived.recordCount(); ++r)
        entries << WatchList::Entry {arrived.integer64(r, arrived.col(u"inckeyno")),
            arrived.text(r, arrived.col(u"stok_kodu")), arrived.real(r, arrived.col(u"miktar"))};

    // the second basket insert fails: neither list nor basket changes
    db->execute(QStringLiteral("CREATE TEMP TRIGGER fail_b BEFORE INSERT ON tb_sepet WHEN NEW.stok_kodu = '%1'"
                               " BEGIN SELECT RAISE(ABORT, 'sepet kilitli'); END")
                    .arg(b));
    // The trigger aborts only b's insert, yet the counts show that nothing from the move is kept:
    // both watch rows remain and the basket holds only its earlier line.
    EXPECT_THROW(WatchList::moveToBasket(*db, ProgramUser(), entries), DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_stoktakiplistesi")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_sepet")), 1);

    db->execute(QStringLiteral("DROP TRIGGER temp.fail_b"));
    // Without the trigger the same entries go through. The list empties, a gets a second, separate
    // basket line, and b's line takes its watched quantity 5.
    WatchList::moveToBasket(*db, ProgramUser(), entries);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_stoktakiplistesi")), 0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM tb_sepet WHERE stok_kodu = :S"), {{QStringLiteral("S"), a}}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT miktar FROM tb_sepet WHERE stok_kodu = :S"), {{QStringLiteral("S"), b}}), 5);
}
