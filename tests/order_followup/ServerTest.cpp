// The server's order follow-up procedures on the embedded server.

#include "FollowUpFixture.h"

#include "db/DbError.h"
#include "orders/OrdersSql.h"

using namespace OrdersSql;

namespace {

// Collects one named column of every row as text, in record-set order, so that both the values and
// their order can be compared with one QStringList.
QStringList column(const RecordSet &rs, const char *field)
{
    QStringList out;
    const int c = rs.col(QString::fromLatin1(field));
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.text(r, c);
    return out;
}

} // namespace

using OrderServerTest = FollowUpTest;

// Each erpLine call gets a document, a customer, a stock, an ordered and a delivered quantity, and
// optionally a date and two codes. Every line but a's is set up to be left out for the reason
// noted beside it, so exactly one balance row remains.
TEST_F(OrderServerTest, BalancesAreOpenCustomerLinesOfThePeriodOrderedMinusDelivered)
{
    const QString cari = QString::fromLatin1(kDealer);
    const QDate today = QDate::currentDate();
    const QString a = product(0), b = product(1), c = product(2), d = product(3), e = product(4), f = product(5);
    erpLine(QStringLiteral("S1"), cari, a, 10, 4); // partly delivered: 6 open
    erpLine(QStringLiteral("S1"), cari, b, 5, 5); // delivered
    erpLine(QStringLiteral("S1"), cari, c, 5, 0, today, QStringLiteral("K")); // closed
    erpLine(QStringLiteral("S2"), cari, d, 5, 0, today, QStringLiteral("H"), QStringLiteral("G")); // supplier order
    erpLine(QStringLiteral("S3"), QStringLiteral("120.01.010"), e, 3, 0); // another customer
    erpLine(QStringLiteral("S4"), cari, f, 7, 0, today.addYears(-3)); // before the period

    // The lambda fixes the dealer and lets each call choose the period for SqlMSiparisBak.
    const auto balances = [&](const QDate &from, const QDate &to) {
        return db->open(SqlMSiparisBak,
            {{QStringLiteral("CARKODS"), cari}, {QStringLiteral("ILKTARIH"), from}, {QStringLiteral("SONTARIH"), to}});
    };
    RecordSet rs = balances(today.addDays(-30), today);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.asString(u"stok_kodu"), a);
    EXPECT_EQ(rs.asFloat(u"STHAR_GCMIK"), 10);
    EXPECT_EQ(rs.asFloat(u"TESLIMMIK"), 4);
    // For a, 10 ordered minus 4 delivered gives KALANMIK 6.
    EXPECT_EQ(rs.asFloat(u"KALANMIK"), 6);
    EXPECT_EQ(rs.asFloat(u"NETTUTAR"), 60);
    EXPECT_EQ(rs.asString(u"FISNO"), QStringLiteral("S1"));

    // the whole time of the customer window includes the old line; both days count
    EXPECT_EQ(column(balances(QDate(1900, 1, 1), QDate(2050, 12, 31)), "stok_kodu"), (QStringList {f, a}));
    // A one-day period still finds a's line dated today, because the end day counts as well.
    EXPECT_EQ(balances(today, today).recordCount(), 1);
    // A start after the end raises DbError instead of giving an empty result.
    EXPECT_THROW(balances(today, today.addDays(-1)), DbError);
}

TEST_F(OrderServerTest, WaitingOrdersIncludeFailedTransfersAndLinesFollowTheirOrders)
{
    const QString a = product(0), b = product(1);
    // order() gets a status letter and stock/quantity lines and returns the order number. The
    // failed order is made after the waiting one.
    const int waiting = order(QStringLiteral("H"), {{a, 2}, {b, 3}});
    const int failed = order(QStringLiteral("X"), {{a, 1}});
    const int approved = order(QStringLiteral("E"), {{b, 4}});
    order(QStringLiteral("S"), {{b, 5}}); // deleted
    const auto list = [&](const SqlStatement &s, const char *onay) {
        return db->open(s,
            {{QStringLiteral("CARIKOD"), QString::fromLatin1(kDealer)}, {QStringLiteral("ONAY"), QLatin1String(onay)}});
    };
    // Both H (waiting) and X (failed transfer) orders come back for ONAY H, with the later-made
    // failed order first. The deleted S order appears in neither list.
    EXPECT_EQ(
        column(list(SqlSiparis, "H"), "siparis_no"), (QStringList {QString::number(failed), QString::number(waiting)}));
    EXPECT_EQ(column(list(SqlSiparis, "E"), "siparis_no"), QStringList {QString::number(approved)});
    EXPECT_EQ(column(list(SqlSiparis, "E"), "siparis_yanit"), QStringList {QStringLiteral("Onaylandı")});

    // Lines are listed in the order of their orders: failed's one line, then waiting's two. Row 2
    // is therefore waiting's line for b with quantity 3.
    const RecordSet lines = list(SqlSiparisDetay, "H");
    EXPECT_EQ(column(lines, "siparis_no"),
        (QStringList {QString::number(failed), QString::number(waiting), QString::number(waiting)}));
    // 3 x 12.50 = 37.50 net, with 20 % VAT 45.00
    EXPECT_EQ(lines.real(2, lines.col(u"nettutar")), 37.5);
    // 37.50 net plus 20 % is 37.50 × 1.2 = 45.00.
    EXPECT_EQ(lines.real(2, lines.col(u"kdvnettutar")), 45.0);
}

TEST_F(OrderServerTest, ReorderAddsTheSellableLinesAndNamesTheOthers)
{
    const QString ok = product(0), inBasket = product(1), hidden = product(2);
    // With WEBDE_GOSTER set to 0, the hidden stock cannot be added back into the basket.
    db->execute(QStringLiteral("UPDATE TB_STOKSABIT SET WEBDE_GOSTER = 0 WHERE STOK_KODU = :S"),
        {{QStringLiteral("S"), hidden}});
    // inBasket already sits in the dealer's basket with quantity 4 before the reorder.
    db->execute(QStringLiteral("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu,"
                               " terminal_no, kayit_id) VALUES (:C, :S, 4, 'H', '', 1, :C)"),
        {{QStringLiteral("C"), QString::fromLatin1(kDealer)}, {QStringLiteral("S"), inBasket}});
    const int no =
        order(QStringLiteral("E"), {{ok, 2}, {QStringLiteral("YOK-BOYLE-BIR-KOD"), 1}, {inBasket, 3}, {hidden, 1}});

    const RecordSet r = db->open(SqlSiparisToSepet,
        {{QStringLiteral("SIPNO"), no}, {QStringLiteral("PLASIYERMI"), QStringLiteral("H")},
            {QStringLiteral("PLASIYERKODU"), QString()}, {QStringLiteral("TERMINALNO"), 1},
            {QStringLiteral("KAYITID"), QString::fromLatin1(kDealer)}});
    // Of four lines, only ok and inBasket are added. The unknown code and the hidden stock are
    // listed in line order, joined by ", ".
    EXPECT_EQ(r.asInt(u"EKLENEN"), 2);
    EXPECT_EQ(r.asString(u"EKLENMEYEN"), QStringLiteral("YOK-BOYLE-BIR-KOD, ") + hidden);
    const RecordSet basket = db->open(QStringLiteral("SELECT stok_kodu, miktar FROM tb_sepet ORDER BY stok_kodu"));
    // inBasket keeps one row that grows from 4 + 3 to 7, and ok gets a new row with 2.
    ASSERT_EQ(basket.recordCount(), 2);
    // one line per stock: the earlier line grows, the other is new
    EXPECT_EQ(
        count(QStringLiteral("SELECT miktar FROM tb_sepet WHERE stok_kodu = :S"), {{QStringLiteral("S"), inBasket}}),
        7);
    EXPECT_EQ(
        count(QStringLiteral("SELECT miktar FROM tb_sepet WHERE stok_kodu = :S"), {{QStringLiteral("S"), ok}}), 2);
    // Asking for an order number that does not exist, and leaving out the other parameters, raises
    // DbError.
    EXPECT_THROW(db->open(SqlSiparisToSepet, {{QStringLiteral("SIPNO"), 999999}}), DbError);
}

TEST_F(OrderServerTest, SalesmanBalancesAndShipmentListsSplitByStock)
{
    // Stock levels are 50, 2 and 0. They decide which list each open line falls into in the
    // shipment checks below.
    const QString inStock = product(0, 50), short_ = product(1, 2), none = product(2, 0);
    const QString own = QString::fromLatin1(kDealer);
    // The customer is picked from those of another salesman, so its line must stay out of PLS01's
    // balances.
    const QString otherSalesmans =
        db->open(QStringLiteral(
                     "SELECT CARI_KOD FROM tb_carisabit WHERE PLASIYER_KODU <> 'PLS01' ORDER BY CARI_KOD LIMIT 1"))
            .text(0, 0);
    erpLine(QStringLiteral("S1"), own, inStock, 10, 0);
    erpLine(QStringLiteral("S1"), own, short_, 6, 1);
    erpLine(QStringLiteral("S2"), otherSalesmans, none, 4, 0);
    erpLine(QStringLiteral("T1"), QStringLiteral("SATICI"), none, 9, 0, QDate::currentDate(), QStringLiteral("H"),
        QStringLiteral("G")); // on order from the supplier

    const auto pls = [&](const QVariant &code) {
        return db->open(
            SqlPlsSiparisBakiye, {{QStringLiteral("PLASIYERKODU"), code}, {QStringLiteral("SUBEKODU"), QVariant()}});
    };
    // PLS01 sees only his own customer's two lines, ordered by stock code.
    EXPECT_EQ(column(pls(QStringLiteral("PLS01")), "STOK_KODU"), (QStringList {inStock, short_}));
    const RecordSet mine = pls(QStringLiteral("PLS01"));
    // Open quantities of 10 and 6 − 1 = 5 come with kalantutar 100 and 50.
    EXPECT_EQ(mine.real(0, mine.col(u"kalantutar")), 100);
    EXPECT_EQ(mine.real(1, mine.col(u"kalantutar")), 50);
    // A null salesman code returns all three customer lines; supplier line T1 is not among them.
    EXPECT_EQ(pls(QVariant()).recordCount(), 3);

    const RecordSet ready = db->open(SqlSevkeHazirStok);
    // inStock has 50 in stock against 10 open, so it is Tam. short_ has 2 against 5 open, so it is
    // Kısmi.
    EXPECT_EQ(column(ready, "stok_kodu"), (QStringList {inStock, short_}));
    EXPECT_EQ(column(ready, "durumu"), (QStringList {QStringLiteral("Tam"), QStringLiteral("Kısmi")}));
    // none has no stock, so it cannot be shipped. Its stok_satsipmik of 9 matches the quantity on
    // supplier order T1.
    const RecordSet blocked = db->open(SqlSevkEdilemeyenStok);
    EXPECT_EQ(column(blocked, "stok_kodu"), QStringList {none});
    EXPECT_EQ(blocked.asFloat(u"stok_satsipmik"), 9);
    EXPECT_EQ(blocked.asString(u"CARI_KOD"), otherSalesmans);
}
