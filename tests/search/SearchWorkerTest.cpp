#include "SearchFixture.h"
#include "server/procedures/CatalogueSql.h"

#include <QElapsedTimer>
#include <QShortcut>
#include <QTest>
#include <QTimer>

// The search on its own connection in a worker thread: the window keeps
// painting while it runs, Esc or a new search cancels it, and a cancelled
// search leaves no half result, no message and no log line.
class SearchWorkerTest : public SearchTest
{
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        // ap_Liste that first works for about a second on its connection,
        // stepping its own statement as the procedures do
        ProcFn real = registry.find(QStringLiteral("ap_Liste"));
        registry.registerProc(QStringLiteral("ap_Liste"), [this, real](ProcContext &ctx) {
            if (slow) {
                CatalogueSql::Stmt st(CatalogueSql::handleOf(ctx.db()),
                    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4000000)"
                    " SELECT COUNT(*) FROM c");
                st.step();
            }
            return real(ctx);
        });
        page->hooks.searchConnection = [this]() -> std::unique_ptr<Db> {
            EmbeddedDb::Options o;
            o.procedures = &registry;
            return std::make_unique<EmbeddedDb>(session.dbFile(), QStringLiteral("search"), o);
        };
    }
    bool slow = false;
};

TEST_F(SearchWorkerTest, WindowKeepsPaintingWhileTheSearchRuns)
{
    slow = true;
    const int logged = logCount();
    QElapsedTimer clock;
    qint64 last = 0, longestGap = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - last);
        last = clock.elapsed();
    });
    clock.start();
    ticker.start();
    search(QStringLiteral("FİLTRE"));
    const qint64 took = clock.elapsed();
    ticker.stop();
    EXPECT_GT(grid()->rowCount(), 0);
    EXPECT_EQ(logCount(), logged + 1);
    // A search in the window's thread would block the loop for all of it.
    ASSERT_GT(took, 300) << "the slow query was not slow";
    EXPECT_LT(longestGap, took / 2) << "longest pause " << longestGap << " ms of " << took << " ms";
}

TEST_F(SearchWorkerTest, CancelledSearchLeavesNoHalfResult)
{
    search(QStringLiteral("FİLTRE"));
    ASSERT_GT(grid()->rowCount(), 0);
    const int logged = logCount();

    slow = true;
    prompter->clear();
    QTimer::singleShot(150, page, [this] {
        EXPECT_TRUE(page->searching());
        // Esc, as the user presses it
        QTest::keyClick(w.get(), Qt::Key_Escape);
        if (page->searching())
            page->cancelSearch();
    });
    search(QStringLiteral("DİSK"));
    EXPECT_FALSE(page->searching());
    EXPECT_EQ(grid()->rowCount(), 0); // no half result
    EXPECT_TRUE(prompter->messages().isEmpty());
    EXPECT_EQ(logCount(), logged);

    // The connection serves the next search.
    slow = false;
    search(QStringLiteral("DİSK"));
    EXPECT_GT(grid()->rowCount(), 0);
}

TEST_F(SearchWorkerTest, NewSearchWhileOneRunsReplacesIt)
{
    slow = true;
    QTimer::singleShot(150, page, [this] {
        slow = false;
        page->edtHizliArama->setText(QStringLiteral("DİSK"));
        page->actBulExecute();
    });
    search(QStringLiteral("FİLTRE"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !page->searching() && grid()->rowCount() > 0; }, 10000));
    EXPECT_TRUE(lastLog().asString(u"KISIT1").contains(QStringLiteral("DİSK"))) << lastLog().asString(u"KISIT1").toStdString();
}
