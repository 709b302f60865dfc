#include "CatalogueFixture.h"

#include "core/DisplayFormat.h"
#include "server/procedures/Pricing.h"

#include <array>

namespace {

struct PriceCase
{
    const char *cari;
    const char *stok;
    double liste;
    std::array<double, 7> oran;
    double net;
    double kdvNet;
    int kampanya;
};

class PricingTest : public CatalogueFixture
{};

} // namespace

TEST_F(PricingTest, AppliesConditionStepsDetailRowsAndCampaigns)
{
    const PriceCase cases[] = {
        // stock row beats brand+group and brand rows
        {"C1", "BSH-0986494", 100, {10, 5, 0, 8, 0, 0, 1}, 77.87, 93.44, 0},
        // brand and group row beats the brand row
        {"C1", "BSH-2000", 200, {10, 5, 0, 4, 0, 2, 0}, 160.88, 193.06, 0},
        // group row; the expired campaign does not count; 40.185 rounds half to even
        {"C1", "MNN-W712", 50, {10, 5, 0, 6, 0, 0, 0}, 40.18, 48.22, 0},
        // only the default row (the SACHS row has expired, the K2 campaign is not ours); VAT 10
        {"C1", "SCH-3000", 1000, {10, 5, 0, 1, 0, 0, 0}, 846.45, 931.1, 0},
        // net-price campaign replaces the chain (and wins over a percentage campaign)
        {"C1", "BSH-1234", 20, {0, 0, 0, 0, 0, 0, 0}, 15, 18, 1},
        // percentage campaign is the fifth step
        {"C1", "BSH-ŞÇ1", 300, {10, 5, 0, 3, 10, 0, 0}, 223.92, 268.7, 2},
        // a campaign of the customer's own condition code; of two percentage campaigns the larger
        {"C2", "SCH-3000", 1000, {20, 0, 0, 30, 25, 0, 0}, 420, 462, 2},
        {"C2", "BSH-ŞÇ1", 300, {20, 0, 0, 30, 30, 0, 0}, 117.6, 141.12, 2},
        // no condition code: list price, campaigns for everyone still apply
        {"C0", "BSH-2000", 200, {0, 0, 0, 0, 0, 0, 0}, 200, 240, 0},
        {"C0", "BSH-ŞÇ1", 300, {0, 0, 0, 0, 10, 0, 0}, 270, 324, 2},
        // unknown customer: like no condition code
        {"YOK", "BSH-2000", 200, {0, 0, 0, 0, 0, 0, 0}, 200, 240, 0},
    };
    for (const PriceCase &c : cases) {
        SCOPED_TRACE(std::string(c.cari) + " " + c.stok);
        const Pricing::Price p = Pricing::priceFor(*db, QString::fromUtf8(c.cari), QString::fromUtf8(c.stok));
        EXPECT_EQ(p.stokKodu, QString::fromUtf8(c.stok));
        EXPECT_DOUBLE_EQ(p.listeFiat, c.liste);
        for (int i = 0; i < 7; ++i)
            EXPECT_DOUBLE_EQ(p.oran[i], c.oran[size_t(i)]) << "oran" << i + 1;
        EXPECT_DOUBLE_EQ(p.netMaliyet, c.net);
        EXPECT_DOUBLE_EQ(p.kdvNetMaliyet, c.kdvNet);
        EXPECT_EQ(p.kampanya, c.kampanya);
    }
}

TEST_F(PricingTest, ManyCodesKeepInputOrderAndUnknownCodesStayEmpty)
{
    const QStringList codes {
        QStringLiteral("SCH-3000"), QStringLiteral("YOK-1"), QStringLiteral("bsh-2000"), QStringLiteral("SCH-3000")};
    const std::vector<Pricing::Price> prices = Pricing::pricesFor(*db, QStringLiteral("C1"), codes);
    ASSERT_EQ(prices.size(), 4u);
    EXPECT_EQ(prices[0].stokKodu, QStringLiteral("SCH-3000"));
    EXPECT_DOUBLE_EQ(prices[0].netMaliyet, 846.45);
    EXPECT_EQ(prices[1].stokKodu, QStringLiteral("YOK-1"));
    EXPECT_DOUBLE_EQ(prices[1].listeFiat, 0);
    EXPECT_DOUBLE_EQ(prices[1].netMaliyet, 0);
    EXPECT_DOUBLE_EQ(prices[1].kdvOrani, 0);
    EXPECT_EQ(prices[2].stokKodu, QStringLiteral("bsh-2000")); // found case-insensitively, named as asked
    EXPECT_DOUBLE_EQ(prices[2].netMaliyet, 160.88);
    EXPECT_DOUBLE_EQ(prices[3].netMaliyet, 846.45);
    EXPECT_TRUE(Pricing::pricesFor(*db, QStringLiteral("C1"), {}).empty());
}

TEST(PricingMoney, RoundsHalvesToEven)
{
    EXPECT_DOUBLE_EQ(Pricing::money(2.675), 2.68);
    EXPECT_DOUBLE_EQ(Pricing::money(2.665), 2.66);
    EXPECT_DOUBLE_EQ(Pricing::money(-1.005), -1.0);
    EXPECT_DOUBLE_EQ(Pricing::money(10), 10);
    // the quick path away from halves agrees with RoundTo everywhere
    for (int i = -50000; i <= 50000; ++i) {
        for (const double v : {i / 1000.0, i * 1.37 / 7.0, i * 0.785, i / 3.0 * 1.18}) {
            ASSERT_EQ(Pricing::money(v), RoundTo(v, -2)) << v;
        }
    }
}
