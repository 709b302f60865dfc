/*
 * Opens the catalogue's relation windows and feeds their choices back into the search page. The
 * page is held as a reference to a pointer, so each call uses whatever page the owner holds at
 * that moment. The database comes from a function that is called as each dialog is made, and
 * dialogs with no parent go to dialogHost().
 */
#include "catalogue/CatalogueRelationsWindows.h"

#include "catalogue/SearchPage.h"
#include "catalogue/StokHareket.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "widgets/Browser.h"
#include "widgets/DataGrid.h"
#include "widgets/ModalDialogs.h"

#include <QComboBox>
#include <QLineEdit>

CatalogueRelationsWindows::CatalogueRelationsWindows(
    std::function<Db &()> db, const ProgramSeams &seams, SearchPage *const &search, TfrmTamamlayici::Lookups lookups)
    : m_db(std::move(db))
    , m_seams(seams)
    , m_search(search)
    , m_lookups(std::move(lookups))
{}

void CatalogueRelationsWindows::showEquivalents(QWidget *parent, const QString &muadilKod)
{
    const TProperties *p = sessionState().Properties;
    // With the equivalents setting on, the orders seam takes over and the search page is left
    // untouched; a message is shown when that seam is unavailable.
    if (p && p->MuadilUygulama) {
        if (m_seams.orders->available())
            m_seams.orders->orderEquivalents(parent, muadilKod);
        else
            ShowMessageDialog(QStringLiteral("Muadil sipariş ekranı henüz kullanılamıyor."), MessageKind::Attention);
        return;
    }
    // Drill-down: the group's members in the result grid, kept out of the history.
    SearchPage *search = m_search;
    // Clear, set the equivalents filter, search, then empty the field again, so the filter does
    // not carry over into the user's next search.
    search->actTemizleExecute();
    search->edtMuadil->setText(muadilKod);
    search->actBulExecute();
    search->edtMuadil->clear();
}

void CatalogueRelationsWindows::showComplementary(QWidget *parent, const QString &stokKodu)
{
    SearchPage *search = m_search;
    TfrmTamamlayiciUrun dlg(
        m_db(), stokKodu,
        [search](const QString &codes) {
            search->actTemizleExecute();
            search->edtTamamlayici->setText(codes);
            search->actBulExecute();
            search->edtTamamlayici->clear();
        },
        parent ? parent : dialogHost());
    runModal(dlg);
}

void CatalogueRelationsWindows::showSupplierList(QWidget *parent)
{
    TfrmTedarikci dlg(m_db(), parent ? parent : dialogHost());
    // Cancelling or an empty choice leaves the brand box unchanged.
    if (runModal(dlg) != QDialog::Accepted || dlg.chosen().isEmpty())
        return;
    QComboBox *marka = m_search->cmbMarka;
    // A brand listed exactly is selected; any other text is written into the box's edit field.
    const int i = marka->findText(dlg.chosen());
    if (i >= 0)
        marka->setCurrentIndex(i);
    else
        marka->setEditText(dlg.chosen());
}

QString CatalogueRelationsWindows::stockName(const QString &stokKodu) const
{
    const DataGrid *grid = m_search ? m_search->grdArama : nullptr;
    if (grid && grid->currentRow() >= 0) {
        const RecordSet &rs = grid->recordSet();
        // The name is known only when the grid's current row holds this same stock code; otherwise
        // the movement windows get an empty name.
        if (rs.text(grid->currentRow(), rs.columnIndex(u"stok_kodu")) == stokKodu)
            return rs.text(grid->currentRow(), rs.columnIndex(u"stok_adi"));
    }
    return {};
}

void CatalogueRelationsWindows::showStockMovements(QWidget *parent, const QString &stokKodu)
{
    TfrmTumStokHareket dlg(m_db(), stokKodu, stockName(stokKodu), parent ? parent : dialogHost(), connection);
    runModal(dlg);
}

void CatalogueRelationsWindows::showCustomerStockMovements(QWidget *parent, const QString &stokKodu)
{
    TfrmStokHareket dlg(m_db(), stokKodu, stockName(stokKodu), parent ? parent : dialogHost(), connection);
    runModal(dlg);
}

void CatalogueRelationsWindows::startWebCache()
{
    clearBrowserCache();
}

void CatalogueRelationsWindows::defineEquivalents(QWidget *parent)
{
    TfrmStokMuadil dlg(m_db(), parent ? parent : dialogHost());
    runModal(dlg);
}

void CatalogueRelationsWindows::defineComplementary(QWidget *parent)
{
    TfrmTamamlayici dlg(m_db(), m_lookups, parent ? parent : dialogHost());
    runModal(dlg);
}
