/*
 * Lets the current user choose which columns of the search result grid are shown and edit the
 * "Sizin Fiyatınız" title and multipliers. rows() fixes the caption and flag pairs, and the
 * constructor builds one tick row per pair with state 2 in m_values. Load() then reads the user's
 * row from the salesman or customer table and sets ticks, hidden rows and states. User ticks reach
 * m_values through itemChanged, and btnKaydetClick writes every flag and the texts back to the
 * same table. Each flag holds 1 when ticked, 0 when unticked and 2 for a row not offered.
 */
#include "catalogue/TfrmKolonAyar.h"

#include "catalogue/SearchSql.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "db/Db.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Builds caption and flag pairs in grid order, with the seven discount captions after the fixed
// list. Names set in the session properties replace the default captions one by one, and an empty
// name keeps the default.
QList<TfrmKolonAyar::Row> TfrmKolonAyar::rows()
{
    QString isk[] = {QStringLiteral("İsk1"), QStringLiteral("İsk2"), QStringLiteral("İsk3"), QStringLiteral("İsk1"),
        QStringLiteral("Kmp"), QStringLiteral("İsk6"), QStringLiteral("İsk7")};
    if (const TProperties *p = sessionState().Properties) {
        const QString names[] = {
            p->IskKolon1, p->IskKolon2, p->IskKolon3, p->IskKolon4, p->IskKolon5, p->IskKolon6, p->IskKolon7};
        for (int i = 0; i < 7; ++i)
            if (!names[i].isEmpty())
                isk[i] = names[i];
    }
    QList<Row> r {{QStringLiteral("Resim"), QStringLiteral("kl_resim")},
        {QStringLiteral("Stok Kodu"), QStringLiteral("kl_stok_kodu")},
        {QStringLiteral("Ürün Adı"), QStringLiteral("kl_stok_adi")},
        {QStringLiteral("Marka"), QStringLiteral("kl_marka")}, {QStringLiteral("Araç"), QStringLiteral("kl_arac")},
        {QStringLiteral("Üretici Kodu"), QStringLiteral("kl_ureticikodu")},
        {QStringLiteral("Muadil"), QStringLiteral("kl_muadil")},
        {QStringLiteral("Stok Not"), QStringLiteral("kl_stoknot")},
        {QStringLiteral("Tamamlayıcı "), QStringLiteral("kl_tamamlayici")},
        {QStringLiteral("Birim"), QStringLiteral("kl_birim")},
        {QStringLiteral("Min Sip. Adet"), QStringLiteral("kl_min_siparisadet")},
        {QStringLiteral("Koli Adet"), QStringLiteral("KL_KOLIADEDI")},
        {QStringLiteral("Stok Durumu"), QStringLiteral("kl_stok_durumu")},
        {QStringLiteral("Bakiye"), QStringLiteral("kl_bakiye")},
        {QStringLiteral("Kampanya"), QStringLiteral("kl_kampanya")},
        {QStringLiteral("Liste Fiyatı"), QStringLiteral("kl_liste_fiyati")},
        {QStringLiteral("Kampanya Fiyatı"), QStringLiteral("kl_kampanya_fiyati")},
        {QStringLiteral("Döviz Fiyatı"), QStringLiteral("kl_dovizfiat")},
        {QStringLiteral("Döviz Tipi"), QStringLiteral("kl_doviztipi")}};
    // Flags pair with captions by position, so i = 0 gives kl_isk1 with the first discount
    // caption.
    for (int i = 0; i < 7; ++i)
        r.append({isk[i], QStringLiteral("kl_isk%1").arg(i + 1)});
    r.append({{QStringLiteral("Net Maliyet"), QStringLiteral("kl_net_maliyet")},
        {QStringLiteral("KDV Dahil Net Maliyet"), QStringLiteral("kl_kdv_dahil_net_maliyet")},
        {QStringLiteral("Sizin Fiyatınız"), QStringLiteral("kl_sizin_fiyatiniz")},
        {QStringLiteral("İsk. Fiyat"), QStringLiteral("kl_isk_fiat")},
        {QStringLiteral("Raf Kodu"), QStringLiteral("kl_rafkodu")}});
    return r;
}

TfrmKolonAyar::TfrmKolonAyar(Db &db, QWidget *parent) : QDialog(parent), m_db(db), m_rows(rows())
{
    setObjectName(QStringLiteral("frmKolonAyar"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    resize(560, 640);

    // Two columns, caption and tick box. Editing is off, so ticking is the only change a user can
    // make.
    grdAyar = new QTableWidget(int(m_rows.size()), 2, this);
    grdAyar->setObjectName(QStringLiteral("grdAyar"));
    grdAyar->horizontalHeader()->setVisible(false);
    grdAyar->verticalHeader()->setVisible(false);
    grdAyar->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdAyar->setColumnWidth(1, 60);
    grdAyar->setSelectionMode(QAbstractItemView::SingleSelection);
    grdAyar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < m_rows.size(); ++r) {
        auto *caption = new QTableWidgetItem(m_rows[r].caption);
        caption->setFlags(Qt::ItemIsEnabled);
        auto *check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        check->setCheckState(Qt::Unchecked);
        grdAyar->setItem(r, 0, caption);
        grdAyar->setItem(r, 1, check);
        // Every flag starts at 2 until Load finds a value for it.
        m_values.insert(m_rows[r].flag, 2);
    }
    grdAyar->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdAyar->verticalHeader()->setDefaultSectionSize(22);
    // Runs for user ticks and for setChecked, but not during Load, which blocks the grid's
    // signals.
    connect(grdAyar, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() != 1)
            return;
        m_values[m_rows[item->row()].flag] = item->checkState() == Qt::Checked ? 1 : 0;
    });

    auto *price = new QGroupBox(QStringLiteral("Sizin Fiyatınız"), this);
    auto *form = new QFormLayout(price);
    edtBaslik = new QLineEdit(price);
    edtBaslik->setObjectName(QStringLiteral("edtBaslik"));
    numCarpan = new QDoubleSpinBox(price);
    numCarpan->setObjectName(QStringLiteral("numCarpan"));
    numIskCarpan = new QDoubleSpinBox(price);
    numIskCarpan->setObjectName(QStringLiteral("numIskCarpan"));
    for (QDoubleSpinBox *n : {numCarpan, numIskCarpan}) {
        n->setDecimals(2);
        n->setRange(-1e9, 1e9);
        // The Turkish locale gives Turkish decimal and group separators. There are no spin
        // buttons, and the range is wide.
        n->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        n->setGroupSeparatorShown(true);
        n->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    edtStokDurumu = new QLineEdit(price);
    edtStokDurumu->setObjectName(QStringLiteral("edtStokDurumu"));
    edtStokDurumu->setReadOnly(true);
    form->addRow(QStringLiteral("Başlık Adı"), edtBaslik);
    form->addRow(QStringLiteral("Çarpan"), numCarpan);
    form->addRow(QStringLiteral("İsk. Çarpan"), numIskCarpan);
    form->addRow(QStringLiteral("Stok Durumu"), edtStokDurumu);

    btnKaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    btnKaydet->setObjectName(QStringLiteral("btnKaydet"));
    btnIptal = new QPushButton(QStringLiteral("İptal"), this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    connect(btnKaydet, &QPushButton::clicked, this, &TfrmKolonAyar::btnKaydetClick);
    connect(btnIptal, &QPushButton::clicked, this, &QDialog::reject);

    auto *side = new QVBoxLayout;
    side->addWidget(price);
    side->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnKaydet);
    buttons->addWidget(btnIptal);
    side->addLayout(buttons);
    auto *main = new QHBoxLayout(this);
    main->addWidget(grdAyar, 3);
    main->addLayout(side, 2);

    // Read at once, so the dialog opens with the saved settings.
    Load();
}

int TfrmKolonAyar::rowOf(const QString &flag) const
{
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].flag.compare(flag, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

int TfrmKolonAyar::value(const QString &flag) const
{
    const int r = rowOf(flag);
    // Goes through m_rows to get the flag's stored spelling, which is the key of m_values; an
    // unknown flag reports 2.
    return r < 0 ? 2 : m_values.value(m_rows[r].flag, 2);
}

void TfrmKolonAyar::setChecked(const QString &flag, bool on)
{
    const int r = rowOf(flag);
    // Sets the tick through the item, so itemChanged also updates m_values; an unknown flag is
    // ignored.
    if (r >= 0)
        grdAyar->item(r, 1)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

bool TfrmKolonAyar::isOffered(const QString &flag) const
{
    const int r = rowOf(flag);
    // False both for an unknown flag and for a row Load hid because its value was 2.
    return r >= 0 && !grdAyar->isRowHidden(r);
}

void TfrmKolonAyar::Load()
{
    const TProgramUser &user = ProgramUser();
    const bool salesman = user.IsSalesman();
    // A salesman's settings are keyed by the user code and a customer's by the customer code; the
    // save makes the same choice.
    RecordSet rs = m_db.open(salesman ? SqlKolonAyarPlasiyer : SqlKolonAyarCari,
        {{QStringLiteral("kodu"), salesman ? user.KullaniciKodu : user.CariKodu}});
    // With no row, every flag stays at 2 and every box stays unticked.
    if (rs.isEmpty())
        return;
    rs.first();
    edtBaslik->setText(rs.asString(u"kl_baslik"));
    numCarpan->setValue(rs.asFloat(u"kl_carpan"));
    numIskCarpan->setValue(rs.asFloat(u"kl_iskcarpan"));
    // Signals are blocked so the ticks set here do not pass through itemChanged; m_values is set
    // directly instead.
    QSignalBlocker block(grdAyar);
    for (int r = 0; r < m_rows.size(); ++r) {
        const QString &flag = m_rows[r].flag;
        // A missing or null column leaves the row as built, with value 2.
        if (!rs.hasColumn(flag) || rs.isNull(flag))
            continue;
        const int v = rs.asInt(flag);
        // Only 1, 0 and 2 are acted on; any other number is skipped like a null.
        if (v == 1) {
            grdAyar->item(r, 1)->setCheckState(Qt::Checked);
            m_values[flag] = 1;
        } else if (v == 0) {
            grdAyar->item(r, 1)->setCheckState(Qt::Unchecked);
            m_values[flag] = 0;
        } else if (v == 2) {
            // A hidden row cannot be ticked, so its 2 survives to the save.
            grdAyar->setRowHidden(r, true);
            m_values[flag] = 2;
        }
    }
}

void TfrmKolonAyar::btnKaydetClick()
{
    const TProgramUser &user = ProgramUser();
    const bool salesman = user.IsSalesman();
    Params p;
    p.set(QStringLiteral("kl_baslik"), edtBaslik->text());
    p.set(QStringLiteral("kl_carpan"), numCarpan->value());
    p.set(QStringLiteral("kl_iskcarpan"), numIskCarpan->value());
    // Every flag is written, including those still at 2, so the UPDATE gets a value for each of
    // its flag parameters.
    for (const Row &r : m_rows)
        p.set(r.flag, m_values.value(r.flag, 2));
    p.set(QStringLiteral("kod"), salesman ? user.KullaniciKodu : user.CariKodu);
    m_db.execute(salesman ? SqlKolonAyarKaydetPlasiyer : SqlKolonAyarKaydetCari, p);
    // The callback runs after the write and before the dialog closes; if it is unset, nothing is
    // called.
    if (onSaved)
        onSaved();
    accept();
}
