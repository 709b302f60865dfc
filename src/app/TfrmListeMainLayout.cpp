// Construction of the main window's controls: tool area, work-area pages,
// footer, status bar, actions and timers.
#include "app/TfrmListeMain.h"

#include "widgets/CollapseBar.h"
#include "widgets/Icons.h"
#include "widgets/SheetList.h"
#include "widgets/TFormArkaplan.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each bar gets a tight horizontal layout, which addPageButton and addSmallButton rely on.
// applyAppearance builds its "#name" stylesheet selectors from the object name set here, so the
// two must stay in step.
QFrame *makeBar(const char *name, QWidget *parent)
{
    auto *bar = new QFrame(parent);
    bar->setObjectName(QLatin1String(name));
    auto *l = new QHBoxLayout(bar);
    l->setContentsMargins(2, 1, 2, 1);
    l->setSpacing(1);
    return bar;
}

// Arrow buttons are icon-only, 24×24 and placed on their parent without a layout, so the caller
// positions them with move(). FormResize repositions them later.
QToolButton *makeArrow(const char *name, const QString &caption, const QString &icon, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(caption);
    b->setIcon(bayiIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setAutoRaise(true);
    b->setFixedSize(24, 24);
    // The button's own stylesheet removes its border and background, so the banner or footer
    // picture shows behind it.
    b->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    return b;
}

} // namespace

// A page button is checkable and auto-exclusive, so only one button per bar stays checked;
// ShowPage's setChecked relies on this. NoFocus keeps keyboard focus inside the pages. The bar
// must already have a layout, as makeBar provides.
QToolButton *TfrmListeMain::addPageButton(QFrame *bar, const char *name, const QString &caption, const QString &icon)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setIcon(bayiIcon(icon));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setCheckable(true);
    b->setAutoExclusive(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(66);
    b->setFixedHeight(68);
    bar->layout()->addWidget(b);
    return b;
}

// A small button is a fixed 32×30, icon-only and not checkable. Its hint is shown only as a
// tooltip.
QToolButton *TfrmListeMain::addSmallButton(QFrame *bar, const char *name, const QString &hint, const QString &icon)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setIcon(bayiIcon(icon));
    b->setIconSize(QSize(22, 22));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(32, 30);
    bar->layout()->addWidget(b);
    return b;
}

// The top strip, from left to right, is the page bar, a 2×2 grid of small bars and the
// representative strip. The collapse bar and the customer-name label are created on host here, but
// the constructor adds them to its column.
void TfrmListeMain::buildToolArea(QWidget *host)
{
    RzPanel1 = new QFrame(host);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    RzPanel1->setMinimumHeight(65);
    auto *row = new QHBoxLayout(RzPanel1);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(6);

    tbrMain = makeBar("tbrMain", RzPanel1);
    btnArama = addPageButton(tbrMain, "btnArama", QStringLiteral("Arama"), QStringLiteral("arama"));
    btnSepet = addPageButton(tbrMain, "btnSepet", QStringLiteral("Sepet"), QStringLiteral("sepet"));
    btnSiparis = addPageButton(tbrMain, "btnSiparis", QStringLiteral("Sipariş"), QStringLiteral("siparis"));
    btnStok = addPageButton(tbrMain, "btnStok", QStringLiteral("Stok"), QStringLiteral("stok"));
    btnKampanya = addPageButton(tbrMain, "btnKampanya", QStringLiteral("Kampanya"), QStringLiteral("kampanya"));
    btnFinans = addPageButton(tbrMain, "btnFinans", QStringLiteral("Finans"), QStringLiteral("finans"));
    btnTaccat = addPageButton(tbrMain, "btnTaccat", QStringLiteral("Repxpert"), QStringLiteral("repxpert"));
    btnKatalog = addPageButton(tbrMain, "btnKatalog", QStringLiteral("Kataloglar"), QStringLiteral("katalog"));
    btnPlasiyer = addPageButton(tbrMain, "btnPlasiyer", QStringLiteral("Plasiyer"), QStringLiteral("plasiyer"));
    btnSatisDestek =
        addPageButton(tbrMain, "btnSatisDestek", QStringLiteral("Satış\nDestek"), QStringLiteral("satisdestek"));
    btnOemFiyatlar = addPageButton(tbrMain, "btnOemFiyatlar", QStringLiteral("Oem Fiyatlar"), QStringLiteral("oem"));
    btnSanalPos = addPageButton(tbrMain, "btnSanalPos", QStringLiteral("Sanal Pos"), QStringLiteral("sanalpos"));
    btnIade = addPageButton(tbrMain, "btnIade", QStringLiteral("İade"), QStringLiteral("iade"));
    btnIstekSikayet = addPageButton(tbrMain, "btnIstekSikayet", QStringLiteral("İstek Öneri"), QStringLiteral("istek"));
    // The request button opens a dialog; it is not a page.
    btnIstekSikayet->setCheckable(false);
    btnIstekSikayet->setAutoExclusive(false);

    // Only the buttons start hidden; their pages are still added to the stack below.
    for (QToolButton *hidden : {btnKampanya, btnPlasiyer, btnSatisDestek, btnOemFiyatlar, btnSanalPos, btnIade})
        hidden->setVisible(false);
    // This matches the work area's first page, which buildWorkArea sets to tabArama at its end.
    btnArama->setChecked(true);

    RzToolbar1 = makeBar("RzToolbar1", RzPanel1);
    btnHelp = addSmallButton(RzToolbar1, "btnHelp", QStringLiteral("Dorvin Yazılım"), QStringLiteral("help"));
    btnRemoteDesktop =
        addSmallButton(RzToolbar1, "btnRemoteDesktop", QStringLiteral("Uzaktan Yardım"), QStringLiteral("remote"));
    RzToolbar2 = makeBar("RzToolbar2", RzPanel1);
    btnPasswordChange =
        addSmallButton(RzToolbar2, "btnPasswordChange", QStringLiteral("Şifre değiştir"), QStringLiteral("password"));
    btnTakipDenetle =
        addSmallButton(RzToolbar2, "btnTakipDenetle", QStringLiteral("Takip Listesi Denetle"), QStringLiteral("takip"));
    RzToolbar3 = makeBar("RzToolbar3", RzPanel1);
    RzToolButton1 =
        addSmallButton(RzToolbar3, "RzToolButton1", QStringLiteral("Kısayol Tuşları"), QStringLiteral("keyboard"));
    btnCariRehber =
        addSmallButton(RzToolbar3, "btnCariRehber", QStringLiteral("Cari Rehber"), QStringLiteral("rehber"));
    RzToolbar4 = makeBar("RzToolbar4", RzPanel1);
    btnVade = addSmallButton(RzToolbar4, "btnVade", QStringLiteral("Ortalama Vade Hesabı"), QStringLiteral("vade"));
    btnMusteriBilgi =
        addSmallButton(RzToolbar4, "btnMusteriBilgi", QStringLiteral("Müşteri Bilgileri"), QStringLiteral("musteri"));
    btnMusteriBilgi->setVisible(false);

    // In the grid, RzToolbar1 and RzToolbar2 form the top row and RzToolbar3 and RzToolbar4 the
    // bottom row.
    auto *smallBars = new QGridLayout;
    smallBars->setSpacing(2);
    smallBars->addWidget(RzToolbar1, 0, 0);
    smallBars->addWidget(RzToolbar2, 0, 1);
    smallBars->addWidget(RzToolbar3, 1, 0);
    smallBars->addWidget(RzToolbar4, 1, 1);

    // The representative strip with its box, filled once the session knows
    // the customer's representative.
    RzToolbar8 = makeBar("RzToolbar8", RzPanel1);
    grpTemsilci = new QGroupBox(RzToolbar8);
    grpTemsilci->setObjectName(QStringLiteral("grpTemsilci"));
    grpTemsilci->setVisible(false);
    RzToolbar8->layout()->addWidget(grpTemsilci);

    row->addWidget(tbrMain, 0, Qt::AlignVCenter);
    // The stretch pushes the small bars and the representative strip against the right edge.
    row->addStretch(1);
    row->addLayout(smallBars);
    row->addWidget(RzToolbar8);

    // The collapse bar is given RzPanel1 as the panel it works on.
    cxSplitter1 = new CollapseBar(RzPanel1, host);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    cxSplitter1->setToolTip(QStringLiteral("Butonları Gizle"));

    pnlMusteriAdi = new QLabel(host);
    pnlMusteriAdi->setObjectName(QStringLiteral("pnlMusteriAdi"));
    pnlMusteriAdi->setFixedHeight(26);
    pnlMusteriAdi->setAlignment(Qt::AlignCenter);
    // Plain text shows customer names that contain markup characters literally.
    pnlMusteriAdi->setTextFormat(Qt::PlainText);
    QFont nameFont = pnlMusteriAdi->font();
    nameFont.setBold(true);
    // The name is drawn bold at 1.35 times the default size; for example, a 9 pt font becomes
    // 12.15 pt.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.35);
    pnlMusteriAdi->setFont(nameFont);
}

// A page is created without a parent and is reparented when it is added to the stack, so
// pgcWorkArea must exist first. Its vertical layout is where subsystems and addInnerPages append
// content. A null button registers no mapping and no click connection.
QWidget *TfrmListeMain::addPage(const char *name, QToolButton *button)
{
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(name));
    auto *l = new QVBoxLayout(page);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    pgcWorkArea->addWidget(page);
    if (button) {
        m_pageButtons.insert(page, button);
        connect(button, &QToolButton::clicked, this, [this, page] { ShowPage(page); });
    }
    return page;
}

// addInnerPages builds one empty tab, with a vertical layout, for each pair of object name and
// caption. The tab widget is appended below whatever the page already holds.
QTabWidget *TfrmListeMain::addInnerPages(
    QWidget *page, const char *name, const QList<QPair<const char *, QString>> &tabs)
{
    auto *pc = new QTabWidget(page);
    pc->setObjectName(QLatin1String(name));
    pc->setDocumentMode(false);
    for (const auto &[tabName, caption] : tabs) {
        auto *tab = new QWidget;
        tab->setObjectName(QLatin1String(tabName));
        auto *l = new QVBoxLayout(tab);
        l->setContentsMargins(2, 2, 2, 2);
        pc->addTab(tab, caption);
    }
    // Sheets that do not fit the window stay reachable through a list.
    addSheetList(pc);
    page->layout()->addWidget(pc);
    return pc;
}

void TfrmListeMain::buildWorkArea()
{
    // The stack has no parent here; the constructor's column layout reparents it into the central
    // widget.
    pgcWorkArea = new QStackedWidget;
    pgcWorkArea->setObjectName(QStringLiteral("pgcWorkArea"));

    tabArama = addPage("tabArama", btnArama);
    // Top of the search page: the filter panel (placed by the search page) and,
    // to its right, the banner strip, whose pictures are placed by the banners.
    // A narrow window cuts the strip on the right rather than the filters.
    pnlAramaUst = new QWidget(tabArama);
    pnlAramaUst->setObjectName(QStringLiteral("pnlAramaUst"));
    auto *ust = new QHBoxLayout(pnlAramaUst);
    ust->setContentsMargins(0, 0, 0, 0);
    ust->setSpacing(4);
    pnlBanner = new QFrame(pnlAramaUst);
    pnlBanner->setObjectName(QStringLiteral("pnlBanner"));
    // The strip is a fixed 152 px tall. Both arrows start at y 122 (152 − 30) on the left, and
    // FormResize moves them to the right edge once the strip is at least 250 px wide.
    pnlBanner->setFixedHeight(152);
    // A minimum width of 1 lets the layout squeeze the strip almost to nothing.
    pnlBanner->setMinimumWidth(1);
    btnPrior = makeArrow("btnPrior", QStringLiteral("Geri"), QStringLiteral("prior"), pnlBanner);
    btnNext = makeArrow("btnNext", QStringLiteral("İleri"), QStringLiteral("next"), pnlBanner);
    btnPrior->move(0, 152 - 30);
    btnNext->move(24, 152 - 30);
    // The filter routes the banner's resize events to eventFilter, which calls FormResize.
    pnlBanner->installEventFilter(this);
    ust->addWidget(pnlBanner, 1);
    tabArama->layout()->addWidget(pnlAramaUst);
    pgcAna = addInnerPages(tabArama, "pgcAna",
        {{"tabStokListesi", QStringLiteral("Stok Listesi")}, {"tabOemNumaralari", QStringLiteral("OEM Numaraları")}});

    tabSepet = addPage("tabSepet", btnSepet);

    tabSiparis = addPage("tabSiparis", btnSiparis);
    pgcSiparis = addInnerPages(tabSiparis, "pgcSiparis",
        {{"tab_bekleyensiparistakibi", QStringLiteral("Onaylanmamış Siparişler")},
            {"tab_onaylanmissiparistakibi", QStringLiteral("Onaylanmış Siparişler")},
            {"tab_stoktakibi", QStringLiteral("Takip Edilecek Stok Listesi")},
            {"tab_SiparisBakiye", QStringLiteral("Sipariş Bakiyeleri")}});

    tabStok = addPage("tabStok", btnStok);
    pgcStok = addInnerPages(tabStok, "pgcStok",
        {{"tabBugunGirenler", QStringLiteral("Bugün Giren Ürünler")},
            {"tabEnCokSatan", QStringLiteral("En Çok Satan Ürünler")},
            {"tabMarkaSatis", QStringLiteral("Marka Satış Analizi")}});

    tabKampanya = addPage("tabKampanya", btnKampanya);
    pcgKampanya = addInnerPages(tabKampanya, "pcgKampanya", {{"tabFiles", QStringLiteral("Dosyalar")}});

    tabFinans = addPage("tabFinans", btnFinans);
    pgcFinans = addInnerPages(tabFinans, "pgcFinans",
        {{"tabCariHareket", QStringLiteral("Cari Hareket")},
            {"tabYaslandirma", QStringLiteral("Yaşlandırma Hesaplama")},
            {"tabEvrakListesi", QStringLiteral("Beklemedeki Evrak Listesi")}, {"tabBABS", QStringLiteral("BA / BS")},
            {"tabBankaHesaplari", QStringLiteral("Banka Hesapları")},
            {"tabPuan", QStringLiteral("Kazanılan Puanlar")}});
    // The hidden tabs are found by object name. findChild searches recursively, so these names
    // must stay unique under pgcFinans.
    pgcFinans->setTabVisible(
        pgcFinans->indexOf(pgcFinans->findChild<QWidget *>(QStringLiteral("tabYaslandirma"))), false);
    pgcFinans->setTabVisible(pgcFinans->indexOf(pgcFinans->findChild<QWidget *>(QStringLiteral("tabPuan"))), false);

    tabTeccat = addPage("tabTeccat", btnTaccat);
    {
        auto *bar = new QHBoxLayout;
        btnTeccatRefresh = new QToolButton(tabTeccat);
        btnTeccatRefresh->setObjectName(QStringLiteral("btnTeccatRefresh"));
        btnTeccatRefresh->setText(QStringLiteral("Sayfayı Yenile"));
        btnTeccatRefresh->setIcon(bayiIcon(QStringLiteral("refresh")));
        btnTeccatRefresh->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->addWidget(btnTeccatRefresh);
        bar->addStretch();
        // The cast is needed because QLayout has no addLayout. It relies on addPage having given
        // every page a QVBoxLayout.
        qobject_cast<QVBoxLayout *>(tabTeccat->layout())->addLayout(bar);

        // Without an embedded browser the catalogue opens in the system browser;
        // this area says so and carries the address.
        WebBrowserTeccat = new QFrame(tabTeccat);
        WebBrowserTeccat->setObjectName(QStringLiteral("WebBrowserTeccat"));
        WebBrowserTeccat->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        auto *info = new QLabel(WebBrowserTeccat);
        info->setObjectName(QStringLiteral("lblTeccatAdres"));
        info->setAlignment(Qt::AlignCenter);
        info->setWordWrap(true);
        info->setTextFormat(Qt::RichText);
        // External links are off, so clicking the "#" link does not open a browser directly. The
        // linkActivated connection below opens the configured address instead.
        info->setOpenExternalLinks(false);
        connect(info, &QLabel::linkActivated, this, [this](const QString &) { btnTeccatRefreshClick(); });
        auto *wl = new QVBoxLayout(WebBrowserTeccat);
        wl->addWidget(info);
        tabTeccat->layout()->addWidget(WebBrowserTeccat);
    }

    tabKatalog = addPage("tabKatalog", btnKatalog);

    tabPlasiyer = addPage("tabPlasiyer", btnPlasiyer);
    pgcPlasiyer = addInnerPages(tabPlasiyer, "pgcPlasiyer",
        {{"tabBugunSiparis", QStringLiteral("Plasiyer Sipariş Analiz")},
            {"tabPlasiyerBildirim", QStringLiteral("Plasiyer Bildirim Ekranı")},
            {"tabTahsil", QStringLiteral("Tahsilat Listesi")}, {"tabHareketsizStok", QStringLiteral("Hareketsiz Stok")},
            {"tabFiyatDegisenler", QStringLiteral("Fiyatı Değişen Ürünler")},
            {"tabMusteriSiparisBakiye", QStringLiteral("Müşteri Sipariş Bakiyeleri")},
            {"tabTakipListesiKontrol", QStringLiteral("Takip Listesi Kontrol")},
            {"tabPlsSanalPOS", QStringLiteral("Sanal POS Raporu")},
            {"tabPlasiyerPrim", QStringLiteral("Plasiyer Prim Hesabı")},
            {"tabBolgeYaslandirma", QStringLiteral("Bölge Yaşlandırma Listesi")},
            {"tabPlsMarkaSatis", QStringLiteral("Marka Satış Analizi")},
            {"tabTahsilatIadeAnaliz", QStringLiteral("Tahsilat ve İade Analizi")},
            {"tabAramaSorgulama", QStringLiteral("Arama Sorgulama")},
            {"tabOnlineMusteri", QStringLiteral("Online Müşteri")},
            {"tabBekleyenIrsaliyeler", QStringLiteral("Bekleyen İrsaliyeler")}});

    tabSatisDestek = addPage("tabSatisDestek", btnSatisDestek);
    pgcSatisDestek = addInnerPages(tabSatisDestek, "pgcSatisDestek",
        {{"tabSiparisOnay", QStringLiteral("Sipariş Onay")},
            {"tabSiparisBakiyeIslem", QStringLiteral("Sipariş Bakiye İşlemleri")},
            {"tabSevkeHazir", QStringLiteral("Sevke Hazır")}, {"tabSevkEdilemeyen", QStringLiteral("Sevk Edilemeyen")},
            {"tabTumPlasiyerPrim", QStringLiteral("Tüm Plasiyer Prim Hesabı")},
            {"tabKritikStok", QStringLiteral("Kritik Stok Raporu")},
            {"tabSDMarkaSatis", QStringLiteral("Marka Satiş Analizi")}, {"tabBABSFull", QStringLiteral("BA - BS")},
            {"tabIslemler", QStringLiteral("İşlemler")}});

    // The OEM button opens one of two pages (web prices or the OEM query); its
    // click is handled in wireHandlers.
    TabOemFiyatlar = addPage("TabOemFiyatlar", nullptr);
    // Both OEM pages are added without a button, so addPage connects no click. They are then
    // mapped to btnOemFiyatlar by hand, so ShowPage checks that button for either page.
    tabOemWeb = addPage("tabOemWeb", nullptr);
    m_pageButtons.insert(TabOemFiyatlar, btnOemFiyatlar);
    m_pageButtons.insert(tabOemWeb, btnOemFiyatlar);

    tabSanalPOS = addPage("tabSanalPOS", btnSanalPos);
    pgcSanalPOS = addInnerPages(tabSanalPOS, "pgcSanalPOS",
        {{"tabPosDuyuru", QStringLiteral("Sanal Pos Duyuru")}, {"tabPos", QStringLiteral("Sanal Pos İşlem")},
            {"tabPos2", QStringLiteral("Sanal Pos 2")}, {"tabPosMakbuz", QStringLiteral("Pos Makbuzları")}});
    // The second virtual-POS tab starts hidden, in the same way as the finance tabs above.
    pgcSanalPOS->setTabVisible(
        pgcSanalPOS->indexOf(pgcSanalPOS->findChild<QWidget *>(QStringLiteral("tabPos2"))), false);

    TabIade = addPage("TabIade", btnIade);

    // The first page is the search page, in step with btnArama being checked in buildToolArea.
    pgcWorkArea->setCurrentWidget(tabArama);
}

void TfrmListeMain::buildBottom(QWidget *host)
{
    pnlFooter = new QFrame(host);
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    // The footer is a fixed 60 px tall. The 24 px arrows are placed at y 18, which is (60 − 24) /
    // 2 and centres them vertically.
    pnlFooter->setFixedHeight(60);
    auto *fl = new QHBoxLayout(pnlFooter);
    fl->setContentsMargins(0, 0, 0, 0);
    imgFooter = new QLabel(pnlFooter);
    imgFooter->setObjectName(QStringLiteral("imgFooter"));
    imgFooter->setAlignment(Qt::AlignCenter);
    imgFooter->setMinimumWidth(1);
    // The Ignored horizontal policy means a wide footer picture cannot widen the window; the label
    // simply takes the width the layout gives it.
    imgFooter->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    fl->addWidget(imgFooter);
    btnFooterPrior = makeArrow("btnFooterPrior", QStringLiteral("Geri"), QStringLiteral("prior"), imgFooter);
    btnFooterNext = makeArrow("btnFooterNext", QStringLiteral("İleri"), QStringLiteral("next"), imgFooter);
    btnFooterPrior->move(0, 18);
    btnFooterNext->move(24, 18);
    imgFooter->installEventFilter(this);
    pnlFooter->setVisible(false); // shown when the footer banners are active

    pnlBanka = new QFrame(host);
    pnlBanka->setObjectName(QStringLiteral("pnlBanka"));
    pnlBanka->setVisible(false);
}

void TfrmListeMain::buildStatusBar()
{
    StBarMain = new QStatusBar(this);
    StBarMain->setObjectName(QStringLiteral("StBarMain"));
    StBarMain->setSizeGripEnabled(false);
    setStatusBar(StBarMain);
    // A width of 0 marks the last panel, which stretches with a minimum of 60 px. All other panels
    // have fixed widths, and the stretching panel 5 carries the support notice.
    const int widths[] = {140, 380, 100, 80, 120, 0};
    for (int i = 0; i < 6; ++i) {
        auto *panel = new QLabel(StBarMain);
        panel->setObjectName(QStringLiteral("StBarMainPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        if (widths[i] > 0) {
            panel->setFixedWidth(widths[i]);
            StBarMain->addWidget(panel);
        } else {
            panel->setMinimumWidth(60);
            StBarMain->addWidget(panel, 1);
        }
        // The list order is the panel number that SetStatusText and StatusText use, from 0 to 5.
        m_statusPanels << panel;
    }
    m_statusPanels[5]->setText(
        QStringLiteral("Dorvin Yazılım Destek - yardım için \"Uzaktan Yardım\" düğmesini kullanınız."));

    tmrAktif = new QLabel(StBarMain);
    tmrAktif->setObjectName(QStringLiteral("tmrAktif"));
    tmrAktif->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    tmrAktif->setAlignment(Qt::AlignCenter);
    tmrAktif->setToolTip(QStringLiteral("Aktif çalışma süresi"));
    tmrAktif->setMinimumWidth(64);
    // The clock label is a permanent widget, so it sits at the right, after the six panels.
    // ActiveClock writes to it.
    StBarMain->addPermanentWidget(tmrAktif);
}

// Each action is added to the window, so its shortcut works without a menu; WindowShortcut limits
// it to this window. The helper hides QWidget::addAction, so the base call is made explicitly.
QAction *TfrmListeMain::addAction(const char *name, const QString &caption, const QKeySequence &shortcut)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
    QMainWindow::addAction(a);
    return a;
}

void TfrmListeMain::buildActions()
{
    actSepet = addAction("actSepet", QStringLiteral("Sepet"), {});
    ackCariSecim = addAction("ackCariSecim", {}, QKeySequence(Qt::CTRL | Qt::Key_F1));
    // setShortcuts replaces the single shortcut set by addAction, so the action answers to both
    // Ctrl+F1 and Ctrl+1.
    ackCariSecim->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F1), QKeySequence(Qt::CTRL | Qt::Key_1)});
    actBul = addAction("actBul", QStringLiteral("Bul"), {});
    actTemizle = addAction("actTemizle", QStringLiteral("Temizle"), QKeySequence(Qt::Key_F3));
    actSepetOpen = addAction("actSepetOpen", {}, {});
    actSepetSil = addAction("actSepetSil", QStringLiteral("Tüm Sepeti Sil"), {});
    actHemenSiparis = addAction("actHemenSiparis", QStringLiteral("Hemen"), {});
    ackSepet = addAction("ackSepet", {}, QKeySequence(Qt::CTRL | Qt::Key_S));
    ackHizliArama = addAction("ackHizliArama", {}, QKeySequence(Qt::CTRL | Qt::Key_F));
    ackResim = addAction("ackResim", QStringLiteral("Resim Göster"), QKeySequence(Qt::CTRL | Qt::Key_R));
    ackIskonto = addAction("ackIskonto", {}, QKeySequence(Qt::Key_F12));
    ackSepetSecim = addAction("ackSepetSecim", {}, QKeySequence(Qt::CTRL | Qt::Key_M));
    ackCalculator = addAction("ackCalculator", {}, QKeySequence(Qt::CTRL | Qt::Key_H));
    ackOdemeSecim = addAction("ackOdemeSecim", {}, QKeySequence(Qt::CTRL | Qt::Key_O));
    actSepetAltBosalt = addAction("actSepetAltBosalt", {}, {});
    actKatalog = addAction("actKatalog", {}, {});
    actTedarikciLoad = addAction("actTedarikciLoad", {}, {});
    actMarkaLoad = addAction("actMarkaLoad", {}, {});
    actModelLoad = addAction("actModelLoad", {}, {});
    actAnaKategoriLoad = addAction("actAnaKategoriLoad", {}, {});
    actAltKategoriLoad = addAction("actAltKategoriLoad", {}, {});
    actAltKategori2Load = addAction("actAltKategori2Load", {}, {});
    ackTumSepetSecim = addAction("ackTumSepetSecim", {}, QKeySequence(Qt::CTRL | Qt::Key_N));
    ackMusteriSepetSecim = addAction("ackMusteriSepetSecim", {}, QKeySequence(Qt::CTRL | Qt::Key_B));
    actFooter = addAction("actFooter", QStringLiteral("Footer Aç"), QKeySequence(Qt::Key_F11));
    actMusteriBilgileri =
        addAction("actMusteriBilgileri", QStringLiteral("Müşteri Bilgileri"), QKeySequence(Qt::CTRL | Qt::Key_X));
    actCariHareketAltToplam = addAction("actCariHareketAltToplam", {}, {});
    actGunSonuSiparis = addAction("actGunSonuSiparis", QStringLiteral("Gün Sonunda"), {});

    // The customer-selection action starts hidden and disabled, and wireHandlers mirrors this
    // state onto btnCariRehber. The customer-information action starts disabled.
    ackCariSecim->setEnabled(false);
    ackCariSecim->setVisible(false);
    actMusteriBilgileri->setEnabled(false);
}

QTimer *TfrmListeMain::addTimer(const char *name, int intervalMs)
{
    // Each timer only has its interval set; it is neither started nor connected here.
    auto *t = new QTimer(this);
    t->setObjectName(QLatin1String(name));
    t->setInterval(intervalMs);
    return t;
}

void TfrmListeMain::buildTimers()
{
    // The intervals are in milliseconds: 3600000 is one hour, 600000 is ten minutes, 405000 is
    // 6.75 minutes, 65000 is 65 seconds, and 18000 is 18 seconds for each banner timer.
    tmrTakipListesi = addTimer("tmrTakipListesi", 3600000);
    tmrReklam = addTimer("tmrReklam", 405000);
    tmrReklam2 = addTimer("tmrReklam2", 360000);
    TimerVersiyonKontrol = addTimer("TimerVersiyonKontrol", 600000);
    tmrSiparisOnay = addTimer("tmrSiparisOnay", 60000);
    TimerPos = addTimer("TimerPos", 65000);
    tmrYuruyenYazi = addTimer("tmrYuruyenYazi", 30000);
    tmrBannerLeft = addTimer("tmrBannerLeft", 18000);
    tmrBannerRight = addTimer("tmrBannerRight", 18000);
    tmrFooter = addTimer("tmrFooter", 18000);
}
