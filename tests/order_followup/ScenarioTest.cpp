// An order followed from the dealer's sending to its open balance, through the
// windows of the order follow-up: approved and transferred into the ERP, part
// of it delivered, seen by the dealer and put into the basket again, its
// balance marked for cancelling by the salesman; and a watched item that comes
// into stock moved into the basket by the hourly check.

#include "FollowUpFixture.h"

#include "basket/OrderTransfer.h"
#include "basket/SiparisDetaySql.h"
#include "core/TProperties.h"
#include "erp/EmbeddedErp.h"
#include "erp/ErpSession.h"
#include "orders/ListSheet.h"
#include "orders/OrderWindows.h"
#include "widgets/DataGrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using OrderFollowUpScenario = FollowUpTest;

TEST_F(OrderFollowUpScenario, FromTheOrderToItsBalanceAndTheWatchedItemIntoTheBasket)
{
    const QString cari = QString::fromLatin1(kDealer);
    // The second argument given to product() is 100 for a and b and 0 for the watched item. The
    // watched item's later call with 40 is marked "goods received", so the watch-list check has
    // nothing to offer until then.
    const QString a = product(0, 100), b = product(1, 100), watched = product(2, 0);

    // ---------------------------------------------------------------- the dealer orders 6 of a and 3 of b
    for (const auto &[stok, qty] : {std::pair {a, 6}, std::pair {b, 3}})
        db->execute(QStringLiteral("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu,"
                                   " terminal_no, kayit_id, sp_onay) VALUES (:C, :S, :M, 'H', '', 1, :C, 1)"),
            {{QStringLiteral("C"), cari}, {QStringLiteral("S"), stok}, {QStringLiteral("M"), qty}});
    // The procedure turns the dealer's basket rows, inserted above with sp_onay = 1 and sent with
    // TUMU true, into one waiting order. The first cell of its result is read as the new order
    // number, and the assertion below stops the scenario unless it is positive.
    const int no = db->open(QStringLiteral("EXEC ap_SiparisKaydetDepo :CARIKOD,:PLASIYERMI,:PLASIYERKODU,:TERMINALNO,"
                                           ":TUMU,:SIPARISNOT,\n:SEVKTIPI,:SEVKFIRMA,:GONDERENID,:NAKLIYE,:SUBEKODU,"
                                           ":DEPOKODU"),
                         {{QStringLiteral("CARIKOD"), cari}, {QStringLiteral("PLASIYERMI"), false},
                             {QStringLiteral("PLASIYERKODU"), QString()}, {QStringLiteral("TERMINALNO"), 1},
                             {QStringLiteral("TUMU"), true}, {QStringLiteral("SIPARISNOT"), QStringLiteral("Acil")},
                             {QStringLiteral("SEVKTIPI"), QStringLiteral("N")},
                             {QStringLiteral("SEVKFIRMA"), QStringLiteral("ARAS KARGO")},
                             {QStringLiteral("GONDERENID"), cari}, {QStringLiteral("NAKLIYE"), false},
                             {QStringLiteral("SUBEKODU"), QStringLiteral("0")}, {QStringLiteral("DEPOKODU"), 0}})
                       .integer(0, 0);
    ASSERT_GT(no, 0);
    pages->tab_bekleyensiparistakibiShow();
    // One order waits, and its detail grid holds one row per basket item: 6 of a and 3 of b give 2
    // rows.
    EXPECT_EQ(pages->shtBekleyen->grid->rowCount(), 1);
    EXPECT_EQ(pages->view_bekleyen_siparisler_detay->rowCount(), 2);

    // ---------------------------------------------------------------- sales support approves and transfers it
    {
        // The ERP login, transfer company and automatic series A are set before the transfer reads
        // them. The factory swap makes the transfer write into an embedded ERP on this same
        // database, with printed output under the session's pdf folder.
        TProgramUser &u = ProgramUser();
        u.MerkantUser = QStringLiteral("NETSIS");
        u.MerkantPassword = QStringLiteral("1234");
        Properties().AktarimSirketi = QStringLiteral("NORSEL");
        Properties().SeriNo = QStringLiteral("A");
        Properties().SeriOtomatik = true;
        // setErpKernelFactory hands back the factory it replaces; it is put back once the transfer
        // is done, so later stages do not keep this kernel.
        auto previous = setErpKernelFactory([this]() -> std::unique_ptr<IKernel> {
            auto k = std::make_unique<EmbeddedErp>(*db);
            ErpPrintOptions o;
            o.outputDir = session.dir.filePath(QStringLiteral("pdf"));
            k->setPrintOptions(o);
            return k;
        });
        OrderTransfer transfer(*db);
        OrderTransfer::Girdi g;
        // The header and line record sets of order no are read and passed to aktar together with
        // series A and today's date. The reply text in cevap is what the dealer later sees in the
        // answer box.
        g.baslik = db->open(SqlSiparisDetayBaslik, {{QStringLiteral("siparis_no"), no}});
        g.kalemler = db->open(SqlSiparisDetayKalem, {{QStringLiteral("siparis_no"), no}});
        g.seriNo = QStringLiteral("A");
        g.tarih = QDate::currentDate();
        g.cevap = QStringLiteral("Yarın kargoda.");
        // Any outcome other than Aktarildi stops here, because every later stage needs the ERP
        // document number.
        ASSERT_EQ(transfer.aktar(g), OrderTransfer::Sonuc::Aktarildi);
        setErpKernelFactory(std::move(previous));
    }
    // entegre_no holds the ERP document number that the transfer wrote. The delivery update uses
    // it as FISNO, and the salesman's balance rows and the cancel request are matched against it.
    const QString erpNo =
        db->open(QStringLiteral("SELECT entegre_no FROM tb_siparis WHERE siparis_no = :N"), {{QStringLiteral("N"), no}})
            .text(0, 0);
    ASSERT_FALSE(erpNo.isEmpty());

    // ---------------------------------------------------------------- the ERP delivers 2 of a
    db->execute(QStringLiteral("UPDATE TBLSIPATRA SET FIRMA_DOVTUT = 2 WHERE FISNO = :F AND STOK_KODU = :S"),
        {{QStringLiteral("F"), erpNo}, {QStringLiteral("S"), a}});

    // ---------------------------------------------------------------- the dealer follows it
    pages->tab_bekleyensiparistakibiShow();
    // After the transfer the order no longer waits; it shows up once among the approved orders,
    // together with its ERP number and the reply.
    EXPECT_EQ(pages->shtBekleyen->grid->rowCount(), 0);
    pages->tab_onaylanmissiparistakibiShow();
    DataGrid *approved = pages->shtOnaylanmis->grid;
    ASSERT_EQ(approved->rowCount(), 1);
    EXPECT_EQ(fieldText(approved->recordSet(), 0, u"entegre_no"), erpNo);
    EXPECT_EQ(pages->memYanit->toPlainText(), QStringLiteral("Yarın kargoda."));

    // Balances are ordered minus delivered. For a, 6 minus 2 gives KALANMIK 4 with TESLIMMIK 2.
    // For b, 3 minus 0 gives 3 with 0.
    ASSERT_TRUE(pages->btnSiparisGetirClick());
    DataGrid *balances = pages->grdSiparisBakiye();
    ASSERT_EQ(balances->rowCount(), 2);
    const RecordSet &bal = balances->recordSet();
    // Each row is recognised by its stock code, so the grid's row order does not matter.
    for (int r = 0; r < 2; ++r) {
        const bool isA = fieldText(bal, r, u"stok_kodu") == a;
        EXPECT_EQ(fieldReal(bal, r, u"KALANMIK"), isA ? 4 : 3);
        EXPECT_EQ(fieldReal(bal, r, u"TESLIMMIK"), isA ? 2 : 0);
    }

    // The one queued "yes" answers the reorder confirmation. The count of 2 then expects one
    // basket row for each of the two items.
    prompter->confirmAnswers = {true};
    pages->mmOncekiSiparisOnaylanmis->trigger();
    EXPECT_EQ(prompter->messages().last(), QStringLiteral("Siparişin tüm kalemleri sepete eklendi"));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM tb_sepet WHERE cari_kodu = :C"), {{QStringLiteral("C"), cari}}), 2);

    // ---------------------------------------------------------------- the salesman marks a's balance for cancelling
    salesman();
    // After switching to the salesman, the customer balance sheet is counted by fisno. Both open
    // lines of the ERP document must be listed.
    pages->btnSiparisBakiyeClick();
    const RecordSet &mine = pages->shtMusteriBakiye->grid->recordSet();
    int seen = 0;
    for (int r = 0; r < mine.recordCount(); ++r)
        seen += fieldText(mine, r, u"fisno") == erpNo;
    EXPECT_EQ(seen, 2);

    ASSERT_TRUE(pages->btnSiparisGetirClick());
    // onModal installs the handler before the click further down opens the dialog. The handler
    // marks only a's row as IPTAL with a reason, then queues a "yes" for the save confirmation.
    onModal([&](QWidget *m) {
        auto *dlg = qobject_cast<TfrmSiparisBakiyeIslem *>(m);
        ASSERT_TRUE(dlg);
        for (int r = 0; r < 2; ++r)
            if (fieldText(pages->grdSiparisBakiye()->recordSet(), r, u"stok_kodu") == a)
                dlg->setMark(r, QStringLiteral("IPTAL"), QStringLiteral("Müşteri kalanı istemiyor"));
        prompter->confirmAnswers = {true};
        dlg->btnKaydet->click();
    });
    pages->btnSiparisIslem->click();
    // Only one request row may exist: for a, the ERP document, an open quantity of 4, action
    // IPTAL, and KAYITID equal to the salesman code PLS01.
    const RecordSet req = db->open(QStringLiteral("SELECT cari_kod, stok_kodu, siparis_no, kalan_miktar, islem, durum,"
                                                  " KAYITID FROM tb_siparisbakiyeislem"));
    ASSERT_EQ(req.recordCount(), 1);
    EXPECT_EQ(req.asString(u"stok_kodu"), a);
    EXPECT_EQ(req.asString(u"siparis_no"), erpNo);
    EXPECT_EQ(req.asFloat(u"kalan_miktar"), 4);
    EXPECT_EQ(req.asString(u"islem"), QStringLiteral("IPTAL"));
    EXPECT_EQ(req.asString(u"KAYITID"), QStringLiteral("PLS01"));

    // ---------------------------------------------------------------- a watched item comes into stock
    dealer();
    // This handler answers the add dialog opened by addToWatchList. It types 7 as the quantity,
    // and that quantity is later expected in the basket.
    onModal([&](QWidget *m) {
        auto *dlg = qobject_cast<TfrmTakipListesiEkle *>(m);
        ASSERT_TRUE(dlg);
        dlg->edtMiktar->setText(QStringLiteral("7"));
        dlg->btnEkle->click();
    });
    program->seams().orders->addToWatchList(w.get(), watched, QStringLiteral("ÜRÜN"));
    w->btnTakipDenetle->click(); // nothing arrived: no window
    // When the check finds nothing in stock, the watch row stays.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_stoktakiplistesi")), 1);

    product(2, 40); // goods received
    int shown = 0;
    // The handler records how many rows the watch dialog shows, then ticks the first one and moves
    // it into the basket.
    onModal([&](QWidget *m) {
        auto *dlg = qobject_cast<TfrmTakipListesi *>(m);
        ASSERT_TRUE(dlg);
        shown = dlg->grdTakipListesi->rowCount();
        dlg->setTick(0, true);
        dlg->btnSepeteEkle->click();
    });
    // the hourly timer's tick (made short here)
    w->tmrTakipListesi->start(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown > 0; }, 10000));
    w->tmrTakipListesi->stop();
    // The timer is stopped and its hourly period of 3600000 ms is put back, so the window is not
    // left with the short test interval.
    w->tmrTakipListesi->setInterval(3600000);
    EXPECT_EQ(shown, 1);
    // Moving the item empties the watch list. count reads the first cell, so the next check
    // compares the basket's miktar for the watched stock with 7.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_stoktakiplistesi")), 0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT miktar FROM tb_sepet WHERE stok_kodu = :S"), {{QStringLiteral("S"), watched}}), 7);
}
