/*
 * Builds and runs the frameless add-to-basket dialog for one stock. build() lays out the widgets
 * and wires the buttons, and the caller hands over prices and state codes through setStock. The
 * first show then runs FormShow, which hides fields according to the catalogue grid's columns, the
 * user's rights and the settings, and fills the rest from the shared TStokBilgi record. The two
 * discount fields keep each other in step around m_netFiyat. Confirming runs the quantity and
 * discount checks, may round the quantity up to whole boxes, writes an insert or an update of the
 * basket line and closes with OK.
 */
#include "basket/TfrmSiparisEkle.h"

#include "basket/TStokBilgiOps.h"
#include "core/DisplayFormat.h"
#include "core/Prompter.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "core/TStokBilgi.h"
#include "widgets/StockIcons.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Display-only line edit: it is read-only, and ClickFocus keeps it out of the Tab order, so Tab
// moves only between the editable fields.
QLineEdit *readOnlyField(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Money or percentage entry with two decimals in the Turkish locale and no step buttons. It is
// clamped to 0..max, so a value set from code outside the range lands on the nearest bound.
QDoubleSpinBox *amountField(QWidget *parent, const QString &name, double max)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(name);
    s->setLocale(TurkishLocale());
    s->setDecimals(2);
    s->setRange(0, max);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    s->setAlignment(Qt::AlignRight);
    return s;
}

// A stock-state box: every state code with its icon and hint text.
QComboBox *stateBox(QWidget *parent, const char *name)
{
    // Each item's data is its state code from StockIcons::codes(), and setStock matches against
    // that data.
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    for (const QString &code : StockIcons::codes())
        c->addItem(StockIcons::icon(code), StockIcons::hint(code), code);
    // Shows a value; the user does not change it.
    c->setFocusPolicy(Qt::NoFocus);
    // Clicks pass through to the widget below, so with NoFocus the box can neither open its list
    // nor take arrow keys.
    c->setAttribute(Qt::WA_TransparentForMouseEvents);
    return c;
}

// findData gives -1 for an unknown value, and index -1 leaves the box with no item shown rather
// than keeping the previous one.
void selectByValue(QComboBox *box, const QVariant &value)
{
    box->setCurrentIndex(box->findData(value));
}


// The quantity box: an empty box is no quantity (0), never the number the box
// held before it was cleared.
class QuantityBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    // Blank or whitespace-only text is Acceptable, so the user can clear the box without Qt
    // reverting to the last value when editing ends.
    QValidator::State validate(QString &text, int &pos) const override
    {
        if (text.trimmed().isEmpty())
            return QValidator::Acceptable;
        return QSpinBox::validate(text, pos);
    }
    // Blank text reads as 0, which btnTamamClick then refuses, putting focus back here.
    int valueFromText(const QString &text) const override
    {
        return text.trimmed().isEmpty() ? 0 : QSpinBox::valueFromText(text);
    }
};

} // namespace

TfrmSiparisEkle::TfrmSiparisEkle(Db &db, TStokBilgi &stok, const TProgramUser &user, const TProperties &properties,
    SiparisEkleView view, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_stok(stok)
    , m_user(user)
    , m_properties(properties)
    , m_view(std::move(view))
{
    setObjectName(QStringLiteral("frmSiparisEkle"));
    setWindowTitle(QStringLiteral("Sipariş Ekle"));
    // With no system title bar, the window is moved by dragging pnlBaslik, which build() hands to
    // eventFilter.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    build();
}

TfrmSiparisEkle::~TfrmSiparisEkle() = default;

void TfrmSiparisEkle::build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("pnlAna"));
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("#pnlAna { border: 1px solid #5a6f8a; background: #f4f6fa; }"));
    outer->addWidget(frame);
    auto *main = new QVBoxLayout(frame);
    main->setContentsMargins(1, 1, 1, 8);

    pnlBaslik = new QFrame(frame);
    pnlBaslik->setObjectName(QStringLiteral("pnlBaslik"));
    pnlBaslik->setStyleSheet(
        QStringLiteral("#pnlBaslik { background: #2f4f7f; } QLabel { color: white; font-weight: bold; }"));
    pnlBaslik->setCursor(Qt::SizeAllCursor);
    pnlBaslik->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The title panel is the drag handle: this filter catches its presses and moves.
    pnlBaslik->installEventFilter(this);
    auto *head = new QHBoxLayout(pnlBaslik);
    head->setContentsMargins(10, 6, 10, 6);
    lblBaslik = label(pnlBaslik, "lblBaslik", QStringLiteral("Sipariş Ekle"));
    head->addWidget(lblBaslik);
    main->addWidget(pnlBaslik);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(10, 6, 10, 0);
    main->addLayout(body);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    body->addLayout(grid, 1);

    // r is the next free grid row, and the last addWidget of each row post-increments it, so rows
    // can be added or removed without renumbering.
    int r = 0;
    lblStokKodu = label(frame, "lblStokKodu", QStringLiteral("Stok Kodu  :"));
    edtStokKodu = readOnlyField(frame, "edtStokKodu");
    grid->addWidget(lblStokKodu, r, 0);
    grid->addWidget(edtStokKodu, r++, 1, 1, 3);
    grid->addWidget(label(frame, "lblStokAdi", QStringLiteral("Stok Adı  :")), r, 0);
    edtStokAdi = readOnlyField(frame, "edtStokAdi");
    grid->addWidget(edtStokAdi, r++, 1, 1, 3);

    lblListeFiyati = label(frame, "lblListeFiyati", QStringLiteral("Liste Fiyatı  :"));
    numListeFiyati = readOnlyField(frame, "numListeFiyati");
    lblNetFiyat = label(frame, "lblNetFiyat", QStringLiteral("Net Fiyat  :"));
    numNetFiyat = readOnlyField(frame, "numNetFiyat");
    lblKdvliNetFiyat = label(frame, "lblKdvliNetFiyat", QStringLiteral("KDV'li Net Fiyat  :"));
    numKdvliNetFiyat = readOnlyField(frame, "numKdvliNetFiyat");
    for (QLineEdit *e : {numListeFiyati, numNetFiyat, numKdvliNetFiyat})
        e->setAlignment(Qt::AlignRight);
    grid->addWidget(lblListeFiyati, r, 0);
    grid->addWidget(numListeFiyati, r, 1);
    grid->addWidget(lblNetFiyat, r, 2);
    grid->addWidget(numNetFiyat, r++, 3);
    grid->addWidget(lblKdvliNetFiyat, r, 0);
    grid->addWidget(numKdvliNetFiyat, r++, 1);

    // Stock states: caption panel above each box.
    auto *states = new QHBoxLayout;
    // Each state column is a caption label over a state box, assigned through references into the
    // member pointers. The captions start empty and get the grid's column captions in FormShow.
    auto addState = [&](QLabel *&caption, QComboBox *&box, const char *capName, const char *boxName) {
        auto *col = new QVBoxLayout;
        caption = label(frame, capName, QString());
        caption->setAlignment(Qt::AlignCenter);
        caption->setStyleSheet(QStringLiteral("background: #dde4ee; border: 1px solid #b8c4d6; padding: 2px;"));
        caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        box = stateBox(frame, boxName);
        col->addWidget(caption);
        col->addWidget(box);
        states->addLayout(col);
    };
    addState(pnlDepo, cmbDurum, "pnlDepo", "cmbDurum");
    addState(pnlDepo1, cmbDurum1, "pnlDepo1", "cmbDurum1");
    addState(pnlDepo2, cmbDurum2, "pnlDepo2", "cmbDurum2");
    {
        auto *col = new QVBoxLayout;
        pnlFabrika = label(frame, "pnlFabrika", QString());
        pnlFabrika->setAlignment(Qt::AlignCenter);
        pnlFabrika->setStyleSheet(QStringLiteral("background: #dde4ee; border: 1px solid #b8c4d6; padding: 2px;"));
        pnlFabrika->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The factory box is built separately because its data is the integer 1 for Var and 0 for
        // Yok, not a state code. setStock selects it by fabrikaDurum, and FormShow shows it only
        // while 1 is selected.
        cmbFabrika = new QComboBox(frame);
        cmbFabrika->setObjectName(QStringLiteral("cmbFabrika"));
        cmbFabrika->addItem(QStringLiteral("Var"), 1);
        cmbFabrika->addItem(QStringLiteral("Yok"), 0);
        cmbFabrika->setFocusPolicy(Qt::NoFocus);
        cmbFabrika->setAttribute(Qt::WA_TransparentForMouseEvents);
        col->addWidget(pnlFabrika);
        col->addWidget(cmbFabrika);
        states->addLayout(col);
    }
    grid->addLayout(states, r++, 0, 1, 4);

    grid->addWidget(label(frame, "lblMinSiparis", QStringLiteral("Min. Sipariş  :")), r, 0);
    numMinSiparis = readOnlyField(frame, "numMinSiparis");
    numMinSiparis->setAlignment(Qt::AlignRight);
    grid->addWidget(numMinSiparis, r, 1);
    pnlKoli = new QFrame(frame);
    pnlKoli->setObjectName(QStringLiteral("pnlKoli"));
    auto *koli = new QHBoxLayout(pnlKoli);
    koli->setContentsMargins(0, 0, 0, 0);
    koli->addWidget(label(pnlKoli, "lblKoliAdedi", QStringLiteral("Koli Adedi  :")));
    numKoliAdedi = readOnlyField(pnlKoli, "numKoliAdedi");
    numKoliAdedi->setAlignment(Qt::AlignRight);
    koli->addWidget(numKoliAdedi);
    // The box-count panel spans the two right-hand columns and is shown only when the stock's box
    // quantity is over 1.
    grid->addWidget(pnlKoli, r++, 2, 1, 2);

    lblCepIsk = label(frame, "lblCepIsk", QStringLiteral("Cep İskonto  :"));
    // The discount is a percentage, so its box stops at 100, while the discounted price gets a
    // large bound instead.
    numCepIsk = amountField(frame, QStringLiteral("numCepIsk"), 100);
    lblIskontoluFiyat = label(frame, "lblIskontoluFiyat", QStringLiteral("İskontolu Fiyat  :"));
    numIskontoluFiyat = amountField(frame, QStringLiteral("numIskontoluFiyat"), 1e12);
    grid->addWidget(lblCepIsk, r, 0);
    grid->addWidget(numCepIsk, r, 1);
    grid->addWidget(lblIskontoluFiyat, r, 2);
    grid->addWidget(numIskontoluFiyat, r++, 3);

    lblOzelFiyat = label(frame, "lblOzelFiyat", QStringLiteral("Özel Fiyat  :"));
    numOzelFiyat = amountField(frame, QStringLiteral("numOzelFıyat"), 1e12);
    grid->addWidget(lblOzelFiyat, r, 0);
    grid->addWidget(numOzelFiyat, r++, 1);

    lblNot = label(frame, "lblNot", QStringLiteral("Not  :"));
    edtNot = new QLineEdit(frame);
    edtNot->setObjectName(QStringLiteral("edtNot"));
    // Note text is cut at 35 characters on entry.
    edtNot->setMaxLength(35);
    grid->addWidget(lblNot, r, 0);
    grid->addWidget(edtNot, r++, 1, 1, 3);

    auto *lblMiktar = label(frame, "lblMiktar", QStringLiteral("Miktar  :"));
    QFont bold = lblMiktar->font();
    bold.setBold(true);
    lblMiktar->setFont(bold);
    edtMiktar = new QuantityBox(frame);
    edtMiktar->setObjectName(QStringLiteral("edtMiktar"));
    // Whole quantities from 0 to 1000000; values set from the stock record are clamped to this
    // range.
    edtMiktar->setRange(0, 1000000);
    edtMiktar->setLocale(TurkishLocale());
    edtMiktar->setAlignment(Qt::AlignRight);
    edtMiktar->setFont(bold);
    lblBirim = label(frame, "lblBirim", QString());
    grid->addWidget(lblMiktar, r, 0);
    grid->addWidget(edtMiktar, r, 1);
    grid->addWidget(lblBirim, r++, 2);
    // Columns 1 and 3 hold the fields, so they take the extra width and the label columns stay at
    // their size hint.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    pnlResim = new QFrame(frame);
    pnlResim->setObjectName(QStringLiteral("pnlResim"));
    auto *resim = new QVBoxLayout(pnlResim);
    resim->setContentsMargins(8, 0, 0, 0);
    imgResim = new QToolButton(pnlResim);
    imgResim->setObjectName(QStringLiteral("imgResim"));
    imgResim->setText(QStringLiteral("Resim"));
    imgResim->setToolTip(QStringLiteral("Resmi göster"));
    imgResim->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    imgResim->setIconSize(QSize(40, 40));
    imgResim->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    resim->addWidget(imgResim);
    resim->addStretch();
    body->addWidget(pnlResim);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 8, 10, 0);
    buttons->addStretch();
    btnTamam = new QPushButton(QStringLiteral("Sepete Ekle"), frame);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setDefault(true);
    btnTamam->setAutoDefault(true);
    btnIptal = new QPushButton(QStringLiteral("İptal"), frame);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    // Only the confirm button is default, so Enter in a field adds to the basket instead of
    // cancelling.
    btnIptal->setAutoDefault(false);
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnIptal);
    // Room the fields do not need stays under them, not inside the captions.
    main->addStretch(1);
    main->addLayout(buttons);

    connect(btnTamam, &QPushButton::clicked, this, [this] { btnTamamClick(); });
    connect(btnIptal, &QPushButton::clicked, this, &QDialog::reject);
    // Each discount field recomputes the other only when its editing ends, and setValue from code
    // does not emit editingFinished, so the two cannot feed back into each other.
    connect(numCepIsk, &QDoubleSpinBox::editingFinished, this, [this] { numCepIskExit(); });
    connect(numIskontoluFiyat, &QDoubleSpinBox::editingFinished, this, [this] { numIskontoluFiyatExit(); });
    // With no showPicture set in the view, the picture button does nothing.
    connect(imgResim, &QToolButton::clicked, this, [this] {
        if (m_view.showPicture)
            m_view.showPicture(edtStokKodu->text(), edtStokAdi->text());
    });
    // The width starts at 620, and FormShow fits the height again once fields are hidden.
    resize(620, sizeHint().height());
}

// Must run before the first show: FormShow reads m_netFiyat for the discounted price and reads the
// factory box's selection to decide whether it is shown. Prices go into read-only fields only as
// text, while the net price is also kept as a number for the discount sums.
void TfrmSiparisEkle::setStock(const QString &stokKodu, double listeFiyat, double netFiyat, double kdvliNetFiyat,
    const QString &durum, const QString &durum1, const QString &durum2, int fabrikaDurum)
{
    edtStokKodu->setText(stokKodu);
    numListeFiyati->setText(FormatFloat(kMoney, listeFiyat));
    m_netFiyat = netFiyat;
    numNetFiyat->setText(FormatFloat(kMoney, netFiyat));
    numKdvliNetFiyat->setText(FormatFloat(kMoney, kdvliNetFiyat));
    // State codes are trimmed before matching, so a code padded with trailing spaces still selects
    // its item.
    selectByValue(cmbDurum, durum.trimmed());
    selectByValue(cmbDurum1, durum1.trimmed());
    selectByValue(cmbDurum2, durum2.trimmed());
    selectByValue(cmbFabrika, fabrikaDurum);
}

void TfrmSiparisEkle::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // m_shown stays true after the first FormShow, so showing the dialog again keeps what the user
    // typed instead of reloading the stock.
    if (!m_shown)
        FormShow();
}

void TfrmSiparisEkle::FormShow()
{
    m_shown = true;
    const SiparisEkleView &v = m_view;

    // Prices and states follow the catalogue grid's columns.
    const bool liste = v.visible(QStringLiteral("grdAramaViewListeFiyati"));
    lblListeFiyati->setVisible(liste);
    numListeFiyati->setVisible(liste);
    const bool net = v.visible(QStringLiteral("grdAramaViewNetMaliyet"));
    lblNetFiyat->setVisible(net);
    numNetFiyat->setVisible(net);
    const bool kdvli = v.visible(QStringLiteral("grdAramaViewKDVDahilMaliyet"));
    lblKdvliNetFiyat->setVisible(kdvli);
    numKdvliNetFiyat->setVisible(kdvli);
    // Each extra depot column appears when either its state column or its balance column is
    // visible in the grid; the first depot column is never hidden here.
    const bool depo1 =
        v.visible(QStringLiteral("grdAramaViewStokDurumu1")) || v.visible(QStringLiteral("grdAramaViewBakiye1"));
    pnlDepo1->setVisible(depo1);
    cmbDurum1->setVisible(depo1);
    const bool depo2 =
        v.visible(QStringLiteral("grdAramaViewStokDurumu2")) || v.visible(QStringLiteral("grdAramaViewBakiye2"));
    pnlDepo2->setVisible(depo2);
    cmbDurum2->setVisible(depo2);
    pnlDepo->setText(v.caption(QStringLiteral("grdAramaViewStokDurumu")));
    pnlDepo1->setText(v.caption(QStringLiteral("grdAramaViewStokDurumu1")));
    pnlDepo2->setText(v.caption(QStringLiteral("grdAramaViewStokDurumu2")));

    // With 0 or an unmatched factory value (no selection, whose data reads as 0), the factory
    // column stays hidden whatever the grid shows.
    if (cmbFabrika->currentData().toInt() == 1) {
        pnlFabrika->setText(v.caption(QStringLiteral("grdAramaViewFabrikaStok")));
        const bool fabrika = v.visible(QStringLiteral("grdAramaViewFabrikaStok"));
        pnlFabrika->setVisible(fabrika);
        cmbFabrika->setVisible(fabrika);
    } else {
        pnlFabrika->setVisible(false);
        cmbFabrika->setVisible(false);
    }

    // The note row appears for salesmen or when the setting asks for line notes; the special-price
    // row appears only for users with that right.
    const bool not_ = m_user.IsSalesman() || m_properties.KalemNot;
    lblNot->setVisible(not_);
    edtNot->setVisible(not_);
    lblOzelFiyat->setVisible(m_user.IsOzelFiyat);
    numOzelFiyat->setVisible(m_user.IsOzelFiyat);

    // SepetKotrol runs with the session customer's code before any m_stok field is copied into the
    // widgets below.
    SepetKotrol(m_db, m_stok, m_user.CariKodu);
    numCepIsk->setValue(m_stok.CepIsk);
    edtStokAdi->setText(m_stok.StokAdi);
    edtNot->setText(m_stok.SatirNot);
    numOzelFiyat->setValue(m_stok.OzelFiyat);
    numMinSiparis->setText(QString::number(m_stok.MinSiparis));
    fKoliAdedi = m_stok.KoliAdedi;
    fBirim = m_stok.Birim;
    lblBirim->setText(fBirim);
    // A new line starts at the minimum order when the setting asks for it, otherwise at 0. An
    // existing line overwrites this further down with its ordered quantity.
    edtMiktar->setValue(m_properties.MinSiparisGelsin ? m_stok.MinSiparis : 0);
    numKoliAdedi->setText(QString::number(m_stok.KoliAdedi));
    pnlKoli->setVisible(m_stok.KoliAdedi > 1);
    // The picture button appears only when Image is exactly 1.
    pnlResim->setVisible(m_stok.Image == 1);

    // The main state box is coloured red when its selected code is 5YOK.
    if (cmbDurum->currentData().toString() == u"5YOK")
        cmbDurum->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(255,0,0); color: white; }"));

    edtMiktar->setFocus();
    // An existing basket line (Yeni false) turns the dialog into an update, with a new title and
    // button text and a red quantity box. The stored quantity is cut to an int, so 12.0 gives 12.
    if (!m_stok.Yeni) {
        lblBaslik->setText(QStringLiteral("Siparişi Güncelle"));
        btnTamam->setText(QStringLiteral("Sepeti Güncelle"));
        edtMiktar->setStyleSheet(
            QStringLiteral("QSpinBox, QSpinBox:focus { background-color: rgb(255,0,0); color: white; }"));
        edtMiktar->setValue(int(m_stok.SiparisMiktar));
    }

    // The discount fields need all three conditions: a positive discount limit for the stock, a
    // salesman user and the user's discount right. The limit is then shown after the stock code,
    // so a limit of 15 gives "Stok Kodu  : (15)".
    const bool iskonto = m_stok.IskontoKisit > 0 && m_user.IsSalesman() && m_user.CepIsk;
    for (QWidget *w : std::initializer_list<QWidget *> {lblCepIsk, numCepIsk, lblIskontoluFiyat, numIskontoluFiyat})
        w->setVisible(iskonto);
    if (iskonto)
        lblStokKodu->setText(QStringLiteral("Stok Kodu  : (") + QString::number(m_stok.IskontoKisit) + u')');

    // Starting discounted price, computed the same way as numCepIskExit: a net price of 200 with
    // 10 gives 180.
    numIskontoluFiyat->setValue(RoundTo(m_netFiyat * (100 - numCepIsk->value()) / 100, -2));
    // Selecting the quantity lets the first keystroke replace it.
    edtMiktar->selectAll();

    // Fit the height to the fields left visible, about the same centre.
    layout()->invalidate();
    // The layout is recomputed now, so the fields hidden above no longer count in the size hints
    // used for the new height.
    layout()->activate();
    const QPoint centre = geometry().center();
    // The height comes from heightForWidth when the layout has one, otherwise from the minimum
    // size hint. Resizing keeps the top edge: with the centre at y 400 and the height shrinking
    // from 520 to 420, the centre moves to 350, so the move below shifts the dialog down by 50.
    resize(width(), heightForWidth(width()) > 0 ? heightForWidth(width()) : minimumSizeHint().height());
    if (isVisible())
        move(pos() + centre - geometry().center());
}

void TfrmSiparisEkle::numCepIskExit()
{
    // Discounted price from the percentage: a net price of 200 with 12.5 gives (100 - 12.5) * 200
    // / 100 = 175, passed through RoundTo with -2.
    numIskontoluFiyat->setValue(RoundTo((100 - numCepIsk->value()) * m_netFiyat / 100, -2));
}

void TfrmSiparisEkle::numIskontoluFiyatExit()
{
    // A zero net price has no percentage to derive from, so the discount is left as it is.
    if (m_netFiyat == 0)
        return;
    // Percentage back from the price: a net price of 200 with a price of 150 gives 100 - 150 * 100
    // / 200 = 25. A price above the net price gives a negative result, which the 0..100 range of
    // numCepIsk raises to 0.
    numCepIsk->setValue(RoundTo(100 - numIskontoluFiyat->value() * 100 / m_netFiyat, -2));
}

void TfrmSiparisEkle::btnTamamClick()
{
    // The button is disabled while the checks, questions and write run, so a second click cannot
    // add the line twice. The scope guard enables it again on every return, including after
    // accept().
    btnTamam->setEnabled(false);
    const auto enable = qScopeGuard([this] { btnTamam->setEnabled(true); });

    const double q = edtMiktar->value();
    const int k = fKoliAdedi;
    // Whether to ask about full boxes is worked out from the raw quantity and box count up front,
    // but the answer is used only after every check passes.
    const bool koli = KoliSorusuGerekli(q, k);

    // A cleared quantity box also reads as zero; focus goes back to it without a message.
    if (q <= 0) {
        edtMiktar->setFocus();
        return;
    }
    if (!MinimumKatiMi(q, m_stok.MinSiparis)) {
        edtMiktar->setFocus();
        ShowMessageDialog(
            QStringLiteral("Sipariş miktarı minimum adedin katları olmak zorunda"), MessageKind::Attention);
        return;
    }
    // The limit applies only to users with CepIskKisit. For them, a discount of 12 against a stock
    // limit of 10 is refused.
    if (m_user.CepIskKisit && numCepIsk->value() > m_stok.IskontoKisit) {
        ShowMessageDialog(QStringLiteral("En Fazla Yapabileceğiniz iskonto ") + QString::number(m_stok.IskontoKisit)
                + QStringLiteral(" dır."),
            MessageKind::Attention);
        return;
    }
    double miktar = q;
    // A "no" keeps the typed quantity, and a "yes" replaces it with the result of KoliyeTamamla.
    if (koli
        && AskConfirmation(QStringLiteral("Ürünün Kolisi ") + QString::number(k) + u' ' + fBirim
            + QStringLiteral(" Koliye tamamlamak istermisiniz..")))
        miktar = KoliyeTamamla(q, k);

    // A failed write leaves the dialog open; the error goes on to the central handler.
    writeLine(miktar);
    accept();
}

bool TfrmSiparisEkle::writeLine(double miktar)
{
    // The line takes the stock code, the possibly rounded quantity, the discount, the note and the
    // special price. These are read from the widgets even when the widgets are hidden.
    const SepetSatiri line {edtStokKodu->text(), miktar, numCepIsk->value(), edtNot->text(), numOzelFiyat->value()};
    // New stock gets an insert, and an existing line is updated by its record number.
    if (m_stok.Yeni)
        SepetInsert(m_db, m_user, line);
    else
        SepetUpdate(m_db, m_user, m_stok.KayitNumarasi, line);
    return true;
}

bool TfrmSiparisEkle::eventFilter(QObject *watched, QEvent *e)
{
    // Only the title panel is handled here; every other object goes to QDialog's filter.
    if (watched == pnlBaslik) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(e);
            // The cursor's offset from the window's top-left is kept, so the window does not jump
            // under the cursor: pressing at (500, 300) with the frame at (400, 250) stores (100,
            // 50).
            m_dragOffset = me->globalPosition().toPoint() - frameGeometry().topLeft();
            return true;
        }
        if (e->type() == QEvent::MouseMove) {
            auto *me = static_cast<QMouseEvent *>(e);
            // The window moves only while the left button is held: a cursor at (520, 310) then
            // puts the frame at (420, 260). Both events are consumed, so the panel itself never
            // sees them.
            if (me->buttons() & Qt::LeftButton)
                move(me->globalPosition().toPoint() - m_dragOffset);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
