// The order follow-up sheets and windows as a user works them.

#include "FollowUpFixture.h"

#include "core/DisplayFormat.h"
#include "orders/ListSheet.h"
#include "orders/OrderLogic.h"
#include "orders/OrderWindows.h"
#include "widgets/DataGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using OrderPagesTest = FollowUpTest;

namespace {

// Inserts an open ('A') balance request for one customer and item with the given operation. Order
// S1, remaining 2, the date and the note are fixed, so only customer, item and operation tell the
// requests apart.
void request(Db &db, const QString &cari, const QString &stok, const QString &islem)
{
    db.execute(
        QStringLiteral("INSERT INTO tb_siparisbakiyeislem (cari_kod, islem_tarih, stok_kodu, siparis_no,"
                       " kalan_miktar, islem, durum, ACIKLAMA) VALUES (:C, '2026-01-02', :S, 'S1', 2, :I, 'A', 'n')"),
        {{QStringLiteral("C"), cari}, {QStringLiteral("S"), stok}, {QStringLiteral("I"), islem}});
}

} // namespace

TEST_F(OrderPagesTest, ReadyToShipDoubleClickOpensMergingForTheCustomerAndRefreshes)
{
    DataGrid *grid = pages->shtSevkHazir->grid;
    // A click comes before the double-click, as in a user's double-click on the viewport.
    const auto doubleClick = [grid](const QPoint &at) {
        QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, at);
    };
    // an empty list opens nothing but is read again
    const QString stok = product(0, 50);
    erpLine(QStringLiteral("HZR000000000001"), QString::fromLatin1(kDealer), stok, 3, 0);
    // The list is emptied on screen only, because the ERP line above stays in the database. A
    // double-click on blank space can therefore bring a row back only by reading the list again,
    // and it must call no tool.
    grid->clear();
    doubleClick(QPoint(20, 20));
    EXPECT_TRUE(tools.calls.isEmpty());
    EXPECT_GT(grid->rowCount(), 0);

    // a row hands its customer to order merging, then the list is read again
    RecordSet shown;
    // This row exists only in the grid, not in the database. The customer handed to merging must
    // come from the row shown, and the made-up item's absence afterwards proves the list was read
    // again.
    shown.setColumns({QStringLiteral("CARI_KOD"), QStringLiteral("stok_kodu")});
    shown.addText(QStringLiteral("120.01.005"));
    shown.addText(QStringLiteral("GÖSTERİLEN"));
    shown.endRow();
    grid->setRecordSet(std::move(shown));
    const QModelIndex cell = grid->view()->model()->index(0, grid->columnIndex(QStringLiteral("grdSHSLstok_kodu")));
    doubleClick(grid->view()->visualRect(cell).center());
    EXPECT_EQ(tools.calls, QStringList {QStringLiteral("merge:120.01.005")});
    const RecordSet &read = grid->recordSet();
    for (int r = 0; r < read.recordCount(); ++r)
        EXPECT_NE(read.text(r, read.columnIndex(u"stok_kodu")), QStringLiteral("GÖSTERİLEN"));
}

TEST_F(OrderPagesTest, BalanceOperationDoubleClickHandsTheCustomerOnAndRefreshes)
{
    const QString stok = product(0);
    // One request per operation: "IPTAL" leads to the close tool, "SEVK" to shipping, and "DIGER"
    // to neither, all without any message.
    request(*db, QStringLiteral("120.01.010"), stok, QStringLiteral("IPTAL"));
    request(*db, QStringLiteral("120.01.011"), stok, QStringLiteral("SEVK"));
    request(*db, QStringLiteral("120.01.012"), stok, QStringLiteral("DIGER"));
    pages->btnBakiyeIslemClick();
    DataGrid *grid = pages->grdSipBakiyeView();
    ASSERT_EQ(grid->rowCount(), 3);

    int expected = 3;
    // A new request is written before each double-click, so each refresh shows up as one more row:
    // 4, 5, then 6. expected ends at 6, which is the number the closing below must mark.
    for (int row = 0; row < 3; ++row) {
        request(*db, QStringLiteral("120.01.001"), stok, QStringLiteral("SEVK")); // arrives meanwhile
        grid->setCurrentRow(row);
        pages->grdSipBakiyeViewDblClick();
        EXPECT_EQ(grid->rowCount(), ++expected) << "refreshed after row " << row;
    }
    EXPECT_EQ(tools.calls, (QStringList {QStringLiteral("close:120.01.010"), QStringLiteral("ship:120.01.011")}));
    EXPECT_TRUE(prompter->messages().isEmpty());

    // "İşlemleri Kapat" closes every listed request in the user's name
    salesman();
    // The closing question is answered yes. Every listed request is then set to 'K' with the
    // salesman's code and a closing date, and the grid is left empty.
    prompter->confirmAnswers = {true};
    pages->btnIslemKapatClick();
    EXPECT_EQ(
        prompter->questions(), QStringList {QStringLiteral("Sipariş Bakiye İşlemleri Kapatılacak Eminmisiniz..")});
    EXPECT_EQ(prompter->messages(), QStringList {QStringLiteral("İşlemler tamamlandı..")});
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_siparisbakiyeislem WHERE durum = 'K'"
                                   " AND kapatan_kullanici = 'PLS01' AND kapatma_tarihi IS NOT NULL")),
        expected);
    // Clearing drops the earlier questions and messages, so the log checked below holds only what
    // the second click produced.
    prompter->clear();
    pages->btnIslemKapatClick(); // empty list: asks nothing
    EXPECT_TRUE(prompter->log.empty());
}

TEST_F(OrderPagesTest, ReorderAsksFirstAndTellsWhatWasLeftOut)
{
    const QString a = product(0), b = product(1);
    // One approved ('E') order of two lines. The approved sheet shows it as one row with two
    // detail lines and the response text "Onaylandı".
    order(QStringLiteral("E"), {{a, 2}, {b, 1}});
    pages->tab_onaylanmissiparistakibiShow();
    ASSERT_EQ(pages->shtOnaylanmis->grid->rowCount(), 1);
    EXPECT_EQ(pages->view_onaylanmis_siparisler_detay->rowCount(), 2);
    EXPECT_EQ(pages->memYanit->toPlainText(), QStringLiteral("Onaylandı"));

    // A no answer to the reorder question writes nothing to the basket and shows no message; a yes
    // adds both lines and reports it.
    prompter->confirmAnswers = {false};
    pages->mmOncekiSiparisOnaylanmis->trigger();
    EXPECT_EQ(prompter->questions(), QStringList {QStringLiteral("Siparişin içeriğini sepete tekrar eklensin mi?")});
    EXPECT_TRUE(prompter->messages().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_sepet")), 0);

    prompter->confirmAnswers = {true};
    pages->mmOncekiSiparisOnaylanmis->trigger();
    EXPECT_EQ(prompter->messages().last(), QStringLiteral("Siparişin tüm kalemleri sepete eklendi"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_sepet")), 2);

    // a product closed to sale since: the rest goes in, the user is told which stayed out
    db->execute(QStringLiteral("DELETE FROM tb_sepet"));
    // Hiding b from the web (WEBDE_GOSTER = 0) keeps it out of the reorder. Only a goes in, and
    // the attention message ends with b's code.
    db->execute(
        QStringLiteral("UPDATE TB_STOKSABIT SET WEBDE_GOSTER = 0 WHERE STOK_KODU = :S"), {{QStringLiteral("S"), b}});
    prompter->confirmAnswers = {true};
    pages->mmOncekiSiparisOnaylanmis->trigger();
    EXPECT_TRUE(prompter->messages().last().endsWith(b)) << prompter->messages().last().toStdString();
    EXPECT_EQ(prompter->log.back().kind, int(MessageKind::Attention));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_sepet")), 1);
}

TEST_F(OrderPagesTest, WaitingOrdersWithoutOrdersShowNoLines)
{
    pages->tab_bekleyensiparistakibiShow();
    EXPECT_EQ(pages->shtBekleyen->grid->rowCount(), 0);
    EXPECT_EQ(pages->view_bekleyen_siparisler_detay->rowCount(), 0);
    // the command on an empty list writes nothing
    prompter->confirmAnswers = {true};
    pages->mmOncekiSiparisBekleyen->trigger();
    EXPECT_TRUE(prompter->messages().isEmpty());
}

TEST_F(OrderPagesTest, BalancePeriodStartingAfterItsEndIsRefusedBeforeAnyQuery)
{
    erpLine(QStringLiteral("S1"), QString::fromLatin1(kDealer), product(0), 5, 1);
    ASSERT_TRUE(pages->btnSiparisGetirClick());
    pages->dtSipBas->setDate(QDate::currentDate().addDays(1));
    pages->dtSipBit->setDate(QDate::currentDate());
    // Deleting the ERP lines makes any query visible. Had the refused fetch run one, the grid
    // would come back empty instead of keeping its one line.
    db->execute(QStringLiteral("DELETE FROM TBLSIPATRA"));
    EXPECT_FALSE(pages->btnSiparisGetirClick());
    EXPECT_EQ(prompter->messages(), QStringList {QStringLiteral("Başlangıç tarihi bitiş tarihinden sonra olamaz.")});
    EXPECT_EQ(pages->grdSiparisBakiye()->rowCount(), 1); // the list as it was
}

TEST_F(OrderPagesTest, SalesmanBalancesWithoutHisCodeAskForEveryCustomer)
{
    const QString own = QString::fromLatin1(kDealer);
    const QString other =
        db->open(QStringLiteral("SELECT CARI_KOD FROM tb_carisabit WHERE PLASIYER_KODU <> 'PLS01' LIMIT 1")).text(0, 0);
    // The remaining quantities are 5 − 2 = 3 and 4 − 0 = 4, which gives the footer's 7. At 10 and
    // 2.5 per unit, the remaining amount is 3 × 10 + 4 × 2.5 = 40.
    erpLine(QStringLiteral("S1"), own, product(0), 5, 2, QDate::currentDate(), QStringLiteral("H"), QStringLiteral("C"),
        10);
    erpLine(QStringLiteral("S2"), other, product(1), 4, 0, QDate::currentDate(), QStringLiteral("H"),
        QStringLiteral("C"), 2.5);
    // With the salesman's code, only his own customer's line is listed. With an empty code, lines
    // of every customer are listed, including one with another PLASIYER_KODU.
    salesman();
    pages->btnSiparisBakiyeClick();
    EXPECT_EQ(pages->shtMusteriBakiye->grid->rowCount(), 1);
    salesman(QString());
    pages->btnSiparisBakiyeClick();
    DataGrid *grid = pages->shtMusteriBakiye->grid;
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->footerValue(QStringLiteral("grdMusteriSiparisBakiyeKALANMIK")), 7);
    EXPECT_EQ(grid->footerValue(QStringLiteral("grdMusteriSiparisBakiyekalantutar")), 40);
}

TEST_F(OrderPagesTest, BalanceOperationsWindowSumsShipMarksAndSavesEveryMark)
{
    salesman();
    const QString cari = QString::fromLatin1(kDealer);
    erpLine(QStringLiteral("S1"), cari, product(0), 12, 0, QDate::currentDate(), QStringLiteral("H"),
        QStringLiteral("C"), 10);
    erpLine(QStringLiteral("S1"), cari, product(1), 1, 0, QDate::currentDate(), QStringLiteral("H"),
        QStringLiteral("C"), 30.5);
    erpLine(QStringLiteral("S1"), cari, product(2), 1, 0);
    ASSERT_TRUE(pages->btnSiparisGetirClick());
    // The window is built from the balance grid's records, so marks 0 and 1 are worth 12 × 10 =
    // 120 and 1 × 30.5. Their sum shows as 150,50 as soon as both are marked "SEVK".
    TfrmSiparisBakiyeIslem dlg(*db, pages->grdSiparisBakiye()->recordSet(), false);
    dlg.setMark(0, QStringLiteral("SEVK"));
    dlg.setMark(1, QStringLiteral("SEVK"));
    EXPECT_EQ(dlg.lblSonuc->text(), QStringLiteral("Seçilenlerin Tutarı : 150,50"));
    // A save without a note on the first marked line is refused. After the note and a third mark,
    // a confirmed save writes all three marks as open rows under PLS01.
    dlg.btnKaydet->click();
    EXPECT_EQ(prompter->messages(), QStringList {QStringLiteral("Açıklama kısmını doldurmalısınız...")});
    dlg.setMark(0, QStringLiteral("SEVK"), QStringLiteral("Depodan gönderilsin"));
    dlg.setMark(2, QStringLiteral("IPTAL"));
    prompter->confirmAnswers = {true};
    dlg.btnKaydet->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM tb_siparisbakiyeislem WHERE durum = 'A' AND KAYITID = 'PLS01'")), 3);
}

TEST_F(OrderPagesTest, EquivalentsDialogKeepsToTheMinimumAndReplacesTheQuantity)
{
    const RecordSet group = db->open(QStringLiteral("SELECT MUADILID FROM TB_STOKSABIT WHERE MUADILID <> 0"
                                                    " GROUP BY MUADILID HAVING COUNT(*) > 1 LIMIT 1"));
    ASSERT_FALSE(group.isEmpty());
    const int id = group.integer(0, 0);
    // BR1_PAYDA = 5 on every member of the group acts as the minimum here. So 12 is refused with a
    // message, 0 is refused silently, and 10 is accepted.
    db->execute(
        QStringLiteral("UPDATE TB_STOKSABIT SET BR1_PAYDA = 5 WHERE MUADILID = :M"), {{QStringLiteral("M"), id}});
    TfrmMuadilSiparis::Options o;
    o.fMuadilID = id;
    TfrmMuadilSiparis dlg(*db, program->seams(), o);
    ASSERT_GE(dlg.rowCount(), 2);
    const QString code = dlg.stockCode(0);
    // A basket line of 4 already exists, so the accepted 10 must replace it: the basket keeps one
    // line, of 10, not 14.
    OrderLogic::insertBasketLine(*db, ProgramUser(), code, 4);

    dlg.setQuantity(0, 12);
    EXPECT_FALSE(dlg.addRow(0));
    EXPECT_EQ(
        prompter->messages(), QStringList {QStringLiteral("Sipariş miktarı minimum adedin katları olmak zorunda")});
    dlg.setQuantity(0, 0);
    EXPECT_FALSE(dlg.addRow(0));
    // There is still only one message, because the zero quantity is refused without a word.
    EXPECT_EQ(prompter->messages().size(), 1);
    dlg.setQuantity(0, 10);
    EXPECT_TRUE(dlg.addRow(0));
    EXPECT_EQ(
        count(QStringLiteral("SELECT miktar FROM tb_sepet WHERE stok_kodu = :S"), {{QStringLiteral("S"), code}}), 10);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_sepet")), 1);
}

TEST_F(OrderPagesTest, WatchListAddWindowRefusesBadQuantitiesAndDuplicates)
{
    const QString code = product(0);
    // Each attempt builds a new window. An accepted result means the window closed after the
    // click; otherwise it stayed open.
    const auto add = [&](const QString &typed) {
        TfrmTakipListesiEkle dlg(*db, QString::fromLatin1(kDealer), code, QStringLiteral("ÜRÜN"));
        dlg.edtMiktar->setText(typed);
        dlg.btnEkle->click();
        return dlg.result() == QDialog::Accepted;
    };
    EXPECT_FALSE(add(QStringLiteral("abc"))); // stays open
    EXPECT_FALSE(add(QStringLiteral("-2")));
    // Zero gets the same message as -2 but still closes the window and adds nothing. The duplicate
    // 9 also closes after its message and keeps the first quantity, 4.
    EXPECT_TRUE(add(QStringLiteral("0"))); // adds nothing, closes
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_stoktakiplistesi")), 0);
    EXPECT_TRUE(add(QStringLiteral("4")));
    EXPECT_TRUE(add(QStringLiteral("9")));
    EXPECT_EQ(prompter->messages(),
        (QStringList {QStringLiteral("Sipariş miktarı tam sayı olmalıdır."),
            QStringLiteral("Sipariş miktarı sıfırdan büyük olmalıdır."),
            QStringLiteral("Sipariş miktarı sıfırdan büyük olmalıdır."),
            QStringLiteral("Daha önce Takip listesine eklemişsiniz.")}));
    EXPECT_EQ(count(QStringLiteral("SELECT MIKTAR FROM tb_stoktakiplistesi")), 4);
}

TEST_F(OrderPagesTest, HourlyCheckShowsArrivedItemsAndPausesItsTimer)
{
    const QString cari = QString::fromLatin1(kDealer);
    // The second argument of product() differs: the items made with 30 are expected in the window,
    // while the one made with 0 is not.
    const QString arrived = product(0, 30), notTicked = product(1, 30), away = product(2, 0);
    for (const QString &c : {arrived, notTicked, away})
        WatchList::add(*db, cari, c, 3);
    OrderFollowUp *orders = program->seams().orders;

    QStringList shown;
    bool timerStoppedWhileShown = false;
    // The handler runs while the window is modal, and ASSERT_TRUE inside the lambda returns only
    // from the lambda. The first click, with nothing ticked, is refused with a message. Then only
    // the arrived item is ticked and added.
    onModal([&](QWidget *m) {
        auto *dlg = qobject_cast<TfrmTakipListesi *>(m);
        ASSERT_TRUE(dlg);
        timerStoppedWhileShown = !w->tmrTakipListesi->isActive();
        const RecordSet &rs = dlg->grdTakipListesi->recordSet();
        for (int r = 0; r < rs.recordCount(); ++r)
            shown << rs.text(r, rs.col(u"stok_kodu"));
        dlg->btnSepeteEkle->click(); // nothing ticked: refused, stays
        for (int r = 0; r < rs.recordCount(); ++r)
            if (rs.text(r, rs.col(u"stok_kodu")) == arrived)
                dlg->setTick(r, true);
        dlg->btnSepeteEkle->click();
    });
    // The timer is started first, so the test can see checkWatchList stop it while the window is
    // up and start it again afterwards.
    w->tmrTakipListesi->start();
    orders->checkWatchList();
    EXPECT_TRUE(timerStoppedWhileShown);
    EXPECT_TRUE(w->tmrTakipListesi->isActive());
    shown.sort();
    QStringList expected {arrived, notTicked};
    expected.sort();
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(prompter->messages(),
        (QStringList {QStringLiteral("Sepete ekleme istediğiniz satırları Onaylamalısınız..."),
            QStringLiteral("Takip listesindeki ürünler sepete eklendi...")}));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM tb_sepet WHERE stok_kodu = :S"), {{QStringLiteral("S"), arrived}}),
        1);
    // the unticked item stays and is offered again
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_stoktakiplistesi")), 2);
    EXPECT_EQ(WatchList::arrived(*db, cari).recordCount(), 1);

    // a failing check says nothing and leaves the timer stopped
    db->execute(QStringLiteral("ALTER TABLE tb_stoktakiplistesi RENAME TO tb_stoktakiplistesi_x"));
    prompter->clear();
    orders->checkWatchList();
    EXPECT_FALSE(w->tmrTakipListesi->isActive());
    EXPECT_TRUE(prompter->messages().isEmpty());
}
