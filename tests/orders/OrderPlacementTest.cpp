/*
 * Tests the immediate-order action of OrderPlacement end to end against the demo database. The
 * fixture's dealer and basket are set up for each case. The tests cover the order in which
 * refusals are checked, the order limit and the freight-limit question, a full order through the
 * real dialog, choosing a branch, a server failure, and the pay-first route to the virtual POS.
 * Each test checks what the action returns, what the prompter logged, and what was or was not
 * written to tb_siparis, tb_sepet or TB_ODEMEISTEK.
 */
#include "OrderFixture.h"

#include "basket/TfrmSiparisBilgi.h"
#include "widgets/Browser.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

const QString kRights = QStringLiteral("Terminal Yetkileri Kısıtlanmış Sipariş Gönderme Hakkınız bulunmamaktadır..");
const QString kNothingTicked = QStringLiteral("Sipariş geçmek için en az bir tane stok işaretlemelisiniz...");

} // namespace

// Every refusal: its message, and that an earlier check wins over a later one.
TEST_F(OrderTest, RefusalsComeInTheirOrderAndWriteNothing)
{
    // Each case applies its own changes on top of a state reset inside the loop. Each case sets up
    // two reasons to refuse, and only the message of the earlier one may appear.
    struct Case
    {
        const char *name;
        std::function<void(OrderTest &)> setup;
        QString expected;
    };
    TProperties &p = Properties();
    const QString limitMsg = QStringLiteral("Limit altı");
    const QString faturaMsg = QStringLiteral("Fatura kilitli");
    const QString tumMsg = QStringLiteral("Tüm işlemler kilitli");
    // Sets the lock state of the fixture's dealer. "B" is paired with the invoice lock and "C"
    // with the lock on everything. An empty string clears it.
    auto lockCustomer = [](OrderTest &t, const char *state) {
        t.db->execute(QStringLiteral("UPDATE tb_carisabit SET CARI_DURUMU = :D WHERE CARI_KOD = '120.01.001'"),
            {{QStringLiteral("D"), QString::fromLatin1(state)}});
    };
    const std::vector<Case> cases = {
        {"no right to order, before the lock",
            [&](OrderTest &t) {
                ProgramUser().SiparisGecebilme = false;
                lockCustomer(t, "C");
            },
            kRights},
        {"one kuruş below the order limit, before the lock",
            [&](OrderTest &t) {
                p.SiparisLimitAktif = true;
                // A limit one kuruş above the total leaves the total just below it.
                p.SiparisLimitTutar = t.grandTotal() + 0.01;
                lockCustomer(t, "C");
            },
            limitMsg},
        {"invoice lock, before the empty basket",
            [&](OrderTest &t) {
                p.FaturaKilit = true;
                lockCustomer(t, "B");
                t.db->execute(QStringLiteral("UPDATE tb_sepet SET sp_onay = 0"));
            },
            faturaMsg},
        {"lock for everything with the invoice lock off",
            [&](OrderTest &t) {
                p.FaturaKilit = false;
                p.TumKilit = true;
                lockCustomer(t, "C");
            },
            tumMsg},
        {"nothing ticked", [&](OrderTest &t) { t.db->execute(QStringLiteral("UPDATE tb_sepet SET sp_onay = 0")); },
            kNothingTicked},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same state: the dealer, no lock, two ticked lines, and every
        // limit and lock off with known messages.
        dealer(QStringLiteral("120.01.001"));
        lockCustomer(*this, "");
        fillBasket(2);
        p.SiparisLimitAktif = false;
        p.SiparisLimitMesaj = limitMsg;
        p.KargoLimitTutar = 0;
        p.IsCokluSube = false;
        p.FaturaKilit = false;
        p.FaturaMesaj = faturaMsg;
        p.TumKilit = false;
        p.TumMesaj = tumMsg;
        prompter->clear();
        const qint64 before = orders();
        c.setup(*this);
        EXPECT_EQ(placement().actHemenSiparisExecute(), OrderOutcome::Refused);
        ASSERT_EQ(prompter->messages(), QStringList {c.expected});
        // Refusals are logged as kind 1, and a successful save as kind 0.
        EXPECT_EQ(prompter->log.front().kind, 1);
        // No refusal asks a question first.
        EXPECT_TRUE(prompter->questions().isEmpty());
        EXPECT_EQ(orders(), before);
    }
}

TEST_F(OrderTest, OrderLimitAppliesToDealersOnlyAndNotAtTheLimit)
{
    TProperties &p = Properties();
    p.SiparisLimitAktif = true;
    p.SiparisLimitMesaj = QStringLiteral("Limit altı");
    p.IsCokluSube = false;
    answerOrderInfo();

    // a salesman with a total below the limit orders
    salesman(QStringLiteral("120.01.001"));
    fillBasket(1);
    // The salesman's total is below the limit but the order is placed, so the limit is not applied
    // to a salesman.
    p.SiparisLimitTutar = grandTotal() + 0.01;
    EXPECT_EQ(placement().actHemenSiparisExecute(), OrderOutcome::Placed);

    // a dealer whose total equals the limit orders
    dealer(QStringLiteral("120.01.001"));
    fillBasket(1);
    // A total equal to the limit is not below it, so the order goes through.
    p.SiparisLimitTutar = grandTotal();
    EXPECT_EQ(placement().actHemenSiparisExecute(), OrderOutcome::Placed);
    EXPECT_FALSE(prompter->messages().contains(QStringLiteral("Limit altı")));
}

TEST_F(OrderTest, FreightLimitQuestionDecidesAndSendsTheFlag)
{
    TProperties &p = Properties();
    p.SiparisLimitAktif = false;
    p.IsCokluSube = false;
    p.KargoLimitMesaj = QStringLiteral("Kargo ücreti alıcıya aittir. Devam edilsin mi?");
    // Only customers with the freight-limit flag are asked the question.
    db->execute(QStringLiteral("UPDATE tb_carisabit SET IS_KARGOLIMIT = 1 WHERE CARI_KOD = '120.01.001'"));
    answerOrderInfo();
    fillBasket(1);
    // The total is 100 below the freight limit, so the question is asked.
    p.KargoLimitTutar = grandTotal() + 100;
    const qint64 before = orders();

    prompter->confirmAnswers = {false};
    EXPECT_EQ(placement().actHemenSiparisExecute(), OrderOutcome::Cancelled);
    EXPECT_EQ(prompter->questions(), QStringList {p.KargoLimitMesaj});
    EXPECT_EQ(orders(), before);

    prompter->confirmAnswers = {true};
    EXPECT_EQ(placement().actHemenSiparisExecute(), OrderOutcome::Placed);
    // Saying yes stores the freight flag ISNAKLIYE as 1 on the new order.
    EXPECT_EQ(count(QStringLiteral("SELECT ISNAKLIYE FROM tb_siparis ORDER BY siparis_no DESC LIMIT 1")), 1);

    // above the limit: no question, no freight
    prompter->clear();
    // The previous order emptied the ticked lines, so the basket is filled again before ordering
    // once more.
    fillBasket(1);
    p.KargoLimitTutar = grandTotal() - 1;
    EXPECT_EQ(placement().actHemenSiparisExecute(), OrderOutcome::Placed);
    EXPECT_TRUE(prompter->questions().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT ISNAKLIYE FROM tb_siparis ORDER BY siparis_no DESC LIMIT 1")), 0);
}

// The whole road through the action: the real dialog, the server order, the basket after it.
TEST_F(OrderTest, SuccessfulOrderMakesAWaitingOrderFromTheTickedLines)
{
    TProperties &p = Properties();
    p.SiparisLimitAktif = false;
    p.KargoLimitTutar = 0;
    p.IsCokluSube = false;
    p.BakiyeTakibi = true;
    const QStringList ticked = fillBasket(2, 1);
    const double total = grandTotal();
    ASSERT_GT(total, 0);
    note->setPlainText(QStringLiteral("Öğleden önce gelsin"));
    const qint64 before = orders();

    QString chosen;
    // Drives the real order-information dialog: the third shipping method and the second
    // balance-tracking entry. The chosen method is recorded so it can be compared with what is
    // stored.
    ModalWatcher driver([&](QWidget *modal) {
        auto *dlg = qobject_cast<TfrmSiparisBilgi *>(modal);
        ASSERT_TRUE(dlg);
        dlg->cmbSevkSekli->setCurrentIndex(2);
        chosen = dlg->SevkSekli();
        dlg->cmbBakiyeTakibi->setCurrentIndex(1);
        dlg->btnTamam->click();
    });
    w->actHemenSiparis->trigger();

    EXPECT_EQ(driver.seen, QStringList {QStringLiteral("frmSiparisBilgi")});
    ASSERT_EQ(prompter->messages(), QStringList {QStringLiteral("Sipariş Başarıyla Kaydedildi")});
    EXPECT_EQ(prompter->log.back().kind, 0);
    ASSERT_EQ(orders(), before + 1);
    const RecordSet o = db->open(QStringLiteral(
        "SELECT siparis_no, cari_kodu, onaylanmis, kilitli, genel_toplam, siparis_not, SEVKFIRMA, SEVKTIPI, gonderen_id,"
        " SUBE_KODU, DEPO_KODU, plasiyermi FROM tb_siparis ORDER BY siparis_no DESC LIMIT 1"));
    EXPECT_EQ(o.text(0, 1), QStringLiteral("120.01.001"));
    EXPECT_EQ(o.text(0, 2), QStringLiteral("H"));
    EXPECT_EQ(o.text(0, 3), QStringLiteral("H"));
    EXPECT_NEAR(o.real(0, 4), total, 0.005);
    EXPECT_EQ(o.text(0, 5), QStringLiteral("Öğleden önce gelsin"));
    EXPECT_FALSE(chosen.isEmpty());
    EXPECT_EQ(o.text(0, 6), chosen);
    // The second balance-tracking entry is stored as "BYOK".
    EXPECT_EQ(o.text(0, 7), QStringLiteral("BYOK"));
    EXPECT_EQ(o.text(0, 8), QStringLiteral("120.01.001"));
    // the single location of the settings
    EXPECT_EQ(o.text(0, 9), QStringLiteral("0"));
    EXPECT_EQ(o.integer(0, 10), 0);
    EXPECT_EQ(o.text(0, 11), QStringLiteral("H"));

    const RecordSet lines =
        db->open(QStringLiteral("SELECT stok_kodu FROM tb_siparisdetay WHERE siparis_no = :N ORDER BY sira"),
            {{QStringLiteral("N"), o.integer(0, 0)}});
    ASSERT_EQ(lines.recordCount(), 2);
    // Order lines follow sira and match the ticked codes in the order fillBasket wrote them.
    EXPECT_EQ(QStringList({lines.text(0, 0), lines.text(1, 0)}), ticked);
    // the unticked line stays in the basket, the note is cleared
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_sepet WHERE cari_kodu = '120.01.001'")), 1);
    EXPECT_TRUE(note->toPlainText().isEmpty());
}

TEST_F(OrderTest, BranchQuestionAndChosenLocationWithSeveralBranches)
{
    // The flag is set in the database and then reloaded, so placement sees several branches.
    db->execute(QStringLiteral("UPDATE tb_ayarlar SET IS_COKLUSUBE = 1"));
    loadSettings();
    TProperties &p = Properties();
    ASSERT_TRUE(p.IsCokluSube);
    p.SiparisLimitAktif = false;
    p.KargoLimitTutar = 0;
    auto *group = w->findChild<QGroupBox *>(QStringLiteral("rdoSevkiyatYeri"));
    ASSERT_TRUE(group);
    auto *ankara = group->findChild<QRadioButton *>(QStringLiteral("rdoSevkiyatYeri1"));
    ASSERT_TRUE(ankara);
    // The first branch option is picked, so the confirmation question names that branch.
    ankara->setChecked(true);
    answerOrderInfo();
    fillBasket(1);

    prompter->confirmAnswers = {false};
    EXPECT_EQ(placement().actHemenSiparisExecute(), OrderOutcome::Cancelled);
    EXPECT_EQ(prompter->questions(), QStringList {QStringLiteral("Sipariş ANKARA ŞUBE geçilecek eminmisiniz?")});

    prompter->confirmAnswers = {true};
    EXPECT_EQ(placement().actHemenSiparisExecute(), OrderOutcome::Placed);
    const RecordSet o =
        db->open(QStringLiteral("SELECT SUBE_KODU, DEPO_KODU FROM tb_siparis ORDER BY siparis_no DESC LIMIT 1"));
    // The chosen branch is stored as "1", and the warehouse as 1.
    EXPECT_EQ(o.text(0, 0), QStringLiteral("1"));
    EXPECT_EQ(o.integer(0, 1), 1);
}

TEST_F(OrderTest, ServerFailureIsReportedAndKeepsTheBasketAndNote)
{
    TProperties &p = Properties();
    p.SiparisLimitAktif = false;
    p.KargoLimitTutar = 0;
    p.IsCokluSube = false;
    fillBasket(2);
    note->setPlainText(QStringLiteral("not"));
    // another terminal empties the basket while the dialog is open
    placement().environment().askOrderInfo = [this](OrderInfo &info) {
        db->execute(QStringLiteral("UPDATE tb_sepet SET sp_onay = 0 WHERE cari_kodu = '120.01.001'"));
        info.sevkFirma = QStringLiteral("KARGO");
        return true;
    };
    const qint64 before = orders();
    EXPECT_EQ(placement().actHemenSiparisExecute(), OrderOutcome::Failed);
    EXPECT_EQ(prompter->messages(), QStringList {QStringLiteral("Sipariş Kaydedilemedi")});
    EXPECT_EQ(prompter->log.back().kind, 1);
    EXPECT_EQ(orders(), before);
    // Both lines are still in the basket, unticked.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_sepet WHERE cari_kodu = '120.01.001'")), 2);
    EXPECT_EQ(note->toPlainText(), QStringLiteral("not"));

    // cancelling the dialog ends quietly
    prompter->clear();
    placement().environment().askOrderInfo = [](OrderInfo &) { return false; };
    // Lines are ticked again so the only reason to stop is the dialog being cancelled.
    db->execute(QStringLiteral("UPDATE tb_sepet SET sp_onay = 1"));
    EXPECT_EQ(placement().actHemenSiparisExecute(), OrderOutcome::Cancelled);
    EXPECT_TRUE(prompter->messages().isEmpty());
}

TEST_F(OrderTest, DealerWhoMustPayFirstIsSentToThePosPage)
{
    const QString code = QStringLiteral("120.01.040");
    // POS_ZORUNLU is left as the demo data has it, so this customer must pay first. Only the lock
    // and freight flag are cleared.
    db->execute(QStringLiteral("UPDATE tb_carisabit SET CARI_DURUMU = '', IS_KARGOLIMIT = 0 WHERE CARI_KOD = :C"),
        {{QStringLiteral("C"), code}});
    TProperties &p = Properties();
    ASSERT_TRUE(p.SanalPos);
    p.SiparisLimitAktif = false;
    p.KargoLimitTutar = 0;
    p.IsCokluSube = false;
    dealer(code);
    fillBasket(2);
    note->setPlainText(QStringLiteral("Peşin"));
    const double total = grandTotal();
    const qint64 before = orders();

    // Runs once opening the address in the default browser and once in the POS page's embedded
    // browser.
    for (const bool external : {true, false}) {
        SCOPED_TRACE(external ? "external browser" : "no embedded browser");
        p.PosExternal = external;
        prompter->clear();
        w->ShowPage(w->tabSepet);
        // The order-information dialog must not be asked for on the payment route.
        placement().environment().askOrderInfo = [](OrderInfo &) -> bool {
            ADD_FAILURE() << "no order information on the payment path";
            return false;
        };
        EXPECT_EQ(placement().actHemenSiparisExecute(), OrderOutcome::Payment);

        const RecordSet req = db->open(QStringLiteral(
            "SELECT ODEMENO, CARI_KOD, TUTAR, SIPARIS_NOT, SEVKTIPI, SEVKFIRMA, GONDEREN_ID, PLASIYERMI FROM TB_ODEMEISTEK"
            " ORDER BY ODEMENO DESC LIMIT 1"));
        ASSERT_EQ(req.recordCount(), 1);
        EXPECT_EQ(req.text(0, 1), code);
        EXPECT_NEAR(req.real(0, 2), total, 0.005);
        EXPECT_EQ(req.text(0, 3), QStringLiteral("Peşin"));
        // A payment request has no shipping type or firm yet.
        EXPECT_TRUE(req.text(0, 4).isEmpty());
        EXPECT_TRUE(req.text(0, 5).isEmpty());
        EXPECT_EQ(req.text(0, 6), code);
        EXPECT_EQ(req.text(0, 7), QStringLiteral("H"));

        EXPECT_EQ(prompter->messages(), QStringList {QStringLiteral("Ödeme için Sanal pos'a yönlendiriliyorsunuz.")});
        QStringList urls;
        for (const auto &e : prompter->log)
            if (e.what == u"url")
                urls << e.text;
        // The POS page address is the configured base, then the fixed path, then the request
        // number ODEMENO.
        const QString address =
            p.SanalPosUrl + QStringLiteral("Home/IndexNewLite?SiparisOnNo=") + QString::number(req.integer(0, 0));
        // The default browser with PosExternal, else the POS page's embedded browser.
        auto *browser = w->findChild<BrowserView *>(QStringLiteral("WebBrowserPos"));
        ASSERT_TRUE(browser);
        EXPECT_EQ(urls, external ? QStringList {address} : QStringList());
        if (!external) {
            EXPECT_EQ(browser->url().toString(), address);
        }
        // Both routes switch the work area to the POS tab and its pos page.
        EXPECT_EQ(w->pgcWorkArea->currentWidget(), w->tabSanalPOS);
        EXPECT_EQ(w->pgcSanalPOS->currentWidget()->objectName(), QStringLiteral("tabPos"));
    }
    // no order, the basket and the note stay
    EXPECT_EQ(orders(), before);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tb_sepet WHERE cari_kodu = '120.01.040'")), 2);
    EXPECT_EQ(note->toPlainText(), QStringLiteral("Peşin"));
}

TEST(OrderAddress, PosAddressIsBuiltFromTheSetting)
{
    // The base is joined without adding a separator, so it has to end with "/".
    EXPECT_EQ(OrderPlacement::posAddress(QStringLiteral("https://pos.example.com/"), 42),
        QStringLiteral("https://pos.example.com/Home/IndexNewLite?SiparisOnNo=42"));
}

TEST_F(OrderTest, PaymentRequestRefusedByTheServerOpensNothing)
{
    dealer(QStringLiteral("999.99.999")); // unknown to the server: no request is made
    // Returns 0 when no request is created. In that case only a message is shown and no address is
    // opened.
    EXPECT_EQ(placement().payFirst(150, false), 0);
    EXPECT_EQ(prompter->messages(), QStringList {QStringLiteral("Ödeme isteği oluşturulamadı.")});
    for (const auto &e : prompter->log)
        EXPECT_NE(e.what, QStringLiteral("url"));
}
