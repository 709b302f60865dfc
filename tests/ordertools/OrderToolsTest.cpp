#include "OrderToolsFixture.h"

#include "core/Ciphers.h"
#include "ordertools/ControlSheet.h"
#include "ordertools/OpenOrderLines.h"
#include "ordertools/OrderToolsPages.h"
#include "ordertools/TfrmRobot.h"
#include "ordertools/TfrmSiparisBirlestirme.h"
#include "ordertools/TfrmSiparisKilit.h"
#include "widgets/DataGrid.h"
#include "widgets/ModalDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <sqlite3.h>

using namespace OpenOrderLines;

namespace {

IrsaliyeGirdi girdi(const RecordSet &rs, const QList<int> &rows, const QString &cari)
{
    IrsaliyeGirdi g;
    g.satirlar = rs;
    g.secili = rows;
    g.cariKodu = cari;
    g.seriNo = QStringLiteral("A");
    g.tarih = QDate::currentDate();
    g.kapatan = QStringLiteral("DESTEK");
    return g;
}

} // namespace

// Lines of two orders become one note: the line without stock is skipped, the
// others deliver what the stock allows, the order lines record it and the
// waiting copies go.
TEST_F(OrderToolsTest, DeliveryNoteFromLinesOfTwoOrders)
{
    const RecordSet rs = mergeList(*db);
    const QList<int> rows = testRows(rs);
    ASSERT_EQ(rows.size(), 6);
    // remaining 4 with no stock, 6 with 3, 10 with 50
    EXPECT_DOUBLE_EQ(kesilecekToplam(rs, rows), 2 * (3 + 10));
    EXPECT_DOUBLE_EQ(secimTutari(rs, rows), 2 * (4 * 100 + 6 * 200 + 10 * 300));

    IrsaliyeGirdi g = girdi(rs, rows, cari);
    ASSERT_EQ(irsaliyeOlustur(*db, g), Sonuc::Kaydedildi);
    EXPECT_EQ(g.belgeNo.size(), 15);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBLSTHAR WHERE FISNO = :N AND STHAR_FTIRSIP = '3'"),
                  {{QStringLiteral("N"), g.belgeNo}}),
        4);
    const double expected[] = {0, 3, 10, 0, 3, 10};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(delivered(stocks[i]), expected[i]) << i;
    // waiting copies of delivered lines only
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_siparis_temp WHERE siparis_no IN (7000, 7001)")), 2);
    // the first discount step reaches the note as a rate
    EXPECT_NEAR(count(QStringLiteral("SELECT ROUND(STHAR_SATISK * 100000) FROM TBLSTHAR WHERE FISNO = :N LIMIT 1"),
                    {{QStringLiteral("N"), g.belgeNo}}),
        10, 0.001);

    // the control sheet: lines by shelf, the order numbers, a PDF
    const auto fis = ControlSheet::load(*db, g.belgeNo, cari, QStringLiteral("DESTEK"));
    ASSERT_TRUE(fis);
    EXPECT_EQ(fis->satirlar.size(), 4u);
    EXPECT_EQ(fis->siparisNumaralari, QStringLiteral(" T00000000000001 T00000000000002"));
    const QString pdf = ControlSheet::writePdf(*fis, session.dir.filePath(QStringLiteral("pdf")));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_FALSE(ControlSheet::load(*db, QStringLiteral("YOK"), cari, QString()));
}

// A failure on the third line leaves no document, no changed order line, no
// removed copy and no used number.
TEST_F(OrderToolsTest, FailureOnTheThirdLineWritesNothing)
{
    failLine = 3;
    const RecordSet rs = mergeList(*db);
    const qint64 before = lastNoteNumber(), notesBefore = notes();
    IrsaliyeGirdi g = girdi(rs, testRows(rs), cari);
    try {
        irsaliyeOlustur(*db, g);
        FAIL() << "no error";
    } catch (const ErpError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Netsis Uyari Mesajı: "))) << e.message().toStdString();
    }
    EXPECT_EQ(notes(), notesBefore);
    EXPECT_EQ(lastNoteNumber(), before);
    for (const QString &s : stocks)
        EXPECT_DOUBLE_EQ(delivered(s), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_siparis_temp WHERE siparis_no IN (7000, 7001)")), 6);
    EXPECT_FALSE(db->inTransaction());
}

// Two staff members with the same list: the second note is refused with a
// clear message and writes nothing.
TEST_F(OrderToolsTest, SecondConnectionCannotDeliverTheSameLinesAgain)
{
    auto other = open();
    const RecordSet first = mergeList(*db);
    const RecordSet second = mergeList(*other);

    IrsaliyeGirdi a = girdi(first, testRows(first), cari);
    ASSERT_EQ(irsaliyeOlustur(*db, a), Sonuc::Kaydedildi);
    const qint64 number = lastNoteNumber(), notesAfter = notes();

    erpDb = other.get();
    IrsaliyeGirdi b = girdi(second, testRows(second), cari);
    try {
        irsaliyeOlustur(*other, b);
        FAIL() << "delivered twice";
    } catch (const ErpError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("başka bir irsaliyeyle teslim"))) << e.message().toStdString();
    }
    erpDb = nullptr;
    EXPECT_EQ(notes(), notesAfter);
    EXPECT_EQ(lastNoteNumber(), number);
    EXPECT_DOUBLE_EQ(delivered(stocks[2]), 10);
}

// Closing marks the order lines and their stock movements, and the requests
// when the lines came from them; a failing statement closes nothing.
TEST_F(OrderToolsTest, ClosingLinesIsAllOrNothing)
{
    db->execute(QStringLiteral("INSERT INTO tb_siparisbakiyeislem (cari_kod, stok_kodu, siparis_no, islem, durum)"
                               " VALUES (:C, :S, 'T00000000000001', 'IPTAL', 'A')"),
        {{QStringLiteral("C"), cari}, {QStringLiteral("S"), stocks[2]}});
    RecordSet rs = db->open(SqlKapatmaBakiyeIslem,
        {{QStringLiteral("SUBE_KODU"), 0}, {QStringLiteral("CKOD1"), cari}, {QStringLiteral("CKOD2"), cari}});
    QList<int> rows;
    for (int i = 0; i < rs.recordCount(); ++i)
        if (rs.text(i, rs.columnIndex(u"FISNO")).startsWith(u'T'))
            rows << i;
    // only the line with a pending cancellation request
    ASSERT_EQ(rows.size(), 1);

    ASSERT_EQ(siparisleriKapat(*db, rs, rows, 0, true, QStringLiteral("DESTEK")), Sonuc::Kaydedildi);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPATRA WHERE FISNO LIKE 'T%' AND STHAR_HTUR = 'K'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_siparisbakiyeislem WHERE siparis_no = 'T00000000000001'"
                                   " AND durum = 'K' AND kapatan_kullanici = 'DESTEK'")),
        1);

    // a row whose values make the second statement fail: the first row stays open
    rs = mergeList(*db);
    QList<int> all = testRows(rs);
    const QByteArray trigger = QStringLiteral("CREATE TRIGGER fail_close BEFORE UPDATE OF STHAR_HTUR ON TBLSIPATRA"
                                              " WHEN NEW.STOK_KODU = %1 BEGIN SELECT RAISE(ABORT, 'kapatilamaz'); END")
                                   .arg(Erp::quoted(stocks[4]))
                                   .toUtf8();
    ASSERT_EQ(sqlite3_exec(db->handle(), trigger.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    db->schemaChanged();
    EXPECT_THROW(siparisleriKapat(*db, rs, all, 0, false, QStringLiteral("DESTEK")), ErpError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBLSIPATRA WHERE FISNO LIKE 'T%' AND STHAR_HTUR = 'K'")), 1);
}

TEST(OrderTools, CloseStatementsQuoteTheirValues)
{
    const QStringList sql = kapatmaKomutlari(
        QStringLiteral("A1"), QStringLiteral("X' OR '1'='1"), QStringLiteral("3"), QStringLiteral("120.01.001"));
    EXPECT_EQ(sql[0],
        QStringLiteral("UPDATE SIPATRA SET STHAR_HTUR = 'K',YEDEK17 = GETDATE() WHERE FISNO = 'A1' AND "
                       "STOK_KODU = 'X'' OR ''1''=''1' AND STRA_SIPKONT = '3'AND STHAR_ACIKLAMA = "
                       "'120.01.001' AND STHAR_GCKOD = 'C'"));
    EXPECT_EQ(sql[1],
        QStringLiteral("UPDATE STHAR SET STHAR_SIP_TURU = 'K' WHERE STHAR_SIPNUM = 'A1' AND STOK_KODU = "
                       "'X'' OR ''1''=''1' AND STRA_SIPKONT = '3'AND STHAR_GCKOD = 'C'"));
}

TEST(OrderTools, RobotWordsAreCapitalsWithoutTurkishLetters)
{
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"şişli", u"SISLI"}, {u"ŞİŞLİ", u"SISLI"}, {u"ığdır", u"IGDIR"}, {u"Çözüm", u"COZUM"}, {u"balata", u"BALATA"}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(RobotKelime(QString::fromUtf16(in)), QString::fromUtf16(out));
}

// Lock with a password, a wrong password keeps it locked and the window open,
// the right one opens it.
TEST_F(OrderToolsTest, LockAndUnlockByPassword)
{
    const int no = int(count(QStringLiteral("SELECT MIN(siparis_no) FROM tb_siparis WHERE kilitli = 'H'")));
    auto kilit = [&](const QString &sifre) {
        auto w = std::make_unique<TfrmSiparisKilit>(*db, no);
        w->edtSifre->setText(sifre);
        w->btnTamamClick();
        return w;
    };
    auto lockState = [&] {
        return db
            ->open(QStringLiteral("SELECT kilitli FROM tb_siparis WHERE siparis_no = :N"), {{QStringLiteral("N"), no}})
            .text(0, 0);
    };
    {
        auto w = std::make_unique<TfrmSiparisKilit>(*db, no);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Sipariş Kilitle"));
        w->btnTamamClick(); // empty password: nothing
        EXPECT_EQ(lockState(), QStringLiteral("H"));
    }
    EXPECT_EQ(kilit(QStringLiteral("gizli"))->result(), QDialog::Accepted);
    EXPECT_EQ(lockState(), QStringLiteral("E"));
    // stored as typed: the other clients of the server compare the text
    EXPECT_EQ(db->open(QStringLiteral("SELECT kilit_sifre FROM tb_siparis WHERE siparis_no = :N"),
                    {{QStringLiteral("N"), no}})
                  .text(0, 0),
        QStringLiteral("gizli"));

    auto wrong = kilit(QStringLiteral("yanlis"));
    EXPECT_EQ(wrong->windowTitle(), QStringLiteral("Sipariş Kilit Aç"));
    EXPECT_NE(wrong->result(), QDialog::Accepted);
    EXPECT_EQ(prompter->messages().last(), QStringLiteral("Girdiğiniz şifre hatalı"));
    EXPECT_EQ(lockState(), QStringLiteral("E"));

    EXPECT_EQ(kilit(QStringLiteral("gizli"))->result(), QDialog::Accepted);
    EXPECT_EQ(lockState(), QStringLiteral("H"));
    EXPECT_EQ(prompter->messages().last(), QStringLiteral("Sipariş Kilidi Açılmıştır.."));
    // a text password opens with itself only; a digest stored by an earlier
    // version opens with its password, never with the digest typed in
    const QString digest = PasswordDigest(QStringLiteral("4321"));
    const struct
    {
        QString stored, typed;
        bool opens;
    } cases[] = {{QStringLiteral("4321"), QStringLiteral("4321"), true}, {QStringLiteral("4321"), QString(), false},
        {QStringLiteral("Gizli"), QStringLiteral("gizli"), false}, {digest, QStringLiteral("4321"), true},
        {digest, digest, false}, {digest, digest.toLower(), false}, {digest.toLower(), digest.toLower(), true}};
    for (const auto &c : cases)
        EXPECT_EQ(TfrmSiparisKilit::sifreUyar(c.stored, c.typed), c.opens)
            << c.stored.toStdString() << " / " << c.typed.toStdString();
}

// The merging window: prefilled list, the total follows the selection, the
// refusals of "İrsaliye Oluştur", and a note made through it resets the window.
TEST_F(OrderToolsTest, MergingWindow)
{
    TfrmSiparisBirlestirme w(*db);
    w.previewSheet = false;
    w.pdfDir = session.dir.filePath(QStringLiteral("pdf"));
    w.prefill(cari, false);
    ASSERT_TRUE(w.listOpen());
    const RecordSet &rs = w.grdStokView->recordSet();
    const QList<int> rows = testRows(rs);
    ASSERT_EQ(rows.size(), 6);
    auto select = [&](const QList<int> &which) {
        w.grdStokView->view()->clearSelection();
        for (int r : which)
            w.grdStokView->view()->selectionModel()->select(
                w.grdStokView->view()->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };

    prompter->clear();
    w.btnIrsaliyeClick(); // nothing selected
    EXPECT_EQ(prompter->messages(), QStringList {QStringLiteral("İrsaliye'ye çevirilecek satırları seçmelisiniz...")});

    // the two lines without stock
    QList<int> empty;
    for (int r : rows)
        if (rs.real(r, rs.columnIndex(u"KESILECEKMIK")) <= 0)
            empty << r;
    ASSERT_EQ(empty.size(), 2);
    select(empty);
    EXPECT_EQ(w.lblSonuc->text(), QStringLiteral("Seçilenlerin Tutarı : 800,00"));
    prompter->clear();
    w.btnIrsaliyeClick();
    EXPECT_EQ(prompter->messages(), QStringList {QStringLiteral("Teslim edilecek stok bulunamadı......")});

    // a 14-character number stops silently
    select(rows);
    w.edtIrsaliyeNo->setText(QStringLiteral("A0000000000001"));
    prompter->clear();
    w.btnIrsaliyeClick();
    EXPECT_TRUE(prompter->log.empty());

    w.edtIrsaliyeNo->clear();
    w.chkBasim->setChecked(true);
    props->IrsaliyeOzelBasim = true;
    prompter->confirmAnswers = {true};
    w.btnIrsaliyeClick();
    EXPECT_EQ(prompter->messages().value(0), QStringLiteral("Sipariş hatasız bir şekilde irsaliyeye çevrildi..."));
    EXPECT_FALSE(w.listOpen());
    EXPECT_TRUE(w.edtCariKodu->text().isEmpty());
    EXPECT_TRUE(QFileInfo(w.lastPdf).fileName().startsWith(QStringLiteral("kontrol-")));
    EXPECT_DOUBLE_EQ(delivered(stocks[2]), 10);
}

// Robot words: a known word is loaded and updated, not added again; a save
// without wrong spellings stores nothing and says nothing; a deletion empties
// the boxes and the list.
TEST_F(OrderToolsTest, RobotWords)
{
    auto count = [&](const char *word) {
        return this->count(QStringLiteral("SELECT COUNT(*) FROM tb_robot WHERE d_kelime = :W"),
            {{QStringLiteral("W"), QString::fromUtf8(word)}});
    };
    auto type = [](QLineEdit *e, const QString &t) {
        e->setText(t);
        emit e->textEdited(t);
    };
    auto *w = new TfrmRobot(*db);
    w->FormShow();
    const qint64 balata = count("BALATA");
    ASSERT_EQ(balata, 1);

    type(w->edtDogru, QStringLiteral("balata"));
    w->edtDogruExit();
    EXPECT_FALSE(w->edtYanlis->text().isEmpty());
    type(w->edtYanlis, QStringLiteral("balate, blata"));
    w->btnKAYDETClick();
    EXPECT_EQ(count("BALATA"), 1);
    EXPECT_EQ(db->open(QStringLiteral("SELECT y_kelime FROM tb_robot WHERE d_kelime = 'BALATA'")).text(0, 0),
        QStringLiteral("BALATE, BLATA"));
    EXPECT_TRUE(w->edtDogru->text().isEmpty());

    prompter->clear();
    type(w->edtDogru, QStringLiteral("şişli"));
    w->edtDogruExit();
    w->btnKAYDETClick();
    EXPECT_EQ(count("SISLI"), 0);
    EXPECT_TRUE(prompter->log.empty());
    type(w->edtYanlis, QStringLiteral("sişli"));
    w->btnKAYDETClick();
    EXPECT_EQ(count("SISLI"), 1);

    const RecordSet &list = w->grdRobot->recordSet();
    int row = -1;
    for (int i = 0; i < list.recordCount(); ++i)
        if (list.text(i, list.columnIndex(u"d_kelime")) == u"SISLI")
            row = i;
    ASSERT_GE(row, 0);
    w->grdRobotDblClick(row);
    EXPECT_EQ(w->edtDogru->text(), QStringLiteral("SISLI"));
    prompter->confirmAnswers = {true};
    w->btnSILClick();
    EXPECT_EQ(prompter->questions(), QStringList {QStringLiteral("Kayıt Silinecek eminmisiniz")});
    EXPECT_EQ(count("SISLI"), 0);
    EXPECT_TRUE(w->edtDogru->text().isEmpty() && w->edtYanlis->text().isEmpty());
    delete w;
}

// No dimming backdrop while the merging window is open (nor behind the windows
// it opens); the next modal window dims again.
TEST_F(OrderToolsTest, MergingWindowShowsNoDimming)
{
    int dimmed = 0;
    ModalHooks::setHandlers([&] { ++dimmed; }, [] {});
    bool seen = false;
    QTimer::singleShot(50, [&] {
        if (auto *w = qobject_cast<TfrmSiparisBirlestirme *>(QApplication::activeModalWidget())) {
            seen = w->listOpen();
            w->reject();
        }
    });
    OrderToolsWindows::siparisBirlestirme(nullptr, *db, cari);
    EXPECT_TRUE(seen);
    EXPECT_EQ(dimmed, 0);
    {
        ModalScope next;
    }
    EXPECT_EQ(dimmed, 1);
    ModalHooks::clearHandlers();
}
