// Edge cases of the picture areas, the scrolling text, the periodic messages
// and the requests.

#include "BannerLoaderFixture.h"
#include "DemoSession.h"
#include "DialogDriver.h"
#include "core/TProgramUser.h"
#include "messages/BannerRotation.h"
#include "messages/ScrollingText.h"
#include "messages/TfrmBildirim.h"
#include "messages/TfrmIstekSikayet.h"
#include "server/demo/DemoData.h"

#include <QApplication>
#include <QLabel>
#include "widgets/ModalDialogs.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Builds rotations on the fixture's database connection and records every hook call as a string in
// calls, so a test can compare the whole sequence of actions.
class RotationTest : public BannerDbTest
{
protected:
    void addBanner(const QString &arama, const QString &marka, const QString &link, const QString &kind)
    {
        // A left-area ('L') row whose validity runs from 2000 to 2999, so it counts as current
        // whenever the test runs.
        db->execute(QStringLiteral("INSERT INTO TB_BANNER (KONUM, RESIM, ARAMATEXT, MARKA, LINK, ISLINK,"
                                   " BASLAMA_ZAMANI, BITIS_ZAMANI) VALUES ('L', :R, :A, :M, :L, :K,"
                                   " '2000-01-01 00:00:00', '2999-01-01 00:00:00')"),
            {{QStringLiteral("R"), picture(10)}, {QStringLiteral("A"), arama}, {QStringLiteral("M"), marka},
                {QStringLiteral("L"), link}, {QStringLiteral("K"), kind}});
    }
    std::unique_ptr<BannerRotation> rotation(BannerArea area = BannerArea::Left)
    {
        // The rotation drives the fixture's timer and image, so tests can check whether the timer
        // runs and whether a picture is shown.
        auto r = std::make_unique<BannerRotation>(area, &timer, &image, connection());
        r->hooks.search = [this](const QString &a, const QString &m) { calls << QStringLiteral("search:") + a + u'/' + m; };
        r->hooks.clearSearchBoxes = [this] { calls << QStringLiteral("clear"); };
        r->hooks.openLink = [this](const QString &l) { calls << QStringLiteral("open:") + l; };
        return r;
    }
    void load(BannerRotation &r)
    {
        // A tick on a closed rotation starts a load. The test then waits up to 10 s for the load
        // to finish.
        r.tick();
        ASSERT_TRUE(r.loading());
        ASSERT_TRUE(QTest::qWaitFor([&] { return r.isOpen(); }, 10000));
    }

    QTimer timer;
    QLabel image;
    QStringList calls;
};

} // namespace

TEST_F(RotationTest, TheLastPictureStaysTwoIntervalsAndTheRepeatBecomes1000)
{
    addBanner(QStringLiteral("A1"), {}, {}, QStringLiteral("A"));
    addBanner(QStringLiteral("A2"), {}, {}, QStringLiteral("A"));
    auto r = rotation();
    // Set to 100 before the load so the test can see the load replace it with 1000.
    r->repeat = 100;
    load(*r);
    EXPECT_EQ(r->repeat, 1000) << "4 or fewer rows before the first reload";
    // The load itself counts as the first tick.
    EXPECT_EQ(r->counter, 1);
    EXPECT_TRUE(timer.isActive());
    EXPECT_FALSE(image.pixmap().isNull());
    QList<int> seen;
    // With two pictures, the ticks give positions 1, 1, 0, 1: the last picture (position 1) stays
    // for two intervals before the rotation wraps to 0. The counter goes from 1 to 5.
    for (int i = 0; i < 4; ++i) {
        r->tick();
        seen << r->position();
    }
    EXPECT_EQ(seen, (QList<int> {1, 1, 0, 1}));
    EXPECT_EQ(r->counter, 5);
}

TEST_F(RotationTest, ReachingTheRepeatReloads)
{
    addBanner(QStringLiteral("A1"), {}, {}, QStringLiteral("A"));
    auto r = rotation();
    load(*r);
    // The counter is 1 after the load. Two ticks take it to 3, which equals repeat and triggers a
    // reload.
    r->repeat = 3;
    r->tick();
    r->tick();
    EXPECT_TRUE(r->loading()) << "the counter reached the repeat";
    EXPECT_FALSE(timer.isActive());
    EXPECT_TRUE(image.pixmap().isNull()) << "nothing is shown while loading";
    ASSERT_TRUE(QTest::qWaitFor([&] { return r->isOpen(); }, 10000));
    // The reload resets the counter to 1.
    EXPECT_EQ(r->counter, 1);
}

TEST_F(RotationTest, InputDuringALoadIsIgnored)
{
    addBanner(QStringLiteral("A1"), {}, {}, QStringLiteral("A"));
    auto r = rotation();
    r->tick();
    ASSERT_TRUE(r->loading());
    // Double-click, next and prior during the load call no hook and leave the timer off.
    r->doubleClick();
    r->next();
    r->prior();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(timer.isActive()) << "only the end of the load starts the timer";
    ASSERT_TRUE(QTest::qWaitFor([&] { return r->isOpen(); }, 10000));
}

TEST_F(RotationTest, DoubleClicks)
{
    struct Case
    {
        const char *name;
        QString arama, marka, link, kind;
        BannerArea area;
        QStringList expected;
    };
    // Kind "A" searches and kind "W" opens the link. Each case ends with a clear, except a footer
    // with no texts, where nothing happens. A footer with only a brand searches with an empty
    // first text.
    const Case cases[] = {
        {"search", QStringLiteral("BALATA"), QStringLiteral("DORUKFREN"), {}, QStringLiteral("A"), BannerArea::Left,
            {QStringLiteral("search:BALATA/DORUKFREN"), QStringLiteral("clear")}},
        {"search without texts", {}, {}, {}, QStringLiteral("A"), BannerArea::Left, {QStringLiteral("clear")}},
        {"link", {}, {}, QStringLiteral("https://x.example.com/"), QStringLiteral("W"), BannerArea::Left,
            {QStringLiteral("open:https://x.example.com/"), QStringLiteral("clear")}},
        {"footer without texts", {}, {}, {}, QStringLiteral("A"), BannerArea::Footer, {}},
        {"footer search", {}, QStringLiteral("ALPENWERK"), {}, QStringLiteral("A"), BannerArea::Footer,
            {QStringLiteral("search:/ALPENWERK"), QStringLiteral("clear")}},
    };
    for (const Case &c : cases) {
        // Both tables are emptied, so each case's rotation has exactly one row.
        db->execute(QStringLiteral("DELETE FROM TB_BANNER"));
        db->execute(QStringLiteral("DELETE FROM TB_FOOTER"));
        if (c.area == BannerArea::Footer)
            db->execute(QStringLiteral("INSERT INTO TB_FOOTER (RESIM, ARAMATEXT, MARKA, LINK, ISLINK, BASLAMA_ZAMANI,"
                                       " BITIS_ZAMANI) VALUES (:R, :A, :M, :L, :K, '2000-01-01', '2999-01-01')"),
                {{QStringLiteral("R"), picture(1)}, {QStringLiteral("A"), c.arama}, {QStringLiteral("M"), c.marka},
                    {QStringLiteral("L"), c.link}, {QStringLiteral("K"), c.kind}});
        else
            addBanner(c.arama, c.marka, c.link, c.kind);
        calls.clear();
        auto r = rotation(c.area);
        load(*r);
        // The timer is stopped before the double-click, and the check afterwards expects it
        // running again in every case, including the one where no hook is called.
        timer.stop();
        r->doubleClick();
        EXPECT_EQ(calls, c.expected) << c.name;
        EXPECT_TRUE(timer.isActive()) << c.name;
    }
}

namespace {

// A database counting the scrolling-text loads.
class CountingDb : public EmbeddedDb
{
public:
    using EmbeddedDb::EmbeddedDb;
    int loads = 0;
    // Counts only queries that call the scrolling-text procedure; every query still runs normally
    // on the embedded database.
    RecordSet open(const QString &sql, const Params &p, int t) override
    {
        if (sql.contains(u"ap_GetYuruyenYazi"))
            ++loads;
        return EmbeddedDb::open(sql, p, t);
    }
};

} // namespace

TEST_F(BannerDbTest, ScrollingTextPasses)
{
    // Two texts, shown for 5 and 7, both current for the whole test.
    db->execute(QStringLiteral("INSERT INTO TB_YURUYENYAZI (yazi, sure, BASLAMA_ZAMANI, BITIS_ZAMANI) VALUES"
                               " ('bir', 5, '2000-01-01', '2999-01-01'), ('iki', 7, '2000-01-01', '2999-01-01')"));
    TProgramUser dealer;
    dealer.CariKodu = QStringLiteral("120.01.001");
    // Over ten ticks, a repeat of 1 gives 5 loads, one every second tick; a repeat of 3 gives 2; a
    // repeat of 0 loads once and never again.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 5}, {3, 2}}; // YYaziTekrar, loads in 10 ticks
    for (const auto &[tekrar, loads] : cases) {
        // A new counting connection, timer and marquee for each case, so the load counts don't add
        // up across cases.
        CountingDb counting(file, QStringLiteral("test"));
        QTimer timer;
        MarqueeStatus marquee;
        ScrollingText text(&timer, &marquee);
        QStringList shown;
        for (int i = 0; i < 10; ++i) {
            text.tick(counting, dealer, 25, tekrar);
            shown << marquee.caption();
        }
        EXPECT_EQ(counting.loads, loads) << tekrar;
        EXPECT_TRUE(timer.isActive());
        // The 25 passed to every tick ends up as the marquee's delay.
        EXPECT_EQ(marquee.delay(), 25);
        if (tekrar == 0) {
            EXPECT_EQ(shown.mid(0, 4), (QStringList {QStringLiteral("bir"), QStringLiteral("iki"), QStringLiteral("iki"), QStringLiteral("bir")}))
                << "the last text stays one more interval";
        }
    }
}

TEST(PeriodicMessages, TheSecondTimerUpdatesAndTheFirstInserts)
{
    // The demo dealer's session. The user fields that the message queries read are set on the next
    // lines.
    DemoSession session {{.sessionObjects = true, .userKind = 1, .userCode = QLatin1String(DemoData::Users::Dealer)}};
    ASSERT_TRUE(session.start());
    session.user->CariKodu = QLatin1String(DemoData::Users::Dealer);
    session.user->Plasiyermi = QStringLiteral("H");
    session.user->TerninalNo = 1;
    EmbeddedDb db(session.dbFile(), QStringLiteral("test"));
    // Reads the first cell of a query as text, which is enough for the COUNT checks below.
    const auto count = [&db](const char *sql) {
        RecordSet rs = db.open(QLatin1String(sql));
        return rs.text(0, 0);
    };
    // Closes each notification window, noting its type and whether its timer ran meanwhile.
    QStringList shown;
    QTimer timer;
    QTimer poll;
    // Every 5 ms, accepts whatever notification window is open. RunPeriodicMessage returns only
    // after its window closes, so shown is already filled when each call returns.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *w = qobject_cast<TfrmBildirim *>(QApplication::activeModalWidget())) {
            shown << w->fTip + (timer.isActive() ? QStringLiteral(" timer on") : QString());
            w->accept();
        }
    });
    poll.start(5);

    // The first Reklam2 call shows the "M" message and writes one acknowledgement row that is
    // dated when the window closes.
    RunPeriodicMessage(PeriodicMessage::Reklam2, &timer, db, *session.user, nullptr);
    EXPECT_EQ(shown, QStringList {QStringLiteral("M")}) << "the timer is off while its window is open";
    EXPECT_TRUE(timer.isActive()) << "and on again afterwards";
    EXPECT_EQ(count("SELECT COUNT(*) FROM tb_reklamdetay"), u"1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tb_reklamdetay WHERE GOSTERIM_ZAMANI > '2000'"), u"1")
        << "closing dated the acknowledgement";
    RunPeriodicMessage(PeriodicMessage::Reklam2, &timer, db, *session.user, nullptr);
    EXPECT_EQ(shown.value(1), u"R") << "the next due message, a picture";
    // A third call finds nothing due, so no window opens and no new row is written.
    RunPeriodicMessage(PeriodicMessage::Reklam2, &timer, db, *session.user, nullptr);
    EXPECT_EQ(shown.size(), 2) << "none due: shown again only a day later";
    EXPECT_EQ(count("SELECT COUNT(*) FROM tb_reklamdetay"), u"2");

    // tmrReklam: the picture message, acknowledged by an insert.
    RunPeriodicMessage(PeriodicMessage::Reklam, &timer, db, *session.user, nullptr);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.last(), u"R");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tb_reklamdetay"), u"3");
}

TEST(Requests, WhoSendsForWhom)
{
    // A salesman (user kind 0) who acts for a customer.
    DemoSession session {{.sessionObjects = true, .userKind = 0, .userCode = QLatin1String(DemoData::Users::Salesman)}};
    ASSERT_TRUE(session.start());
    EmbeddedDb db(session.dbFile(), QStringLiteral("test"));
    TProgramUser &salesman = *session.user;
    salesman.Plasiyermi = QStringLiteral("E");
    salesman.PlasiyerKodu = QStringLiteral("PLS01");
    salesman.CariKodu = QStringLiteral("120.01.011"); // the customer he acts for
    const QString stored = [&]() -> QString {
        // A text made only of spaces is stored as it is. CARI_KOD gets the customer he acts for,
        // and KAYITID gets his own salesman code.
        StoreIstekSikayet(db, salesman, QStringLiteral("   "));
        // Sorted newest first, so row 0 is the request just stored.
        RecordSet rs = db.open(QStringLiteral("SELECT CARI_KOD, KAYITID, MESSAGE FROM TB_ISTEKSIKAYET ORDER BY INCKEYNO DESC"));
        return rs.text(0, 0) + u'|' + rs.text(0, 1) + u'|' + rs.text(0, 2);
    }();
    EXPECT_EQ(stored, QStringLiteral("120.01.011|") + salesman.PlasiyerKodu + QStringLiteral("|   "))
        << "a text of spaces is stored";

    TfrmIstekSikayet dlg(db, salesman);
    // Sending an empty memo shows exactly one prompter message.
    dlg.btnSepeteEkle->click();
    EXPECT_EQ(session.prompter->messages(), QStringList {QStringLiteral("Mesaj Boş geçilemez")});
    dlg.memNote->setFocus();
    QTest::keyClicks(dlg.memNote, QStringLiteral("bir"));
    // Return adds no line break between the two words.
    QTest::keyClick(dlg.memNote, Qt::Key_Return);
    QTest::keyClicks(dlg.memNote, QStringLiteral("iki"));
    EXPECT_EQ(dlg.memNote->toPlainText(), u"biriki") << "Enter is swallowed";
}
