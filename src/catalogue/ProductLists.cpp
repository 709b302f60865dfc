/*
 * Builds the main window's five ready-made product list pages and the catalogue page. A
 * ProductListPage's Kind fixes its grid name, button name, parameter widgets and columns at
 * construction. sessionStarted resets the dates and the salesman-only column and export, and Getir
 * runs the statement for its kind, passing the session's account code. Double-clicks and Enter
 * send a row to the picture viewer, the equivalents order screen or the basket through the seams.
 * Getir calls hooks.db without checking it, so the hook must be set before the button is used.
 * CataloguePage lists catalogue addresses and opens the chosen one in its browser.
 */
#include "catalogue/ProductLists.h"

#include "catalogue/CatalogueIcons.h"
#include "catalogue/RelationsSql.h"
#include "core/DisplayFormat.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "widgets/Browser.h"
#include "widgets/DataGrid.h"
#include "widgets/GridExport.h"
#include "widgets/StockIcons.h"
#include "widgets/WaitCursor.h"
#include "core/AddressPolicy.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Format string handed to DataGrid for the quantity columns; money columns use kMoney instead.
const QString kQuantity = QStringLiteral(",0.;-,0.");

// Returns an empty string when the record set has no such field. Checks such as IMG == "1" then
// simply fail instead of reading another column.
QString cell(const RecordSet &rs, int row, QStringView field)
{
    const int c = rs.columnIndex(field);
    return c < 0 ? QString() : rs.text(row, c);
}

// Returns false when nobody is logged in.
bool isSalesman()
{
    const TProgramUser *u = sessionState().ProgramUser;
    return u && u->IsSalesman();
}

} // namespace

ProductListPage::ProductListPage(Kind kind, const ProgramSeams &seams, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_seams(seams)
{
    // Object names derive from gridName, e.g. EnCokSatan gives the panel "pnlgrdEnCokSatan" and
    // the grid "grdEnCokSatan".
    setObjectName(QStringLiteral("pnl") + gridName());
    grid = new DataGrid(this);
    grid->setObjectName(gridName());
    buildColumns();

    auto *bar = new QHBoxLayout;
    const bool kritik = kind == Kind::KritikStok;
    btnGetir = new QPushButton(kritik ? QStringLiteral("Yenile") : QStringLiteral("Getir"), this);
    // Indexed by the Kind value. The enum order must match this array and the one in gridName.
    const char *button[] = {"btnGetir", "btnEnCokSatan", "btnHareketsiz", "btnDegisenGetir", "btnKritikStok"};
    btnGetir->setObjectName(QLatin1String(button[int(kind)]));
    // Only BugunGiren creates the date edits. The other kinds leave dtBaslangic and dtBitis null,
    // which sessionStarted checks before touching them.
    if (kind == Kind::BugunGiren) {
        dtBaslangic = new QDateEdit(QDate::currentDate(), this);
        dtBaslangic->setObjectName(QStringLiteral("dtBaslangic"));
        dtBitis = new QDateEdit(QDate::currentDate(), this);
        dtBitis->setObjectName(QStringLiteral("dtBitis"));
        for (QDateEdit *d : {dtBaslangic, dtBitis}) {
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        }
        bar->addWidget(new QLabel(QStringLiteral("Başlangıç"), this));
        bar->addWidget(dtBaslangic);
        bar->addWidget(new QLabel(QStringLiteral("Bitiş"), this));
        bar->addWidget(dtBitis);
    } else if (kind == Kind::HareketsizStok || kind == Kind::FiyatDegisen) {
        numGun = new QSpinBox(this);
        numGun->setObjectName(kind == Kind::HareketsizStok ? QStringLiteral("numGun") : QStringLiteral("spnGUN"));
        numGun->setRange(0, 3650);
        numGun->setValue(kind == Kind::HareketsizStok ? 30 : 10);
        bar->addWidget(
            new QLabel(kind == Kind::HareketsizStok ? QStringLiteral("Belirtilen gün içinde hareketsiz stok")
                                                    : QStringLiteral("Belirtilen Gün içinde Fiyatı değişenler"),
                this));
        bar->addWidget(numGun);
    }
    bar->addWidget(btnGetir);
    bar->addStretch();
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addLayout(bar);
    l->addWidget(grid, 1);

    pmListe = new QMenu(this);
    mnExcel = pmListe->addAction(QStringLiteral("Excel'e Aktar"));
    mnExcel->setObjectName(QStringLiteral("mnExcel") + gridName());
    connect(mnExcel, &QAction::triggered, this, [this] { ExportViewToExcel(*grid); });
    // FiyatDegisen gets no context menu, so its export action cannot be reached from the grid.
    if (kind != Kind::FiyatDegisen) {
        QWidget *view = grid->view();
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
            // The menu opens only while the export action is visible. sessionStarted hides that
            // action from non-salesmen on the first two lists, which leaves them with no menu at
            // all.
            if (mnExcel->isVisible())
                pmListe->exec(view->mapToGlobal(pos));
        });
    }
    connect(btnGetir, &QPushButton::clicked, this, &ProductListPage::Getir);
    connect(grid, &DataGrid::cellDoubleClicked, this, &ProductListPage::cellDoubleClicked);
    connect(grid, &DataGrid::enterPressed, this, &ProductListPage::enterPressed);
}

QString ProductListPage::gridName() const
{
    const char *names[] = {"grdBugunGiren", "grdEnCokSatan", "grdHareketsizStok", "grdFiyatDegisen", "grdKritikStok"};
    return QLatin1String(names[int(m_kind)]);
}

void ProductListPage::buildColumns()
{
    // Column names are the grid name, "View" and the field, e.g. "grdBugunGirenViewSTHAR_GCMIK".
    // sessionStarted and cellDoubleClicked look columns up by exactly these names.
    const QString prefix = gridName() + QStringLiteral("View");
    auto col = [&prefix](const char *field, const QString &caption, int width, const QString &format = {}) {
        GridColumn c;
        c.field = QLatin1String(field);
        c.caption = caption;
        c.width = width;
        c.displayFormat = format;
        c.name = prefix + c.field;
        return c;
    };
    auto iconCol = [&col](const char *field, const QString &caption, int width,
                       std::function<QIcon(const RecordSet &, int)> icon,
                       std::function<QString(const RecordSet &, int)> hint = {}) {
        GridColumn c = col(field, caption, width);
        c.icon = std::move(icon);
        c.hint = std::move(hint);
        // Icon columns show no text, only their icon and hint.
        c.text = [](const RecordSet &, int) -> QString { return {}; };
        c.alignment = Qt::AlignCenter;
        return c;
    };
    const GridColumn resim = iconCol("IMG", QStringLiteral("Resim"), 42, [](const RecordSet &rs, int row) {
        return cell(rs, row, u"IMG").trimmed() == u"1" ? pictureFlagIcon() : QIcon();
    });
    const GridColumn durum = iconCol(
        "stok_durum", QStringLiteral("Stok Durum"), 70,
        [](const RecordSet &rs, int row) { return StockIcons::icon(cell(rs, row, u"stok_durum")); },
        [](const RecordSet &rs, int row) { return StockIcons::hint(cell(rs, row, u"stok_durum")); });
    GridColumn arac = col("arac_marka", QStringLiteral("Araç"), 120);
    arac.visible = false; // the vehicle-brand column is hidden in this configuration
    const GridColumn liste = col("LISTE_FIAT", QStringLiteral("Liste Fiyatı "), 90, kMoney);

    std::vector<GridColumn> c;
    switch (m_kind) {
    case Kind::BugunGiren: {
        GridColumn bakiye = col("STHAR_GCMIK", QStringLiteral("Bakiye"), 70, kQuantity);
        GridColumn muadil = iconCol("muadil", QStringLiteral("Muadil"), 50, [](const RecordSet &rs, int row) {
            const int m = cell(rs, row, u"muadil").toInt();
            const TProperties *p = sessionState().Properties;
            // An icon appears only for a positive count. Its style depends on MuadilVarYok, which
            // counts as false when the session has no properties.
            return m > 0 ? equivalentIcon(m, p && p->MuadilVarYok) : QIcon();
        });
        // BugunGiren reads the manufacturer code from "uretici_kodu", while the other kinds read
        // "URETICI_KODU".
        c = {resim, col("stok_kodu", QStringLiteral("Stok Kodu"), 130),
            col("stok_adi", QStringLiteral("Ürün Adı"), 300), col("uretici_kodu", QStringLiteral("Üretici Kodu"), 110),
            bakiye, muadil, durum, col("marka", QStringLiteral("Marka"), 110), arac, liste};
        break;
    }
    case Kind::EnCokSatan:
        c = {resim, col("stok_kodu", QStringLiteral("Stok Kodu"), 130),
            col("stok_adi", QStringLiteral("Ürün Adı"), 300), col("URETICI_KODU", QStringLiteral("Üretici Kodu"), 110),
            durum, col("marka", QStringLiteral("Marka"), 110), arac, liste};
        break;
    case Kind::HareketsizStok:
        c = {resim, col("stok_kodu", QStringLiteral("Stok Kodu"), 130),
            col("stok_adi", QStringLiteral("Ürün Adı"), 300), col("URETICI_KODU", QStringLiteral("Üretici Kodu"), 110),
            col("stok_bakiye", QStringLiteral("Stok Bakiye"), 80, kQuantity),
            col("marka", QStringLiteral("Marka"), 110), arac, liste};
        break;
    case Kind::FiyatDegisen:
        c = {resim, col("stok_kodu", QStringLiteral("Stok Kodu"), 130),
            col("stok_adi", QStringLiteral("Ürün Adı"), 300), col("URETICI_KODU", QStringLiteral("Üretici Kodu"), 110),
            durum, col("marka", QStringLiteral("Marka"), 110), arac,
            col("FIAT1", QStringLiteral("Önceki Fiyat"), 90, kMoney), liste};
        break;
    // KritikStok has no picture or status icon columns. Double-click and Enter do nothing on this
    // list.
    case Kind::KritikStok:
        c = {col("stok_kodu", QStringLiteral("Stok Kodu"), 130), col("stok_adi", QStringLiteral("Stok Adı"), 260),
            col("URETICI_KODU", QStringLiteral("Üretici Kodu"), 100), col("marka", QStringLiteral("Marka"), 100),
            col("KOD_2", QStringLiteral("Kod 2"), 60), col("KOD_3", QStringLiteral("Kod 3"), 60),
            col("GIRIS_MIK", QStringLiteral("Giriş Mik."), 70, kQuantity),
            col("CIKIS_MIK", QStringLiteral("Çıkış Mik."), 70, kQuantity),
            col("STOK_BAKIYE", QStringLiteral("Stok Bakiye"), 70, kQuantity),
            col("asgari_stok", QStringLiteral("Asgari Miktar"), 70, kQuantity),
            col("AZAMI_STOK", QStringLiteral("Azami Miktar"), 70, kQuantity),
            col("STOK_MUSSIPMIK", QStringLiteral("Müşteri Sipariş"), 70, kQuantity),
            col("stok_satsipmik", QStringLiteral("Satıcı Sipariş"), 70, kQuantity),
            col("SATIS_FIAT1", QStringLiteral("Liste Fiyatı"), 80, kMoney),
            col("SATIS_FIAT2", QStringLiteral("Kampanya Fiyat"), 80, kMoney),
            col("ALIS_FIAT1", QStringLiteral("Alış Fiyatı 1"), 80, kMoney),
            col("ALIS_FIAT2", QStringLiteral("Alış Fiyatı 2"), 80, kMoney)};
        break;
    }
    grid->setColumns(std::move(c));
}

void ProductListPage::sessionStarted()
{
    if (dtBaslangic) {
        dtBaslangic->setDate(QDate::currentDate());
        dtBitis->setDate(QDate::currentDate());
    }
    const bool salesman = isSalesman();
    // The balance column of today's arrivals is shown to salesmen only.
    if (m_kind == Kind::BugunGiren)
        grid->setColumnVisible(gridName() + QStringLiteral("ViewSTHAR_GCMIK"), salesman);
    // The first two lists export for salesmen only.
    if (m_kind == Kind::BugunGiren || m_kind == Kind::EnCokSatan)
        mnExcel->setVisible(salesman);
}

void ProductListPage::Getir()
{
    Db &db = hooks.db();
    const QString cari = sessionState().ProgramUser ? sessionState().ProgramUser->CariKodu : QString();
    // A missing sessionActive hook counts as active. When inactive, EnCokSatan and HareketsizStok
    // return without clearing the grid; the other kinds query regardless.
    const bool active = !hooks.sessionActive || hooks.sessionActive();
    const Params byCari {{QStringLiteral("CARIKOD"), cari}};
    // The wait cursor covers the whole switch, including the early returns.
    WaitCursor wait;
    switch (m_kind) {
    case Kind::BugunGiren:
        // daysTo counts whole days: from the 1st to the 11th is 10 and accepted, to the 12th is 11
        // and refused. An end before the start gives a negative count and passes this check.
        if (dtBaslangic->date().daysTo(dtBitis->date()) > 10) {
            ShowMessageDialog(QStringLiteral("En Fazla 10 Gün aralık sorgulayabilirsiniz..."), MessageKind::Attention);
            return;
        }
        grid->clear();
        // Both dates are bound as the start of their day in local time.
        grid->setRecordSet(db.open(SqlBugunGiren,
            {{QStringLiteral("CARIKOD"), cari}, {QStringLiteral("ILK"), dtBaslangic->date().startOfDay()},
                {QStringLiteral("SON"), dtBitis->date().startOfDay()}}));
        break;
    case Kind::EnCokSatan:
        if (!active)
            return;
        grid->clear();
        grid->setRecordSet(db.open(SqlCokSatan, byCari));
        break;
    case Kind::HareketsizStok:
        if (!active)
            return;
        grid->clear();
        grid->setRecordSet(
            db.open(SqlHareketsizStok, {{QStringLiteral("CARIKOD"), cari}, {QStringLiteral("DAY"), numGun->value()}}));
        break;
    case Kind::FiyatDegisen:
        grid->clear();
        grid->setRecordSet(
            db.open(SqlFiyatiDegisen, {{QStringLiteral("CARIKOD"), cari}, {QStringLiteral("DAY"), numGun->value()}}));
        break;
    case Kind::KritikStok:
        grid->clear();
        grid->setRecordSet(db.open(SqlKritikStok));
        break;
    }
}

void ProductListPage::cellDoubleClicked(int row, const QString &column)
{
    // Rows outside the grid, such as -1 from a click outside the data, are ignored.
    if (m_kind == Kind::KritikStok || row < 0 || row >= grid->rowCount())
        return;
    const RecordSet &rs = grid->recordSet();
    // The picture column opens the viewer only for rows whose IMG flag is "1". Any other click on
    // it does nothing else.
    if (column == gridName() + QStringLiteral("ViewIMG")) {
        if (cell(rs, row, u"IMG").trimmed() == u"1")
            m_seams.pictures->showPictures(window(), cell(rs, row, u"stok_kodu"), cell(rs, row, u"stok_adi"), grid);
        return;
    }
    // Only BugunGiren has the equivalents column. Its muadil_kod value is what the order screen
    // receives.
    if (m_kind == Kind::BugunGiren && column == gridName() + QStringLiteral("Viewmuadil")) {
        if (cell(rs, row, u"muadil").toInt() > 0) {
            if (m_seams.orders->available())
                m_seams.orders->orderEquivalents(window(), cell(rs, row, u"muadil_kod"));
            else
                ShowMessageDialog(
                    QStringLiteral("Muadil sipariş ekranı henüz kullanılamıyor."), MessageKind::Attention);
        }
        return;
    }
    // A double-click on any other column acts like Enter and adds the product to the basket.
    enterPressed(row);
}

void ProductListPage::enterPressed(int row)
{
    if (m_kind == Kind::KritikStok || row < 0 || row >= grid->rowCount())
        return;
    // The basket entry receives the product code and the literal source "liste".
    m_seams.basketEntry->addToBasket(window(), cell(grid->recordSet(), row, u"stok_kodu"), QStringLiteral("liste"));
}

// ---------------------------------------------------------------- catalogues

CataloguePage::CataloguePage(std::function<Db &()> db, QWidget *parent) : QWidget(parent), m_db(std::move(db))
{
    setObjectName(QStringLiteral("pnlKatalog"));
    grdKatalog = new DataGrid(this);
    grdKatalog->setObjectName(QStringLiteral("grdKatalog"));
    // The hidden second column holds the address that open() reads.
    grdKatalog->setColumns({
        {.field = QStringLiteral("katalogisim"),
            .caption = QStringLiteral("Katalog Adresleri"),
            .width = 260,
            .name = QStringLiteral("grdv_katalog_Baslik")},
        {.field = QStringLiteral("katalogadres"),
            .caption = QStringLiteral("Adres"),
            .width = 200,
            .name = QStringLiteral("grdv_katalog_adres"),
            .visible = false},
    });
    browser = createBrowser(this);
    browser->setObjectName(QStringLiteral("WebBrowserKatalog"));
    auto *split = new QSplitter(this);
    split->addWidget(grdKatalog);
    split->addWidget(browser);
    split->setStretchFactor(1, 1);
    // Starts at 280/900 pixels; the stretch factor gives any extra width to the browser.
    split->setSizes({280, 900});
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(split);
    // A double-click on either column opens the row; the column is ignored.
    connect(grdKatalog, &DataGrid::cellDoubleClicked, this, [this](int row, const QString &) { open(row); });
    connect(grdKatalog, &DataGrid::enterPressed, this, &CataloguePage::open);
}

void CataloguePage::Load()
{
    // Each call replaces the whole list with a fresh query.
    grdKatalog->setRecordSet(m_db().open(SqlKatalogListesi));
}

void CataloguePage::open(int row)
{
    const RecordSet &rs = grdKatalog->recordSet();
    // Rows outside the record set, such as -1 when nothing is selected, are ignored.
    if (row < 0 || row >= rs.recordCount())
        return;
    const QString address = cell(rs, row, u"katalogadres").trimmed();
    // A blank address does nothing. Other addresses pass through AddressPolicy::fromSetting before
    // the browser navigates.
    if (!address.isEmpty())
        browser->navigate(AddressPolicy::fromSetting(address));
}
