/*
 * Puts a basket page into the main window's tabSepet and wires it in both directions. The page
 * gets hooks, which are lambdas over a guarded window pointer and the connection getter, for
 * lookups, customer loading and adding stock. The window's basket actions, the two buttons and the
 * work area's page changes drive the page. The window gets basketCount and reopenBasket hooks that
 * act on the page. mainWindowSiparisEkleView gives the add-to-basket dialog the catalogue grid's
 * column visibility and captions, with the session's view and captions as fallback.
 */
#include "app/BasketPageInstall.h"

#include "app/ServerSettings.h"
#include "app/SessionSetup.h"
#include "app/TfrmListeMain.h"
#include "basket/SiparisEkle.h"
#include "basket/TBasketPage.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "data/TDataListeModul.h"
#include "dialogs/TRehber.h"
#include "widgets/DataGrid.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// A grid column of that name anywhere in the window (the catalogue grid).
const GridColumn *findGridColumn(TfrmListeMain &w, const QString &name, DataGrid **owner)
{
    // Every DataGrid under the window is searched in findChildren order, and the first one that
    // has the column wins; owner is written only on a match.
    for (DataGrid *grid : w.findChildren<DataGrid *>()) {
        if (const GridColumn *c = grid->column(name)) {
            *owner = grid;
            return c;
        }
    }
    return nullptr;
}

} // namespace

SiparisEkleView mainWindowSiparisEkleView(TfrmListeMain &w)
{
    QPointer<TfrmListeMain> win(&w);
    SiparisEkleView view;
    // QPointer lets the lambda outlive the window: once the window is gone, visibility falls back
    // to the session view with default true.
    view.columnVisible = [win](const QString &name) {
        DataGrid *grid = nullptr;
        if (win && findGridColumn(*win, name, &grid))
            return grid->isColumnVisible(name);
        return sessionState().View.isVisible(name, true);
    };
    view.columnCaption = [win](const QString &name) {
        // Session captions take priority over grid captions; the result is an empty string when
        // neither has the name.
        if (sessionCaptions().contains(name))
            return sessionCaptions().value(name);
        DataGrid *grid = nullptr;
        if (win) {
            if (const GridColumn *c = findGridColumn(*win, name, &grid))
                return c->caption;
        }
        return QString();
    };
    return view;
}

void SiparisEkle(TfrmListeMain &w, const QString &sStokkodu, const QString &sGonderimYeri)
{
    SiparisEkleOptions options;
    options.view = mainWindowSiparisEkleView(w);
    options.parent = &w;
    SiparisEkle(TDataListeModul::instance().dbSirket(), sStokkodu, sGonderimYeri, options);
    // Only the "sepet" origin reopens the basket page; adding from a product list leaves it as it
    // was.
    if (sGonderimYeri == u"sepet") {
        if (TBasketPage *page = basketPage(w))
            page->reopen();
    }
}

TBasketPage *basketPage(TfrmListeMain &w)
{
    return w.tabSepet ? w.tabSepet->findChild<TBasketPage *>() : nullptr;
}

void installBasketPage(TfrmListeMain &w, std::function<Db &()> db)
{
    // A second call finds the page already present and returns, so the actions are never connected
    // twice.
    if (basketPage(w))
        return;
    // The default getter looks up the data module's company connection at each call rather than
    // capturing one connection now.
    if (!db)
        db = []() -> Db & { return TDataListeModul::instance().dbSirket(); };

    auto *page = new TBasketPage(w.tabSepet);
    w.tabSepet->layout()->addWidget(page);
    // Every hook captures this guarded pointer, so a hook run after the window is destroyed sees
    // null.
    QPointer<TfrmListeMain> win(&w);

    TBasketPage::Hooks &h = page->hooks;
    h.db = db;
    h.siparisEkle = [win, db](const QString &stokKodu) {
        // Without a window there is no dialog parent or grid view, so nothing is added.
        if (!win)
            return;
        SiparisEkleOptions options;
        options.view = mainWindowSiparisEkleView(*win);
        options.parent = win;
        SiparisEkle(db(), stokKodu, QStringLiteral("sepet"), options);
    };
    h.openBasketLookup = [win, db](AcikSepetRehber kind) {
        const TProgramUser &user = ProgramUser();
        TRehber rehber(db(), win);
        // Plasiyer restricts the lookup to the user's own code, Tum has no restriction, and
        // Musteri uses the salesman's customer restriction lines. A value outside these three
        // falls through to an empty result.
        switch (kind) {
        case AcikSepetRehber::Plasiyer:
            return rehber.RehberCreate(TRehberListType::rbPlsAcikSepet, RehberKisit::plasiyer(user.KullaniciKodu));
        case AcikSepetRehber::Tum:
            return rehber.RehberCreate(TRehberListType::rbTumAcikSepet);
        case AcikSepetRehber::Musteri:
            return rehber.RehberCreate(TRehberListType::rbMusteriAcikSepet,
                                       RehberKisit::serverLines(user.PlasiyerCariKisit));
        }
        return QString();
    };
    h.cariLookup = [win, db] {
        TRehber rehber(db(), win);
        return rehber.RehberCreate(TRehberListType::rbCari, RehberKisit::serverLines(ProgramUser().PlasiyerCariKisit));
    };
    h.loadCustomer = [win, db](const QString &code) {
        // Terminal number 1 is passed as the fixed terminal for loads from the basket page.
        if (win)
            MusteriYukle(db(), *win, code, 1);
    };
    // Asks with the current user's type at each call, so a later login is seen.
    h.programAktifMi = [] { return ProgramAktifMi(ProgramUser().KullaniciTipi); };
    h.columnCaption = [](const QString &name) { return sessionCaptions().value(name); };
    h.arayinizCaption = [win] {
        // Looked up by object name at call time; the result is empty when the label is absent.
        const QLabel *l = win ? win->findChild<QLabel *>(QStringLiteral("lblStokDurumInfoArayiniz")) : nullptr;
        return l ? l->text() : QString();
    };

    // The page is the connection context, so these connections go away with the page.
    QObject::connect(w.actSepetOpen, &QAction::triggered, page, [page] { page->actSepetOpenExecute(); });
    QObject::connect(w.actSepetSil, &QAction::triggered, page, [page] { page->actSepetSilExecute(); });
    QObject::connect(w.actSepetAltBosalt, &QAction::triggered, page, [page] { page->actSepetAltBosaltExecute(); });
    QObject::connect(w.ackSepetSecim, &QAction::triggered, page, [page] { page->ackSepetSecimExecute(); });
    QObject::connect(w.ackTumSepetSecim, &QAction::triggered, page, [page] { page->ackTumSepetSecimExecute(); });
    QObject::connect(w.ackMusteriSepetSecim, &QAction::triggered, page,
                     [page] { page->ackMusteriSepetSecimExecute(); });
    // The buttons only trigger the window's actions, so the order and delete logic and its enabled
    // state stay on the actions.
    QObject::connect(page->btnHemenGonder, &QPushButton::clicked, w.actHemenSiparis, &QAction::trigger);
    QObject::connect(page->btnSepetSil, &QPushButton::clicked, w.actSepetSil, &QAction::trigger);
    // The buttons are enabled as their actions are.
    for (auto [action, button] : {std::pair{w.actHemenSiparis, page->btnHemenGonder}, std::pair{w.actSepetSil, page->btnSepetSil}}) {
        // QAction::changed fires only on later changes, so the current state is copied once here.
        button->setEnabled(action->isEnabled());
        QObject::connect(action, &QAction::changed, button, [action, button] { button->setEnabled(action->isEnabled()); });
    }

    // tabSepetShow / tabSepetHide follow the work area's current page.
    auto previous = std::make_shared<QPointer<QWidget>>(w.pgcWorkArea->currentWidget());
    QObject::connect(w.pgcWorkArea, &QStackedWidget::currentChanged, page, [win, page, previous](int) {
        if (!win)
            return;
        QWidget *current = win->pgcWorkArea->currentWidget();
        QWidget *before = *previous;
        *previous = current;
        // Example: going from tabSepet to tabArama calls only tabSepetHide, and going from
        // tabArama to tabSepet calls only tabSepetShow.
        if (before == win->tabSepet && current != win->tabSepet)
            page->tabSepetHide();
        if (current == win->tabSepet && before != win->tabSepet)
            page->tabSepetShow();
    });

    w.hooks.basketCount = [page] {
        // The count always covers all baskets, and the page keeps the "all" scope afterwards.
        page->setScopeAll(true);
        page->reopen();
        return page->rowCount();
    };
    w.hooks.reopenBasket = [page] { page->reopen(); };
}
