/*
 * The stock search page of the catalogue: filter controls, a result grid with legend and context
 * menu, an OEM-number panel and a price/discount detail panel, all built by the constructor.
 * actBulExecute reads the controls into SearchCriteria, runs ap_Liste or ap_ListeNew on a worker
 * connection through BackgroundQuery, loads the rows into grdArama, logs the search and pushes the
 * filters into m_history. A change of the grid's current row refills the detail values and the
 * stock info memo, and the column icons and hints read each row's fields through the local
 * number/text/integer helpers. sessionStarted must run once a session exists; it fills the filter
 * lists and applies settings, column visibility and the panel layout. Screens of other subsystems
 * are reached only through m_seams and the hooks.
 */
#include "catalogue/SearchPage.h"

#include "db/DbError.h"
#include "widgets/BackgroundQuery.h"
#include <QPointer>
#include <QTimer>

#include "widgets/ApplySessionView.h"

#include "catalogue/CatalogueIcons.h"
#include "catalogue/GridValues.h"
#include "catalogue/SearchSql.h"
#include "catalogue/TfrmKolonAyar.h"
#include "catalogue/TfrmResim.h"
#include "core/ColorValue.h"
#include "core/DisplayFormat.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "core/TextHelpers.h"
#include "db/Db.h"
#include "widgets/DataGrid.h"
#include "widgets/GridStyle.h"
#include "widgets/Icons.h"
#include "widgets/ModalDialogs.h"
#include "widgets/StockIcons.h"
#include "widgets/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using K = GridColumn::Kind;

// Display formats handed to the grid columns: IntFormat for counts and discount rates, MoneyFormat
// for currency amounts and the detail panel, TlFormat for the cost columns.
const QString IntFormat = QStringLiteral(",0.;-,0.");
const QString MoneyFormat = QStringLiteral(",0.00;-,0.00");
const QString TlFormat = QStringLiteral(",0.00 TL;-,0.00 TL");

// A round badge with a letter: the drawings of the coded columns.
// Reads a cell as a number; nullopt when it is empty or not a number.
std::optional<double> number(const RecordSet &rs, int row, const QString &field)
{
    // A missing column or a NULL cell gives nullopt, without reading the value.
    const int c = rs.columnIndex(field);
    if (c < 0 || rs.isNull(row, c))
        return std::nullopt;
    const QVariant v = rs.value(row, c);
    bool ok = false;
    // The text is trimmed and a decimal comma becomes a point, so " 12,5" reads as 12.5; text that
    // still does not parse gives nullopt.
    const double d = v.toString().trimmed().replace(u',', u'.').toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

QString text(const RecordSet &rs, int row, const QString &field)
{
    const int c = rs.columnIndex(field);
    // Empty for an unknown field or a row outside the record set, so hints and handlers can pass
    // any row.
    return c < 0 || row < 0 || row >= rs.recordCount() ? QString() : rs.text(row, c);
}

int integer(const RecordSet &rs, int row, const QString &field)
{
    // 0 for an empty or non-numeric cell; the double is truncated, so 2.7 gives 2.
    return int(number(rs, row, field).value_or(0));
}

QString money(double v)
{
    // Thousands separators and two decimals; used by the price hints.
    return FormatFloat(QStringLiteral("###,##0.00"), v);
}

QColor styleColour(const std::optional<int> &bgr, const QColor &fallback)
{
    // The server view settings keep colours as integers converted through ToQColor; an unset
    // colour takes the fallback.
    return bgr ? ToQColor(*bgr) : fallback;
}

// Draws the cell's icon scaled into the whole cell (catalogue pictures).
class PictureDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Lets the picture fill the cell instead of the small decoration area the default delegate
    // gives an icon.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QIcon icon = opt.icon;
        // The icon and the decoration flag are removed so the base paint draws only the
        // background, selection and focus.
        opt.icon = QIcon();
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        QStyledItemDelegate::paint(painter, opt, index);
        if (!icon.isNull())
            icon.paint(painter, option.rect.adjusted(2, 2, -2, -2), Qt::AlignCenter);
    }
};

} // namespace

QString ListeFiyatHint(const RecordSet &rs, int row)
{
    // The seven discount rates in grid order; the mixed case of the names follows the result set's
    // field names.
    static const char *rates[] = {"oran1", "oran2", "oran3", "oran4", "ORAN5", "ORAN6", "ORAN7"};
    QString chain;
    for (int i = 0; i < 7; ++i) {
        const double r = number(rs, row, QLatin1String(rates[i])).value_or(0);
        // A zero, negative or missing rate is left out of the chain.
        if (r <= 0)
            continue;
        const QString v = FloatToStr(r);
        // The first three rates are followed by '+', the fourth stands alone and the last three
        // are preceded by '+'. Rates 10, 5, 2 and 1 with ORAN5 3 give "10+5+2+1+3".
        if (i < 3)
            chain += v + u'+';
        else if (i == 3)
            chain += v;
        else
            chain += u'+' + v;
    }
    // After the chain come the net price and the VAT-inclusive net price, each shown as 0,00 when
    // missing.
    return QStringLiteral("İskonto : %") + chain + QStringLiteral("\n\nNet Fiyat : ")
        + money(number(rs, row, QStringLiteral("netmaliyet")).value_or(0)) + QStringLiteral(" TL\nKDV'li Net Fiyat : ")
        + money(number(rs, row, QStringLiteral("KDVNETMALIYET")).value_or(0)) + QStringLiteral(" TL");
}

std::optional<CellColours> BakiyeColours(const RecordSet &rs, int row, const QString &field)
{
    const std::optional<double> v = number(rs, row, field);
    // An empty cell keeps the grid's own colours.
    if (!v)
        return std::nullopt;
    // A positive balance is green on black; zero or a negative balance is red with white text, so
    // a 0 balance shows red.
    if (*v > 0)
        return CellColours {QColor(0x79, 0xFF, 0x79), Qt::black};
    return CellColours {QColor(0xFF, 0x5B, 0x5B), Qt::white};
}

std::optional<QColor> SearchRowColour(const RecordSet &rs, int row)
{
    // The checks run in order and each later match overrides the earlier colour, so RENK2 wins
    // over RENK1, and RENK1 wins over the campaign colour. nullopt leaves the row in the default
    // style.
    std::optional<QColor> colour;
    if (number(rs, row, QStringLiteral("KAMPANYA")).value_or(0) > 0)
        colour = gridStyle().campaignRow;
    const ServerViewSettings &view = sessionState().View;
    if (number(rs, row, QStringLiteral("RENK1")).value_or(0) > 0)
        colour = styleColour(view.Renk1, QColor(0xFF, 0xD7, 0x8C));
    if (number(rs, row, QStringLiteral("RENK2")).value_or(0) > 0)
        colour = styleColour(view.Renk2, QColor(0xAD, 0xD8, 0xFF));
    return colour;
}

// ---------------------------------------------------------------------------

SearchPage::SearchPage(const ProgramSeams &seams, QWidget *parent) : QFrame(parent), m_seams(seams)
{
    setObjectName(QStringLiteral("pnlSearchNew"));
    // The order matters: buildLegend inserts into the layout buildGrid creates, and buildMenu
    // parents the menu to grdArama.
    buildFilterPanel();
    buildGrid();
    buildLegend();
    buildMenu();
    buildOem();
    buildDetail();
}

SearchPage::~SearchPage() = default;

Db &SearchPage::db()
{
    // Every query of the page goes through the hooks' connection; the search itself uses its own
    // connection.
    return hooks.db();
}

QString SearchPage::searchProcName() const
{
    return m_searchProcName;
}

void SearchPage::buildFilterPanel()
{
    setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);

    auto label = [this](const QString &caption, const char *name = nullptr) {
        auto *l = new QLabel(caption, this);
        if (name)
            l->setObjectName(QLatin1String(name));
        return l;
    };
    // Editable boxes never add typed text as an item, and their completer matches any part of an
    // item, case-insensitively.
    auto combo = [this](const char *name, bool editable) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(editable);
        c->setMinimumWidth(150);
        if (editable) {
            c->setInsertPolicy(QComboBox::NoInsert);
            c->completer()->setCompletionMode(QCompleter::PopupCompletion);
            c->completer()->setCaseSensitivity(Qt::CaseInsensitive);
            c->completer()->setFilterMode(Qt::MatchContains);
        }
        return c;
    };
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };

    edtHizliArama = edit("edtHizliArama");
    edtHizliArama->setFixedWidth(400);
    // textEdited fires only for user typing, not for setText, so upper-casing here does not loop.
    // The cursor is put back because setText moves it to the end.
    connect(edtHizliArama, &QLineEdit::textEdited, this, [this](const QString &t) {
        const QString up = TurkishUpper(t);
        if (up != t) {
            const int pos = edtHizliArama->cursorPosition();
            edtHizliArama->setText(up);
            edtHizliArama->setCursorPosition(pos);
        }
    });
    lblTedarikci = label(QStringLiteral("Tedarikçi"), "lblTedarikci");
    lblTedarikci->setToolTip(QStringLiteral("Tüm Liste için Tıklayınız"));
    lblTedarikci->setCursor(Qt::PointingHandCursor);
    lblTedarikci->setStyleSheet(QStringLiteral("color: #1f5fa8; text-decoration: underline;"));
    // A click on the label is caught in eventFilter, where it opens the supplier list.
    lblTedarikci->installEventFilter(this);
    cmbMarka = combo("cmbMarka", true);
    cmbAracMarka = combo("cmbAracMarka", false);
    cmbModel = combo("cmbModel", false);
    cmbDurum = combo("cmbDurum", false);
    cmbAna = combo("cmbAna", false);
    cmbAlt1 = combo("cmbAlt1", false);
    cmbAlt2 = combo("cmbAlt2", false);
    edtOrjinalKodu = edit("edtOrjinalKodu");
    edtGrupKodu = edit("edtGrupKodu");
    edtMuadil = edit("edtMuadil");
    // Hidden, but their text still goes into the criteria; a non-empty equivalence box also keeps
    // the search out of the history.
    edtMuadil->setVisible(false);
    edtTamamlayici = edit("edtTamamlayici");
    edtTamamlayici->setVisible(false);
    chkKmp = new QCheckBox(QStringLiteral("Kampanya"), this);
    chkKmp->setObjectName(QStringLiteral("chkKmp"));
    chkYeni = new QCheckBox(QStringLiteral("Yeni Ürün"), this);
    chkYeni->setObjectName(QStringLiteral("chkYeni"));

    // Item data is the status code sent to the search, and the text is the caption shown and
    // logged. The first item carries " " with an empty caption.
    const std::pair<const char *, const char *> durum[] = {{" ", ""}, {"S1", "Var"}, {"S2", "Kritik"},
        {"S3", "Tedarik Sürecinde"}, {"S4", "Sipariş İle"}, {"S5", "Yok"}, {"S6", "Arayınız"},
        {"S7", "Mal Kabul Aşamasında"}};
    // Icon names run parallel to the durum entries, one per item.
    const char *durumIcon[] = {"", "1VAR", "2KRT", "3YOL", "4SU", "5YOK", "3ARA", "3MAL"};
    for (int i = 0; i < 8; ++i)
        cmbDurum->addItem(StockIcons::icon(QLatin1String(durumIcon[i])), QString::fromUtf8(durum[i].second),
            QLatin1String(durum[i].first));
    // No item is selected, so durumIndex is -1 and the status box alone does not count as a
    // criterion.
    cmbDurum->setCurrentIndex(-1);

    btnBul = new QPushButton(QStringLiteral("Bul"), this);
    btnBul->setObjectName(QStringLiteral("btnBul"));
    btnBul->setIcon(bayiIcon(QStringLiteral("arama")));
    btnTemizle = new QPushButton(QStringLiteral("Temizle"), this);
    btnTemizle->setObjectName(QStringLiteral("btnTemizle"));
    btnOnceki = new QPushButton(QStringLiteral("<"), this);
    btnOnceki->setObjectName(QStringLiteral("btnOnceki"));
    btnOnceki->setToolTip(QStringLiteral("Önceki Aramalar"));
    btnOnceki->setFixedWidth(28);
    btnGorunum = new QToolButton(this);
    btnGorunum->setObjectName(QStringLiteral("btnGorunum"));
    btnGorunum->setText(QStringLiteral("Katalog Görünüm"));
    btnGorunum->setToolTip(QStringLiteral("Görünüm"));
    // Tag 0 means list view and 1 means catalogue view; setCatalogueView keeps it in step and
    // btnGorunumClick flips it.
    btnGorunum->setProperty("tag", 0);
    btnGorunum->setVisible(false);

    lblAna = label(QStringLiteral("Ürün Ana Kategori"), "lblAna");
    lblAlt1 = label(QStringLiteral("Ürün Alt Kategori"), "lblAlt1");
    lblAlt2 = label(QStringLiteral("Alt Ürün Grubu 2"), "lblAlt2");

    // Row 0: quick search, supplier, vehicle; row 1: codes, status, flags, buttons.
    grid->addWidget(label(QStringLiteral("Hızlı Arama")), 0, 0);
    grid->addWidget(edtHizliArama, 0, 1, 1, 2);
    grid->addWidget(lblTedarikci, 0, 3);
    grid->addWidget(cmbMarka, 0, 4);
    grid->addWidget(label(QStringLiteral("Araç Marka")), 0, 5);
    grid->addWidget(cmbAracMarka, 0, 6);
    grid->addWidget(label(QStringLiteral("Araç Model")), 0, 7);
    grid->addWidget(cmbModel, 0, 8);
    grid->addWidget(btnBul, 0, 9);
    grid->addWidget(btnOnceki, 0, 10);

    // Some cells hold two widgets: the category label/box and the code label/box share row 1,
    // columns 0, 1 and 4. Visibility decides which one shows, and ApplyPanelLayout switches to the
    // code boxes.
    grid->addWidget(lblAna, 1, 0);
    grid->addWidget(cmbAna, 1, 1);
    grid->addWidget(lblAlt1, 1, 0);
    grid->addWidget(cmbAlt1, 1, 1);
    grid->addWidget(edtOrjinalKodu, 1, 1);
    grid->addWidget(lblAlt2, 1, 3);
    grid->addWidget(cmbAlt2, 1, 4);
    grid->addWidget(edtGrupKodu, 1, 4);
    auto *flags = new QHBoxLayout;
    flags->addWidget(chkKmp);
    flags->addWidget(chkYeni);
    flags->addStretch();
    grid->addLayout(flags, 1, 2);
    grid->addWidget(label(QStringLiteral("Stok Durumu")), 1, 5);
    grid->addWidget(cmbDurum, 1, 6);
    grid->addWidget(btnGorunum, 1, 8, Qt::AlignLeft);
    grid->addWidget(btnTemizle, 1, 9);
    grid->addWidget(edtMuadil, 2, 0);
    grid->addWidget(edtTamamlayici, 2, 1);
    // The empty column 11 takes all spare width, so the controls keep their sizes at the left.
    grid->setColumnStretch(11, 1);
    // Before the start-up layout the category boxes are shown, the code boxes not.
    edtOrjinalKodu->setVisible(false);
    edtGrupKodu->setVisible(false);
    lblAlt1->setVisible(false);
    cmbAlt1->setVisible(false);

    connect(btnBul, &QPushButton::clicked, this, &SearchPage::actBulExecute);
    connect(btnTemizle, &QPushButton::clicked, this, &SearchPage::actTemizleExecute);
    connect(btnOnceki, &QPushButton::clicked, this, &SearchPage::btnOncekiClick);
    connect(btnGorunum, &QToolButton::clicked, this, &SearchPage::btnGorunumClick);
    // A brand change always empties the model list; a non-empty brand reloads it, because
    // actModelLoadExecute appends without clearing.
    connect(cmbAracMarka, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        cmbModel->clear();
        cmbModel->setCurrentIndex(-1);
        if (!t.isEmpty())
            actModelLoadExecute();
    });
    // An empty text, as after a reset, leaves the sub-category list alone. Otherwise the list is
    // cleared first, because actAltKategoriLoadExecute only appends.
    connect(cmbAna, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        if (t.isEmpty())
            return;
        cmbAlt1->clear();
        cmbAlt1->setCurrentIndex(-1);
        actAltKategoriLoadExecute();
    });
    // The supplier box takes only texts of its list.
    connect(cmbMarka->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const QString t = cmbMarka->currentText();
        if (!t.isEmpty()) {
            // MatchFixedString compares without case, so "abc" selects "ABC"; text matching no
            // item is wiped.
            const int i = cmbMarka->findText(t, Qt::MatchFixedString);
            cmbMarka->setCurrentIndex(i);
            if (i < 0)
                cmbMarka->setEditText(QString());
        }
    });

    // Enter in any filter control runs the search (the default button).
    for (QWidget *w : std::initializer_list<QWidget *> {edtHizliArama, cmbMarka, cmbMarka->lineEdit(), cmbAracMarka,
             cmbModel, cmbDurum, cmbAna, cmbAlt1, cmbAlt2, edtOrjinalKodu, edtGrupKodu, chkKmp, chkYeni, btnOnceki})
        w->installEventFilter(this);
}

void SearchPage::buildGrid()
{
    pnlStokListesi = new QWidget(this);
    pnlStokListesi->setObjectName(QStringLiteral("pnlStokListesi"));
    // The result panel starts hidden.
    pnlStokListesi->setVisible(false);
    auto *l = new QVBoxLayout(pnlStokListesi);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);

    // The search runs on its own connection in a worker thread; this thread
    // keeps painting, Esc or a new search cancels.
    m_query = new BackgroundQuery(
        pnlStokListesi, [this] { return hooks.searchConnection ? hooks.searchConnection() : std::unique_ptr<Db>(); },
        QStringLiteral("Aranıyor... (Esc: iptal)"));
    // The progress strip sits above the grid and shows the cancel text while a search runs.
    l->addWidget(m_query->progressStrip());

    grdArama = new DataGrid(pnlStokListesi);
    grdArama->setObjectName(QStringLiteral("grdArama"));
    grdArama->view()->setObjectName(QStringLiteral("grdAramaView"));

    std::vector<GridColumn> c;
    auto add = [&c](GridColumn col) { c.push_back(std::move(col)); };
    // plain adds a field column with an optional format and kind; iconCol adds a centred column
    // whose text is always empty, so only its icon shows.
    auto plain = [&](const char *name, const char *field, const QString &caption, int width, const QString &format = {},
                     K kind = K::Auto, bool visible = true) {
        add(GridColumn {.field = QLatin1String(field),
            .caption = caption,
            .width = width,
            .displayFormat = format,
            .kind = kind,
            .name = QLatin1String(name),
            .alignment = {},
            .visible = visible});
    };
    auto iconCol = [&](const char *name, const char *field, const QString &caption, int width,
                       std::function<QIcon(const RecordSet &, int)> icon, bool visible = true) {
        add(GridColumn {.field = QLatin1String(field),
            .caption = caption,
            .width = width,
            .displayFormat = {},
            .kind = K::Auto,
            .name = QLatin1String(name),
            .alignment = Qt::AlignCenter,
            .visible = visible,
            .checkBox = false,
            .editable = false,
            .headerHint = {},
            .headerIcon = {},
            .icon = std::move(icon),
            .text = [](const RecordSet &, int) -> QString { return {}; }});
    };

    // The picture column has no field; pictureIcon supplies the flag icon or the picture, and
    // setCatalogueView resizes the column.
    add(GridColumn {.field = {},
        .caption = {},
        .width = 42,
        .displayFormat = {},
        .kind = K::Auto,
        .name = QStringLiteral("grdAramaViewResim"),
        .alignment = Qt::AlignCenter,
        .visible = true,
        .checkBox = false,
        .editable = false,
        .headerHint = QStringLiteral("Resim"),
        .headerIcon = pictureFlagIcon(),
        .icon = [this](const RecordSet &rs, int row) { return pictureIcon(rs, row); },
        .text = [](const RecordSet &, int) -> QString { return {}; }});
    plain("grdAramaViewstokkodu", "stok_kodu", QStringLiteral("STOK KODU"), 120);
    plain("grdAramaViewStokAdi", "stok_adi", QStringLiteral("ÜRÜN ADI"), 260);
    iconCol("grdAramaViewStokNot", "STOKNOT", QStringLiteral("Not"), 34, [](const RecordSet &rs, int row) {
        return integer(rs, row, QStringLiteral("STOKNOT")) == 1 ? noteIcon() : QIcon();
    });
    plain("grdAramaViewUreticiKodu", "uretici_kodu", QStringLiteral("ORJİNAL KODU"), 120);
    plain("grdAramaViewMarka", "Marka", QStringLiteral("TEDARİKÇİ"), 110);
    plain("grdAramaViewAciklama", "ACIKLAMA", QStringLiteral("AÇIKLAMA"), 120, {}, K::Text, false);
    plain("grdAramaViewAciklama1", "ACIKLAMA1", {}, 120, {}, K::Text, false);
    plain("grdAramaViewAciklama2", "ACIKLAMA2", {}, 120, {}, K::Text, false);
    iconCol("grdAramaViewStokIcon", "STOKICON", QStringLiteral("Alım / Sepet"), 70,
        [](const RecordSet &rs, int row) { return StockIcons::basketIcon(text(rs, row, QStringLiteral("STOKICON"))); });
    plain("grdAramaViewArac", "arac_marka", QStringLiteral("ARAÇ"), 110);
    // Only positive codes get an icon, whose form depends on the code and on m_muadilVarYok.
    iconCol("grdAramaViewmuadil", "muadil", QStringLiteral("MUADİL"), 56, [this](const RecordSet &rs, int row) {
        const int m = integer(rs, row, QStringLiteral("muadil"));
        return m > 0 ? equivalentIcon(m, m_muadilVarYok) : QIcon();
    });
    // c.back() is the column just added, so these assignments change that column only.
    c.back().headerHint = QStringLiteral("Muadillerin gelmesi için çif tıklayınız..");
    iconCol("grdAramaViewtamamlayici", "tamamlayici", QStringLiteral("T"), 30, [](const RecordSet &rs, int row) {
        return integer(rs, row, QStringLiteral("tamamlayici")) == 1 ? complementIcon() : QIcon();
    });
    c.back().headerHint = QStringLiteral("Tamamlayıcı Ürün");
    iconCol(
        "grdAramaViewKampanyaAciklama", "KMP_ACIKLAMA", QStringLiteral("KMP"), 40,
        [](const RecordSet &rs, int row) {
            return integer(rs, row, QStringLiteral("KMP_ACIKLAMA")) == 1 ? campaignIcon(2) : QIcon();
        },
        false);
    plain("grdAramaViewBirim", "olcu_br1", QStringLiteral("BİRİM"), 50);
    plain("grdAramaViewMinSipAdet", "br1_payda", QStringLiteral("MİN. SİP. ADET"), 80, IntFormat, K::Number);
    plain("grdAramaViewKoliAdet", "br2_payda", QStringLiteral("KOLİ ADET"), 70, IntFormat, K::Number);
    // Four status columns with names StokDurumu, StokDurumu1 to StokDurumu3. Only the first is
    // visible, and the fourth has no field, so its icon is always empty.
    const char *durumFields[] = {"stok_durum", "stok_durum1", "stok_durum2", ""};
    for (int i = 0; i < 4; ++i) {
        const QString field = QLatin1String(durumFields[i]);
        const QString name =
            i == 0 ? QStringLiteral("grdAramaViewStokDurumu") : QStringLiteral("grdAramaViewStokDurumu%1").arg(i);
        // The char pointer from the temporary QByteArray lives until the end of this statement,
        // which is long enough because iconCol copies it into a QString.
        iconCol(
            name.toLatin1().constData(), durumFields[i], QStringLiteral("STOK DURUMU"), 90,
            [field](const RecordSet &rs, int row) {
                return field.isEmpty() ? QIcon() : StockIcons::icon(text(rs, row, field));
            },
            i == 0);
        // Column 2 has a fixed lead-time hint and columns 0 and 1 a user-dependent one; column 3
        // gets none.
        if (i == 2)
            c.back().hint = [](const RecordSet &, int) -> QString {
                return QStringLiteral("Temin süresi minumum 15 gündür");
            };
        else if (i < 2)
            c.back().hint = [this, field](const RecordSet &rs, int row) -> QString {
                const TProgramUser *u = sessionState().ProgramUser;
                if (u && u->IsSalesman())
                    return salesmanStockHint(text(rs, row, QStringLiteral("stok_kodu")));
                return dealerStockHint(text(rs, row, field));
            };
    }
    iconCol(
        "grdAramaViewFabrikaStok", "TSTOKDURUM", QStringLiteral("Fabrika Stok"), 60, [](const RecordSet &rs, int row) {
            // Only the text "1", after trimming, shows the factory icon.
            return text(rs, row, QStringLiteral("TSTOKDURUM")).trimmed() == u"1" ? factoryIcon() : QIcon();
        });
    c.back().alignment = Qt::AlignRight | Qt::AlignVCenter;
    plain("grdAramaViewGiris", "GIRISMIK", QStringLiteral("GİRİŞ"), 60, IntFormat, K::Number, false);
    plain("grdAramaViewCikis", "CIKISMIK", QStringLiteral("ÇIKIŞ"), 60, IntFormat, K::Number, false);
    // Four balance columns, only the first visible, each coloured by the sign of its own field
    // through BakiyeColours.
    const char *bakiyeFields[] = {"stok_bakiye", "stok_bakiye1", "stok_bakiye2", "stok_bakiye3"};
    const QString bakiyeCaptions[] = {
        QStringLiteral("STOK DURUMU"), QStringLiteral("DEPO"), QStringLiteral("DEPO 3"), {}};
    for (int i = 0; i < 4; ++i) {
        const QString field = QLatin1String(bakiyeFields[i]);
        const QString name =
            i == 0 ? QStringLiteral("grdAramaViewBakiye") : QStringLiteral("grdAramaViewBakiye%1").arg(i);
        plain(name.toLatin1().constData(), bakiyeFields[i], bakiyeCaptions[i], 80, IntFormat, K::Number, i == 0);
        c.back().background = [field](const RecordSet &rs, int row) -> std::optional<QColor> {
            if (auto cc = BakiyeColours(rs, row, field))
                return cc->background;
            return std::nullopt;
        };
        c.back().foreground = [field](const RecordSet &rs, int row) -> std::optional<QColor> {
            if (auto cc = BakiyeColours(rs, row, field))
                return cc->text;
            return std::nullopt;
        };
    }
    iconCol("grdAramaViewKampanya", "KAMPANYA", QStringLiteral("KMP"), 40, [](const RecordSet &rs, int row) {
        const int k = integer(rs, row, QStringLiteral("KAMPANYA"));
        // Only codes 1 and 2 have an icon and a hint; any other value shows nothing.
        return k == 1 || k == 2 ? campaignIcon(k) : QIcon();
    });
    c.back().hint = [](const RecordSet &rs, int row) -> QString {
        switch (integer(rs, row, QStringLiteral("KAMPANYA"))) {
        case 1:
            return QStringLiteral("Net Fiyat Kampanyası");
        case 2:
            return QStringLiteral("Yüzde Kampanyası");
        default:
            return {};
        }
    };
    plain("grdAramaViewDovizFiat", "DOV_FIAT", QStringLiteral("DÖVİZ FİYATI"), 80, MoneyFormat, K::Number);
    plain("grdAramaViewDovizTipi", "DOVIZ_ACIKLAMA", QStringLiteral("DÖVİZ TİPİ"), 70);
    plain("grdAramaViewListeFiyati", "LISTE_FIAT", QStringLiteral("LİSTE FİYATI"), 90, MoneyFormat, K::Number);
    c.back().hint = [](const RecordSet &rs, int row) -> QString { return ListeFiyatHint(rs, row); };
    // No field, and a text function that returns empty: this column always shows blank cells.
    plain("grdAramaViewKampanyaFiyati", "", QStringLiteral("KAMPANYA FIYATI"), 90, MoneyFormat, K::Number);
    c.back().text = [](const RecordSet &, int) -> QString { return {}; };
    plain("grdAramaViewPuan", "STOKPUAN", QStringLiteral("Puan"), 50, {}, K::Text, false);
    plain("grdAramaViewPuanDeger", "STOKPUANDEGER", QStringLiteral("Stok puan Değeri"), 80, {}, K::Text, false);
    // Seven discount-rate columns, one per result field, with default captions.
    const char *oran[] = {"oran1", "oran2", "oran3", "oran4", "ORAN5", "ORAN6", "ORAN7"};
    const char *iskDefault[] = {"İsk1", "İsk2", "İsk3", "İsk1", "Kmp", "İsk6", "İsk7"};
    for (int i = 0; i < 7; ++i)
        plain(QStringLiteral("grdAramaViewIsk%1").arg(i + 1).toLatin1().constData(), oran[i],
            QString::fromUtf8(iskDefault[i]), 50, IntFormat, K::Number);
    plain("grdAramaViewNetMaliyet", "netmaliyet", QStringLiteral("NET MALİYET"), 100, TlFormat, K::Number);
    plain("grdAramaViewKDVDahilMaliyet", "KDVNETMALIYET", QStringLiteral("KDV DAHİL NET MALİYET"), 120, TlFormat,
        K::Number);
    // Every cell of the VAT-inclusive cost column gets the style's cost colour, whatever its
    // value.
    c.back().background = [](const RecordSet &, int) -> std::optional<QColor> { return gridStyle().costColumn; };
    plain("grdAramaViewSizinFiat", "sizin_fiat", QStringLiteral("Sizin Fiyatınız"), 100, TlFormat, K::Number);
    // The hint of the customer-price column shows the VAT-inclusive net cost.
    c.back().hint = [](const RecordSet &rs, int row) -> QString {
        return money(number(rs, row, QStringLiteral("KDVNETMALIYET")).value_or(0));
    };
    plain("grdAramaViewIskFiat", "ISKFIAT", QStringLiteral("İsk. Fiyat"), 90, TlFormat, K::Number);
    plain("grdAramaViewRafKodu", "raf_kodu", QStringLiteral("Raf Kodu"), 70);
    // Hidden; SearchRowColour reads the same fields to colour the row.
    plain("grdAramaViewRenk1", "RENK1", {}, 10, {}, K::Auto, false);
    plain("grdAramaViewRenk2", "RENK2", {}, 10, {}, K::Auto, false);

    // Hints of the coded columns.
    for (GridColumn &col : c) {
        if (col.name == u"grdAramaViewStokNot") {
            // The note text is queried each time the hint is asked for, and only for rows flagged
            // 1. Any exception gives an empty hint instead of escaping from the grid.
            col.hint = [this](const RecordSet &rs, int row) -> QString {
                if (integer(rs, row, QStringLiteral("STOKNOT")) != 1)
                    return {};
                try {
                    RecordSet r = db().open(
                        SqlStokNotHint, {{QStringLiteral("STOKKODU"), text(rs, row, QStringLiteral("stok_kodu"))}});
                    return r.isEmpty() ? QString() : r.text(0, 0);
                } catch (...) {
                    return {};
                }
            };
        } else if (col.name == u"grdAramaViewFabrikaStok") {
            col.hint = [this](const RecordSet &rs, int row) -> QString {
                if (text(rs, row, QStringLiteral("TSTOKDURUM")).trimmed() != u"1")
                    return {};
                return factoryStockHint(text(rs, row, QStringLiteral("stok_kodu")));
            };
        } else if (col.name == u"grdAramaViewStokIcon") {
            col.hint = [](const RecordSet &rs, int row) -> QString {
                return StockIcons::basketHint(text(rs, row, QStringLiteral("STOKICON")));
            };
        } else if (col.name == u"grdAramaViewmuadil") {
            col.hint = [this](const RecordSet &rs, int row) -> QString {
                // With m_muadilVarYok, codes 1 and 2 also tell whether the equivalent is in stock;
                // without it, both read the same.
                const bool sep = m_muadilVarYok;
                switch (integer(rs, row, QStringLiteral("muadil"))) {
                case 1:
                    return sep ? QStringLiteral("Muadili var, stokta mevcut") : QStringLiteral("Muadili var");
                case 2:
                    return sep ? QStringLiteral("Muadili var, stokta mevcut değil") : QStringLiteral("Muadili var");
                default:
                    return {};
                }
            };
        } else if (col.name == u"grdAramaViewtamamlayici") {
            col.hint = [](const RecordSet &rs, int row) -> QString {
                return integer(rs, row, QStringLiteral("tamamlayici")) > 0 ? QStringLiteral("Tamamlayıcısı var")
                                                                           : QString();
            };
        }
    }
    grdArama->setColumns(std::move(c));
    grdArama->setRowStyle(&SearchRowColour);
    grdArama->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // eventFilter sees the view's keys but leaves Enter to the grid's own enterPressed signal.
    grdArama->view()->installEventFilter(this);

    connect(grdArama, &DataGrid::cellDoubleClicked, this, &SearchPage::grdAramaCellDblClick);
    connect(grdArama, &DataGrid::enterPressed, this, &SearchPage::grdAramaEnter);
    // While a search fills the grid, m_opening suppresses the per-row detail and memo queries;
    // actBulExecute refreshes them once afterwards.
    connect(grdArama, &DataGrid::currentRowChanged, this, [this](int) {
        if (m_opening)
            return;
        fillDetail();
        LoadStokBilgi();
    });
    l->addWidget(grdArama, 1);
}

void SearchPage::buildLegend()
{
    // The legend lives in the result panel, so it shows and hides with the grid.
    pnlLegend = new QFrame(pnlStokListesi);
    pnlLegend->setObjectName(QStringLiteral("pnlLegend"));
    auto *row = new QHBoxLayout(pnlLegend);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(10);
    auto item = [&](const char *name, const QIcon &icon, const QString &caption, const QString &hint = {}) {
        auto *box = new QWidget(pnlLegend);
        box->setObjectName(QLatin1String(name));
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(2, 1, 2, 1);
        h->setSpacing(3);
        auto *pic = new QLabel(box);
        if (!icon.isNull())
            pic->setPixmap(icon.pixmap(16, 16));
        auto *text = new QLabel(caption, box);
        // The "Arayınız" caption gets a name so dealerStockHint can read its text for the matching
        // status code.
        if (QByteArrayView(name) == "pnlStokDurumInfoArayiniz")
            text->setObjectName(QStringLiteral("lblStokDurumInfoArayiniz"));
        h->addWidget(pic);
        h->addWidget(text);
        box->setToolTip(hint);
        row->addWidget(box);
        return box;
    };
    item("pnlTamamlayici", complementIcon(), QStringLiteral("Tamamlayıcısı var"));
    item("pnlTedarik", StockIcons::icon(QStringLiteral("3YOL")), QStringLiteral("Tedarik Sürecinde"));
    item("pnlKritik", StockIcons::icon(QStringLiteral("2KRT")), QStringLiteral("Kritik Miktar"));
    item("pnlStokYok", StockIcons::icon(QStringLiteral("5YOK")), QStringLiteral("Stok Yok"));
    item("pnlStokVar", StockIcons::icon(QStringLiteral("1VAR")), QStringLiteral("Stok Var"));
    item("pnlSiparisIle", StockIcons::icon(QStringLiteral("4SU")), QStringLiteral("Sipariş İle"));
    // pnlMuadilT and the pair pnlMuadilK/pnlMuadilY are alternatives; ApplySettings shows one side
    // according to MuadilVarYok.
    item("pnlMuadilT", equivalentIcon(1, false), QStringLiteral("Muadili var"))->setVisible(false);
    item("pnlMuadilK", equivalentIcon(1, true), QStringLiteral("Muadili var"),
        QStringLiteral("Muadili var Stokta mevcut"));
    item("pnlMuadilY", equivalentIcon(2, true), QStringLiteral("Muadili var"),
        QStringLiteral("Muadili var Stokta mevcut değil"));
    // The campaign entry has no icon; it shows the campaign row colour as its background, which
    // needs auto-fill.
    QWidget *kmp = item("pnlKampanya", {}, QStringLiteral("Kampanyalı ürünler"));
    QPalette pal = kmp->palette();
    pal.setColor(QPalette::Window, gridStyle().campaignRow);
    kmp->setPalette(pal);
    kmp->setAutoFillBackground(true);
    item("pnlStokDurumInfoArayiniz", StockIcons::icon(QStringLiteral("3ARA")), QStringLiteral("Arayınız.."));
    row->addStretch();
    // Index 0 puts the legend above the progress strip and the grid; the cast assumes the
    // QVBoxLayout made in buildGrid.
    static_cast<QVBoxLayout *>(pnlStokListesi->layout())->insertWidget(0, pnlLegend);
}

void SearchPage::buildMenu()
{
    pmArama = new QMenu(grdArama);
    pmArama->setObjectName(QStringLiteral("pmArama"));
    auto add = [this](const char *name, const QString &caption, const QKeySequence &key = {}) {
        auto *a = new QAction(caption, pmArama);
        a->setObjectName(QLatin1String(name));
        // An action with a key is also added to the grid view, so the key works while the grid has
        // focus and the menu is closed.
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutVisibleInContextMenu(true);
            // The keys work while the grid has the focus, not only in the open menu.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            grdArama->view()->addAction(a);
        }
        pmArama->addAction(a);
        return a;
    };
    mmTakipListesineEkle = add("mmTakipListesineEkle", QStringLiteral("Takip Listesine Ekle"));
    mmAlanAyarlari = add("mmAlanAyarlari", QStringLiteral("Alan Ayarları"));
    mmResimGoster = add("mmResimGoster", QStringLiteral("Resim Göster"), QKeySequence(Qt::CTRL | Qt::Key_R));
    mmMuadilleriniGoster =
        add("mmMuadilleriniGoster", QStringLiteral("Muadillerini Göster"), QKeySequence(Qt::CTRL | Qt::Key_D));
    mmTamamlayiciUrunler = add("mmTamamlayiciUrunler", QStringLiteral("Tamamlayıcı Ürünleri Göster"));
    // Hidden items stay in the menu; GetGridValues and sessionStarted may change their state
    // through the session view.
    mmTamamlayiciUrunler->setVisible(false);
    mnItemArama_Excel = add("mnItemArama_Excel", QStringLiteral("Excel'e Aktar"));
    mnItemArama_Excel->setVisible(false);
    mmCariStokHareket =
        add("mmCariStokHareket", QStringLiteral("Cari Bazda Stok Hareket"), QKeySequence(Qt::CTRL | Qt::Key_W));
    mmStokHareket = add("mmStokHareket", QStringLiteral("Stok Hareket"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    mmStokHareket->setVisible(false);
    mmStokKoduKopyala =
        add("mmStokKoduKopyala", QStringLiteral("Stok Kodu Kopyala"), QKeySequence(Qt::CTRL | Qt::Key_C));
    mmSiparisBakiye = add("mmSiparisBakiye", QStringLiteral("Stok Bazında Sipariş Bakiyelerini Göster"));
    mmSiparisBakiye->setVisible(false);
    mmSiparisBakiyeCari = add("mmSiparisBakiyeCari", QStringLiteral("Cari Bazında Sipariş Bakiyelerini Göster"));
    mmSiparisBakiyeCari->setVisible(false);
    // Screens of other subsystems, through the program's seams.
    connect(mmTakipListesineEkle, &QAction::triggered, this, [this] {
        // Without a current row the action does nothing.
        const int row = grdArama->currentRow();
        if (row >= 0)
            m_seams.orders->addToWatchList(window(), text(grdArama->recordSet(), row, QStringLiteral("stok_kodu")),
                text(grdArama->recordSet(), row, QStringLiteral("stok_adi")));
    });
    connect(mmMuadilleriniGoster, &QAction::triggered, this, [this] {
        const int row = grdArama->currentRow();
        // Equivalents open only for a positive code, with the row's muadil_kod.
        if (row >= 0 && integer(grdArama->recordSet(), row, QStringLiteral("muadil")) > 0)
            m_seams.relations->showEquivalents(
                window(), text(grdArama->recordSet(), row, QStringLiteral("muadil_kod")));
    });
    // withStock wraps a call so it gets the current row's stock code and is skipped when there is
    // no current row.
    const auto withStock = [this](auto call) {
        return [this, call] {
            const int row = grdArama->currentRow();
            if (row >= 0)
                call(text(grdArama->recordSet(), row, QStringLiteral("stok_kodu")));
        };
    };
    connect(mmTamamlayiciUrunler, &QAction::triggered, this,
        withStock([this](const QString &code) { m_seams.relations->showComplementary(window(), code); }));
    connect(mmStokHareket, &QAction::triggered, this,
        withStock([this](const QString &code) { m_seams.relations->showStockMovements(window(), code); }));
    connect(mmCariStokHareket, &QAction::triggered, this,
        withStock([this](const QString &code) { m_seams.relations->showCustomerStockMovements(window(), code); }));
    // The "Stok Hareket" item is hidden; its key still opens the window.
    auto *stokHareketKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), grdArama->view());
    stokHareketKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(stokHareketKey, &QShortcut::activated, this, withStock([this](const QString &code) {
        if (m_seams.relations->available())
            m_seams.relations->showStockMovements(window(), code);
    }));
    connect(mmSiparisBakiye, &QAction::triggered, this,
        withStock([this](const QString &code) { m_seams.orders->showStockOrderBalances(window(), code); }));
    // the customer's balances need no result row
    connect(mmSiparisBakiyeCari, &QAction::triggered, this, [this] {
        const int row = grdArama->currentRow();
        m_seams.orders->showCustomerOrderBalances(
            window(), row >= 0 ? text(grdArama->recordSet(), row, QStringLiteral("stok_kodu")) : QString());
    });

    connect(mmAlanAyarlari, &QAction::triggered, this, &SearchPage::mmAlanAyarlariClick);
    connect(mmResimGoster, &QAction::triggered, this, &SearchPage::ackResimExecute);
    connect(mmStokKoduKopyala, &QAction::triggered, this, &SearchPage::mmStokKoduKopyalaClick);
    connect(mnItemArama_Excel, &QAction::triggered, this, [this] { ExportViewToExcel(*grdArama); });
    // The menu opens at the click position mapped from viewport to screen coordinates.
    connect(grdArama->view(), &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { pmArama->popup(grdArama->view()->viewport()->mapToGlobal(pos)); });
}

void SearchPage::buildOem()
{
    // The OEM panel starts hidden; tabOemShow fills it for the current row.
    pnlOem = new QWidget(this);
    pnlOem->setObjectName(QStringLiteral("pnlOem"));
    pnlOem->setVisible(false);
    auto *l = new QVBoxLayout(pnlOem);
    l->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    pnlStokKodu = new QLabel(pnlOem);
    pnlStokKodu->setObjectName(QStringLiteral("pnlStokKodu"));
    pnlStokAdi = new QLabel(pnlOem);
    pnlStokAdi->setObjectName(QStringLiteral("pnlStokAdi"));
    for (QLabel *p : {pnlStokKodu, pnlStokAdi}) {
        p->setFrameShape(QFrame::StyledPanel);
        p->setMinimumHeight(24);
        QFont f = p->font();
        f.setBold(true);
        p->setFont(f);
    }
    pnlStokKodu->setMinimumWidth(160);
    top->addWidget(pnlStokKodu);
    top->addWidget(pnlStokAdi, 1);
    l->addLayout(top);
    grdOEM = new DataGrid(pnlOem);
    grdOEM->setObjectName(QStringLiteral("grdOEM"));
    grdOEM->view()->setObjectName(QStringLiteral("grdOEMView"));
    grdOEM->setColumns({GridColumn {.field = QStringLiteral("BILGI"),
        .caption = QStringLiteral("Oem Numaraları"),
        .width = 400,
        .displayFormat = {},
        .kind = K::Text,
        .name = QStringLiteral("grdOEMViewBILGI")}});
    // Long OEM lists wrap inside the single stretched column.
    grdOEM->view()->setWordWrap(true);
    grdOEM->view()->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(grdOEM, 1);
}

void SearchPage::buildDetail()
{
    // The detail panel starts hidden; ackIskontoExecute toggles it.
    pnlIskonto = new QGroupBox(QStringLiteral("Ürün Bilgileri (F12)"), this);
    pnlIskonto->setObjectName(QStringLiteral("pnlIskonto"));
    pnlIskonto->setVisible(false);
    pnlIskonto->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *row = new QHBoxLayout(pnlIskonto);
    row->setContentsMargins(6, 4, 6, 4);

    // Each value label is registered under its object name, which is how fillDetail finds it.
    auto value = [this](const char *name, QWidget *parent) {
        auto *v = new QLabel(parent);
        v->setObjectName(QLatin1String(name));
        v->setFrameShape(QFrame::StyledPanel);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setMinimumWidth(80);
        v->setFixedHeight(22);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_detailValues.insert(QLatin1String(name), v);
        return v;
    };
    auto pair = [&](const QString &caption, const char *name) {
        auto *box = new QWidget(pnlIskonto);
        auto *g = new QGridLayout(box);
        g->setContentsMargins(0, 0, 0, 0);
        g->setVerticalSpacing(2);
        g->addWidget(new QLabel(caption, box), 0, 0);
        g->addWidget(value(name, box), 1, 0);
        row->addWidget(box, 0, Qt::AlignTop);
    };
    pair(QStringLiteral("Liste Fiyatı"), "numListeFiyati");

    // Labels in one panel, number boxes in the other.
    auto group = [&](const char *lblPanel, const char *numPanel, const char *lblBase, const char *numBase, int n) {
        auto *lp = new QWidget(pnlIskonto);
        lp->setObjectName(QLatin1String(lblPanel));
        auto *np = new QWidget(pnlIskonto);
        np->setObjectName(QLatin1String(numPanel));
        auto *lg = new QHBoxLayout(lp);
        auto *ng = new QHBoxLayout(np);
        lg->setContentsMargins(0, 0, 0, 0);
        ng->setContentsMargins(0, 0, 0, 0);
        for (int i = 1; i <= n; ++i) {
            auto *lbl = new QLabel(lp);
            lbl->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(lblBase)).arg(i));
            lbl->setMinimumWidth(60);
            lg->addWidget(lbl);
            QLabel *num = value(QStringLiteral("%1%2").arg(QLatin1String(numBase)).arg(i).toLatin1().constData(), np);
            num->setMinimumWidth(60);
            ng->addWidget(num);
        }
        auto *col = new QVBoxLayout;
        col->setSpacing(2);
        col->setAlignment(Qt::AlignTop);
        col->addWidget(lp);
        col->addWidget(np);
        row->addLayout(col);
    };
    group("pnlGenel1", "pnlGenel2", "lblGenel", "numGenel", 3);
    group("pnlSatir1", "pnlSatir2", "lblSatir", "numSatir", 4);
    pair(QStringLiteral("Net Maliyet"), "numNetMaliyet");
    pair(QStringLiteral("Kdvli Net Maliyet"), "numKdvliNetMaliyet");

    // Read-only memo for the stock info text; eventFilter blocks copying from it.
    mmBilgi = new QPlainTextEdit(pnlIskonto);
    mmBilgi->setObjectName(QStringLiteral("mmBilgi"));
    mmBilgi->setReadOnly(true);
    mmBilgi->setMaximumHeight(64);
    mmBilgi->setContextMenuPolicy(Qt::NoContextMenu);
    mmBilgi->installEventFilter(this);
    row->addWidget(mmBilgi, 1);
}

// ------------------------------------------------------------------ captions

void SearchPage::ApplySettings()
{
    const TProperties *p = sessionState().Properties;
    const ServerViewSettings &view = sessionState().View;
    // Without properties, equivalence icons and hints use the simple form, and the column and
    // legend toggles are skipped.
    m_muadilVarYok = p && p->MuadilVarYok;
    if (p) {
        grdArama->setColumnVisible(QStringLiteral("grdAramaViewPuan"), p->PuanUygulamasi);
        grdArama->setColumnVisible(QStringLiteral("grdAramaViewPuanDeger"), p->PuanDeger);
        // The legend entries were created by buildLegend under these names.
        for (const char *n : {"pnlMuadilK", "pnlMuadilY"})
            pnlLegend->findChild<QWidget *>(QLatin1String(n))->setVisible(p->MuadilVarYok);
        pnlLegend->findChild<QWidget *>(QStringLiteral("pnlMuadilT"))->setVisible(!p->MuadilVarYok);
    }
    // The campaign colour is set again because the style may have changed since the legend was
    // built.
    if (auto *kmp = pnlLegend->findChild<QWidget *>(QStringLiteral("pnlKampanya"))) {
        QPalette pal = kmp->palette();
        pal.setColor(QPalette::Window, gridStyle().campaignRow);
        kmp->setPalette(pal);
    }
    // The catalogue view is chosen when either the saved tag or the saved procedure name asks for
    // it; setCatalogueView writes both back.
    setCatalogueView(view.GorunumTag == 1 || view.SearchProcName == u"ap_ListeNew");
    grdArama->applyStyle();
}

// -------------------------------------------------------------- filter lists

void SearchPage::actTedarikciLoadExecute()
{
    RecordSet rs = db().open(SqlMarka);
    // An empty first item lets the user choose "no supplier".
    QStringList items {QString()};
    const int c = rs.col(u"MARKA");
    for (int r = 0; r < rs.recordCount(); ++r)
        items << rs.text(r, c);
    cmbMarka->clear();
    cmbMarka->addItems(items);
    cmbMarka->setCurrentIndex(-1);
    // Nothing is selected afterwards and the edit text is empty, so no supplier filter is carried
    // over.
    cmbMarka->setEditText(QString());
}

void SearchPage::actMarkaLoadExecute()
{
    RecordSet rs = db().open(SqlAracMarka);
    // Signals are blocked so filling does not trigger the model reload wired to
    // currentTextChanged.
    QSignalBlocker block(cmbAracMarka);
    cmbAracMarka->clear();
    cmbAracMarka->addItem(QString());
    for (int r = 0; r < rs.recordCount(); ++r)
        cmbAracMarka->addItem(rs.text(r, 0));
    cmbAracMarka->setCurrentIndex(-1);
}

void SearchPage::actModelLoadExecute()
{
    // Models of the selected brand are appended; callers clear the list first.
    RecordSet rs = db().open(SqlAracModel, {{QStringLiteral("MARKA"), cmbAracMarka->currentText()}});
    for (int r = 0; r < rs.recordCount(); ++r)
        cmbModel->addItem(rs.text(r, 0));
    cmbModel->setCurrentIndex(-1);
}

void SearchPage::actAnaKategoriLoadExecute()
{
    RecordSet rs = db().open(SqlAnaKategori);
    QSignalBlocker block(cmbAna);
    // With two columns the second is shown and the first is kept as item data (the code); with one
    // column it serves as both.
    for (int r = 0; r < rs.recordCount(); ++r)
        cmbAna->addItem(rs.columnCount() > 1 ? rs.text(r, 1) : rs.text(r, 0), rs.text(r, 0));
    cmbAna->setCurrentIndex(-1);
}

void SearchPage::actAltKategoriLoadExecute()
{
    // The selected main-category code with '%' appended, e.g. "12" becomes "12%".
    RecordSet rs =
        db().open(SqlAltKategori, {{QStringLiteral("KOD"), QString(cmbAna->currentData().toString() + u'%')}});
    for (int r = 0; r < rs.recordCount(); ++r)
        cmbAlt1->addItem(rs.columnCount() > 1 ? rs.text(r, 1) : rs.text(r, 0), rs.text(r, 0));
    cmbAlt1->setCurrentIndex(-1);
}

void SearchPage::actAltKategori2LoadExecute()
{
    RecordSet rs = db().open(SqlAltKategori2);
    cmbAlt2->clear();
    for (int r = 0; r < rs.recordCount(); ++r)
        cmbAlt2->addItem(rs.columnCount() > 1 ? rs.text(r, 1) : rs.text(r, 0), rs.text(r, 0));
    cmbAlt2->setCurrentIndex(-1);
}

void SearchPage::LoadFilterLists()
{
    // The model and sub-category lists are not loaded here; they follow the choice of a brand or
    // main category.
    actTedarikciLoadExecute();
    actMarkaLoadExecute();
    actAnaKategoriLoadExecute();
}

// Hides the category boxes and shows the code boxes in the same cells, renaming the shared labels.
void SearchPage::ApplyPanelLayout()
{
    lblAna->setVisible(false);
    cmbAna->setVisible(false);
    cmbAlt1->setVisible(false);
    cmbAlt2->setVisible(false);
    lblAlt1->setText(QStringLiteral("Orjinal Kodu"));
    lblAlt1->setVisible(true);
    lblAlt2->setText(QStringLiteral("Grup Kodu"));
    lblAlt2->setVisible(true);
    edtGrupKodu->setVisible(true);
    edtOrjinalKodu->setVisible(true);
    edtHizliArama->setFixedWidth(400);
    btnGorunum->setVisible(true);
}

// ------------------------------------------------------------------- search

SearchCriteria SearchPage::criteria() const
{
    SearchCriteria c;
    c.metin = edtHizliArama->text();
    c.marka = cmbMarka->currentText();
    // The manufacturer-code and group-code boxes travel as anaGrup and altGrup1.
    c.anaGrup = edtOrjinalKodu->text();
    c.altGrup1 = edtGrupKodu->text();
    // altGrup2 is the code (item data), not the caption, and is empty without a selection.
    c.altGrup2 = cmbAlt2->currentIndex() >= 0 ? cmbAlt2->currentData().toString() : QString();
    c.aracMarka = cmbAracMarka->currentText();
    c.aracModel = cmbModel->currentText();
    c.muadil = edtMuadil->text();
    c.tamamlayici = edtTamamlayici->text();
    // -1 when no status item is selected; durumDeger and durumAciklama are then empty.
    c.durumIndex = cmbDurum->currentIndex();
    c.durumDeger = c.durumIndex >= 0 ? cmbDurum->currentData().toString() : QString();
    c.durumAciklama = c.durumIndex >= 0 ? cmbDurum->currentText() : QString();
    c.ana = cmbAna->currentText();
    c.alt1 = cmbAlt1->currentText();
    c.alt2 = cmbAlt2->currentText();
    c.kmp = chkKmp->isChecked();
    c.yeni = chkYeni->isChecked();
    return c;
}

bool SearchPage::vrtkontrol() const
{
    return HasCriterion(criteria());
}

void SearchPage::actBulExecute()
{
    // A click here during a search means the earlier call is still inside runSearch. It sees
    // m_searchAgain when runSearch returns and schedules this search itself.
    if (m_query->running()) {
        // a search runs: stop it, this one follows
        m_searchAgain = true;
        cancelSearch();
        return;
    }
    const TProgramUser &user = ProgramUser();
    // Salesmen can always search; other users need Aramayapsin.
    if (!user.IsSalesman() && !user.Aramayapsin) {
        ShowMessageDialog(QStringLiteral("Arama yapma yetkiniz bulunmamaktadır"), MessageKind::Attention);
        return;
    }
    // The next "<" then starts again from the newest history entry.
    m_history.resetCursor();
    btnBul->setEnabled(false);
    // The destructor runs on every exit, including exceptions, so the button is always enabled
    // again and the wait window hidden.
    struct Finally
    {
        SearchPage *p;
        ~Finally()
        {
            p->btnBul->setEnabled(true);
            if (p->hooks.hideWaitWindow)
                p->hooks.hideWaitWindow();
        }
    } finally {this};

    if (hooks.searchTabActive && !hooks.searchTabActive()) {
        if (hooks.activateSearchTab)
            hooks.activateSearchTab();
        edtHizliArama->setFocus();
    }
    // Brings the stock list tab forward when both widgets exist.
    if (pgcAna && tabStokListesi)
        pgcAna->setCurrentWidget(tabStokListesi);

    const SearchCriteria c = criteria();
    // The connection check runs only when DorvinHost is off and a hook is set.
    if (const TProperties *p = sessionState().Properties; p && !p->DorvinHost && hooks.connectionCheck)
        hooks.connectionCheck();
    if (!HasCriterion(c)) {
        ShowMessageDialog(QStringLiteral("En az bir kriter seçmelisiniz..."), MessageKind::Attention);
        return;
    }

    {
        WaitCursor wait;
        // Reattach resets m_opening on every exit from this block, including the early returns and
        // exceptions.
        m_opening = true;
        struct Reattach
        {
            bool &flag;
            ~Reattach() { flag = false; }
        } reattach {m_opening};
        // The picture cache is keyed by row index, so it must go with the old rows.
        m_pictureCache.clear();
        grdArama->clear();
        // The window can be destroyed while runSearch waits, so after the wait, self must be
        // checked before any member is touched.
        QPointer<SearchPage> self(this);
        std::optional<RecordSet> rs =
            runSearch(m_searchProcName == u"ap_ListeNew" ? SqlListeNew : SqlListe, SearchParams(c, user));
        if (!self)
            return; // the window closed while the search ran
        if (!rs || m_searchAgain) {
            // cancelled or overtaken: no rows, no messages, nothing logged;
            // the search asked for meanwhile runs now
            if (std::exchange(m_searchAgain, false))
                QTimer::singleShot(0, this, &SearchPage::actBulExecute);
            return;
        }
        grdArama->setRecordSet(std::move(*rs));
        // The first row becomes current so the detail and Enter work at once.
        if (grdArama->rowCount() > 0)
            grdArama->setCurrentRow(0);
    }
    const int rows = grdArama->rowCount();
    // Done here because the row changes during filling were suppressed by m_opening.
    fillDetail();
    if (!pnlIskonto->isHidden() && rows > 0)
        LoadStokBilgi();

    // Messages and focus changes happen only while the search tab is in front, or when no tab hook
    // exists.
    if (!hooks.searchTabActive || hooks.searchTabActive()) {
        if (rows == 0) {
            // Filters outside NoRowMessage, such as a vehicle brand alone, give an empty message
            // and no dialog.
            const QString m = NoRowMessage(c);
            if (!m.isEmpty())
                ShowMessageDialog(m, MessageKind::Attention);
            edtHizliArama->setFocus();
        } else {
            grdArama->view()->setFocus();
        }
    }
    // Every completed search is logged, also with zero rows; a cancelled one is not.
    WriteSearchLog(db(), user, SearchSummary(c), rows, hooks.activeMinutes ? hooks.activeMinutes() : 0);
    if (edtMuadil->text().isEmpty()) {
        // Aggregate order of SearchFilterSet: anaGrup fills orjinalKodu and altGrup1 fills
        // grupKodu. A search with an equivalence code is not stored.
        m_history.push(SearchFilterSet {
            c.metin, c.kmp, c.yeni, c.durumIndex, c.marka, c.aracMarka, c.aracModel, c.anaGrup, c.altGrup1});
    }
}

void SearchPage::cancelSearch()
{
    m_query->cancel();
}

bool SearchPage::searching() const
{
    return m_query->running();
}

std::optional<RecordSet> SearchPage::runSearch(const SqlStatement &statement, const Params &params)
{
    // The parameters are copied into the worker lambda, which runs on the worker's own Db. An
    // empty optional means the search did not deliver rows, which actBulExecute treats as
    // cancelled.
    return m_query->run(db(), [&statement, params](Db &worker) { return worker.open(statement, params); });
}

void SearchPage::actTemizleExecute()
{
    for (QLineEdit *e : {edtHizliArama, edtMuadil, edtTamamlayici, edtGrupKodu, edtOrjinalKodu})
        e->clear();
    cmbMarka->setCurrentIndex(-1);
    cmbMarka->setEditText(QString());
    // Clearing the vehicle brand emits currentTextChanged with empty text, which empties the model
    // list.
    cmbAracMarka->setCurrentIndex(-1);
    chkKmp->setChecked(false);
    chkYeni->setChecked(false);
    for (QComboBox *cb : {cmbModel, cmbAna, cmbDurum, cmbAlt2})
        cb->setCurrentIndex(-1);
    // cmbAna's handler ignores empty text, so the sub-category list is cleared here.
    cmbAlt1->clear();
    cmbModel->clear();
    m_pictureCache.clear();
    grdArama->clear();
    fillDetail();
    mmBilgi->clear();
    // Resets the history cursor too, so "<" starts again from the newest entry.
    if (hooks.activateSearchTab)
        hooks.activateSearchTab();
    edtHizliArama->setFocus();
    m_history.resetCursor();
}

void SearchPage::btnOncekiClick()
{
    // The first press after a search or reset gives entry 20 (cursor 0 to 20), the next entry 19,
    // and after entry 0 it wraps back to 20.
    const SearchFilterSet f = m_history.previous();
    edtHizliArama->setText(f.hizliArama);
    chkKmp->setChecked(f.kampanya);
    chkYeni->setChecked(f.yeni);
    cmbMarka->setCurrentIndex(cmbMarka->findText(f.marka, Qt::MatchFixedString));
    // A supplier not in the list gives index -1, but its text is still put in the edit field.
    cmbMarka->setEditText(f.marka);
    const int brand = cmbAracMarka->findText(f.aracMarka, Qt::MatchFixedString);
    // An unchanged index emits no currentTextChanged, so the model list is rebuilt here; a new
    // index lets the brand handler rebuild it.
    if (brand == cmbAracMarka->currentIndex()) {
        // The same brand: the model list is reloaded all the same.
        cmbModel->clear();
        if (!f.aracMarka.isEmpty())
            actModelLoadExecute();
    } else {
        cmbAracMarka->setCurrentIndex(brand);
    }
    // Run after the model list is rebuilt, so the stored model can be found.
    cmbModel->setCurrentIndex(cmbModel->findText(f.aracModel, Qt::MatchFixedString));
    // Guards stored indices beyond the list; -1 is less than the count and stays -1.
    cmbDurum->setCurrentIndex(f.durumIndex < cmbDurum->count() ? f.durumIndex : -1);
    edtGrupKodu->setText(f.grupKodu);
    edtOrjinalKodu->setText(f.orjinalKodu);
}

void SearchPage::setCatalogueView(bool on)
{
    m_catalogueView = on;
    m_searchProcName = on ? QStringLiteral("ap_ListeNew") : QStringLiteral("ap_Liste");
    btnGorunum->setText(on ? QStringLiteral("Liste Görünüm") : QStringLiteral("Katalog Görünüm"));
    btnGorunum->setProperty("tag", on ? 1 : 0);
    ServerViewSettings &view = sessionState().View;
    // The choice is written into the session view, where ApplySettings reads it back.
    view.SearchProcName = m_searchProcName;
    view.GorunumTag = on ? 1 : 0;
    view.GorunumCaption = btnGorunum->text();
    view.ResimFieldName = on ? QStringLiteral("STOK_IMG") : QStringLiteral("IMG");
    view.ResimWidth = on ? 200 : 42;
    // Cached icons belong to the old view: flags in list view, pictures in catalogue view.
    m_pictureCache.clear();
    const int col = grdArama->columnIndex(QStringLiteral("grdAramaViewResim"));
    if (col >= 0)
        grdArama->view()->setColumnWidth(col, view.ResimWidth);
    if (col >= 0) {
        // The catalogue picture fills its cell; the other icon columns keep their size.
        QAbstractItemDelegate *old = grdArama->view()->itemDelegateForColumn(col);
        // The old delegate is deleted only after the view holds the new one; nullptr returns the
        // column to the view's default delegate.
        grdArama->view()->setItemDelegateForColumn(col, on ? new PictureDelegate(grdArama->view()) : nullptr);
        delete old;
    }
    // Catalogue rows are 124 px high for the 200 px column, a cell pictureIcon fills with 196 x
    // 120 after the delegate's 2 px inset.
    grdArama->view()->verticalHeader()->setDefaultSectionSize(on ? 124 : grdArama->view()->fontMetrics().height() + 8);
}

void SearchPage::btnGorunumClick()
{
    // The view switch searches at once, so it needs a criterion like the search itself.
    if (!vrtkontrol()) {
        ShowMessageDialog(QStringLiteral("En az bir kriter seçmelisiniz..."), MessageKind::Attention);
        return;
    }
    // Tag 0 (list) switches to catalogue, and tag 1 back to list.
    setCatalogueView(btnGorunum->property("tag").toInt() == 0);
    actBulExecute();
}

void SearchPage::lblTedarikciClick()
{
    if (!m_seams.relations->available())
        return;
    // The search runs after the dialog closes, also when it closed through an error.
    try {
        m_seams.relations->showSupplierList(window());
    } catch (...) {
        if (!cmbMarka->currentText().isEmpty())
            actBulExecute();
        throw;
    }
    if (!cmbMarka->currentText().isEmpty())
        actBulExecute();
}

QIcon SearchPage::pictureIcon(const RecordSet &rs, int row)
{
    // List view shows only a flag icon when IMG is "1"; nothing is cached.
    if (!m_catalogueView)
        return text(rs, row, QStringLiteral("IMG")).trimmed() == u"1" ? pictureFlagIcon() : QIcon();
    // Catalogue pictures are decoded once per row and cached, including null icons, so an
    // undecodable blob is not retried.
    if (auto it = m_pictureCache.constFind(row); it != m_pictureCache.constEnd())
        return *it;
    QIcon icon;
    const int c = rs.columnIndex(u"STOK_IMG");
    if (c >= 0 && !rs.isNull(row, c)) {
        QPixmap pm;
        // The STOK_IMG bytes are decoded by QPixmap and scaled into 196 x 120, keeping the aspect
        // ratio.
        if (pm.loadFromData(rs.blob(row, c)))
            icon = QIcon(pm.scaled(196, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    m_pictureCache.insert(row, icon);
    return icon;
}

// ------------------------------------------------------------ grid handlers

QString SearchPage::dealerStockHint(const QString &code) const
{
    // Code "3ARA" uses the legend's caption so both texts agree; other codes use the stock icons'
    // hint.
    if (code.trimmed() == u"3ARA") {
        if (auto *l = pnlLegend->findChild<QLabel *>(QStringLiteral("lblStokDurumInfoArayiniz")))
            return l->text();
    }
    return StockIcons::hint(code);
}

QString SearchPage::salesmanStockHint(const QString &stokKodu)
{
    const Params p {{QStringLiteral("STOKKODU"), stokKodu}};
    QString line1;
    RecordSet gelen = db().open(SqlGelenSiparisHint, p);
    if (!gelen.isEmpty()) {
        const QDateTime d = gelen.dateTime(0, 0);
        // First line: date of the incoming order as dd.MM.yyyy and its quantity, taken from the
        // first row only; it stays empty without a row.
        line1 = QStringLiteral("Siparis Tarihi:")
            + (d.isValid() ? d.date().toString(QStringLiteral("dd.MM.yyyy")) : QString()) + u' '
            + FloatToStr(gelen.real(0, 1)) + QStringLiteral(" Adet");
    }
    QString line2;
    const TProgramUser *u = sessionState().ProgramUser;
    if (u && u->IsSalesman()) {
        RecordSet musteri = db().open(SqlMusteriSiparisHint, p);
        if (!musteri.isEmpty())
            line2 = QStringLiteral("Müşteri Siparişi :") + FloatToStr(musteri.real(0, 0)) + QStringLiteral(" Adet");
    }
    // The two lines are always joined with a newline, even when one is empty.
    return line1 + u'\n' + line2;
}

void SearchPage::grdAramaCellDblClick(int row, const QString &column)
{
    const RecordSet &rs = grdArama->recordSet();
    if (row < 0 || row >= rs.recordCount())
        return;
    // A double-click in the picture column opens pictures only when IMG is "1", and otherwise does
    // nothing.
    if (column == u"grdAramaViewResim") {
        if (text(rs, row, QStringLiteral("IMG")).trimmed() == u"1")
            openPictures(row);
        return;
    }
    if (column == u"grdAramaViewmuadil" && integer(rs, row, QStringLiteral("muadil")) > 0) {
        m_seams.relations->showEquivalents(window(), text(rs, row, QStringLiteral("muadil_kod")));
        return;
    }
    // A complementary double-click needs exactly 1. Equivalence and complementary columns without
    // a value fall through to the basket like any other column.
    if (column == u"grdAramaViewtamamlayici" && integer(rs, row, QStringLiteral("tamamlayici")) == 1) {
        m_seams.relations->showComplementary(window(), text(rs, row, QStringLiteral("stok_kodu")));
        return;
    }
    m_seams.basketEntry->addToBasket(window(), text(rs, row, QStringLiteral("stok_kodu")), QStringLiteral("liste"));
}

void SearchPage::grdAramaEnter(int row)
{
    if (row < 0 || grdArama->rowCount() == 0)
        return;
    m_seams.basketEntry->addToBasket(
        window(), text(grdArama->recordSet(), row, QStringLiteral("stok_kodu")), QStringLiteral("liste"));
}

void SearchPage::openPictures(int row)
{
    const RecordSet &rs = grdArama->recordSet();
    m_seams.pictures->showPictures(
        window(), text(rs, row, QStringLiteral("stok_kodu")), text(rs, row, QStringLiteral("stok_adi")), grdArama);
}

void SearchPage::ackResimExecute()
{
    const int row = grdArama->currentRow();
    if (row < 0 || grdArama->rowCount() == 0)
        return;
    // The key does nothing while another tab is in front.
    if (hooks.searchTabActive && !hooks.searchTabActive())
        return;
    if (text(grdArama->recordSet(), row, QStringLiteral("IMG")).trimmed() != u"1")
        return;
    openPictures(row);
}

void SearchPage::ackIskontoExecute()
{
    // Toggles visibility; on showing, the values and memo are refreshed, since LoadStokBilgi skips
    // while the panel is hidden.
    pnlIskonto->setVisible(pnlIskonto->isHidden());
    if (!pnlIskonto->isHidden()) {
        fillDetail();
        LoadStokBilgi();
    }
}

void SearchPage::mmStokKoduKopyalaClick()
{
    // The copyGrid hook can point the copy key at another grid; without it the result grid is
    // used.
    DataGrid *g = hooks.copyGrid ? hooks.copyGrid() : nullptr;
    (g ? g : grdArama)->copyFocusedCell();
}

void SearchPage::mmAlanAyarlariClick()
{
    TfrmKolonAyar dlg(db(), window());
    // Saved column settings are read again at once.
    dlg.onSaved = [this] { GetGridValues(); };
    runModal(dlg);
}

void SearchPage::fillDetail()
{
    const RecordSet &rs = grdArama->recordSet();
    const int row = grdArama->currentRow();
    auto show = [&](const char *name, const char *field) {
        QLabel *l = m_detailValues.value(QLatin1String(name));
        if (!l)
            return;
        // With no current row, or an empty or non-numeric field, the box is emptied.
        const std::optional<double> v = row >= 0 ? number(rs, row, QLatin1String(field)) : std::nullopt;
        l->setText(v ? FormatFloat(MoneyFormat, *v) : QString());
    };
    show("numListeFiyati", "liste_fiat");
    show("numGenel1", "ORAN1");
    show("numGenel2", "ORAN2");
    show("numGenel3", "ORAN3");
    show("numSatir1", "ORAN4");
    show("numSatir2", "ORAN5");
    show("numSatir3", "ORAN6");
    show("numSatir4", "ORAN7");
    show("numNetMaliyet", "netmaliyet");
    show("numKdvliNetMaliyet", "KDVNETMALIYET");
}

void SearchPage::LoadStokBilgi()
{
    // Nothing is queried while the panel is hidden; ackIskontoExecute loads the memo when it is
    // shown.
    if (pnlIskonto->isHidden())
        return;
    const int row = grdArama->currentRow();
    if (row < 0 || grdArama->rowCount() == 0) {
        mmBilgi->clear();
        return;
    }
    // The stock code goes through MapTurkishLetters before it is bound.
    const QString code = MapTurkishLetters(text(grdArama->recordSet(), row, QStringLiteral("STOK_KODU")));
    RecordSet rs = db().open(SqlStokBil, {{QStringLiteral("STOKKODU"), code}});
    mmBilgi->setPlainText(rs.isEmpty() ? QString() : rs.text(0, 0));
}

void SearchPage::tabOemShow()
{
    const int row = grdArama->currentRow();
    // Without a row the OEM panel is emptied rather than left showing the previous product.
    if (row < 0 || grdArama->rowCount() == 0) {
        pnlStokKodu->clear();
        pnlStokAdi->clear();
        grdOEM->clear();
        return;
    }
    const RecordSet &rs = grdArama->recordSet();
    const QString code = text(rs, row, QStringLiteral("stok_kodu"));
    pnlStokKodu->setText(code);
    pnlStokAdi->setText(text(rs, row, QStringLiteral("stok_adi")));
    grdOEM->setRecordSet(db().open(SqlStokOEM, {{QStringLiteral("STOKKODU"), MapTurkishLetters(code)}}));
}

void SearchPage::tabAramaShow()
{
    edtHizliArama->setFocus();
}

// ------------------------------------------------------------ column flags

void SearchPage::GetGridValues()
{
    const TProgramUser &user = ProgramUser();
    const GridValues v = ReadGridValues(db(), user);
    // Without properties, the stock-status setting defaults to 1.
    const int stokDurum = sessionState().Properties ? sessionState().Properties->StokDurum : 1;
    grdArama->setColumnCaption(QStringLiteral("grdAramaViewSizinFiat"), v.baslik);
    SessionView &view = sessionView();
    // The column-settings layer is emptied before refilling, so flags from an earlier customer do
    // not linger.
    view.clearLayer(ViewLayer::ColumnSettings);
    const QHash<QString, bool> vis = GridValueVisibility(v, stokDurum);
    for (auto it = vis.begin(); it != vis.end(); ++it)
        view.setVisible(ViewLayer::ColumnSettings, it.key(), it.value());
    // The Excel item is visible only for user type 2.
    view.setVisible(ViewLayer::Default, QStringLiteral("mnItemArama_Excel"), user.KullaniciTipi == 2);
    // The whole window: the basket grid follows the same settings.
    QStringList names = vis.keys();
    names << QStringLiteral("mnItemArama_Excel");
    // Applied to the whole window, so other grids with the same names follow.
    ApplySessionView(window(), view, names);
}

void SearchPage::sessionStarted()
{
    SessionView &view = sessionView();
    const bool relations = m_seams.relations->available();
    const bool orders = m_seams.orders->available();
    // Menu items of an unavailable subsystem are disabled in the Feature layer, whatever the later
    // settings say.
    for (const char *name : {"mmMuadilleriniGoster", "mmTamamlayiciUrunler", "mmStokHareket", "mmCariStokHareket"})
        if (!relations)
            view.setEnabled(ViewLayer::Feature, QLatin1String(name), false);
    for (const char *name : {"mmTakipListesineEkle", "mmSiparisBakiye", "mmSiparisBakiyeCari"})
        if (!orders)
            view.setEnabled(ViewLayer::Feature, QLatin1String(name), false);
    if (!relations)
        lblTedarikci->setToolTip(QStringLiteral("Tedarikçi listesi henüz kullanılamıyor"));
    // The lists come first; ApplySettings then picks the view, and GetGridValues and
    // ApplyPanelLayout work on the finished grid.
    LoadFilterLists();
    ApplySettings();
    GetGridValues();
    ApplyPanelLayout();
    ApplySessionView(pmArama);
}

void SearchPage::customerChanged()
{
    GetGridValues();
}

QString SearchPage::factoryStockHint(const QString &stokKodu)
{
    const TProgramUser *u = sessionState().ProgramUser;
    // PLASIYERMI tells the query whether the user is a salesman; only the first cell of the first
    // row is used.
    RecordSet r = db().open(SqlFabrikaStokHint,
        {{QStringLiteral("STOKKODU"), stokKodu}, {QStringLiteral("PLASIYERMI"), u && u->IsSalesman()}});
    return r.isEmpty() ? QString() : r.text(0, 0);
}

// ------------------------------------------------------------------ events

bool SearchPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblTedarikci && event->type() == QEvent::MouseButtonRelease) {
        lblTedarikciClick();
        return true;
    }
    // In the info memo, any key release empties a non-empty clipboard, and the copy keys are
    // swallowed both as shortcut override and as key press.
    if (watched == mmBilgi) {
        if (event->type() == QEvent::KeyRelease) {
            if (!QApplication::clipboard()->text().isEmpty())
                QApplication::clipboard()->clear();
        } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            auto *k = static_cast<QKeyEvent *>(event);
            if (k->matches(QKeySequence::Copy)) {
                event->accept();
                return true;
            }
        }
        return QFrame::eventFilter(watched, event);
    }
    // A double-click selects the whole quick-search text.
    if (watched == edtHizliArama && event->type() == QEvent::MouseButtonDblClick) {
        edtHizliArama->selectAll();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched != grdArama->view()) {
        auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            auto *cb = qobject_cast<QComboBox *>(watched);
            // With a combo's popup open, Enter is left to the popup so it picks the item instead
            // of searching.
            if (cb && cb->view()->isVisible())
                return false;
            // Only a plain Enter searches; Enter with a modifier goes on to the widget.
            actBulExecute();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
