/*
 * Checks the banner loader against a real embedded database: the page count rule, paged reading in
 * key order per area, skipping and logging of bad pictures, behaviour when the connection fails at
 * the start or after one page, and destroying a loader that is still running. Most tests go
 * through loadOnThread, which starts a BannerLoader and spins a local event loop until its
 * `loaded` callback delivers rows or ten seconds pass. One test calls LoadBannerRows directly on
 * this thread with a database that throws mid-way. Tests that expect errors point the error log at
 * the temporary directory and reset it afterwards.
 */
#include "BannerLoaderFixture.h"
#include "db/DbError.h"
#include "core/ErrorLogFile.h"
#include "messages/BannerLoader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {

// Runs a load on the loader's thread and waits for its rows on this one.
std::optional<std::vector<BannerRow>> loadOnThread(BannerArea area, BannerLoader::ConnectionFactory connection)
{
    BannerLoader loader(area, std::move(connection));
    std::optional<std::vector<BannerRow>> result;
    QEventLoop loop;
    // The callback stores the rows and quits the loop; the optional stays empty only when the
    // timeout ended the wait, which callers tell apart from an empty but delivered result.
    loader.loaded = [&](std::vector<BannerRow> rows) {
        result = std::move(rows);
        loop.quit();
    };
    EXPECT_TRUE(loader.start());
    // A second start while the first load is still running must be refused.
    EXPECT_FALSE(loader.start()) << "one load at a time";
    // The timeout keeps a loader that never reports from hanging the test; it then returns an
    // empty optional.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(loader.running());
    return result;
}

QStringList texts(const std::vector<BannerRow> &rows)
{
    QStringList out;
    for (const BannerRow &r : rows)
        out << r.aramaText;
    return out;
}

} // namespace

// Checks pages of ten with at least one page: 0 rows still give 1 page, 11 give 2, and 25 give 3.
TEST(BannerPages, TenPerPage)
{
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {10, 1}, {11, 2}, {20, 3}, {25, 3}};
    for (const auto &[count, pages] : cases)
        EXPECT_EQ(BannerPageCount(count), pages) << count;
}

TEST_F(BannerDbTest, EveryPageIsReadInKeyOrder)
{
    addPictures(QStringLiteral("L"), 25);
    addPictures(QStringLiteral("R"), 3);
    // These two rows have a period that has already ended, so the left area must still return only
    // the 25 current rows.
    addPictures(QStringLiteral("L"), 2, false); // outside their period
    addPictures(QStringLiteral("F"), 11);

    const auto left = loadOnThread(BannerArea::Left, connection());
    ASSERT_TRUE(left);
    ASSERT_EQ(left->size(), 25u) << "pages 0, 10 and 20";
    EXPECT_EQ(left->front().aramaText, u"L0");
    EXPECT_EQ(left->back().aramaText, u"L24");
    EXPECT_TRUE(std::is_sorted(left->begin(), left->end(),
        [](const BannerRow &a, const BannerRow &b) { return a.inckeyno < b.inckeyno; }));
    // The returned row carries the stored picture bytes, not just its text.
    EXPECT_FALSE(left->front().resim.isNull());

    const auto right = loadOnThread(BannerArea::Right, connection());
    ASSERT_TRUE(right);
    EXPECT_EQ(texts(*right), (QStringList {QStringLiteral("R0"), QStringLiteral("R1"), QStringLiteral("R2")}));

    const auto footer = loadOnThread(BannerArea::Footer, connection());
    ASSERT_TRUE(footer);
    ASSERT_EQ(footer->size(), 11u);
    // With 11 footer rows the last inserted, "F10", comes first, so the footer is ordered opposite
    // to the banner areas.
    EXPECT_EQ(footer->front().aramaText, u"F10") << "the footer is newest first";
}

TEST_F(BannerDbTest, BadPicturesAreSkippedAndLogged)
{
    const QString log = dir.filePath(QStringLiteral("test.log"));
    setErrorLogPath(log);
    addPictures(QStringLiteral("L"), 1);
    // The middle row holds bytes that cannot be decoded as an image, so only the two rows around
    // it survive.
    addPictures(QStringLiteral("L"), 1, true, QByteArray("not a picture"));
    addPictures(QStringLiteral("L"), 1);
    const auto rows = loadOnThread(BannerArea::Left, connection());
    // The log path is reset before any ASSERT, so an early return cannot leave later tests writing
    // to this file.
    setErrorLogPath(QString());
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 2u);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("atlandı"));
}

TEST_F(BannerDbTest, AFailedConnectionEndsWithNoRows)
{
    setErrorLogPath(dir.filePath(QStringLiteral("test.log")));
    addPictures(QStringLiteral("L"), 3);
    // The factory points at a directory that does not exist, so opening the connection fails on
    // the loader's thread.
    const auto rows = loadOnThread(BannerArea::Left, []() -> std::unique_ptr<Db> {
        return std::make_unique<EmbeddedDb>(QStringLiteral("/nonexistent/x.db"), QStringLiteral("banner"));
    });
    setErrorLogPath(QString());
    ASSERT_TRUE(rows) << "the end handler still runs";
    EXPECT_TRUE(rows->empty());
}

// A database that fails after its first page: the rows read so far stay.
TEST_F(BannerDbTest, ALostConnectionKeepsTheRowsReadSoFar)
{
    setErrorLogPath(dir.filePath(QStringLiteral("test.log")));
    addPictures(QStringLiteral("L"), 15);
    // The flag stays false, so the load is never asked to stop early.
    std::atomic_bool stop {false};
    struct Failing : EmbeddedDb
    {
        using EmbeddedDb::EmbeddedDb;
        int pages = 0;
        RecordSet open(const QString &sql, const Params &p, int t) override
        {
            // Only statements starting with "EXEC" are counted as page reads; the first passes and
            // the second throws, so with 15 rows the first 10-row page is all that comes back.
            if (sql.startsWith(u"EXEC") && ++pages > 1)
                throw DbConnectionError(QStringLiteral("bağlantı koptu"));
            return EmbeddedDb::open(sql, p, t);
        }
    };
    Failing failing(file, QStringLiteral("banner"));
    const std::vector<BannerRow> rows = LoadBannerRows(failing, BannerArea::Left, stop);
    setErrorLogPath(QString());
    EXPECT_EQ(rows.size(), 10u);
}

TEST_F(BannerDbTest, DestroyingARunningLoaderJoinsIt)
{
    addPictures(QStringLiteral("L"), 30);
    bool called = false;
    {
        BannerLoader loader(BannerArea::Left, connection());
        loader.loaded = [&](std::vector<BannerRow>) { called = true; };
        // The loader leaves scope straight after start with 30 rows to read, so its destructor
        // runs while the load is still going.
        loader.start();
    }
    // Posted events are flushed after destruction; the callback must still not have run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}
