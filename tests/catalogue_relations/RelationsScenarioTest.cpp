// Through the real windows: sales support makes three products equivalent and
// defines a complementary group; a dealer reaches both from the result grid; a
// salesman reads a product's movements and puts rows of every list into the basket.

#include "DemoSession.h"
#include "DialogDriver.h"
#include "ProgramHarness.h"
#include "RecordingSeams.h"
#include "app/AppState.h"
#include "app/Program.h"
#include "app/TfrmListeMain.h"
#include "catalogue/ProductLists.h"
#include "catalogue/RelationsWindows.h"
#include "catalogue/SearchPage.h"
#include "catalogue/StokHareket.h"
#include "data/TDataListeModul.h"
#include "db/Db.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "WhenReady.h"

namespace {

namespace Users = DemoData::Users;
// This is the timeout in milliseconds for every qWaitFor in this file.
constexpr int kWait = 10000;

// Returns one field's text for every row in record-set order, so callers use indexOf to find a
// row, or sort the list to compare it regardless of order.
QStringList column(const RecordSet &rs, const char *field)
{
    QStringList out;
    const int c = rs.columnIndex(QString::fromLatin1(field));
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.text(r, c);
    return out;
}

class RelationsScenario : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.start());
        // This second connection is used to check what the windows wrote and to set up data behind
        // their back.
        server = std::make_unique<EmbeddedDb>(session.dbFile(), QStringLiteral("test"));
        // The drill-down, not the equivalents order dialog.
        server->execute(QStringLiteral("UPDATE tb_ayarlar SET MUADIL_AYRIEKRAN = 0"));
    }
    // end() runs before session.stop(), so the program window closes while its database is still
    // available.
    void TearDown() override
    {
        end();
        session.stop();
    }
    // Logs in through the harness with a user code, the mp value and an optional customer, then
    // builds and shows the main window. The basket entry is swapped for the recording one, so
    // Enter presses land in basket.calls. Returns false if the session does not become active
    // within kWait.
    bool start(const char *code, int mp, const QString &customer = {})
    {
        driver = ProgramHarness::prepareLogin(QString::fromLatin1(code), mp, customer);
        w = std::make_unique<TfrmListeMain>();
        ProgramOptions options;
        options.replace.basketEntry = &basket;
        program = &composeProgram(*w, std::move(options));
        w->show();
        return QTest::qWaitFor([] { return appState().SessionActive; }, kWait);
    }
    // This runs both mid-test and from TearDown. After the first call w is null, so the second
    // call returns at once.
    void end()
    {
        if (!w)
            return;
        // Two "yes" answers are queued for the confirmations that closing the window may ask.
        session.prompter->confirmAnswers = {true, true};
        w->close();
        EXPECT_TRUE(QTest::qWaitFor([] { return appState().ProgramUser == nullptr; }, kWait));
        driver.reset();
        w.reset();
        // Resetting the global state lets the next start() log in a different user from defaults.
        appState() = AppState {};
    }
    // Searches like the user: quick text and "Bul".
    DataGrid *search(const QString &text)
    {
        SearchPage *page = program->searchPage;
        w->ShowPage(w->tabArama);
        page->actTemizleExecute();
        page->edtHizliArama->setText(text);
        page->actBulExecute();
        return page->grdArama;
    }
    // Returns -1 when the code is not among the grid's rows.
    int rowOf(DataGrid *grid, const QString &code) { return int(column(grid->recordSet(), "stok_kodu").indexOf(code)); }

    DemoSession session {{.ini = true, .passwordStore = true, .dataModule = true}};
    std::unique_ptr<EmbeddedDb> server;
    // Records each basket entry as a "kind:code" string, which the list loop below compares
    // against.
    RecordingBasketEntry basket;
    std::unique_ptr<DialogDriver> driver;
    std::unique_ptr<TfrmListeMain> w;
    Program *program = nullptr;
};

} // namespace

TEST_F(RelationsScenario, SupportDefinesDealerFindsSalesmanFollows)
{
    // Three products of one brand that are in no equivalence group yet.
    const RecordSet three = server->open(QStringLiteral(
        "SELECT STOK_KODU FROM TB_STOKSABIT WHERE MUADILID = 0 AND WEBDE_GOSTER = 1 ORDER BY STOK_ID LIMIT 3"));
    ASSERT_EQ(three.recordCount(), 3);
    const QStringList codes = column(three, "STOK_KODU");
    // The current highest group id. The new group is expected to get the next number.
    const qint64 before = server->open(QStringLiteral("SELECT MAX(MUADILID) FROM TB_STOKSABIT")).integer64(0, 0);

    // ---------------------------------------------------------------- sales support
    ASSERT_TRUE(start(Users::Support, 0, QStringLiteral("*")));
    {
        // Each window lives in its own block, so it is destroyed before the next phase starts.
        TfrmStokMuadil muadil(program->db(), w.get());
        muadil.show();
        ASSERT_GT(muadil.grdMuadilView->rowCount(), 0);
        // The grid is refilled with an empty quick-search text before the three codes are looked
        // up in it.
        muadil.edtHizli2->clear();
        muadil.btnBulClick();
        QItemSelectionModel *selection = muadil.grdMuadilView->view()->selectionModel();
        // Only the three chosen rows may be selected when MuadilYapClick runs.
        selection->clearSelection();
        const QStringList shown = column(muadil.grdMuadilView->recordSet(), "STOK_KODU");
        for (const QString &code : codes) {
            const int row = int(shown.indexOf(code));
            ASSERT_GE(row, 0) << code.toStdString();
            // The Rows flag extends the selection from column 1 to the whole row.
            selection->select(muadil.grdMuadilView->view()->model()->index(row, 1),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        // One "yes" answer is queued for the confirmation that MuadilYapClick asks.
        session.prompter->confirmAnswers = {true};
        muadil.MuadilYapClick();
        EXPECT_EQ(session.prompter->lastMessage(), QStringLiteral("Seçilen stoklar muadil yapıldı.."));
    }
    // DISTINCT over the three codes yields one row only if all three now share the same MUADILID.
    const RecordSet group =
        server->open(QStringLiteral("SELECT DISTINCT MUADILID FROM TB_STOKSABIT WHERE STOK_KODU IN (:A, :B, :C)"),
            {{QStringLiteral("A"), codes[0]}, {QStringLiteral("B"), codes[1]}, {QStringLiteral("C"), codes[2]}});
    ASSERT_EQ(group.recordCount(), 1);
    const qint64 muid = group.integer64(0, 0);
    EXPECT_EQ(muid, before + 1);

    // A complementary group: a refused member, then two real ones (one with a quote).
    {
        TfrmTamamlayici tamamlayici(program->db(), {}, w.get());
        tamamlayici.show();
        // The grid's last row is the new-row line, so posting to it creates a group.
        const int newGroup = tamamlayici.grdGrup->rowCount() - 1;
        // An empty group name is refused.
        EXPECT_FALSE(tamamlayici.postGroup(newGroup, QString()));
        ASSERT_TRUE(tamamlayici.postGroup(newGroup, QStringLiteral("AAA TEST SETİ")));
        ASSERT_GT(tamamlayici.currentGroupId(), 0);
        // A code that is not in the catalogue is refused as a member.
        EXPECT_FALSE(tamamlayici.postMember(tamamlayici.grdUye->rowCount() - 1, QStringLiteral("YOK-BOYLE-KOD")));
        ASSERT_TRUE(tamamlayici.postMember(tamamlayici.grdUye->rowCount() - 1, codes[0]));
        ASSERT_TRUE(tamamlayici.postMember(tamamlayici.grdUye->rowCount() - 1, QStringLiteral("KLM'100")));
        EXPECT_EQ(tamamlayici.grdUye->rowCount(), 3); // two members and the new-row line
        // Row 1 is the second member, KLM'100. Its name shows the quoted code was saved and looked
        // up intact.
        EXPECT_EQ(tamamlayici.grdUye->item(1, 1)->text(), QStringLiteral("KLİMA GAZI R134A 1 KG"));

        // Typed into the cells: a refused save shows the stored text again and
        // reopens the editor with what was typed; a saved member moves on to
        // the new-row line.
        const auto refusedAndEditing = [](QTableWidget *grid, int row, const QString &stored, const QString &typed) {
            const QModelIndex cell = grid->model()->index(row, 0);
            grid->item(row, 0)->setText(typed);
            EXPECT_EQ(grid->item(row, 0)->text(), stored);
            ASSERT_TRUE(QTest::qWaitFor([grid, cell] { return grid->indexWidget(cell) != nullptr; }, kWait));
            EXPECT_EQ(grid->currentRow(), row);
            auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->text(), typed);
            QTest::keyClick(editor, Qt::Key_Escape);
            EXPECT_EQ(grid->indexWidget(cell), nullptr);
            EXPECT_EQ(grid->item(row, 0)->text(), stored);
        };
        QTableWidget *uye = tamamlayici.grdUye;
        // These cases are an unknown code on the new-row line, an emptied member and an emptied
        // group name.
        refusedAndEditing(uye, 2, QStringLiteral("Yeni Kayıt Ekleyiniz..."), QStringLiteral("YOK-BOYLE-KOD"));
        refusedAndEditing(uye, 0, codes[0], QString());
        const int g = tamamlayici.grdGrup->currentRow();
        refusedAndEditing(tamamlayici.grdGrup, g, QStringLiteral("AAA TEST SETİ"), QString());
        // A valid code typed into the new-row line saves at once. The grid grows to three members
        // plus the new-row line, and the current row moves to that line.
        uye->item(2, 0)->setText(codes[2]);
        EXPECT_EQ(uye->rowCount(), 4);
        EXPECT_EQ(uye->currentRow(), 3);
    }
    end();

    // ---------------------------------------------------------------- dealer
    ASSERT_TRUE(start(Users::Dealer, 1));
    // codes[1] is not a member of the complementary group, so it checks the equivalence drill-down
    // alone.
    DataGrid *grid = search(codes[1]);
    int row = rowOf(grid, codes[1]);
    ASSERT_GE(row, 0);
    // A positive muadil value marks a product that is in an equivalence group.
    ASSERT_GT(grid->recordSet().integer(row, grid->recordSet().columnIndex(u"muadil")), 0);
    // Double-clicking the muadil cell replaces the grid with the whole group. The lists are sorted
    // because the order is not checked.
    program->searchPage->grdAramaCellDblClick(row, QStringLiteral("grdAramaViewmuadil"));
    QStringList found = column(grid->recordSet(), "stok_kodu");
    found.sort();
    QStringList expected = codes;
    expected.sort();
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(program->searchPage->edtMuadil->text().isEmpty());
    // The newest TB_ARAMA row by INCKEYNO is the search that the drill-down just logged.
    const QString logged =
        server->open(QStringLiteral("SELECT KISIT1 FROM TB_ARAMA ORDER BY INCKEYNO DESC LIMIT 1")).text(0, 0);
    EXPECT_TRUE(logged.contains(QStringLiteral("[Muadil]->{%1} ").arg(muid))) << logged.toStdString();

    // The "T" column leads to the group; a double-click lists its products.
    grid = search(codes[0]);
    row = rowOf(grid, codes[0]);
    ASSERT_GE(row, 0);
    // A value of 1 here matches codes[0] being a member of the one test group.
    ASSERT_EQ(grid->recordSet().integer(row, grid->recordSet().columnIndex(u"tamamlayici")), 1);
    // The handler is registered before the double-click because the group dialog is modal and the
    // call blocks until it closes. The handler picks the test group's row and double-clicks it,
    // which fills the result grid.
    whenShown<TfrmTamamlayiciUrun>([](TfrmTamamlayiciUrun *dlg) {
        const int r =
            int(column(dlg->grdTamamlayici->recordSet(), "aciklama").indexOf(QStringLiteral("AAA TEST SETİ")));
        dlg->grdTamamlayici->setCurrentRow(r);
        dlg->grdTamamlayiciDblClick();
    });
    program->searchPage->grdAramaCellDblClick(row, QStringLiteral("grdAramaViewtamamlayici"));
    found = column(grid->recordSet(), "stok_kodu");
    found.sort();
    // codes[1] is absent because only codes[0], codes[2] and KLM'100 were saved as members.
    QStringList members {codes[0], codes[2], QStringLiteral("KLM'100")};
    members.sort();
    EXPECT_EQ(found, members);
    EXPECT_TRUE(program->searchPage->edtTamamlayici->text().isEmpty());
    end();

    // ---------------------------------------------------------------- salesman
    ASSERT_TRUE(start(Users::Salesman, 0, QStringLiteral("*")));
    // The product whose ONCEKI_KOD has the most ledger rows is chosen, so the previous-code view
    // has movements to show.
    const RecordSet withPrevious = server->open(QStringLiteral(
        "SELECT S.STOK_KODU, S.ONCEKI_KOD FROM TB_STOKSABIT S JOIN TBLSTHAR H ON H.STOK_KODU = S.ONCEKI_KOD"
        " GROUP BY S.STOK_KODU ORDER BY COUNT(*) DESC LIMIT 1"));
    ASSERT_EQ(withPrevious.recordCount(), 1);
    {
        TfrmTumStokHareket hareket(program->db(), withPrevious.text(0, 0), QString(), w.get());
        hareket.show();
        EXPECT_EQ(hareket.edtOnceki->text(), withPrevious.text(0, 1));
        ASSERT_GE(hareket.cmbYil->count(), 2);
        const RecordSet first = hareket.grdHareket->recordSet();
        // The second year must also yield rows once Load is called.
        hareket.cmbYil->setCurrentIndex(1);
        hareket.Load();
        EXPECT_GT(hareket.grdHareket->rowCount(), 0);
        hareket.cmbYil->setCurrentIndex(0);
        // The button switches the query to the previous code and highlights that field. A second
        // click switches back, and the grid then matches the rows first loaded for year 0 and the
        // product's own code.
        hareket.btnOncekiClick();
        EXPECT_EQ(hareket.queryCode(), withPrevious.text(0, 1));
        EXPECT_TRUE(hareket.edtOnceki->graphicsEffect());
        EXPECT_FALSE(hareket.edtStokKodu->graphicsEffect());
        hareket.btnOncekiClick();
        EXPECT_EQ(hareket.queryCode(), withPrevious.text(0, 0));
        EXPECT_EQ(hareket.grdHareket->rowCount(), first.recordCount());

        ASSERT_GT(hareket.grdHareket->rowCount(), 0);
        hareket.grdHareket->setCurrentRow(0);
        QString net;
        // The detail dialog is modal. The handler reads the "Net Fiyat" value and accepts the
        // dialog, so grdHareketDblClick returns.
        whenShown<TFrmStokHareketDetay>([&net](TFrmStokHareketDetay *d) {
            net = d->valueOf(QStringLiteral("Net Fiyat"));
            d->accept();
        });
        hareket.grdHareketDblClick();
        EXPECT_FALSE(net.isEmpty());
    }
    {
        // read on a connection of its own in a worker: the same rows
        int opened = 0;
        // The factory opens a separate EmbeddedDb named "worker" and counts how often it is
        // called. Exactly one call is expected per window.
        TfrmTumStokHareket worker(program->db(), withPrevious.text(0, 0), QString(), w.get(), [&] {
            ++opened;
            return std::unique_ptr<Db>(std::make_unique<EmbeddedDb>(session.dbFile(), QStringLiteral("worker")));
        });
        TfrmTumStokHareket here(program->db(), withPrevious.text(0, 0), QString(), w.get());
        EXPECT_EQ(opened, 1);
        EXPECT_GT(worker.grdHareket->rowCount(), 0);
        EXPECT_EQ(worker.grdHareket->rowCount(), here.grdHareket->rowCount());
        const QString balance = QStringLiteral("grdHareketViewACIKLAMA");
        // Comparing the footer of the ACIKLAMA column checks the computed balance as well as the
        // row count.
        EXPECT_EQ(worker.grdHareket->footerText(balance), here.grdHareket->footerText(balance));
    }

    // Every list shows rows; Enter on the first four puts the row into the basket as "liste".
    for (ProductListPage *list : program->productLists) {
        SCOPED_TRACE(list->grid->objectName().toStdString());
        list->Getir();
        ASSERT_GT(list->grid->rowCount(), 0);
        basket.calls.clear();
        // basket.calls was cleared just before, so it holds only what this Enter press produced.
        list->enterPressed(0);
        const QString code = list->grid->recordSet().text(0, list->grid->recordSet().columnIndex(u"stok_kodu"));
        if (list->kind() == ProductListPage::Kind::KritikStok)
            EXPECT_TRUE(basket.calls.isEmpty());
        else
            EXPECT_EQ(basket.calls, QStringList {QStringLiteral("liste:") + code});
    }

    // Today's arrivals: ten days are accepted, eleven refused before any query.
    ProductListPage *bugun = program->productLists.first();
    const QDate today = QDate::currentDate();
    // today to today + 10 spans ten days and is accepted without any message. today + 11 is
    // refused, and the unchanged row count shows no query ran.
    bugun->dtBaslangic->setDate(today);
    bugun->dtBitis->setDate(today.addDays(10));
    // Clearing the prompter makes the message check below see only this Getir.
    session.prompter->clear();
    bugun->Getir();
    EXPECT_TRUE(session.prompter->messages().isEmpty());
    const int rows = bugun->grid->rowCount();
    bugun->dtBitis->setDate(today.addDays(11));
    bugun->Getir();
    EXPECT_EQ(session.prompter->lastMessage(), QStringLiteral("En Fazla 10 Gün aralık sorgulayabilirsiniz..."));
    EXPECT_EQ(bugun->grid->rowCount(), rows);
}
