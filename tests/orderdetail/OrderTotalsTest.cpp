/*
 * Checks the pure order arithmetic and the text rules used when an order is transferred, with no
 * window and no database. `hesapla` is given the lines plus three general discount rates and must
 * return the gross, discount, VAT and grand totals. `marjNotu` maps a net total and a purchase
 * cost to a letter grade. `erpStokKodu` and `notParcasi` shape a stock code and cut a long note
 * into numbered pieces.
 */
#include "basket/OrderTotals.h"
#include "basket/OrderTransfer.h"

#include <gtest/gtest.h>

using namespace OrderTotals;

TEST(OrderTotals, TotalsOfTheLinesRoundHalvesToEven)
{
    // line 1: 2 x 100 with 10 % on step 1; line 2: 1 x 50 with 10 % on step 4;
    // general discount 5 %: G = 0.95, L = 0.9 for both lines
    Kalem a {.brutFiyat = 100, .miktar = 2, .kdvOrani = 20, .isk = {10, 0, 0, 0, 0, 0}};
    Kalem b {.brutFiyat = 50, .miktar = 1, .kdvOrani = 10, .isk = {0, 0, 0, 10, 0, 0}};
    // Line discounts come first: 200 less 10 % is 180 and 50 less 10 % is 45, so 25 is taken off
    // the lines. The general 5 % then works on 225.
    const Toplamlar t = hesapla({a, b}, 5, 0, 0);
    EXPECT_DOUBLE_EQ(t.brutToplam, 250);
    EXPECT_DOUBLE_EQ(t.iskonto, 36.25); // 250 x (1 - 0.855)
    EXPECT_DOUBLE_EQ(t.kdv, 38.48); // 34.2 + 4.275 = 38.475 -> 38.48
    EXPECT_DOUBLE_EQ(t.genelToplam, 252.22); // 252.225 -> 252.22
    EXPECT_DOUBLE_EQ(t.satirIskonto, 25);
    EXPECT_DOUBLE_EQ(t.genelIsk1t, 11.25); // 5 % of 225
    EXPECT_DOUBLE_EQ(t.genelIsk2t, 0);

    // three general steps are taken one after the other
    const Toplamlar u = hesapla({Kalem {.brutFiyat = 100, .miktar = 1, .kdvOrani = 20}}, 10, 10, 10);
    EXPECT_DOUBLE_EQ(u.genelIsk1t, 10);
    EXPECT_DOUBLE_EQ(u.genelIsk2t, 9);
    EXPECT_DOUBLE_EQ(u.genelIsk3t, 8.1);
    EXPECT_DOUBLE_EQ(u.iskonto, 27.1);
    EXPECT_DOUBLE_EQ(u.kdv, 14.58);
    EXPECT_DOUBLE_EQ(u.genelToplam, 87.48);

    // An empty basket with general rates set still totals zero.
    const Toplamlar bos = hesapla({}, 5, 5, 5);
    EXPECT_DOUBLE_EQ(bos.genelToplam, 0);
    // The general factor is the product of the three remainders, not one minus the sum of the
    // rates.
    EXPECT_DOUBLE_EQ(genelCarpan(10, 20, 50), 0.9 * 0.8 * 0.5);
}

// The grade follows the share of the net total taken by the cost. Below 70 % gives A, [70, 75)
// gives B, then a new letter every 5 points up to G for [95, 100), and 100 % or more gives H.
TEST(OrderTotals, MarginGrade)
{
    struct Case
    {
        double net, alis;
        const char *grade;
    } cases[] = {
        {100, 60, "A"},
        {100, 70, "B"},
        {100, 70.01, "B"},
        {100, 74.99, "B"},
        {100, 75, "C"},
        {100, 80, "D"},
        {100, 85, "E"},
        {100, 90, "F"},
        {100, 95, "G"},
        {100, 99.9, "G"},
        {100, 100, "H"},
        {100, 120, "H"},
        // exactly 5 % and 30 % with binary noise in the sums
        {1.1, 1.045, "G"},
        {33.3, 23.31, "B"},
        // no net total: no grade
        {0, 50, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(marjNotu(c.net, c.alis), QString::fromLatin1(c.grade)) << c.net << " " << c.alis;
}

TEST(OrderTransferRules, StockCodeAndNoteParts)
{
    // The code is cut at its first "_K" part. A suffix of another form is kept, and a code that
    // starts with "_K" ends up empty.
    EXPECT_EQ(OrderTransfer::erpStokKodu(QStringLiteral("ABC123_K2")), QStringLiteral("ABC123"));
    EXPECT_EQ(OrderTransfer::erpStokKodu(QStringLiteral("ABC_K_K")), QStringLiteral("ABC"));
    EXPECT_EQ(OrderTransfer::erpStokKodu(QStringLiteral("ABC_X")), QStringLiteral("ABC_X"));
    EXPECT_EQ(OrderTransfer::erpStokKodu(QStringLiteral("_K1")), QString());

    // Three blocks of 100, 100 and 50 characters, so each piece of `notParcasi` can be told apart
    // by its letter.
    const QString note = QString(100, u'a') + QString(100, u'b') + QString(50, u'c');
    // Piece 8 holds characters 0 to 99, piece 9 holds 100 to 199 and piece 10 holds 200 onward.
    // Each piece is at most 100 characters long.
    EXPECT_EQ(OrderTransfer::notParcasi(note, 8), QString(100, u'a'));
    EXPECT_EQ(OrderTransfer::notParcasi(note, 9), QString(100, u'b'));
    EXPECT_EQ(OrderTransfer::notParcasi(note, 10), QString(50, u'c'));
    EXPECT_EQ(OrderTransfer::notParcasi(QString(250, u'x'), 10), QString(50, u'x'));
    // A 200-character note has nothing left for piece 10, so that piece is empty.
    EXPECT_TRUE(OrderTransfer::notParcasi(QString(200, u'x'), 10).isEmpty());
}
