/*
 * GUI tests of the catalogue search page, driven through the SearchTest fixture. Each test sets
 * widgets on page, triggers actions on the main window w, and checks what the fixture records. The
 * fixture records the server call names in procCalls, their parameters in lastParams, log rows
 * through lastLog and logCount, user messages through prompter, and basket additions in added.
 * Tests seed the fixture's database with db->execute before acting, and the fixture's dealer() and
 * salesman() calls switch the logged-in user, which changes what the page sends and shows. The
 * local helpers read a cell hint by column name, find a record row by stock code, and produce
 * small PNG images for the picture viewer.
 */
#include "SearchFixture.h"
#include "basket/BasketPage.h"
#include "widgets/ApplySessionView.h"
#include "widgets/DataGridModel.h"

#include "app/SessionSetup.h"
#include "catalogue/GridValues.h"
#include "catalogue/TfrmKolonAyar.h"
#include "catalogue/TfrmResim.h"
#include "widgets/StockIcons.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {
// Hint text of a grid cell by column name (row: record row).
QString cellHint(DataGrid *g, int row, const QString &column)
{
    const GridColumn *c = g->column(column);
    // An unknown column name and a column without a hint function both give an empty QString, so
    // tests that expect an empty hint cannot tell them apart.
    return c && c->hint ? c->hint(g->recordSet(), row) : QString();
}
// Linear scan of stok_kodu; the first matching record row wins, and -1 means the code is not in
// the grid.
int rowOf(DataGrid *g, const QString &code)
{
    const RecordSet &rs = g->recordSet();
    for (int r = 0; r < rs.recordCount(); ++r)
        if (rs.text(r, rs.col(u"stok_kodu")) == code)
            return r;
    return -1;
}
// Returns a solid 40x30 image encoded as PNG in memory, ready to be stored as a picture row.
// Distinct fill colours keep the seeded pictures apart.
QByteArray png(const QColor &c)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(c);
    QByteArray data;
    QBuffer b(&data);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return data;
}
} // namespace

TEST_F(SearchTest, EveryFilterReachesTheSearchParameters)
{
    ASSERT_GT(page->cmbMarka->count(), 1);
    ASSERT_GT(page->cmbAracMarka->count(), 1);
    page->edtHizliArama->setText(QStringLiteral("FREN"));
    page->cmbMarka->setCurrentIndex(1);
    page->cmbAracMarka->setCurrentIndex(1);
    ASSERT_GT(page->cmbModel->count(), 0);
    // Choosing a vehicle brand fills the model combo but selects no model, so the test picks model
    // 0 explicitly.
    EXPECT_EQ(page->cmbModel->currentIndex(), -1);
    page->cmbModel->setCurrentIndex(0);
    page->cmbDurum->setCurrentIndex(2);
    page->edtOrjinalKodu->setText(QStringLiteral("OEM"));
    page->edtGrupKodu->setText(QStringLiteral("04"));
    page->chkKmp->setChecked(true);
    page->chkYeni->setChecked(true);
    // Every filter widget is set before the single find action, so each one must show up in the
    // one recorded ap_Liste call.
    w->actBul->trigger();

    ASSERT_EQ(procCalls, QStringList {QStringLiteral("ap_Liste")});
    const auto p = [this](const char *n) { return lastParams.value(QLatin1String(n)); };
    EXPECT_EQ(p("METIN").toString(), u"FREN");
    EXPECT_EQ(p("MARKA").toString(), page->cmbMarka->itemText(1));
    // CARIKOD comes from the logged-in user, not from any widget.
    EXPECT_EQ(p("CARIKOD").toString(), QString::fromLatin1(DemoData::Users::Dealer));
    EXPECT_EQ(p("ANAGRUP").toString(), u"OEM");
    EXPECT_EQ(p("ALTGRUP1").toString(), u"04");
    EXPECT_EQ(p("ALTGRUP2").toString(), QString());
    EXPECT_EQ(p("ARACMARKA").toString(), page->cmbAracMarka->itemText(1));
    EXPECT_EQ(p("ARACMODEL").toString(), page->cmbModel->itemText(0));
    EXPECT_EQ(p("MUADIL").toString(), QString());
    // Status item 2 is sent as "S2"; the unset fields ALTGRUP2 and MUADIL are sent as empty
    // strings.
    EXPECT_EQ(p("STOKDURUM").toString(), u"S2");
    EXPECT_TRUE(p("KMP").toBool());
    EXPECT_TRUE(p("YENI").toBool());
    EXPECT_FALSE(p("ISPLASIYER").toBool());
    // The find button is enabled again once the search has finished.
    EXPECT_TRUE(page->btnBul->isEnabled());

    // The log row carries the summary, the user and the row count.
    const RecordSet log = lastLog();
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.text(0, log.col(u"KULLID")), QString::fromLatin1(DemoData::Users::Dealer));
    EXPECT_EQ(log.integer(0, log.col(u"TERMINALNO")), 1);
    EXPECT_EQ(log.integer(0, log.col(u"SONUC")), grid()->rowCount());
    // The log summary follows the fixed item order checked in SearchLogicTest, not the order the
    // widgets were set. Unset filters leave no item, and status index 2 prints its description
    // "Kritik".
    EXPECT_EQ(log.text(0, log.col(u"KISIT1")),
        QStringLiteral("[Hızlı Arama]->{FREN} [Araç Marka]->{%1} [Araç Model]->{%2} [Stok Durumu]->{Kritik} "
                       "[Tedarikçi]->{%3} [Kampanya]->{x} [Yeni]->{x} [Orjinal Kodu]->{OEM} [Grup Kodu]->{04} ")
            .arg(page->cmbAracMarka->itemText(1), page->cmbModel->itemText(0), page->cmbMarka->itemText(1)));
}

TEST_F(SearchTest, QuickSearchFillsTheGridAndSalesmanSendsIsPlasiyer)
{
    QString name;
    // product(5, &name) returns the stock code of a product the fixture knows to exist.
    const QString code = product(5, &name);
    search(code);
    ASSERT_GE(grid()->rowCount(), 1);
    EXPECT_GE(rowOf(grid(), code), 0);
    EXPECT_TRUE(prompter->messages().isEmpty());

    salesman();
    search(code);
    // After switching to the salesman, the same search sends ISPLASIYER true and logs the
    // salesman's code as KULLID.
    EXPECT_TRUE(lastParams.value(QStringLiteral("ISPLASIYER")).toBool());
    EXPECT_EQ(lastLog().text(0, lastLog().col(u"KULLID")), QString::fromLatin1(DemoData::Users::Salesman));
}

TEST_F(SearchTest, RefusalsAndTheEmptyStatusItem)
{
    // A dealer without the search right: message, no server call.
    const int logs = logCount();
    ProgramUser().Aramayapsin = false;
    search(QStringLiteral("FREN"));
    EXPECT_TRUE(procCalls.isEmpty());
    EXPECT_EQ(prompter->messages(), QStringList {QStringLiteral("Arama yapma yetkiniz bulunmamaktadır")});
    // A refused search is not logged: the log count is unchanged.
    EXPECT_EQ(logCount(), logs);
    // A salesman always may.
    salesman();
    // The salesman's search runs even with Aramayapsin false.
    ProgramUser().Aramayapsin = false;
    search(QStringLiteral("FREN"));
    EXPECT_EQ(procCalls.size(), 1);

    // No criterion.
    dealer();
    procCalls.clear();
    // Clear leaves no criterion at all, including the status combo, so the next find is refused
    // with a message.
    w->actTemizle->trigger();
    page->actBulExecute();
    EXPECT_TRUE(procCalls.isEmpty());
    EXPECT_EQ(prompter->messages().last(), QStringLiteral("En az bir kriter seçmelisiniz..."));
    EXPECT_TRUE(page->btnBul->isEnabled());

    // The empty first status item alone is a criterion and sends one blank.
    page->cmbDurum->setCurrentIndex(0);
    page->actBulExecute();
    ASSERT_EQ(procCalls.size(), 1);
    // The empty status item is sent as a single blank, not as an empty string.
    EXPECT_EQ(lastParams.value(QStringLiteral("STOKDURUM")).toString(), u" ");
}

TEST_F(SearchTest, ConnectionCheckRunsOnlyWithoutDorvinHost)
{
    search(QStringLiteral("FREN"));
    // The fixture's default host setting skips the connection check; turning the property off
    // makes the next search run exactly one check.
    EXPECT_EQ(connectionChecks, 0);
    Properties().DorvinHost = false;
    search(QStringLiteral("FREN"));
    EXPECT_EQ(connectionChecks, 1);
}

TEST_F(SearchTest, NoRowMessagesAndLogRows)
{
    page->cmbMarka->setCurrentIndex(1);
    const QString marka = page->cmbMarka->currentText();
    search(QStringLiteral("QQQZZZ"));
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(
        prompter->messages(), QStringList {marka + QStringLiteral(" Markalı  QQQZZZ aramalı  ürün bulunamadı.. ")});

    // Only the vehicle brand and nothing found: no message, still a log row with SONUC 0.
    w->actTemizle->trigger();
    // A vehicle brand with no products is inserted, then the combo is reloaded through
    // actMarkaLoadExecute so that the new brand can be selected.
    db->execute(QStringLiteral("INSERT INTO TB_ARACMARKA (ARAC_MARKA, SIRA) VALUES ('ZZZ YOK', 999)"));
    page->actMarkaLoadExecute();
    page->cmbAracMarka->setCurrentIndex(page->cmbAracMarka->findText(QStringLiteral("ZZZ YOK")));
    const int before = logCount();
    page->actBulExecute();
    EXPECT_EQ(grid()->rowCount(), 0);
    // The message count stays at 1, so this empty result adds no message.
    EXPECT_EQ(prompter->messages().size(), 1);
    EXPECT_EQ(logCount(), before + 1);
    EXPECT_EQ(lastLog().integer(0, lastLog().col(u"SONUC")), 0);
    EXPECT_EQ(lastLog().text(0, lastLog().col(u"KISIT1")), QStringLiteral("[Araç Marka]->{ZZZ YOK} "));
}

TEST_F(SearchTest, HistoryRestoresFiltersAndSkipsEquivalentSearches)
{
    page->cmbAracMarka->setCurrentIndex(1);
    page->cmbModel->setCurrentIndex(0);
    const QString model = page->cmbModel->currentText();
    page->cmbDurum->setCurrentIndex(1);
    // This search, with vehicle brand, model and status, becomes the newest history entry.
    search(QStringLiteral("FREN"));
    // An equivalents search is logged but not kept.
    w->actTemizle->trigger();
    page->edtMuadil->setText(QStringLiteral("1"));
    const int logs = logCount();
    // The equivalents search is logged, yet the next history step below still restores the FREN
    // search, which shows that it was not pushed.
    page->actBulExecute();
    EXPECT_EQ(logCount(), logs + 1);
    page->edtMuadil->clear();

    // The unsaved text "BAŞKA" is overwritten by the restored entry.
    page->edtHizliArama->setText(QStringLiteral("BAŞKA"));
    page->btnOnceki->click();
    EXPECT_EQ(page->edtHizliArama->text(), u"FREN");
    EXPECT_EQ(page->cmbAracMarka->currentIndex(), 1);
    EXPECT_EQ(page->cmbModel->currentText(), model);
    EXPECT_EQ(page->cmbDurum->currentIndex(), 1);
    // As in SearchHistoryTest, the first step back restores slot 20 without moving the cursor.
    EXPECT_EQ(page->history().cursor(), 20);
    // The next press: the empty entry 19 clears the boxes and selects the empty status item.
    page->btnOnceki->click();
    EXPECT_TRUE(page->edtHizliArama->text().isEmpty());
    EXPECT_EQ(page->cmbDurum->currentIndex(), 0);
    EXPECT_TRUE(page->cmbModel->currentText().isEmpty());
}

TEST_F(SearchTest, QuickSearchBoxUpperCasesTheTurkishWay)
{
    // keyClicks types lower-case Latin text; the box must upper-case 'i' to 'İ'.
    QTest::keyClicks(page->edtHizliArama, QStringLiteral("yag filtresi "));
    // The dotless 'ı' is sent as a KeyPress carrying only its text; the box must turn it into 'I'.
    QKeyEvent dotless(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ı"));
    QApplication::sendEvent(page->edtHizliArama, &dotless);
    EXPECT_EQ(page->edtHizliArama->text(), u"YAG FİLTRESİ I");
    // Two backspaces remove " I", so the sent METIN has no trailing blank.
    page->edtHizliArama->backspace();
    page->edtHizliArama->backspace();
    page->actBulExecute();
    EXPECT_EQ(lastParams.value(QStringLiteral("METIN")).toString(), u"YAG FİLTRESİ");
    // The search finds rows, so the upper-cased dotted text matches the fixture's product data.
    EXPECT_GT(grid()->rowCount(), 0);
}

TEST_F(SearchTest, VehicleBrandChangeEmptiesTheModelAndClearResetsEverything)
{
    page->cmbAracMarka->setCurrentIndex(1);
    page->cmbModel->setCurrentIndex(0);
    page->cmbAracMarka->setCurrentIndex(2);
    // Picking another vehicle brand drops the model selection.
    EXPECT_EQ(page->cmbModel->currentIndex(), -1);

    search(QStringLiteral("FREN"));
    ASSERT_GT(grid()->rowCount(), 0);
    // A campaign flag and a history step are set before clearing, so that Clear has to undo both.
    page->chkKmp->setChecked(true);
    page->btnOnceki->click();
    w->actTemizle->trigger();
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_TRUE(page->edtHizliArama->text().isEmpty());
    EXPECT_FALSE(page->chkKmp->isChecked());
    // Clear selects no status item (-1) rather than the empty item 0, which on its own would still
    // count as a criterion.
    EXPECT_EQ(page->cmbDurum->currentIndex(), -1);
    EXPECT_EQ(page->cmbModel->count(), 0);
    EXPECT_EQ(page->history().cursor(), 0);
    EXPECT_FALSE(page->vrtkontrol());
}

TEST_F(SearchTest, CatalogueViewSwitch)
{
    // Without a criterion the view stays.
    page->btnGorunum->click();
    EXPECT_EQ(page->searchProcName(), u"ap_Liste");
    EXPECT_EQ(page->btnGorunum->text(), u"Katalog Görünüm");

    page->edtHizliArama->setText(QStringLiteral("FREN"));
    page->btnGorunum->click();
    // With a criterion, the switch changes the procedure, runs a search with it at once, and
    // stores it in the session's View.SearchProcName. The button caption then offers the other
    // view.
    EXPECT_EQ(page->searchProcName(), u"ap_ListeNew");
    EXPECT_EQ(page->btnGorunum->text(), u"Liste Görünüm");
    EXPECT_EQ(procCalls.last(), u"ap_ListeNew");
    EXPECT_EQ(sessionState().View.SearchProcName, u"ap_ListeNew");
    page->btnGorunum->click();
    // Switching back searches again with ap_Liste.
    EXPECT_EQ(procCalls.last(), u"ap_Liste");
}

TEST_F(SearchTest, EnterAndDoubleClickAddToTheBasket)
{
    // Enter on an empty grid does nothing.
    grid()->view()->setFocus();
    QTest::keyClick(grid()->view(), Qt::Key_Return);
    EXPECT_TRUE(added.isEmpty());

    search(QStringLiteral("FREN"));
    ASSERT_GT(grid()->rowCount(), 1);
    grid()->setCurrentRow(1);
    const QString code = grid()->recordSet().text(1, grid()->recordSet().col(u"stok_kodu"));
    // Return adds the current row's stock code to the basket; added records the codes.
    QTest::keyClick(grid()->view(), Qt::Key_Return);
    EXPECT_EQ(added, QStringList {code});

    // A double-click on the name column adds the row again.
    emit grid()->cellDoubleClicked(1, QStringLiteral("grdAramaViewStokAdi"));
    EXPECT_EQ(added.size(), 2);

    // The picture column of a row without pictures does nothing.
    RecordSet &rs = grid()->recordSet();
    // IMG set to 0 marks the row as having no pictures, so a double-click on the picture column
    // adds nothing.
    rs.setValue(1, rs.col(u"IMG"), 0);
    emit grid()->cellDoubleClicked(1, QStringLiteral("grdAramaViewResim"));
    EXPECT_EQ(added.size(), 2);
}

TEST_F(SearchTest, StockHints)
{
    search(QStringLiteral("FREN"));
    ASSERT_GT(grid()->rowCount(), 0);
    RecordSet &rs = grid()->recordSet();
    // The status code is overwritten on record 0 for each case, so the hint is computed from the
    // current cell value.
    const int col = rs.col(u"stok_durum");
    struct Case
    {
        const char *code;
        QString hint;
    } cases[] = {{"1VAR", QStringLiteral("Stok Var")}, {"2KRT", QStringLiteral("Stok Kritik Miktarda")},
        {"3YOL", QStringLiteral("Stok Tedarik Sürecinde")}, {"3ARA", QStringLiteral("Arayınız..")},
        {"3MAL", QStringLiteral("Mal Kabul Aşamasında.")}, {"4SU", QStringLiteral("Sipariş Üzerine Getirtilir.")},
        {"5YOK", QStringLiteral("Stok Yok")}, {"XXX", QString()}};
    for (const Case &c : cases) {
        rs.setValue(0, col, QString::fromLatin1(c.code));
        EXPECT_EQ(cellHint(grid(), 0, QStringLiteral("grdAramaViewStokDurumu")), c.hint) << c.code;
        // The unknown code has no hint, and the icon check is skipped for it.
        if (c.hint.isEmpty())
            continue;
        EXPECT_FALSE(StockIcons::icon(QString::fromLatin1(c.code)).isNull()) << c.code;
    }
    // The second status column carries a fixed hint whatever the row.
    EXPECT_EQ(cellHint(grid(), 0, QStringLiteral("grdAramaViewStokDurumu2")),
        QStringLiteral("Temin süresi minumum 15 gündür"));

    // Salesman: incoming supplier orders and open customer orders of the ERP.
    const QString code = rs.text(0, rs.col(u"stok_kodu"));
    // Earlier order rows of this product are removed, so the salesman's hint sums only the two
    // rows inserted below.
    db->execute(QStringLiteral("DELETE FROM TBLSIPATRA WHERE STOK_KODU=:S"), {{QStringLiteral("S"), code}});
    // The first row (STHAR_GCKOD 'G', quantity 12, FIRMA_DOVTUT 2) is expected as "10 Adet" in the
    // hint. The second row ('C', quantity 5) is expected as the customer order of 5.
    db->execute(
        QStringLiteral("INSERT INTO TBLSIPATRA (FISNO, STHAR_FTIRSIP, STOK_KODU, STHAR_TARIH, STHAR_HTUR,"
                       " STHAR_GCKOD, STHAR_GCMIK, FIRMA_DOVTUT) VALUES ('A1', '7', :S, '2026-03-04', 'H', 'G', 12, 2),"
                       " ('B1', '6', :S, '2026-03-01', 'H', 'C', 5, 0)"),
        {{QStringLiteral("S"), code}});
    salesman();
    // The rows were inserted after the search, so this hint reads the database when it is asked
    // for. Only the salesman sees it.
    EXPECT_EQ(cellHint(grid(), 0, QStringLiteral("grdAramaViewStokDurumu")),
        QStringLiteral("Siparis Tarihi:04.03.2026 10 Adet\nMüşteri Siparişi :5 Adet"));

    // Purchase/basket, campaign, complementary.
    rs.setValue(0, rs.col(u"STOKICON"), QStringLiteral("13"));
    EXPECT_EQ(
        cellHint(grid(), 0, QStringLiteral("grdAramaViewStokIcon")), QStringLiteral("Bu Sene almış ve sepette var"));
    // KAMPANYA 2, tamamlayici 1 and muadil 2 each map to their own hint text.
    rs.setValue(0, rs.col(u"KAMPANYA"), 2);
    EXPECT_EQ(cellHint(grid(), 0, QStringLiteral("grdAramaViewKampanya")), QStringLiteral("Yüzde Kampanyası"));
    rs.setValue(0, rs.col(u"tamamlayici"), 1);
    EXPECT_EQ(cellHint(grid(), 0, QStringLiteral("grdAramaViewtamamlayici")), QStringLiteral("Tamamlayıcısı var"));
    rs.setValue(0, rs.col(u"muadil"), 2);
    EXPECT_EQ(cellHint(grid(), 0, QStringLiteral("grdAramaViewmuadil")), QStringLiteral("Muadili var"));
    Properties().MuadilVarYok = true;
    page->ApplySettings(); // the setting is read when the session starts
    // The same muadil value 2 now gives the longer text, because ApplySettings re-read
    // MuadilVarYok.
    EXPECT_EQ(
        cellHint(grid(), 0, QStringLiteral("grdAramaViewmuadil")), QStringLiteral("Muadili var, stokta mevcut değil"));

    // Stock note: the procedure's text; a note flag of 0 asks nothing.
    db->execute(QStringLiteral("UPDATE TB_STOKSABIT SET STOK_NOTU='Dikkat: yeni kod' WHERE STOK_KODU=:S"),
        {{QStringLiteral("S"), code}});
    rs.setValue(0, rs.col(u"STOKNOT"), 1);
    // With a note flag of 1, the hint fetches STOK_NOTU for the row's code from TB_STOKSABIT.
    EXPECT_EQ(cellHint(grid(), 0, QStringLiteral("grdAramaViewStokNot")), QStringLiteral("Dikkat: yeni kod"));
    rs.setValue(0, rs.col(u"STOKNOT"), 0);
    EXPECT_TRUE(cellHint(grid(), 0, QStringLiteral("grdAramaViewStokNot")).isEmpty());
}

TEST_F(SearchTest, GridValuesShowAndHideColumns)
{
    const QString cari = QString::fromLatin1(DemoData::Users::Dealer);
    QString set;
    // Builds "flag=1,flag=1,..." over every governed flag, so all columns start visible before the
    // overrides that follow.
    for (const QString &f : GridValueFlagNames())
        set += (set.isEmpty() ? QString() : QStringLiteral(",")) + f + QStringLiteral("=1");
    // kl_stok_kodu 0 and kl_sizin_fiyatiniz 2 both hide their columns. kl_baslik becomes the
    // caption of the price column.
    db->execute(QStringLiteral("UPDATE tb_carisabit SET ") + set
            + QStringLiteral(", kl_stok_kodu=0, kl_sizin_fiyatiniz=2, kl_isk1=0, kl_isk2=0, kl_isk3=0,"
                             " kl_baslik='Bayi Fiyatı' WHERE cari_kod=:C"),
        {{QStringLiteral("C"), cari}});
    // GetGridValues re-reads the user's row and applies it to the grid, the discount panels and
    // the session view.
    page->GetGridValues();
    EXPECT_FALSE(grid()->isColumnVisible(QStringLiteral("grdAramaViewstokkodu")));
    EXPECT_TRUE(grid()->isColumnVisible(QStringLiteral("grdAramaViewStokAdi")));
    EXPECT_FALSE(grid()->isColumnVisible(QStringLiteral("grdAramaViewSizinFiat")));
    EXPECT_TRUE(grid()->isColumnVisible(QStringLiteral("grdAramaViewStokDurumu")));
    EXPECT_FALSE(grid()->isColumnVisible(QStringLiteral("grdAramaViewStokDurumu1"))); // one stock location
    EXPECT_EQ(grid()->column(QStringLiteral("grdAramaViewSizinFiat"))->caption, u"Bayi Fiyatı");
    // General discounts all hidden: their panels go too; line discounts stay.
    EXPECT_FALSE(page->pnlIskonto->findChild<QWidget *>(QStringLiteral("pnlGenel1"))->isVisibleTo(page->pnlIskonto));
    EXPECT_TRUE(page->pnlIskonto->findChild<QWidget *>(QStringLiteral("pnlSatir1"))->isVisibleTo(page->pnlIskonto));
    // The basket columns follow through the session's view.
    EXPECT_FALSE(sessionView().isVisible(QStringLiteral("grdv_Spt_isk1"), true));
    EXPECT_TRUE(sessionView().isVisible(QStringLiteral("Grdv_Spt_Bakiye"), false));
    // The basket grid on another page hides the same discount column through the shared session
    // view.
    auto *basket = programOf(*w)->basketPage->GridSepet;
    EXPECT_FALSE(basket->isColumnVisible(QStringLiteral("grdv_Spt_isk1")));

    // A permission that hides quantities wins over the user's column settings,
    // also when the settings are applied again (the column layout saved).
    sessionView().setVisible(ViewLayer::Permission, QStringLiteral("grdAramaViewBakiye"), false);
    page->GetGridValues();
    EXPECT_FALSE(grid()->isColumnVisible(QStringLiteral("grdAramaViewBakiye")));
    // The permission layer is cleared so the steps below see only the settings row.
    sessionView().clearLayer(ViewLayer::Permission);

    // Two stock locations show the second status and balance columns.
    Properties().StokDurum = 2;
    // With two stock locations, the location-1 status and balance columns show; location 2 stays
    // hidden.
    page->GetGridValues();
    EXPECT_TRUE(grid()->isColumnVisible(QStringLiteral("grdAramaViewStokDurumu1")));
    EXPECT_TRUE(grid()->isColumnVisible(QStringLiteral("grdAramaViewBakiye1")));
    EXPECT_FALSE(grid()->isColumnVisible(QStringLiteral("grdAramaViewBakiye2")));

    // No settings row: every governed column hidden, "Alım / Sepet" stays.
    ProgramUser().CariKodu = QStringLiteral("YOK.999");
    page->GetGridValues();
    for (const char *n : {"grdAramaViewstokkodu", "grdAramaViewStokAdi", "grdAramaViewBakiye",
             "grdAramaViewListeFiyati", "grdAramaViewResim"})
        EXPECT_FALSE(grid()->isColumnVisible(QLatin1String(n))) << n;
    EXPECT_TRUE(grid()->isColumnVisible(QStringLiteral("grdAramaViewStokIcon")));
}

TEST_F(SearchTest, GridValuesBindTheUserCode)
{
    // A code with a quote is a value, not SQL.
    ProgramUser().CariKodu = QStringLiteral("x' OR '1'='1");
    // found stays false: the whole string is compared as a value, and no cari_kod equals it.
    const GridValues v = ReadGridValues(*db, ProgramUser());
    EXPECT_FALSE(v.found);
}

TEST_F(SearchTest, ColumnLayoutDialogSavesAndReapplies)
{
    const QString cari = QString::fromLatin1(DemoData::Users::Dealer);
    // A value of 2 keeps kl_rafkodu out of the dialog; 0 offers kl_isk7 unchecked.
    db->execute(QStringLiteral("UPDATE tb_carisabit SET kl_stok_kodu=1, kl_rafkodu=2, kl_isk7=0 WHERE cari_kod=:C"),
        {{QStringLiteral("C"), cari}});
    page->GetGridValues();
    EXPECT_TRUE(grid()->isColumnVisible(QStringLiteral("grdAramaViewstokkodu")));

    TfrmKolonAyar dlg(*db, w.get());
    EXPECT_FALSE(dlg.isOffered(QStringLiteral("kl_rafkodu")));
    EXPECT_TRUE(dlg.isOffered(QStringLiteral("kl_stok_kodu")));
    EXPECT_EQ(dlg.value(QStringLiteral("kl_isk7")), 0);
    // The dialog lists 31 settings rows for this dealer.
    EXPECT_EQ(dlg.grdAyar->rowCount(), 31);
    dlg.setChecked(QStringLiteral("kl_stok_kodu"), false);
    dlg.setChecked(QStringLiteral("kl_isk7"), true);
    dlg.edtBaslik->setText(QStringLiteral("Net Fiyatınız"));
    dlg.numCarpan->setValue(1.25);
    bool saved = false;
    // onSaved runs after the write, and GetGridValues re-applies the saved row to the grid.
    dlg.onSaved = [&] {
        saved = true;
        page->GetGridValues();
    };
    dlg.btnKaydet->click();
    EXPECT_TRUE(saved);
    const RecordSet row =
        db->open(QStringLiteral("SELECT * FROM tb_carisabit WHERE cari_kod=:C"), {{QStringLiteral("C"), cari}});
    // Unchecked is written as 0 and checked as 1, while the unoffered value 2 is kept. The caption
    // and the multiplier are stored as entered.
    EXPECT_EQ(row.asInt(u"kl_stok_kodu"), 0);
    EXPECT_EQ(row.asInt(u"kl_rafkodu"), 2);
    EXPECT_EQ(row.asInt(u"kl_isk7"), 1);
    EXPECT_EQ(row.asString(u"kl_baslik"), u"Net Fiyatınız");
    EXPECT_DOUBLE_EQ(row.asFloat(u"kl_carpan"), 1.25);
    EXPECT_FALSE(grid()->isColumnVisible(QStringLiteral("grdAramaViewstokkodu")));
    EXPECT_TRUE(grid()->isColumnVisible(QStringLiteral("grdAramaViewIsk7")));
    EXPECT_EQ(grid()->column(QStringLiteral("grdAramaViewSizinFiat"))->caption, u"Net Fiyatınız");

    // A salesman's row lives in tb_plasiyer.
    salesman();
    db->execute(QStringLiteral("UPDATE tb_plasiyer SET kl_marka=2 WHERE plasiyer_giris_kodu='PLS01'"));
    TfrmKolonAyar pls(*db, w.get());
    EXPECT_FALSE(pls.isOffered(QStringLiteral("kl_marka")));
    // Saving without changes keeps the unoffered kl_marka value 2 in tb_plasiyer.
    pls.btnKaydet->click();
    EXPECT_EQ(
        db->open(QStringLiteral("SELECT kl_marka FROM tb_plasiyer WHERE plasiyer_giris_kodu='PLS01'")).integer(0, 0),
        2);
}

TEST_F(SearchTest, DetailPanelMemoAndCopy)
{
    search(QStringLiteral("FREN"));
    ASSERT_GT(grid()->rowCount(), 1);
    const RecordSet &rs = grid()->recordSet();
    const QString code = rs.text(1, rs.col(u"stok_kodu"));
    // INSERT OR REPLACE gives row 1's code exactly one info text, whatever the fixture seeded.
    db->execute(QStringLiteral("INSERT OR REPLACE INTO TBLSTOKBIL (STOK_KODU, BILGI) VALUES (:S, 'Ön fren balatası')"),
        {{QStringLiteral("S"), code}});
    // The panel is hidden first so that the toggle action has to show it.
    page->pnlIskonto->setVisible(false);
    w->ackIskonto->trigger();
    EXPECT_TRUE(page->pnlIskonto->isVisibleTo(w->tabArama));
    grid()->setCurrentRow(1);
    // Selecting row 1 fills the memo from TBLSTOKBIL and the price labels of the panel.
    EXPECT_EQ(page->mmBilgi->toPlainText(), u"Ön fren balatası");
    EXPECT_FALSE(page->pnlIskonto->findChild<QLabel *>(QStringLiteral("numListeFiyati"))->text().isEmpty());
    w->ackIskonto->trigger();
    EXPECT_FALSE(page->pnlIskonto->isVisibleTo(w->tabArama));

    // The copy item copies the focused cell, whatever its column.
    const int nameCol = grid()->columnIndex(QStringLiteral("grdAramaViewStokAdi"));
    grid()->view()->setCurrentIndex(grid()->view()->model()->index(1, nameCol));
    page->mmStokKoduKopyala->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), grid()->focusedCellText());
    // The name cell differs from the stock code, so the item copies the focused cell and not the
    // stok_kodu column.
    EXPECT_NE(QApplication::clipboard()->text(), code);
}

TEST_F(SearchTest, OemSheetShowsTheCurrentProduct)
{
    search(QStringLiteral("FREN"));
    ASSERT_GT(grid()->rowCount(), 0);
    const RecordSet &rs = grid()->recordSet();
    const QString code = rs.text(0, rs.col(u"stok_kodu"));
    // The OEM rows are counted straight from the database to compare with the sheet's grid.
    const int oem =
        db->open(QStringLiteral("SELECT COUNT(*) FROM TB_STOKOEM WHERE STOK_KODU=:S"), {{QStringLiteral("S"), code}})
            .integer(0, 0);
    // Switching to the OEM tab loads the sheet for the grid's current product.
    w->pgcAna->setCurrentWidget(page->tabOemNumaralari);
    EXPECT_EQ(page->pnlStokKodu->text(), code);
    EXPECT_EQ(page->grdOEM->rowCount(), oem);
    w->pgcAna->setCurrentWidget(page->tabStokListesi);
    w->actTemizle->trigger();
    w->pgcAna->setCurrentWidget(page->tabOemNumaralari);
    // After Clear, returning to the tab shows no product code.
    EXPECT_TRUE(page->pnlStokKodu->text().isEmpty());
}

TEST_F(SearchTest, PictureViewerTabsAndStepping)
{
    search(QStringLiteral("FREN"));
    ASSERT_GT(grid()->rowCount(), 2);
    const RecordSet &rs = grid()->recordSet();
    const QString first = rs.text(0, rs.col(u"stok_kodu"));
    const QString second = rs.text(1, rs.col(u"stok_kodu"));
    // Old pictures of both codes are removed, so the tab counts below are exact.
    for (const QString &c : {first, second})
        db->execute(QStringLiteral("DELETE FROM TBLEVRAK WHERE KOD=:K"), {{QStringLiteral("K"), c}});
    auto addPicture = [this](const QString &kod, const QString &file, const QByteArray &data) {
        db->execute(QStringLiteral("INSERT INTO TBLEVRAK (KOD, DOSYAADI, BILGI) VALUES (:K, :D, :B)"),
            {{QStringLiteral("K"), kod}, {QStringLiteral("D"), file}, {QStringLiteral("B"), data}});
    };
    addPicture(first, QStringLiteral("a.png"), png(Qt::red));
    addPicture(first, QStringLiteral("b.PNG"), png(Qt::green));
    addPicture(first, QStringLiteral("c.jpeg"), png(Qt::blue));
    addPicture(second, QStringLiteral("d.png"), png(Qt::yellow));

    grid()->setCurrentRow(0);
    TfrmResim dlg(*db, first, QStringLiteral("ad"), grid(), w.get());
    dlg.LoadPictures();
    // One tab per TBLEVRAK row, including the row whose picture cannot be shown.
    ASSERT_EQ(dlg.pageResim->count(), 3);
    EXPECT_EQ(dlg.pageResim->tabText(0), u"Resim 1");
    EXPECT_EQ(dlg.pageResim->tabText(2), u"Resim 3");
    EXPECT_EQ(dlg.pageResim->currentIndex(), 0);
    auto *img1 = dlg.pageResim->widget(0)->findChild<PictureView *>(QStringLiteral("Image1"));
    ASSERT_NE(img1, nullptr);
    EXPECT_FALSE(img1->isEmpty());
    // ".jpeg" ends in "PEG": an empty tab.
    EXPECT_TRUE(dlg.pageResim->widget(2)->findChild<PictureView *>(QStringLiteral("Image3"))->isEmpty());
    // A click switches fitting.
    EXPECT_FALSE(img1->fitted());
    QTest::mouseClick(img1, Qt::LeftButton);
    EXPECT_TRUE(img1->fitted());

    // Forward moves the grid to the next row, shows its code and reloads that product's pictures
    // (one here).
    dlg.btnIleri->click();
    EXPECT_EQ(dlg.edtKod->text(), second);
    EXPECT_EQ(grid()->currentRow(), 1);
    EXPECT_EQ(dlg.pageResim->count(), 1);
    dlg.btnGeri->click();
    dlg.btnGeri->click(); // at the first row the row stays
    EXPECT_EQ(grid()->currentRow(), 0);
    EXPECT_EQ(dlg.edtKod->text(), first);
    EXPECT_EQ(dlg.pageResim->count(), 3);

    // Without a list the step buttons do nothing.
    TfrmResim single(*db, second, QStringLiteral("ad"), nullptr, w.get());
    single.LoadPictures();
    single.btnIleri->click();
    EXPECT_EQ(single.edtKod->text(), second);
}

TEST_F(SearchTest, AnimatedGifIsAnimated)
{
    // A two-frame GIF written by hand (no GIF writer in Qt).
    static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,
        0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x21, 0xFF, 0x0B, 0x4E, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45, 0x32,
        0x2E, 0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00,
        0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x4C, 0x01, 0x00, 0x3B};
    PictureView view;
    // load takes raw bytes and a format name and reports success.
    ASSERT_TRUE(view.load(QByteArray(reinterpret_cast<const char *>(gif), sizeof gif), QStringLiteral("GIF")));
    EXPECT_TRUE(view.animated());
    // Bytes that do not decode make load return false.
    EXPECT_FALSE(view.load(QByteArray("not a picture"), QStringLiteral("PNG")));
}

TEST_F(SearchTest, SeamsOfferTheSearchToOtherPages)
{
    // Captions of the session view reach grid columns and detail labels.
    sessionView().setCaption(QStringLiteral("grdAramaViewIsk1"), QStringLiteral("Genel"));
    sessionView().setCaption(QStringLiteral("lblSatir2"), QStringLiteral("Kampanya"));
    // ApplySessionView pushes the session captions to matching grid columns and detail labels by
    // object name.
    ApplySessionView(w.get());
    EXPECT_EQ(grid()->column(QStringLiteral("grdAramaViewIsk1"))->caption, u"Genel");
    EXPECT_EQ(page->pnlIskonto->findChild<QLabel *>(QStringLiteral("lblSatir2"))->text(), u"Kampanya");

    CatalogueSearch &search = *programOf(*w)->seams().search;
    // filtersFilled reflects the page's widgets, so one checked box is enough.
    EXPECT_FALSE(search.filtersFilled());
    page->chkYeni->setChecked(true);
    EXPECT_TRUE(search.filtersFilled());
    search.runSearch();
    EXPECT_EQ(procCalls.size(), 1);
    // clearSearch resets the page's widgets as the Clear action does.
    search.clearSearch();
    EXPECT_FALSE(page->chkYeni->isChecked());
}

TEST_F(SearchTest, MenuItemsOfFeaturesNotBuiltAreDisabled)
{
    TfrmListeMain other;
    ProgramOptions options;
    options.db = [this]() -> Db & { return *db; };
    // A second program is composed against the same database; its menu state is checked after
    // sessionStarted.
    Program &program = composeProgram(other, options);
    program.searchPage->sessionStarted();
    const ProgramSeams &seams = program.seams();
    // Each menu item is enabled exactly when its seam reports available(); the field-settings item
    // is always enabled and the complementary item is hidden.
    EXPECT_EQ(program.searchPage->mmTakipListesineEkle->isEnabled(), seams.orders->available());
    EXPECT_EQ(program.searchPage->mmMuadilleriniGoster->isEnabled(), seams.relations->available());
    EXPECT_TRUE(program.searchPage->mmAlanAyarlari->isEnabled());
    EXPECT_FALSE(program.searchPage->mmTamamlayiciUrunler->isVisible());
}

TEST_F(SearchTest, EquivalentIconsFollowTheSettingReadAtSessionStart)
{
    // The page was built before the settings were read.
    Properties().MuadilVarYok = true;
    // sessionStarted makes the page read MuadilVarYok set just above.
    page->sessionStarted();
    search(product(0));
    ASSERT_GT(grid()->rowCount(), 0);
    RecordSet &rs = grid()->recordSet();
    const QModelIndex cell = grid()->model()->index(0, grid()->columnIndex(QStringLiteral("grdAramaViewmuadil")));
    const auto icon = [&] { return grid()->model()->data(cell, Qt::DecorationRole).value<QIcon>().cacheKey(); };
    rs.setValue(0, rs.col(u"muadil"), 1);
    // The decoration icon's cacheKey tells the two equivalent icons apart for muadil 1 and 2.
    const qint64 inStock = icon();
    rs.setValue(0, rs.col(u"muadil"), 2);
    const qint64 outOfStock = icon();
    EXPECT_NE(inStock, outOfStock);
    EXPECT_EQ(cellHint(grid(), 0, QStringLiteral("grdAramaViewmuadil")), u"Muadili var, stokta mevcut değil");
}

TEST_F(SearchTest, SupplierLabelSearchesAfterTheDialog)
{
    // The supplier dialog is replaced by a lambda that selects brand 1, so that a brand is chosen
    // when it returns.
    relations.supplierList = [this] { page->cmbMarka->setCurrentIndex(1); };
    page->lblTedarikciClick();
    EXPECT_EQ(procCalls.size(), 1);
    EXPECT_EQ(lastParams.value(QStringLiteral("MARKA")).toString(), page->cmbMarka->itemText(1));

    // Also when the dialog ends with an error.
    relations.supplierList = [] { throw std::runtime_error("dialog"); };
    // When the dialog throws, the search still runs (two calls in all) and the exception still
    // reaches the caller.
    EXPECT_THROW(page->lblTedarikciClick(), std::runtime_error);
    EXPECT_EQ(procCalls.size(), 2);

    // Nothing chosen: no search.
    page->cmbMarka->setCurrentIndex(-1);
    // With no brand selected and empty edit text, nothing counts as chosen and no search runs.
    page->cmbMarka->setEditText(QString());
    relations.supplierList = [] {};
    page->lblTedarikciClick();
    EXPECT_EQ(procCalls.size(), 2);
}
