/*
 * Shows one order, chosen by SiparisNo, and acts on it. OpenSiparisDetay checks the server-side
 * lock, sets SiparisNo, calls FormShow to load everything, then runs the window modally. FormShow
 * loads the header record set m_baslik and the lines m_kalemler, the customer's debit and credit,
 * a margin grade and, optionally, a salesman list. Every action reads those record sets. Line
 * edits and deletions write to the database, reload the lines and recompute the header totals,
 * which are written back and reloaded. Approval, deletion and the ERP transfer each end by closing
 * the window as accepted. While the window lives, the Db reports lock waits through ShowLockWait;
 * the destructor restores the previous notice.
 */
#include "basket/TFrmSiparisDetay.h"

#include "widgets/Seams.h"

#include "basket/OrderTotals.h"
#include "basket/OrderTransfer.h"
#include "basket/SiparisDetaySql.h"
#include "basket/TfrmSepetStokGuncel.h"
#include "core/BayiError.h"
#include "core/DisplayFormat.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "widgets/DataGrid.h"
#include "widgets/ModalDialogs.h"
#include "widgets/RecordSetModel.h"
#include "widgets/TfrmPreloader.h"
#include "widgets/WaitCursor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Amount format for FormatFloat and the grid columns: the pattern after ';' is used for negative
// values, both with grouping and two decimals.
const QString kTutar = QStringLiteral(",0.00;-,0.00");

// Returns an empty string for an unknown field or an out-of-range row. Reading the header before
// it loaded, or reading row -1 from an unselected combo, therefore gives "" instead of failing.
QString cell(const RecordSet &rs, int row, QStringView field)
{
    const int c = rs.columnIndex(field);
    return c < 0 || row < 0 || row >= rs.recordCount() ? QString() : rs.text(row, c);
}

// Same guards as cell, but yields 0.0. A missing column or an empty result therefore adds nothing
// to sums or grades.
double number(const RecordSet &rs, int row, QStringView field)
{
    const int c = rs.columnIndex(field);
    return c < 0 || row < 0 || row >= rs.recordCount() ? 0.0 : rs.real(row, c);
}

// Every display field of the window is read-only. With amount set, the field is right-aligned and
// given room for formatted totals.
QLineEdit *readOnlyEdit(QWidget *parent, const char *name, bool amount = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    if (amount) {
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(110);
    }
    return e;
}

} // namespace

TFrmSiparisDetay::TFrmSiparisDetay(Db &db, const ProgramSeams &seams, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_seams(seams)
{
    setObjectName(QStringLiteral("FrmSiparisDetay"));
    setWindowTitle(QStringLiteral("Sipariş Detay"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    resize(1280, 780);
    // The line editor in cxGrid1DBTableView1DblClick is run through runDialog. Replacing it
    // changes how that editor is shown, without touching the window itself.
    runDialog = [](QDialog &d) { return runModal(d); };
    {
        // The current notice is kept before ShowLockWait is installed, so the destructor can hand
        // it back. Queries made while this window is open report lock waits through ShowLockWait.
        m_oncekiKilitBildirimi = m_db.lockWaitNotice();
        m_db.setLockWaitNotice(ShowLockWait);
    }

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);

    // --- Sipariş Bilgileri
    auto *grpBilgi = new QGroupBox(QStringLiteral("Sipariş Bilgileri"), this);
    grpBilgi->setObjectName(QStringLiteral("grpSiparisBilgileri"));
    auto *bilgi = new QGridLayout(grpBilgi);
    txtSiparisNo = readOnlyEdit(grpBilgi, "txtSiparisNo");
    txtCariKodu = readOnlyEdit(grpBilgi, "txtCariKodu");
    txtCariIsim = readOnlyEdit(grpBilgi, "txtCariIsim");
    txtTarih = readOnlyEdit(grpBilgi, "txtTarih");
    chkPlasiyer = new QCheckBox(QStringLiteral("Plasiyer"), grpBilgi);
    chkPlasiyer->setObjectName(QStringLiteral("chkPlasiyer"));
    chkPlasiyer->setEnabled(false);
    txtPlasiyerKodu = readOnlyEdit(grpBilgi, "txtPlasiyerKodu");
    memNot = new QPlainTextEdit(grpBilgi);
    memNot->setObjectName(QStringLiteral("memNot"));
    memNot->setReadOnly(true);
    memNot->setFixedHeight(54);
    cmbSevkiyatTipi = new QComboBox(grpBilgi);
    cmbSevkiyatTipi->setObjectName(QStringLiteral("cmbSevkiyatTipi"));
    // The item data "N" and "A" are the codes that showBaslik looks up from SEVKTIPI. The combo is
    // display-only because it is disabled.
    cmbSevkiyatTipi->addItem(QStringLiteral("NORMAL SEVKİYAT"), QStringLiteral("N"));
    cmbSevkiyatTipi->addItem(QStringLiteral("ACİL SEVKİYAT"), QStringLiteral("A"));
    cmbSevkiyatTipi->setEnabled(false);
    txtSevk = readOnlyEdit(grpBilgi, "txtSevk");
    txtSubeDepo = readOnlyEdit(grpBilgi, "txtSubeDepo");
    int r = 0;
    bilgi->addWidget(new QLabel(QStringLiteral("Sipariş No"), grpBilgi), r, 0);
    bilgi->addWidget(txtSiparisNo, r, 1);
    bilgi->addWidget(new QLabel(QStringLiteral("Tarih"), grpBilgi), r, 2);
    bilgi->addWidget(txtTarih, r, 3);
    ++r;
    bilgi->addWidget(new QLabel(QStringLiteral("Cari Kodu"), grpBilgi), r, 0);
    bilgi->addWidget(txtCariKodu, r, 1);
    bilgi->addWidget(new QLabel(QStringLiteral("Şube / Depo "), grpBilgi), r, 2);
    bilgi->addWidget(txtSubeDepo, r, 3);
    ++r;
    bilgi->addWidget(new QLabel(QStringLiteral("Cari İsim"), grpBilgi), r, 0);
    bilgi->addWidget(txtCariIsim, r, 1, 1, 3);
    ++r;
    bilgi->addWidget(chkPlasiyer, r, 1);
    bilgi->addWidget(new QLabel(QStringLiteral("Plasiyer Kodu"), grpBilgi), r, 2);
    bilgi->addWidget(txtPlasiyerKodu, r, 3);
    ++r;
    bilgi->addWidget(new QLabel(QStringLiteral("Sevkiyat Tipi"), grpBilgi), r, 0);
    bilgi->addWidget(cmbSevkiyatTipi, r, 1);
    bilgi->addWidget(new QLabel(QStringLiteral("Sevk"), grpBilgi), r, 2);
    bilgi->addWidget(txtSevk, r, 3);
    ++r;
    bilgi->addWidget(new QLabel(QStringLiteral("Not:"), grpBilgi), r, 0, Qt::AlignTop);
    bilgi->addWidget(memNot, r, 1, 1, 3);
    bilgi->setColumnStretch(1, 1);
    bilgi->setColumnStretch(3, 1);
    top->addWidget(grpBilgi, 3);

    // --- Finans
    auto *grpFinans = new QGroupBox(QStringLiteral("Finans"), this);
    grpFinans->setObjectName(QStringLiteral("grpFinans"));
    auto *finans = new QFormLayout(grpFinans);
    txtBorc = readOnlyEdit(grpFinans, "txtBorc", true);
    txtAlacak = readOnlyEdit(grpFinans, "txtAlacak", true);
    txtBakiye = readOnlyEdit(grpFinans, "txtBakiye", true);
    lblPuan = new QLabel(grpFinans);
    lblPuan->setObjectName(QStringLiteral("lblPuan"));
    lblPuan->setAlignment(Qt::AlignCenter);
    lblPuan->setMinimumHeight(34);
    QFont big = lblPuan->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    lblPuan->setFont(big);
    lblPuan->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #8a9bb0; background: #f4f7fb; }"));
    btnRehber = new QPushButton(QStringLiteral("Borç Yaşlandırma Listesi"), grpFinans);
    btnRehber->setObjectName(QStringLiteral("btnRehber"));
    finans->addRow(QStringLiteral("Borç"), txtBorc);
    finans->addRow(QStringLiteral("Alacak"), txtAlacak);
    finans->addRow(QStringLiteral("Bakiye"), txtBakiye);
    finans->addRow(QStringLiteral("PUAN"), lblPuan);
    finans->addRow(btnRehber);
    top->addWidget(grpFinans, 1);

    // --- Netsis Bilgi Ekranı
    auto *grpNetsis = new QGroupBox(QStringLiteral("Netsis Bilgi Ekranı"), this);
    grpNetsis->setObjectName(QStringLiteral("grpNetsis"));
    auto *netsis = new QFormLayout(grpNetsis);
    edtSiparisNo = new QLineEdit(grpNetsis);
    edtSiparisNo->setObjectName(QStringLiteral("edtSiparisNo"));
    // actTicariExecute accepts this number only when it is empty or exactly 15 characters long, so
    // the length cap keeps typed input within that limit.
    edtSiparisNo->setMaxLength(15);
    dtSipTarih = new QDateEdit(grpNetsis);
    dtSipTarih->setObjectName(QStringLiteral("dtSipTarih"));
    dtSipTarih->setCalendarPopup(true);
    dtSipTarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    chkBasim = new QCheckBox(QStringLiteral("Basım"), grpNetsis);
    chkBasim->setObjectName(QStringLiteral("chkBasim"));
    edtSeriNo = new QLineEdit(grpNetsis);
    edtSeriNo->setObjectName(QStringLiteral("edtSeriNo"));
    edtSeriNo->setMaxLength(1);
    edtSeriNo->setMaximumWidth(40);
    lblPlasiyerKodu = new QLabel(QStringLiteral("Plasiyer Kodu"), grpNetsis);
    lblPlasiyerKodu->setObjectName(QStringLiteral("lblPlasiyerKodu"));
    cmbPlasiyerKodu = new QComboBox(grpNetsis);
    cmbPlasiyerKodu->setObjectName(QStringLiteral("cmbPlasiyerKodu"));
    m_plasiyerModel = new RecordSetModel(this);
    // The combo shows column 0, PLASIYER_KODU, and its popup table shows both columns. Combo
    // indexes equal rows of m_plasiyerler, which secilenPlasiyer relies on.
    m_plasiyerModel->setColumns(
        {GridColumn {
             .field = QStringLiteral("PLASIYER_KODU"), .caption = QStringLiteral("Plasiyer Kodu"), .width = 100},
            GridColumn {
                .field = QStringLiteral("PLASIYER_ACIKLAMA"), .caption = QStringLiteral("Açıklama"), .width = 200}});
    netsis->addRow(QStringLiteral("Sipariş No"), edtSiparisNo);
    netsis->addRow(QStringLiteral("Tarih"), dtSipTarih);
    auto *seri = new QHBoxLayout;
    seri->addWidget(edtSeriNo);
    seri->addStretch();
    seri->addWidget(chkBasim);
    netsis->addRow(QStringLiteral("Seri"), seri);
    netsis->addRow(lblPlasiyerKodu, cmbPlasiyerKodu);
    // Both stay hidden unless fillPlasiyerler runs, which FormShow does only with the
    // IsPlasiyerChange setting.
    lblPlasiyerKodu->hide();
    cmbPlasiyerKodu->hide();
    top->addWidget(grpNetsis, 1);

    // --- lines
    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto num = [](const char *field, const QString &caption, int width, const QString &format) {
        return GridColumn {.field = QString::fromLatin1(field),
            .caption = caption,
            .width = width,
            .displayFormat = format,
            .kind = GridColumn::Kind::Number};
    };
    const QString oran = QStringLiteral(",0.00");
    cxGrid1->setColumns({
        num("SIRA", QStringLiteral("Sira"), 40, QStringLiteral("0")),
        GridColumn {.field = QStringLiteral("stok_kodu"), .caption = QStringLiteral("Stok Kodu"), .width = 120},
        GridColumn {.field = QStringLiteral("stok_adi"), .caption = QStringLiteral("Ürün Adı"), .width = 200},
        GridColumn {.field = QStringLiteral("sp_not"), .caption = QStringLiteral("Not"), .width = 90},
        GridColumn {.field = QStringLiteral("marka"), .caption = QStringLiteral("Marka"), .width = 90},
        GridColumn {.field = QStringLiteral("URETICI_KODU"), .caption = QStringLiteral("Üretici Kodu"), .width = 100},
        GridColumn {.field = QStringLiteral("RAF_KODU"), .caption = QStringLiteral("Raf Kodu"), .width = 70},
        num("brutfiyat", QStringLiteral("Brüt Fiyatı"), 80, kTutar),
        num("miktar", QStringLiteral("Miktar"), 55, QStringLiteral(",0.")),
        num("genel_isk1", QStringLiteral("Genel 1 %"), 72, oran),
        num("genel_isk2", QStringLiteral("Genel 2 %"), 72, oran),
        num("genel_isk3", QStringLiteral("Genel 3 %"), 72, oran),
        num("isk1", QStringLiteral("İsk1 %"), 50, oran),
        num("isk2", QStringLiteral("İsk2 %"), 50, oran),
        num("isk3", QStringLiteral("İsk3 %"), 50, oran),
        num("isk4", QStringLiteral("İsk4 %"), 50, oran),
        num("isk5", QStringLiteral("İsk5 %"), 50, oran),
        num("isk6", QStringLiteral("İsk6 %"), 50, oran),
        num("netfiyat", QStringLiteral("Net Fiyat"), 80, QStringLiteral(",0.000;-,0.000")),
        num("nettoplam", QStringLiteral("Net Toplam"), 90, kTutar),
        num("stok_bakiye", QStringLiteral("Stok Bakiye"), 70, QStringLiteral(",0.")),
        num("tutar", QStringLiteral("Tutar"), 90, QStringLiteral("#,##0.00")),
        num("iskonto_yapilmis_tutar", QStringLiteral("İskontolu Tutar"), 100, QStringLiteral("#,##0.00")),
        num("kdv_tutar", QStringLiteral("KDV Tutarı"), 80, QStringLiteral("#,##0.00")),
    });
    for (const char *f : {"tutar", "iskonto_yapilmis_tutar", "kdv_tutar"})
        cxGrid1->setFooter(QString::fromLatin1(f), FooterKind::Sum, QStringLiteral("#,##0.00"));
    // Lines with an isk4 value above zero are painted light red. A record set without an isk4
    // column never colours a row.
    cxGrid1->setRowStyle([](const RecordSet &rs, int row) -> std::optional<QColor> {
        const int c = rs.columnIndex(u"isk4");
        if (c >= 0 && rs.real(row, c) > 0)
            return QColor(255, 205, 205);
        return std::nullopt;
    });
    pmKalem = new QMenu(this);
    pmKalem->setObjectName(QStringLiteral("pmKalem"));
    mnSatirSil = pmKalem->addAction(QStringLiteral("Satir Sil"));
    mnSatirSil->setObjectName(QStringLiteral("mnSatirSil"));
    cxGrid1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click position arrives in viewport coordinates, so it is mapped to global coordinates
    // before the popup is shown.
    connect(cxGrid1->view(), &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { pmKalem->popup(cxGrid1->view()->viewport()->mapToGlobal(pos)); });
    layout->addWidget(cxGrid1, 1);

    // --- bottom: reply, totals, buttons
    auto *bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    auto *grpCevap = new QGroupBox(QStringLiteral("Cevap"), this);
    grpCevap->setObjectName(QStringLiteral("grpCevap"));
    auto *cevap = new QVBoxLayout(grpCevap);
    edtCevap = new QLineEdit(grpCevap);
    edtCevap->setObjectName(QStringLiteral("edtCevap"));
    edtCevap->setMaxLength(280);
    cevap->addWidget(edtCevap);
    auto *buttons = new QHBoxLayout;
    btnSiparisSil = new QPushButton(QStringLiteral("Siparişi Sil"), grpCevap);
    btnSiparisSil->setObjectName(QStringLiteral("btnSiparisSil"));
    btnMuhasebeOnay = new QPushButton(QStringLiteral("Muhasebe Onay"), grpCevap);
    btnMuhasebeOnay->setObjectName(QStringLiteral("btnMuhasebeOnay"));
    btnTicari = new QPushButton(QStringLiteral("Netsis'e Aktar"), grpCevap);
    btnTicari->setObjectName(QStringLiteral("btnTicari"));
    btnTicari->setMinimumHeight(36);
    QFont bold = btnTicari->font();
    bold.setBold(true);
    btnTicari->setFont(bold);
    // Enter in the reply box must not press a button of its own
    for (QPushButton *b : {btnSiparisSil, btnMuhasebeOnay, btnTicari, btnRehber})
        b->setAutoDefault(false);
    buttons->addWidget(btnSiparisSil);
    buttons->addWidget(btnMuhasebeOnay);
    buttons->addStretch();
    buttons->addWidget(btnTicari);
    cevap->addLayout(buttons);
    cevap->addStretch();
    bottom->addWidget(grpCevap, 3);

    auto *grpAlt = new QGroupBox(QStringLiteral("Alt Toplamlar"), this);
    grpAlt->setObjectName(QStringLiteral("grpAltToplamlar"));
    auto *alt = new QFormLayout(grpAlt);
    txtBrutTutar = readOnlyEdit(grpAlt, "txtBrutTutar", true);
    txtIskonto = readOnlyEdit(grpAlt, "txtIskonto", true);
    txtAraToplam = readOnlyEdit(grpAlt, "txtAraToplam", true);
    txtKDV = readOnlyEdit(grpAlt, "txtKDV", true);
    txtGenelToplam = readOnlyEdit(grpAlt, "txtGenelToplam", true);
    txtGenelToplam->setFont(bold);
    alt->addRow(QStringLiteral("Brüt Tutar"), txtBrutTutar);
    alt->addRow(QStringLiteral("İskonto"), txtIskonto);
    alt->addRow(QStringLiteral("Ara Toplam"), txtAraToplam);
    alt->addRow(QStringLiteral("KDV"), txtKDV);
    alt->addRow(QStringLiteral("Genel Toplam"), txtGenelToplam);
    bottom->addWidget(grpAlt, 1);

    // --- actions
    auto action = [this](const char *name, const QString &text) {
        auto *a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        addAction(a);
        return a;
    };
    actSiparisSil = action("actSiparisSil", QStringLiteral("Siparişi Sil"));
    actMuhasebeOnay = action("actMuhasebeOnay", QStringLiteral("Muhasebe Onay"));
    actTicari = action("actTicari", QStringLiteral("Netsis'e Aktar"));
    actAltHesap = action("actAltHesap", QStringLiteral("Alt Toplam Hesapla"));
    connect(actSiparisSil, &QAction::triggered, this, &TFrmSiparisDetay::actSiparisSilExecute);
    connect(actMuhasebeOnay, &QAction::triggered, this, &TFrmSiparisDetay::actMuhasebeOnayExecute);
    connect(actTicari, &QAction::triggered, this, &TFrmSiparisDetay::actTicariExecute);
    connect(actAltHesap, &QAction::triggered, this, &TFrmSiparisDetay::actAltHesapExecute);
    connect(btnSiparisSil, &QPushButton::clicked, actSiparisSil, &QAction::trigger);
    connect(btnMuhasebeOnay, &QPushButton::clicked, actMuhasebeOnay, &QAction::trigger);
    connect(btnTicari, &QPushButton::clicked, actTicari, &QAction::trigger);
    connect(btnRehber, &QPushButton::clicked, this, &TFrmSiparisDetay::btnRehberClick);
    // When the customer tools are unavailable, the aging-list button is disabled and its tooltip
    // says why.
    if (!m_seams.customers->available()) {
        btnRehber->setEnabled(false);
        btnRehber->setToolTip(QStringLiteral("Borç yaşlandırma listesi henüz kullanılamıyor"));
    }
    connect(mnSatirSil, &QAction::triggered, this, &TFrmSiparisDetay::mnSatirSilClick);
    // A double-click and Enter on a line both open the same line editor.
    connect(
        cxGrid1, &DataGrid::cellDoubleClicked, this, [this](int, const QString &) { cxGrid1DBTableView1DblClick(); });
    connect(cxGrid1, &DataGrid::enterPressed, this, [this](int) { cxGrid1DBTableView1DblClick(); });
}

TFrmSiparisDetay::~TFrmSiparisDetay()
{
    // Restores the lock-wait notice saved in the constructor. The member is moved out because it
    // is not used again.
    m_db.setLockWaitNotice(std::move(m_oncekiKilitBildirimi));
}

QString TFrmSiparisDetay::baslik(QStringView field) const
{
    // The header query is read only at row 0. With no header loaded, every field reads as "" and
    // every number as 0.
    return cell(m_baslik, 0, field);
}

double TFrmSiparisDetay::baslikSayi(QStringView field) const
{
    return number(m_baslik, 0, field);
}

QString TFrmSiparisDetay::secilenPlasiyer() const
{
    // The combo model wraps m_plasiyerler, so the combo index is a record row. Index -1 (nothing
    // chosen, or no list loaded) yields "".
    const int row = cmbPlasiyerKodu->currentIndex();
    return cell(m_plasiyerler, row, u"PLASIYER_KODU");
}

void TFrmSiparisDetay::openBaslik()
{
    // Called on opening and again after actAltHesapExecute writes the totals, so the fields always
    // show what the database holds.
    m_baslik = m_db.open(SqlSiparisDetayBaslik, {{QStringLiteral("siparis_no"), SiparisNo}});
    showBaslik();
}

void TFrmSiparisDetay::openKalemler()
{
    m_kalemler = m_db.open(SqlSiparisDetayKalem, {{QStringLiteral("siparis_no"), SiparisNo}});
    // The grid gets the new record set. Later handlers index m_kalemler with
    // cxGrid1->currentRow().
    cxGrid1->setRecordSet(m_kalemler);
}

void TFrmSiparisDetay::showBaslik()
{
    txtSiparisNo->setText(baslik(u"siparis_no"));
    txtCariKodu->setText(baslik(u"cari_kodu"));
    txtCariIsim->setText(baslik(u"cari_isim"));
    // Moving the cursor to the start makes a long customer name show its beginning instead of its
    // end.
    txtCariIsim->setCursorPosition(0);
    const int t = m_baslik.columnIndex(u"tarih");
    // The date is formatted only when a header row exists and has a tarih column; otherwise the
    // field is cleared.
    txtTarih->setText(t >= 0 && !m_baslik.isEmpty()
            ? m_baslik.dateTime(0, t).toString(QStringLiteral("dd.MM.yyyy HH:mm"))
            : QString());
    chkPlasiyer->setChecked(baslik(u"plasiyermi") == u"E");
    txtPlasiyerKodu->setText(baslik(u"plasiyer_kodu"));
    memNot->setPlainText(baslik(u"siparis_not"));
    // SEVKTIPI is trimmed and then matched against the item codes, so "N " selects NORMAL
    // SEVKİYAT. An unknown non-empty code is added as a new item showing the raw code. An empty
    // code leaves index -1, which shows no selection.
    const QString sevkTipi = baslik(u"SEVKTIPI").trimmed();
    int i = cmbSevkiyatTipi->findData(sevkTipi);
    if (i < 0 && !sevkTipi.isEmpty()) {
        cmbSevkiyatTipi->addItem(sevkTipi, sevkTipi);
        i = cmbSevkiyatTipi->count() - 1;
    }
    cmbSevkiyatTipi->setCurrentIndex(i);
    txtSevk->setText(baslik(u"SEVKFIRMA"));
    // Shows the branch and warehouse as "branch / warehouse", or nothing when no header row was
    // loaded.
    txtSubeDepo->setText(
        m_baslik.isEmpty() ? QString() : baslik(u"SUBE_KODU") + QStringLiteral(" / ") + baslik(u"DEPO_KODU"));

    // Without a header row, the totals are left blank rather than shown as 0,00.
    auto amount = [this](QLineEdit *e, QStringView field) {
        e->setText(m_baslik.isEmpty() ? QString() : FormatFloat(kTutar, baslikSayi(field)));
    };
    amount(txtBrutTutar, u"brut_toplam");
    amount(txtIskonto, u"iskonto");
    amount(txtAraToplam, u"aratoplam");
    amount(txtKDV, u"kdv");
    amount(txtGenelToplam, u"genel_toplam");
}

void TFrmSiparisDetay::FormShow()
{
    const TProperties &p = Properties();
    // The ERP fields are reset on every call: today's date, and the print flag and series from the
    // settings.
    dtSipTarih->setDate(QDate::currentDate());
    chkBasim->setChecked(p.IsPrintCheck);
    edtSeriNo->setText(p.SeriNo);

    // The approval button is hidden, and its action disabled, unless the MuhasebeOnay setting is
    // on.
    btnMuhasebeOnay->setVisible(p.MuhasebeOnay);
    actMuhasebeOnay->setEnabled(p.MuhasebeOnay);

    // every query of the opening reports the same way; the window still opens
    try {
        openBaslik();
        openKalemler();
        // The branch code, balance and grade are loaded only for an order with lines; an order
        // without lines shows its header alone. toInt gives 0 for a non-numeric SUBE_KODU.
        if (!m_kalemler.isEmpty()) {
            fSubeKodu = baslik(u"SUBE_KODU").trimmed().toInt();
            GetBakiye();
            PuanHesapla();
        }
        if (p.IsPlasiyerChange)
            fillPlasiyerler();
    } catch (const std::exception &e) {
        // On any failure, the message appears and the grid does not take focus. OpenSiparisDetay
        // still runs the window afterwards, with whatever loaded before the error.
        ShowMessageDialog(QStringLiteral("Sipariş Açılamadı : ") + exceptionMessage(e), MessageKind::Attention);
        return;
    }
    cxGrid1->setFocus();
}

void TFrmSiparisDetay::fillPlasiyerler()
{
    m_plasiyerler = m_db.open(SqlGetPlasiyer);
    m_plasiyerModel->setRecordSet(m_plasiyerler);
    cmbPlasiyerKodu->setModel(m_plasiyerModel);
    cmbPlasiyerKodu->setModelColumn(0);
    // A table view replaces the plain list, so the popup shows the code and description columns
    // side by side.
    auto *view = new QTableView(cmbPlasiyerKodu);
    view->setObjectName(QStringLiteral("cmbPlasiyerKoduList"));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setShowGrid(false);
    cmbPlasiyerKodu->setView(view);
    m_plasiyerModel->applyWidths(view);
    view->setMinimumWidth(320);
    lblPlasiyerKodu->show();
    cmbPlasiyerKodu->show();
    // the card's salesman until another is chosen
    const QString kart = baslik(u"kart_plasiyer_kodu").trimmed();
    int sec = -1;
    // The card's salesman is matched case-insensitively, and the last matching row wins. With no
    // match, the index stays -1 and secilenPlasiyer returns "".
    for (int i = 0; i < m_plasiyerler.recordCount(); ++i)
        if (cell(m_plasiyerler, i, u"PLASIYER_KODU").compare(kart, Qt::CaseInsensitive) == 0)
            sec = i;
    cmbPlasiyerKodu->setCurrentIndex(sec);
}

void TFrmSiparisDetay::GetBakiye()
{
    // The account looked up is kayit_carikodu, not cari_kodu. The query clamps each sum at zero.
    const RecordSet rs = m_db.open(SqlSiparisDetayFinans, {{QStringLiteral("cari_kod"), baslik(u"kayit_carikodu")}});
    const double borc = number(rs, 0, u"TBORC");
    const double alacak = number(rs, 0, u"TALACAK");
    txtBorc->setText(FormatFloat(kTutar, borc));
    txtAlacak->setText(FormatFloat(kTutar, alacak));
    // The balance is shown without a sign. For example, debit 100 and credit 250 show 150, the
    // same as debit 250 and credit 100.
    txtBakiye->setText(FormatFloat(kTutar, std::abs(borc - alacak)));
}

void TFrmSiparisDetay::PuanHesapla()
{
    const RecordSet rs = m_db.open(SqlSiparisDetayPuan, {{QStringLiteral("siparis_no"), SiparisNo}});
    // OrderTotals::marjNotu turns the order's net total and purchase total into the grade text.
    // With no rows, both values are 0.
    lblPuan->setText(OrderTotals::marjNotu(number(rs, 0, u"nettoplam"), number(rs, 0, u"alistoplam")));
}

void TFrmSiparisDetay::actAltHesapExecute()
{
    // Totals are recomputed only when a header is loaded, because the customer code and the
    // general discount rates come from it.
    if (m_baslik.isEmpty())
        return;
    // the general factor is applied here, never spliced into the SQL text
    const RecordSet rs = m_db.open(SqlSiparisDetayToplam,
        {{QStringLiteral("cari_kodu"), baslik(u"cari_kodu")}, {QStringLiteral("siparis_no"), SiparisNo}});
    // Each line contributes its gross price, quantity, VAT rate and discounts isk1 to isk6 to a
    // Kalem. Columns missing from the result read as 0.
    std::vector<OrderTotals::Kalem> kalemler(size_t(rs.recordCount()));
    for (int i = 0; i < rs.recordCount(); ++i) {
        OrderTotals::Kalem &k = kalemler[size_t(i)];
        k.brutFiyat = number(rs, i, u"brutfiyat");
        k.miktar = number(rs, i, u"miktar");
        k.kdvOrani = number(rs, i, u"kdv_orani");
        for (int d = 0; d < 6; ++d)
            k.isk[d] = number(rs, i, QStringLiteral("isk%1").arg(d + 1));
    }
    // OrderTotals::hesapla applies the header's three general discount percentages on top of the
    // line discounts. It returns the gross total, discount, VAT, grand total and three general
    // discount amounts.
    const OrderTotals::Toplamlar t = OrderTotals::hesapla(
        kalemler, baslikSayi(u"genel_isk1o"), baslikSayi(u"genel_isk2o"), baslikSayi(u"genel_isk3o"));
    m_db.execute(SqlSiparisDetayBaslikYaz,
        {{QStringLiteral("brut_toplam"), t.brutToplam}, {QStringLiteral("kdv"), t.kdv},
            {QStringLiteral("genel_toplam"), t.genelToplam}, {QStringLiteral("iskonto"), t.iskonto},
            {QStringLiteral("genel_isk1t"), t.genelIsk1t}, {QStringLiteral("genel_isk2t"), t.genelIsk2t},
            {QStringLiteral("genel_isk3t"), t.genelIsk3t}, {QStringLiteral("siparis_no"), SiparisNo}});
    // The header is reloaded so the totals fields show the values just written.
    openBaslik();
}

void TFrmSiparisDetay::cxGrid1DBTableView1DblClick()
{
    const TProperties &p = Properties();
    // Line editing is allowed only with the SiparisDegisim setting, and only on a selected row.
    if (!p.SiparisDegisim)
        return;
    const int row = cxGrid1->currentRow();
    if (row < 0)
        return;
    TfrmSepetStokGuncel dlg(m_db, this);
    TfrmSepetStokGuncel::Satir s;
    s.stokKodu = cell(m_kalemler, row, u"stok_kodu");
    s.stokAdi = cell(m_kalemler, row, u"stok_adi");
    s.brutFiyat = number(m_kalemler, row, u"brutfiyat");
    s.stokBakiye = number(m_kalemler, row, u"stok_bakiye");
    s.koliMiktari = number(m_kalemler, row, u"br1_payda");
    s.miktar = number(m_kalemler, row, u"miktar");
    for (int d = 0; d < 6; ++d)
        s.isk[d] = number(m_kalemler, row, QStringLiteral("ISK%1").arg(d + 1));
    // The line's inckeyno is the key the editor's update uses. The discount fields are locked when
    // SiparisIskontoDegistiremesin is on.
    dlg.setSatir(int(number(m_kalemler, row, u"inckeyno")), s);
    dlg.setIskontoKilitli(p.SiparisIskontoDegistiremesin);
    runDialog(dlg);
    // Whatever the editor's result, the lines are reloaded, the header totals are recomputed and
    // stored, and the grade is refreshed.
    openKalemler();
    actAltHesapExecute();
    PuanHesapla();
}

void TFrmSiparisDetay::mnSatirSilClick()
{
    const int row = cxGrid1->currentRow();
    // The delete runs only on a selected row and a yes answer. It removes the line by its
    // inckeyno, then reloads the lines and rewrites the totals.
    if (row >= 0 && AskConfirmation(QStringLiteral("Satır silinecek eminmisiniz..."))) {
        m_db.execute(
            SqlSiparisDetayKalemSil, {{QStringLiteral("inckeyno"), int(number(m_kalemler, row, u"inckeyno"))}});
        openKalemler();
        actAltHesapExecute();
    }
    // The grade is refreshed even when nothing was deleted.
    PuanHesapla();
}

void TFrmSiparisDetay::btnRehberClick()
{
    // Opens the aging report for the account the finance box uses, kayit_carikodu.
    m_seams.customers->agingReport(this, baslik(u"kayit_carikodu"));
}

void TFrmSiparisDetay::actMuhasebeOnayExecute()
{
    // Acts only on a loaded order whose approval flag is exactly "H". With the Yaslandirma setting
    // on, the aging report is shown before the question.
    if (m_baslik.isEmpty() || baslik(u"muhasebe_onay") != u"H")
        return;
    if (Properties().Yaslandirma)
        btnRehberClick();
    if (!AskConfirmation(QStringLiteral("Sipariş Carinin Muhasebe problemi yoksa onaylanacak eminmisiniz...")))
        return;
    // Sets muhasebe_onay to 'E' and records the user as approver, then closes the window as
    // accepted.
    m_db.execute(SqlSiparisMuhasebeOnay,
        {{QStringLiteral("onaylayan"), ProgramUser().KullaniciKodu}, {QStringLiteral("siparis_no"), SiparisNo}});
    accept();
}

void TFrmSiparisDetay::actSiparisSilExecute()
{
    if (!AskConfirmation(QStringLiteral("Sipariş Silinecek Eminmisiniz")))
        return;
    // The order row is not removed. Its status is set to 'S', with the user and server time
    // stamped as approver and approval date.
    m_db.execute(SqlSiparisSil,
        {{QStringLiteral("ONAYLAYAN"), ProgramUser().KullaniciKodu}, {QStringLiteral("siparis_no"), SiparisNo}});
    accept();
}

void TFrmSiparisDetay::actTicariExecute()
{
    const TProperties &p = Properties();
    // The checks run in order. Approval must not be pending when the setting requires it. The
    // order must have lines. The document number must be empty or 15 characters. The customer code
    // must be present.
    if (p.MuhasebeOnay && baslik(u"muhasebe_onay") == u"H") {
        ShowMessageDialog(
            QStringLiteral("Muhasebe Onayından sonra netsise çevirebilirsiniz...."), MessageKind::Attention);
        return;
    }
    if (m_kalemler.isEmpty()) {
        ShowMessageDialog(QStringLiteral("Siparişte Kalem Bilgileri Bulunamadı"), MessageKind::Attention);
        return;
    }
    const QString no = edtSiparisNo->text();
    // A number of the wrong length only puts focus back on the field; no message is shown.
    if (!no.isEmpty() && no.size() != 15) {
        edtSiparisNo->setFocus();
        return;
    }
    if (baslik(u"cari_kodu").trimmed().isEmpty()) {
        ShowMessageDialog(QStringLiteral("Sipariş Üst Bilgileri Bulunamadı"), MessageKind::Attention);
        return;
    }
    // Answering no closes the window as rejected instead of leaving it open.
    if (!AskConfirmation(QStringLiteral("Sipariş Netsis'e Aktarılacak. Eminmisiniz"))) {
        reject();
        return;
    }

    OrderTransfer transfer(m_db);
    OrderTransfer::Girdi g;
    // The transfer works from the header and lines already loaded here, plus the ERP fields and
    // the reply text.
    g.baslik = m_baslik;
    g.kalemler = m_kalemler;
    g.belgeNo = no;
    g.seriNo = edtSeriNo->text();
    g.tarih = dtSipTarih->date();
    g.cevap = edtCevap->text();
    g.secilenPlasiyer = secilenPlasiyer();
    g.basim = chkBasim->isChecked();
    g.onizleme = basimOnizleme;
    OrderTransfer::Sonuc sonuc;
    try {
        // The document number from g is put back into the field on success and when aktar throws;
        // the exception then goes on to the caller.
        sonuc = transfer.aktar(g);
    } catch (...) {
        // the window stays open with the number the document held
        edtSiparisNo->setText(g.belgeNo);
        throw;
    }
    edtSiparisNo->setText(g.belgeNo);

    // Merging into a delivery note is offered only for an Aktarildi result with the IsIrsaliye
    // setting. The window closes as accepted on any result that did not throw.
    if (sonuc == OrderTransfer::Sonuc::Aktarildi && p.IsIrsaliye
        && AskConfirmation(QStringLiteral("Siparişi ve bakiyeleri irsaliyeye çevirmek istiyormusunuz?"))) {
        m_seams.orderTools->mergeOrders(this, baslik(u"cari_kodu"));
    }
    accept();
}

bool OpenSiparisDetay(QWidget *parent, Db &db, const ProgramSeams &seams, int siparisNo)
{
    // the lock as the server holds it now, not as the queue last showed it
    const RecordSet kilit = db.open(SqlSiparisKilit, {{QStringLiteral("siparis_no"), siparisNo}});
    // The lock is read again from the server. The order opens only when a row exists and its
    // trimmed kilitli value is "H"; otherwise a message is shown and false returned.
    if (kilit.isEmpty() || kilit.text(0, 0).trimmed() != u"H") {
        ShowMessageDialog(QStringLiteral("Sipariş Kilitlenmiş işlem yapamazsınız..."), MessageKind::Attention);
        return false;
    }
    TFrmSiparisDetay frm(db, seams, parent);
    frm.SiparisNo = siparisNo;
    frm.FormShow();
    // Returns true once the window has been shown, however it was closed.
    runModal(frm);
    return true;
}
