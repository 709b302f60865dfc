// The order follow-up through the composed program after a real login: the
// balance sheet as a salesman sees it (hints, marks, menus, the equivalents'
// dialog it opens), the customer's balances from an empty result grid, and
// the sales-support and salesman shipping lists.

#include "ModalWatcher.h"
#include "ProgramHarness.h"
#include "app/Program.h"
#include "app/TfrmListeMain.h"
#include "catalogue/CatalogueIcons.h"
#include "catalogue/SearchPage.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "orders/ListSheet.h"
#include "orders/OrderPages.h"
#include "orders/OrderWindows.h"
#include "ordertools/OrderToolsPages.h"
#include "ordertools/TfrmSiparisBirlestirme.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "widgets/DataGrid.h"
#include "widgets/DataGridModel.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

namespace Users = DemoData::Users;
constexpr int kWait = 10000;

class OrderJourney : public ::testing::Test, protected ProgramHarness
{
protected:
    void SetUp() override { ASSERT_TRUE(ProgramHarness::start()); }
    void TearDown() override
    {
        m_look.reset();
        stop();
    }
    bool start(const char *code, const QString &customer = QStringLiteral("*"))
    {
        w->resize(1600, 1000);
        const bool ok = loginShown(QLatin1String(code), 0, customer);
        driver.reset(); // the windows below are answered by the test itself
        return ok;
    }
    // A second connection to the demo server.
    EmbeddedDb &look()
    {
        if (!m_look)
            m_look = std::make_unique<EmbeddedDb>(session.dbFile(), QStringLiteral("look"));
        return *m_look;
    }
    // An open line of an ERP customer order.
    void erpLine(const QString &fisNo, const QString &cari, const QString &stok, double ordered)
    {
        look().execute(
            QStringLiteral("INSERT INTO TBLSIPATRA (FISNO, STHAR_FTIRSIP, STOK_KODU, STHAR_TARIH, STHAR_HTUR,"
                           " STHAR_GCKOD, STHAR_GCMIK, FIRMA_DOVTUT, STHAR_NF, STHAR_ACIKLAMA, STHAR_CARIKOD)"
                           " VALUES (:F, '6', :S, :T, 'H', 'C', :M, 0, 10, :C, :C)"),
            {{QStringLiteral("F"), fisNo}, {QStringLiteral("S"), stok},
                {QStringLiteral("T"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"))},
                {QStringLiteral("M"), ordered}, {QStringLiteral("C"), cari}});
    }
    // Opens the grid's menu as a right-click does; the menu shown.
    static QMenu *openMenu(DataGrid *grid, const QPoint &at = QPoint(5, 5))
    {
        QWidget *viewport = grid->view()->viewport();
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &e);
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
    static QStringList captions(const QMenu *menu)
    {
        QStringList out;
        for (const QAction *a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                out << a->text();
        return out;
    }
    // A user's double-click: press and release, then the second press.
    static void doubleClick(DataGrid *grid, const QPoint &at)
    {
        QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, at);
    }
    static QPoint cellCentre(DataGrid *grid, int row, const QString &column)
    {
        const QModelIndex index = grid->view()->model()->index(row, grid->columnIndex(column));
        grid->view()->scrollTo(index);
        return grid->view()->visualRect(index).center();
    }
    static int rowOf(const DataGrid *grid, QStringView field, const QString &value)
    {
        const RecordSet &rs = grid->recordSet();
        for (int r = 0; r < rs.recordCount(); ++r)
            if (rs.text(r, rs.columnIndex(field)) == value)
                return r;
        return -1;
    }

    std::unique_ptr<EmbeddedDb> m_look;
};

} // namespace

// A salesman's balance sheet: the state hint is the salesman's two-line hint
// of the result grid, the equivalents marks are the result grid's, the order
// sheets' menus hold only their own items, and the equivalents' dialog opened
// from the sheet shows the stock columns as the sheet shows them, with the
// picture flag.
TEST_F(OrderJourney, SalesmanBalanceSheetMatchesTheResultGrid)
{
    const QString cari = QString::fromLatin1(Users::Dealer);
    // an equivalence group whose members have pictures; the catalogue hides its state columns
    const RecordSet group = look().open(
        QStringLiteral("SELECT K.STOK_KODU, K.MUADILID FROM TB_STOKSABIT K JOIN TB_MUADILOZET M"
                       " ON M.MUADILID = K.MUADILID WHERE M.UYE > 1 AND K.LISTE_FIAT > 0 ORDER BY K.STOK_KODU LIMIT 1"));
    ASSERT_EQ(group.recordCount(), 1);
    const QString stok = group.text(0, 0);
    look().execute(QStringLiteral("UPDATE TB_STOKOZET SET RESIM = 1 WHERE STOK_ID IN"
                                  " (SELECT STOK_ID FROM TB_STOKSABIT WHERE MUADILID = :G)"),
        {{QStringLiteral("G"), group.integer(0, 1)}});
    erpLine(QStringLiteral("JRN000000000001"), cari, stok, 5);
    look().execute(QStringLiteral("UPDATE tb_plasiyer SET kl_stok_durumu = 0 WHERE plasiyer_giris_kodu = 'PLS01'"));
    ASSERT_TRUE(start(Users::Salesman, cari));
    ASSERT_EQ(ProgramUser().CariKodu, cari);

    OrderPages *pages = program->orderPages;
    w->ShowPage(w->tabSiparis);
    w->pgcSiparis->setCurrentWidget(pages->shtBakiye->parentWidget());
    DataGrid *grid = pages->grdSiparisBakiye();
    ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->rowCount() > 0; }, kWait));
    const int row = rowOf(grid, u"stok_kodu", stok);
    ASSERT_GE(row, 0);
    const RecordSet &rs = grid->recordSet();

    // the salesman's hint of the state column, as the result grid gives it
    const QModelIndex state = grid->model()->index(row, grid->columnIndex(u"grdSiparisBakiyeViewSTOK_DURUM"_s));
    const QString hint = grid->model()->data(state, Qt::ToolTipRole).toString();
    EXPECT_EQ(hint, program->searchPage->salesmanStockHint(stok));
    EXPECT_NE(hint, program->searchPage->dealerStockHint(rs.text(row, rs.columnIndex(u"STOK_DURUM"))));

    // the equivalents mark and hint of the result grid, after MUADILVARYOK
    const int code = rs.integer(row, rs.columnIndex(u"muadil"));
    ASSERT_GT(code, 0);
    const bool separate = Properties().MuadilVarYok;
    const QModelIndex mark = grid->model()->index(row, grid->columnIndex(u"grdSiparisBakiyeViewmuadil"_s));
    EXPECT_EQ(grid->model()->data(mark, Qt::DecorationRole).value<QIcon>().cacheKey(),
        equivalentIcon(code, separate).cacheKey());
    EXPECT_EQ(grid->model()->data(mark, Qt::ToolTipRole).toString(),
        !separate       ? QStringLiteral("Muadili var")
            : code == 1 ? QStringLiteral("Muadili var, stokta mevcut")
                        : QStringLiteral("Muadili var, stokta mevcut değil"));

    // menus: the balance sheet's items with the export, the order sheets' without it
    QMenu *menu = openMenu(grid);
    ASSERT_TRUE(menu);
    EXPECT_EQ(captions(menu),
        (QStringList {QStringLiteral("Excel'e Aktar"), QStringLiteral("Takip Listesine Ekle"),
            QStringLiteral("Sepet'e ekle (Sipariş İptal Kaydı da oluşturur)")}));
    menu->close();
    for (ListSheet *sheet : {pages->shtBekleyen, pages->shtOnaylanmis}) {
        w->pgcSiparis->setCurrentWidget(sheet->parentWidget());
        menu = openMenu(sheet->grid);
        ASSERT_TRUE(menu);
        EXPECT_EQ(captions(menu), QStringList {QStringLiteral("Sipariş içeriğini sepete ekle")});
        menu->close();
    }
    w->pgcSiparis->setCurrentWidget(pages->shtTakip->parentWidget());
    menu = openMenu(pages->shtTakip->grid);
    ASSERT_TRUE(menu);
    EXPECT_EQ(captions(menu), QStringList {QStringLiteral("Satır Sil")});
    menu->close();

    // the equivalents' dialog from the balance sheet: its state column shown
    // (the sheet shows it although the catalogue hides its own), its balance
    // column as the sheet's, the picture flag in "Resim"
    w->pgcSiparis->setCurrentWidget(pages->shtBakiye->parentWidget());
    ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->rowCount() > 0; }, kWait));
    ASSERT_FALSE(program->searchPage->grdArama->isColumnVisible(u"grdAramaViewStokDurumu"_s));
    bool seen = false, stateShown = false, balanceShown = false, flag = false;
    QString balanceCaption;
    ModalWatcher watcher(
        [&](QWidget *modal) {
            auto *dlg = qobject_cast<TfrmMuadilSiparis *>(modal);
            if (!dlg) {
                modal->close();
                return;
            }
            seen = true;
            QTableWidget *t = dlg->grdMuadil;
            stateShown = !t->isColumnHidden(TfrmMuadilSiparis::StokDurum);
            balanceShown = !t->isColumnHidden(TfrmMuadilSiparis::Bakiye);
            balanceCaption = t->horizontalHeaderItem(TfrmMuadilSiparis::Bakiye)->text();
            for (int r = 0; r < t->rowCount(); ++r)
                if (!t->item(r, TfrmMuadilSiparis::Resim)->icon().isNull())
                    flag = t->item(r, TfrmMuadilSiparis::Resim)->icon().cacheKey() == pictureFlagIcon().cacheKey();
            dlg->reject();
        },
        true);
    const int r = rowOf(grid, u"stok_kodu", stok);
    doubleClick(grid, cellCentre(grid, r, u"grdSiparisBakiyeViewmuadil"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen; }, kWait));
    EXPECT_TRUE(stateShown);
    EXPECT_EQ(balanceShown, grid->isColumnVisible(u"grdSiparisBakiyeViewSTOK_BAKIYE"_s));
    EXPECT_EQ(balanceCaption, grid->column(u"grdSiparisBakiyeViewSTOK_BAKIYE"_s)->caption);
    EXPECT_TRUE(flag);
}

// "Cari Bazında Sipariş Bakiyelerini Göster" needs no result row: from the
// result grid's menu before any search it opens the customer's balances.
TEST_F(OrderJourney, CustomerBalancesOpenFromAnEmptyResultGrid)
{
    ASSERT_TRUE(start(Users::Salesman, QString::fromLatin1(Users::Dealer)));
    w->ShowPage(w->tabArama);
    DataGrid *grid = program->searchPage->grdArama;
    ASSERT_EQ(grid->rowCount(), 0);
    QString opened;
    ModalWatcher watcher(
        [&](QWidget *modal) {
            if (auto *dlg = qobject_cast<TfrmMusteriSiparisCari *>(modal))
                opened = dlg->windowTitle();
            modal->close();
        },
        true);
    QMenu *menu = openMenu(grid);
    ASSERT_TRUE(menu);
    QAction *item = program->searchPage->mmSiparisBakiyeCari;
    ASSERT_TRUE(item->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, kWait));
    EXPECT_EQ(opened, QStringLiteral("Müşteri bazında sipariş bakiyeleri"));
}

// "Sevke Hazır" keeps its name; a double-click where no row is reads the list
// again, a double-click on a row opens merging for its customer and reads it
// again; "Sevk Edilemeyen" keeps its name too.
TEST_F(OrderJourney, ReadyToShipDoubleClicksReadTheListAgain)
{
    const QString cari = QString::fromLatin1(Users::Dealer);
    ASSERT_TRUE(start(Users::Support));
    DataGrid *grid = w->findChild<DataGrid *>(QStringLiteral("grdSHSL"));
    ASSERT_TRUE(grid);
    EXPECT_TRUE(w->findChild<DataGrid *>(QStringLiteral("grdSOSL")));
    w->ShowPage(w->tabSatisDestek);
    w->pgcSatisDestek->setCurrentWidget(w->findChild<QWidget *>(QStringLiteral("tabSevkeHazir")));
    grid->clear();

    // a line ready to ship arrives while the list is empty
    const QString stok = look()
                             .open(QStringLiteral("SELECT K.STOK_KODU FROM TB_STOKSABIT K JOIN TB_STOKOZET O"
                                                  " ON O.STOK_ID = K.STOK_ID WHERE O.BAKIYE > 10 ORDER BY K.STOK_KODU"
                                                  " LIMIT 1"))
                             .text(0, 0);
    ASSERT_FALSE(stok.isEmpty());
    erpLine(QStringLiteral("JRN000000000002"), cari, stok, 2);
    doubleClick(grid, QPoint(20, 20));
    ASSERT_GT(grid->rowCount(), 0) << "the empty list was read again";
    const int row = rowOf(grid, u"stok_kodu", stok);
    ASSERT_GE(row, 0);

    // a row: merging for the row's customer, then the list is read again
    QString merged;
    ModalWatcher watcher(
        [&](QWidget *modal) {
            if (auto *merge = qobject_cast<TfrmSiparisBirlestirme *>(modal))
                merged = merge->edtCariKodu->text();
            modal->close();
        },
        true);
    look().execute(QStringLiteral("DELETE FROM TBLSIPATRA WHERE FISNO = 'JRN000000000002'"));
    doubleClick(grid, cellCentre(grid, row, u"grdSHSLstok_kodu"_s));
    EXPECT_EQ(merged, cari);
    EXPECT_LT(rowOf(grid, u"stok_kodu", stok), 0) << "read again after the merging window";
}

// The salesman's waiting delivery notes: headers centred and 35 high, the
// footer says "Toplam" under the amount and "Adet" under the date.
TEST_F(OrderJourney, WaitingDeliveryNotesHeaderAndFooter)
{
    ASSERT_TRUE(start(Users::Salesman, QString::fromLatin1(Users::Dealer)));
    auto *notes = w->findChild<BekleyenIrsaliyelerPage *>();
    ASSERT_TRUE(notes);
    w->ShowPage(w->tabPlasiyer);
    w->pgcPlasiyer->setCurrentWidget(w->findChild<QWidget *>(QStringLiteral("tabBekleyenIrsaliyeler")));
    QTest::mouseClick(notes->btnPlasiyerIrsaliye, Qt::LeftButton);
    DataGrid *grid = notes->grdIrsaliyeView;
    ASSERT_GT(grid->rowCount(), 0);
    const QHeaderView *header = grid->view()->horizontalHeader();
    EXPECT_EQ(header->height(), 35);
    for (int c = 0; c < int(grid->columns().size()); ++c)
        EXPECT_EQ(
            grid->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter)
            << c;
    EXPECT_EQ(grid->footerText(u"grdIrsaliyeViewTARIH"_s), QStringLiteral("Adet: %1").arg(grid->rowCount()));
    const QString total = grid->footerText(u"grdIrsaliyeViewGENELTOPLAM"_s);
    EXPECT_TRUE(total.startsWith(QStringLiteral("Toplam: "))) << total.toStdString();
    EXPECT_GT(total.size(), 8);
}
