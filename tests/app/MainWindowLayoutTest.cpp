/*
 * Checks the structure the main window's constructor builds before any session exists. It covers
 * the work-area pages in order with their inner tab widgets, tab captions and hidden tabs, the
 * toolbar buttons and the toolbars that own them, and the complete list of actions with shortcuts.
 * It also covers the timers and their intervals, the status-bar panels and the colours taken from
 * settings. Every check uses the fixture's window, whose first-show set-up does nothing, so only
 * what the constructor creates is seen.
 */
#include "MainWindowFixture.h"
#include "widgets/GridStyle.h"

#include "widgets/CollapseBar.h"
#include <QAction>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// Describes one page of the stacked work area: its expected name, the name of its inner tab widget
// if it has one, its tabs in order as name and caption pairs, and the names of the tabs that must
// be hidden.
struct PageCase
{
    const char *page;
    const char *innerControl; // nullptr: no inner page control
    QList<QPair<const char *, const char *>> tabs; // name, caption
    QList<const char *> hiddenTabs;
};

} // namespace

// The cases follow the stacked widget's index order, and the page count must equal the number of
// cases, so a new page needs a new entry in the right position.
TEST_F(MainWindowTest, WorkAreaPagesAndInnerPages)
{
    const PageCase cases[] = {
        {"tabArama", "pgcAna", {{"tabStokListesi", "Stok Listesi"}, {"tabOemNumaralari", "OEM Numaraları"}}, {}},
        {"tabSepet", nullptr, {}, {}},
        {"tabSiparis", "pgcSiparis",
            {{"tab_bekleyensiparistakibi", "Onaylanmamış Siparişler"},
                {"tab_onaylanmissiparistakibi", "Onaylanmış Siparişler"},
                {"tab_stoktakibi", "Takip Edilecek Stok Listesi"}, {"tab_SiparisBakiye", "Sipariş Bakiyeleri"}},
            {}},
        {"tabStok", "pgcStok",
            {{"tabBugunGirenler", "Bugün Giren Ürünler"}, {"tabEnCokSatan", "En Çok Satan Ürünler"},
                {"tabMarkaSatis", "Marka Satış Analizi"}},
            {}},
        {"tabKampanya", "pcgKampanya", {{"tabFiles", "Dosyalar"}}, {}},
        {"tabFinans", "pgcFinans",
            {{"tabCariHareket", "Cari Hareket"}, {"tabYaslandirma", "Yaşlandırma Hesaplama"},
                {"tabEvrakListesi", "Beklemedeki Evrak Listesi"}, {"tabBABS", "BA / BS"},
                {"tabBankaHesaplari", "Banka Hesapları"}, {"tabPuan", "Kazanılan Puanlar"}},
            {"tabYaslandirma", "tabPuan"}},
        {"tabTeccat", nullptr, {}, {}},
        {"tabKatalog", nullptr, {}, {}},
        {"tabPlasiyer", "pgcPlasiyer",
            {{"tabBugunSiparis", "Plasiyer Sipariş Analiz"}, {"tabPlasiyerBildirim", "Plasiyer Bildirim Ekranı"},
                {"tabTahsil", "Tahsilat Listesi"}, {"tabHareketsizStok", "Hareketsiz Stok"},
                {"tabFiyatDegisenler", "Fiyatı Değişen Ürünler"},
                {"tabMusteriSiparisBakiye", "Müşteri Sipariş Bakiyeleri"},
                {"tabTakipListesiKontrol", "Takip Listesi Kontrol"}, {"tabPlsSanalPOS", "Sanal POS Raporu"},
                {"tabPlasiyerPrim", "Plasiyer Prim Hesabı"}, {"tabBolgeYaslandirma", "Bölge Yaşlandırma Listesi"},
                {"tabPlsMarkaSatis", "Marka Satış Analizi"}, {"tabTahsilatIadeAnaliz", "Tahsilat ve İade Analizi"},
                {"tabAramaSorgulama", "Arama Sorgulama"}, {"tabOnlineMusteri", "Online Müşteri"},
                {"tabBekleyenIrsaliyeler", "Bekleyen İrsaliyeler"}},
            {}},
        {"tabSatisDestek", "pgcSatisDestek",
            {{"tabSiparisOnay", "Sipariş Onay"}, {"tabSiparisBakiyeIslem", "Sipariş Bakiye İşlemleri"},
                {"tabSevkeHazir", "Sevke Hazır"}, {"tabSevkEdilemeyen", "Sevk Edilemeyen"},
                {"tabTumPlasiyerPrim", "Tüm Plasiyer Prim Hesabı"}, {"tabKritikStok", "Kritik Stok Raporu"},
                {"tabSDMarkaSatis", "Marka Satiş Analizi"}, {"tabBABSFull", "BA - BS"}, {"tabIslemler", "İşlemler"}},
            {}},
        {"TabOemFiyatlar", nullptr, {}, {}},
        {"tabOemWeb", nullptr, {}, {}},
        {"tabSanalPOS", "pgcSanalPOS",
            {{"tabPosDuyuru", "Sanal Pos Duyuru"}, {"tabPos", "Sanal Pos İşlem"}, {"tabPos2", "Sanal Pos 2"},
                {"tabPosMakbuz", "Pos Makbuzları"}},
            {"tabPos2"}},
        {"TabIade", nullptr, {}, {}},
    };

    QStackedWidget *work = w->findChild<QStackedWidget *>(QStringLiteral("pgcWorkArea"));
    ASSERT_NE(work, nullptr);
    ASSERT_EQ(work->count(), int(std::size(cases)));
    EXPECT_EQ(work->currentWidget()->objectName(), QStringLiteral("tabArama"));
    for (int i = 0; i < work->count(); ++i) {
        const auto &c = cases[i];
        QWidget *page = work->widget(i);
        EXPECT_EQ(page->objectName(), QLatin1String(c.page));
        // Only a tab widget that is a direct child of the page counts, so tab widgets nested
        // deeper do not match.
        auto *inner = page->findChild<QTabWidget *>(QString(), Qt::FindDirectChildrenOnly);
        if (!c.innerControl) {
            EXPECT_EQ(inner, nullptr) << c.page;
            continue;
        }
        ASSERT_NE(inner, nullptr) << c.page;
        EXPECT_EQ(inner->objectName(), QLatin1String(c.innerControl));
        // This is an `ASSERT` so the tab loop below never indexes past the end of `c.tabs`.
        ASSERT_EQ(inner->count(), c.tabs.size()) << c.page;
        for (int t = 0; t < inner->count(); ++t) {
            EXPECT_EQ(inner->widget(t)->objectName(), QLatin1String(c.tabs[t].first));
            EXPECT_EQ(inner->tabText(t), QString::fromUtf8(c.tabs[t].second));
            // A tab must be hidden exactly when its name is listed in `hiddenTabs`; for example,
            // in finance `tabYaslandirma` and `tabPuan` are hidden.
            const bool hidden = std::any_of(c.hiddenTabs.begin(), c.hiddenTabs.end(),
                [&](const char *h) { return qstrcmp(h, c.tabs[t].first) == 0; });
            EXPECT_EQ(inner->isTabVisible(t), !hidden) << c.tabs[t].first;
            // Pages whose content belongs to other parts of the program start empty.
            EXPECT_TRUE(inner->widget(t)->findChildren<QWidget *>().isEmpty()) << c.tabs[t].first;
        }
    }
}

// Each button must sit directly on the named toolbar. Main-toolbar buttons are checked by their
// caption, the small toolbars' buttons by their tooltip.
TEST_F(MainWindowTest, ToolbarButtonsCaptionsHintsAndVisibility)
{
    struct Case
    {
        const char *name;
        const char *text; // caption (main toolbar) or hint (small toolbars)
        bool visible;
        const char *bar;
    };
    const Case cases[] = {
        {"btnArama", "Arama", true, "tbrMain"},
        {"btnSepet", "Sepet", true, "tbrMain"},
        {"btnSiparis", "Sipariş", true, "tbrMain"},
        {"btnStok", "Stok", true, "tbrMain"},
        {"btnKampanya", "Kampanya", false, "tbrMain"},
        {"btnFinans", "Finans", true, "tbrMain"},
        {"btnTaccat", "Repxpert", true, "tbrMain"},
        {"btnKatalog", "Kataloglar", true, "tbrMain"},
        {"btnPlasiyer", "Plasiyer", false, "tbrMain"},
        {"btnSatisDestek", "Satış\nDestek", false, "tbrMain"},
        {"btnOemFiyatlar", "Oem Fiyatlar", false, "tbrMain"},
        {"btnSanalPos", "Sanal Pos", false, "tbrMain"},
        {"btnIade", "İade", false, "tbrMain"},
        {"btnIstekSikayet", "İstek Öneri", true, "tbrMain"},
        {"btnHelp", "Dorvin Yazılım", true, "RzToolbar1"},
        {"btnRemoteDesktop", "Uzaktan Yardım", true, "RzToolbar1"},
        {"btnPasswordChange", "Şifre değiştir", true, "RzToolbar2"},
        {"btnTakipDenetle", "Takip Listesi Denetle", true, "RzToolbar2"},
        {"RzToolButton1", "Kısayol Tuşları", true, "RzToolbar3"},
        {"btnCariRehber", "Cari Rehber", false, "RzToolbar3"}, // until the set-up enables the switch
        {"btnVade", "Ortalama Vade Hesabı", true, "RzToolbar4"},
        {"btnMusteriBilgi", "Müşteri Bilgileri", false, "RzToolbar4"},
    };
    for (const auto &c : cases) {
        auto *b = w->findChild<QToolButton *>(QLatin1String(c.name));
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->parentWidget()->objectName(), QLatin1String(c.bar)) << c.name;
        const QString text = qstrcmp(c.bar, "tbrMain") == 0 ? b->text() : b->toolTip();
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
        // The window is never shown here, so `isVisible()` would be false for every button;
        // `isHidden()` reports whether the button itself was hidden.
        EXPECT_EQ(!b->isHidden(), c.visible) << c.name;
    }
    // These widgets are only checked to exist, so later code that looks them up by name will find
    // them.
    for (const char *name :
        {"RzPanel1", "RzToolbar8", "pnlMusteriAdi", "pnlFooter", "pnlBanka", "pnlBanner", "imgFooter", "btnNext",
            "btnPrior", "btnFooterNext", "btnFooterPrior", "btnTeccatRefresh", "WebBrowserTeccat", "tmrAktif"})
        EXPECT_NE(w->findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
    EXPECT_TRUE(w->grpTemsilci->isHidden());
    EXPECT_TRUE(w->pnlBanka->isHidden());
    EXPECT_EQ(w->cxSplitter1->toolTip(), QStringLiteral("Butonları Gizle"));
    EXPECT_EQ(w->btnTeccatRefresh->text(), QStringLiteral("Sayfayı Yenile"));
}

// The number of actions on the window must equal the table size, so a new action must be added
// here as well.
TEST_F(MainWindowTest, ActionsCaptionsShortcutsAndInitialState)
{
    struct Case
    {
        const char *name;
        const char *caption;
        QKeySequence shortcut;
        bool enabled = true;
        bool visible = true;
    };
    const Case cases[] = {
        {"actSepet", "Sepet", {}},
        {"ackCariSecim", "", QKeySequence(Qt::CTRL | Qt::Key_F1), false, false},
        {"actBul", "Bul", {}},
        {"actTemizle", "Temizle", QKeySequence(Qt::Key_F3)},
        {"actSepetOpen", "", {}},
        {"actSepetSil", "Tüm Sepeti Sil", {}},
        {"actHemenSiparis", "Hemen", {}},
        {"ackSepet", "", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"ackHizliArama", "", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"ackResim", "Resim Göster", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"ackIskonto", "", QKeySequence(Qt::Key_F12)},
        {"ackSepetSecim", "", QKeySequence(Qt::CTRL | Qt::Key_M)},
        {"ackCalculator", "", QKeySequence(Qt::CTRL | Qt::Key_H)},
        {"ackOdemeSecim", "", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"actSepetAltBosalt", "", {}},
        {"actKatalog", "", {}},
        {"actTedarikciLoad", "", {}},
        {"actMarkaLoad", "", {}},
        {"actModelLoad", "", {}},
        {"actAnaKategoriLoad", "", {}},
        {"actAltKategoriLoad", "", {}},
        {"actAltKategori2Load", "", {}},
        {"ackTumSepetSecim", "", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"ackMusteriSepetSecim", "", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {"actFooter", "Footer Aç", QKeySequence(Qt::Key_F11)},
        {"actMusteriBilgileri", "Müşteri Bilgileri", QKeySequence(Qt::CTRL | Qt::Key_X), false, true},
        {"actCariHareketAltToplam", "", {}},
        {"actGunSonuSiparis", "Gün Sonunda", {}},
    };
    EXPECT_EQ(w->actions().size(), int(std::size(cases)));
    for (const auto &c : cases) {
        auto *a = w->findChild<QAction *>(QLatin1String(c.name));
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_TRUE(w->actions().contains(a)) << c.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(a->shortcut(), c.shortcut) << c.name;
        // Every action uses a window shortcut context, which is why the behaviour tests activate
        // the window before pressing keys.
        EXPECT_EQ(a->shortcutContext(), Qt::WindowShortcut) << c.name;
        EXPECT_EQ(a->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(a->isVisible(), c.visible) << c.name;
    }
}

// Every timer exists, is stopped and repeats; the intervals are in milliseconds.
TEST_F(MainWindowTest, TimersExistStoppedWithTheirIntervals)
{
    const QList<QPair<const char *, int>> cases = {
        {"tmrTakipListesi", 3600000},
        {"tmrReklam", 405000},
        {"tmrReklam2", 360000},
        {"TimerVersiyonKontrol", 600000},
        {"tmrSiparisOnay", 60000},
        {"TimerPos", 65000},
        {"tmrYuruyenYazi", 30000},
        {"tmrBannerLeft", 18000},
        {"tmrBannerRight", 18000},
        {"tmrFooter", 18000},
    };
    // The window's timer list must hold exactly these ten timers, since the shutdown test stops
    // everything in it.
    EXPECT_EQ(w->timers().size(), cases.size());
    for (const auto &[name, interval] : cases) {
        auto *t = w->findChild<QTimer *>(QLatin1String(name));
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(w->timers().contains(t)) << name;
        EXPECT_EQ(t->interval(), interval) << name;
        EXPECT_FALSE(t->isActive()) << name;
        EXPECT_FALSE(t->isSingleShot()) << name;
    }
}

TEST_F(MainWindowTest, StatusBarPanelsAndClock)
{
    auto *bar = w->findChild<QStatusBar *>(QStringLiteral("StBarMain"));
    ASSERT_NE(bar, nullptr);
    // The five panels `StBarMainPanel0` to `StBarMainPanel4` each have equal minimum and maximum
    // widths, which fixes their sizes.
    const int widths[] = {140, 380, 100, 80, 120};
    for (int i = 0; i < 5; ++i) {
        auto *panel = bar->findChild<QLabel *>(QStringLiteral("StBarMainPanel%1").arg(i));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->minimumWidth(), widths[i]);
        EXPECT_EQ(panel->maximumWidth(), widths[i]);
    }
    EXPECT_FALSE(w->StatusText(5).isEmpty());
    w->SetStatusText(1, QStringLiteral("Müşteri Ünvanı : DENEME OTO"));
    EXPECT_EQ(w->StatusText(1), QStringLiteral("Müşteri Ünvanı : DENEME OTO"));
    // The active-time label starts at zero before the clock has run.
    EXPECT_EQ(w->tmrAktif->text(), QStringLiteral("00:00:00"));
}

// The settings store colours with blue in the high byte. So $D7D0C8 becomes red C8, green D0, blue
// D7, and the tool bar's $924A00 and $DB9200 appear in the style sheet as #004a92 and #0092db.
TEST_F(MainWindowTest, AppearanceComesFromSettings)
{
    // Window colour $D7D0C8, name bar $C0C0C0..$505050, tool bar $924A00..$DB9200.
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0xC8, 0xD0, 0xD7));
    EXPECT_TRUE(w->RzPanel1->styleSheet().contains(QStringLiteral("#004a92")));
    EXPECT_TRUE(w->RzPanel1->styleSheet().contains(QStringLiteral("#0092db")));
    EXPECT_TRUE(w->RzPanel1->styleSheet().contains(QStringLiteral("#ffedbf"))); // button gradient start
    EXPECT_TRUE(w->pnlMusteriAdi->styleSheet().contains(QStringLiteral("#c0c0c0")));
    EXPECT_TRUE(w->pnlMusteriAdi->styleSheet().contains(QStringLiteral("#505050")));
    EXPECT_EQ(gridStyle().headerText, QColor(0x00, 0x37, 0x6F));
    EXPECT_EQ(gridStyle().nextRow, QColor(0xFF, 0xFF, 0xB9));
    EXPECT_EQ(gridStyle().costColumn, QColor(0xFF, 0xA9, 0x53));
    // The active-row colour is not a fixed setting; it follows the application palette's highlight
    // colour.
    EXPECT_EQ(gridStyle().activeRow, QGuiApplication::palette().color(QPalette::Highlight));
}
