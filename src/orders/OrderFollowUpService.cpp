/*
 * Implements the order follow-up interface by opening the balance, equivalents and watch-list
 * dialogs on the window's connection and the session's customer. Every dialog goes through run, so
 * a run hook can answer them without a modal loop. checkWatchList pauses the hourly timer through
 * the hooks while it works.
 */
#include "orders/OrderFollowUpService.h"

#include "core/Guard.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "orders/OrderPages.h"
#include "widgets/ModalDialogs.h"

// m_pages refers to the owner's pointer, so a pages object assigned after construction is seen,
// and a null one is tolerated.
OrderFollowUpService::OrderFollowUpService(const ProgramSeams &seams, OrderPages *const &pages, Hooks hooks)
    : m_seams(seams)
    , m_pages(pages)
    , m_hooks(std::move(hooks))
{}

int OrderFollowUpService::run(QDialog &dlg)
{
    return m_hooks.run ? m_hooks.run(dlg) : runModal(dlg);
}

bool OrderFollowUpService::fetchOrderBalances()
{
    return m_pages && m_pages->btnSiparisGetirClick();
}

void OrderFollowUpService::showStockOrderBalances(QWidget *parent, const QString &stokKodu)
{
    if (stokKodu.isEmpty())
        return;
    TfrmMusteriSiparis dlg(m_hooks.db(), stokKodu, parent ? parent : dialogHost());
    run(dlg);
}

void OrderFollowUpService::showCustomerOrderBalances(QWidget *parent, const QString &)
{
    // The stock code argument is unused; the window always shows the session customer's balances.
    TfrmMusteriSiparisCari dlg(m_hooks.db(), ProgramUser().CariKodu, parent ? parent : dialogHost());
    run(dlg);
}

void OrderFollowUpService::orderEquivalents(QWidget *parent, const QString &muadilKod, const DataGrid *from)
{
    TfrmMuadilSiparis::Options o =
        m_hooks.equivalentsView ? m_hooks.equivalentsView(from) : TfrmMuadilSiparis::Options();
    // QString::toInt gives 0 for a code that is not a number.
    o.fMuadilID = muadilKod.toInt();
    TfrmMuadilSiparis dlg(m_hooks.db(), m_seams, o, parent ? parent : dialogHost());
    // The basket is reopened only when the dialog was accepted.
    if (run(dlg) == QDialog::Accepted && m_seams.basket)
        m_seams.basket->reopen();
}

void OrderFollowUpService::addToWatchList(QWidget *parent, const QString &stokKodu, const QString &stokAdi)
{
    if (stokKodu.isEmpty())
        return;
    TfrmTakipListesiEkle dlg(m_hooks.db(), ProgramUser().CariKodu, stokKodu, stokAdi, parent ? parent : dialogHost());
    run(dlg);
}

void OrderFollowUpService::checkWatchList()
{
    if (m_hooks.stopTimer)
        m_hooks.stopTimer();
    if (!sessionState().SessionActive)
        return;
    bool ok = false;
    try {
        TfrmTakipListesi dlg(m_hooks.db(), ProgramUser().CariKodu, dialogHost());
        if (dlg.hasRows())
            run(dlg);
        ok = true;
    } catch (...) {
        // the check stays quiet (logged only); the next "Takip Listesi Denetle" tries again
        handleGuarded(nullptr, std::current_exception(), true);
    }
    // With no active session, or after an error, the timer is left stopped.
    if (ok && m_hooks.startTimer)
        m_hooks.startTimer();
}
