// The server side of the lists: every list has rows on the demo database, and
// input that names nothing gives an empty list, never an error.

#include "DemoSession.h"
#include "catalogue/RelationsSql.h"
#include "catalogue/RelationsWindows.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// The dealer's account code from the demo data. Most queries below pass it as the customer
// parameter, and busyProduct relies on the demo database holding ledger rows for it.
const QString kDealer = QString::fromLatin1(DemoData::Users::Dealer);

// Each test gets a fresh demo session and its own EmbeddedDb opened on that session's database
// file, so every test reads the same seeded data.
class RelationsProcedures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // If the session fails to start, the ASSERT returns from SetUp before db is created, and
        // gtest then skips the test body, so no test touches a null db.
        ASSERT_TRUE(session.start());
        db = std::make_unique<EmbeddedDb>(session.dbFile(), QStringLiteral("test"));
    }
    // The product with the most ledger rows of the dealer and the newest year's company.
    QString busyProduct()
    {
        // The dealer's TBLSTHAR rows are grouped by stock code and ordered by row count. LIMIT 1
        // keeps a single code, so when counts tie, the database's ordering decides which tied
        // product is returned.
        return db
            ->open(QStringLiteral("SELECT STOK_KODU FROM TBLSTHAR WHERE STHAR_CARIKOD = :C GROUP BY STOK_KODU"
                                  " ORDER BY COUNT(*) DESC LIMIT 1"),
                {{QStringLiteral("C"), kDealer}})
            .text(0, 0);
    }
    // session is declared before db, so C++ destroys db first and the connection closes before the
    // session goes away.
    DemoSession session;
    std::unique_ptr<EmbeddedDb> db;
};

} // namespace

TEST_F(RelationsProcedures, EveryListHasRowsForTheDemoDealer)
{
    // This parameter set serves the lists that take only the customer code.
    const Params cari {{QStringLiteral("CARIKOD"), kDealer}};
    // ILK and SON both get this same midnight timestamp.
    const QDateTime today = QDate::currentDate().startOfDay();
    // Each case pairs a trace label with a result that has already been fetched, so all seven
    // queries run while the array is built, before any expectation is checked.
    struct Case
    {
        const char *name;
        RecordSet rows;
    };
    // The arrivals case must stay first, because the column check below reads cases[0].
    const Case cases[] = {
        {"today's arrivals",
            db->open(SqlBugunGiren,
                {{QStringLiteral("CARIKOD"), kDealer}, {QStringLiteral("ILK"), today},
                    {QStringLiteral("SON"), today}})},
        {"best sellers", db->open(SqlCokSatan, cari)},
        {"non-moving",
            db->open(SqlHareketsizStok, {{QStringLiteral("CARIKOD"), kDealer}, {QStringLiteral("DAY"), 30}})},
        {"changed prices",
            db->open(SqlFiyatiDegisen, {{QStringLiteral("CARIKOD"), kDealer}, {QStringLiteral("DAY"), 10}})},
        {"critical stock", db->open(SqlKritikStok)},
        {"catalogues", db->open(SqlKatalogListesi)},
        {"quick stock list",
            db->open(SqlHizliStok,
                {{QStringLiteral("METIN"), QString()}, {QStringLiteral("MARKA"), QString()},
                    {QStringLiteral("MUADILID"), QString()}})},
    };
    for (const Case &c : cases) {
        // SCOPED_TRACE puts the case label into any failure raised in this iteration, which shows
        // which list came back empty.
        SCOPED_TRACE(c.name);
        EXPECT_GT(c.rows.recordCount(), 0);
    }
    // The arrivals carry what the row actions need.
    const RecordSet &bugun = cases[0].rows;
    // A missing field gives a negative index. Streaming the name reports each missing field on its
    // own.
    for (const char *field : {"IMG", "stok_kodu", "stok_adi", "muadil", "muadil_kod", "stok_durum", "LISTE_FIAT"})
        EXPECT_GE(bugun.columnIndex(QString::fromLatin1(field)), 0) << field;
}

TEST_F(RelationsProcedures, MovementsFollowTheYearAndTheCustomer)
{
    // The busiest product is the one most likely to have movements in every year checked below.
    const QString code = busyProduct();
    ASSERT_FALSE(code.isEmpty());
    // Column 0 of each row is the text passed as YIL, and column 1 is the integer year it stands
    // for.
    const RecordSet years = db->open(SqlStokTablo);
    // At least two years are needed so that splitting by year is actually exercised.
    ASSERT_GE(years.recordCount(), 2);
    int total = 0;
    for (int y = 0; y < years.recordCount(); ++y) {
        const RecordSet rows = db->open(SqlGetStokHareket,
            {{QStringLiteral("STOKKODU"), code}, {QStringLiteral("SUBEKODU"), 0},
                {QStringLiteral("YIL"), years.text(y, 0)}, {QStringLiteral("PLASIYERKODU"), QVariant()}});
        const int yil = years.integer(y, 1);
        for (int r = 0; r < rows.recordCount(); ++r) {
            // A row fetched for the year whose column 1 holds Y must be dated in year Y.
            EXPECT_EQ(rows.dateTime(r, rows.columnIndex(u"STHAR_TARIH")).date().year(), yil);
            // the first sales discount in per cent, as the ledger keeps it scaled
            EXPECT_DOUBLE_EQ(
                rows.real(r, rows.col(u"STHAR_SATISK1")), rows.real(r, rows.col(u"STHAR_SATISK")) * 100000);
        }
        EXPECT_GT(rows.recordCount(), 0) << yil;
        total += rows.recordCount();
    }
    // This counts every row of the product since January 1 of the year in the last row of years,
    // which is taken as the earliest year. Matching the per-year sum shows that the yearly lists
    // neither overlap nor drop rows.
    const int all =
        db->open(QStringLiteral("SELECT COUNT(*) FROM TBLSTHAR WHERE STOK_KODU = :K AND STHAR_TARIH >= :D"),
              {{QStringLiteral("K"), code},
                  {QStringLiteral("D"), QStringLiteral("%1-01-01").arg(years.integer(years.recordCount() - 1, 1))}})
            .integer(0, 0);
    EXPECT_EQ(total, all);

    // The customer's movements are a part of them, all of that customer.
    const RecordSet own = db->open(SqlGetCariStokHareket,
        {{QStringLiteral("STOKKODU"), code}, {QStringLiteral("CARIKOD"), kDealer},
            {QStringLiteral("YIL"), years.text(0, 0)}, {QStringLiteral("PLASIYERKODU"), QStringLiteral("PLS01")}});
    for (int r = 0; r < own.recordCount(); ++r)
        EXPECT_EQ(own.text(r, own.columnIndex(u"STHAR_CARIKOD")), kDealer);
}

TEST_F(RelationsProcedures, InputNamingNothingGivesAnEmptyList)
{
    // The product and year are real, so every case below varies a single input that names nothing.
    const QString code = busyProduct();
    const QString year = db->open(SqlStokTablo).text(0, 0);
    // Both lambdas capture this to reach the fixture's db and vary one parameter while keeping the
    // others valid.
    auto movements = [this](const QString &kod, const QString &yil) {
        return db->open(SqlGetStokHareket,
            {{QStringLiteral("STOKKODU"), kod}, {QStringLiteral("SUBEKODU"), 0}, {QStringLiteral("YIL"), yil},
                {QStringLiteral("PLASIYERKODU"), QVariant()}});
    };
    auto equivalents = [this](const QString &id) {
        return db->open(SqlHizliStok,
            {{QStringLiteral("METIN"), QString()}, {QStringLiteral("MARKA"), QString()},
                {QStringLiteral("MUADILID"), id}});
    };
    // Each case passes if it returns zero rows. A positive column count is also required, to show
    // that the statement still produced a result shape rather than nothing at all.
    const std::pair<const char *, RecordSet> cases[] = {
        {"unknown stock code", movements(QStringLiteral("YOK-BOYLE-BIR-KOD"), year)},
        {"unknown year", movements(code, QStringLiteral("BASKA_SIRKET"))},
        {"empty year", movements(code, QString())},
        {"unknown equivalence number", equivalents(QStringLiteral("99999999"))},
        {"equivalence number that is not a number", equivalents(QStringLiteral("A'1"))},
        {"unknown customer's movements",
            db->open(SqlGetCariStokHareket,
                {{QStringLiteral("STOKKODU"), code}, {QStringLiteral("CARIKOD"), QStringLiteral("X")},
                    {QStringLiteral("YIL"), year}, {QStringLiteral("PLASIYERKODU"), QVariant()}})},
        {"unknown customer's best sellers", db->open(SqlCokSatan, {{QStringLiteral("CARIKOD"), QStringLiteral("X")}})},
    };
    for (const auto &[name, rows] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(rows.recordCount(), 0);
        EXPECT_GT(rows.columnCount(), 0);
    }
}

// ComplementaryCodeList yields a leading space and a parenthesised, comma-separated list of
// single-quoted literals. For example, {"A-1","B-2"} becomes " ('A-1','B-2')", and "')--" becomes
// " (''')--')" because its quote is doubled inside the outer quotes.
TEST(ComplementaryCodeList, QuotesEveryCodeAsALiteral)
{
    const std::pair<QStringList, QString> cases[] = {
        {{QStringLiteral("A-1")}, QStringLiteral(" ('A-1')")},
        {{QStringLiteral("A-1"), QStringLiteral("B-2")}, QStringLiteral(" ('A-1','B-2')")},
        // A single quote is doubled, never ends the literal.
        {{QStringLiteral("KLM'100"), QStringLiteral("X")}, QStringLiteral(" ('KLM''100','X')")},
        {{QStringLiteral("')--")}, QStringLiteral(" (''')--')")},
    };
    for (const auto &[codes, expected] : cases)
        EXPECT_EQ(ComplementaryCodeList(codes), expected) << codes.join(u',').toStdString();
}
