/*
 * Tests the order approval queue in the sales-support tab against a fixed set of three orders. One
 * is waiting, one is locked with a lock reason, and one failed transfer with an error text.
 * Listing goes through the page's timer slot or its refresh button, and the fixture's TestPrompter
 * records every sound, desktop alert and message as a log entry. The tests count those entries to
 * check the announcement rules, drive the error dialog through a ModalWatcher, and check that the
 * check-box options are written per user.
 */
#include "OrderFixture.h"
#include "app/PropertiesStore.h"

#include "basket/TfrmHataAciklama.h"
#include "basket/TfrmSiparisBilgi.h"
#include "widgets/DataGrid.h"
#include "widgets/DataGridModel.h"
#include "widgets/DesktopAlert.h"
#include "widgets/WidgetPrompter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Counts how many logged prompter entries are of the given kind, for example "sound" or "alert".
int entries(const TestPrompter &p, const char *what)
{
    int n = 0;
    for (const auto &e : p.log)
        n += e.what == QLatin1String(what);
    return n;
}

QString screenDir()
{
    return qEnvironmentVariable("BAYI_SCREEN_DIR");
}

} // namespace

class ApprovalQueueTest : public OrderTest
{
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        // Gives the session a non-empty notification sound for the queue to play.
        sessionState().NotifySound = QByteArray("RIFF");
        // A queue of three known orders: one waiting, one locked, one failed.
        db->execute(QStringLiteral("DELETE FROM tb_siparisdetay"));
        db->execute(QStringLiteral("DELETE FROM tb_siparis"));
        addOrder(101, QStringLiteral("120.01.001"), QStringLiteral("H"), QStringLiteral("H"), 1250.5);
        addOrder(102, QStringLiteral("120.01.002"), QStringLiteral("E"), QStringLiteral("H"), 830);
        addOrder(103, QStringLiteral("120.01.003"), QStringLiteral("H"), QStringLiteral("X"), 4200.75,
            QStringLiteral("Netsis: cari kart kilitli, sipariş aktarılamadı."));
    }

    // Writes one order row with fixed shipping and condition fields. `kilitli` "E" marks it locked
    // and also fills the lock reason. `onay` is the stored approval state ("H" waiting, "X"
    // failed), and `hata` is the text the error dialog shows.
    void addOrder(int no, const QString &cari, const QString &kilitli, const QString &onay, double tutar,
        const QString &hata = QString())
    {
        db->execute(
            QStringLiteral("INSERT INTO tb_siparis (siparis_no, cari_kodu, tarih, plasiyermi, plasiyer_kodu,"
                           " terminal_no, gonderen_id, muhasebe_onay, kosul_kodu, siparis_not, genel_toplam,"
                           " SUBE_KODU, DEPO_KODU, SEVKTIPI, SEVKFIRMA, kilitli, kilit_aciklama, onaylanmis, HATAACK)"
                           " VALUES (:NO, :C, datetime('now', 'localtime'), 'H', '', 1, :C, 'H', 'A1', 'Acil', :T,"
                           " '0', 0, 'BVAR', 'ARAS KARGO', :K, :KA, :O, :H)"),
            {{QStringLiteral("NO"), no}, {QStringLiteral("C"), cari}, {QStringLiteral("T"), tutar},
                {QStringLiteral("K"), kilitli},
                {QStringLiteral("KA"), kilitli == u"E" ? QStringLiteral("Ödeme bekleniyor") : QString()},
                {QStringLiteral("O"), onay}, {QStringLiteral("H"), hata}});
    }

    // Reads a cell by field name from the record set behind the grid, not from the grid's display
    // text.
    QString cell(int row, const QString &field)
    {
        const RecordSet &rs = queue().grdSiparisOnay->recordSet();
        return rs.text(row, rs.columnIndex(field));
    }
    // Looks through every row. If no row holds the order, the current row is left as it was.
    void selectOrder(int no)
    {
        const RecordSet &rs = queue().grdSiparisOnay->recordSet();
        for (int r = 0; r < rs.recordCount(); ++r)
            if (rs.integer(r, rs.columnIndex(u"siparis_no")) == no)
                queue().grdSiparisOnay->setCurrentRow(r);
    }
    // Puts the user on the queue page with the application active. In that state a newly listed
    // order is not announced.
    void lookAtQueue()
    {
        w->show();
        ShowApprovalQueue(*w);
        sessionState().AppActive = true;
    }
};

TEST_F(ApprovalQueueTest, PageSitsInTheSalesSupportTabWithItsControls)
{
    QWidget *tab = w->pgcSatisDestek->findChild<QWidget *>(QStringLiteral("tabSiparisOnay"));
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->isAncestorOf(&queue()));
    // All three option boxes start ticked.
    for (const char *name : {"chkKilit", "chkMesaj", "chkSes"}) {
        auto *box = w->findChild<QCheckBox *>(QLatin1String(name));
        ASSERT_TRUE(box) << name;
        EXPECT_TRUE(box->isChecked()) << name;
    }
    EXPECT_EQ(queue().chkKilit->text(), QStringLiteral("Kilitliler Gelmesin"));
    EXPECT_EQ(queue().btnSiparisOnayYenile->text(), QStringLiteral("Yenile"));
    EXPECT_EQ(queue().HataGster1->text(), QStringLiteral("Hata  Göster"));
    QStringList captions;
    for (const GridColumn &c : queue().grdSiparisOnay->columns())
        captions << c.caption;
    EXPECT_EQ(captions,
        QStringList({QStringLiteral("Sebep"), QStringLiteral("Sipariş No"), QStringLiteral("Sevkiyat Yeri"),
            QStringLiteral("Sipariş Tarihi"), QStringLiteral("Bakiye Takip"), QStringLiteral("Sevk Firma"),
            QStringLiteral("Kilit"), QStringLiteral("Cari Kodu"), QStringLiteral("Koşul Kodu"),
            QStringLiteral("Plasiyer Kodu"), QStringLiteral("Muhasebe Onay"), QStringLiteral("Cari İsim"),
            QStringLiteral("İlçe"), QStringLiteral("İl"), QStringLiteral("Tutar"), QStringLiteral("Siparis Not"),
            QStringLiteral("İşlem Durumu")}));
    // The lock-reason column exists but is kept hidden.
    EXPECT_FALSE(queue().grdSiparisOnay->isColumnVisible(QStringLiteral("grdSiparisOnayKILIT_SEBEP")));
}

TEST_F(ApprovalQueueTest, TimerTickListsAndAnnouncesOnce)
{
    // through the window's timer
    // (one tick: single shot, waited for without a fixed time budget)
    w->tmrSiparisOnay->setSingleShot(true);
    w->tmrSiparisOnay->setInterval(1);
    w->tmrSiparisOnay->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return entries(*prompter, "sound") > 0; }, 10000));
    w->tmrSiparisOnay->stop();
    w->tmrSiparisOnay->setSingleShot(false);

    // "Kilitliler Gelmesin": the locked order 102 stays out
    DataGrid &grid = *queue().grdSiparisOnay;
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(cell(0, QStringLiteral("siparis_no")), QStringLiteral("101"));
    EXPECT_EQ(cell(1, QStringLiteral("siparis_no")), QStringLiteral("103"));
    // After listing, the last row (order 103) is current.
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(entries(*prompter, "sound"), 1);
    ASSERT_EQ(entries(*prompter, "alert"), 1);
    const RecordSet cari = db->open(QStringLiteral("SELECT CARI_ISIM FROM tb_carisabit WHERE CARI_KOD = '120.01.003'"));
    for (const auto &e : prompter->log) {
        if (e.what == u"alert") {
            // The alert names the listed row count and the customer code and name of the last
            // order.
            EXPECT_EQ(e.text, QStringLiteral("Uyari (2)\n120.01.003 ") + cari.text(0, 0));
        }
    }
    // 1250.5 + 4200.75 = 5451.25, shown with a dot for thousands and a comma for decimals. Locked
    // order 102 is left out of the sum.
    EXPECT_EQ(grid.footerText(QStringLiteral("grdSiparisOnaygenel_toplam")), QStringLiteral("5.451,25"));
    EXPECT_EQ(grid.footerValue(QStringLiteral("grdSiparisOnaysiparis_no")), 2);

    // everything with the box unticked; options switch sound and alert off
    queue().chkKilit->setChecked(false);
    queue().chkSes->setChecked(false);
    prompter->clear();
    queue().btnSiparisOnayYenile->click();
    // With locked orders included, all three rows come back. The message is still shown while
    // sound is off.
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(entries(*prompter, "sound"), 0);
    EXPECT_EQ(entries(*prompter, "alert"), 1);
    queue().chkMesaj->setChecked(false);
    prompter->clear();
    queue().tmrSiparisOnayTimer();
    // With both sound and message off, a tick logs nothing at all.
    EXPECT_TRUE(prompter->log.empty());
}

TEST_F(ApprovalQueueTest, NewOrderIsListedAndSilentWhileTheUserLooks)
{
    Properties().SiparisLimitAktif = false;
    Properties().KargoLimitTutar = 0;
    Properties().IsCokluSube = false;
    answerOrderInfo();
    fillBasket(1);
    // Places a real order through the placement action. It becomes order 104 in the queue, in
    // waiting state "H".
    ASSERT_EQ(placement().actHemenSiparisExecute(), OrderOutcome::Placed);

    lookAtQueue();
    prompter->clear();
    queue().tmrSiparisOnayTimer();
    // Locked order 102 is still filtered out, so the new order is the third row.
    ASSERT_EQ(queue().grdSiparisOnay->rowCount(), 3);
    EXPECT_EQ(cell(2, QStringLiteral("siparis_no")), QStringLiteral("104"));
    EXPECT_EQ(cell(2, QStringLiteral("ONAYLANMIS")), QStringLiteral("H"));
    EXPECT_TRUE(prompter->log.empty());

    // another page, or another application: announced
    w->ShowPage(w->tabArama);
    queue().tmrSiparisOnayTimer();
    EXPECT_EQ(entries(*prompter, "sound"), 1);
    ShowApprovalQueue(*w);
    // Back on the queue page but with the application inactive, the tick announces again.
    sessionState().AppActive = false;
    queue().tmrSiparisOnayTimer();
    EXPECT_EQ(entries(*prompter, "sound"), 2);
    EXPECT_EQ(entries(*prompter, "alert"), 2);
}

TEST_F(ApprovalQueueTest, HataGosterOnlyForFailedTransfersAndRetrySetsWaiting)
{
    // Locked orders are shown here so that 102 can be selected.
    queue().chkKilit->setChecked(false);
    lookAtQueue();
    queue().tmrSiparisOnayTimer();

    QString shown;
    bool retry = false;
    // Answers each modal error dialog. It records the error text and then clicks yes or no
    // depending on `retry`.
    ModalWatcher driver([&](QWidget *modal) {
        auto *dlg = qobject_cast<TfrmHataAciklama *>(modal);
        ASSERT_TRUE(dlg);
        shown = dlg->memoHata->toPlainText();
        (retry ? dlg->btnEvet : dlg->btnHayir)->click();
    });
    auto state = [this](int no) {
        return db
            ->open(
                QStringLiteral("SELECT onaylanmis FROM tb_siparis WHERE siparis_no = :N"), {{QStringLiteral("N"), no}})
            .text(0, 0);
    };

    // waiting and locked orders: nothing happens
    for (int no : {101, 102}) {
        // Neither the waiting order nor the locked order opens the dialog.
        selectOrder(no);
        queue().HataGster1->trigger();
    }
    EXPECT_TRUE(driver.seen.isEmpty());

    selectOrder(103);
    // The grid shows the failed state "X" as a label and not as the raw code.
    EXPECT_EQ(queue().grdSiparisOnay->model()->data(
                  queue().grdSiparisOnay->model()->index(queue().grdSiparisOnay->currentRow(),
                      queue().grdSiparisOnay->columnIndex(QStringLiteral("grdSiparisOnayONAYLANMIS")))),
        QStringLiteral("Hata Aktarılamadı"));
    queue().HataGster1->trigger();
    EXPECT_EQ(driver.seen, QStringList {QStringLiteral("frmHataAciklama")});
    EXPECT_EQ(shown, QStringLiteral("Netsis: cari kart kilitli, sipariş aktarılamadı."));
    // Answering no leaves the order in failed state.
    EXPECT_EQ(state(103), QStringLiteral("X"));

    // Answering yes puts the order back to waiting "H". The change shows both in the database and
    // in the refreshed grid row.
    retry = true;
    selectOrder(103);
    queue().HataGster1->trigger();
    EXPECT_EQ(driver.seen.size(), 2);
    EXPECT_EQ(state(103), QStringLiteral("H"));
    EXPECT_EQ(cell(2, QStringLiteral("ONAYLANMIS")), QStringLiteral("H"));
}

TEST_F(ApprovalQueueTest, AlertClickOpensTheQueue)
{
    // with the real prompter the click of an alert leads to the page
    std::unique_ptr<Prompter> previous = installPrompter(std::make_unique<WidgetPrompter>());
    auto other = std::make_unique<QuietMainWindow>();
    ProgramOptions options;
    options.db = [this]() -> Db & { return *db; };
    composeProgram(*other, options);
    other->ShowPage(other->tabArama);
    // Starts from another work page and another sales-support tab, so the click has to move both.
    other->pgcSatisDestek->setCurrentIndex(2);
    emit static_cast<WidgetPrompter &>(::prompter()).desktopAlertClicked(QStringLiteral("Uyari (1)"), QString());
    EXPECT_EQ(other->pgcWorkArea->currentWidget(), other->tabSatisDestek);
    EXPECT_EQ(other->pgcSatisDestek->currentWidget()->objectName(), QStringLiteral("tabSiparisOnay"));
    // This window is destroyed while the widget prompter is still installed. The test prompter is
    // restored afterwards for the tests that follow.
    other.reset();
    installPrompter(std::move(previous));
}

TEST_F(OrderTest, OrderInfoDialogNeedsAShippingMethod)
{
    Properties().BakiyeTakibi = false;
    TfrmSiparisBilgi dlg(*db);
    // The third argument controls the balance-tracking group. It is hidden here, and BakiyeTakibi
    // then returns an empty string.
    dlg.FormShow(QStringLiteral("120.01.001"), false, false);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Sipariş Bilgi"));
    EXPECT_FALSE(dlg.grpBakiyeTakibi->isVisible());
    EXPECT_EQ(dlg.BakiyeTakibi(), QString());
    ASSERT_TRUE(dlg.hasMethods());
    EXPECT_FALSE(dlg.cmbSevkSekli->isEditable());
    EXPECT_EQ(dlg.cmbSevkSekli->currentIndex(), 0);

    // the first row is "no choice"
    dlg.btnTamam->click();
    EXPECT_EQ(prompter->messages(), QStringList {QStringLiteral("Lüften Sevk Şeklini seçiniz...")});
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);

    // The same method list the dialog loads. Column 0 is the shipping method, column 1 the detail
    // and column 2 the description.
    const RecordSet methods = db->open(QStringLiteral("EXEC ap_CariSepetSevkTipiGetir :CARIKOD,:TIP"),
        {{QStringLiteral("CARIKOD"), QStringLiteral("120.01.001")}, {QStringLiteral("TIP"), false}});
    dlg.cmbSevkSekli->setCurrentIndex(1);
    EXPECT_EQ(dlg.txtAciklama->text(), methods.text(1, 2));
    EXPECT_EQ(dlg.txtDetay->toPlainText(), methods.text(1, 1));
    dlg.btnTamam->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.SevkSekli(), methods.text(1, 0));

    // balance tracking shown with its default
    TfrmSiparisBilgi withBalance(*db);
    withBalance.FormShow(QStringLiteral("120.01.001"), false, true);
    withBalance.show();
    EXPECT_TRUE(withBalance.grpBakiyeTakibi->isVisible());
    // With the group shown, balance tracking defaults to "BVAR".
    EXPECT_EQ(withBalance.BakiyeTakibi(), QStringLiteral("BVAR"));

    // without methods the shipping method is typed in
    db->execute(QStringLiteral("UPDATE TB_SEVKTIPI SET AKTIF = 0"));
    prompter->clear();
    TfrmSiparisBilgi free(*db);
    free.FormShow(QStringLiteral("120.01.001"), false, false);
    free.show();
    EXPECT_TRUE(free.cmbSevkSekli->isEditable());
    free.btnTamam->click();
    EXPECT_EQ(prompter->messages(), QStringList {QStringLiteral("Lüften Sevk Şeklini seçiniz...")});
    free.cmbSevkSekli->setEditText(QStringLiteral("Kendi aracımızla"));
    free.btnTamam->click();
    EXPECT_EQ(free.result(), QDialog::Accepted);
    EXPECT_EQ(free.SevkSekli(), QStringLiteral("Kendi aracımızla"));
}

// Renders the screens for a look (BAYI_SCREEN_DIR set).
TEST_F(ApprovalQueueTest, Screens)
{
    const QString out = screenDir();
    if (out.isEmpty())
        GTEST_SKIP() << "BAYI_SCREEN_DIR not set";
    QDir().mkpath(out);

    TfrmSiparisBilgi dlg(*db);
    dlg.FormShow(QStringLiteral("120.01.001"), false, true);
    dlg.cmbSevkSekli->setCurrentIndex(2);
    dlg.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg.grab().save(out + QStringLiteral("/order-siparisbilgi.png")));

    // Two more waiting orders fill the queue picture. With locks included the grid lists orders
    // 101 to 105, so row 4 is order 105.
    addOrder(104, QStringLiteral("120.01.019"), QStringLiteral("H"), QStringLiteral("H"), 15320);
    addOrder(105, QStringLiteral("120.01.020"), QStringLiteral("H"), QStringLiteral("H"), 960.4);
    queue().chkKilit->setChecked(false);
    w->resize(1400, 800);
    lookAtQueue();
    queue().tmrSiparisOnayTimer();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->grab().save(out + QStringLiteral("/order-approval-queue.png")));

    // Built directly with the failed order's number and text, not opened from the queue.
    TfrmHataAciklama hata(*db, 103, QStringLiteral("Netsis: cari kart kilitli, sipariş aktarılamadı."));
    hata.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(hata.grab().save(out + QStringLiteral("/order-hataaciklama.png")));

    DesktopAlert alert(
        QStringLiteral("Uyari (5)"), QStringLiteral("120.01.020 ") + cell(4, QStringLiteral("cari_isim")));
    alert.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(alert.grab().save(out + QStringLiteral("/order-desktop-alert.png")));
}

// The queue's check boxes are kept per user: a new window of the same user
// finds them as they were left.
TEST_F(ApprovalQueueTest, OptionBoxesSurviveARestart)
{
    queue().chkKilit->setChecked(false);
    queue().chkSes->setChecked(false);
    queue().chkMesaj->setChecked(true);
    // The options are written out before the window is destroyed. A new window and composition
    // must then read them back for the same user.
    w->propertiesStore().save();
    w.reset();

    w = std::make_unique<QuietMainWindow>();
    compose();
    EXPECT_FALSE(queue().chkKilit->isChecked());
    EXPECT_FALSE(queue().chkSes->isChecked());
    EXPECT_TRUE(queue().chkMesaj->isChecked());
}
