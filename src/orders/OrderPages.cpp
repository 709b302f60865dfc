/*
 * Builds the order follow-up sheets for the customer, salesman and sales-support tabs, puts each
 * sheet into its named tab, and connects its buttons, menus and grid clicks to handlers. Each
 * handler opens an OrdersSql query with the session user's codes and shows the result. Reads go
 * straight through db(); writes and checks go through OrderLogic, WatchList, and the dialogs and
 * tools reached through m_seams and hooks. The pending and approved order sheets share one
 * pattern: showOrders loads the orders and, into m_lines, their lines, and showLines filters those
 * lines by the current order. Most handlers that need a customer return early when no session is
 * active.
 */
#include "orders/OrderPages.h"

#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "db/Db.h"
#include "orders/ListSheet.h"
#include "orders/OrderLogic.h"
#include "orders/OrderWindows.h"
#include "orders/OrdersSql.h"
#include "widgets/DataGrid.h"
#include "widgets/ModalDialogs.h"
#include "widgets/StockIcons.h"
#include "widgets/WaitCursor.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace OrdersSql;
using namespace OrderColumns;

namespace {

// Looks for a descendant of tabs by object name, since findChild searches recursively. A null tab
// widget yields null, so callers may pass a page control that is absent.
QWidget *tabOf(QTabWidget *tabs, const char *name)
{
    return tabs ? tabs->findChild<QWidget *>(QLatin1String(name)) : nullptr;
}

// Puts w into the tab (its own layout), or keeps it under fallback when the tab does not exist.
void place(QTabWidget *tabs, const char *name, QWidget *w)
{
    QWidget *tab = tabOf(tabs, name);
    if (!tab)
        return;
    // The layout is created only on the first placement, with zero margins, so the sheet fills the
    // tab. addWidget also reparents w to the tab, and showCurrentSheet relies on that when it
    // compares a sheet's parent widget with the current tab.
    if (!tab->layout()) {
        auto *l = new QVBoxLayout(tab);
        l->setContentsMargins(0, 0, 0, 0);
    }
    tab->layout()->addWidget(w);
}

// The rows of rs whose field equals value.
RecordSet subset(const RecordSet &rs, QStringView field, const QString &value)
{
    // The result always carries every column of rs, even when no row matches, so it has the same
    // shape as the full line set.
    RecordSet out;
    out.setColumns(rs.columnNames());
    const int c = rs.columnIndex(field);
    // An unknown field gives the empty set with columns, not all rows.
    if (c < 0)
        return out;
    for (int r = 0; r < rs.recordCount(); ++r) {
        // Matching is exact text equality. For example, with lines of orders 101, 101 and 102 and
        // value "101", the first two rows are copied and the third is skipped.
        if (rs.text(r, c) != value)
            continue;
        // Cells are appended in column order and endRow closes the record, so each copied row
        // keeps the original column positions.
        for (int i = 0; i < rs.columnCount(); ++i)
            out.addVariant(rs.value(r, i));
        out.endRow();
    }
    return out;
}

// Builds the lines grid shown under an order sheet. Its column ids are formed from name, so the
// pending and approved line grids get separate ids. The approved variant inserts the KAYIT_ID and
// GONDEREN_ID columns after the producer code, ahead of quantity and the amounts.
DataGrid *lineGrid(QWidget *parent, const QString &name, bool approved)
{
    auto *g = new DataGrid(parent);
    g->setObjectName(name);
    std::vector<GridColumn> cols {column(name, QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 110),
        column(name, QStringLiteral("stok_adi"), QStringLiteral("Stok Adı"), 240),
        column(name, QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu"), 110)};
    if (approved) {
        cols.push_back(column(name, QStringLiteral("KAYIT_ID"), QStringLiteral("Kaydeden"), 80));
        cols.push_back(column(name, QStringLiteral("GONDEREN_ID"), QStringLiteral("Gönderen"), 80));
    }
    cols.push_back(column(name, QStringLiteral("miktar"), QStringLiteral("Miktar"), 60, kWhole));
    cols.push_back(column(name, QStringLiteral("net_fiat"), QStringLiteral("Net Fiyat"), 80, kMoney));
    cols.push_back(column(name, QStringLiteral("nettutar"), QStringLiteral("Net Tutar"), 90, kMoney));
    cols.push_back(column(name, QStringLiteral("kdvnettutar"), QStringLiteral("Kdv Dahil Net Tutar "), 120, kMoney));
    g->setColumns(std::move(cols));
    return g;
}

// Makes a button that sets edit to the current day. The connection uses edit as its context
// object, so it ends when the date box is destroyed.
QToolButton *todayButton(QWidget *parent, QDateEdit *edit, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("Bugün"));
    b->setToolTip(QStringLiteral("Bugünün tarihi"));
    QObject::connect(b, &QToolButton::clicked, edit, [edit] { edit->setDate(QDate::currentDate()); });
    return b;
}

} // namespace

// All four build methods run first and set every sheet member; only then are the sheets placed,
// because place adds finished widgets. Any of the three tab widgets may be null, and then its
// sheets are not placed.
OrderPages::OrderPages(const ProgramSeams &seams, QTabWidget *pgcSiparis, QTabWidget *pgcPlasiyer,
    QTabWidget *pgcSatisDestek, QObject *parent)
    : QObject(parent)
    , m_seams(seams)
    , m_pgcSiparis(pgcSiparis)
{
    setObjectName(QStringLiteral("OrderPages"));
    buildOrderSheets();
    buildBalanceSheet();
    buildSalesmanSheets();
    buildSupportSheets();
    place(pgcSiparis, "tab_bekleyensiparistakibi", shtBekleyen);
    place(pgcSiparis, "tab_onaylanmissiparistakibi", shtOnaylanmis);
    place(pgcSiparis, "tab_stoktakibi", shtTakip);
    place(pgcSiparis, "tab_SiparisBakiye", shtBakiye);
    place(pgcPlasiyer, "tabMusteriSiparisBakiye", shtMusteriBakiye);
    place(pgcPlasiyer, "tabTakipListesiKontrol", shtTakipKontrol);
    place(pgcSatisDestek, "tabSevkeHazir", shtSevkHazir);
    place(pgcSatisDestek, "tabSevkEdilemeyen", shtSevkEdilemeyen);
    place(pgcSatisDestek, "tabSiparisBakiyeIslem", shtBakiyeIslem);
    // Tooltips go on the two shipment tabs only. Each tab is found by object name, and a missing
    // tab is skipped.
    if (pgcSatisDestek) {
        for (const auto &[name, hint] : {std::pair {"tabSevkeHazir", "Sevke Hazır Sipariş Listesi"},
                 std::pair {"tabSevkEdilemeyen", "Sevk Edilemeyen Sipariş Listesi"}})
            if (QWidget *tab = tabOf(pgcSatisDestek, name))
                pgcSatisDestek->setTabToolTip(pgcSatisDestek->indexOf(tab), QString::fromUtf8(hint));
    }
}

void OrderPages::buildOrderSheets()
{
    // One lambda builds both order sheets. The approved flag chooses the view name, which also
    // forms every column id, and adds the approval columns, the reply column and the reply memo.
    // The lambda also stores the lines grid, and for approved also memYanit, into members, and it
    // is called once for each flag.
    const auto orderSheet = [this](bool approved) {
        const QString name =
            approved ? QStringLiteral("view_onaylanmis_siparisler") : QStringLiteral("view_bekleyen_siparisler");
        auto *sheet = new ListSheet(name, ListSheet::Export::None);
        sheet->setObjectName(approved ? QStringLiteral("shtOnaylanmis") : QStringLiteral("shtBekleyen"));
        std::vector<GridColumn> cols {column(name, QStringLiteral("siparis_no"), QStringLiteral("Siparis No"), 80),
            column(name, QStringLiteral("tarih"), QStringLiteral("Tarih"), 120, {}, GridColumn::Kind::DateTime)};
        if (approved) {
            cols.push_back(column(name, QStringLiteral("entegre_no"), QStringLiteral("Entegre No"), 130));
            cols.push_back(column(name, QStringLiteral("onaylayan"), QStringLiteral("Onaylayan"), 80));
            cols.push_back(column(name, QStringLiteral("AKTARAN"), QStringLiteral("Aktaran"), 80));
            cols.push_back(column(name, QStringLiteral("onay_tarih"), QStringLiteral("Aktarım Tarihi"), 120, {},
                GridColumn::Kind::DateTime));
        }
        cols.push_back(column(name, QStringLiteral("genel_toplam"), QStringLiteral("Genel Toplam"), 100, kMoney));
        cols.push_back(column(name, QStringLiteral("siparis_not"), QStringLiteral("Mesaj"), 260));
        if (approved)
            cols.push_back(column(name, QStringLiteral("siparis_yanit"), QStringLiteral("Yanıt"), 200));
        sheet->grid->setColumns(std::move(cols));
        // the lines ("Stok Bilgileri") of the current order under the orders
        auto *split = new QSplitter(Qt::Vertical, sheet);
        // The grid is taken out of the sheet's layout and put into a vertical splitter above the
        // lines panel. The splitter is then added back at the end of the layout, and the orders
        // and lines share its height 3 to 2.
        sheet->layout()->removeWidget(sheet->grid);
        split->addWidget(sheet->grid);
        auto *lines = new QWidget(split);
        auto *ll = new QVBoxLayout(lines);
        ll->setContentsMargins(0, 0, 0, 0);
        auto *caption = new QLabel(QStringLiteral("Stok Bilgileri"), lines);
        caption->setStyleSheet(QStringLiteral("font-weight: bold"));
        ll->addWidget(caption);
        DataGrid *detail = lineGrid(lines, name + QStringLiteral("_detay"), approved);
        // In the approved sheet the lines sit beside the read-only reply box, three parts to one.
        // showLines fills that box with the current order's siparis_yanit.
        if (approved) {
            auto *hl = new QHBoxLayout;
            hl->addWidget(detail, 3);
            memYanit = new QPlainTextEdit(lines);
            memYanit->setObjectName(QStringLiteral("memYanit"));
            memYanit->setReadOnly(true);
            memYanit->setPlaceholderText(QStringLiteral("Yanıt"));
            hl->addWidget(memYanit, 1);
            ll->addLayout(hl);
            view_onaylanmis_siparisler_detay = detail;
        } else {
            ll->addWidget(detail);
            view_bekleyen_siparisler_detay = detail;
        }
        split->addWidget(lines);
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 2);
        sheet->layout()->addWidget(split);
        QAction *again = sheet->addMenuItem(approved ? "mmOncekiSiparisOnaylanmis" : "mmOncekiSiparisBekleyen",
            QStringLiteral("Sipariş içeriğini sepete ekle"));
        // The action records which sheet it belongs to before the shared handler runs, because
        // mmOncekiSiparisClick picks its grid from m_lastApproved. The toolbar button below only
        // triggers this action, so both paths behave the same.
        connect(again, &QAction::triggered, this, [this, approved] {
            m_lastApproved = approved;
            mmOncekiSiparisClick();
        });
        // Each move of the current order refilters the lines cached by showOrders, without a new
        // query.
        connect(sheet->grid, &DataGrid::currentRowChanged, this, [this, approved](int) { showLines(approved); });
        QToolButton *refresh = sheet->addButton(approved ? "btnOnaylanmisYenile" : "btnBekleyenYenile",
            QStringLiteral("Yenile"), QStringLiteral("refresh"));
        connect(refresh, &QToolButton::clicked, this, [this, approved] { showOrders(approved); });
        QToolButton *toBasket = sheet->addButton(approved ? "btnOnaylanmisSepete" : "btnBekleyenSepete",
            QStringLiteral("Sipariş içeriğini sepete ekle"), QStringLiteral("sepet"));
        connect(toBasket, &QToolButton::clicked, again, &QAction::trigger);
        sheet->bar->addStretch();
        return std::pair {sheet, again};
    };
    // std::tie unpacks each returned sheet and action into the matching members.
    std::tie(shtBekleyen, mmOncekiSiparisBekleyen) = orderSheet(false);
    std::tie(shtOnaylanmis, mmOncekiSiparisOnaylanmis) = orderSheet(true);

    // the watch list
    const auto stateHint = [this](const QString &code) { return stockStateHint(code); };
    const QString t = QStringLiteral("grdTakipListesiView");
    shtTakip = new ListSheet(t, ListSheet::Export::None);
    shtTakip->setObjectName(QStringLiteral("shtTakip"));
    shtTakip->grid->setColumns({column(t, QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 110),
        column(t, QStringLiteral("stok_Adi"), QStringLiteral("Stok Adı"), 260),
        column(t, QStringLiteral("MARKA"), QStringLiteral("Marka"), 90),
        column(t, QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu"), 110),
        column(t, QStringLiteral("miktar"), QStringLiteral("Miktar"), 70, kMoney),
        stockState(t, QStringLiteral("stok_durum"), QStringLiteral("Stok Durumu"), stateHint)});
    QToolButton *refresh = shtTakip->addButton("btnTakipYenile", QStringLiteral("Yenile"), QStringLiteral("refresh"));
    connect(refresh, &QToolButton::clicked, this, &OrderPages::tab_stoktakibiShow);
    shtTakip->bar->addStretch();
    mmTakipSil = shtTakip->addMenuItem("mmTakipSil", QStringLiteral("Satır Sil"));
    connect(mmTakipSil, &QAction::triggered, this, &OrderPages::mmTakipSilClick);
    // Double-click and Enter on the watch list both offer the row's stock to the basket, marked
    // with the source "liste". A row whose stock code reads empty is ignored.
    connect(shtTakip->grid, &DataGrid::cellDoubleClicked, this, [this](int row, const QString &) {
        const QString code = fieldText(shtTakip->grid->recordSet(), row, u"stok_kodu");
        if (!code.isEmpty())
            m_seams.basketEntry->addToBasket(shtTakip->window(), code, QStringLiteral("liste"));
    });
    connect(shtTakip->grid, &DataGrid::enterPressed, this, [this](int row) {
        const QString code = fieldText(shtTakip->grid->recordSet(), row, u"stok_kodu");
        if (!code.isEmpty())
            m_seams.basketEntry->addToBasket(shtTakip->window(), code, QStringLiteral("liste"));
    });
}

void OrderPages::buildBalanceSheet()
{
    const QString b = QStringLiteral("grdSiparisBakiyeView");
    shtBakiye = new ListSheet(b);
    shtBakiye->setObjectName(QStringLiteral("shtBakiye"));
    // the state's hint as on the result grid: a salesman sees the open
    // supplier and customer orders of the item, a dealer the state's text
    GridColumn durum = stockState(b, QStringLiteral("STOK_DURUM"), QStringLiteral("Stok Durumu"));
    // The session user is read each time a hint is requested, not when the column is built, so the
    // hint follows the current session. A salesman session without the search seam falls back to
    // the state text.
    durum.hint = [this](const RecordSet &rs, int row) -> QString {
        const TProgramUser *user = sessionState().ProgramUser;
        if (user && user->IsSalesman() && m_seams.search)
            return m_seams.search->salesmanStockHint(fieldText(rs, row, u"stok_kodu"));
        return stockStateHint(fieldText(rs, row, u"STOK_DURUM"));
    };
    GridColumn bakiye = column(b, QStringLiteral("STOK_BAKIYE"), QStringLiteral("Bakiye"), 70, kWhole);
    // STOK_BAKIYE starts hidden. sessionStarted shows it when hooks.balanceColumnVisible says so,
    // and btnSiparisIslemClick tells the operations dialog whether it is visible.
    bakiye.visible = false;
    shtBakiye->grid->setColumns({column(b, QStringLiteral("FISNO"), QStringLiteral("Sipariş No"), 130),
        column(b, QStringLiteral("sthar_tarih"), QStringLiteral("Tarihi"), 80, {}, GridColumn::Kind::Date),
        column(b, QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 110),
        column(b, QStringLiteral("stok_Adi"), QStringLiteral("Stok Adı"), 240),
        column(b, QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu"), 110),
        column(b, QStringLiteral("MARKA"), QStringLiteral("Marka"), 90),
        equivalents(
            b, QStringLiteral("muadil"), QStringLiteral("Muadil"),
            [this](int code) { return m_seams.search ? m_seams.search->equivalentIcon(code) : QIcon(); },
            [this](int code) { return m_seams.search ? m_seams.search->equivalentHint(code) : QString(); }),
        durum, bakiye, column(b, QStringLiteral("STHAR_GCMIK"), QStringLiteral("Sipariş Miktarı"), 90, kWhole),
        column(b, QStringLiteral("TESLIMMIK"), QStringLiteral("Gönderilen Miktar"), 100, kWhole),
        column(b, QStringLiteral("KALANMIK"), QStringLiteral("Kalan Miktar"), 90, kWhole)});
    QWidget *host = shtBakiye;
    auto *lblBas = new QLabel(QStringLiteral("Başlangıç Tarihi"), host);
    dtSipBas = new QDateEdit(host);
    dtSipBas->setObjectName(QStringLiteral("dtSipBas"));
    auto *lblBit = new QLabel(QStringLiteral("Bitiş Tarihi"), host);
    dtSipBit = new QDateEdit(host);
    dtSipBit->setObjectName(QStringLiteral("dtSipBit"));
    for (QDateEdit *d : {dtSipBas, dtSipBit}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    // The boxes start on the default period: any day in year Y gives 1 January of Y−1 through 31
    // December of Y. sessionStarted resets them the same way for each new session.
    const auto [from, to] = OrderLogic::defaultBalancePeriod(QDate::currentDate());
    dtSipBas->setDate(from);
    dtSipBit->setDate(to);
    shtBakiye->bar->addWidget(lblBas);
    shtBakiye->bar->addWidget(dtSipBas);
    shtBakiye->bar->addWidget(todayButton(host, dtSipBas, "btnSipBasBugun"));
    shtBakiye->bar->addSpacing(12);
    shtBakiye->bar->addWidget(lblBit);
    shtBakiye->bar->addWidget(dtSipBit);
    shtBakiye->bar->addWidget(todayButton(host, dtSipBit, "btnSipBitBugun"));
    shtBakiye->bar->addSpacing(12);
    btnSiparisGetir = shtBakiye->addButton("btnSiparisGetir", QStringLiteral("Getir"), QStringLiteral("refresh"));
    btnSiparisIslem =
        shtBakiye->addButton("btnSiparisIslem", QStringLiteral("Sipariş İşlemleri"), QStringLiteral("siparis"));
    // Hidden here; sessionStarted shows it only for salesman sessions.
    btnSiparisIslem->setVisible(false);
    shtBakiye->bar->addStretch();
    connect(btnSiparisGetir, &QToolButton::clicked, this, [this] { btnSiparisGetirClick(); });
    connect(btnSiparisIslem, &QToolButton::clicked, this, &OrderPages::btnSiparisIslemClick);
    // "Getir" is the default button: Enter in a date box runs it
    for (QDateEdit *d : {dtSipBas, dtSipBit})
        connect(d, &QAbstractSpinBox::editingFinished, this, [this, d] {
            // editingFinished also fires when the box loses focus. Requiring focus means that
            // leaving the box does not start a fetch, so only Enter inside it does.
            if (d->hasFocus())
                btnSiparisGetirClick();
        });

    mmBakiyeTakip = shtBakiye->addMenuItem("mmBakiyeTakip", QStringLiteral("Takip Listesine Ekle"));
    mmBakiyeSepet =
        shtBakiye->addMenuItem("mmBakiyeSepet", QStringLiteral("Sepet'e ekle (Sipariş İptal Kaydı da oluşturur)"));
    DataGrid *grid = shtBakiye->grid;
    // Adds the current row's stock code and name to the watch list through the orders seam. With
    // no current row, nothing happens.
    connect(mmBakiyeTakip, &QAction::triggered, this, [this, grid] {
        const int row = grid->currentRow();
        if (row >= 0)
            m_seams.orders->addToWatchList(grid->window(), fieldText(grid->recordSet(), row, u"stok_kodu"),
                fieldText(grid->recordSet(), row, u"stok_Adi"));
    });
    connect(mmBakiyeSepet, &QAction::triggered, this, [this, grid] {
        const int row = grid->currentRow();
        // The basket action is optional. Without the hook, or without a current row, the menu does
        // nothing. Otherwise the hook gets the row's stock code, order number (FISNO) and
        // remaining quantity (KALANMIK).
        if (row < 0 || !hooks.addBalanceToBasket)
            return;
        const RecordSet &rs = grid->recordSet();
        hooks.addBalanceToBasket(grid->window(), fieldText(rs, row, u"stok_kodu"), fieldText(rs, row, u"FISNO"),
            fieldReal(rs, row, u"KALANMIK"), grid->rowCount() > 0);
    });
    connect(grid, &DataGrid::cellDoubleClicked, this, [this, grid](int row, const QString &columnName) {
        const RecordSet &rs = grid->recordSet();
        // Only a double-click on the equivalents column, on a row whose muadil value is above 0,
        // opens the equivalents order dialog. That dialog is keyed by muadil_kod and also receives
        // this grid.
        if (columnName == u"grdSiparisBakiyeViewmuadil" && fieldReal(rs, row, u"muadil") > 0)
            m_seams.orders->orderEquivalents(grid->window(), fieldText(rs, row, u"muadil_kod"), grid);
    });
}

void OrderPages::buildSalesmanSheets()
{
    const QString m = QStringLiteral("grdMusteriSiparisBakiye");
    shtMusteriBakiye = new ListSheet(m);
    shtMusteriBakiye->setObjectName(QStringLiteral("shtMusteriBakiye"));
    shtMusteriBakiye->grid->setColumns({column(m, QStringLiteral("PLASIYER_KODU"), QStringLiteral("Plasiyer Kodu"), 80),
        column(m, QStringLiteral("cari_isim"), QStringLiteral("Cari İsim"), 200),
        column(m, QStringLiteral("IL"), QStringLiteral("İl"), 80),
        column(m, QStringLiteral("ILCE"), QStringLiteral("İlçe"), 80),
        column(m, QStringLiteral("fisno"), QStringLiteral("Siparis No"), 130),
        column(m, QStringLiteral("tarih"), QStringLiteral("Tarih"), 80, {}, GridColumn::Kind::Date),
        column(m, QStringLiteral("STOK_KODU"), QStringLiteral("Stok Kodu"), 110),
        column(m, QStringLiteral("stok_adi"), QStringLiteral("Stok Adı"), 200),
        column(m, QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu"), 100),
        column(m, QStringLiteral("MARKA"), QStringLiteral("Marka"), 80),
        column(m, QStringLiteral("STOK_BAKIYE"), QStringLiteral("Stok Bakiye"), 70, kWhole),
        column(m, QStringLiteral("miktar"), QStringLiteral("Sipariş Miktarı"), 80, kWhole),
        column(m, QStringLiteral("TESLIMMIK"), QStringLiteral("Sevk Edilen"), 80, kWhole),
        column(m, QStringLiteral("KALANMIK"), QStringLiteral("Kalan Miktar"), 80, kWhole),
        column(m, QStringLiteral("kalantutar"), QStringLiteral("Kalan Tutar"), 100, kMoney)});
    // Footer ids use the same grid-name-plus-field form as the column ids, so each of these four
    // quantity and amount columns gets a sum.
    for (const char *f : {"miktar", "TESLIMMIK", "KALANMIK", "kalantutar"})
        shtMusteriBakiye->grid->setFooter(m + QLatin1String(f), FooterKind::Sum);
    shtMusteriBakiye->grid->setFooterVisible(true);
    btnSiparisBakiye =
        shtMusteriBakiye->addButton("btnSiparisBakiye", QStringLiteral("Yenile"), QStringLiteral("refresh"));
    shtMusteriBakiye->bar->addStretch();
    connect(btnSiparisBakiye, &QToolButton::clicked, this, &OrderPages::btnSiparisBakiyeClick);

    const QString k = QStringLiteral("grdTakipListesiKontrol");
    shtTakipKontrol = new ListSheet(k);
    shtTakipKontrol->setObjectName(QStringLiteral("shtTakipKontrol"));
    shtTakipKontrol->grid->setColumns({column(k, QStringLiteral("cari_kod"), QStringLiteral("Cari Kod"), 90),
        column(k, QStringLiteral("cari_isim"), QStringLiteral("Cari İsim"), 200),
        column(k, QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 110),
        column(k, QStringLiteral("stok_adi"), QStringLiteral("Stok Adı"), 200),
        column(k, QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu"), 100),
        column(k, QStringLiteral("PLASIYER_KODU"), QStringLiteral("Plasiyer Kodu"), 80),
        column(k, QStringLiteral("KAYIT_ZAMANI"), QStringLiteral("Kayıt Zamanı"), 120, {}, GridColumn::Kind::DateTime),
        column(k, QStringLiteral("marka"), QStringLiteral("Marka"), 80),
        column(k, QStringLiteral("STOK_BAKIYE"), QStringLiteral("Stok Bakiye"), 70, kWhole),
        column(k, QStringLiteral("LISTE_FIAT"), QStringLiteral("Liste Fiyatı"), 90, kMoney),
        column(k, QStringLiteral("miktar"), QStringLiteral("Miktar"), 60, kWhole)});
    btnTakipKontrol =
        shtTakipKontrol->addButton("btnTakipKontrol", QStringLiteral("Yenile"), QStringLiteral("refresh"));
    shtTakipKontrol->bar->addStretch();
    connect(btnTakipKontrol, &QToolButton::clicked, this, &OrderPages::btnTakipListesiKontrolClick);
}

void OrderPages::buildSupportSheets()
{
    // One lambda serves both shipment lists. The ready list adds the state and stock balance
    // columns. The other list adds the supplier-order quantity and also sums it in the footer, and
    // the headings of the order number and remaining amount differ between the two.
    const auto shipment = [](const QString &g, bool ready) {
        auto *sheet = new ListSheet(g);
        std::vector<GridColumn> cols {column(g, QStringLiteral("kod1"), QStringLiteral("Bölge"), 50),
            column(g, QStringLiteral("PLASIYER_KODU"), QStringLiteral("Plasiyer Kodu"), 80),
            column(g, QStringLiteral("CARI_KOD"), QStringLiteral("Cari Kod"), 90),
            column(g, QStringLiteral("cari_isim"), QStringLiteral("Cari İsim"), 200),
            column(
                g, QStringLiteral("fisno"), ready ? QStringLiteral("Siparis No") : QStringLiteral("Sipariş No"), 130),
            column(g, QStringLiteral("tarih"), QStringLiteral("Tarih"), 80, {}, GridColumn::Kind::Date),
            column(g, QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 110),
            column(g, QStringLiteral("stok_adi"), QStringLiteral("Stok Adı"), 200),
            column(g, QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu"), 100),
            column(g, QStringLiteral("MARKA"), QStringLiteral("Marka"), 80),
            column(g, QStringLiteral("GRUP_KODU"), QStringLiteral("Grup Kodu"), 70),
            column(g, QStringLiteral("KOD_1"), QStringLiteral("Kod 1"), 60),
            column(g, QStringLiteral("KOD_2"), QStringLiteral("Kod 2"), 60),
            column(g, QStringLiteral("KOD_3"), QStringLiteral("Kod 3"), 60)};
        if (ready) {
            cols.push_back(column(g, QStringLiteral("durumu"), QStringLiteral("Durumu"), 60));
            cols.push_back(column(g, QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"), 70, kWhole));
        }
        cols.push_back(column(g, QStringLiteral("miktar"), QStringLiteral("Sipariş Miktarı"), 80, kWhole));
        cols.push_back(column(g, QStringLiteral("TESLIMMIK"), QStringLiteral("Sevk Edilen"), 80, kWhole));
        cols.push_back(column(g, QStringLiteral("KALANMIK"), QStringLiteral("Kalan Miktar"), 80, kWhole));
        if (!ready)
            cols.push_back(column(g, QStringLiteral("stok_satsipmik"), QStringLiteral("Satıcı Siparişi"), 80, kWhole));
        cols.push_back(column(g, QStringLiteral("kalantutar"),
            ready ? QStringLiteral("Kalan Tutar") : QStringLiteral("Kalan Sip. Tutarı"), 100, kMoney));
        sheet->grid->setColumns(std::move(cols));
        QStringList sums {QStringLiteral("miktar"), QStringLiteral("TESLIMMIK"), QStringLiteral("KALANMIK"),
            QStringLiteral("kalantutar")};
        if (!ready)
            sums << QStringLiteral("stok_satsipmik");
        for (const QString &f : sums)
            sheet->grid->setFooter(g + f, FooterKind::Sum);
        sheet->grid->setFooterVisible(true);
        return sheet;
    };
    shtSevkHazir = shipment(QStringLiteral("grdSHSL"), true);
    shtSevkHazir->setObjectName(QStringLiteral("shtSevkHazir"));
    btnSevkHazir = shtSevkHazir->addButton("btnSevkHazir", QStringLiteral("Yenile"), QStringLiteral("refresh"));
    shtSevkHazir->bar->addStretch();
    connect(btnSevkHazir, &QToolButton::clicked, this, &OrderPages::btnSevkHazirClick);
    // A row opens order merging with the customer's open lines; the list is
    // read again in every case, also after a double-click where no row is.
    connect(shtSevkHazir->grid, &DataGrid::cellDoubleClicked, this,
        [this](int row, const QString &) { grdSHSLViewDblClick(row); });
    connect(shtSevkHazir->grid, &DataGrid::emptyAreaDoubleClicked, this, [this] { grdSHSLViewDblClick(-1); });
    shtSevkEdilemeyen = shipment(QStringLiteral("grdSOSL"), false);
    shtSevkEdilemeyen->setObjectName(QStringLiteral("shtSevkEdilemeyen"));
    btnSevkEdilemeyen =
        shtSevkEdilemeyen->addButton("btnSevkEdilemeyen", QStringLiteral("Yenile"), QStringLiteral("refresh"));
    shtSevkEdilemeyen->bar->addStretch();
    connect(btnSevkEdilemeyen, &QToolButton::clicked, this, &OrderPages::btnSevkEdilemeyenClick);

    // The islem column is an operation column; sessionStarted later sets its header hint from
    // whether order tools are available.
    const QString g = QStringLiteral("grdSipBakiyeView");
    shtBakiyeIslem = new ListSheet(g);
    shtBakiyeIslem->setObjectName(QStringLiteral("shtBakiyeIslem"));
    shtBakiyeIslem->grid->setColumns({column(g, QStringLiteral("cari_kod"), QStringLiteral("Cari Kod"), 90),
        column(g, QStringLiteral("cari_isim"), QStringLiteral("Cari İsim"), 200),
        column(g, QStringLiteral("islem_tarih"), QStringLiteral("Tarih"), 80, {}, GridColumn::Kind::Date),
        column(g, QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 110),
        column(g, QStringLiteral("stok_adi"), QStringLiteral("Stok Adı"), 200),
        column(g, QStringLiteral("siparis_no"), QStringLiteral("Sipariş No"), 130),
        column(g, QStringLiteral("kalan_miktar"), QStringLiteral("Kalan Miktar"), 80, kWhole),
        operation(g, QStringLiteral("islem"), QStringLiteral("İşlem")),
        column(g, QStringLiteral("ACIKLAMA"), QStringLiteral("Not"), 240)});
    btnBakiyeIslem = shtBakiyeIslem->addButton("btnBakiyeIslem", QStringLiteral("Yenile"), QStringLiteral("refresh"));
    // Closing acts on every listed request, not only a selected one; see btnIslemKapatClick.
    btnIslemKapat =
        shtBakiyeIslem->addButton("btnIslemKapat", QStringLiteral("İşlemleri Kapat"), QStringLiteral("success"));
    shtBakiyeIslem->bar->addStretch();
    connect(btnBakiyeIslem, &QToolButton::clicked, this, &OrderPages::btnBakiyeIslemClick);
    connect(btnIslemKapat, &QToolButton::clicked, this, &OrderPages::btnIslemKapatClick);
    // The double-click's row is not passed on; the handler works on the grid's current row.
    connect(shtBakiyeIslem->grid, &DataGrid::cellDoubleClicked, this, [this] { grdSipBakiyeViewDblClick(); });
}

void OrderPages::showCurrentSheet()
{
    // Only the four customer order tabs are handled. With no active session, no pgcSiparis, or
    // another tab current, nothing is reloaded.
    if (!sessionState().SessionActive || !m_pgcSiparis)
        return;
    QWidget *tab = m_pgcSiparis->currentWidget();
    // A placed sheet's parent widget is its tab, so each comparison identifies which sheet is
    // showing.
    if (tab == shtBekleyen->parentWidget())
        tab_bekleyensiparistakibiShow();
    else if (tab == shtOnaylanmis->parentWidget())
        tab_onaylanmissiparistakibiShow();
    else if (tab == shtTakip->parentWidget())
        tab_stoktakibiShow();
    else if (tab == shtBakiye->parentWidget())
        tab_SiparisBakiyeShow();
}

QString OrderPages::stockStateHint(const QString &code) const
{
    // Prefers the search seam's hint and falls back to StockIcons::hint when that seam is not set.
    return m_seams.search ? m_seams.search->stockStateHint(code) : StockIcons::hint(code);
}

DataGrid *OrderPages::grdSiparisBakiye() const
{
    return shtBakiye->grid;
}

DataGrid *OrderPages::grdSipBakiyeView() const
{
    return shtBakiyeIslem->grid;
}

void OrderPages::sessionStarted()
{
    // Prepares the sheets for a new session. The operations button is shown only to salesmen, and
    // the balance period is reset to the default. The optional hook decides whether STOK_BAKIYE is
    // visible. The operations column's header hint matches whether order tools are available, and
    // a missing tools seam counts as unavailable.
    const TProgramUser &user = ProgramUser();
    btnSiparisIslem->setVisible(user.IsSalesman());
    const auto [from, to] = OrderLogic::defaultBalancePeriod(QDate::currentDate());
    dtSipBas->setDate(from);
    dtSipBit->setDate(to);
    if (hooks.balanceColumnVisible)
        grdSiparisBakiye()->setColumnVisible(
            QStringLiteral("grdSiparisBakiyeViewSTOK_BAKIYE"), hooks.balanceColumnVisible());
    const bool tools = m_seams.orderTools && m_seams.orderTools->available();
    if (GridColumn *c = grdSipBakiyeView()->column(QStringLiteral("grdSipBakiyeViewislem")))
        c->headerHint = tools ? QStringLiteral("Sipariş kapatma veya birleştirme için çift tıklayınız..")
                              : QStringLiteral("Sipariş kapatma ve birleştirme henüz kullanılamıyor");
}

void OrderPages::customerChanged()
{
    // the customer's lists belong to the previous customer now
    for (ListSheet *s : {shtBekleyen, shtOnaylanmis, shtTakip, shtBakiye})
        s->grid->clear();
    view_bekleyen_siparisler_detay->clear();
    view_onaylanmis_siparisler_detay->clear();
    memYanit->clear();
}

void OrderPages::showOrders(bool approved)
{
    if (!sessionState().SessionActive)
        return;
    WaitCursor wait;
    // Recorded here too, so a later reorder from the menu of the sheet just loaded uses the right
    // grid.
    m_lastApproved = approved;
    // ONAY is "E" for approved orders and "H" for pending ones. The lines query takes the same
    // parameters, and its result is filtered per order in showLines.
    const Params p {{QStringLiteral("CARIKOD"), ProgramUser().CariKodu},
        {QStringLiteral("ONAY"), approved ? QStringLiteral("E") : QStringLiteral("H")}};
    ListSheet *sheet = approved ? shtOnaylanmis : shtBekleyen;
    RecordSet orders = db().open(SqlSiparis, p);
    // the lines only when there are orders
    m_lines[approved] = orders.isEmpty() ? RecordSet() : db().open(SqlSiparisDetay, p);
    // m_lines is filled before the grid gets the orders. So if setRecordSet moves the current row
    // and triggers showLines, the new lines are already there. The explicit call after it covers
    // the case where no row change is signalled.
    sheet->grid->setRecordSet(std::move(orders));
    showLines(approved);
}

void OrderPages::showLines(bool approved)
{
    DataGrid *master = approved ? shtOnaylanmis->grid : shtBekleyen->grid;
    DataGrid *detail = approved ? view_onaylanmis_siparisler_detay : view_bekleyen_siparisler_detay;
    const int row = master->currentRow();
    const QString no = fieldText(master->recordSet(), row, u"siparis_no");
    // With no current order the detail grid gets an empty set. Otherwise it gets only the cached
    // lines whose siparis_no equals the current order's number.
    detail->setRecordSet(no.isEmpty() ? RecordSet() : subset(m_lines[approved], u"siparis_no", no));
    // The reply box follows the current approved order and is updated on every call for the
    // approved sheet.
    if (approved)
        memYanit->setPlainText(fieldText(master->recordSet(), row, u"siparis_yanit"));
}

void OrderPages::tab_bekleyensiparistakibiShow()
{
    showOrders(false);
}

void OrderPages::tab_onaylanmissiparistakibiShow()
{
    showOrders(true);
}

void OrderPages::tab_stoktakibiShow()
{
    if (!sessionState().SessionActive)
        return;
    // Rereads the session customer's watch list. The refresh button and the delete handler also
    // use this to reload.
    shtTakip->grid->setRecordSet(db().open(SqlTakipListesi, {{QStringLiteral("CARIKOD"), ProgramUser().CariKodu}}));
}

void OrderPages::tab_SiparisBakiyeShow()
{
    // Showing the balance tab fetches with the dates already in the boxes; the bool result is not
    // needed here.
    btnSiparisGetirClick();
}

bool OrderPages::btnSiparisGetirClick()
{
    if (!sessionState().SessionActive)
        return false;
    // A period whose start is after its end is refused with an attention message before any query
    // runs. The return value is true only when the fetch found rows.
    const QString error = OrderLogic::periodError(dtSipBas->date(), dtSipBit->date());
    if (!error.isEmpty()) {
        ShowMessageDialog(error, MessageKind::Attention);
        return false;
    }
    WaitCursor wait;
    // CARKODS takes the customer code, and ILKTARIH and SONTARIH take the two dates from the
    // boxes.
    grdSiparisBakiye()->setRecordSet(db().open(SqlMSiparisBak,
        {{QStringLiteral("CARKODS"), ProgramUser().CariKodu}, {QStringLiteral("ILKTARIH"), dtSipBas->date()},
            {QStringLiteral("SONTARIH"), dtSipBit->date()}}));
    return grdSiparisBakiye()->rowCount() > 0;
}

void OrderPages::btnSiparisIslemClick()
{
    // An empty balance list opens no dialog. Otherwise the dialog works over the rows on screen
    // and learns whether the stock balance column is shown.
    if (grdSiparisBakiye()->rowCount() == 0)
        return;
    TfrmSiparisBakiyeIslem dlg(db(), grdSiparisBakiye()->recordSet(),
        grdSiparisBakiye()->isColumnVisible(QStringLiteral("grdSiparisBakiyeViewSTOK_BAKIYE")), shtBakiye->window());
    runModal(dlg);
}

void OrderPages::mmOncekiSiparisClick()
{
    // The confirmation comes first; an empty sheet then ends the action without writing anything.
    if (!AskConfirmation(QStringLiteral("Siparişin içeriğini sepete tekrar eklensin mi?")))
        return;
    DataGrid *grid = m_lastApproved ? shtOnaylanmis->grid : shtBekleyen->grid;
    if (grid->rowCount() == 0)
        return;
    // The order number is read as text and converted, so text that is not a number becomes 0. The
    // result message is an attention, not a success, when any product code was left out.
    const int no = fieldText(grid->recordSet(), grid->currentRow(), u"SIPARIS_NO").toInt();
    const OrderLogic::ReorderResult r = OrderLogic::orderToBasket(db(), ProgramUser(), no);
    ShowMessageDialog(
        OrderLogic::reorderMessage(r), r.leftOut.isEmpty() ? MessageKind::Success : MessageKind::Attention);
}

void OrderPages::mmTakipSilClick()
{
    DataGrid *grid = shtTakip->grid;
    if (grid->rowCount() == 0 || !AskConfirmation(QStringLiteral("Satır silinecek eminmisiniz...")))
        return;
    const RecordSet &rs = grid->recordSet();
    // The row's INCKEYNO identifies the entry to delete. The list is then reread, so the grid
    // shows the table as it now is.
    WatchList::remove(db(), rs.integer64(grid->currentRow(), rs.col(u"INCKEYNO")));
    tab_stoktakibiShow();
}

void OrderPages::btnSiparisBakiyeClick()
{
    WaitCursor wait;
    // A salesman code that is empty after trimming is sent as NULL, and SUBEKODU is always NULL;
    // which rows NULL selects is decided by the query.
    const QString pls = ProgramUser().CariPlasiyerKodu.trimmed();
    shtMusteriBakiye->grid->setRecordSet(db().open(SqlPlsSiparisBakiye,
        {{QStringLiteral("PLASIYERKODU"), pls.isEmpty() ? QVariant() : QVariant(pls)},
            {QStringLiteral("SUBEKODU"), QVariant()}}));
}

void OrderPages::btnTakipListesiKontrolClick()
{
    WaitCursor wait;
    // An empty salesman code is sent as NULL, the same rule as in btnSiparisBakiyeClick.
    const QString pls = ProgramUser().CariPlasiyerKodu.trimmed();
    shtTakipKontrol->grid->setRecordSet(
        db().open(SqlTakipListesiTum, {{QStringLiteral("PLASIYERKODU"), pls.isEmpty() ? QVariant() : QVariant(pls)}}));
}

void OrderPages::btnSevkHazirClick()
{
    WaitCursor wait;
    shtSevkHazir->grid->setRecordSet(db().open(SqlSevkeHazirStok));
}

void OrderPages::grdSHSLViewDblClick(int row)
{
    const RecordSet &rs = shtSevkHazir->grid->recordSet();
    // The merge opens only for a row inside the record set and only when order tools are
    // available; -1 from an empty-area click never merges. The list is reread afterwards in every
    // case, so it shows the state after any merge.
    if (row >= 0 && row < rs.recordCount() && m_seams.orderTools->available())
        m_seams.orderTools->mergeOrders(shtSevkHazir->window(), fieldText(rs, row, u"CARI_KOD"));
    btnSevkHazirClick();
}

void OrderPages::btnSevkEdilemeyenClick()
{
    WaitCursor wait;
    shtSevkEdilemeyen->grid->setRecordSet(db().open(SqlSevkEdilemeyenStok));
}

void OrderPages::btnBakiyeIslemClick()
{
    grdSipBakiyeView()->setRecordSet(db().open(SqlSiparisBakiyeIslemleri));
}

void OrderPages::btnIslemKapatClick()
{
    DataGrid *grid = grdSipBakiyeView();
    if (grid->rowCount() == 0)
        return;
    if (!AskConfirmation(QStringLiteral("Sipariş Bakiye İşlemleri Kapatılacak Eminmisiniz..")))
        return;
    const RecordSet &rs = grid->recordSet();
    // Collects the inc_key_no of every listed request and closes them all after one confirmation,
    // in the name of the user's salesman code. The list is then reread.
    QList<qint64> keys;
    for (int r = 0; r < rs.recordCount(); ++r)
        keys << rs.integer64(r, rs.col(u"inc_key_no"));
    OrderLogic::closeRequests(db(), keys, ProgramUser().PlasiyerKodu);
    ShowMessageDialog(QStringLiteral("İşlemler tamamlandı.."), MessageKind::Success);
    btnBakiyeIslemClick();
}

void OrderPages::grdSipBakiyeViewDblClick()
{
    DataGrid *grid = grdSipBakiyeView();
    if (grid->rowCount() == 0)
        return;
    const int row = grid->currentRow();
    // Works from the trimmed islem of the current row. IPTAL opens the closing of the customer's
    // balance requests and SEVK opens their shipment, each only when order tools are available.
    // Any other value only rereads the list.
    const QString islem = fieldText(grid->recordSet(), row, u"islem").trimmed();
    const QString cari = fieldText(grid->recordSet(), row, u"cari_kod");
    OrderTools *tools = m_seams.orderTools;
    if ((islem == u"IPTAL" || islem == u"SEVK") && !tools->available())
        ShowMessageDialog(
            QStringLiteral("Sipariş kapatma ve birleştirme henüz kullanılamıyor."), MessageKind::Attention);
    else if (islem == u"IPTAL")
        tools->closeBalanceRequests(grid->window(), cari);
    else if (islem == u"SEVK")
        tools->shipBalanceRequests(grid->window(), cari);
    // whatever happened, the list shows the requests as they are now
    btnBakiyeIslemClick();
}
