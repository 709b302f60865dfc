/*
 * Builds the search page once per window and splices its panels into the tab layout and result
 * tabs the window already owns. It then links the page to the rest of the program only through
 * callbacks. The page's hooks reach the window, the basket and the data module. The window's
 * actions and tab changes call into the page. The session set-up hooks and window hooks call back
 * into it. Most callbacks guard the window or page with a QPointer and return a neutral value once
 * it is gone. The connections use the page as context, so Qt drops them along with it.
 */
#include "app/SearchPageInstall.h"

#include "app/BasketPageInstall.h"
#include "app/SessionSetup.h"
#include "app/TfrmListeMain.h"
#include "app/ActiveClock.h"
#include "basket/TBasketPage.h"
#include "catalogue/TSearchPage.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "data/TDataListeModul.h"
#include "widgets/DataGrid.h"
#include "widgets/TfrmPreloader.h"

#include <QAction>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

TSearchPage *searchPage(TfrmListeMain &w)
{
    return w.tabArama ? w.tabArama->findChild<TSearchPage *>() : nullptr;
}

void installSearchPage(TfrmListeMain &w, std::function<Db &()> db, std::function<void(const QString &)> siparisEkle)
{
    // A second call returns at once, so the page and its connections are made only once per
    // window.
    if (searchPage(w))
        return;
    if (!db)
        db = []() -> Db & { return TDataListeModul::instance().dbSirket(); };
    QPointer<TfrmListeMain> win(&w);
    if (!siparisEkle)
        siparisEkle = [win](const QString &code) {
            if (win)
                SiparisEkle(*win, code, QStringLiteral("liste"));
        };

    // Placeholders made by the server settings before the page existed.
    for (const char *name : {"btnGorunum", "pnlIskonto"}) {
        // Removing the earlier widgets leaves the page's own btnGorunum and pnlIskonto as the only
        // children found under those names.
        if (QWidget *old = w.findChild<QWidget *>(QLatin1String(name)))
            delete old;
    }

    auto *page = new TSearchPage(w.tabArama);
    // tabArama's layout must be a box layout holding pgcAna. For example, with [pgcAna] before,
    // inserting the page gives [page, pgcAna], results is 1, and pnlIskonto goes to index 2.
    auto *tabLayout = qobject_cast<QBoxLayout *>(w.tabArama->layout());
    tabLayout->insertWidget(0, page);
    const int results = tabLayout->indexOf(w.pgcAna);
    tabLayout->insertWidget(results + 1, page->pnlIskonto);

    // Both tabs must exist in pgcAna with a layout; the page keeps pointers to them and to pgcAna
    // so it can tell which result tab is showing.
    QWidget *tabStokListesi = w.pgcAna->findChild<QWidget *>(QStringLiteral("tabStokListesi"));
    QWidget *tabOem = w.pgcAna->findChild<QWidget *>(QStringLiteral("tabOemNumaralari"));
    tabStokListesi->layout()->addWidget(page->pnlStokListesi);
    page->pnlStokListesi->setVisible(true);
    tabOem->layout()->addWidget(page->pnlOem);
    page->pnlOem->setVisible(true);
    page->pgcAna = w.pgcAna;
    page->tabStokListesi = tabStokListesi;
    page->tabOemNumaralari = tabOem;

    TSearchPage::Hooks &h = page->hooks;
    h.db = db;
    h.siparisEkle = siparisEkle;
    h.searchTabActive = [win] { return win && win->pgcWorkArea->currentWidget() == win->tabArama; };
    h.activateSearchTab = [win] {
        if (win)
            win->ShowPage(win->tabArama);
    };
    h.connectionCheck = [] { TDataListeModul::instance().BaglantiKontrol(); };
    h.activeMinutes = [win] { return win ? win->activeClock().activeMinutes() : 0; };
    h.hideWaitWindow = [] {
        if (TfrmPreloader *p = TfrmPreloader::instance())
            p->hide();
    };
    // Copying reaches the basket grid only while the basket tab is showing; otherwise it gives
    // null.
    h.copyGrid = [win]() -> DataGrid * {
        if (!win || win->pgcWorkArea->currentWidget() != win->tabSepet)
            return nullptr;
        TBasketPage *basket = basketPage(*win);
        return basket ? basket->GridSepet : nullptr;
    };
    // Names that are not basket-grid columns are skipped, so one visibility map can hold names
    // from other grids.
    h.applyVisibility = [win](const QHash<QString, bool> &names) {
        TBasketPage *basket = win ? basketPage(*win) : nullptr;
        if (!basket)
            return;
        for (auto it = names.begin(); it != names.end(); ++it)
            if (basket->GridSepet->column(it.key()))
                basket->GridSepet->setColumnVisible(it.key(), it.value());
    };

    QObject::connect(w.actBul, &QAction::triggered, page, [page] { page->actBulExecute(); });
    QObject::connect(w.actTemizle, &QAction::triggered, page, [page] { page->actTemizleExecute(); });
    QObject::connect(w.ackHizliArama, &QAction::triggered, page, [page] { page->edtHizliArama->setFocus(); });
    QObject::connect(w.ackIskonto, &QAction::triggered, page, [page] { page->ackIskontoExecute(); });
    QObject::connect(w.ackResim, &QAction::triggered, page, [page] { page->ackResimExecute(); });
    QObject::connect(w.actTedarikciLoad, &QAction::triggered, page, [page] { page->actTedarikciLoadExecute(); });
    QObject::connect(w.actMarkaLoad, &QAction::triggered, page, [page] { page->actMarkaLoadExecute(); });
    QObject::connect(w.actModelLoad, &QAction::triggered, page, [page] { page->actModelLoadExecute(); });
    QObject::connect(w.actAnaKategoriLoad, &QAction::triggered, page, [page] { page->actAnaKategoriLoadExecute(); });
    QObject::connect(w.actAltKategoriLoad, &QAction::triggered, page, [page] { page->actAltKategoriLoadExecute(); });
    QObject::connect(w.actAltKategori2Load, &QAction::triggered, page, [page] { page->actAltKategori2LoadExecute(); });

    // Each switch to the search tab refreshes the page; during an active session with a program
    // user, it also runs ProgramAktifMi for that user's type.
    QObject::connect(w.pgcWorkArea, &QStackedWidget::currentChanged, page, [win, page](int) {
        if (!win || win->pgcWorkArea->currentWidget() != win->tabArama)
            return;
        page->tabAramaShow();
        if (sessionState().SessionActive && sessionState().ProgramUser)
            ProgramAktifMi(ProgramUser().KullaniciTipi);
    });
    // Only the OEM tab gets a show call, and only when it becomes current.
    QObject::connect(w.pgcAna, &QTabWidget::currentChanged, page, [page, tabOem](int) {
        if (page->pgcAna->currentWidget() == tabOem)
            page->tabOemShow();
    });

    // These assignments replace any earlier callbacks in the shared session set-up hooks.
    SessionSetupHooks &s = sessionSetupHooks();
    QPointer<TSearchPage> p(page);
    s.loadFilterLists = [p] {
        if (p)
            p->LoadFilterLists();
    };
    s.applyGridValues = [p] {
        if (!p)
            return;
        // Captions and settings are applied before GetGridValues, and the panel visibility is
        // applied after it.
        p->ApplyCaptions(sessionCaptions());
        p->ApplySettings();
        p->GetGridValues();
        // The detail panel's visibility follows the server setting recorded by the session.
        const auto &vis = sessionState().View.Visible;
        if (vis.contains(QStringLiteral("pnlIskonto")))
            p->pnlIskonto->setVisible(vis.value(QStringLiteral("pnlIskonto")));
    };
    s.companyAdjustments = [p] {
        if (p)
            p->ApplyPanelLayout();
    };

    // These report false, or do nothing, once the page is gone.
    w.hooks.searchFiltersFilled = [p] { return p && p->vrtkontrol(); };
    w.hooks.runSearch = [p] {
        if (p)
            p->actBulExecute();
    };
    w.hooks.clearSearch = [p] {
        if (p)
            p->actTemizleExecute();
    };
}
