/*
 * Builds the order dialogs: a balance-operations window where each balance row gets an operation
 * and a note before OrderLogic checks and saves them, two read-only balance lists with footer
 * sums, a watch-list add window, a window listing arrived watch-list items that can be moved to
 * the basket, and an equivalent-stock window whose rows each have a quantity box and an add
 * button. Each dialog opens its rows from Db into a RecordSet and shows them in a QTableWidget or
 * a DataGrid. Where a QTableWidget is used, sorting stays off so grid row r is always record r;
 * reading back marks, stock codes and quantities depends on that. The helpers in the anonymous
 * namespace give the windows their shared buttons, read-only cells, date text and list-window
 * frame.
 */
#include "orders/OrderWindows.h"

#include "core/ColorValue.h"
#include "core/DisplayFormat.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "db/Db.h"
#include "orders/ListSheet.h"
#include "orders/OrderLogic.h"
#include "orders/OrdersSql.h"
#include "widgets/DataGrid.h"
#include "widgets/DataGridModel.h"
#include "widgets/Icons.h"
#include "widgets/Seams.h"
#include "widgets/StockIcons.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace OrdersSql;

namespace {

// Creates the button with the given parent, names it and appends it to the bar; the button is
// returned so the caller can connect its click.
QPushButton *addButton(QHBoxLayout *bar, QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    bar->addWidget(b);
    return b;
}

// The flags leave out Qt::ItemIsEditable, so the cell can be selected but never typed into; number
// right-aligns the text for numeric columns.
QTableWidgetItem *readOnlyItem(const QString &text, bool number = false)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A field missing from the record set gives an empty cell instead of a failed lookup; otherwise
// only the date part is shown as dd.MM.yyyy and any time part is dropped.
QString dateText(const RecordSet &rs, int row, QStringView field)
{
    const int c = rs.columnIndex(field);
    return c < 0 ? QString() : rs.dateTime(row, c).date().toString(QStringLiteral("dd.MM.yyyy"));
}

// A read-only list window: the grid with footer sums and "Tamam".
QPushButton *listWindow(QDialog *dlg, DataGrid *grid, const char *name, const QString &caption)
{
    // The dialog gets the caller's name and caption, a fixed starting size, and the grid taking
    // all spare height above a right-aligned "Tamam" bar.
    dlg->setObjectName(QLatin1String(name));
    dlg->setWindowTitle(caption);
    dlg->resize(860, 440);
    auto *layout = new QVBoxLayout(dlg);
    layout->addWidget(grid, 1);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    QPushButton *ok = addButton(bar, dlg, "btnTamam", QStringLiteral("Tamam"));
    ok->setDefault(true);
    layout->addLayout(bar);
    // Three ways out all call accept: the "Tamam" button, Enter in the grid and "Kapat" in the
    // context menu, so the caller cannot tell them apart and none counts as a rejection.
    QObject::connect(ok, &QPushButton::clicked, dlg, &QDialog::accept);
    QObject::connect(grid, &DataGrid::enterPressed, dlg, &QDialog::accept);
    auto *menu = new QMenu(dlg);
    QAction *close = menu->addAction(QStringLiteral("Kapat"));
    QObject::connect(close, &QAction::triggered, dlg, &QDialog::accept);
    // customContextMenuRequested gives the position relative to the view's viewport, so it is
    // mapped from the viewport to screen coordinates before the menu pops up there.
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid->view(), &QWidget::customContextMenuRequested, dlg,
        [menu, grid](const QPoint &pos) { menu->popup(grid->view()->viewport()->mapToGlobal(pos)); });
    return ok;
}

} // namespace

// ---------------------------------------------------------------- TfrmSiparisBakiyeIslem

TfrmSiparisBakiyeIslem::TfrmSiparisBakiyeIslem(Db &db, const RecordSet &balances, bool showBakiye, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_rows(balances)
{
    setObjectName(QStringLiteral("frmSiparisBakiyeIslem"));
    setWindowTitle(QStringLiteral("Sipariş Bakiye İşlemleri"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(1220, 480);
    auto *layout = new QVBoxLayout(this);

    // One table row per balance record and one column per entry of the column enum; the header
    // labels below must stay in the enum's order (Tarih through Aciklama) or cells land under the
    // wrong titles.
    grdBakiye = new QTableWidget(m_rows.recordCount(), ColumnCount, this);
    grdBakiye->setObjectName(QStringLiteral("grdBakiye"));
    grdBakiye->setHorizontalHeaderLabels({QStringLiteral("Tarih"), QStringLiteral("Sipariş No"),
        QStringLiteral("Stok Kodu"), QStringLiteral("Stok Adı"), QStringLiteral("Üretici Kodu"),
        QStringLiteral("Marka"), QStringLiteral("Durumu"), QStringLiteral("Bakiye"), QStringLiteral("Kalan Miktar"),
        QStringLiteral("İşlem"), QStringLiteral("Net Tutar"), QStringLiteral("Açıklama")});
    // With sorting off, table row r always shows record r; marksOf and setMark pair rows with
    // records by that index alone.
    grdBakiye->setSortingEnabled(false);
    grdBakiye->verticalHeader()->setVisible(false);
    // The stock balance column shows only when the caller asks for it, and net amount is filled
    // but always hidden; the marks take their amounts from the record set, not from these cells.
    grdBakiye->setColumnHidden(Bakiye, !showBakiye);
    grdBakiye->setColumnHidden(NetTutar, true);
    grdBakiye->horizontalHeader()->setStretchLastSection(true);
    const RecordSet &rs = m_rows;
    for (int r = 0; r < rs.recordCount(); ++r) {
        grdBakiye->setItem(r, Tarih, readOnlyItem(dateText(rs, r, u"sthar_tarih")));
        grdBakiye->setItem(r, SiparisNo, readOnlyItem(fieldText(rs, r, u"FISNO")));
        grdBakiye->setItem(r, StokKodu, readOnlyItem(fieldText(rs, r, u"stok_kodu")));
        grdBakiye->setItem(r, StokAdi, readOnlyItem(fieldText(rs, r, u"stok_adi")));
        grdBakiye->setItem(r, UreticiKodu, readOnlyItem(fieldText(rs, r, u"URETICI_KODU")));
        grdBakiye->setItem(r, Marka, readOnlyItem(fieldText(rs, r, u"MARKA")));
        // The state cell has no text, only the icon and tooltip chosen from stok_durum, so it
        // reads as a symbol with a hover explanation.
        auto *state = readOnlyItem(QString());
        state->setIcon(StockIcons::icon(fieldText(rs, r, u"stok_durum")));
        state->setToolTip(StockIcons::hint(fieldText(rs, r, u"stok_durum")));
        grdBakiye->setItem(r, Durumu, state);
        grdBakiye->setItem(
            r, Bakiye, readOnlyItem(FormatFloat(QStringLiteral(",0;-,0"), fieldReal(rs, r, u"STOK_BAKIYE")), true));
        grdBakiye->setItem(
            r, KalanMiktar, readOnlyItem(FormatFloat(QStringLiteral(",0;-,0"), fieldReal(rs, r, u"kalanmik")), true));
        grdBakiye->setItem(r, NetTutar, readOnlyItem(FormatFloat(kMoney, fieldReal(rs, r, u"NETTUTAR")), true));
        // The first, empty entry carries empty data and means "no operation"; the other two carry
        // "IPTAL" and "SEVK", and that data string, not the visible text, is what a mark's islem
        // receives.
        auto *islem = new QComboBox(grdBakiye);
        islem->setObjectName(QStringLiteral("cmbIslem%1").arg(r));
        islem->addItem(QString(), QString());
        islem->addItem(
            OrderColumns::operationIcon(QStringLiteral("IPTAL")), QStringLiteral("İptal Et"), QStringLiteral("IPTAL"));
        islem->addItem(
            OrderColumns::operationIcon(QStringLiteral("SEVK")), QStringLiteral("Sevk Et"), QStringLiteral("SEVK"));
        grdBakiye->setCellWidget(r, Islem, islem);
        // Every change of an operation recomputes the selection total; typing in the note box does
        // not.
        connect(islem, &QComboBox::currentIndexChanged, this, &TfrmSiparisBakiyeIslem::updateSum);
        auto *note = new QLineEdit(grdBakiye);
        note->setObjectName(QStringLiteral("edtAciklama%1").arg(r));
        // Notes are capped at 200 characters as they are typed.
        note->setMaxLength(200);
        grdBakiye->setCellWidget(r, Aciklama, note);
    }
    // Fixed widths for the operation, name and note columns are set after the contents pass so
    // that pass cannot overwrite them.
    grdBakiye->resizeColumnsToContents();
    grdBakiye->setColumnWidth(Islem, 110);
    grdBakiye->setColumnWidth(StokAdi, 170);
    grdBakiye->setColumnWidth(Aciklama, 220);
    layout->addWidget(grdBakiye, 1);

    auto *bar = new QHBoxLayout;
    lblSonuc = new QLabel(this);
    lblSonuc->setObjectName(QStringLiteral("lblSonuc"));
    bar->addWidget(lblSonuc);
    bar->addStretch();
    btnKaydet = addButton(bar, this, "btnKaydet", QStringLiteral("Kaydet"));
    btnIptal = addButton(bar, this, "btnIptal", QStringLiteral("İptal"));
    layout->addLayout(bar);
    connect(btnKaydet, &QPushButton::clicked, this, &TfrmSiparisBakiyeIslem::btnKaydetClick);
    connect(btnIptal, &QPushButton::clicked, this, &QDialog::reject);
    // Called once here so the result label already holds the text for "nothing selected" before
    // the first choice is made.
    updateSum();
}

// The row must exist in the grid. findData gives -1 when no entry carries islem, and max turns
// that into 0, the empty "no operation" entry; for example "SEVK" selects index 2 and an unknown
// string clears the choice. The note box is overwritten in both cases.
void TfrmSiparisBakiyeIslem::setMark(int row, const QString &islem, const QString &aciklama)
{
    auto *combo = qobject_cast<QComboBox *>(grdBakiye->cellWidget(row, Islem));
    combo->setCurrentIndex(std::max(0, combo->findData(islem)));
    qobject_cast<QLineEdit *>(grdBakiye->cellWidget(row, Aciklama))->setText(aciklama);
}

namespace {

// Produces one mark for every grid row, including rows left at "no operation" (islem empty),
// taking stock code, order number, remaining quantity and net amount from record r and the
// operation and note from the row's widgets.
QList<OrderLogic::BalanceMark> marksOf(const QTableWidget *grid, const RecordSet &rs)
{
    QList<OrderLogic::BalanceMark> marks;
    for (int r = 0; r < grid->rowCount(); ++r) {
        OrderLogic::BalanceMark m;
        m.stokKodu = fieldText(rs, r, u"stok_kodu");
        m.siparisNo = fieldText(rs, r, u"FISNO");
        m.kalanMiktar = fieldReal(rs, r, u"kalanmik");
        m.netTutar = fieldReal(rs, r, u"NETTUTAR");
        m.islem =
            qobject_cast<QComboBox *>(grid->cellWidget(r, TfrmSiparisBakiyeIslem::Islem))->currentData().toString();
        m.aciklama = qobject_cast<QLineEdit *>(grid->cellWidget(r, TfrmSiparisBakiyeIslem::Aciklama))->text();
        marks << m;
    }
    return marks;
}

} // namespace

// The total is rebuilt from all rows each time, so it never drifts from what the combos show.
void TfrmSiparisBakiyeIslem::updateSum()
{
    lblSonuc->setText(OrderLogic::selectedAmountText(marksOf(grdBakiye, m_rows)));
}

// Steps run in order: collect marks, refuse with the error text if any, ask for confirmation, save
// with the current user and today's date, then accept. A refusal or a declined confirmation
// returns before accept, leaving the window open with every choice and note intact.
void TfrmSiparisBakiyeIslem::btnKaydetClick()
{
    const QList<OrderLogic::BalanceMark> marks = marksOf(grdBakiye, m_rows);
    const QString error = OrderLogic::marksError(marks);
    if (!error.isEmpty()) {
        ShowMessageDialog(error, MessageKind::Attention);
        return;
    }
    if (!AskConfirmation(QStringLiteral("Sipariş Bakiye İşlemleri kaydedilecek eminmisiniz?.")))
        return;
    OrderLogic::saveMarks(m_db, ProgramUser(), marks, QDate::currentDate());
    accept();
}

// ---------------------------------------------------------------- balance windows

TfrmMusteriSiparis::TfrmMusteriSiparis(Db &db, const QString &stokKodu, QWidget *parent)
    : QDialog(parent)
    , fStokKodu(stokKodu)
{
    using namespace OrderColumns;
    // Column keys are the grid name followed by the field name, and footers are keyed the same
    // way, e.g. the remaining-quantity sum is "grdMusteriSiparisKALANMIK"; columns must be set
    // before their footers.
    grdMusteriSiparis = new DataGrid(this);
    grdMusteriSiparis->setObjectName(QStringLiteral("grdMusteriSiparis"));
    const QString g = QStringLiteral("grdMusteriSiparis");
    grdMusteriSiparis->setColumns(
        {column(g, QStringLiteral("STHAR_TARIH"), QStringLiteral("Tarih"), 80, {}, GridColumn::Kind::Date),
            column(g, QStringLiteral("FISNO"), QStringLiteral("Fiş No"), 130),
            column(g, QStringLiteral("STOK_KODU"), QStringLiteral("Stok Kodu"), 110),
            column(g, QStringLiteral("CARI_ISIM"), QStringLiteral("Cari İsim"), 240),
            column(g, QStringLiteral("STHAR_GCMIK"), QStringLiteral("Sipariş Miktarı"), 90, kWhole),
            column(g, QStringLiteral("TESLIMMIK"), QStringLiteral("Teslim Miktarı"), 90, kWhole),
            column(g, QStringLiteral("KALANMIK"), QStringLiteral("Kalan Miktar"), 90, kWhole)});
    for (const char *f : {"STHAR_GCMIK", "TESLIMMIK", "KALANMIK"})
        grdMusteriSiparis->setFooter(g + QLatin1String(f), FooterKind::Sum);
    grdMusteriSiparis->setFooterVisible(true);
    // The frame is built before the data is loaded, so the grid already sits in its layout when
    // the records arrive.
    btnTamam = listWindow(this, grdMusteriSiparis, "frmMusteriSiparis", QStringLiteral("Müşteri Sipariş Bakiyeleri"));
    // The list is the order balance of the one stock code passed in; the window never reloads it.
    grdMusteriSiparis->setRecordSet(
        db.open(SqlStokMusteriSiparis, {{QStringLiteral("STOKKODU"), stokKodu}, {QStringLiteral("SUBEKODU"), 0}}));
}

TfrmMusteriSiparisCari::TfrmMusteriSiparisCari(Db &db, const QString &cariKodu, QWidget *parent) : QDialog(parent)
{
    using namespace OrderColumns;
    // Same pattern as the stock-based window, with customer-oriented columns and sums on ordered,
    // sent and remaining quantities.
    grdMusteriSiparisCari = new DataGrid(this);
    grdMusteriSiparisCari->setObjectName(QStringLiteral("grdMusteriSiparisCari"));
    const QString g = QStringLiteral("grdMusteriSiparisCari");
    grdMusteriSiparisCari->setColumns(
        {column(g, QStringLiteral("sthar_tarih"), QStringLiteral("Tarihi"), 80, {}, GridColumn::Kind::Date),
            column(g, QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 110),
            column(g, QStringLiteral("stok_Adi"), QStringLiteral("Stok Adı"), 260),
            column(g, QStringLiteral("STHAR_GCMIK"), QStringLiteral("Sipariş Miktarı"), 90, kWhole),
            column(g, QStringLiteral("TESLIMMIK"), QStringLiteral("Gönderilen Miktar"), 100, kWhole),
            column(g, QStringLiteral("KALANMIK"), QStringLiteral("Kalan Miktar"), 90, kWhole)});
    for (const char *f : {"STHAR_GCMIK", "TESLIMMIK", "KALANMIK"})
        grdMusteriSiparisCari->setFooter(g + QLatin1String(f), FooterKind::Sum);
    grdMusteriSiparisCari->setFooterVisible(true);
    btnTamam = listWindow(
        this, grdMusteriSiparisCari, "frmMusteriSiparisCari", QStringLiteral("Müşteri bazında sipariş bakiyeleri"));
    // The date bounds are fixed and wide instead of coming from a period control, so every open
    // order of the customer is listed.
    grdMusteriSiparisCari->setRecordSet(db.open(SqlMSiparisBak,
        {{QStringLiteral("CARKODS"), cariKodu}, {QStringLiteral("ILKTARIH"), QDate(1900, 1, 1)},
            {QStringLiteral("SONTARIH"), QDate(2050, 12, 31)}}));
}

// ---------------------------------------------------------------- watch list

TfrmTakipListesiEkle::TfrmTakipListesiEkle(
    Db &db, const QString &cariKodu, const QString &stokKodu, const QString &stokAdi, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_cari(cariKodu)
{
    setObjectName(QStringLiteral("frmTakipListesiEkle"));
    setWindowTitle(QStringLiteral("Takip Listesine Ekle"));
    setMinimumWidth(440);
    auto *layout = new QVBoxLayout(this);
    auto *grp = new QGroupBox(QStringLiteral("Ürün Bilgileri"), this);
    auto *form = new QFormLayout(grp);
    // Code and name come from the caller and are read-only with no focus, so the quantity is the
    // only thing the user can change.
    edtStokKodu = new QLineEdit(stokKodu, grp);
    edtStokKodu->setObjectName(QStringLiteral("edtStokKodu"));
    edtStokAdi = new QLineEdit(stokAdi, grp);
    edtStokAdi->setObjectName(QStringLiteral("edtStokAdi"));
    for (QLineEdit *e : {edtStokKodu, edtStokAdi}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    form->addRow(QStringLiteral("Stok Kodu"), edtStokKodu);
    form->addRow(QStringLiteral("Stok Adı"), edtStokAdi);
    layout->addWidget(grp);
    auto *qty = new QFormLayout;
    edtMiktar = new QLineEdit(this);
    edtMiktar->setObjectName(QStringLiteral("edtMiktar"));
    edtMiktar->setAlignment(Qt::AlignRight);
    qty->addRow(QStringLiteral("Sipariş Miktarı"), edtMiktar);
    layout->addLayout(qty);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnEkle = addButton(bar, this, "btnEkle", QStringLiteral("Takibe Ekle"));
    btnEkle->setDefault(true);
    btnIptal = addButton(bar, this, "btnIptal", QStringLiteral("İptal"));
    layout->addLayout(bar);
    connect(btnEkle, &QPushButton::clicked, this, &TfrmTakipListesiEkle::btnEkleClick);
    connect(btnIptal, &QPushButton::clicked, this, &QDialog::reject);
    // Focus goes straight to the quantity box so the user can type at once.
    edtMiktar->setFocus();
}

void TfrmTakipListesiEkle::btnEkleClick()
{
    // Text or a negative number is refused and the window stays, so nothing typed is lost.
    const QString t = edtMiktar->text().trimmed();
    // Examples: "abc" fails to parse and "-3" parses below zero, so both are refused; "" skips the
    // check and, with ok false, is passed on as 0.0; "5" is passed on as 5.0.
    bool ok = false;
    const qlonglong q = t.toLongLong(&ok);
    if (!t.isEmpty() && (!ok || q < 0)) {
        ShowMessageDialog(*WatchList::quantityError(t), MessageKind::Attention);
        edtMiktar->setFocus();
        edtMiktar->selectAll();
        return;
    }
    // An empty box or 0 adds nothing; the window closes after saying so.
    switch (WatchList::add(m_db, m_cari, edtStokKodu->text(), ok ? double(q) : 0.0)) {
    // Every result reaches accept below, so the window closes even when nothing was added; only a
    // parse refusal above keeps it open.
    case WatchList::AddResult::AlreadyWatched:
        ShowMessageDialog(QStringLiteral("Daha önce Takip listesine eklemişsiniz."), MessageKind::Attention);
        break;
    case WatchList::AddResult::NothingAdded:
        ShowMessageDialog(*WatchList::quantityError(QStringLiteral("0")), MessageKind::Attention);
        break;
    case WatchList::AddResult::Added:
        break;
    }
    accept();
}

TfrmTakipListesi::TfrmTakipListesi(Db &db, const QString &cariKodu, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_cari(cariKodu)
{
    using namespace OrderColumns;
    setObjectName(QStringLiteral("frmTakipListesi"));
    setWindowTitle(QStringLiteral("Takip Listesi Gelenler"));
    resize(820, 380);
    auto *layout = new QVBoxLayout(this);
    grdTakipListesi = new DataGrid(this);
    grdTakipListesi->setObjectName(QStringLiteral("grdTakipListesi"));
    const QString g = QStringLiteral("grdTakipListesi");
    // The tick column is the only editable column and comes last; it is built apart because its
    // check-box and editable flags are set after the shared column helper.
    GridColumn onay = column(g, QStringLiteral("onay"), QStringLiteral("Onay"), 50);
    onay.checkBox = true;
    onay.editable = true;
    grdTakipListesi->setColumns({column(g, QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 110),
        column(g, QStringLiteral("stok_Adi"), QStringLiteral("Stok Adı"), 240),
        column(g, QStringLiteral("MARKA"), QStringLiteral("Marka"), 90),
        column(g, QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu"), 110),
        column(g, QStringLiteral("miktar"), QStringLiteral("Miktar"), 70, kMoney),
        stockState(g, QStringLiteral("stok_durum"), QStringLiteral("Stok Durumu")), onay});
    layout->addWidget(grdTakipListesi, 1);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnSepeteEkle = addButton(bar, this, "btnSepeteEkle", QStringLiteral("Sepete Ekle"));
    btnSepeteEkle->setIcon(bayiIcon(QStringLiteral("sepet")));
    btnVazgec = addButton(bar, this, "btnVazgec", QStringLiteral("Vazgeç"));
    layout->addLayout(bar);
    connect(btnSepeteEkle, &QPushButton::clicked, this, &TfrmTakipListesi::btnSepeteEkleClick);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    // a changed tick is written back at once
    connect(grdTakipListesi, &DataGrid::checkToggled, this, [this](int row, const QString &, bool checked) {
        // The changed row is keyed by its inckeyno read from the grid's record set, and the tick
        // is written to the database as soon as it toggles, not when the window closes.
        WatchList::setTick(
            m_db, grdTakipListesi->recordSet().integer64(row, grdTakipListesi->recordSet().col(u"inckeyno")), checked);
    });
    // The arrived items are loaded once here; reload can be called again to refresh the same
    // customer's list.
    reload();
}

void TfrmTakipListesi::reload()
{
    grdTakipListesi->setRecordSet(WatchList::arrived(m_db, m_cari));
}

// True when the arrived list holds at least one row.
bool TfrmTakipListesi::hasRows() const
{
    return grdTakipListesi->rowCount() > 0;
}

// The row given is a record row; viewRow converts it to the row the model shows, since the
// displayed order can differ. The column is found by its full key, grid name plus "onay".
void TfrmTakipListesi::setTick(int row, bool ticked)
{
    const QModelIndex idx = grdTakipListesi->model()->index(
        grdTakipListesi->model()->viewRow(row), grdTakipListesi->columnIndex(QStringLiteral("grdTakipListesionay")));
    grdTakipListesi->model()->setData(idx, ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// Ticks are read from the record set's onay field, and each ticked row becomes an entry of its
// inckeyno, stock code and quantity.
void TfrmTakipListesi::btnSepeteEkleClick()
{
    const RecordSet &rs = grdTakipListesi->recordSet();
    QList<WatchList::Entry> ticked;
    for (int r = 0; r < rs.recordCount(); ++r)
        if (rs.boolean(r, rs.col(u"onay")))
            ticked << WatchList::Entry {
                rs.integer64(r, rs.col(u"inckeyno")), fieldText(rs, r, u"stok_kodu"), fieldReal(rs, r, u"miktar")};
    // With nothing ticked the user is told to tick rows and the window stays open; nothing is
    // written.
    if (ticked.isEmpty()) {
        ShowMessageDialog(
            QStringLiteral("Sepete ekleme istediğiniz satırları Onaylamalısınız..."), MessageKind::Attention);
        return;
    }
    // After the ticked rows are handed to the basket for the current user, a success message is
    // shown and the window accepts.
    WatchList::moveToBasket(m_db, ProgramUser(), ticked);
    ShowMessageDialog(QStringLiteral("Takip listesindeki ürünler sepete eklendi..."), MessageKind::Success);
    accept();
}

// ---------------------------------------------------------------- equivalents

TfrmMuadilSiparis::TfrmMuadilSiparis(Db &db, const ProgramSeams &seams, const Options &o, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_seams(seams)
{
    setObjectName(QStringLiteral("frmMuadilSiparis"));
    setWindowTitle(QStringLiteral("Muadil"));
    resize(1340, 380);
    // The rows depend on the current user's customer code, whether that user is a salesman, and
    // the equivalence group id given in the options.
    const TProgramUser &user = ProgramUser();
    m_rows = db.open(SqlMuadilStok,
        {{QStringLiteral("CARIKOD"), user.CariKodu}, {QStringLiteral("MUADILID"), o.fMuadilID},
            {QStringLiteral("ISPLASIYER"), user.IsSalesman()}});

    auto *layout = new QVBoxLayout(this);
    grdMuadil = new QTableWidget(m_rows.recordCount(), ColumnCount, this);
    grdMuadil->setObjectName(QStringLiteral("grdMuadil"));
    // The three balance headers use the option captions when set and fall back to "Bakiye",
    // "Bakiye 1" and "Bakiye 2" when a caption is empty.
    grdMuadil->setHorizontalHeaderLabels(
        {QStringLiteral("Resim"), QStringLiteral("Stok Kodu"), QStringLiteral("Stok Adı"), QStringLiteral("Marka"),
            QStringLiteral("ORJİNAL KODU"), QStringLiteral("Min Sip"), QStringLiteral("Koli Adet"),
            QStringLiteral("Alım /Sepet"), QStringLiteral("Stok Durum"), QStringLiteral("Durum 1"),
            QStringLiteral("Durum 2"), o.fStokBakiyeCaption.isEmpty() ? QStringLiteral("Bakiye") : o.fStokBakiyeCaption,
            o.fStokBakiye1Caption.isEmpty() ? QStringLiteral("Bakiye 1") : o.fStokBakiye1Caption,
            o.fStokBakiye2Caption.isEmpty() ? QStringLiteral("Bakiye 2") : o.fStokBakiye2Caption,
            QStringLiteral("Net Maliyet"), QStringLiteral("KDV'li Net Maliyet"), QStringLiteral("Miktar"), QString()});
    grdMuadil->verticalHeader()->setVisible(false);
    grdMuadil->setSortingEnabled(false);
    const RecordSet &rs = m_rows;
    const QString count = QStringLiteral(",0;-,0");
    for (int r = 0; r < rs.recordCount(); ++r) {
        auto *img = readOnlyItem(QString());
        // The picture marker appears only when IMG, trimmed, is "1" and a search seam exists to
        // supply the icon.
        if (fieldText(rs, r, u"IMG").trimmed() == u"1" && seams.search)
            img->setIcon(seams.search->pictureFlagIcon());
        grdMuadil->setItem(r, Resim, img);
        grdMuadil->setItem(r, StokKodu, readOnlyItem(fieldText(rs, r, u"STOK_KODU")));
        grdMuadil->setItem(r, StokAdi, readOnlyItem(fieldText(rs, r, u"STOK_ADI")));
        grdMuadil->setItem(r, Marka, readOnlyItem(fieldText(rs, r, u"MARKA")));
        grdMuadil->setItem(r, UreticiKodu, readOnlyItem(fieldText(rs, r, u"URETICI_KODU")));
        grdMuadil->setItem(r, MinSip, readOnlyItem(FormatFloat(count, fieldReal(rs, r, u"br1_payda")), true));
        grdMuadil->setItem(r, KoliAdet, readOnlyItem(FormatFloat(count, fieldReal(rs, r, u"br2_payda")), true));
        auto *alim = readOnlyItem(QString());
        alim->setIcon(StockIcons::basketIcon(fieldText(rs, r, u"STOKICON")));
        alim->setToolTip(StockIcons::basketHint(fieldText(rs, r, u"STOKICON")));
        grdMuadil->setItem(r, AlimSepet, alim);
        // The three stock-state columns are filled alike from their own fields, each cell holding
        // just an icon and its tooltip.
        const std::pair<int, const char16_t *> states[] = {
            {StokDurum, u"STOK_DURUM"}, {Durum1, u"STOK_DURUM1"}, {Durum2, u"STOK_DURUM2"}};
        for (const auto &[col, field] : states) {
            auto *s = readOnlyItem(QString());
            s->setIcon(StockIcons::icon(fieldText(rs, r, field)));
            s->setToolTip(StockIcons::hint(fieldText(rs, r, field)));
            grdMuadil->setItem(r, col, s);
        }
        // Each balance cell is coloured by sign: above zero takes the first colour with black
        // text, while zero or below takes the second with white text; a balance of 0 therefore
        // looks the same as a negative one.
        const std::pair<int, const char16_t *> balances[] = {
            {Bakiye, u"STOK_BAKIYE"}, {Bakiye1, u"STOK_BAKIYE1"}, {Bakiye2, u"STOK_BAKIYE2"}};
        for (const auto &[col, field] : balances) {
            const double v = fieldReal(rs, r, field);
            auto *b = readOnlyItem(FormatFloat(count, v), true);
            b->setBackground(v > 0 ? ToQColor(7995257) : ToQColor(5987327));
            b->setForeground(v > 0 ? QColor(Qt::black) : QColor(Qt::white));
            grdMuadil->setItem(r, col, b);
        }
        grdMuadil->setItem(r, NetMaliyet, readOnlyItem(FormatFloat(kMoney, fieldReal(rs, r, u"NETMALIYET")), true));
        grdMuadil->setItem(
            r, KdvNetMaliyet, readOnlyItem(FormatFloat(kMoney, fieldReal(rs, r, u"KDVNETMALIYET")), true));
        // Whole numbers only, from 0 to 999999; the box starts at 0.
        auto *q = new QDoubleSpinBox(grdMuadil);
        q->setObjectName(QStringLiteral("edtMiktar%1").arg(r));
        q->setDecimals(0);
        q->setRange(0, 999999);
        q->setAlignment(Qt::AlignRight);
        grdMuadil->setCellWidget(r, Miktar, q);
        auto *add = new QPushButton(bayiIcon(QStringLiteral("sepet")), QStringLiteral("Ekle"), grdMuadil);
        add->setObjectName(QStringLiteral("btnEkle%1").arg(r));
        grdMuadil->setCellWidget(r, Ekle, add);
        // Each button captures its own row index; the window closes only when addRow accepts the
        // quantity, otherwise it stays for a correction.
        connect(add, &QPushButton::clicked, this, [this, r] {
            if (addRow(r))
                accept();
        });
    }
    // Columns are hidden after the rows are filled, so hidden cells still hold their values.
    grdMuadil->setColumnHidden(StokDurum, !o.fStokDurumVisible);
    grdMuadil->setColumnHidden(Durum1, !o.fStokDurum1Visible);
    grdMuadil->setColumnHidden(Durum2, !o.fStokDurum2Visible);
    grdMuadil->setColumnHidden(Bakiye, !o.fStokBakiyeVisible);
    grdMuadil->setColumnHidden(Bakiye1, !o.fStokBakiye1Visible);
    grdMuadil->setColumnHidden(Bakiye2, !o.fStokBakiye2Visible);
    grdMuadil->setColumnHidden(KoliAdet, !o.koliAdetVisible);
    grdMuadil->resizeColumnsToContents();
    grdMuadil->setColumnWidth(StokAdi, 170);
    layout->addWidget(grdMuadil, 1);

    // The context menu's two movement actions are enabled only when the relations seam exists and
    // reports itself available; the plain stock-movement entry is also hidden unless the options
    // allow it.
    ppMuadil = new QMenu(this);
    mmCariStokHareket = ppMuadil->addAction(QStringLiteral("Cari Bazda Stok Hareket"));
    mmCariStokHareket->setObjectName(QStringLiteral("mmCariStokHareket"));
    mmStokHareket = ppMuadil->addAction(QStringLiteral("Stok Hareket"));
    mmStokHareket->setObjectName(QStringLiteral("mmStokHareket"));
    mmStokHareket->setVisible(o.stokHareketVisible);
    const bool movements = seams.relations && seams.relations->available();
    mmCariStokHareket->setEnabled(movements);
    mmStokHareket->setEnabled(movements);
    // Both actions do nothing when no row is current, since the stock code is taken from the
    // current row.
    connect(mmCariStokHareket, &QAction::triggered, this, [this] {
        if (grdMuadil->currentRow() >= 0)
            m_seams.relations->showCustomerStockMovements(this, stockCode(grdMuadil->currentRow()));
    });
    connect(mmStokHareket, &QAction::triggered, this, [this] {
        if (grdMuadil->currentRow() >= 0)
            m_seams.relations->showStockMovements(this, stockCode(grdMuadil->currentRow()));
    });
    grdMuadil->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdMuadil, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { ppMuadil->popup(grdMuadil->viewport()->mapToGlobal(pos)); });
    // A double-click opens pictures only on the picture column, only for rows whose IMG is "1",
    // and only when a pictures seam exists.
    connect(grdMuadil, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == Resim && fieldText(m_rows, row, u"IMG") == u"1" && m_seams.pictures)
            m_seams.pictures->showPictures(
                this, fieldText(m_rows, row, u"STOK_KODU"), fieldText(m_rows, row, u"STOK_ADI"), nullptr);
    });
}

// Counts records, not table rows; the two match because each record got one row.
int TfrmMuadilSiparis::rowCount() const
{
    return m_rows.recordCount();
}

QString TfrmMuadilSiparis::stockCode(int row) const
{
    return fieldText(m_rows, row, u"STOK_KODU");
}

// The row must exist in the grid, since its spin box is looked up by row.
void TfrmMuadilSiparis::setQuantity(int row, double q)
{
    qobject_cast<QDoubleSpinBox *>(grdMuadil->cellWidget(row, Miktar))->setValue(q);
}

// OrderLogic decides from the quantity and the row's br1_payda. A returned error refuses the add
// and moves focus to the box; an empty error text refuses without a message. With no error the
// basket line is set for the current user and true lets the caller close the window.
bool TfrmMuadilSiparis::addRow(int row)
{
    auto *box = qobject_cast<QDoubleSpinBox *>(grdMuadil->cellWidget(row, Miktar));
    const double q = box->value();
    if (const auto error = OrderLogic::equivalentQuantityError(q, fieldReal(m_rows, row, u"br1_payda"))) {
        box->setFocus();
        if (!error->isEmpty())
            ShowMessageDialog(*error, MessageKind::Attention);
        return false;
    }
    OrderLogic::setBasketLine(m_db, ProgramUser(), stockCode(row), q);
    return true;
}
