// The product summary the search reads (TB_STOKOZET, TB_MUADILOZET) against
// figures computed afresh from the tables it summarises.

#include "CatalogueFixture.h"

#include "server/Collation.h"
#include "server/schema/Schema.h"

#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

// Every row of a query, columns joined by '|'.
QStringList dump(sqlite3 *db, const char *sql)
{
    // If preparing the query fails, a non-fatal failure is recorded and an empty list returned.
    // Two failed dumps would compare equal, but the test is already marked failed.
    QStringList rows;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
        return rows;
    }
    // Reads rows until the first step result other than SQLITE_ROW.
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList cells;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            cells << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
        rows << cells.join(u'|');
    }
    // The statement is finalized on the success path.
    sqlite3_finalize(st);
    return rows;
}

QStringList summary(sqlite3 *db)
{
    // ORDER BY STOK_ID lines these rows up with those of expectedSummary.
    return dump(db,
        "SELECT STOK_ID, BAKIYE0, ASGARI0, MALKABUL0, YOLDAKI0, BAKIYE1, ASGARI1, MALKABUL1, YOLDAKI1,"
        " BAKIYE2, ASGARI2, MALKABUL2, YOLDAKI2, BAKIYE, ASGARI, MALKABUL, YOLDAKI, GIRIS_MIK, CIKIS_MIK,"
        " TEDARIKCI_MIKTAR, RESIM, TAMAMLAYICI, KAMPANYA FROM TB_STOKOZET ORDER BY STOK_ID");
}

// The same figures straight from the tables.
QStringList expectedSummary(sqlite3 *db)
{
    // TOTAL gives 0.0 rather than NULL when there are no rows, so a product with no warehouse rows
    // is expected to show zeros. TOTAL always returns a real. Warehouses 0, 1 and 2 each get their
    // own columns, and the unfiltered totals also count other warehouses, such as the warehouse 5
    // row the change test inserts. The three EXISTS columns are 0 or 1.
    return dump(db,
        "SELECT S.STOK_ID,"
        " (SELECT TOTAL(BAKIYE) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU AND D.DEPO_KODU = 0),"
        " (SELECT TOTAL(ASGARI_MIKTAR) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU AND D.DEPO_KODU = 0),"
        " (SELECT TOTAL(MALKABUL_MIKTAR) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU AND D.DEPO_KODU = 0),"
        " (SELECT TOTAL(YOLDAKI_MIKTAR) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU AND D.DEPO_KODU = 0),"
        " (SELECT TOTAL(BAKIYE) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU AND D.DEPO_KODU = 1),"
        " (SELECT TOTAL(ASGARI_MIKTAR) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU AND D.DEPO_KODU = 1),"
        " (SELECT TOTAL(MALKABUL_MIKTAR) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU AND D.DEPO_KODU = 1),"
        " (SELECT TOTAL(YOLDAKI_MIKTAR) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU AND D.DEPO_KODU = 1),"
        " (SELECT TOTAL(BAKIYE) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU AND D.DEPO_KODU = 2),"
        " (SELECT TOTAL(ASGARI_MIKTAR) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU AND D.DEPO_KODU = 2),"
        " (SELECT TOTAL(MALKABUL_MIKTAR) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU AND D.DEPO_KODU = 2),"
        " (SELECT TOTAL(YOLDAKI_MIKTAR) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU AND D.DEPO_KODU = 2),"
        " (SELECT TOTAL(BAKIYE) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU),"
        " (SELECT TOTAL(ASGARI_MIKTAR) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU),"
        " (SELECT TOTAL(MALKABUL_MIKTAR) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU),"
        " (SELECT TOTAL(YOLDAKI_MIKTAR) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU),"
        " (SELECT TOTAL(GIRIS_MIK) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU),"
        " (SELECT TOTAL(CIKIS_MIK) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.STOK_KODU),"
        " (SELECT TOTAL(MIKTAR) FROM TB_TEDARIKCISTOK T WHERE T.STOK_KODU = S.STOK_KODU),"
        " EXISTS (SELECT 1 FROM TBLEVRAK E WHERE E.KOD = S.STOK_KODU),"
        " EXISTS (SELECT 1 FROM tb_tamamlayici_urundetay U WHERE U.stok_kodu = S.STOK_KODU),"
        " EXISTS (SELECT 1 FROM TB_KAMPANYADETAY K WHERE K.STOK_KODU = S.STOK_KODU)"
        " FROM TB_STOKSABIT S ORDER BY S.STOK_ID");
}

QStringList groups(sqlite3 *db)
{
    // One row per group: the group id, then the UYE and STOKLU columns.
    return dump(db, "SELECT MUADILID, UYE, STOKLU FROM TB_MUADILOZET ORDER BY MUADILID");
}

QStringList expectedGroups(sqlite3 *db)
{
    // Counts the members of each non-zero MUADILID, and in SUM each member whose total BAKIYE is
    // above 0 counts as 1. In the upgrade test, A-1 (4 + 1) and A-2 (no rows) share group 3, which
    // gives 3|2|1.
    return dump(db,
        "SELECT S.MUADILID, COUNT(*), SUM((SELECT TOTAL(BAKIYE) FROM TB_STOKDEPO D"
        " WHERE D.STOK_KODU = S.STOK_KODU) > 0)"
        " FROM TB_STOKSABIT S WHERE S.MUADILID <> 0 GROUP BY S.MUADILID ORDER BY S.MUADILID");
}

class StockSummaryTest : public CatalogueFixture
{};

} // namespace

// The changes build on one another, and both summaries are checked after each one, so a change
// kind the summary misses fails at its own statement.
TEST_F(StockSummaryTest, FollowsEveryChangeOfTheSummarisedTables)
{
    sqlite3 *h = db->handle();
    // The fixture starts with 8 products.
    ASSERT_EQ(summary(h).size(), 8);
    EXPECT_EQ(summary(h), expectedSummary(h));
    EXPECT_EQ(groups(h), expectedGroups(h));

    // Order matters here. Product 1 is renamed and then renamed back. Product 2 becomes 21 before
    // being moved to group 9. YENI-1's warehouse row comes before its product, which is deleted at
    // the end. Setting MUADILID to 0 takes product 5 out of the group listing.
    const char *const changes[] = {
        // warehouse rows: a new one, changed figures, one moved to another
        // product, the last row of a product, a code in other letter case
        "INSERT INTO TB_STOKDEPO (STOK_KODU, DEPO_KODU, GIRIS_MIK, CIKIS_MIK, BAKIYE, ASGARI_MIKTAR, YOLDAKI_MIKTAR,"
        " MALKABUL_MIKTAR) VALUES ('BSH-2000', 1, 7, 0, 7, 1, 2, 3), ('BSH-2000', 5, 4, 1, 3, 0, 0, 0)",
        "UPDATE TB_STOKDEPO SET BAKIYE = 0, GIRIS_MIK = 0 WHERE STOK_KODU = 'BSH-2000' AND DEPO_KODU = 0",
        "UPDATE TB_STOKDEPO SET BAKIYE = 2.5, ASGARI_MIKTAR = 1.25 WHERE STOK_KODU = 'BSH-0986494'",
        "UPDATE TB_STOKDEPO SET STOK_KODU = 'SCH-3000' WHERE STOK_KODU = 'VAL-O''NEIL'",
        "DELETE FROM TB_STOKDEPO WHERE STOK_KODU = 'BSH-0986494' AND DEPO_KODU = 2",
        "DELETE FROM TB_STOKDEPO WHERE STOK_KODU = 'BSH-1234'",
        "INSERT INTO TB_STOKDEPO (STOK_KODU, DEPO_KODU, BAKIYE) VALUES ('bsh-şç1', 0, 9)",
        // the equivalence group 8 gains stock, group 7 loses it
        "UPDATE TB_STOKDEPO SET BAKIYE = 4 WHERE STOK_KODU = 'MNN-W712'",
        "UPDATE TB_STOKDEPO SET BAKIYE = 0 WHERE STOK_KODU IN ('BSH-0986494', 'BSH-2000')",
        // supplier stock, pictures, complementary groups, campaigns
        "UPDATE TB_TEDARIKCISTOK SET MIKTAR = 5 WHERE STOK_KODU = 'MNN-W712'",
        "INSERT INTO TB_TEDARIKCISTOK (STOK_KODU, MIKTAR) VALUES ('VAL-O''NEIL', 12)",
        "DELETE FROM TB_TEDARIKCISTOK WHERE STOK_KODU = 'BSH-0986494'",
        "INSERT INTO TBLEVRAK (KOD, DOSYAADI) VALUES ('MNN-W712', 'W.JPG')",
        "DELETE FROM TBLEVRAK WHERE KOD = 'BSH-0986494'",
        "UPDATE tb_tamamlayici_urundetay SET stok_kodu = 'BSH-1234' WHERE stok_kodu = 'BSH-2000'",
        "DELETE FROM TB_KAMPANYADETAY WHERE STOK_KODU = 'SCH-3000'",
        "INSERT INTO TB_KAMPANYADETAY (KAMPANYA_ID, STOK_KODU, ISK_ORANI) VALUES (2, 'VAL-O''NEIL', 5)",
        // products: stock rows before the product, a new code, a new group, removal
        "INSERT INTO TB_STOKDEPO (STOK_KODU, DEPO_KODU, BAKIYE) VALUES ('YENI-1', 2, 6)",
        "INSERT INTO TB_STOKSABIT (STOK_ID, STOK_KODU, STOK_ADI, MUADILID) VALUES (20, 'YENI-1', 'YENİ', 7)",
        "UPDATE TB_STOKSABIT SET STOK_KODU = 'BSH-0986494-X' WHERE STOK_ID = 1",
        "UPDATE TB_STOKSABIT SET STOK_KODU = 'BSH-0986494' WHERE STOK_ID = 1",
        "UPDATE TB_STOKSABIT SET STOK_ID = 21 WHERE STOK_ID = 2",
        "UPDATE TB_STOKSABIT SET MUADILID = 9 WHERE STOK_ID IN (3, 21)",
        "UPDATE TB_STOKSABIT SET MUADILID = 0 WHERE STOK_ID = 5",
        "DELETE FROM TB_STOKSABIT WHERE STOK_ID IN (6, 20)",
    };
    for (const char *sql : changes) {
        // The statement's SQL is attached to any failure that follows it.
        SCOPED_TRACE(sql);
        db->execute(QString::fromUtf8(sql));
        EXPECT_EQ(summary(h), expectedSummary(h));
        EXPECT_EQ(groups(h), expectedGroups(h));
    }
}

TEST(StockSummaryUpgrade, VersionOneDatabaseGetsItsSummary)
{
    // Builds a database that has only the version-one schema, fills it, and reopens it through
    // EmbeddedDb.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("v1.db"));
    {
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
        // The collation is registered on the raw connection before the version-one statements run.
        Collation::registerOn(raw);
        std::vector<Schema::Step> versionOne;
        for (const Schema::Step &s : Schema::steps())
            if (s.version == 1)
                versionOne.push_back(s);
        // Exactly one schema step has version 1.
        ASSERT_EQ(versionOne.size(), 1u);
        Schema::ensureSteps(raw, versionOne);
        // A-1 has stock in warehouses 0 and 1. A-2 has only supplier stock, and A-3, outside any
        // group, has stock in warehouse 2 and a picture.
        const char *rows =
            "INSERT INTO TB_STOKSABIT (STOK_ID, STOK_KODU, STOK_ADI, MUADILID) VALUES"
            " (1, 'A-1', 'BİR', 3), (2, 'A-2', 'İKİ', 3), (3, 'A-3', 'ÜÇ', 0);"
            "INSERT INTO TB_STOKDEPO (STOK_KODU, DEPO_KODU, GIRIS_MIK, CIKIS_MIK, BAKIYE, ASGARI_MIKTAR) VALUES"
            " ('A-1', 0, 5, 1, 4, 2), ('A-1', 1, 1, 0, 1, 0), ('A-3', 2, 3, 0, 3, 0);"
            "INSERT INTO TB_TEDARIKCISTOK (STOK_KODU, MIKTAR) VALUES ('A-2', 8);"
            "INSERT INTO TBLEVRAK (KOD, DOSYAADI) VALUES ('A-3', 'A3.JPG');";
        // sqlite3_exec runs all of the semicolon-separated statements in turn.
        ASSERT_EQ(sqlite3_exec(raw, rows, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        // The raw handle is closed before EmbeddedDb opens the same file.
        sqlite3_close(raw);
    }

    EmbeddedDb upgraded(file, QStringLiteral("test"));
    sqlite3 *h = upgraded.handle();
    // Opening the file through EmbeddedDb raised user_version to Schema::currentVersion.
    EXPECT_EQ(dump(h, "PRAGMA user_version"), QStringList {QString::number(Schema::currentVersion())});
    EXPECT_EQ(summary(h), expectedSummary(h));
    EXPECT_EQ(summary(h).size(), 3);
    // A-3, with MUADILID 0, has no group row.
    EXPECT_EQ(groups(h), QStringList {QStringLiteral("3|2|1")});

    // and the triggers keep it current afterwards
    upgraded.execute(QStringLiteral("UPDATE TB_STOKDEPO SET BAKIYE = 0 WHERE STOK_KODU = 'A-1'"));
    // The group's stocked member moves from A-1 to A-2, so the group row stays 3|2|1 while both
    // products' summary rows change.
    upgraded.execute(QStringLiteral("INSERT INTO TB_STOKDEPO (STOK_KODU, DEPO_KODU, BAKIYE) VALUES ('A-2', 0, 6)"));
    EXPECT_EQ(summary(h), expectedSummary(h));
    EXPECT_EQ(groups(h), QStringList {QStringLiteral("3|2|1")});
}
