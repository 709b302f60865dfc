/*
 * Edits the quantity and six discount rates of one waiting-order line, identified by fIncKeyNo.
 * The caller fills the read-only stock figures and the editable values with setSatir, and may lock
 * the discounts with setIskontoKilitli. btnGuncelleClick writes all seven values back with
 * SqlSiparisDetayKalemGuncelle, joining a transaction already open on the connection or opening
 * its own.
 */
#include "basket/TfrmSepetStokGuncel.h"

#include "basket/SiparisDetaySql.h"
#include "core/DisplayFormat.h"
#include "core/Prompter.h"
#include "db/Db.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

TfrmSepetStokGuncel::TfrmSepetStokGuncel(Db &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("frmSepetStokGuncel"));
    setWindowTitle(QStringLiteral("Stok Güncelleme"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMinimumWidth(520);

    auto *layout = new QVBoxLayout(this);
    auto *grpStok = new QGroupBox(QStringLiteral("Stok Bilgileri"), this);
    grpStok->setObjectName(QStringLiteral("grpStok"));
    auto *form = new QFormLayout(grpStok);
    // Builds a read-only line edit with its caption row in the stock group; grpStok and form are
    // captured by reference, and it is used only inside this constructor.
    auto readOnly = [&](const char *name, const QString &caption) {
        auto *e = new QLineEdit(grpStok);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        form->addRow(caption, e);
        return e;
    };
    edtStokKodu = readOnly("edtStokKodu", QStringLiteral("Stok Kodu"));
    edtStokAdi = readOnly("edtStokAdi", QStringLiteral("Ürün Adı"));
    edtBrutFiyat = readOnly("edtBrutFiyat", QStringLiteral("Brüt Fiyatı"));
    edtStokBakiye = readOnly("edtStokBakiye", QStringLiteral("Stok Bakiye"));
    edtKoliMiktari = readOnly("edtKoliMiktari", QStringLiteral("Koli Miktarı"));
    for (QLineEdit *e : {edtBrutFiyat, edtStokBakiye, edtKoliMiktari})
        e->setAlignment(Qt::AlignRight);
    layout->addWidget(grpStok);

    auto *grpSiparis = new QGroupBox(QStringLiteral("Sipariş"), this);
    grpSiparis->setObjectName(QStringLiteral("grpSiparis"));
    auto *grid = new QGridLayout(grpSiparis);
    edtMiktar = new QDoubleSpinBox(grpSiparis);
    edtMiktar->setObjectName(QStringLiteral("edtMiktar"));
    // Whole numbers from 1 to 999999 only; the spin box clamps values outside that range, so a
    // line cannot be set to 0 here.
    edtMiktar->setDecimals(0);
    edtMiktar->setRange(1, 999999);
    edtMiktar->setAlignment(Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("Miktar"), grpSiparis), 0, 0);
    grid->addWidget(edtMiktar, 0, 1);
    for (int i = 0; i < 6; ++i) {
        auto *s = new QDoubleSpinBox(grpSiparis);
        s->setObjectName(QStringLiteral("edtIsk%1").arg(i + 1));
        s->setDecimals(2);
        // Each discount is a percentage from 0 to 100 with two decimals.
        s->setRange(0, 100);
        s->setAlignment(Qt::AlignRight);
        s->setSuffix(QStringLiteral(" %"));
        edtIsk[i] = s;
        // Three discounts per row, as label and box pairs. For example, i = 4 goes to row 1 + 4 /
        // 3 = 2, with its label at column (4 % 3) * 2 = 2 and its box at column 3.
        const int row = 1 + i / 3;
        const int col = (i % 3) * 2;
        grid->addWidget(new QLabel(QStringLiteral("İsk%1").arg(i + 1), grpSiparis), row, col);
        grid->addWidget(s, row, col + 1);
    }
    layout->addWidget(grpSiparis);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnGuncelle = new QPushButton(QStringLiteral("Güncelle"), this);
    btnGuncelle->setObjectName(QStringLiteral("btnGuncelle"));
    btnGuncelle->setDefault(true);
    btnIptal = new QPushButton(QStringLiteral("İptal"), this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    buttons->addWidget(btnGuncelle);
    buttons->addWidget(btnIptal);
    layout->addLayout(buttons);

    connect(btnGuncelle, &QPushButton::clicked, this, &TfrmSepetStokGuncel::btnGuncelleClick);
    connect(btnIptal, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSepetStokGuncel::setSatir(int incKeyNo, const Satir &s)
{
    // The key is stored in the same call as the shown values, so the row that gets written matches
    // what the user sees.
    fIncKeyNo = incKeyNo;
    edtStokKodu->setText(s.stokKodu);
    edtStokAdi->setText(s.stokAdi);
    // Puts the cursor at the start so that a long name shows its beginning.
    edtStokAdi->setCursorPosition(0);
    // The price is shown with two decimals and group separators; the stock balance and box size
    // have no decimals.
    edtBrutFiyat->setText(FormatFloat(QStringLiteral(",0.00"), s.brutFiyat));
    edtStokBakiye->setText(FormatFloat(QStringLiteral(",0."), s.stokBakiye));
    edtKoliMiktari->setText(FormatFloat(QStringLiteral(",0."), s.koliMiktari));
    // A stored quantity below 1 is shown as 1 because of the spin box range.
    edtMiktar->setValue(s.miktar);
    for (int i = 0; i < 6; ++i)
        edtIsk[i]->setValue(s.isk[i]);
    // Focus and selection on the quantity, so typing replaces the old value at once.
    edtMiktar->setFocus();
    edtMiktar->selectAll();
}

void TfrmSepetStokGuncel::setIskontoKilitli(bool kilitli)
{
    // Disabled boxes keep their values and btnGuncelleClick still sends them, so locked discounts
    // are written back unchanged.
    for (QDoubleSpinBox *s : edtIsk)
        s->setEnabled(!kilitli);
}

void TfrmSepetStokGuncel::btnGuncelleClick()
{
    // The parameters are miktar, ISK1 to ISK6 and inckeyno.
    Params p {{QStringLiteral("miktar"), edtMiktar->value()}};
    for (int i = 0; i < 6; ++i)
        p.set(QStringLiteral("ISK%1").arg(i + 1), edtIsk[i]->value());
    p.set(QStringLiteral("inckeyno"), fIncKeyNo);
    try {
        // When the connection already has a transaction, the update joins it and committing is
        // left to its owner. Otherwise a local Transaction wraps this single statement.
        std::optional<Transaction> tx;
        if (!m_db.inTransaction())
            tx.emplace(m_db);
        m_db.execute(SqlSiparisDetayKalemGuncelle, p);
        if (tx)
            tx->commit();
    } catch (const std::exception &) {
        ShowMessageDialog(QStringLiteral("İşlem Tamamlanamadı.."), MessageKind::Attention);
        return;
    }
    accept();
}
