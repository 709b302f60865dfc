/*
 * Tests adding a single item to the basket. SiparisEkle builds TfrmSiparisEkle and hands it to
 * options.run, a callback that replaces the modal loop: it types values and presses confirm, and
 * its returned result becomes SiparisEkle's answer. Each test then reads the stored basket line
 * through line() and the questions and messages the prompter recorded. The cases cover box
 * completion, minimum multiples, typed quantities, placement, salesman discounts, price, warning
 * and open-order questions, updating an existing line, catalogue columns, order balances and a
 * failing write. The helper rules KoliSorusuGerekli, MinimumKatiMi and SiparisKontrol are also
 * called directly.
 */
#include "BasketFixture.h"

#include "basket/SiparisEkle.h"
#include "basket/TStokBilgiOps.h"
#include "basket/TfrmSiparisEkle.h"
#include "core/DisplayFormat.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

// What a scripted run of the add-to-basket dialog saw.
struct DialogRun
{
    // Stays false when SiparisEkle refuses before the dialog is built, for example on a zero price
    // or a declined question.
    bool opened = false;
    bool accepted = false;
    bool updateMode = false;
    QString heading;
    QString button;
    // -1 means the dialog was never reached. Otherwise it holds the quantity the dialog proposed
    // before the test typed its own.
    int shownQuantity = -1;
    bool discountFieldsShown = false;
    QString stokKoduLabel;
};

} // namespace

// The add helper runs synchronously inside SiparisEkle. The lambda captures `run` by reference, so
// the fields it fills are complete once SiparisEkle returns.
class SiparisEkleTest : public BasketTest
{
protected:
    // Runs SiparisEkle; the dialog gets quantity q (and discount when given)
    // and the confirm button is pressed `presses` times at most (until it closes).
    DialogRun add(const QString &stok, int q, const QString &from = QStringLiteral("liste"),
        std::optional<double> discount = std::nullopt, int presses = 1)
    {
        DialogRun run;
        SiparisEkleOptions options;
        options.run = [&](TfrmSiparisEkle &dlg) {
            run.opened = true;
            // FormShow runs first so the recorded heading, button, quantity and field visibility
            // are what the user would see before typing.
            dlg.FormShow();
            run.heading = dlg.lblBaslik->text();
            run.button = dlg.btnTamam->text();
            run.shownQuantity = dlg.edtMiktar->value();
            run.discountFieldsShown = dlg.numCepIsk->isVisibleTo(&dlg);
            run.stokKoduLabel = dlg.lblStokKodu->text();
            dlg.edtMiktar->setValue(q);
            if (discount) {
                dlg.numCepIsk->setValue(*discount);
                // Leaving the discount field is simulated so the dialog recomputes from the new
                // discount, as it would on focus loss.
                dlg.numCepIskExit();
            }
            // Confirm is pressed until the dialog accepts or `presses` runs out. After each press
            // the button must stay enabled, so a refused press never locks the dialog.
            for (int i = 0; i < presses && dlg.result() != QDialog::Accepted; ++i) {
                dlg.btnTamamClick();
                EXPECT_TRUE(dlg.btnTamam->isEnabled());
            }
            return dlg.result();
        };
        run.accepted = SiparisEkle(*db, stok, from, options);
        return run;
    }
};

// A box holds 12. Quantities 12 and 24 are whole boxes and 5 is below half a box, so none of them
// asks. 7 asks and, on Yes, becomes 12; 30 is 2.5 boxes and becomes 36. On No, 7 stays 7. The
// basket is emptied each round so every add is a new line, not an update.
TEST_F(SiparisEkleTest, BoxQuestionRoundsUpToWholeBoxesOnYes)
{
    struct Case
    {
        int q;
        bool asked;
        bool answer;
        double stored;
    } cases[] = {
        {12, false, false, 12},
        {24, false, false, 24},
        {5, false, false, 5},
        {7, true, true, 12},
        {30, true, true, 36},
        {7, true, false, 7},
    };
    const QString stok = product(0);
    setProduct(stok, 1, 12);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.q);
        db->execute(QStringLiteral("DELETE FROM tb_sepet"));
        prompter->clear();
        prompter->confirmAnswers = {c.answer};
        const DialogRun run = add(stok, c.q);
        EXPECT_TRUE(run.accepted);
        // The question carries the product's unit from StokBilgi, so the expected text is built
        // from it.
        const QString question = QStringLiteral("Ürünün Kolisi 12 ") + StokBilgi().Birim
            + QStringLiteral(" Koliye tamamlamak istermisiniz..");
        EXPECT_EQ(prompter->questions(), c.asked ? QStringList {question} : QStringList {});
        const RecordSet rs = line(stok);
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_DOUBLE_EQ(rs.real(0, rs.col(u"miktar")), c.stored);
    }
    // The rule itself at its edges: one box holds 1 (no question), half a box asks.
    EXPECT_FALSE(KoliSorusuGerekli(3, 1));
    // 6 of 12 is exactly half a box and asks; 5.9 is below half and does not.
    EXPECT_TRUE(KoliSorusuGerekli(6, 12));
    EXPECT_FALSE(KoliSorusuGerekli(5.9, 12));
}

// With a minimum of 5, a quantity of 0 keeps the dialog open silently. A quantity of 12 is refused
// with a message. Either way nothing is written. 15 is a multiple and is stored.
TEST_F(SiparisEkleTest, QuantityMustBePositiveAndAMultipleOfTheMinimum)
{
    const QString stok = product(1);
    setProduct(stok, 5, 1);

    // 0: the dialog stays open without a message; 12: refused with the message.
    for (int q : {0, 12}) {
        prompter->clear();
        const DialogRun run = add(stok, q);
        EXPECT_TRUE(run.opened);
        EXPECT_FALSE(run.accepted);
        EXPECT_EQ(prompter->messages(),
            q == 0 ? QStringList {}
                   : QStringList {QStringLiteral("Sipariş miktarı minimum adedin katları olmak zorunda")});
        EXPECT_EQ(line(stok).recordCount(), 0);
    }
    EXPECT_TRUE(add(stok, 15).accepted);
    EXPECT_DOUBLE_EQ(line(stok).real(0, line(stok).col(u"miktar")), 15);

    // A minimum of 0 sets no rule (no division by zero).
    EXPECT_TRUE(MinimumKatiMi(7, 0));
}

// selectAll makes the typed keys replace the proposed quantity. An emptied box counts as no
// quantity: the add is not accepted and, unlike the minimum rule, no message appears. Letters
// typed into an emptied box leave it empty. Seven digits (1000000) are taken and stored as typed.
TEST_F(SiparisEkleTest, TypedQuantityEmptyBoxIsNoQuantityAndSevenDigitsAreTaken)
{
    const QString stok = product(12);
    setProduct(stok, 1, 1);
    struct Case
    {
        const char *what;
        std::function<void(QSpinBox *)> type;
        bool accepted;
        double stored;
    };
    const Case cases[] = {
        {"typed then cleared",
            [](QSpinBox *box) {
                QTest::keyClicks(box, QStringLiteral("12"));
                QTest::keyClick(box, Qt::Key_Backspace);
                QTest::keyClick(box, Qt::Key_Backspace);
            },
            false, 0},
        {"cleared, letters refused",
            [](QSpinBox *box) {
                QTest::keyClick(box, Qt::Key_Backspace);
                QTest::keyClicks(box, QStringLiteral("abc"));
            },
            false, 0},
        {"the largest quantity", [](QSpinBox *box) { QTest::keyClicks(box, QStringLiteral("1000000")); }, true,
            1000000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db->execute(QStringLiteral("DELETE FROM tb_sepet"));
        prompter->clear();
        QString textBeforeConfirm;
        SiparisEkleOptions options;
        options.run = [&](TfrmSiparisEkle &dlg) {
            dlg.FormShow();
            dlg.edtMiktar->selectAll();
            c.type(dlg.edtMiktar);
            textBeforeConfirm = dlg.edtMiktar->text();
            dlg.btnTamamClick();
            return dlg.result();
        };
        EXPECT_EQ(SiparisEkle(*db, stok, QStringLiteral("liste"), options), c.accepted)
            << textBeforeConfirm.toStdString();
        EXPECT_EQ(prompter->messages(), QStringList {});
        const RecordSet rs = line(stok);
        ASSERT_EQ(rs.recordCount(), c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(rs.real(0, rs.col(u"miktar")), c.stored);
        }
    }
}

// A factory stock row is inserted so the factory caption is shown as well as the depot caption.
TEST_F(SiparisEkleTest, DialogIsCentredOnTheWindowThatOpenedItAndKeepsCaptionsCompact)
{
    const QString stok = product(13);
    setProduct(stok, 1, 1);
    db->execute(QStringLiteral("INSERT OR REPLACE INTO TB_TEDARIKCISTOK (STOK_KODU, MIKTAR) VALUES (:K, 5)"),
        {{QStringLiteral("K"), stok}}); // in factory stock
    QWidget host;
    host.setGeometry(20, 20, 760, 560);
    host.show();

    QPoint dialogCentre;
    // SiparisEkle blocks in the dialog's own loop here because no run callback is set. A 10 ms
    // timer therefore polls for the active modal and stops itself on the first hit, so it inspects
    // the dialog only once.
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto *dlg = qobject_cast<TfrmSiparisEkle *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        driver.stop();
        dialogCentre = dlg->frameGeometry().center();
        // the state captions stay one line high, the factory one shown too
        for (const QLabel *caption : {dlg->pnlDepo, dlg->pnlFabrika}) {
            EXPECT_TRUE(caption->isVisible()) << caption->objectName().toStdString();
            EXPECT_LE(caption->height(), caption->sizeHint().height()) << caption->objectName().toStdString();
        }
        dlg->reject();
    });
    driver.start();
    SiparisEkleOptions options;
    options.parent = &host;
    EXPECT_FALSE(SiparisEkle(*db, stok, QStringLiteral("liste"), options));
    // Centres within 4 pixels, measured as Manhattan distance, count as centred on the host.
    EXPECT_LE((dialogCentre - host.frameGeometry().center()).manhattanLength(), 4)
        << dialogCentre.x() << ',' << dialogCentre.y();
}

// With MinSiparisGelsin on, the quantity box starts at the minimum of 4; with it off, it starts at
// 0. Emptying the basket in between keeps the second run out of update mode, which would show the
// stored quantity instead.
TEST_F(SiparisEkleTest, MinSiparisGelsinProposesTheMinimum)
{
    const QString stok = product(2);
    setProduct(stok, 4, 1);
    Properties().MinSiparisGelsin = true;
    EXPECT_EQ(add(stok, 8).shownQuantity, 4);
    db->execute(QStringLiteral("DELETE FROM tb_sepet"));
    Properties().MinSiparisGelsin = false;
    EXPECT_EQ(add(stok, 8).shownQuantity, 0);
}

// The product allows at most a 10 discount, and the salesman's label shows it in brackets. A 12
// discount is refused with a message and no line is written. A 10 discount is stored with
// plasiyermi 'E' and the salesman's record id.
TEST_F(SiparisEkleTest, SalesmanDiscountIsLimited)
{
    const QString stok = product(3);
    setProduct(stok, 1, 1, 10);
    salesman();

    const DialogRun refused = add(stok, 2, QStringLiteral("liste"), 12.0);
    EXPECT_TRUE(refused.discountFieldsShown);
    EXPECT_EQ(refused.stokKoduLabel, u"Stok Kodu  : (10)");
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(prompter->messages(), QStringList {QStringLiteral("En Fazla Yapabileceğiniz iskonto 10 dır.")});
    EXPECT_EQ(line(stok).recordCount(), 0);

    EXPECT_TRUE(add(stok, 2, QStringLiteral("liste"), 10.0).accepted);
    const RecordSet rs = line(stok);
    EXPECT_DOUBLE_EQ(rs.real(0, rs.col(u"cep_isk")), 10);
    EXPECT_EQ(rs.text(0, rs.col(u"plasiyermi")), u"E");
    EXPECT_EQ(rs.text(0, rs.col(u"kayit_id")), u"PLS01");

    // A dealer never sees the discount fields, and the stored discount is written back unchanged.
    dealer();
    prompter->clear();
    const DialogRun asDealer = add(stok, 4);
    EXPECT_FALSE(asDealer.discountFieldsShown);
    EXPECT_EQ(asDealer.stokKoduLabel, u"Stok Kodu  :");
    const RecordSet after = line(stok);
    EXPECT_DOUBLE_EQ(after.real(0, after.col(u"cep_isk")), 10);
    EXPECT_EQ(after.text(0, after.col(u"plasiyermi")), u"H");
    EXPECT_EQ(after.text(0, after.col(u"kayit_id")), QString::fromLatin1(kDealer));
}

TEST_F(SiparisEkleTest, LinkedDiscountFieldsRoundHalvesToEven)
{
    StokBilgi().Yeni = true;
    TfrmSiparisEkle dlg(*db, StokBilgi(), ProgramUser(), Properties(), {});
    dlg.setStock(QStringLiteral("X"), 20, 10.05, 12.06, QStringLiteral("1VAR"), {}, {}, 0);
    dlg.numCepIsk->setValue(50);
    dlg.numCepIskExit();
    EXPECT_DOUBLE_EQ(dlg.numIskontoluFiyat->value(), 5.02); // 5.025 -> 5.02
    dlg.numIskontoluFiyat->setValue(5.02);
    dlg.numIskontoluFiyatExit();
    EXPECT_DOUBLE_EQ(dlg.numCepIsk->value(), 50.05); // 100 - 502/10.05 = 50.0497...
}

// A list price of exactly 0 is refused before the dialog opens, with a message logged as kind 1. A
// price of -5 is not refused by this check and the dialog opens.
TEST_F(SiparisEkleTest, ZeroListPriceIsRefusedNegativeOpens)
{
    const QString stok = product(4);
    setProduct(stok, 1, 1, 0, {}, 0.0);
    const DialogRun zero = add(stok, 1);
    EXPECT_FALSE(zero.opened);
    EXPECT_EQ(prompter->messages(),
        QStringList {QStringLiteral("Fiyatı Sıfır olan ürün sipariş geçilemez. Bilgi almak için Telefonla arayınız.")});
    ASSERT_FALSE(prompter->log.empty());
    EXPECT_EQ(prompter->log.back().kind, 1);

    setProduct(stok, 1, 1, 0, {}, -5.0);
    EXPECT_TRUE(add(stok, 1).opened);
}

// The product's warning is the first question. Answering No stops before the dialog; answering Yes
// lets the add go through.
TEST_F(SiparisEkleTest, WarningTextIsAskedFirst)
{
    const QString stok = product(5);
    const QString uyari = QStringLiteral("Bu ürün sadece takım halinde satılır. Devam edilsin mi?");
    setProduct(stok, 1, 1, 0, uyari);
    prompter->confirmAnswers = {false};
    EXPECT_FALSE(add(stok, 1).opened);
    EXPECT_EQ(prompter->questions(), QStringList {uyari});

    prompter->confirmAnswers = {true};
    EXPECT_TRUE(add(stok, 1).accepted);
}

// Other order data for this stock is deleted first, so the open balance comes from the one
// unapproved order of 4.5. SiparisKontrol must return exactly that.
TEST_F(SiparisEkleTest, AlreadyOrderedQuestionWhenTheSettingIsOn)
{
    const QString stok = product(6);
    setProduct(stok, 1, 1);
    db->execute(QStringLiteral("DELETE FROM TBLSIPATRA WHERE STOK_KODU=:S"), {{QStringLiteral("S"), stok}});
    db->execute(QStringLiteral("DELETE FROM tb_siparisdetay WHERE stok_kodu=:S"), {{QStringLiteral("S"), stok}});
    db->execute(QStringLiteral("INSERT INTO tb_siparis (cari_kodu, tarih, onaylanmis) VALUES (:C, '2026-01-05', 'H')"),
        {{QStringLiteral("C"), QString::fromLatin1(kDealer)}});
    db->execute(QStringLiteral("INSERT INTO tb_siparisdetay (siparis_no, cari_kodu, stok_kodu, miktar)"
                               " VALUES ((SELECT MAX(siparis_no) FROM tb_siparis), :C, :S, 4.5)"),
        {{QStringLiteral("C"), QString::fromLatin1(kDealer)}, {QStringLiteral("S"), stok}});

    StokBilgi().StokKodu = stok;
    EXPECT_DOUBLE_EQ(SiparisKontrol(*db, StokBilgi(), QString::fromLatin1(kDealer)), 4.5);

    // With the setting off, no question is asked. With it on and the answer No, the dialog does
    // not open. The question shows the balance as 4,5, with a decimal comma.
    Properties().SiparisUyarisi = false;
    EXPECT_TRUE(add(stok, 1).opened);
    EXPECT_TRUE(prompter->questions().isEmpty());

    Properties().SiparisUyarisi = true;
    prompter->confirmAnswers = {false};
    EXPECT_FALSE(add(stok, 1, QStringLiteral("sepet")).opened);
    EXPECT_EQ(prompter->questions(),
        QStringList {QStringLiteral("Bu stok daha önce sipariş geçilmiş ve bakiyede 4,5 adet bulunmakta. "
                                    "Tekrar sipariş geçmek istiyormusunuz...")});
}

// The first add of 3 stores one line and shows no message.
TEST_F(SiparisEkleTest, SecondAddUpdatesTheOneLineOfTheCustomer)
{
    const QString stok = product(7);
    setProduct(stok, 1, 1);
    EXPECT_TRUE(add(stok, 3).accepted);
    EXPECT_TRUE(prompter->messages().isEmpty());
    ASSERT_EQ(line(stok).recordCount(), 1);

    // From a list: the notice, then the dialog in update mode with the stored quantity.
    const DialogRun again = add(stok, 6);
    EXPECT_EQ(prompter->messages(),
        QStringList {
            QStringLiteral("Bu ürün 120.01.001 kullanıcı tarafından 3 adet eklenmiş değiştirmek üzeresiniz..")});
    EXPECT_EQ(again.heading, u"Siparişi Güncelle");
    EXPECT_EQ(again.button, u"Sepeti Güncelle");
    EXPECT_EQ(again.shownQuantity, 3);
    RecordSet rs = line(stok);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_DOUBLE_EQ(rs.real(0, rs.col(u"miktar")), 6);

    // From the basket: no notice; another terminal's session takes the line over.
    prompter->clear();
    dealer(QString::fromLatin1(kDealer), 2);
    EXPECT_TRUE(add(stok, 9, QStringLiteral("sepet")).accepted);
    EXPECT_TRUE(prompter->messages().isEmpty());
    rs = line(stok);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_DOUBLE_EQ(rs.real(0, rs.col(u"miktar")), 9);
    EXPECT_EQ(rs.integer(0, rs.col(u"terminal_no")), 2);
}

// The callback returns Rejected without confirming, so only visibility is checked and no line is
// written. The object name is checked exactly as spelled, including its dotless ı, and the note
// allows 35 characters.
TEST_F(SiparisEkleTest, NoteAndSpecialPriceFollowSessionAndSettings)
{
    const QString stok = product(8);
    setProduct(stok, 1, 1);
    bool note = true, special = true;
    SiparisEkleOptions options;
    options.run = [&](TfrmSiparisEkle &dlg) {
        dlg.FormShow();
        note = dlg.edtNot->isVisibleTo(&dlg);
        special = dlg.numOzelFiyat->isVisibleTo(&dlg);
        EXPECT_EQ(dlg.numOzelFiyat->objectName(), u"numOzelFıyat");
        EXPECT_EQ(dlg.edtNot->maxLength(), 35);
        return int(QDialog::Rejected);
    };
    Properties().KalemNot = false;
    ProgramUser().IsOzelFiyat = false;
    SiparisEkle(*db, stok, QStringLiteral("liste"), options);
    EXPECT_FALSE(note);
    EXPECT_FALSE(special);
    Properties().KalemNot = true;
    ProgramUser().IsOzelFiyat = true;
    SiparisEkle(*db, stok, QStringLiteral("liste"), options);
    EXPECT_TRUE(note);
    EXPECT_TRUE(special);
    EXPECT_EQ(line(stok).recordCount(), 0); // cancelled: nothing written
}

// Depot 0 is emptied for this stock. The view hides net cost, the second state column and the
// second balance, and gives a caption only to the first state column. The state box shows the
// product's trimmed state and is red when that state is 5YOK.
TEST_F(SiparisEkleTest, CatalogueColumnsDecideWhatTheDialogShows)
{
    const QString stok = product(9);
    setProduct(stok, 1, 1);
    db->execute(QStringLiteral("UPDATE TB_STOKDEPO SET BAKIYE=0, YOLDAKI_MIKTAR=0, MALKABUL_MIKTAR=0"
                               " WHERE STOK_KODU=:S AND DEPO_KODU=0"),
        {{QStringLiteral("S"), stok}});
    SiparisEkleOptions options;
    options.view.columnVisible = [](const QString &c) {
        return c != u"grdAramaViewNetMaliyet" && c != u"grdAramaViewStokDurumu2" && c != u"grdAramaViewBakiye2";
    };
    options.view.columnCaption = [](const QString &c) {
        return c == u"grdAramaViewStokDurumu" ? QStringLiteral("MERKEZ") : QString();
    };
    options.run = [&](TfrmSiparisEkle &dlg) {
        dlg.FormShow();
        EXPECT_TRUE(dlg.numListeFiyati->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.numNetFiyat->isVisibleTo(&dlg));
        EXPECT_TRUE(dlg.cmbDurum1->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.cmbDurum2->isVisibleTo(&dlg));
        EXPECT_EQ(dlg.pnlDepo->text(), u"MERKEZ");
        EXPECT_EQ(dlg.cmbDurum->currentData().toString(), StokBilgi().StokDurum.trimmed());
        if (StokBilgi().StokDurum.trimmed() == u"5YOK") {
            EXPECT_TRUE(dlg.cmbDurum->styleSheet().contains(u"255,0,0"));
        }
        return int(QDialog::Rejected);
    };
    SiparisEkle(*db, stok, QStringLiteral("liste"), options);
}

// Declining the question adds nothing and leaves no record. Accepting it asks once, reports the
// add with message kind 0, writes an IPTAL record with 7 remaining, and stores a basket line of 7
// with the balance note.
TEST_F(SiparisEkleTest, OrderBalanceGoesIntoTheBasketWithACancellationRecord)
{
    const QString stok = product(10);
    auto records = [&] {
        return db->open(
            QStringLiteral("SELECT * FROM tb_siparisbakiyeislem WHERE stok_kodu=:S AND siparis_no='S0000123'"),
            {{QStringLiteral("S"), stok}});
    };

    prompter->confirmAnswers = {false};
    EXPECT_FALSE(SiparisBakiyeSepeteEkle(*db, ProgramUser(), stok, QStringLiteral("S0000123"), 7, true));
    EXPECT_EQ(records().recordCount(), 0);

    prompter->clear();
    prompter->confirmAnswers = {true};
    EXPECT_TRUE(SiparisBakiyeSepeteEkle(*db, ProgramUser(), stok, QStringLiteral("S0000123"), 7, true));
    EXPECT_EQ(
        prompter->questions(), QStringList {QStringLiteral("Sipariş bakiyesi sepete eklenecek onaylıyormusunuz")});
    EXPECT_EQ(prompter->lastMessage(),
        QStringLiteral("Sipariş Bakiyesi ") + stok + QStringLiteral(" Kodlu stok 7 adet olarak eklendi"));
    EXPECT_EQ(prompter->log.back().kind, 0);
    const RecordSet rec = records();
    ASSERT_EQ(rec.recordCount(), 1);
    EXPECT_EQ(rec.text(0, rec.col(u"islem")), u"IPTAL");
    EXPECT_EQ(rec.text(0, rec.col(u"durum")), u"A");
    EXPECT_EQ(rec.text(0, rec.col(u"ACIKLAMA")), u"Sepete eklendi.");
    EXPECT_EQ(rec.text(0, rec.col(u"KAYITID")), QString::fromLatin1(kDealer));
    EXPECT_DOUBLE_EQ(rec.real(0, rec.col(u"kalan_miktar")), 7);
    const RecordSet rs = line(stok);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_DOUBLE_EQ(rs.real(0, rs.col(u"miktar")), 7);
    EXPECT_EQ(rs.text(0, rs.col(u"sp_not")), u"Sipariş Bakiyeden");

    // Already in the basket: refused before any question.
    prompter->clear();
    EXPECT_FALSE(SiparisBakiyeSepeteEkle(*db, ProgramUser(), stok, QStringLiteral("S0000123"), 7, true));
    EXPECT_TRUE(prompter->questions().isEmpty());
    EXPECT_EQ(prompter->messages(), QStringList {QStringLiteral("Bu ürün daha önce sepete eklenmiş..")});
    EXPECT_EQ(records().recordCount(), 1);
}

// The basket table is renamed while the dialog is open, so the write throws out of btnTamamClick.
// The dialog stays unaccepted with confirm enabled, and after the rename back the basket still has
// no line.
TEST_F(SiparisEkleTest, WriteFailureKeepsTheDialogOpen)
{
    const QString stok = product(11);
    setProduct(stok, 1, 1);
    SiparisEkleOptions options;
    options.run = [&](TfrmSiparisEkle &dlg) {
        dlg.FormShow();
        dlg.edtMiktar->setValue(2);
        db->execute(QStringLiteral("ALTER TABLE tb_sepet RENAME TO tb_sepet_x"));
        EXPECT_ANY_THROW(dlg.btnTamamClick());
        db->execute(QStringLiteral("ALTER TABLE tb_sepet_x RENAME TO tb_sepet"));
        EXPECT_NE(dlg.result(), int(QDialog::Accepted));
        EXPECT_TRUE(dlg.btnTamam->isEnabled());
        return dlg.result();
    };
    EXPECT_FALSE(SiparisEkle(*db, stok, QStringLiteral("liste"), options));
    EXPECT_EQ(line(stok).recordCount(), 0);
}
