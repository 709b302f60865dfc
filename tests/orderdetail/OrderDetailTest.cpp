/*
 * Drives the order detail window against the fixture's demo database and embedded ERP: opening,
 * line editing, header totals, approval, deletion and transfer. The transfer tests also cover
 * failure and rollback, number drawing, printing, and a second transfer of the same order. The
 * scenario subclass works out expected totals and the margin grade from the stored rows with
 * OrderTotals, so the window's output is compared with those formulas. The prompter records
 * questions and messages, and its queued confirmAnswers answer the questions in order.
 */
#include "OrderDetailFixture.h"

#include "app/BayiApplication.h"
#include "basket/OrderTotals.h"
#include "basket/OrderTransfer.h"
#include "basket/TfrmSepetStokGuncel.h"
#include "core/DisplayFormat.h"
#include "messages/ErrorHandler.h"
#include "messages/ErrorLog.h"
#include "messages/TfrmHata.h"
#include "widgets/DataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>

namespace {

// Builds the Turkish texts from UTF-16 literals, so comparisons do not depend on the source file's
// narrow encoding.
QString S(const char16_t *s)
{
    return QString::fromUtf16(s);
}

} // namespace

// Totals and grade the way the window must show them, from the database.
class OrderDetailScenario : public OrderDetailTest
{
protected:
    // Reads the three general discounts and, for each line, gross price, quantity, VAT rate and
    // six discounts. Columns 3 to 8 go into isk[0] to isk[5], so the SELECT order must stay as
    // written.
    OrderTotals::Toplamlar expectedTotals(int no)
    {
        const RecordSet h = db->open(QStringLiteral("SELECT genel_isk1o, genel_isk2o, genel_isk3o FROM tb_siparis"
                                                    " WHERE siparis_no = :N"),
            {{QStringLiteral("N"), no}});
        const RecordSet l = db->open(QStringLiteral("SELECT brutfiyat, miktar, kdv_orani, isk1, isk2, isk3, isk4, isk5,"
                                                    " isk6 FROM tb_siparisdetay WHERE siparis_no = :N"),
            {{QStringLiteral("N"), no}});
        std::vector<OrderTotals::Kalem> k(size_t(l.recordCount()));
        for (int i = 0; i < l.recordCount(); ++i) {
            k[size_t(i)].brutFiyat = l.real(i, 0);
            k[size_t(i)].miktar = l.real(i, 1);
            k[size_t(i)].kdvOrani = l.real(i, 2);
            for (int d = 0; d < 6; ++d)
                k[size_t(i)].isk[d] = l.real(i, 3 + d);
        }
        return OrderTotals::hesapla(k, h.real(0, 0), h.real(0, 1), h.real(0, 2));
    }
    // The grade comes from two sums over the lines: net price × quantity (what is sold) and
    // purchase price × quantity (what it cost).
    QString expectedGrade(int no)
    {
        const RecordSet rs = db->open(
            QStringLiteral("SELECT SUM(D.netfiyat * D.miktar), SUM(K.ALIS_FIAT1 * D.miktar) FROM tb_siparisdetay D"
                           " JOIN TB_STOKSABIT K ON K.STOK_KODU = D.stok_kodu WHERE D.siparis_no = :N"),
            {{QStringLiteral("N"), no}});
        return OrderTotals::marjNotu(rs.real(0, 0), rs.real(0, 1));
    }
};

TEST_F(OrderDetailScenario, OpenChangeLineAndTransfer)
{
    // The note is 100 A, then 100 B, then "son kısım". The transfer is expected to split it into
    // ACIK8, ACIK9 and ACIK10.
    const QString note = QString(100, u'A') + QString(100, u'B') + QStringLiteral("son kısım");
    const int no = placeOrder(4, note);
    ASSERT_GT(no, 0);
    // A freight amount of 150 and a general discount of 5 make genelIsk1t non-zero, which the
    // totals checks rely on.
    db->execute(QStringLiteral("UPDATE tb_siparis SET NAKLIYE_TUTAR = 150, genel_isk1o = 5 WHERE siparis_no = :N"),
        {{QStringLiteral("N"), no}});
    const QString cari = QString::fromLatin1(DemoData::Users::Dealer);
    // The salesman on the customer card should reach the ERP header, because no other salesman is
    // chosen in this test.
    const QString kartPlasiyer = scalar(
        QStringLiteral("SELECT PLASIYER_KODU FROM tb_carisabit WHERE CARI_KOD = :C"), {{QStringLiteral("C"), cari}});
    ASSERT_TRUE(waiting(no));

    props->IsPrintCheck = true;
    auto w = openWindow(no);
    EXPECT_EQ(w->windowTitle(), S(u"Sipariş Detay"));
    EXPECT_TRUE(prompter->messages().isEmpty()) << prompter->lastMessage().toStdString();
    EXPECT_EQ(w->txtSiparisNo->text(), QString::number(no));
    EXPECT_EQ(w->txtCariKodu->text(), cari);
    EXPECT_FALSE(w->txtCariIsim->text().isEmpty());
    EXPECT_EQ(w->cmbSevkiyatTipi->currentText(), S(u"NORMAL SEVKİYAT"));
    EXPECT_EQ(w->txtSevk->text(), QStringLiteral("ARAS KARGO"));
    EXPECT_EQ(w->memNot->toPlainText(), note);
    EXPECT_EQ(w->cxGrid1->rowCount(), 4);
    EXPECT_TRUE(w->chkBasim->isChecked());
    EXPECT_EQ(w->edtSeriNo->text(), QStringLiteral("A"));
    EXPECT_EQ(w->dtSipTarih->date(), QDate::currentDate());
    // With the fixture's settings, the accounting-approval button and the salesman choice stay
    // hidden.
    EXPECT_TRUE(w->btnMuhasebeOnay->isHidden());
    EXPECT_TRUE(w->cmbPlasiyerKodu->isHidden());
    EXPECT_EQ(w->fSubeKodu, 0);

    // finance box: the ERP account's debit and credit, the balance without sign
    const RecordSet fin = db->open(QStringLiteral("SELECT SUM(BORC), SUM(ALACAK) FROM tblcahar WHERE CARI_KOD = :C"),
        {{QStringLiteral("C"), cari}});
    // The balance box shows debit minus credit without sign. For example, debit 300 and credit 500
    // show 200.00.
    EXPECT_EQ(w->txtBorc->text(), FormatFloat(QStringLiteral(",0.00;-,0.00"), fin.real(0, 0)));
    EXPECT_EQ(w->txtAlacak->text(), FormatFloat(QStringLiteral(",0.00;-,0.00"), fin.real(0, 1)));
    EXPECT_EQ(
        w->txtBakiye->text(), FormatFloat(QStringLiteral(",0.00;-,0.00"), std::abs(fin.real(0, 0) - fin.real(0, 1))));
    EXPECT_EQ(w->lblPuan->text(), expectedGrade(no));
    EXPECT_FALSE(w->lblPuan->text().isEmpty());

    // change line 2 in the line editor: quantity 7, line discount 10 %
    const int key = w->qrySiparisDetay().integer(1, w->qrySiparisDetay().col(u"inckeyno"));
    QStringList editorSeen;
    // runDialog replaces the modal run of the line editor. The lambda records what the editor
    // shows, sets quantity 7 and discount 10 in edtIsk[3] (stored as isk4), then presses update.
    w->runDialog = [&](QDialog &d) {
        auto &e = static_cast<TfrmSepetStokGuncel &>(d);
        editorSeen << e.windowTitle() << e.edtStokKodu->text() << QString::number(e.edtMiktar->value());
        EXPECT_EQ(e.fIncKeyNo, key);
        EXPECT_TRUE(e.edtIsk[3]->isEnabled());
        e.edtMiktar->setValue(7);
        e.edtIsk[3]->setValue(10);
        e.btnGuncelle->click();
        return e.result();
    };
    w->cxGrid1->setCurrentRow(1);
    w->cxGrid1DBTableView1DblClick();
    EXPECT_EQ(editorSeen.value(0), S(u"Stok Güncelleme"));
    EXPECT_EQ(editorSeen.value(1), w->qrySiparisDetay().text(1, w->qrySiparisDetay().col(u"stok_kodu")));
    // The second line was placed with quantity 2 + 1 = 3, and the editor shows that before the
    // change.
    EXPECT_EQ(editorSeen.value(2), QStringLiteral("3"));
    EXPECT_EQ(
        real(QStringLiteral("SELECT miktar FROM tb_siparisdetay WHERE inckeyno = :K"), {{QStringLiteral("K"), key}}),
        7);
    EXPECT_EQ(
        real(QStringLiteral("SELECT isk4 FROM tb_siparisdetay WHERE inckeyno = :K"), {{QStringLiteral("K"), key}}), 10);
    EXPECT_EQ(w->qrySiparisDetay().real(1, w->qrySiparisDetay().col(u"miktar")), 7);

    // the header follows the formulas and is written back to tb_siparis
    const OrderTotals::Toplamlar t = expectedTotals(no);
    EXPECT_GT(t.genelIsk1t, 0);
    EXPECT_DOUBLE_EQ(
        real(QStringLiteral("SELECT brut_toplam FROM tb_siparis WHERE siparis_no = :N"), {{QStringLiteral("N"), no}}),
        t.brutToplam);
    EXPECT_DOUBLE_EQ(
        real(QStringLiteral("SELECT iskonto FROM tb_siparis WHERE siparis_no = :N"), {{QStringLiteral("N"), no}}),
        t.iskonto);
    EXPECT_DOUBLE_EQ(
        real(QStringLiteral("SELECT kdv FROM tb_siparis WHERE siparis_no = :N"), {{QStringLiteral("N"), no}}), t.kdv);
    EXPECT_DOUBLE_EQ(
        real(QStringLiteral("SELECT genel_toplam FROM tb_siparis WHERE siparis_no = :N"), {{QStringLiteral("N"), no}}),
        t.genelToplam);
    EXPECT_DOUBLE_EQ(
        real(QStringLiteral("SELECT genel_isk1t FROM tb_siparis WHERE siparis_no = :N"), {{QStringLiteral("N"), no}}),
        t.genelIsk1t);
    EXPECT_EQ(w->txtGenelToplam->text(), FormatFloat(QStringLiteral(",0.00;-,0.00"), t.genelToplam));
    // The subtotal box shows gross total minus discount.
    EXPECT_EQ(w->txtAraToplam->text(), FormatFloat(QStringLiteral(",0.00;-,0.00"), t.brutToplam - t.iskonto));
    EXPECT_EQ(w->lblPuan->text(), expectedGrade(no));

    // transfer
    w->edtCevap->setText(QStringLiteral("Siparişiniz onaylandı."));
    prompter->confirmAnswers = {true};
    // The ERP number is expected to be A followed by the next counter value, padded with zeros to
    // 14 digits. For example, before = 41 gives A00000000000042.
    const qint64 before = lastOrderNumber();
    w->actTicariExecute();
    // One confirmation and one success message are expected. The last log entry's kind is 0 here,
    // while the refused second transfer below logs kind 1.
    EXPECT_EQ(prompter->questions(), QStringList {S(u"Sipariş Netsis'e Aktarılacak. Eminmisiniz")});
    EXPECT_EQ(prompter->messages(), QStringList {S(u"Sipariş hatasız bir şekilde Netsis'e aktarıldı...")});
    EXPECT_EQ(prompter->log.back().kind, 0);
    EXPECT_EQ(w->result(), int(QDialog::Accepted));

    const QString belge = orderField(no, QStringLiteral("entegre_no"));
    EXPECT_EQ(belge, QStringLiteral("A%1").arg(before + 1, 14, 10, QLatin1Char('0')));
    EXPECT_EQ(w->edtSiparisNo->text(), belge);
    EXPECT_EQ(orderField(no, QStringLiteral("onaylanmis")), QStringLiteral("E"));
    EXPECT_EQ(orderField(no, QStringLiteral("entegre")), QStringLiteral("E"));
    EXPECT_EQ(orderField(no, QStringLiteral("aktaran")), QStringLiteral("DESTEK"));
    EXPECT_EQ(orderField(no, QStringLiteral("siparis_yanit")), S(u"Siparişiniz onaylandı."));
    EXPECT_FALSE(orderField(no, QStringLiteral("onay_tarih")).isEmpty());
    EXPECT_FALSE(waiting(no));

    const Params doc {{QStringLiteral("NO"), belge}};
    // The ERP header carries the customer, the card salesman, the local order number in ACIKLAMA,
    // and today's date.
    const RecordSet mas = db->open(QStringLiteral("SELECT CARI_KODU, PLA_KODU, ACIKLAMA, TARIH FROM TBLSIPAMAS"
                                                  " WHERE FTIRSIP = '6' AND FATIRS_NO = :NO"),
        doc);
    ASSERT_EQ(mas.recordCount(), 1);
    EXPECT_EQ(mas.text(0, 0), cari);
    EXPECT_EQ(mas.text(0, 1), kartPlasiyer);
    EXPECT_EQ(mas.text(0, 2), QString::number(no));
    EXPECT_EQ(mas.dateTime(0, 3).date(), QDate::currentDate());

    // The extra fields carry shipment type N, the carrier, the note in three pieces of up to 100
    // characters, the customer, and a freight text. The freight text is there because placeOrder
    // sends nakliye true by default.
    const RecordSet ek =
        db->open(QStringLiteral("SELECT ACIK3, ACIK4, ACIK8, ACIK9, ACIK10, ACIK11, ACIK14 FROM TBLFATUEK"
                                " WHERE FKOD = '6' AND FATIRSNO = :NO"),
            doc);
    ASSERT_EQ(ek.recordCount(), 1);
    EXPECT_EQ(ek.text(0, 0), QStringLiteral("N"));
    EXPECT_EQ(ek.text(0, 1), QStringLiteral("ARAS KARGO"));
    EXPECT_EQ(ek.text(0, 2), QString(100, u'A'));
    EXPECT_EQ(ek.text(0, 3), QString(100, u'B'));
    EXPECT_EQ(ek.text(0, 4), S(u"son kısım"));
    EXPECT_EQ(ek.text(0, 5), cari);
    EXPECT_EQ(ek.text(0, 6), S(u"NAKLİYE YAZILACAK"));

    // ERP lines ordered by STRA_SIPKONT are paired with order lines ordered by sira. EKALAN1 must
    // carry each line's sp_not.
    const RecordSet tra =
        db->open(QStringLiteral("SELECT STOK_KODU, STHAR_GCMIK, STHAR_BF, STRA_SATISK4, EKALAN1, DEPO_KODU"
                                " FROM TBLSIPATRA WHERE FISNO = :NO ORDER BY STRA_SIPKONT"),
            doc);
    const RecordSet lines =
        db->open(QStringLiteral("SELECT stok_kodu, miktar, brutfiyat, isk4, sp_not FROM tb_siparisdetay"
                                " WHERE siparis_no = :N ORDER BY sira"),
            {{QStringLiteral("N"), no}});
    ASSERT_EQ(tra.recordCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tra.text(i, 0), lines.text(i, 0));
        EXPECT_EQ(tra.real(i, 1), lines.real(i, 1));
        EXPECT_DOUBLE_EQ(tra.real(i, 2), lines.real(i, 2));
        EXPECT_EQ(tra.real(i, 3), lines.real(i, 3));
        EXPECT_EQ(tra.text(i, 4), lines.text(i, 4));
    }
    EXPECT_EQ(tra.real(1, 1), 7);

    // printed to PDF after the transfer
    const QDir pdf(dir.filePath(QStringLiteral("pdf")));
    // Printing is on, so exactly one PDF lands in the pdf folder.
    EXPECT_EQ(pdf.entryList({QStringLiteral("*.pdf")}).size(), 1);

    // a second transfer of the same order is refused
    prompter->clear();
    // A second window on the same order is refused with a message. No ERP header is added and
    // entegre_no keeps the first document.
    const qint64 documents = count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPAMAS"));
    auto again = openWindow(no);
    prompter->confirmAnswers = {true};
    again->actTicariExecute();
    EXPECT_EQ(prompter->messages(), QStringList {S(u"Sipariş sisteme aktarılmış tekrar aktaramazsınız..")});
    EXPECT_EQ(prompter->log.back().kind, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPAMAS")), documents);
    EXPECT_EQ(orderField(no, QStringLiteral("entegre_no")), belge);
}

TEST_F(OrderDetailTest, FailureOnALineRollsEverythingBack)
{
    const int no = placeOrder(4);
    auto w = openWindow(no);
    const qint64 before = lastOrderNumber();
    const qint64 documents = count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPAMAS"));
    const qint64 documentLines = count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPATRA"));

    // With failLine set to 3, the kernel fails while writing the third line, and ErpError escapes
    // actTicariExecute.
    failLine = 3;
    prompter->confirmAnswers = {true};
    QString raised;
    try {
        w->actTicariExecute();
    } catch (const ErpError &e) {
        raised = e.message();
    }
    EXPECT_EQ(raised, S(u"Netsis Uyari Mesajı: Kalem 3 yazılamadı (deneme hatası)."));
    // nothing of the document, the order still waits, the number is free again
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPAMAS")), documents);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPATRA")), documentLines);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBLFATUEK WHERE FATIRSNO = :NO"),
                  {{QStringLiteral("NO"), w->edtSiparisNo->text()}}),
        0);
    EXPECT_EQ(lastOrderNumber(), before);
    EXPECT_EQ(orderField(no, QStringLiteral("onaylanmis")), QStringLiteral("H"));
    EXPECT_EQ(orderField(no, QStringLiteral("entegre_no")), QString());
    EXPECT_TRUE(waiting(no));
    // the number box shows the number the header held; the window stays open
    EXPECT_EQ(w->edtSiparisNo->text(), QStringLiteral("A%1").arg(before + 1, 14, 10, QLatin1Char('0')));
    EXPECT_EQ(w->result(), 0);
    EXPECT_FALSE(prompter->messages().contains(S(u"Sipariş hatasız bir şekilde Netsis'e aktarıldı...")));

    // pressed on the button, the error reaches the central error dialog
    setErrorLogPath(dir.filePath(QStringLiteral("hata.log")));
    QString shown;
    errorHooks().showDialog = [&](TfrmHata &f) { shown = f.memHATA->toPlainText(); };
    prompter->confirmAnswers = {true};
    // dispatchSafely runs the click the way the application dispatches events, so the ErpError
    // reaches the central error dialog instead of this test.
    BayiApplication::dispatchSafely(w->btnTicari, [&] {
        w->btnTicari->click();
        return true;
    });
    errorHooks().showDialog = nullptr;
    setErrorLogPath(QString());
    EXPECT_TRUE(shown.contains(S(u"Netsis Uyari Mesajı: Kalem 3 yazılamadı (deneme hatası)."))) << shown.toStdString();
    EXPECT_EQ(orderField(no, QStringLiteral("onaylanmis")), QStringLiteral("H"));
    EXPECT_EQ(w->edtSiparisNo->text(), QStringLiteral("A%1").arg(before + 1, 14, 10, QLatin1Char('0')));
    EXPECT_EQ(lastOrderNumber(), before);

    // once the fault is gone the same number goes through
    failLine = 0;
    prompter->confirmAnswers = {true};
    // The retry draws the same number before + 1 that the failed attempt showed in the box.
    w->actTicariExecute();
    EXPECT_EQ(orderField(no, QStringLiteral("entegre_no")), w->edtSiparisNo->text());
    EXPECT_EQ(orderField(no, QStringLiteral("onaylanmis")), QStringLiteral("E"));
    EXPECT_EQ(lastOrderNumber(), before + 1);
}

TEST_F(OrderDetailTest, ConsecutiveTransfersGetConsecutiveNumbers)
{
    const int first = placeOrder(2);
    // The second order takes 3 products from offset 5, so its lines do not overlap the first
    // order's 2 products. Its note is "ikinci" and it has no freight.
    const int second = placeOrder(3, QStringLiteral("ikinci"), false, 5);
    ASSERT_NE(first, second);
    const qint64 before = lastOrderNumber();
    // after a transfer the merging window may follow; the print of the second
    // fails (its folder cannot be made) without undoing the transfer
    props->IsIrsaliye = true;
    const QStringList &merged = orderTools.calls;
    {
        // A file named pdf takes the folder's path, so printing the second order, which has
        // chkBasim on, cannot create its folder.
        QFile blocker(dir.filePath(QStringLiteral("pdf")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const bool answers[] = {true, false};
    for (int i = 0; i < 2; ++i) {
        const int no = i == 0 ? first : second;
        auto w = openWindow(no);
        w->chkBasim->setChecked(i == 1);
        prompter->clear();
        prompter->confirmAnswers = {true, answers[i]};
        w->actTicariExecute();
        EXPECT_EQ(w->result(), int(QDialog::Accepted));
        EXPECT_EQ(prompter->questions().value(1), S(u"Siparişi ve bakiyeleri irsaliyeye çevirmek istiyormusunuz?"));
        EXPECT_EQ(orderField(no, QStringLiteral("onaylanmis")), QStringLiteral("E"));
    }
    EXPECT_EQ(merged, QStringList {QStringLiteral("merge:") + QString::fromLatin1(DemoData::Users::Dealer)});
    // The second order's print error follows its success message. The merge question comes after
    // it, as the last prompt.
    EXPECT_TRUE(prompter->messages().value(1).startsWith(QStringLiteral("Hata: ")))
        << prompter->lastMessage().toStdString();
    EXPECT_EQ(prompter->log.back().what, QStringLiteral("confirm"));
    EXPECT_EQ(orderField(first, QStringLiteral("entegre_no")),
        QStringLiteral("A%1").arg(before + 1, 14, 10, QLatin1Char('0')));
    EXPECT_EQ(orderField(second, QStringLiteral("entegre_no")),
        QStringLiteral("A%1").arg(before + 2, 14, 10, QLatin1Char('0')));
    // without freight nothing is written into field 14
    EXPECT_EQ(scalar(QStringLiteral("SELECT IFNULL(ACIK14, '') FROM TBLFATUEK WHERE FATIRSNO = :NO"),
                  {{QStringLiteral("NO"), orderField(second, QStringLiteral("entegre_no"))}}),
        QString());
}

TEST_F(OrderDetailTest, ChosenSalesmanStockCodeSuffixAndProjectReachTheErp)
{
    // IsPlasiyerChange shows the salesman combo. ProjeAktif with PRJ01 puts the project on the ERP
    // header and on every line.
    props->IsPlasiyerChange = true;
    props->ProjeAktif = true;
    props->ProjeKodu = QStringLiteral("PRJ01");
    const int no = placeOrder(3);
    // the second line carries a "_K" variant of its code
    const QString base =
        scalar(QStringLiteral("SELECT stok_kodu FROM tb_siparisdetay WHERE siparis_no = :N AND sira = 2"),
            {{QStringLiteral("N"), no}});
    // The second line's code gets the _K2 suffix. The ERP line is expected to carry the base code
    // without it.
    db->execute(
        QStringLiteral("UPDATE tb_siparisdetay SET stok_kodu = stok_kodu || '_K2' WHERE siparis_no = :N AND sira = 2"),
        {{QStringLiteral("N"), no}});

    auto w = openWindow(no);
    EXPECT_FALSE(w->cmbPlasiyerKodu->isHidden());
    EXPECT_FALSE(w->lblPlasiyerKodu->isHidden());
    ASSERT_GE(w->cmbPlasiyerKodu->count(), 2);
    const QString kart = scalar(QStringLiteral("SELECT PLASIYER_KODU FROM tb_carisabit WHERE CARI_KOD = :C"),
        {{QStringLiteral("C"), QString::fromLatin1(DemoData::Users::Dealer)}});
    EXPECT_EQ(w->secilenPlasiyer(), kart);
    int other = 0;
    // Moves on to the first combo entry that differs from the card salesman.
    while (w->cmbPlasiyerKodu->itemText(other) == kart)
        ++other;
    w->cmbPlasiyerKodu->setCurrentIndex(other);
    const QString chosen = w->secilenPlasiyer();
    ASSERT_NE(chosen, kart);

    // the printing box off: no PDF
    w->chkBasim->setChecked(false);
    prompter->confirmAnswers = {true};
    w->actTicariExecute();
    const QString belge = orderField(no, QStringLiteral("entegre_no"));
    ASSERT_FALSE(belge.isEmpty()) << prompter->lastMessage().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT PLA_KODU FROM TBLSIPAMAS WHERE FATIRS_NO = :NO"),
                  {{QStringLiteral("NO"), belge}}),
        chosen);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PROJE_KODU FROM TBLSIPAMAS WHERE FATIRS_NO = :NO"),
                  {{QStringLiteral("NO"), belge}}),
        QStringLiteral("PRJ01"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT STOK_KODU FROM TBLSIPATRA WHERE FISNO = :NO AND STRA_SIPKONT = 2"),
                  {{QStringLiteral("NO"), belge}}),
        base);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPATRA WHERE FISNO = :NO AND PROJE_KODU = 'PRJ01'"),
                  {{QStringLiteral("NO"), belge}}),
        3);
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("pdf"))).exists());
}

TEST_F(OrderDetailTest, ChecksBeforeTheTransfer)
{
    const int no = placeOrder(2);
    const qint64 documents = count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPAMAS"));

    // an ERP number of 14 characters stops silently
    {
        // A 14-character number already in the box ends the transfer without any prompt and
        // without changing the result.
        auto w = openWindow(no);
        w->edtSiparisNo->setText(QStringLiteral("A0000000000001"));
        w->actTicariExecute();
        EXPECT_TRUE(prompter->log.empty());
        EXPECT_EQ(w->result(), 0);
    }
    // accounting approval first
    {
        // With MuhasebeOnay on, the transfer demands accounting approval first; the setting and
        // the prompter are reset for the next block.
        props->MuhasebeOnay = true;
        auto w = openWindow(no);
        EXPECT_FALSE(w->btnMuhasebeOnay->isHidden());
        w->actTicariExecute();
        EXPECT_EQ(prompter->messages(), QStringList {S(u"Muhasebe Onayından sonra netsise çevirebilirsiniz....")});
        props->MuhasebeOnay = false;
        prompter->clear();
    }
    // "No" closes the window without changes
    {
        auto w = openWindow(no);
        prompter->confirmAnswers = {false};
        w->actTicariExecute();
        EXPECT_EQ(prompter->questions().size(), 1);
        EXPECT_EQ(w->result(), int(QDialog::Rejected));
        EXPECT_EQ(orderField(no, QStringLiteral("onaylanmis")), QStringLiteral("H"));
        prompter->clear();
    }
    // no lines
    {
        // Without lines, the transfer stops with a message and the grade label stays empty. The
        // document count stays unchanged across all four blocks.
        db->execute(QStringLiteral("DELETE FROM tb_siparisdetay WHERE siparis_no = :N"), {{QStringLiteral("N"), no}});
        auto w = openWindow(no);
        w->actTicariExecute();
        EXPECT_EQ(prompter->messages(), QStringList {S(u"Siparişte Kalem Bilgileri Bulunamadı")});
        EXPECT_TRUE(w->lblPuan->text().isEmpty());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPAMAS")), documents);
}

TEST_F(OrderDetailTest, NoErpUserStopsWithTheCompanyMessage)
{
    const int no = placeOrder(2);
    // A wrong password makes the ERP login fail. The login message is shown and ErpError then
    // propagates, leaving the order unapproved.
    user->MerkantPassword = QStringLiteral("yanlis");
    auto w = openWindow(no);
    prompter->confirmAnswers = {true};
    EXPECT_THROW(w->actTicariExecute(), ErpError);
    EXPECT_TRUE(prompter->messages().value(0).startsWith(S(u"Netsis Hata : ")))
        << prompter->lastMessage().toStdString();
    EXPECT_EQ(orderField(no, QStringLiteral("onaylanmis")), QStringLiteral("H"));
}

TEST_F(OrderDetailTest, LineDeleteApprovalAndOrderDelete)
{
    const int no = placeOrder(3);
    props->MuhasebeOnay = true;
    auto w = openWindow(no);

    // delete a line: only after "Evet"
    w->cxGrid1->setCurrentRow(0);
    // A "no" keeps all 3 rows. The next "yes" deletes one, so its question is the second one
    // asked.
    prompter->confirmAnswers = {false};
    w->mnSatirSilClick();
    EXPECT_EQ(w->cxGrid1->rowCount(), 3);
    prompter->confirmAnswers = {true};
    w->mnSatirSilClick();
    EXPECT_EQ(prompter->questions().value(1), S(u"Satır silinecek eminmisiniz..."));
    EXPECT_EQ(w->cxGrid1->rowCount(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_siparisdetay WHERE siparis_no = :N"),
                  {{QStringLiteral("N"), no}}),
        2);
    const double brut =
        real(QStringLiteral("SELECT SUM(brutfiyat * miktar) FROM tb_siparisdetay WHERE siparis_no = :N"),
            {{QStringLiteral("N"), no}});
    // After the delete, the header's gross total is the sum of the two remaining lines' brutfiyat
    // × miktar, rounded to 2 decimals.
    EXPECT_DOUBLE_EQ(w->baslikSayi(u"brut_toplam"), RoundTo(brut, -2));

    // accounting approval, with the aging report first when the setting asks
    props->Yaslandirma = true;
    const QStringList &aging = customers.calls;
    prompter->clear();
    prompter->confirmAnswers = {true};
    w->actMuhasebeOnayExecute();
    EXPECT_EQ(aging, QStringList {QStringLiteral("aging:") + QString::fromLatin1(DemoData::Users::Dealer)});
    EXPECT_EQ(
        prompter->questions(), QStringList {S(u"Sipariş Carinin Muhasebe problemi yoksa onaylanacak eminmisiniz...")});
    EXPECT_EQ(orderField(no, QStringLiteral("muhasebe_onay")), QStringLiteral("E"));
    EXPECT_EQ(orderField(no, QStringLiteral("onaylayan")), QStringLiteral("DESTEK"));
    EXPECT_EQ(w->result(), int(QDialog::Accepted));

    // delete the order
    auto d = openWindow(no);
    prompter->clear();
    prompter->confirmAnswers = {true};
    // Deleting sets onaylanmis to S and records who did it, which takes the order out of the
    // waiting list.
    d->actSiparisSilExecute();
    EXPECT_EQ(prompter->questions(), QStringList {S(u"Sipariş Silinecek Eminmisiniz")});
    EXPECT_EQ(orderField(no, QStringLiteral("onaylanmis")), QStringLiteral("S"));
    EXPECT_EQ(orderField(no, QStringLiteral("ONAYLAYAN")), QStringLiteral("DESTEK"));
    EXPECT_FALSE(waiting(no));
}

TEST_F(OrderDetailTest, EditorRulesAndLockedOrder)
{
    const int no = placeOrder(2);
    // line changes off: no editor
    props->SiparisDegisim = false;
    auto w = openWindow(no);
    int editors = 0;
    w->runDialog = [&](QDialog &) {
        ++editors;
        return 0;
    };
    w->cxGrid1->setCurrentRow(0);
    w->cxGrid1DBTableView1DblClick();
    EXPECT_EQ(editors, 0);
    // discounts locked by the setting; "İptal" changes nothing
    props->SiparisDegisim = true;
    // SiparisIskontoDegistiremesin disables every discount box. Cancel discards the quantity of 99
    // that was typed.
    props->SiparisIskontoDegistiremesin = true;
    const double miktar = w->qrySiparisDetay().real(0, w->qrySiparisDetay().col(u"miktar"));
    w->runDialog = [&](QDialog &d) {
        auto &e = static_cast<TfrmSepetStokGuncel &>(d);
        ++editors;
        for (QDoubleSpinBox *s : e.edtIsk)
            EXPECT_FALSE(s->isEnabled());
        e.edtMiktar->setValue(99);
        e.btnIptal->click();
        return e.result();
    };
    w->cxGrid1DBTableView1DblClick();
    EXPECT_EQ(editors, 1);
    EXPECT_EQ(w->qrySiparisDetay().real(0, w->qrySiparisDetay().col(u"miktar")), miktar);

    // a locked order is not opened
    db->execute(
        QStringLiteral("UPDATE tb_siparis SET kilitli = 'E' WHERE siparis_no = :N"), {{QStringLiteral("N"), no}});
    prompter->clear();
    // A locked order is refused before any window opens, with a message of kind 1.
    EXPECT_FALSE(OpenSiparisDetay(nullptr, *db, seams, no));
    EXPECT_EQ(prompter->messages(), QStringList {S(u"Sipariş Kilitlenmiş işlem yapamazsınız...")});
    EXPECT_EQ(prompter->log.back().kind, 1);
}

TEST_F(OrderDetailTest, TwoStaffTransferringTheSameOrderMakeOneErpOrder)
{
    const int no = placeOrder(2);
    EmbeddedDb colleagueDb(session.dbFile(), QStringLiteral("ikinci"));
    colleagueDb.setDefaultTimeout(30);
    // Builds the transfer input for order no from a given connection, so each side reads its own
    // view of the order.
    auto girdi = [&](Db &on) {
        OrderTransfer::Girdi g;
        g.baslik = on.open(SqlSiparisDetayBaslik, {{QStringLiteral("siparis_no"), no}});
        g.kalemler = on.open(SqlSiparisDetayKalem, {{QStringLiteral("siparis_no"), no}});
        g.seriNo = QStringLiteral("A");
        g.tarih = QDate::currentDate();
        return g;
    };
    // both found the order waiting; while this transfer opens its ERP session
    // the colleague transfers the same order on his own connection
    Db *erpDb = db.get();
    bool raced = false;
    // The first kernel request runs the colleague's complete transfer on the second connection,
    // pointing erpDb there meanwhile, and only then builds this transfer's kernel. raced keeps the
    // nested request from starting another race. TearDown restores the stored factory.
    setErpKernelFactory([&]() -> std::unique_ptr<IKernel> {
        if (!raced) {
            raced = true;
            Db *mine = erpDb;
            erpDb = &colleagueDb;
            OrderTransfer colleague(colleagueDb);
            OrderTransfer::Girdi g = girdi(colleagueDb);
            EXPECT_EQ(colleague.aktar(g), OrderTransfer::Sonuc::Aktarildi);
            erpDb = mine;
        }
        return std::make_unique<EmbeddedErp>(*erpDb);
    });
    const qint64 before = lastOrderNumber();
    const qint64 documents = count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPAMAS"));

    OrderTransfer transfer(*db);
    OrderTransfer::Girdi g = girdi(*db);
    // When the order is found already transferred, the second transfer stops without drawing a
    // number: one new header, and the counter one above before.
    EXPECT_EQ(transfer.aktar(g), OrderTransfer::Sonuc::ZatenAktarilmis);
    EXPECT_TRUE(raced);
    EXPECT_EQ(prompter->messages(),
        (QStringList {S(u"Sipariş hatasız bir şekilde Netsis'e aktarıldı..."),
            S(u"Sipariş sisteme aktarılmış tekrar aktaramazsınız..")}));
    // one ERP order, the colleague's; no number drawn for the refused one
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPAMAS")), documents + 1);
    EXPECT_EQ(lastOrderNumber(), before + 1);
    EXPECT_EQ(
        orderField(no, QStringLiteral("entegre_no")), QStringLiteral("A%1").arg(before + 1, 14, 10, QLatin1Char('0')));
    // The refused transfer must not leave a transaction open on the first connection.
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(OrderDetailTest, AFailingQueryOfTheOpeningIsReportedByTheWindow)
{
    const int no = placeOrder(2);
    // IsPlasiyerChange makes the opening also read the salesman list, so the plasiyer case has a
    // query to break.
    props->IsPlasiyerChange = true;
    struct Case
    {
        const char *what;
        const char *breakIt;
        const char *repair;
    };
    // Each case breaks one table or column that a part of the opening reads, then repairs it at
    // the end of its turn.
    const Case cases[] = {
        {"finans", "ALTER TABLE tblcahar RENAME TO tblcahar_yok", "ALTER TABLE tblcahar_yok RENAME TO tblcahar"},
        {"puan", "ALTER TABLE TB_STOKSABIT RENAME COLUMN ALIS_FIAT1 TO ALIS_FIAT_YOK",
            "ALTER TABLE TB_STOKSABIT RENAME COLUMN ALIS_FIAT_YOK TO ALIS_FIAT1"},
        {"plasiyer", "ALTER TABLE tb_plasiyer RENAME TO tb_plasiyer_yok",
            "ALTER TABLE tb_plasiyer_yok RENAME TO tb_plasiyer"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db->execute(QString::fromUtf8(c.breakIt));
        prompter->clear();
        std::unique_ptr<TFrmSiparisDetay> w;
        EXPECT_NO_THROW(w = openWindow(no));
        // Every break gives exactly one message starting "Sipariş Açılamadı : ", of kind 1, and
        // the window is still built.
        ASSERT_EQ(prompter->messages().size(), 1);
        EXPECT_TRUE(prompter->messages().front().startsWith(S(u"Sipariş Açılamadı : ")))
            << prompter->lastMessage().toStdString();
        EXPECT_EQ(prompter->log.back().kind, 1);
        EXPECT_EQ(w->txtSiparisNo->text(), QString::number(no)); // the header that was read stays shown
        db->execute(QString::fromUtf8(c.repair));
    }
    prompter->clear();
    // With everything repaired, opening the order gives no message at all.
    openWindow(no);
    EXPECT_TRUE(prompter->messages().isEmpty()) << prompter->lastMessage().toStdString();
}
