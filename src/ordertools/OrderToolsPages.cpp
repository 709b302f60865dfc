/*
 * Opens the order-tool windows and builds two sheets of the main window. Each function in
 * OrderToolsWindows builds its dialog on the stack, over the given parent or, when that is null,
 * over dialogHost(). It may prefill the dialog with a customer, then runs it modally. The robot
 * window is the exception: it is created with new, shown and returned. OrderToolsSeam passes each
 * request on to those functions with the database its m_db callback returns at the time of the
 * call. IslemlerPage only lays out four buttons. BekleyenIrsaliyelerPage fills its grid from the
 * server when "Yenile" is clicked and hands the focused row to hooks.showNote on a double click or
 * Enter.
 */
#include "ordertools/OrderToolsPages.h"

#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "db/Db.h"
#include "ordertools/OpenOrderLines.h"
#include "ordertools/OrderToolsSql.h"
#include "ordertools/TfrmRobot.h"
#include "ordertools/TfrmSiparisBirlestirme.h"
#include "ordertools/TfrmSiparisKapatma.h"
#include "ordertools/TfrmSiparisKilit.h"
#include "widgets/DataGrid.h"
#include "widgets/GridExport.h"
#include "widgets/ModalDialogs.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace OrderToolsWindows {

void siparisKapatma(QWidget *parent, Db &db, const QString &cariKodu, bool bakiyeIslem)
{
    // The window lives in this stack frame and is destroyed when the function returns, so runModal
    // must finish its work before then.
    TfrmSiparisKapatma frm(db, parent ? parent : dialogHost());
    // An empty customer code skips prefill, and the window opens with blank boxes; bakiyeIslem has
    // an effect only together with a code.
    if (!cariKodu.isEmpty())
        frm.prefill(cariKodu, bakiyeIslem);
    runModal(frm);
}

void markaSiparisKapatma(QWidget *parent, Db &db)
{
    TfrmMarkaSiparisKapatma frm(db, parent ? parent : dialogHost());
    runModal(frm);
}

void siparisBirlestirme(QWidget *parent, Db &db, const QString &cariKodu, bool bakiyeIslem)
{
    // Held until the function returns, so it covers the whole runModal call; while it exists no
    // dimming backdrop is shown for this window.
    ModalHooksDetached noDimming;
    TfrmSiparisBirlestirme frm(db, parent ? parent : dialogHost());
    if (!cariKodu.isEmpty())
        frm.prefill(cariKodu, bakiyeIslem);
    runModal(frm);
}

void siparisKilit(QWidget *parent, Db &db, int siparisNo)
{
    TfrmSiparisKilit frm(db, siparisNo, parent ? parent : dialogHost());
    runModal(frm);
}

QWidget *robot(QWidget *parent, Db &db)
{
    // There is no dialogHost() fallback here: with a null parent the window becomes top-level. It
    // is shown without a modal run, and the caller gets the pointer.
    auto *frm = new TfrmRobot(db, parent);
    frm->show();
    return frm;
}

} // namespace OrderToolsWindows

void OrderToolsSeam::mergeOrders(QWidget *parent, const QString &cariKodu)
{
    // m_db() is called on each request, so every window uses whatever database the callback
    // returns at that moment. Merging runs with bakiyeIslem false here and true in
    // shipBalanceRequests.
    OrderToolsWindows::siparisBirlestirme(parent, m_db(), cariKodu, false);
}

void OrderToolsSeam::lockOrder(QWidget *parent, int siparisNo)
{
    OrderToolsWindows::siparisKilit(parent, m_db(), siparisNo);
}

void OrderToolsSeam::closeBalanceRequests(QWidget *parent, const QString &cariKodu)
{
    // Prefilled with the "Sipariş Bakiye İşlemleri" box ticked, so the list comes from the balance
    // operations instead of the plain customer orders.
    OrderToolsWindows::siparisKapatma(parent, m_db(), cariKodu, true);
}

void OrderToolsSeam::shipBalanceRequests(QWidget *parent, const QString &cariKodu)
{
    OrderToolsWindows::siparisBirlestirme(parent, m_db(), cariKodu, true);
}

// The parent is not used; the confirmation and message dialogs are opened without it.
bool OrderToolsSeam::closeBalanceOperations(QWidget *, const QList<qint64> &incKeyNos)
{
    // An empty key list returns false at once, without asking the user anything.
    if (incKeyNos.isEmpty())
        return false;
    if (!AskConfirmation(QStringLiteral("Sipariş Bakiye İşlemleri Kapatılacak Eminmisiniz..")))
        return false;
    // The closing is recorded under the current user's PlasiyerKodu; true is returned only after
    // both the confirmation and this call.
    OpenOrderLines::bakiyeIslemleriKapat(m_db(), incKeyNos, ProgramUser().PlasiyerKodu);
    ShowMessageDialog(QStringLiteral("İşlemler tamamlandı.."), MessageKind::Success);
    return true;
}

// ---------------------------------------------------------------- İşlemler

IslemlerPage::IslemlerPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("IslemlerPage"));
    auto *grid = new QGridLayout(this);
    // Every button gets the same 220×48 minimum size and shows its text only, with no icon.
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setMinimumSize(220, 48);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    btnSiparisKapatma = button("btnSiparisKapatma", QStringLiteral("Sipariş Kapatma"));
    btnMarkaSiparisKapatma = button("btnMarkaSiparisKapatma", QStringLiteral("Marka Bazında Sipariş Kapatma"));
    btnSipToIrs = button("btnSipToIrs", QStringLiteral("Sipariş İrsaliyeleştirme"));
    btnRobot = button("btnRobot", QStringLiteral("Robot Kelime Kayıtları"));
    grid->addWidget(btnSiparisKapatma, 0, 0);
    grid->addWidget(btnMarkaSiparisKapatma, 0, 1);
    grid->addWidget(btnSipToIrs, 1, 0);
    grid->addWidget(btnRobot, 1, 1);
    // The empty stretching column 2 and row 2 take up the spare room, which keeps the 2×2 block of
    // buttons in the top-left corner.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
}

// ---------------------------------------------------------------- Bekleyen İrsaliyeler

BekleyenIrsaliyelerPage::BekleyenIrsaliyelerPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BekleyenIrsaliyelerPage"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    btnPlasiyerIrsaliye = new QToolButton(this);
    btnPlasiyerIrsaliye->setObjectName(QStringLiteral("btnPlasiyerIrsaliye"));
    btnPlasiyerIrsaliye->setText(QStringLiteral("Yenile"));
    bar->addWidget(btnPlasiyerIrsaliye);
    bar->addStretch();
    root->addLayout(bar);

    grdIrsaliyeView = new DataGrid(this);
    grdIrsaliyeView->setObjectName(QStringLiteral("grdIrsaliyeView"));
    // Each column is named grid name plus field, for example "grdIrsaliyeViewGENELTOPLAM". The
    // setFooter calls below find their columns by these names.
    auto column = [](const char *field, const QString &caption, int width, const QString &format = {}) {
        GridColumn c;
        c.field = QLatin1String(field);
        c.caption = caption;
        c.width = width;
        c.displayFormat = format;
        c.name = QStringLiteral("grdIrsaliyeView") + QLatin1String(field);
        // No cell alignment is set, so the grid's own default applies; only the header is centred.
        c.alignment = std::nullopt;
        c.headerAlignment = Qt::AlignCenter;
        return c;
    };
    grdIrsaliyeView->setColumns({column("TARIH", QStringLiteral("Tarih"), 100, QStringLiteral("date")),
        column("FATIRS_NO", QStringLiteral("Belge No"), 100), column("ACIK4", QStringLiteral("Sevk Tipi"), 200),
        column("CARI_KODU", QStringLiteral("Cari Kod"), 140), column("CARI_ISIM", QStringLiteral("Cari İsim"), 300),
        column("ACIKLAMA", QStringLiteral("Sevk No"), 60), column("FATKALEM_ADEDI", QStringLiteral("Kalem Adedi"), 50),
        column("GENELTOPLAM", QStringLiteral("Genel toplam"), 120, QStringLiteral(",0.00 TL;-,0.00 TL"))});
    grdIrsaliyeView->setFooter(
        QStringLiteral("grdIrsaliyeViewGENELTOPLAM"), FooterKind::Sum, QStringLiteral("'Toplam: '#,###.##"));
    // The count footer sits on the TARIH column and shows the number of rows in the list.
    grdIrsaliyeView->setFooter(
        QStringLiteral("grdIrsaliyeViewTARIH"), FooterKind::Count, QStringLiteral("'Adet: '#,###.##"));
    grdIrsaliyeView->setFooterVisible(true);
    grdIrsaliyeView->view()->setShowGrid(true);
    grdIrsaliyeView->view()->horizontalHeader()->setFixedHeight(35);
    grdIrsaliyeView->view()->verticalHeader()->setDefaultSectionSize(22);
    root->addWidget(grdIrsaliyeView, 1);

    // With ActionsContextMenu, the actions added to the grid make up its right-click menu, here
    // only the Excel export.
    grdIrsaliyeView->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *excel = new QAction(QStringLiteral("Excel'e Aktar"), grdIrsaliyeView);
    excel->setObjectName(QStringLiteral("actIrsaliyeExcel"));
    grdIrsaliyeView->addAction(excel);
    connect(excel, &QAction::triggered, this, [this] { ExportViewToExcel(*grdIrsaliyeView); });

    connect(btnPlasiyerIrsaliye, &QToolButton::clicked, this, [this] { btnPlasiyerIrsaliyeClick(); });
    // A double click and Enter both open the note of the current row.
    connect(grdIrsaliyeView, &DataGrid::cellDoubleClicked, this, [this] { grdIrsaliyeViewDblClick(); });
    connect(grdIrsaliyeView, &DataGrid::enterPressed, this, [this] { grdIrsaliyeViewDblClick(); });
}

void BekleyenIrsaliyelerPage::btnPlasiyerIrsaliyeClick()
{
    // A missing hook and an inactive session both return silently, and the grid keeps what it
    // showed before.
    if (!hooks.sessionActive || !hooks.sessionActive())
        return;
    const QString plasiyer = ProgramUser().CariPlasiyerKodu;
    Params p;
    // with no code of his own the parameter stays without a value
    p.set(QStringLiteral("PLASIYERKODU"), plasiyer.isEmpty() ? QVariant() : QVariant(plasiyer));
    // The grid's whole record set is replaced on each refresh; nothing is read until this button
    // is clicked.
    grdIrsaliyeView->setRecordSet(hooks.db().open(SqlPlasiyerIrsaliye, p));
}

void BekleyenIrsaliyelerPage::grdIrsaliyeViewDblClick()
{
    // A row below 0 means no row is focused. Without a showNote hook a double click does nothing.
    const int row = grdIrsaliyeView->currentRow();
    const RecordSet &rs = grdIrsaliyeView->recordSet();
    if (row < 0 || rs.isEmpty() || !hooks.showNote)
        return;
    // Columns are looked up by name, so the order of the columns in the statement does not matter.
    hooks.showNote({rs.text(row, rs.columnIndex(u"FATIRS_NO")), rs.text(row, rs.columnIndex(u"CARI_KODU")),
        rs.dateTime(row, rs.columnIndex(u"TARIH")), rs.text(row, rs.columnIndex(u"CARI_ISIM"))});
}
