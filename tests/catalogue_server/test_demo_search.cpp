// The search on the generated demo catalogue: every filter kind runs on real
// data, and the bulk path gives the same rows as the per-row path.
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "server/procedures/CatalogueSearch.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fixture that shares one generated database file across the whole suite, while each test gets its
// own EmbeddedDb connection to it.
class DemoSearchTest : public ::testing::Test
{
protected:
    // Runs once for the suite, so the 500 products are generated once with seed 7 instead of once
    // for every test.
    static void SetUpTestSuite()
    {
        // Held as a raw static pointer because it must outlive every test. It is deleted in
        // TearDownTestSuite, which also removes the directory and the generated file.
        dir = new QTemporaryDir;
        DemoOptions o;
        o.products = 500;
        o.seed = 7;
        DemoData::generate(dir->filePath(QStringLiteral("demo.db")), o);
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        // A fresh connection for each test, so one test leaves no open state behind for the next.
        db = std::make_unique<EmbeddedDb>(dir->filePath(QStringLiteral("demo.db")), QStringLiteral("test"));
    }

    static QTemporaryDir *dir;
    std::unique_ptr<EmbeddedDb> db;
};
QTemporaryDir *DemoSearchTest::dir = nullptr;

} // namespace

TEST_F(DemoSearchTest, FiltersFindRowsAndBothPathsAgree)
{
    // Takes the brand with the most products, so the brand case is sure to find rows in the
    // generated data.
    const QString brand =
        db->open(QStringLiteral("SELECT MARKA FROM TB_STOKSABIT GROUP BY MARKA ORDER BY COUNT(*) DESC LIMIT 1"))
            .text(0, 0);
    // Takes the text before the first space in the name of product 1; a name with no space is used
    // whole.
    const QString word =
        db->open(QStringLiteral("SELECT STOK_ADI FROM TB_STOKSABIT WHERE STOK_ID = 1")).text(0, 0).section(u' ', 0, 0);
    struct Case
    {
        const char *what;
        CatalogueSearch::Request rq;
    };
    std::vector<Case> cases(5);
    cases[0] = {"brand", {}};
    cases[0].rq.marka = brand;
    cases[1] = {"name word", {}};
    cases[1].rq.metin = word;
    cases[2] = {"campaigns", {}};
    cases[2].rq.kmp = true;
    cases[3] = {"main group, catalogue view", {}};
    cases[3].rq.altGrup1 = QStringLiteral("01");
    cases[3].rq.withPictures = true;
    cases[4] = {"status", {}};
    cases[4].rq.stokDurum = QStringLiteral("S1");
    // Each case runs twice with the same request, changing only lookups, so any difference comes
    // from the PerRow and Bulk paths.
    for (Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.rq.cariKod = QString::fromLatin1(DemoData::Users::Dealer);
        c.rq.lookups = CatalogueSearch::Request::Lookups::PerRow;
        const RecordSet perRow = CatalogueSearch::run(*db, c.rq);
        c.rq.lookups = CatalogueSearch::Request::Lookups::Bulk;
        const RecordSet bulk = CatalogueSearch::run(*db, c.rq);
        // Stops the case on an empty result, because two empty results would agree and prove
        // nothing.
        ASSERT_GT(perRow.recordCount(), 0);
        ASSERT_EQ(bulk.recordCount(), perRow.recordCount());
        for (int r = 0; r < bulk.recordCount(); ++r) {
            // The stock code sits in column 1, or in column 2 when withPictures adds a picture
            // column at index 1.
            const int code = c.rq.withPictures ? 2 : 1;
            if (r > 0) { // ordered by stock code
                EXPECT_LE(perRow.text(r - 1, code).compare(perRow.text(r, code), Qt::CaseInsensitive), 0);
            }
            // ASSERT stops at the first differing cell and names its column and row.
            for (int col = 0; col < bulk.columnCount(); ++col)
                ASSERT_EQ(bulk.value(r, col), perRow.value(r, col))
                    << bulk.columnName(col).toStdString() << " row " << r;
        }
    }
}
