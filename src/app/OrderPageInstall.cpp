/*
 * Installs order placement and the approval queue into the main window. environmentOf fills an
 * OrderEnvironment with lambdas that read the basket tab. Each uses the TBasketPage when its
 * header exists and a page is found, and otherwise uses named child widgets and the ap_Sepet
 * procedure. The placement lives in a holder QObject parented to the window and found again by
 * object name, which also makes a second installOrderPages call return early. The approval queue
 * page goes onto tabSiparisOnay, and tmrSiparisOnay refreshes it.
 */
#include "app/OrderPageInstall.h"

#include "app/ServerSettings.h"
#include "app/TfrmListeMain.h"
#include "basket/OrderPlacement.h"
#include "basket/TFrmSiparisDetay.h"
#include "basket/TSiparisOnayPage.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "data/TDataListeModul.h"
#include "db/Db.h"
#include "widgets/WidgetPrompter.h"

#if __has_include("basket/TBasketPage.h")
#include "basket/TBasketPage.h"
// A compile-time switch: every use of TBasketPage below is built only when its header is
// available.
#define BAYI_HAVE_BASKET_PAGE 1
#endif

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Keeps the order placement alive as long as the window.
class OrderPlacementHolder : public QObject
{
public:
    OrderPlacementHolder(OrderEnvironment env, QObject *parent) : QObject(parent), placement(std::move(env))
    {
        // orderPlacement() finds the holder by this exact name.
        setObjectName(QStringLiteral("OrderPlacementHolder"));
    }
    OrderPlacement placement;
};

QWidget *basketNote(TfrmListeMain &w)
{
    // Null when the basket tab or its edtNot is absent.
    return w.tabSepet ? w.tabSepet->findChild<QWidget *>(QStringLiteral("edtNot")) : nullptr;
}

QString noteText(QWidget *edit)
{
    // Tried as plain text edit, then rich text, then line edit; a null or other widget gives an
    // empty string.
    if (auto *e = qobject_cast<QPlainTextEdit *>(edit))
        return e->toPlainText();
    if (auto *e = qobject_cast<QTextEdit *>(edit))
        return e->toPlainText();
    if (auto *e = qobject_cast<QLineEdit *>(edit))
        return e->text();
    return QString();
}

void clearNoteText(QWidget *edit)
{
    if (auto *e = qobject_cast<QPlainTextEdit *>(edit))
        e->clear();
    else if (auto *e = qobject_cast<QTextEdit *>(edit))
        e->clear();
    else if (auto *e = qobject_cast<QLineEdit *>(edit))
        e->clear();
}

// Scope "Tüm Sepet" chosen in the basket tab's rdoSepet.
bool scopeAllFromControls(TfrmListeMain &w)
{
#ifdef BAYI_HAVE_BASKET_PAGE
    // A present basket page decides the scope; the radio group is read only without one.
    if (auto *page = w.findChild<TBasketPage *>())
        return page->scopeAll();
#endif
    QWidget *group = w.tabSepet ? w.tabSepet->findChild<QWidget *>(QStringLiteral("rdoSepet")) : nullptr;
    if (!group)
        return false;
    // The first checked button decides: "Tüm Sepet" gives true, any other label false, and no
    // checked button gives false.
    for (const QRadioButton *item : group->findChildren<QRadioButton *>())
        if (item->isChecked())
            return item->text() == QStringLiteral("Tüm Sepet");
    return false;
}

// Grand total of the ticked lines of the scope, as the basket query gives it.
double basketGrandTotal(Db &db, bool scopeAll)
{
    const TProgramUser &user = ProgramUser();
    ProcParams p;
    // The parameter names and types must match the ap_Sepet procedure's; TUMU selects all baskets
    // instead of the user's own.
    p.addIn(QStringLiteral("@CARIKOD"), user.CariKodu, QMetaType::QString)
        .addIn(QStringLiteral("@PLASIYERMI"), user.Plasiyermi, QMetaType::QString)
        .addIn(QStringLiteral("@PLASIYERKODU"), user.PlasiyerKodu, QMetaType::QString)
        .addIn(QStringLiteral("@TERMINALNO"), user.TerninalNo, QMetaType::Int)
        .addIn(QStringLiteral("@TUMU"), scopeAll, QMetaType::Bool)
        .addOut(QStringLiteral("@BRUTTUTAR"), QMetaType::Double)
        .addOut(QStringLiteral("@SATIRISK"), QMetaType::Double)
        .addOut(QStringLiteral("@TOPLAMISK"), QMetaType::Double)
        .addOut(QStringLiteral("@KDV"), QMetaType::Double);
    db.callProc(QStringLiteral("ap_Sepet"), p, 90);
    // Example: BRUTTUTAR 1000, TOPLAMISK 100 and KDV 180 give 1000 - 100 + 180 = 1080.
    return p.value(u"BRUTTUTAR").toDouble() - p.value(u"TOPLAMISK").toDouble() + p.value(u"KDV").toDouble();
}

OrderEnvironment environmentOf(TfrmListeMain &w, const std::function<Db &()> &db)
{
    // A raw pointer is enough here: the holder that keeps these lambdas is a child of the window
    // and is destroyed with it.
    TfrmListeMain *win = &w;
    OrderEnvironment env;
    env.db = db;
#ifdef BAYI_HAVE_BASKET_PAGE
    env.postTicks = [win] {
        if (auto *page = win->findChild<TBasketPage *>())
            page->postTicks();
    };
#endif
    env.scopeAll = [win] { return scopeAllFromControls(*win); };
    // The open page's numGenelToplam is preferred; the procedure is asked only without a page.
    env.grandTotal = [win, db] {
#ifdef BAYI_HAVE_BASKET_PAGE
        if (auto *page = win->findChild<TBasketPage *>())
            return page->total(QStringLiteral("numGenelToplam"));
#endif
        return basketGrandTotal(db(), scopeAllFromControls(*win));
    };
#ifdef BAYI_HAVE_BASKET_PAGE
    // Without a page, a non-zero grand total counts as having rows.
    env.basketHasRows = [win, db] {
        if (auto *page = win->findChild<TBasketPage *>())
            return page->isOpen() && page->rowCount() > 0;
        return basketGrandTotal(db(), scopeAllFromControls(*win)) != 0;
    };
#endif
    env.note = [win] { return noteText(basketNote(*win)); };
    env.clearNote = [win] { clearNoteText(basketNote(*win)); };
    // In order: the page itself, the window's reopenBasket hook, and finally the actSepetOpen
    // action.
    env.reopenBasket = [win] {
#ifdef BAYI_HAVE_BASKET_PAGE
        if (auto *page = win->findChild<TBasketPage *>()) {
            page->reopen();
            return;
        }
#endif
        if (win->hooks.reopenBasket)
            win->hooks.reopenBasket();
        else
            win->actSepetOpen->trigger();
    };
    env.reloadCustomer = [win, db] {
        const TProgramUser &user = ProgramUser();
        // Reloads with the user's own terminal number, unlike the basket page's fixed 1.
        MusteriYukle(db(), *win, user.CariKodu, user.TerninalNo);
    };
    env.shippingLocation = [win]() -> std::optional<ShippingLocation> {
        // Empty when no shipping place is selected in rdoSevkiyatYeri, and the order then gets no
        // location.
        const auto yer = SelectedSevkiyatYeri(win->findChild<QGroupBox *>(QStringLiteral("rdoSevkiyatYeri")));
        if (!yer)
            return std::nullopt;
        return ShippingLocation{yer->caption, yer->value, yer->tag};
    };
    env.showPosPage = [win] {
        // The POS page skips its own payment request once.
        win->setProperty("PosOpenedByOrder", true);
        // The property is set before the page is shown, so the POS page reads it on that show.
        win->ShowPage(win->tabSanalPOS);
        // The inner tab and button are looked up by name and skipped when absent.
        if (auto *tabPos = win->pgcSanalPOS->findChild<QWidget *>(QStringLiteral("tabPos")))
            win->pgcSanalPOS->setCurrentWidget(tabPos);
        if (auto *btnPos = win->findChild<QToolButton *>(QStringLiteral("btnPos")))
            btnPos->click();
    };
    // No embedded POS browser: loadPosPage stays empty and the address opens
    // in the system browser.
    return env;
}

} // namespace

void ShowApprovalQueue(TfrmListeMain &w)
{
    w.ShowPage(w.tabSatisDestek);
    if (auto *page = w.pgcSatisDestek->findChild<QWidget *>(QStringLiteral("tabSiparisOnay")))
        w.pgcSatisDestek->setCurrentWidget(page);
}

void installOrderPages(TfrmListeMain &w)
{
    installOrderPages(w, []() -> Db & { return TDataListeModul::instance().dbSirket(); });
}

void installOrderPages(TfrmListeMain &w, std::function<Db &()> db)
{
    // An existing holder means the install already ran; returning keeps actHemenSiparis from
    // firing twice.
    if (orderPlacement(w))
        return;
    // The environment is built once here; its lambdas query the window again at each call.
    auto *holder = new OrderPlacementHolder(environmentOf(w, db), &w);
    QObject::connect(w.actHemenSiparis, &QAction::triggered, holder,
                     [holder] { holder->placement.actHemenSiparisExecute(); });

    QWidget *tab = w.pgcSatisDestek->findChild<QWidget *>(QStringLiteral("tabSiparisOnay"));
    auto *page = new TSiparisOnayPage(db, tab);
    // A margin-free layout is created only when the designer gave the tab none.
    if (!tab->layout()) {
        auto *layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    tab->layout()->addWidget(page);
    page->useOptionBoxes(w.findChild<QCheckBox *>(QStringLiteral("chkKilit")),
                         w.findChild<QCheckBox *>(QStringLiteral("chkMesaj")),
                         w.findChild<QCheckBox *>(QStringLiteral("chkSes")));
    // The page is the context, so the timer stops reaching it once the page is deleted.
    QObject::connect(w.tmrSiparisOnay, &QTimer::timeout, page, &TSiparisOnayPage::tmrSiparisOnayTimer);
    // "Sipariş Aç" / double-click: the order detail window; the list follows what it changed.
    QObject::connect(page, &TSiparisOnayPage::openOrderRequested, page, [page, db](int siparisNo) {
        // The list is refreshed only when the detail window reports a change.
        if (OpenSiparisDetay(page->window(), db(), siparisNo))
            page->tmrSiparisOnayTimer();
    });

    TfrmListeMain *win = &w;
    // Only a WidgetPrompter has desktop alerts; with another prompter the alert click stays
    // unconnected.
    if (auto *widgets = dynamic_cast<WidgetPrompter *>(&prompter()))
        QObject::connect(widgets, &WidgetPrompter::desktopAlertClicked, page, [win] { ShowApprovalQueue(*win); });
}

OrderPlacement *orderPlacement(TfrmListeMain &w)
{
    // Only direct children are searched, which matches where installOrderPages parents the holder.
    auto *holder = w.findChild<QObject *>(QStringLiteral("OrderPlacementHolder"), Qt::FindDirectChildrenOnly);
    // The static_cast relies on the holder being the only direct child with this object name.
    return holder ? &static_cast<OrderPlacementHolder *>(holder)->placement : nullptr;
}

TSiparisOnayPage *approvalQueuePage(TfrmListeMain &w)
{
    return w.findChild<TSiparisOnayPage *>();
}
