/*
 * Tests the basket page through its own controls and the main window's actions. Each test writes
 * tb_sepet rows directly, opens or reopens the page, acts, and then checks both the stored rows
 * and what the page shows. SetUp builds the program on the fixture's connection, with recording
 * objects for basket entry, pictures and order follow-up, so calls into those parts can be
 * checked. Totals are compared with the outputs of the ap_Sepet procedure called with the same
 * session values. The helpers find a line's grid row by its key, flip a tick the way a click does,
 * and read a line's stored tick.
 */
#include "BasketFixture.h"

#include "RecordingSeams.h"
#include "app/Program.h"
#include "basket/BasketPage.h"
#include "basket/TfrmSepetCariDegistirme.h"
#include "catalogue/SearchPage.h"
#include "dialogs/TBaseRehberForm.h"
#include "widgets/DataGrid.h"
#include "widgets/DataGridModel.h"
#include "widgets/RecordSetModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

class BasketPageTest : public BasketTest
{
protected:
    void SetUp() override
    {
        BasketTest::SetUp();
        appState().SessionActive = true;
        ProgramOptions options;
        // The program uses the same EmbeddedDb the test writes through, so lines added with
        // addLine are visible to the page after a reopen.
        options.db = [this]() -> Db & { return *db; };
        options.replace.basketEntry = &entry;
        options.replace.pictures = &pictures;
        options.replace.orders = &orders;
        program = &composeProgram(*w, options);
        page = program->basketPage;
        ASSERT_NE(page, nullptr);
        // Makes the page treat the program as active in every test.
        page->hooks.programAktifMi = [] { return true; };
    }

    // The basket procedure's outputs for the session and a scope.
    struct Totals
    {
        // `isk` holds the procedure's TOPLAMISK output.
        double brut, isk, kdv;
    };
    // Calls ap_Sepet with the current session user's customer, salesman and terminal values.
    // `tumu` chooses the whole basket or only the user's part, matching the page's scope.
    Totals serverTotals(bool tumu)
    {
        const TProgramUser &u = ProgramUser();
        ProcParams p;
        p.addIn(QStringLiteral("@CARIKOD"), u.CariKodu)
            .addIn(QStringLiteral("@PLASIYERMI"), u.Plasiyermi)
            .addIn(QStringLiteral("@PLASIYERKODU"), u.PlasiyerKodu)
            .addIn(QStringLiteral("@TERMINALNO"), u.TerninalNo)
            .addIn(QStringLiteral("@TUMU"), tumu)
            .addOut(QStringLiteral("@BRUTTUTAR"), QMetaType::Double)
            .addOut(QStringLiteral("@SATIRISK"), QMetaType::Double)
            .addOut(QStringLiteral("@TOPLAMISK"), QMetaType::Double)
            .addOut(QStringLiteral("@KDV"), QMetaType::Double);
        db->callProc(QStringLiteral("ap_Sepet"), p, 90);
        return {p.value(u"BRUTTUTAR").toDouble(), p.value(u"TOPLAMISK").toDouble(), p.value(u"KDV").toDouble()};
    }
    // Returns 1 for a ticked line and 0 for an unticked one, read straight from the table and not
    // from the grid.
    int ticked(int key)
    {
        return db->open(QStringLiteral("SELECT sp_onay FROM tb_sepet WHERE inckeyno=:K"), {{QStringLiteral("K"), key}})
            .integer(0, 0);
    }
    // Unticks a line in the grid as a click on its check box does.
    void toggle(int row)
    {
        DataGrid *g = page->GridSepet;
        const int col = g->columnIndex(QStringLiteral("grdv_spt_onay"));
        const QModelIndex idx = g->view()->model()->index(row, col);
        // Flips the current check state, so calling it twice on a row restores that row's tick.
        const bool on = idx.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        g->view()->model()->setData(idx, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    // Returns -1 when the key is not in the grid, which tests use to confirm a deleted line has
    // gone from the page.
    int rowOf(int key) const
    {
        const RecordSet &rs = page->GridSepet->recordSet();
        for (int r = 0; r < rs.recordCount(); ++r)
            if (rs.integer(r, rs.col(u"INCKEYNO")) == key)
                return r;
        return -1;
    }

    BasketPage *page = nullptr;
    Program *program = nullptr;
    RecordingBasketEntry entry;
    RecordingPictureViewer pictures;
    RecordingOrderFollowUp orders;
};

TEST_F(BasketPageTest, PageSitsInTheBasketTabWithItsControls)
{
    EXPECT_EQ(page->parentWidget(), w->tabSepet);
    // Streaming the name into the failure message shows which control is missing.
    for (const char *name : {"chkSepetOnay", "rdoSepet", "GridSepet", "grdSepetView", "edtNot", "numBrutTutar",
             "numIskonto", "numAraToplam", "numKDV", "numGenelToplam", "numSatirIskTutar", "btnHemenGonder",
             "btnSepetSil", "rdoSevkiyatYeri", "pnlCari"})
        EXPECT_NE(w->findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(page->btnHemenGonder->text(), u"Sipariş Gönder");
    // A new page shows the whole basket with the tick-all box checked.
    EXPECT_TRUE(page->scopeAll());
    EXPECT_TRUE(page->chkSepetOnay->isChecked());
    EXPECT_EQ(page->GridSepet->columns().front().name, u"grdv_spt_onay");
    EXPECT_FALSE(page->GridSepet->isColumnVisible(QStringLiteral("Grdv_Spt_Bakiye")));
    EXPECT_FALSE(page->GridSepet->view()->isSortingEnabled());
    EXPECT_FALSE(page->GridSepet->view()->horizontalHeader()->sectionsMovable());

    // "Sipariş Gönder" runs the main window's order action.
    int orders = 0;
    QObject::connect(w->actHemenSiparis, &QAction::triggered, [&] { ++orders; });
    page->btnHemenGonder->click();
    EXPECT_EQ(orders, 1);
    // The button follows the action's enabled state, not only its trigger.
    w->actHemenSiparis->setEnabled(false);
    EXPECT_FALSE(page->btnHemenGonder->isEnabled());
}

TEST_F(BasketPageTest, TotalsAreTheBasketProceduresOutputs)
{
    w->ShowPage(w->tabSepet);
    EXPECT_EQ(page->rowCount(), 0);
    for (const char *t : {"numBrutTutar", "numIskonto", "numAraToplam", "numKDV", "numGenelToplam"})
        EXPECT_EQ(page->total(QLatin1String(t)), 0) << t;

    // Adds products 20 to 23 with quantities 1 to 4, all ticked.
    for (int i = 0; i < 4; ++i)
        addLine(product(20 + i), i + 1);
    addLine(product(24), 2, QStringLiteral("H"), {}, 1, 0); // not ticked
    // The lines were written after the page opened, so a reopen is needed to see them.
    page->reopen();
    const Totals t = serverTotals(true);
    ASSERT_GT(t.brut, 0);
    EXPECT_EQ(page->rowCount(), 5);
    EXPECT_DOUBLE_EQ(page->total(QStringLiteral("numBrutTutar")), t.brut);
    EXPECT_DOUBLE_EQ(page->total(QStringLiteral("numIskonto")), t.isk);
    // The subtotal is gross minus discount, and the grand total adds VAT to that.
    EXPECT_DOUBLE_EQ(page->total(QStringLiteral("numAraToplam")), t.brut - t.isk);
    EXPECT_DOUBLE_EQ(page->total(QStringLiteral("numKDV")), t.kdv);
    EXPECT_DOUBLE_EQ(page->total(QStringLiteral("numGenelToplam")), t.brut - t.isk + t.kdv);
    // Both footers count the unticked line too: 5 rows and a quantity of 1+2+3+4+2 = 12.
    EXPECT_EQ(page->GridSepet->footerValue(QStringLiteral("grdv_Spt_StokKodu")), 5);
    EXPECT_EQ(page->GridSepet->footerValue(QStringLiteral("Grdv_Spt_Miktar")), 1 + 2 + 3 + 4 + 2);
}

TEST_F(BasketPageTest, TicksArePostedOnMovingAndOnLeavingTheTab)
{
    const int a = addLine(product(30), 1);
    const int b = addLine(product(31), 1);
    w->ShowPage(w->tabSepet);
    const double before = page->total(QStringLiteral("numGenelToplam"));

    page->GridSepet->setCurrentRow(rowOf(a));
    toggle(rowOf(a));
    // A toggle changes only the grid. The stored tick is written when the current row moves.
    EXPECT_EQ(ticked(a), 1); // not yet posted
    page->GridSepet->setCurrentRow(rowOf(b));
    // The stored tick is checked only after pending events have run.
    QApplication::processEvents();
    EXPECT_EQ(ticked(a), 0);
    EXPECT_LT(page->total(QStringLiteral("numGenelToplam")), before);
    // The reopen that follows the post keeps the current row on the line that was moved to.
    EXPECT_EQ(page->GridSepet->currentRow(), rowOf(b)); // the row is kept over the reopen

    toggle(rowOf(b));
    // Leaving the tab posts line b's pending tick. With both lines unticked, the grand total
    // becomes 0.
    w->ShowPage(w->tabArama);
    EXPECT_EQ(ticked(b), 0);
    EXPECT_EQ(page->total(QStringLiteral("numGenelToplam")), 0);

    // Ticks pending when another command reopens the basket are not lost.
    w->ShowPage(w->tabSepet);
    toggle(rowOf(a));
    // A reopen from another command posts line a's pending tick first, so the tick is not lost.
    page->rdoSepetClick();
    EXPECT_EQ(ticked(a), 1);
}

TEST_F(BasketPageTest, TickAllAndScopes)
{
    const int own = addLine(product(40), 1);
    // Terminal 2 puts this line outside the user's scope, which covers only terminal 1.
    const int other = addLine(product(41), 1, QStringLiteral("H"), {}, 2); // another terminal
    w->ShowPage(w->tabSepet);
    EXPECT_EQ(page->rowCount(), 2);

    page->rdoKullaniciSepeti->click();
    EXPECT_FALSE(page->scopeAll());
    EXPECT_EQ(page->rowCount(), 1);

    // In the user's scope the click changes only terminal 1's line, as the two ticked() checks
    // show.
    page->chkSepetOnay->click(); // untick all of the user's part
    EXPECT_EQ(page->chkSepetOnay->text(), u"Tümünü Boşalt");
    EXPECT_EQ(ticked(own), 0);
    EXPECT_EQ(ticked(other), 1);
    EXPECT_EQ(page->total(QStringLiteral("numGenelToplam")), 0);

    page->rdoTumSepet->click();
    EXPECT_EQ(page->rowCount(), 2);
    // In the whole scope the first click ticks every line and the next one unticks every line,
    // across both terminals.
    page->chkSepetOnay->click(); // tick the whole basket
    EXPECT_EQ(page->chkSepetOnay->text(), u"Tümünü Seç");
    EXPECT_EQ(ticked(own), 1);
    page->chkSepetOnay->click();
    EXPECT_EQ(ticked(own), 0);
    EXPECT_EQ(ticked(other), 0);
}

TEST_F(BasketPageTest, DeleteAllAndOneLineAskFirst)
{
    const int own = addLine(product(50), 1);
    addLine(product(51), 1, QStringLiteral("H"), {}, 2);
    const int third = addLine(product(52), 3);
    w->ShowPage(w->tabSepet);

    page->GridSepet->setCurrentRow(rowOf(own));
    // A refused confirmation deletes nothing, but the question is still recorded.
    prompter->confirmAnswers = {false};
    page->SattrSil1Click();
    EXPECT_EQ(prompter->questions(), QStringList {QStringLiteral("Satır silinecek eminmisiniz...")});
    EXPECT_EQ(basketRows(), 3);
    prompter->confirmAnswers = {true};
    page->SattrSil1Click();
    EXPECT_EQ(basketRows(), 2);
    EXPECT_EQ(page->rowCount(), 2);
    EXPECT_EQ(rowOf(own), -1);

    // The user's scope deletes only this terminal's lines.
    page->rdoKullaniciSepeti->click();
    prompter->clear();
    prompter->confirmAnswers = {false};
    // The main window's action and the page's button reach the same confirmation, so both are
    // tested against one answer queue.
    w->actSepetSil->trigger();
    EXPECT_EQ(prompter->questions(), QStringList {QStringLiteral("Sepet silinecektir,Eminmisiniz?")});
    EXPECT_EQ(basketRows(), 2);
    prompter->confirmAnswers = {true};
    page->btnSepetSil->click();
    // Only the terminal 2 line is left, so the line from product 52 (`third`) on terminal 1 was
    // deleted with the rest of the user's part.
    EXPECT_EQ(basketRows(), 1);
    EXPECT_EQ(line(product(52)).recordCount(), 0);
    EXPECT_EQ(page->rowCount(), 0);
    EXPECT_EQ(page->total(QStringLiteral("numGenelToplam")), 0);
    Q_UNUSED(third);

    // An empty basket asks nothing.
    prompter->clear();
    // The user's scope shows no rows, so no question is asked even though the terminal 2 line is
    // still stored.
    page->actSepetSilExecute();
    EXPECT_TRUE(prompter->questions().isEmpty());
}

TEST_F(BasketPageTest, ChangeLineAndDoubleClicks)
{
    const int key = addLine(product(60), 2);
    w->ShowPage(w->tabSepet);
    const QStringList &added = entry.codes;

    // Sends the current line's stock code to basket entry.
    page->MiktarDeitir1Click();
    EXPECT_EQ(added, QStringList {product(60)});

    // Picture and equivalent cells of a line without either do nothing.
    db->execute(QStringLiteral("UPDATE tb_sepet SET sp_onay=1 WHERE inckeyno=:K"), {{QStringLiteral("K"), key}});
    const RecordSet &rs = page->GridSepet->recordSet();
    const int row = rowOf(key);
    // The picture and equivalent cells are double-clicked only when the row has neither. Otherwise
    // those clicks are skipped, and the checks below still hold.
    if (rs.integer(row, rs.col(u"IMG")) == 0)
        page->grdSepetViewCellDblClick(row, QStringLiteral("grdSepetViewResim"));
    if (rs.integer(row, rs.col(u"muadil")) == 0)
        page->grdSepetViewCellDblClick(row, QStringLiteral("grdv_spt_Muadil"));
    EXPECT_EQ(added.size(), 1);
    EXPECT_TRUE(pictures.calls.isEmpty());
    EXPECT_TRUE(orders.calls.isEmpty());

    // The name cell opens basket entry, and the recorded call carries the "sepet:" prefix before
    // the code.
    page->grdSepetViewCellDblClick(row, QStringLiteral("Grdv_Spt_StokAdi"));
    EXPECT_EQ(added.size(), 2);
    EXPECT_EQ(entry.calls.last(), QStringLiteral("sepet:") + product(60));
}

TEST_F(BasketPageTest, PicturesStepThroughTheBasket)
{
    const int first = addLine(product(61), 1);
    addLine(product(62), 1);
    // A TBLEVRAK row per code makes the page's IMG column read "1" for these lines.
    for (const QString &code : {product(61), product(62)})
        db->execute(
            QStringLiteral("INSERT INTO TBLEVRAK (KOD, DOSYAADI) VALUES (:K, 'a.png')"), {{QStringLiteral("K"), code}});
    w->ShowPage(w->tabSepet);
    const int row = rowOf(first);
    ASSERT_GE(row, 0);
    ASSERT_EQ(page->GridSepet->recordSet().text(row, page->GridSepet->recordSet().col(u"IMG")).trimmed(), u"1");
    page->grdSepetViewCellDblClick(row, QStringLiteral("grdSepetViewResim"));
    EXPECT_EQ(pictures.calls, QStringList {product(61)});
    // The viewer steps through the basket's grid.
    EXPECT_EQ(pictures.lastList, page->GridSepet);
}

TEST_F(BasketPageTest, MoveTickedLinesToAnotherCustomer)
{
    salesman();
    // The target is the first customer whose code differs from the dealer's.
    const QString target = db->open(QStringLiteral("SELECT CARI_KOD FROM tb_carisabit WHERE CARI_KOD<>:C"
                                                   " ORDER BY CARI_KOD LIMIT 1"),
                                 {{QStringLiteral("C"), QString::fromLatin1(kDealer)}})
                               .text(0, 0);
    addLine(product(70), 1, QStringLiteral("E"), QStringLiteral("PLS01"));
    // The unticked line must stay with the dealer after the transfer.
    addLine(product(71), 1, QStringLiteral("E"), QStringLiteral("PLS01"), 1, 0); // not ticked
    w->ShowPage(w->tabSepet);

    QStringList lookups;
    page->hooks.cariLookup = [&] {
        lookups << QStringLiteral("rbCari");
        return target;
    };
    int step = 0;
    // The hook lets the test drive the dialog directly and return its result to the page.
    page->hooks.runCariDegistirme = [&](TfrmSepetCariDegistirme &dlg) {
        EXPECT_EQ(dlg.fCariKod, QString::fromLatin1(kDealer));
        // True because the page's scope is the whole basket when the dialog opens.
        EXPECT_TRUE(dlg.fTumSepet);
        dlg.show();
        // The same customer is refused.
        dlg.txtyeniCariKod->setText(QString::fromLatin1(kDealer));
        dlg.btnDegistirClick();
        EXPECT_EQ(prompter->messages(), QStringList {QStringLiteral("Yeni cari Kod girmelisiniz.")});
        EXPECT_FALSE(dlg.txtyeniCariKodExit() && dlg.txtyeniCariisim->text().isEmpty());
        // An unknown code keeps the focus in the box.
        dlg.txtyeniCariKod->setText(QStringLiteral("YOK.999"));
        // An unknown code makes the exit check return false, which keeps the focus in the box.
        EXPECT_FALSE(dlg.txtyeniCariKodExit());
        // The lookup button goes through the page's cariLookup hook. The hook records one call and
        // returns the target.
        dlg.btnRehberClick();
        EXPECT_EQ(dlg.txtyeniCariKod->text(), target);
        EXPECT_FALSE(dlg.txtyeniCariisim->text().isEmpty());
        // Accepts the transfer question asked by the change button.
        prompter->confirmAnswers = {true};
        dlg.btnDegistirClick();
        step = dlg.result();
        return dlg.result();
    };
    page->mmSeciliurunleriFarkliCariyeaktarClick();
    EXPECT_EQ(step, int(QDialog::Accepted));
    EXPECT_EQ(lookups, QStringList {QStringLiteral("rbCari")});
    EXPECT_EQ(prompter->questions(),
        QStringList {QStringLiteral("Seçili ürünleri seçilen Cariye aktarılacak eminmisiniz !!...")});
    // Only the ticked line moved to the target customer, so the dealer's page now shows one row.
    EXPECT_EQ(line(product(70), target).recordCount(), 1);
    EXPECT_EQ(line(product(71)).recordCount(), 1);
    EXPECT_EQ(page->rowCount(), 1);
}

TEST_F(BasketPageTest, ShortcutsOpenTheirLookupsForTheRightUsers)
{
    QList<AcikSepetRehber> opened;
    QStringList loaded;
    page->hooks.openBasketLookup = [&](AcikSepetRehber k) {
        opened << k;
        return QStringLiteral("120.01.002");
    };
    page->hooks.loadCustomer = [&](const QString &c) { loaded << c; };
    auto pressAll = [&] {
        w->ackSepetSecim->trigger();
        w->ackTumSepetSecim->trigger();
        w->ackMusteriSepetSecim->trigger();
    };

    // The dealer login opens no lookup from any of the three shortcuts.
    pressAll(); // dealer: none
    EXPECT_TRUE(opened.isEmpty());

    salesman(1);
    pressAll();
    // With type 1, the whole-basket shortcut opens nothing. The other two shortcuts each load the
    // returned customer.
    EXPECT_EQ(opened, (QList<AcikSepetRehber> {AcikSepetRehber::Plasiyer, AcikSepetRehber::Musteri}));
    EXPECT_EQ(loaded, (QStringList {QStringLiteral("120.01.002"), QStringLiteral("120.01.002")}));

    opened.clear();
    salesman(2);
    // With type 2, the whole-basket shortcut opens the Tum lookup.
    w->ackTumSepetSecim->trigger();
    EXPECT_EQ(opened, QList<AcikSepetRehber> {AcikSepetRehber::Tum});

    // Nothing chosen: no customer is loaded.
    loaded.clear();
    // An empty choice skips loading.
    page->hooks.openBasketLookup = [](AcikSepetRehber) { return QString(); };
    w->ackSepetSecim->trigger();
    EXPECT_TRUE(loaded.isEmpty());

    EXPECT_EQ(w->ackSepetSecim->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    EXPECT_EQ(w->ackTumSepetSecim->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(w->ackMusteriSepetSecim->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
}

TEST_F(BasketPageTest, BasketSeamCountsTheWholeBasketAndReopens)
{
    addLine(product(80), 1);
    addLine(product(81), 1, QStringLiteral("H"), {}, 3);
    // countAll counts both terminals even with the user's scope set, and it switches the page back
    // to the whole basket.
    page->setScopeAll(false);
    BasketView &basket = *program->seams().basket;
    EXPECT_EQ(basket.countAll(), 2);
    EXPECT_TRUE(page->scopeAll());

    addLine(product(82), 1);
    // The seam's reopen reads the line added after the count.
    basket.reopen();
    EXPECT_EQ(page->rowCount(), 3);
}

TEST_F(BasketPageTest, MenuItemsFollowTheUser)
{
    salesman(2);
    // sessionStarted sets visibility from the current login, so it is called again after each
    // login change.
    page->sessionStarted();
    EXPECT_TRUE(page->mmSeciliurunleriFarkliCariyeaktar->isVisible());
    EXPECT_TRUE(page->mnItemSepet_Excel->isVisible());
    EXPECT_TRUE(page->GridSepet->isColumnVisible(QStringLiteral("grdv_spt_CepIsk")));
    dealer();
    page->sessionStarted();
    EXPECT_FALSE(page->mmSeciliurunleriFarkliCariyeaktar->isVisible());
    EXPECT_FALSE(page->mnItemSepet_Excel->isVisible());
    EXPECT_FALSE(page->GridSepet->isColumnVisible(QStringLiteral("grdv_spt_CepIsk")));
}

// The installed lookups themselves: the salesman's open baskets are only his
// customers', and the chosen customer becomes the session's customer.
TEST_F(BasketPageTest, SalesmanShortcutListsOwnOpenBasketsAndLoadsTheChoice)
{
    salesman(1);
    // `own` is a customer of salesman PLS01 other than the dealer. `other` belongs to a different
    // salesman.
    const RecordSet own = db->open(QStringLiteral("SELECT CARI_KOD FROM tb_carisabit WHERE PLASIYER_KODU='PLS01'"
                                                  " AND CARI_KOD<>:C ORDER BY CARI_KOD LIMIT 1"),
        {{QStringLiteral("C"), QString::fromLatin1(kDealer)}});
    const RecordSet other = db->open(QStringLiteral("SELECT CARI_KOD FROM tb_carisabit WHERE PLASIYER_KODU<>'PLS01'"
                                                    " ORDER BY CARI_KOD LIMIT 1"));
    ASSERT_FALSE(own.isEmpty());
    ASSERT_FALSE(other.isEmpty());
    const QString mine = own.text(0, 0);
    const QString foreign = other.text(0, 0);
    addLine(product(90), 1, QStringLiteral("E"), QStringLiteral("PLS01"), 1, 1, mine);
    addLine(product(91), 1, QStringLiteral("H"), {}, 1, 1, foreign);

    QString title;
    QStringList listed;
    QTimer driver;
    driver.setInterval(10);
    // Triggering the shortcut blocks in the modal lookup, so a timer polls every 10 ms for it. It
    // then searches, records each returned code, selects `mine` and confirms.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto *lookup = qobject_cast<TBaseRehberForm *>(QApplication::activeModalWidget());
        if (!lookup)
            return;
        title = lookup->windowTitle();
        lookup->btnBulClick();
        const RecordSet &rs = lookup->model()->recordSet();
        for (int r = 0; r < rs.recordCount(); ++r) {
            listed << rs.text(r, rs.col(lookup->ReturnField));
            if (listed.last() == mine)
                lookup->grid()->setCurrentIndex(lookup->grid()->model()->index(r, 0));
        }
        lookup->btnEvetClick();
    });
    driver.start();
    w->ackSepetSecim->trigger();
    driver.stop();

    EXPECT_EQ(title, u"Plasiyer Açık Sepet Rehberi");
    EXPECT_TRUE(listed.contains(mine));
    EXPECT_FALSE(listed.contains(foreign));
    // The chosen customer becomes the session's customer.
    EXPECT_EQ(ProgramUser().CariKodu, mine);
}

TEST_F(BasketPageTest, CellHintsAndColours)
{
    const int key = addLine(product(95), 1);
    // Depot 0 gets a balance of 500 against a minimum of 1, which makes stok_durum read "1VAR".
    db->execute(QStringLiteral("UPDATE TB_STOKDEPO SET BAKIYE=500, ASGARI_MIKTAR=1 WHERE STOK_KODU=:S AND DEPO_KODU=0"),
        {{QStringLiteral("S"), product(95)}});
    w->ShowPage(w->tabSepet);
    DataGrid *g = page->GridSepet;
    const int row = rowOf(key);
    const RecordSet &rs = g->recordSet();
    QAbstractItemModel *m = g->view()->model();
    auto cell = [&](const char *column) { return m->index(row, g->columnIndex(QLatin1String(column))); };

    ASSERT_EQ(rs.text(row, rs.col(u"stok_durum")).trimmed(), u"1VAR");
    EXPECT_EQ(cell("grdv_Spt_stokdurum").data(Qt::ToolTipRole).toString(), u"Stok Var");

    // Salesman: the catalogue's stock hint for the row's code.
    salesman();
    EXPECT_EQ(cell("grdv_Spt_stokdurum").data(Qt::ToolTipRole).toString(),
        program->searchPage->salesmanStockHint(product(95)));
    EXPECT_TRUE(cell("grdv_Spt_stokdurum").data(Qt::ToolTipRole).toString().contains(u'\n'));

    EXPECT_EQ(cell("Grdv_Spt_Bakiye").data(Qt::BackgroundRole).value<QColor>(), QColor(121, 255, 121));

    const int muadil = rs.integer(row, rs.col(u"muadil"));
    // The equivalent tooltip is checked only when the demo row has an equivalent.
    if (muadil == 1) {
        EXPECT_EQ(cell("grdv_spt_Muadil").data(Qt::ToolTipRole).toString(), u"Muadili var, stokta mevcut");
    }
}

TEST_F(BasketPageTest, ExportCopyAndOrderNote)
{
    addLine(product(96), 2);
    w->ShowPage(w->tabSepet);
    const QString file = dir.filePath(QStringLiteral("sepet.xlsx"));
    // The prompter supplies the save path, so the export writes into the test's temporary
    // directory.
    prompter->fileAnswers = {file};
    page->mnItemSepet_ExcelClick();
    EXPECT_TRUE(QFile::exists(file));

    page->GridSepet->setCurrentRow(0);
    page->GridSepet->view()->setCurrentIndex(
        page->GridSepet->view()->model()->index(0, page->GridSepet->columnIndex(QStringLiteral("grdv_Spt_StokKodu"))));
    // Copies the current cell's text, which is the stock code cell set just above.
    page->mnItemSepet_KopyalaClick();
    EXPECT_EQ(QApplication::clipboard()->text(), product(96));

    page->edtNot->setPlainText(QString(300, u'a'));
    // A 300-character note is cut to 280.
    EXPECT_EQ(page->orderNote().size(), 280);
}
