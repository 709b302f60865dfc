/*
 * Builds and drives the basket tab: a grid of the session customer's server basket lines, approval
 * ticks, totals, a note field and the basket actions. Lines come from BasketModel::open (ap_Sepet)
 * into GridSepet's record set, and the model's totals go into six read-only fields. Tick changes
 * are collected in m_pending by INCKEYNO and only written by postPending at the start of
 * actSepetOpenExecute, which then refetches lines and totals; m_reopening stops nested refetches.
 * The handlers that change the server basket end with reopen() so the grid and totals match what
 * was written. What each user type sees is set in sessionStarted through sessionView.
 */
#include "basket/BasketPage.h"

#include "basket/BasketModel.h"
#include "basket/BasketSql.h"
#include "basket/QuickOrderDialog.h"
#include "basket/SiparisEkle.h"
#include "basket/TfrmSepetCariDegistirme.h"
#include "core/DisplayFormat.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "db/Db.h"
#include "widgets/ApplySessionView.h"
#include "widgets/DataGrid.h"
#include "widgets/GridExport.h"
#include "widgets/GridStyle.h"
#include "widgets/ModalDialogs.h"
#include "widgets/StockIcons.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

using namespace BasketSql;

namespace {

// Display format passed instead of kMoney to the two net-price columns (NETMALIYET and
// KDVNETMALIYET).
const QString kPrice = QStringLiteral(",0.000;-,0.000");
// Limit in characters for edtNot; the textChanged handler in build() cuts longer text down to it.
constexpr int kOrderNoteMax = 280;

// Small drawn glyphs of the picture, equivalent and factory columns.
QIcon glyph(const QColor &fill, const QString &text)
{
    // Draws a 32x32 transparent pixmap with a rounded box inset at (3,5) sized 26x22, outlined in
    // fill darkened by darker(140), and centres the text in bold 15-pixel white inside the same
    // box.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(fill.darker(140));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(3, 5, 26, 22), 5, 5);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 5, 26, 22), Qt::AlignCenter, text);
    return QIcon(pm);
}

QIcon pictureIcon()
{
    // The icon is painted once, on the first call, and the static returns the same icon
    // afterwards; it is used both as the picture column's header icon and in its cells.
    static const QIcon icon = [] {
        QPixmap pm(32, 32);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x2f, 0x4f, 0x7f), 2));
        p.setBrush(QColor(0xdd, 0xe8, 0xf6));
        p.drawRoundedRect(QRectF(4, 9, 24, 17), 3, 3);
        p.drawRect(QRectF(11, 6, 8, 4));
        p.setBrush(QColor(0x2f, 0x4f, 0x7f));
        p.drawEllipse(QPointF(16, 17.5), 4.5, 4.5);
        return QIcon(pm);
    }();
    return icon;
}

// A muadil of 1 gives the green glyph and 2 the red one; any other value, including 0 from a
// missing column, gives an empty icon, so such cells stay blank.
QIcon equivalentIcon(int value)
{
    static const QIcon inStock = glyph(QColor(0x2e, 0xa0, 0x44), QStringLiteral("M"));
    static const QIcon outOfStock = glyph(QColor(0xd0, 0x3b, 0x3b), QStringLiteral("M"));
    return value == 1 ? inStock : value == 2 ? outOfStock : QIcon();
}

QIcon factoryIcon()
{
    static const QIcon icon = glyph(QColor(0x2f, 0x6f, 0xb5), QStringLiteral("F"));
    return icon;
}

// Returns 0 when the record set has no such column, so a missing INCKEYNO reads as key 0, which
// currentKey and actSepetOpenExecute treat as "no line".
int fieldInt(const RecordSet &rs, int row, const char *field)
{
    const int c = rs.columnIndex(QString::fromLatin1(field));
    return c < 0 ? 0 : rs.integer(row, c);
}

// Same lookup as fieldInt, returning an empty string when the column is absent.
QString fieldText(const RecordSet &rs, int row, const char *field)
{
    const int c = rs.columnIndex(QString::fromLatin1(field));
    return c < 0 ? QString() : rs.text(row, c);
}

// The "value" property holds the raw number beside the formatted text; both start at 0 here and
// setTotal keeps them in step.
QLineEdit *totalField(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setFocusPolicy(Qt::NoFocus);
    e->setProperty("value", 0.0);
    e->setText(FormatFloat(kMoney, 0));
    e->setMinimumWidth(110);
    return e;
}

} // namespace

// The seams are stored before build() runs, because the column hint lambdas built there capture
// this and read m_seams.
BasketPage::BasketPage(const ProgramSeams &seams, QWidget *parent) : QWidget(parent), m_seams(seams)
{
    setObjectName(QStringLiteral("pnlSepet"));
    build();
}

BasketPage::~BasketPage() = default;

// Creates the layout and widgets top to bottom, then connects every signal at the end, once all
// the widgets it refers to exist.
void BasketPage::build()
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // Quick customer panel of salesmen (filled by the customer selection).
    pnlCari = new QFrame(this);
    pnlCari->setObjectName(QStringLiteral("pnlCari"));
    // The layout is created only to be attached to pnlCari; the panel stays hidden and empty here.
    new QVBoxLayout(pnlCari);
    pnlCari->setVisible(false);
    outer->addWidget(pnlCari);

    auto *main = new QVBoxLayout;
    main->setContentsMargins(4, 4, 4, 4);
    outer->addLayout(main, 1);

    // Top bar
    auto *top = new QHBoxLayout;
    grbTumu = new QGroupBox(this);
    grbTumu->setObjectName(QStringLiteral("grbTumu"));
    auto *tl = new QHBoxLayout(grbTumu);
    chkSepetOnay = new QCheckBox(QStringLiteral("Tümünü Seç"), grbTumu);
    chkSepetOnay->setObjectName(QStringLiteral("chkSepetOnay"));
    // Starts ticked with the "Tümünü Seç" text; chkSepetOnayClick switches the text on every
    // click.
    chkSepetOnay->setChecked(true);
    tl->addWidget(chkSepetOnay);
    top->addWidget(grbTumu);
    rdoSepet = new QGroupBox(this);
    rdoSepet->setObjectName(QStringLiteral("rdoSepet"));
    auto *rl = new QHBoxLayout(rdoSepet);
    rdoKullaniciSepeti = new QRadioButton(QStringLiteral("Kullanıcı Sepeti"), rdoSepet);
    rdoKullaniciSepeti->setObjectName(QStringLiteral("rdoSepet0"));
    rdoTumSepet = new QRadioButton(QStringLiteral("Tüm Sepet"), rdoSepet);
    rdoTumSepet->setObjectName(QStringLiteral("rdoSepet1"));
    rdoTumSepet->setChecked(true);
    // The model's own default scope is User, so it is set here to match the "Tüm Sepet" button
    // that is checked by default.
    m_model.setScope(BasketScope::All);
    rl->addWidget(rdoKullaniciSepeti);
    rl->addWidget(rdoTumSepet);
    top->addWidget(rdoSepet);
    top->addStretch();
    main->addLayout(top);

    // Grid
    GridSepet = new DataGrid(this);
    GridSepet->setObjectName(QStringLiteral("GridSepet"));
    GridSepet->view()->setObjectName(QStringLiteral("grdSepetView"));
    // Sorting and column moves are off, so grid rows stay in the order ap_Sepet returned; the
    // handlers below use a grid row number directly as a record-set row.
    GridSepet->view()->setSortingEnabled(false);
    GridSepet->view()->horizontalHeader()->setSectionsMovable(false);
    GridSepet->view()->horizontalHeader()->setSortIndicatorShown(false);
    buildColumns();
    main->addWidget(GridSepet, 1);

    // Context menu
    ppSepet = new QMenu(this);
    ppSepet->setObjectName(QStringLiteral("ppSepet"));
    SattrSil1 = ppSepet->addAction(QStringLiteral("Satır Sil"));
    SattrSil1->setObjectName(QStringLiteral("SattrSil1"));
    MiktarDeitir1 = ppSepet->addAction(QStringLiteral("Miktar Değiştir"));
    MiktarDeitir1->setObjectName(QStringLiteral("MiktarDeitir1"));
    mmSeciliurunleriFarkliCariyeaktar = ppSepet->addAction(QStringLiteral("Seçili Ürünleri Farklı Cariye aktar"));
    mmSeciliurunleriFarkliCariyeaktar->setObjectName(QStringLiteral("mmSeciliurunleriFarkliCariyeaktar"));
    // Hidden by default; sessionStarted makes it visible for salesmen through the session view.
    mmSeciliurunleriFarkliCariyeaktar->setVisible(false);
    ppSepet->addSeparator();
    mnItemSepet_Excel = ppSepet->addAction(QStringLiteral("Excel'e Aktar"));
    mnItemSepet_Excel->setObjectName(QStringLiteral("mnItemSepet_Excel"));
    mnItemSepet_Excel->setVisible(false);
    mnItemSepet_Kopyala = ppSepet->addAction(QStringLiteral("Stok Kodu Kopyala"));
    mnItemSepet_Kopyala->setObjectName(QStringLiteral("mnItemSepet_Kopyala"));
    // Ctrl+C copies the focused cell. Adding the action to GridSepet with a
    // WidgetWithChildrenShortcut context lets the shortcut work while focus is anywhere in the
    // grid, without the menu being open.
    mnItemSepet_Kopyala->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnItemSepet_Kopyala->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    GridSepet->addAction(mnItemSepet_Kopyala);
    // The view reports the request in viewport coordinates, so the point is mapped from the
    // viewport to global coordinates before popping up ppSepet.
    GridSepet->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridSepet->view(), &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { ppSepet->popup(GridSepet->view()->viewport()->mapToGlobal(pos)); });

    // Bottom band
    auto *bottom = new QHBoxLayout;
    auto *notlar = new QGroupBox(QStringLiteral("Notlar"), this);
    notlar->setObjectName(QStringLiteral("grbNotlar"));
    auto *nl = new QVBoxLayout(notlar);
    edtNot = new QPlainTextEdit(notlar);
    edtNot->setObjectName(QStringLiteral("edtNot"));
    edtNot->setMaximumHeight(90);
    nl->addWidget(edtNot);
    bottom->addWidget(notlar, 1);

    rdoSevkiyatYeri = new QGroupBox(QStringLiteral("Sevkiyat Yeri"), this);
    rdoSevkiyatYeri->setObjectName(QStringLiteral("rdoSevkiyatYeri"));
    // Gets an empty layout and stays hidden; nothing on this page fills it.
    new QVBoxLayout(rdoSevkiyatYeri);
    rdoSevkiyatYeri->setVisible(false);
    bottom->addWidget(rdoSevkiyatYeri);

    auto *toplamlar = new QGroupBox(QStringLiteral("Alt Toplamlar"), this);
    toplamlar->setObjectName(QStringLiteral("grbAltToplamlar"));
    auto *tf = new QGridLayout(toplamlar);
    numBrutTutar = totalField(toplamlar, "numBrutTutar");
    numIskonto = totalField(toplamlar, "numIskonto");
    numAraToplam = totalField(toplamlar, "numAraToplam");
    numKDV = totalField(toplamlar, "numKDV");
    numGenelToplam = totalField(toplamlar, "numGenelToplam");
    numSatirIskTutar = totalField(toplamlar, "numSatirIskTutar");
    // Left out of the grid layout and hidden, but still updated by setTotal so
    // total("numSatirIskTutar") and its "value" property hold the line-discount total.
    numSatirIskTutar->setVisible(false);
    QFont bold = numGenelToplam->font();
    bold.setBold(true);
    numGenelToplam->setFont(bold);
    tf->addWidget(new QLabel(QStringLiteral("Brüt Tutar"), toplamlar), 0, 0);
    tf->addWidget(numBrutTutar, 0, 1);
    tf->addWidget(new QLabel(QStringLiteral("İskonto"), toplamlar), 1, 0);
    tf->addWidget(numIskonto, 1, 1);
    tf->addWidget(new QLabel(QStringLiteral("Ara Toplam"), toplamlar), 2, 0);
    tf->addWidget(numAraToplam, 2, 1);
    tf->addWidget(new QLabel(QStringLiteral("KDV"), toplamlar), 0, 2);
    tf->addWidget(numKDV, 0, 3);
    auto *genel = new QLabel(QStringLiteral("Genel Toplam"), toplamlar);
    genel->setFont(bold);
    tf->addWidget(genel, 1, 2);
    tf->addWidget(numGenelToplam, 1, 3);
    bottom->addWidget(toplamlar);

    auto *islem = new QGroupBox(QStringLiteral("İşlem"), this);
    islem->setObjectName(QStringLiteral("grbIslem"));
    auto *il = new QVBoxLayout(islem);
    btnHemenGonder = new QPushButton(QStringLiteral("Sipariş Gönder"), islem);
    btnHemenGonder->setObjectName(QStringLiteral("btnHemenGonder"));
    btnHemenGonder->setIcon(QIcon(QStringLiteral(":/icons/siparis.svg")));
    btnHemenGonder->setMinimumHeight(34);
    btnSepetSil = new QPushButton(QStringLiteral("Tüm Sepeti Sil"), islem);
    btnSepetSil->setObjectName(QStringLiteral("btnSepetSil"));
    btnHizliSiparis = new QPushButton(QStringLiteral("Hızlı Sipariş"), islem);
    btnHizliSiparis->setObjectName(QStringLiteral("btnHizliSiparis"));
    btnHizliSiparis->setToolTip(QStringLiteral("Kod ve miktar listesini yapıştırın veya dosyadan alın (Ctrl+Shift+H)"));
    il->addWidget(btnHemenGonder);
    il->addWidget(btnHizliSiparis);
    il->addWidget(btnSepetSil);
    bottom->addWidget(islem);
    main->addLayout(bottom);

    // Wiring
    connect(btnHizliSiparis, &QPushButton::clicked, this, [this] { openQuickOrder(); });
    connect(chkSepetOnay, &QCheckBox::clicked, this, [this] { chkSepetOnayClick(); });
    connect(rdoKullaniciSepeti, &QRadioButton::clicked, this, [this] { rdoSepetClick(); });
    connect(rdoTumSepet, &QRadioButton::clicked, this, [this] { rdoSepetClick(); });
    connect(SattrSil1, &QAction::triggered, this, [this] { SattrSil1Click(); });
    connect(MiktarDeitir1, &QAction::triggered, this, [this] { MiktarDeitir1Click(); });
    connect(mmSeciliurunleriFarkliCariyeaktar, &QAction::triggered, this,
        [this] { mmSeciliurunleriFarkliCariyeaktarClick(); });
    connect(mnItemSepet_Excel, &QAction::triggered, this, [this] { mnItemSepet_ExcelClick(); });
    connect(mnItemSepet_Kopyala, &QAction::triggered, this, [this] { mnItemSepet_KopyalaClick(); });
    connect(GridSepet, &DataGrid::cellDoubleClicked, this,
        [this](int row, const QString &column) { grdSepetViewCellDblClick(row, column); });
    // A tick is only remembered, not written: the last state per INCKEYNO replaces any earlier
    // one, so ticking and unticking a line before it is posted sends only the final 0.
    connect(GridSepet, &DataGrid::checkToggled, this, [this](int row, const QString &, bool checked) {
        const RecordSet &rs = GridSepet->recordSet();
        const int key = fieldInt(rs, row, "INCKEYNO");
        m_pending.insert(key, checked ? 1 : 0);
    });
    // A tick is posted when the focus moves to another row or column.
    connect(GridSepet->view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current, const QModelIndex &previous) {
            // Skipped while a refetch is running (replacing the record set and setting the current
            // row move the focus too), when nothing is pending, on the first focus with no
            // previous index, or when the index is unchanged.
            if (m_reopening || m_pending.isEmpty() || !previous.isValid() || current == previous)
                return;
            // Queued, so the refetch that replaces the grid's record set runs after this
            // current-change signal has returned.
            QMetaObject::invokeMethod(
                this, [this] { postTicks(); }, Qt::QueuedConnection);
        });
    connect(edtNot, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = edtNot->toPlainText();
        // Pasting 300 characters keeps the first 280. setPlainText fires textChanged once more,
        // but the text is then within the limit, so it stops there; the cursor is moved to the end
        // because setPlainText resets it.
        if (text.size() > kOrderNoteMax) {
            edtNot->setPlainText(text.left(kOrderNoteMax));
            edtNot->moveCursor(QTextCursor::End);
        }
    });
}

void BasketPage::buildColumns()
{
    using K = GridColumn::Kind;
    // Icon-only state column: the field's text is turned into an icon by StockIcons::icon and the
    // cell text is blanked; the column looks up its field index on every paint call.
    auto stateColumn = [this](const char *name, const char *field, bool visible) {
        GridColumn c {.field = QLatin1String(field),
            .caption = QString(),
            .width = 60,
            .displayFormat = {},
            .kind = K::Text,
            .name = QLatin1String(name),
            .alignment = Qt::AlignCenter,
            .visible = visible};
        const QString f = QLatin1String(field);
        c.icon = [f](const RecordSet &rs, int row) { return StockIcons::icon(rs.text(row, rs.col(f))); };
        c.text = [](const RecordSet &, int) -> QString { return {}; };
        return c;
    };
    // Hidden balance column shown with up to two decimals and coloured by sign.
    auto balanceColumn = [](const char *name, const char *field) {
        GridColumn c {.field = QLatin1String(field),
            .caption = QString(),
            .width = 70,
            .displayFormat = QStringLiteral(",0.##"),
            .kind = K::Number,
            .name = QLatin1String(name),
            .alignment = {},
            .visible = false};
        const QString f = QLatin1String(field);
        // Only a balance above 0 is green with black text; 0 and negatives are red with white
        // text, so a balance of 0 reads as out of stock.
        c.background = [f](const RecordSet &rs, int row) -> std::optional<QColor> {
            return rs.real(row, rs.col(f)) > 0 ? QColor(121, 255, 121) : QColor(255, 91, 91);
        };
        c.foreground = [f](const RecordSet &rs, int row) -> std::optional<QColor> {
            return rs.real(row, rs.col(f)) > 0 ? QColor(Qt::black) : QColor(Qt::white);
        };
        return c;
    };
    // Money columns default to visible and the kMoney format; the net-price columns pass kPrice
    // instead.
    auto money = [](const char *name, const char *field, const QString &caption, bool visible = true,
                     const QString &format = kMoney) {
        return GridColumn {.field = QLatin1String(field),
            .caption = caption,
            .width = 80,
            .displayFormat = format,
            .kind = K::Number,
            .name = QLatin1String(name),
            .alignment = {},
            .visible = visible};
    };
    auto text = [](const char *name, const char *field, const QString &caption, int width) {
        return GridColumn {.field = QLatin1String(field),
            .caption = caption,
            .width = width,
            .displayFormat = {},
            .kind = K::Text,
            .name = QLatin1String(name)};
    };

    std::vector<GridColumn> cols;
    // The only editable column: ticking its check box emits checkToggled, which build() turns into
    // a pending sp_onay value for the line's INCKEYNO.
    cols.push_back(GridColumn {.field = QStringLiteral("sp_onay"),
        .caption = QStringLiteral("Onay"),
        .width = 40,
        .displayFormat = {},
        .kind = K::Auto,
        .name = QStringLiteral("grdv_spt_onay"),
        .alignment = Qt::AlignCenter,
        .visible = true,
        .checkBox = true,
        .editable = true});
    cols.push_back(text("grdv_Spt_StokKodu", "stok_kodu", QStringLiteral("Stok Kodu"), 110));
    cols.push_back(text("Grdv_Spt_StokAdi", "STOK_ADI", QStringLiteral("Ürün Adı"), 200));
    {
        GridColumn c {.field = QStringLiteral("IMG"),
            .caption = QString(),
            .width = 34,
            .displayFormat = {},
            .kind = K::Text,
            .name = QStringLiteral("grdSepetViewResim"),
            .alignment = Qt::AlignCenter,
            .visible = true,
            .checkBox = false,
            .editable = false,
            .headerHint = QStringLiteral("Resim"),
            .headerIcon = pictureIcon()};
        // Only an IMG value of exactly 1 shows the icon; the double-click handler, by contrast,
        // compares the trimmed text with "1".
        c.icon = [](const RecordSet &rs, int row) { return fieldInt(rs, row, "IMG") == 1 ? pictureIcon() : QIcon(); };
        c.text = [](const RecordSet &, int) -> QString { return {}; };
        cols.push_back(c);
    }
    cols.push_back(text("grdv_spt_not", "sp_not", QStringLiteral("Not"), 100));
    cols.push_back(text("grdv_spt_kullanici", "sepet_kayit", QStringLiteral("Sepete atan"), 80));
    cols.push_back(text("grdv_spt_ureticikodu", "uretici_kodu", QStringLiteral("ORJİNAL KODU"), 100));
    cols.push_back(GridColumn {.field = QStringLiteral("kayit_zamani"),
        .caption = QStringLiteral("Tarih Saat"),
        .width = 120,
        .displayFormat = QStringLiteral("datetime"),
        .kind = K::DateTime,
        .name = QStringLiteral("grdv_spt_tarih")});
    cols.push_back(text("Grdv_Spt_Marka", "marka", QStringLiteral("Tedarikçi"), 90));
    {
        GridColumn c {.field = QStringLiteral("muadil"),
            .caption = QStringLiteral("M"),
            .width = 30,
            .displayFormat = {},
            .kind = K::Text,
            .name = QStringLiteral("grdv_spt_Muadil"),
            .alignment = Qt::AlignCenter,
            .visible = true,
            .checkBox = false,
            .editable = false,
            .headerHint = QStringLiteral("Muadil")};
        // Icon and hint both read muadil: 1 means an equivalent in stock, 2 one out of stock, any
        // other value shows neither.
        c.icon = [](const RecordSet &rs, int row) { return equivalentIcon(fieldInt(rs, row, "muadil")); };
        c.text = [](const RecordSet &, int) -> QString { return {}; };
        c.hint = [](const RecordSet &rs, int row) -> QString {
            switch (fieldInt(rs, row, "muadil")) {
            case 1:
                return QStringLiteral("Muadili var, stokta mevcut");
            case 2:
                return QStringLiteral("Muadili var, stokta mevcut değil");
            default:
                return {};
            }
        };
        cols.push_back(c);
    }
    cols.push_back(GridColumn {.field = QStringLiteral("miktar"),
        .caption = QStringLiteral("Miktar"),
        .width = 95,
        .displayFormat = QStringLiteral(",0.##"),
        .kind = K::Number,
        .name = QStringLiteral("Grdv_Spt_Miktar")});
    {
        GridColumn c = stateColumn("grdv_Spt_stokdurum", "stok_durum", true);
        c.caption = QStringLiteral("Stok Durumu");
        c.width = 85;
        // The user is read when the hint is asked for, not when the column is built: salesmen get
        // a hint by stock code, everyone else, and the case of no user, one by the stok_durum
        // text.
        c.hint = [this](const RecordSet &rs, int row) -> QString {
            const TProgramUser *user = sessionState().ProgramUser;
            if (user && user->IsSalesman())
                return m_seams.search->salesmanStockHint(fieldText(rs, row, "stok_kodu"));
            return m_seams.search->stockStateHint(fieldText(rs, row, "stok_durum"));
        };
        cols.push_back(c);
    }
    cols.push_back(stateColumn("grdv_Spt_stokdurum1", "stok_durum1", false));
    cols.push_back(stateColumn("grdv_Spt_stokdurum2", "stok_durum2", false));
    cols.push_back(stateColumn("grdv_Spt_stokdurum3", "stok_durum3", false));
    {
        GridColumn c {.field = QStringLiteral("TSTOKDURUM"),
            .caption = QStringLiteral("Fabrika Stok"),
            .width = 85,
            .displayFormat = {},
            .kind = K::Text,
            .name = QStringLiteral("grdSepetViewFabrikaStok"),
            .alignment = Qt::AlignCenter};
        c.icon = [](const RecordSet &rs, int row) {
            return fieldInt(rs, row, "TSTOKDURUM") == 1 ? factoryIcon() : QIcon();
        };
        c.text = [](const RecordSet &, int) -> QString { return {}; };
        // Asks for the factory hint by stock code for every row, whatever TSTOKDURUM holds.
        c.hint = [this](const RecordSet &rs, int row) -> QString {
            return m_seams.search->factoryStockHint(fieldText(rs, row, "stok_kodu"));
        };
        cols.push_back(c);
    }
    {
        GridColumn c = balanceColumn("Grdv_Spt_Bakiye", "STOK_BAKIYE");
        c.caption = QStringLiteral("Bakiye");
        cols.push_back(c);
    }
    cols.push_back(balanceColumn("Grdv_Spt_Bakiye1", "STOK_BAKIYE1"));
    cols.push_back(balanceColumn("Grdv_Spt_Bakiye2", "STOK_BAKIYE2"));
    cols.push_back(balanceColumn("Grdv_Spt_Bakiye3", "STOK_BAKIYE3"));
    cols.push_back(text("grdv_Spt_birim", "olcu_br1", QStringLiteral("Birim"), 50));
    cols.push_back(money("Grdv_Spt_ListeFiyati", "Liste_fiat", QStringLiteral("Liste Fiyatı")));
    cols.push_back(money("grdv_Spt_isk1", "ORAN1", QStringLiteral("İsk1 %"), false));
    cols.push_back(money("grdv_spt_isk2", "ORAN2", QStringLiteral("İsk2 %"), false));
    cols.push_back(money("grdv_spt_isk3", "ORAN3", QStringLiteral("İsk3 %"), false));
    cols.push_back(money("grdv_spt_isk4", "ORAN4", QStringLiteral("İsk1 %")));
    cols.push_back(money("grdv_spt_isk5", "ORAN5", QStringLiteral("Kmp %")));
    cols.push_back(money("grdv_spt_KmpIsk", "ORAN6", QStringLiteral("KMP %"), false));
    cols.push_back(money("grdv_spt_isk7", "ORAN7", QString()));
    cols.push_back(money("grdv_spt_CepIsk", "cep_isk", QStringLiteral("CEP %"), false));
    cols.push_back(money("grdv_spt_OzelFiyat", "OZELFIYAT", QStringLiteral("Özel Fiyat"), false));
    cols.push_back(money("Grdv_Spt_NetFiyat", "NETMALIYET", QStringLiteral("Net Fiyat"), true, kPrice));
    cols.push_back(money("grdv_Spt_KDVNetFiyat", "KDVNETMALIYET", QStringLiteral("KDV'li Net Fiyat"), true, kPrice));
    cols.push_back(money("Grdv_Spt_NetToplam", "NETTOPLAM", QStringLiteral("Net Toplam")));
    cols.push_back(money("Grdv_Spt_KDVNetToplam", "KDVLINETTOPLAM", QStringLiteral("KDV'li Net Toplam")));
    cols.push_back(text("grdv_Spt_RafKodu", "raf_kodu", QStringLiteral("Raf Kodu"), 70));
    cols.push_back(GridColumn {.field = QStringLiteral("KAMPANYA"),
        .caption = QStringLiteral("Kampanya"),
        .width = 50,
        .displayFormat = {},
        .kind = K::Number,
        .name = QStringLiteral("grdSepetViewKampanya"),
        .alignment = {},
        .visible = false});
    GridSepet->setColumns(std::move(cols));

    GridSepet->setFooterVisible(true);
    // The footer sums the quantity column and counts rows under the stock code column.
    GridSepet->setFooter(QStringLiteral("Grdv_Spt_Miktar"), FooterKind::Sum, QStringLiteral("'T.Miktar '#,##0."));
    GridSepet->setFooter(QStringLiteral("grdv_Spt_StokKodu"), FooterKind::Count);
    // Rows with KAMPANYA above 0 get the campaign colour; a missing column reads as 0 and keeps
    // the default style.
    GridSepet->setRowStyle([](const RecordSet &rs, int row) -> std::optional<QColor> {
        if (fieldInt(rs, row, "KAMPANYA") > 0)
            return gridStyle().campaignRow;
        return std::nullopt;
    });
}

void BasketPage::sessionStarted()
{
    // Without a session user no visibility is changed and the session view is applied as it
    // stands: special price follows IsOzelFiyat, pocket discount and the transfer action follow
    // IsSalesman(), and Excel export needs KullaniciTipi 2.
    if (const TProgramUser *user = sessionState().ProgramUser) {
        sessionView().setVisible(ViewLayer::Default, QStringLiteral("grdv_spt_OzelFiyat"), user->IsOzelFiyat);
        sessionView().setVisible(ViewLayer::Default, QStringLiteral("grdv_spt_CepIsk"), user->IsSalesman());
        sessionView().setVisible(
            ViewLayer::Default, QStringLiteral("mmSeciliurunleriFarkliCariyeaktar"), user->IsSalesman());
        sessionView().setVisible(ViewLayer::Default, QStringLiteral("mnItemSepet_Excel"), user->KullaniciTipi == 2);
    }
    // Applied to the page and to ppSepet in two separate calls, so the menu actions get their
    // visibility as well as the grid columns.
    ApplySessionView(this);
    ApplySessionView(ppSepet);
    // Only the header hint changes when the orders seam is unavailable; the double-click handler
    // checks available() again before opening anything.
    if (GridColumn *c = GridSepet->column(QStringLiteral("grdv_spt_Muadil")); c && !m_seams.orders->available())
        c->headerHint = QStringLiteral("Muadil sipariş penceresi henüz kullanılamıyor");
}

Db &BasketPage::db()
{
    return hooks.db();
}

bool BasketPage::scopeAll() const
{
    return m_model.scope() == BasketScope::All;
}

// Sets the radio button and the model together without refetching; setChecked does not emit
// clicked, so rdoSepetClick is not triggered.
void BasketPage::setScopeAll(bool all)
{
    (all ? rdoTumSepet : rdoKullaniciSepeti)->setChecked(true);
    m_model.setScope(all ? BasketScope::All : BasketScope::User);
}

// True only after a successful open whose result has columns, so handlers that check it do nothing
// before the first fetch.
bool BasketPage::isOpen() const
{
    return m_model.isOpen() && GridSepet->recordSet().hasColumns();
}

int BasketPage::rowCount() const
{
    return GridSepet->rowCount();
}

// Looks a total up by its field's object name; an unknown name gives 0. For example brut 100,
// toplamIsk 10 and kdv 18 give numAraToplam 90 and numGenelToplam 108.
double BasketPage::total(const QString &name) const
{
    const BasketTotals &t = m_model.totals();
    if (name == u"numBrutTutar")
        return t.brut;
    if (name == u"numIskonto")
        return t.toplamIsk;
    if (name == u"numSatirIskTutar")
        return t.satirIsk;
    if (name == u"numAraToplam")
        return t.araToplam();
    if (name == u"numKDV")
        return t.kdv;
    if (name == u"numGenelToplam")
        return t.genelToplam();
    return 0;
}

QString BasketPage::orderNote() const
{
    return edtNot->toPlainText();
}

// Keeps the raw value in the "value" property beside the kMoney-formatted text.
void BasketPage::setTotal(QLineEdit *field, double value)
{
    field->setProperty("value", value);
    field->setText(FormatFloat(kMoney, value));
}

// Returns 0 when there is no current row or no INCKEYNO column.
int BasketPage::currentKey() const
{
    const int row = GridSepet->currentRow();
    return row < 0 ? 0 : fieldInt(GridSepet->recordSet(), row, "INCKEYNO");
}

QString BasketPage::currentText(const QString &field) const
{
    const int row = GridSepet->currentRow();
    if (row < 0)
        return {};
    const RecordSet &rs = GridSepet->recordSet();
    const int c = rs.columnIndex(field);
    return c < 0 ? QString() : rs.text(row, c);
}

// Writes each pending tick as its own SqlSepetOnayPost with its sp_onay value and inckeyno; the
// order follows QHash iteration.
void BasketPage::postPending()
{
    if (m_pending.isEmpty())
        return;
    // m_pending is emptied before the first statement, so anything that checks it while the
    // statements run sees nothing left to post.
    const QHash<int, int> pending = std::exchange(m_pending, {});
    for (auto it = pending.cbegin(); it != pending.cend(); ++it)
        db().execute(
            SqlSepetOnayPost, {{QStringLiteral("sp_onay"), it.value()}, {QStringLiteral("inckeyno"), it.key()}});
}

// Refetches only when ticks are waiting and no refetch is running; the refetch itself posts them
// first.
void BasketPage::postTicks()
{
    if (m_pending.isEmpty() || m_reopening)
        return;
    reopen();
}

void BasketPage::reopen()
{
    actSepetOpenExecute();
}

void BasketPage::actSepetOpenExecute()
{
    // Re-entry guard: setting the record set and the current row below moves the focus, which must
    // not start a second refetch.
    if (m_reopening)
        return;
    m_reopening = true;
    // The scope guard clears the flag on every exit, including the early return for an empty
    // basket and an exception from the database.
    const auto done = qScopeGuard([this] { m_reopening = false; });

    // Ticks are written before ap_Sepet runs so the returned lines and totals already include
    // them.
    postPending();
    // The focused line's key is taken before setRecordSet replaces the rows it belongs to.
    const int key = currentKey();
    GridSepet->setRecordSet(m_model.open(db(), ProgramUser()));

    // An empty result clears the model and zeroes the totals, then returns before the totals below
    // would be copied.
    if (GridSepet->rowCount() == 0) {
        actSepetAltBosaltExecute();
        return;
    }
    // Back to the remembered line where it still exists.
    const RecordSet &shown = GridSepet->recordSet();
    const int keyCol = shown.columnIndex(u"INCKEYNO");
    // Searches the new rows for the remembered INCKEYNO; when the line is gone, or the key was 0,
    // the current row stays wherever setRecordSet left it.
    if (key != 0 && keyCol >= 0) {
        for (int r = 0; r < shown.recordCount(); ++r) {
            if (shown.integer(r, keyCol) == key) {
                GridSepet->setCurrentRow(r);
                break;
            }
        }
    }
    // The totals come from ap_Sepet's output parameters; ara toplam is brut minus toplamIsk, and
    // genel toplam adds kdv to that.
    const BasketTotals &t = m_model.totals();
    setTotal(numBrutTutar, t.brut);
    setTotal(numIskonto, t.toplamIsk);
    setTotal(numSatirIskTutar, t.satirIsk);
    setTotal(numAraToplam, t.araToplam());
    setTotal(numKDV, t.kdv);
    setTotal(numGenelToplam, t.genelToplam());
}

// Clears the model's last result and sets the five shown total fields to 0.
void BasketPage::actSepetAltBosaltExecute()
{
    m_model.clear();
    for (QLineEdit *f : {numBrutTutar, numIskonto, numAraToplam, numKDV, numGenelToplam})
        setTotal(f, 0);
}

void BasketPage::chkSepetOnayClick()
{
    // The text changes before the open check, so it follows the box even when no basket is loaded.
    const bool on = chkSepetOnay->isChecked();
    chkSepetOnay->setText(on ? QStringLiteral("Tümünü Seç") : QStringLiteral("Tümünü Boşalt"));
    if (!isOpen() || rowCount() == 0)
        return;
    // The bulk update sets every line in scope, so any single-line ticks still waiting would only
    // be overwritten.
    m_pending.clear(); // every line of the scope gets the new value
    const TProgramUser &user = ProgramUser();
    // The whole-basket scope updates by customer code only; the user scope also narrows by
    // plasiyer flag, plasiyer code and terminal number.
    if (scopeAll()) {
        db().execute(
            SqlSepetOnayTumu, {{QStringLiteral("onay"), on ? 1 : 0}, {QStringLiteral("cari_kodu"), user.CariKodu}});
    } else {
        db().execute(SqlSepetOnayKullanici,
            {{QStringLiteral("onay"), on ? 1 : 0}, {QStringLiteral("cari_kodu"), user.CariKodu},
                {QStringLiteral("plasiyermi"), user.Plasiyermi}, {QStringLiteral("plasiyer_kodu"), user.PlasiyerKodu},
                {QStringLiteral("terminal_no"), user.TerninalNo}});
    }
    // Nothing is pending now, so the refetch only reloads the lines and totals.
    reopen();
}

void BasketPage::rdoSepetClick()
{
    // The scope is taken from the radio buttons; the refetch posts the ticks made in the old scope
    // before it loads the new one.
    m_model.setScope(rdoTumSepet->isChecked() ? BasketScope::All : BasketScope::User);
    reopen();
}

void BasketPage::actSepetSilExecute()
{
    if (!isOpen() || rowCount() == 0)
        return;
    // Asks before deleting; declining leaves pending ticks and the grid as they are.
    if (!AskConfirmation(QStringLiteral("Sepet silinecektir,Eminmisiniz?")))
        return;
    // Pending ticks are dropped because the lines they belong to are about to be deleted.
    m_pending.clear();
    const TProgramUser &user = ProgramUser();
    // If the delete throws, the grid is refetched to show the server's state and the exception is
    // passed on to the caller.
    try {
        db().execute(SqlSepetDelete,
            {{QStringLiteral("CARIKOD"), user.CariKodu}, {QStringLiteral("PLASIYERMI"), user.Plasiyermi},
                {QStringLiteral("PLASIYERKODU"), user.PlasiyerKodu}, {QStringLiteral("TERMINALNO"), user.TerninalNo},
                {QStringLiteral("TUMU"), scopeAll()}});
    } catch (...) {
        reopen();
        throw;
    }
    reopen();
}

void BasketPage::SattrSil1Click()
{
    if (!isOpen() || rowCount() == 0)
        return;
    // The key is read before the confirmation dialog, while the current row still points at the
    // chosen line.
    const int key = currentKey();
    if (AskConfirmation(QStringLiteral("Satır silinecek eminmisiniz..."))) {
        // The deleted line's pending tick is dropped so the refetch does not post a value for a
        // line that no longer exists.
        m_pending.remove(key);
        try {
            db().execute(SqlSepetDeleteID, {{QStringLiteral("KEY"), key}});
        } catch (...) {
            reopen();
            throw;
        }
    }
    // Refetches even when the user declined, which also posts any other pending ticks.
    reopen();
}

void BasketPage::MiktarDeitir1Click()
{
    if (!isOpen() || rowCount() == 0)
        return;
    const QString stokKodu = currentText(QStringLiteral("stok_kodu"));
    // Ticks are posted before the entry dialog so whatever it does on the server starts from the
    // basket's current approvals.
    postPending();
    m_seams.basketEntry->addToBasket(dialogHost(), stokKodu, QStringLiteral("sepet"));
    reopen();
}

void BasketPage::grdSepetViewCellDblClick(int row, const QString &column)
{
    const RecordSet &rs = GridSepet->recordSet();
    if (row < 0 || row >= rs.recordCount())
        return;
    // The equivalents dialog opens only for a muadil above 0 with the orders seam available, and
    // the grid is refetched only in that case.
    if (column == u"grdv_spt_Muadil") {
        if (fieldInt(rs, row, "muadil") > 0 && m_seams.orders->available()) {
            m_seams.orders->orderEquivalents(dialogHost(), fieldText(rs, row, "muadil_kod"), GridSepet);
            reopen();
        }
        return;
    }
    if (column == u"grdSepetViewResim") {
        // A picture click only shows pictures and never refetches, since nothing in the basket
        // changes.
        if (fieldText(rs, row, "IMG").trimmed() == u"1")
            m_seams.pictures->showPictures(
                dialogHost(), fieldText(rs, row, "stok_kodu"), fieldText(rs, row, "stok_adi"), GridSepet);
        return;
    }
    // A double click on any other column acts like "Miktar Değiştir", but for the clicked row
    // instead of the current row.
    const QString stokKodu = fieldText(rs, row, "stok_kodu");
    postPending();
    m_seams.basketEntry->addToBasket(dialogHost(), stokKodu, QStringLiteral("sepet"));
    reopen();
}

void BasketPage::mmSeciliurunleriFarkliCariyeaktarClick()
{
    if (!isOpen() || rowCount() == 0)
        return;
    postPending();
    const TProgramUser &user = ProgramUser();
    // The transfer dialog starts from the session customer and the current scope, so the
    // whole-basket scope offers every line of the customer.
    TfrmSepetCariDegistirme dlg(db(), user, dialogHost());
    dlg.fCariKod = user.CariKodu;
    dlg.fCariIsim = user.Cariisim;
    dlg.fTumSepet = scopeAll();
    dlg.cariLookup = hooks.cariLookup;
    // hooks.runCariDegistirme, when set, runs the dialog in place of runModal; the grid is
    // refetched afterwards either way.
    if (hooks.runCariDegistirme)
        hooks.runCariDegistirme(dlg);
    else
        runModal(dlg);
    reopen();
}

void BasketPage::mnItemSepet_ExcelClick()
{
    ExportViewToExcel(*GridSepet);
}

void BasketPage::mnItemSepet_KopyalaClick()
{
    GridSepet->copyFocusedCell();
}

void BasketPage::shortcut(AcikSepetRehber kind)
{
    // Does nothing when no lookup is provided; an empty code from the lookup loads no customer.
    if (!hooks.openBasketLookup)
        return;
    const QString code = hooks.openBasketLookup(kind);
    if (!code.isEmpty() && hooks.loadCustomer)
        hooks.loadCustomer(code);
}

void BasketPage::ackSepetSecimExecute()
{
    // The session user pointer is checked before ProgramUser() is used; this and the
    // customer-basket lookup are for salesmen, the whole-basket lookup for KullaniciTipi 2.
    if (sessionState().ProgramUser && ProgramUser().IsSalesman())
        shortcut(AcikSepetRehber::Plasiyer);
}

void BasketPage::ackTumSepetSecimExecute()
{
    if (sessionState().ProgramUser && ProgramUser().KullaniciTipi == 2)
        shortcut(AcikSepetRehber::Tum);
}

void BasketPage::ackMusteriSepetSecimExecute()
{
    if (sessionState().ProgramUser && ProgramUser().IsSalesman())
        shortcut(AcikSepetRehber::Musteri);
}

void BasketPage::tabSepetShow()
{
    // Nothing happens without an active session or when programAktifMi reports the program
    // inactive.
    if (!sessionState().SessionActive)
        return;
    if (hooks.programAktifMi && !hooks.programAktifMi())
        return;
    // The refetch comes first, then salesmen get the customer panel rebuilt.
    reopen();
    if (ProgramUser().IsSalesman())
        m_seams.customers->rebuildCustomerPanel();
}

void BasketPage::tabSepetHide()
{
    // Leaving the tab posts pending ticks through a refetch so they are not left only in memory.
    if (sessionState().SessionActive)
        postTicks();
}

void BasketPage::openQuickOrder()
{
    // A blank customer code stops the quick order with a message before the dialog opens.
    if (ProgramUser().CariKodu.trimmed().isEmpty()) {
        ShowMessageDialog(QStringLiteral("Önce bir müşteri seçiniz."), MessageKind::Attention);
        return;
    }
    QuickOrderDialog dlg(hooks.db(), window());
    runModal(dlg);
    // The grid is refetched only when the dialog reports at least one added line.
    if (dlg.added() > 0)
        reopen();
}
