/*
 * Unit-tests the search logic behind the catalogue page without opening any window. It covers the
 * fixed-size filter history and its cursor, and the summary and no-result texts built from a
 * SearchCriteria. It also covers the per-cell rules of the result grid: balance colours, row
 * colour and the list-price hint. The grid-rule tests build a one-row RecordSet with the local
 * oneRow helper and call each rule for record 0, so every case exercises one rule without the
 * database.
 */
#include "catalogue/SearchHistory.h"
#include "catalogue/SearchLog.h"
#include "catalogue/SearchPage.h"
#include "db/RecordSet.h"

#include <gtest/gtest.h>

TEST(SearchHistoryTest, CursorWrapsAndWalksBackFromTheNewest)
{
    // A fresh history already has slot 20 as its cursor, and previous() on it returns a
    // default-constructed SearchFilterSet; the cursor still reads 20 afterwards.
    SearchHistory h;
    // Right after start: entry 20, empty, with the empty first status item.
    EXPECT_EQ(h.previous(), SearchFilterSet {});
    EXPECT_EQ(h.cursor(), 20);
    EXPECT_EQ(h.previous().durumIndex, 0);

    // The cursor is reset before the push, so the walk below starts from a known position rather
    // than from the state left by the calls above.
    h.resetCursor();
    SearchFilterSet s;
    s.hizliArama = QStringLiteral("FREN");
    s.durumIndex = 3;
    h.push(s);
    // Press 1 restores the search, presses 2..21 entries 19..0, press 22 the search again.
    for (int press = 1; press <= 22; ++press) {
        const SearchFilterSet &e = h.previous();
        // Worked example: press 2 expects 21-2 = 19 and press 21 expects 0. Press 22 wraps from 0
        // back to 20, so all 21 slots are visited once and the walk ends on the pushed search
        // again.
        const int expected = press == 1 || press == 22 ? 20 : 21 - press;
        EXPECT_EQ(h.cursor(), expected) << press;
        // Only slot 20 may equal the pushed search; every older slot must differ from it, which
        // proves the push went into the newest slot.
        EXPECT_EQ(e == s, expected == 20) << press;
    }
}

// Twenty-five pushes into 21 slots shift out the four oldest. Slot 20 holds the last value, "24",
// and slot 0 holds "4", since 24 - 20 = 4.
TEST(SearchHistoryTest, PushDropsTheOldest)
{
    SearchHistory h;
    for (int i = 0; i < 25; ++i) {
        SearchFilterSet s;
        s.hizliArama = QString::number(i);
        h.push(s);
    }
    EXPECT_EQ(h.entry(20).hizliArama, u"24");
    EXPECT_EQ(h.entry(0).hizliArama, u"4");
}

TEST(SearchSummaryTest, ItemsInOrderEachEndingWithASpace)
{
    SearchCriteria c;
    // No criterion at all gives a null/empty QString, not a string of spaces.
    EXPECT_EQ(SearchSummary(c), QString());
    c.metin = QStringLiteral("FAR");
    // Each item has the form "[label]->{value} " with its own trailing space, so even a
    // single-item summary ends in a space.
    EXPECT_EQ(SearchSummary(c), QStringLiteral("[Hızlı Arama]->{FAR} "));

    SearchCriteria all;
    all.metin = QStringLiteral("FAR");
    all.aracMarka = QStringLiteral("FIAT");
    all.aracModel = QStringLiteral("DOBLO");
    all.durumIndex = 1;
    all.durumAciklama = QStringLiteral("Var");
    all.marka = QStringLiteral("BOSCH");
    all.ana = QStringLiteral("A");
    all.alt1 = QStringLiteral("B");
    all.alt2 = QStringLiteral("C");
    // Boolean criteria print "x" in place of a value.
    all.kmp = true;
    all.yeni = true;
    all.muadil = QStringLiteral("77");
    all.anaGrup = QStringLiteral("OEM1");
    all.altGrup1 = QStringLiteral("04");
    // The item order is fixed by the summary code, not by the order the fields were set. The
    // status item prints durumAciklama rather than the index. The labels do not follow the field
    // names: marka prints as "Tedarikçi", anaGrup as "Orjinal Kodu" and altGrup1 as "Grup Kodu".
    EXPECT_EQ(SearchSummary(all),
        QStringLiteral("[Hızlı Arama]->{FAR} [Araç Marka]->{FIAT} [Araç Model]->{DOBLO} [Stok Durumu]->{Var} "
                       "[Tedarikçi]->{BOSCH} [Ana Ürün Grubu]->{A} [Alt Ürün Grubu 1]->{B} "
                       "[Alt Ürün Grubu 2]->{C} [Kampanya]->{x} [Yeni]->{x} [Muadil]->{77} "
                       "[Orjinal Kodu]->{OEM1} [Grup Kodu]->{04} "));

    // The empty first status item is a criterion but not part of the summary.
    SearchCriteria empty;
    empty.durumIndex = 0;
    EXPECT_TRUE(HasCriterion(empty));
    EXPECT_EQ(SearchSummary(empty), QString());
}

TEST(SearchSummaryTest, NoRowMessage)
{
    struct Case
    {
        // Only these four criteria are varied; every other SearchCriteria field stays at its
        // default in each case.
        QString marka, metin;
        bool kmp, yeni;
        QString expected;
    } cases[] = {
        {{}, {}, false, false, {}},
        {QStringLiteral("BOSCH"), {}, false, false, QStringLiteral("BOSCH Markalı  ürün bulunamadı.. ")},
        {{}, QStringLiteral("XYZ"), false, false, QStringLiteral(" XYZ aramalı  ürün bulunamadı.. ")},
        {QStringLiteral("BOSCH"), QStringLiteral("XYZ"), true, true,
            QStringLiteral("BOSCH Markalı  Kampanyalı  Yeni  XYZ aramalı  ürün bulunamadı.. ")},
    };
    for (const Case &c : cases) {
        SearchCriteria s;
        s.marka = c.marka;
        s.metin = c.metin;
        s.kmp = c.kmp;
        s.yeni = c.yeni;
        // The cases pin down the spacing. Each present part (brand, campaign flag, new flag) is
        // followed by two spaces. The text part starts with a space. The tail "ürün bulunamadı.. "
        // appears only when some part is present, so the all-empty case yields an empty string.
        EXPECT_EQ(NoRowMessage(s), c.expected) << c.expected.toStdString();
    }
    SearchCriteria vehicle;
    vehicle.aracMarka = QStringLiteral("FIAT");
    // A vehicle brand alone is a search criterion, yet it produces no message.
    EXPECT_TRUE(NoRowMessage(vehicle).isEmpty());
}

namespace {
// Builds a RecordSet with the given column names and exactly one record. Values are added in
// column order, so values must match cols in length and order. endRow closes the record so the
// rule functions can read row 0.
RecordSet oneRow(const QStringList &cols, const QVariantList &values)
{
    RecordSet rs;
    rs.setColumns(cols);
    for (const QVariant &v : values)
        rs.addVariant(v);
    rs.endRow();
    return rs;
}
} // namespace

// Positive values, whether double or int, get the first background with black text. Zero falls
// with the negatives and gets the second background with white text. A null value or an empty
// string gets no colours, so the grid keeps its default look.
TEST(SearchGridRulesTest, BalanceCellColours)
{
    struct Case
    {
        QVariant value;
        std::optional<QColor> background;
        QColor text;
    } cases[] = {
        {QVariant(5.0), QColor(0x79, 0xFF, 0x79), Qt::black},
        {QVariant(1), QColor(0x79, 0xFF, 0x79), Qt::black},
        {QVariant(0), QColor(0xFF, 0x5B, 0x5B), Qt::white},
        {QVariant(-3), QColor(0xFF, 0x5B, 0x5B), Qt::white},
        {QVariant(), std::nullopt, {}},
        {QVariant(QStringLiteral("")), std::nullopt, {}},
    };
    for (const Case &c : cases) {
        const RecordSet rs = oneRow({QStringLiteral("stok_bakiye")}, {c.value});
        const auto colours = BakiyeColours(rs, 0, QStringLiteral("stok_bakiye"));
        // ASSERT stops the test before *c.background is dereferenced when presence differs from
        // the expectation.
        ASSERT_EQ(colours.has_value(), c.background.has_value()) << c.value.toString().toStdString();
        if (colours) {
            EXPECT_EQ(colours->background, *c.background);
            EXPECT_EQ(colours->text, c.text);
        }
    }
}

// KAMPANYA alone gives a colour. Adding RENK1 or RENK2 gives a different colour for each, so a
// later column's match replaces the earlier one. All zeros or all nulls give no colour at all.
TEST(SearchGridRulesTest, RowColourLaterMatchWins)
{
    const QStringList cols {QStringLiteral("KAMPANYA"), QStringLiteral("RENK1"), QStringLiteral("RENK2")};
    const auto kmp = SearchRowColour(oneRow(cols, {1, 0, 0}), 0);
    const auto renk1 = SearchRowColour(oneRow(cols, {1, 1, 0}), 0);
    const auto renk2 = SearchRowColour(oneRow(cols, {1, 0, 1}), 0);
    ASSERT_TRUE(kmp && renk1 && renk2);
    EXPECT_NE(*kmp, *renk1);
    EXPECT_NE(*renk2, *kmp);
    EXPECT_NE(*renk2, *renk1);
    EXPECT_FALSE(SearchRowColour(oneRow(cols, {0, 0, 0}), 0));
    EXPECT_FALSE(SearchRowColour(oneRow(cols, {QVariant(), QVariant(), QVariant()}), 0));
}

TEST(SearchGridRulesTest, DiscountChainOfTheListPriceHint)
{
    const QStringList cols {QStringLiteral("oran1"), QStringLiteral("oran2"), QStringLiteral("oran3"),
        QStringLiteral("oran4"), QStringLiteral("ORAN5"), QStringLiteral("ORAN6"), QStringLiteral("ORAN7"),
        QStringLiteral("netmaliyet"), QStringLiteral("KDVNETMALIYET")};
    // The lambda appends the two net-cost values, so the seven rates fill oran1..ORAN7 and the
    // hint's first line can be compared alone.
    auto chain = [&](QVariantList rates) {
        rates << 1234.5 << 1481.4;
        const QString hint = ListeFiyatHint(oneRow(cols, rates), 0);
        return hint.section(u'\n', 0, 0);
    };
    // These three cases fix how zero rates are printed in the chain. Rate 5 alone gives "%+5",
    // rate 1 alone gives "%10+", and seven non-zero rates are all joined with "+".
    EXPECT_EQ(chain({0, 0, 0, 0, 5, 0, 0}), QStringLiteral("İskonto : %+5"));
    EXPECT_EQ(chain({10, 0, 0, 0, 0, 0, 0}), QStringLiteral("İskonto : %10+"));
    EXPECT_EQ(chain({1, 2, 3, 4, 5, 6, 7}), QStringLiteral("İskonto : %1+2+3+4+5+6+7"));
    const QString hint = ListeFiyatHint(oneRow(cols, {10, 0, 0, 0, 0, 0, 0, 1234.5, 1481.4}), 0);
    // The full hint is the discount chain, a blank line, then the net and KDV net prices. Prices
    // use a dot for thousands and a comma for decimals plus " TL", so 1234.5 becomes "1.234,50
    // TL".
    EXPECT_EQ(hint, QStringLiteral("İskonto : %10+\n\nNet Fiyat : 1.234,50 TL\nKDV'li Net Fiyat : 1.481,40 TL"));
}
