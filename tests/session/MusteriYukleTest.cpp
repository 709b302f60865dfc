/*
 * Tests MusteriYukle, which loads one tb_carisabit row by customer code into the session's
 * TProgramUser and writes a caption and status panels. It then asks the screen for exactly one
 * refresh: reopen the basket, run the search, or clear it. One overload takes the user, properties
 * and a CustomerView explicitly; the other takes the main window, which reaches the search and
 * basket through ProgramSeams. The last tests check that ProgramUser, StokBilgi and Properties
 * throw SessionObjectMissing outside the window's lifetime.
 */
#include "SessionFixture.h"
#include "widgets/Seams.h"

#include "app/ServerSettings.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "core/TStokBilgi.h"

#include <QAction>
#include <QLabel>
#include <QStackedWidget>

namespace {

// Records what MusteriYukle does to the screen.
class RecordingView : public CustomerView
{
public:
    // Each override only records its input, so tests can read back exactly what MusteriYukle
    // wrote.
    void setCustomerCaption(const QString &text) override { caption = text; }
    void setStatusText(int panel, const QString &text) override { status[panel] = text; }
    bool basketPageActive() const override { return basketActive; }
    bool searchFiltersFilled() const override { return filtersFilled; }
    void reopenBasket() override { refresh << QStringLiteral("basket"); }
    void runSearch() override { refresh << QStringLiteral("search"); }
    void clearSearch() override { refresh << QStringLiteral("clear"); }

    // This flag and the next one are the answers that decide which refresh MusteriYukle picks.
    bool basketActive = false;
    bool filtersFilled = false;
    QString caption;
    // Indexed by panel number; the tests check panels 0 to 4.
    QString status[6];
    // Stores refresh calls in the order they were made, so a test can prove that only one call
    // happened.
    QStringList refresh;
};

} // namespace

class MusteriYukleTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // One known customer for every test. IS_KARGOLIMIT 1 is expected to read back as
        // KargoLimitAktif true.
        db->execute(QStringLiteral(
            "insert into tb_carisabit (CARI_KOD, CARI_ISIM, ADRES1, IL, ILCE, TEL1, KOSUL_KODU, CARI_DURUMU,"
            " AYNICARI, IS_KARGOLIMIT) values ('120.01.001', 'ÖZ GÜVEN OTO YEDEK PARÇA', 'Sanayi Sitesi 4. Blok',"
            " 'İZMİR', 'BORNOVA', '0232 555 44 33', 'K05', 'B', 'OZG', 1)"));
    }
};

TEST_F(MusteriYukleTest, KnownCustomerFillsUserAndScreen)
{
    TProgramUser &u = ProgramUser();
    // The status text shows 3 from the user even though MusteriYukle receives 7 as its terminal
    // argument.
    u.TerninalNo = 3;
    Properties().EkBilgi = QStringLiteral(" (Bayi)");
    RecordingView view;
    MusteriYukle(*db, u, Properties(), view, QStringLiteral("120.01.001"), 7);

    EXPECT_EQ(u.CariKodu, u"120.01.001");
    EXPECT_EQ(u.Cariisim, u"ÖZ GÜVEN OTO YEDEK PARÇA");
    EXPECT_EQ(u.CariAdres, u"Sanayi Sitesi 4. Blok");
    EXPECT_EQ(u.CariIl, u"İZMİR");
    EXPECT_EQ(u.CariIlce, u"BORNOVA");
    EXPECT_EQ(u.CariTel, u"0232 555 44 33");
    EXPECT_EQ(u.Durumu, u"B");
    EXPECT_EQ(u.AyniCari, u"OZG");
    EXPECT_TRUE(u.KargoLimitAktif);
    EXPECT_EQ(u.KosulKodu, u"K05");
    // The terminal argument is not used.
    EXPECT_EQ(u.TerninalNo, 3);

    // The caption is the customer name followed by the properties' EkBilgi text.
    EXPECT_EQ(view.caption, u"ÖZ GÜVEN OTO YEDEK PARÇA (Bayi)");
    EXPECT_EQ(view.status[0], u"Cari Kodu : 120.01.001");
    EXPECT_EQ(view.status[1], u"Müşteri Ünvanı : ÖZ GÜVEN OTO YEDEK PARÇA");
    EXPECT_EQ(view.status[2], u"Terminal No: 3");
    EXPECT_EQ(view.status[3], u"K1 : K05");
    EXPECT_EQ(view.status[4], u"Tel: 0232 555 44 33");
}

TEST_F(MusteriYukleTest, UnknownCustomerKeepsCodeAndClearsTheRest)
{
    TProgramUser &u = ProgramUser();
    // A known customer is loaded first so that the clearing done by the unknown-code load is
    // visible.
    MusteriYukle(*db, *w, QStringLiteral("120.01.001"), 1);
    ASSERT_EQ(u.Cariisim, u"ÖZ GÜVEN OTO YEDEK PARÇA");

    MusteriYukle(*db, *w, QStringLiteral("999.99"), 1);
    EXPECT_EQ(u.CariKodu, u"999.99");
    for (const QString *field :
        {&u.Cariisim, &u.CariAdres, &u.CariIl, &u.CariIlce, &u.CariTel, &u.Durumu, &u.AyniCari, &u.KosulKodu})
        EXPECT_TRUE(field->isEmpty()) << field->toStdString();
    EXPECT_FALSE(u.KargoLimitAktif);

    EXPECT_EQ(w->pnlMusteriAdi->text(), QString());
    EXPECT_EQ(w->StatusText(0), u"Cari Kodu : 999.99");
    EXPECT_EQ(w->StatusText(1), u"Müşteri Ünvanı : ");
    // Shows 0 because this fixture's user has TerninalNo 0; no customer data feeds this panel.
    EXPECT_EQ(w->StatusText(2), u"Terminal No: 0");
    EXPECT_EQ(w->StatusText(3), u"K1 : ");
    EXPECT_EQ(w->StatusText(4), u"Tel: ");
}

TEST_F(MusteriYukleTest, RefreshPicksBasketThenSearchThenClear)
{
    const struct
    {
        bool basketActive;
        bool filtersFilled;
        const char *expected;
    } cases[] = {
        {true, true, "basket"},
        {true, false, "basket"},
        {false, true, "search"},
        {false, false, "clear"},
    };
    // Basket wins whenever its page is active, whatever the filters say. Search runs only when the
    // filters are filled, and otherwise the search is cleared.
    for (const auto &c : cases) {
        RecordingView view;
        view.basketActive = c.basketActive;
        view.filtersFilled = c.filtersFilled;
        MusteriYukle(*db, ProgramUser(), Properties(), view, QStringLiteral("120.01.001"), 1);
        EXPECT_EQ(view.refresh, QStringList {QLatin1String(c.expected)}) << c.basketActive << c.filtersFilled;
    }
}

TEST_F(MusteriYukleTest, MainWindowRefreshGoesThroughTheSeams)
{
    QStringList calls;
    struct Search final : CatalogueSearch
    {
        QStringList &calls;
        bool filled = false;
        explicit Search(QStringList &c) : calls(c) {}
        bool filtersFilled() const override { return filled; }
        void runSearch() override { calls << QStringLiteral("search"); }
        void clearSearch() override { calls << QStringLiteral("clear"); }
        QString salesmanStockHint(const QString &) override { return {}; }
        QString factoryStockHint(const QString &) override { return {}; }
        QString stockStateHint(const QString &) override { return {}; }
        QIcon equivalentIcon(int) override { return {}; }
        QString equivalentHint(int) override { return {}; }
        QIcon pictureFlagIcon() override { return {}; }
    } search(calls);
    struct Basket final : BasketView
    {
        QStringList &calls;
        explicit Basket(QStringList &c) : calls(c) {}
        void reopen() override { calls << QStringLiteral("basket"); }
        int countAll() override { return 0; }
    } basket(calls);
    // Replaces the window's search and basket with local recorders that share one call list.
    ProgramSeams seams {.search = &search, .basket = &basket};
    w->setSeams(&seams);
    int loaded = 0;
    // Counts customerLoaded emissions; each of the three loads must emit once.
    QObject::connect(w.get(), &TfrmListeMain::customerLoaded, [&] { ++loaded; });
    const QString code = QStringLiteral("120.01.001");

    MusteriYukle(*db, *w, code, 1);
    EXPECT_EQ(calls, QStringList {QStringLiteral("clear")});

    calls.clear();
    search.filled = true;
    MusteriYukle(*db, *w, code, 1);
    EXPECT_EQ(calls, QStringList {QStringLiteral("search")});

    calls.clear();
    w->ShowPage(w->tabSepet);
    MusteriYukle(*db, *w, code, 1);
    EXPECT_EQ(calls, QStringList {QStringLiteral("basket")});
    EXPECT_EQ(loaded, 3);
    EXPECT_EQ(w->pnlMusteriAdi->text(), u"ÖZ GÜVEN OTO YEDEK PARÇA");
    // Detaches the local seams before they go out of scope at the end of the test.
    w->setSeams(nullptr);
}

TEST(SessionObjects, ExistFromWindowCreationToClose)
{
    // A default AppState has no window, so all three accessors must throw.
    appState() = AppState {};
    EXPECT_THROW(ProgramUser(), SessionObjectMissing);
    EXPECT_THROW(StokBilgi(), SessionObjectMissing);
    EXPECT_THROW(Properties(), SessionObjectMissing);
}

TEST_F(SessionTest, SessionObjectsLiveFromCreationToClose)
{
    TProgramUser &u = ProgramUser();
    EXPECT_TRUE(u.Aramayapsin);
    EXPECT_EQ(u.KullaniciTipi, 0);
    EXPECT_TRUE(u.PlasiyerCariKisit.isEmpty());
    EXPECT_EQ(&Properties(), &w->properties());
    StokBilgi().StokKodu = QStringLiteral("A-1");
    EXPECT_EQ(StokBilgi().StokKodu, u"A-1");

    w->ProgramClose();
    EXPECT_THROW(ProgramUser(), SessionObjectMissing);
    EXPECT_THROW(StokBilgi(), SessionObjectMissing);
    w.reset();
    EXPECT_THROW(Properties(), SessionObjectMissing);
}
