// The catalogue through the composed program, with real clicks and keys: the
// result grid's equivalents and "T" columns, the equivalents window's prices,
// the movement windows, the non-moving stock list, the banners beside the
// filters, the browser's cache at start-up and sheets that do not fit the
// window.

#include "ProgramHarness.h"
#include "RecordingSeams.h"
#include "app/AppState.h"
#include "app/Program.h"
#include "app/TfrmListeMain.h"
#include "catalogue/ProductLists.h"
#include "catalogue/SearchPage.h"
#include "catalogue/StokHareket.h"
#include "core/DisplayFormat.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "messages/BannerRotation.h"
#include "messages/VoiceAreas.h"
#include "orders/OrderWindows.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "widgets/Browser.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "WhenReady.h"

#include <condition_variable>
#include <mutex>

namespace {

namespace Users = DemoData::Users;
constexpr int kWait = 15000;

// Holds the statements whose text contains `held` until it is opened or the
// statement is cancelled, so that a test can act while a read runs.
struct Gate
{
    std::mutex m;
    std::condition_variable cv;
    QString held;
    bool waiting = false;

    void hold(const QString &text)
    {
        std::lock_guard l(m);
        held = text;
    }
    void open()
    {
        {
            std::lock_guard l(m);
            held.clear();
        }
        cv.notify_all();
    }
    bool isWaiting()
    {
        std::lock_guard l(m);
        return waiting;
    }
};

// The search's own connection (the worker of the search, the movement windows
// and the banner loads) with the gate in front of it.
class GatedDb final : public Db
{
public:
    GatedDb(Gate &gate, std::unique_ptr<EmbeddedDb> db) : m_gate(gate), m_db(std::move(db)) {}

    RecordSet open(const QString &sql, const Params &params, int timeoutSec) override
    {
        {
            std::unique_lock l(m_gate.m);
            if (!m_gate.held.isEmpty() && sql.contains(m_gate.held, Qt::CaseInsensitive)) {
                m_gate.waiting = true;
                m_gate.cv.wait(l, [this] { return m_gate.held.isEmpty() || m_cancelled; });
                m_gate.waiting = false;
            }
            if (m_cancelled)
                throw DbCancelledError(QStringLiteral("İşlem iptal edildi"));
        }
        return m_db->open(sql, params, timeoutSec);
    }
    qint64 execute(const QString &sql, const Params &params, int timeoutSec) override
    {
        return m_db->execute(sql, params, timeoutSec);
    }
    RecordSet callProc(const QString &name, ProcParams &params, int timeoutSec) override
    {
        return m_db->callProc(name, params, timeoutSec);
    }
    void beginTransaction() override { m_db->beginTransaction(); }
    void commit() override { m_db->commit(); }
    void rollback() override { m_db->rollback(); }
    bool inTransaction() const override { return m_db->inTransaction(); }
    bool isConnected() const override { return m_db->isConnected(); }
    void close() override { m_db->close(); }
    void prepareOnly(const QString &sql) override { m_db->prepareOnly(sql); }
    QString backendName() const override { return m_db->backendName(); }
    void cancel() override
    {
        {
            std::lock_guard l(m_gate.m);
            m_cancelled = true;
        }
        m_gate.cv.notify_all();
        m_db->cancel();
    }
    void clearCancel() override
    {
        std::lock_guard l(m_gate.m);
        m_cancelled = false;
        m_db->clearCancel();
    }

private:
    Gate &m_gate;
    std::unique_ptr<EmbeddedDb> m_db;
    bool m_cancelled = false;
};

QPoint cellCentre(DataGrid *grid, int row, const QString &column)
{
    QTableView *view = grid->view();
    const QModelIndex index = view->model()->index(row, grid->columnIndex(column));
    view->scrollTo(index);
    return view->visualRect(index).center();
}

// A click and a double-click, as a hand does.
void doubleClickCell(DataGrid *grid, int row, const QString &column)
{
    const QPoint at = cellCentre(grid, row, column);
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, at);
}

int rowOf(const DataGrid *grid, const QString &code)
{
    const RecordSet &rs = grid->recordSet();
    const int c = rs.columnIndex(u"stok_kodu");
    for (int r = 0; r < rs.recordCount(); ++r)
        if (rs.text(r, c) == code)
            return r;
    return -1;
}

double turkish(QString text)
{
    text.remove(QStringLiteral(" TL"));
    return QLocale(QLocale::Turkish, QLocale::Turkey).toDouble(text);
}

class CatalogueScenario : public ::testing::Test, protected ProgramHarness
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.start());
        server = std::make_unique<EmbeddedDb>(session.dbFile(), QStringLiteral("look"));
    }
    void TearDown() override
    {
        gate.open();
        if (w) {
            session.prompter->confirmAnswers = {true, true};
            w->close();
        }
        stop();
        appState() = AppState {};
    }
    // The main window composed as main() does, with the search's connection
    // behind the gate; the user logs in through the shown window.
    bool begin(const char *code, int mp, const QString &customer = {})
    {
        w = std::make_unique<TfrmListeMain>();
        ProgramOptions options;
        const QString file = session.dbFile();
        options.searchConnection = [this, file] {
            return std::unique_ptr<Db>(
                std::make_unique<GatedDb>(gate, std::make_unique<EmbeddedDb>(file, QStringLiteral("worker"))));
        };
        options.replace.basketEntry = &basket;
        program = &composeProgram(*w, std::move(options));
        driver = prepareLogin(QString::fromLatin1(code), mp, customer);
        w->resize(1600, 1000);
        w->show();
        const bool ok = QTest::qWaitFor([] { return appState().SessionActive; }, kWait);
        driver.reset();
        return ok;
    }

    // Types the text into the quick search and presses Enter.
    DataGrid *search(const QString &text)
    {
        SearchPage *page = program->searchPage;
        QTest::mouseClick(page->btnTemizle, Qt::LeftButton);
        page->edtHizliArama->setFocus();
        QTest::keyClicks(page->edtHizliArama, text);
        QTest::keyClick(page->edtHizliArama, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([page] { return !page->searching(); }, kWait));
        return page->grdArama;
    }

    Gate gate;
    std::unique_ptr<EmbeddedDb> server;
    RecordingBasketEntry basket;
};

} // namespace

// A row without equivalents or complementary groups ignores a double-click on
// those columns; the equivalents window prices a product as the result grid
// does; the browser's folder is emptied when the session starts.
TEST_F(CatalogueScenario, DealerEquivalentsColumnsAndPrices)
{
    server->execute(QStringLiteral("UPDATE tb_ayarlar SET MUADIL_AYRIEKRAN = 1"));
    // A line discount ("İSK 4") on a product that has equivalents.
    const RecordSet grouped = server->open(QStringLiteral(
        "SELECT S.STOK_KODU FROM TB_STOKSABIT S WHERE S.MUADILID <> 0 AND S.WEBDE_GOSTER = 1"
        " AND (SELECT COUNT(*) FROM TB_STOKSABIT M WHERE M.MUADILID = S.MUADILID) > 1 ORDER BY S.STOK_ID LIMIT 1"));
    ASSERT_EQ(grouped.recordCount(), 1);
    const QString muadilli = grouped.text(0, 0);
    server->execute(QStringLiteral("INSERT INTO TB_KOSULDETAY (KOSUL_KODU, STOK_KODU, ISK4)"
                                   " SELECT KOSUL_KODU, :K, 7.5 FROM tb_carisabit WHERE CARI_KOD = :C"),
        {{QStringLiteral("K"), muadilli}, {QStringLiteral("C"), QString::fromLatin1(Users::Dealer)}});
    const RecordSet plain = server->open(QStringLiteral(
        "SELECT S.STOK_KODU FROM TB_STOKSABIT S JOIN TB_STOKOZET O ON O.STOK_ID = S.STOK_ID"
        " WHERE S.MUADILID = 0 AND O.TAMAMLAYICI = 0 AND S.WEBDE_GOSTER = 1 ORDER BY S.STOK_ID LIMIT 1"));
    ASSERT_EQ(plain.recordCount(), 1);

    // Left over by an earlier run of the program.
    QTemporaryDir home;
    const QString cache = home.filePath(QStringLiteral("webcache"));
    ASSERT_TRUE(QDir().mkpath(cache + QStringLiteral("/onbellek")));
    QFile stale(cache + QStringLiteral("/onbellek/eski-sayfa"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("eski");
    stale.close();
    setBrowserCacheFolder(cache);

    ASSERT_TRUE(begin(Users::Dealer, 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(cache).isEmpty(); }, kWait)) << "the start-up left the cache";
    setBrowserCacheFolder(QString());

    // No equivalents, no complementary group: the double-clicks do nothing.
    DataGrid *grid = search(plain.text(0, 0));
    int row = rowOf(grid, plain.text(0, 0));
    ASSERT_GE(row, 0);
    ASSERT_EQ(grid->recordSet().integer(row, grid->recordSet().columnIndex(u"muadil")), 0);
    basket.calls.clear();
    doubleClickCell(grid, row, QStringLiteral("grdAramaViewmuadil"));
    doubleClickCell(grid, row, QStringLiteral("grdAramaViewtamamlayici"));
    EXPECT_TRUE(basket.calls.isEmpty()) << basket.calls.join(u' ').toStdString();
    // another column still puts the product into the basket
    doubleClickCell(grid, row, QStringLiteral("grdAramaViewStokAdi"));
    EXPECT_EQ(basket.calls, QStringList {QStringLiteral("liste:") + plain.text(0, 0)});

    // The equivalents window shows the grid's net cost for the same product.
    grid = search(muadilli);
    row = rowOf(grid, muadilli);
    ASSERT_GE(row, 0);
    const RecordSet &rs = grid->recordSet();
    ASSERT_GT(rs.integer(row, rs.columnIndex(u"muadil")), 0);
    ASSERT_GT(rs.real(row, rs.columnIndex(u"oran4")), 0);
    const double net = rs.real(row, rs.columnIndex(u"netmaliyet"));
    const double kdvNet = rs.real(row, rs.columnIndex(u"KDVNETMALIYET"));
    QString shownNet, shownKdvNet;
    whenShown<TfrmMuadilSiparis>([&](TfrmMuadilSiparis *dlg) {
        for (int r = 0; r < dlg->rowCount(); ++r) {
            if (dlg->stockCode(r) == muadilli) {
                shownNet = dlg->grdMuadil->item(r, TfrmMuadilSiparis::NetMaliyet)->text();
                shownKdvNet = dlg->grdMuadil->item(r, TfrmMuadilSiparis::KdvNetMaliyet)->text();
            }
        }
        dlg->reject();
    });
    doubleClickCell(grid, row, QStringLiteral("grdAramaViewmuadil"));
    ASSERT_FALSE(shownNet.isEmpty());
    EXPECT_DOUBLE_EQ(turkish(shownNet), net) << shownNet.toStdString();
    EXPECT_DOUBLE_EQ(turkish(shownKdvNet), kdvNet) << shownKdvNet.toStdString();
}

// A banner's search asked for while another search runs is the one that
// follows; the strip sits right of the filter panel.
TEST_F(CatalogueScenario, BannerSearchWhileASearchRuns)
{
    const RecordSet target = server->open(
        QStringLiteral("SELECT STOK_KODU FROM TB_STOKSABIT WHERE WEBDE_GOSTER = 1 ORDER BY STOK_ID DESC LIMIT 1"));
    ASSERT_EQ(target.recordCount(), 1);
    const QString code = target.text(0, 0);
    server->execute(
        QStringLiteral("UPDATE TB_BANNER SET ISLINK = 'A', ARAMATEXT = :A, MARKA = ''"), {{QStringLiteral("A"), code}});
    ASSERT_TRUE(begin(Users::Dealer, 1));
    BannerRotation *left = program->voiceAreas->left;
    ASSERT_TRUE(QTest::qWaitFor([left] { return left->isOpen() && left->count() > 0; }, kWait));

    SearchPage *page = program->searchPage;
    const QRect filters(page->mapTo(w.get(), QPoint(0, 0)), page->size());
    const QRect strip(w->pnlBanner->mapTo(w.get(), QPoint(0, 0)), w->pnlBanner->size());
    EXPECT_TRUE(w->pnlBanner->isVisible());
    EXPECT_GE(strip.left(), filters.right());
    EXPECT_EQ(strip.top(), filters.top());

    // A search that the server takes its time over; while it waits, a
    // double-click on the banner asks for the banner's search.
    auto *picture = w->findChild<QLabel *>(QStringLiteral("imgRightBanner"));
    ASSERT_TRUE(picture);
    gate.hold(QStringLiteral("ap_Liste"));
    whenReady([this] { return gate.isWaiting(); },
        [this, picture] {
            QTest::mouseDClick(picture, Qt::LeftButton, {}, picture->rect().center());
            gate.open();
        });
    page->edtHizliArama->setFocus();
    QTest::keyClicks(page->edtHizliArama, QStringLiteral("FREN"));
    QTest::keyClick(page->edtHizliArama, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->searching() && rowOf(page->grdArama, code) >= 0; }, kWait))
        << session.prompter->messages().join(u" | ").toStdString();
    EXPECT_TRUE(page->edtHizliArama->text().isEmpty());
}

// Without banners the strip goes entirely.
TEST_F(CatalogueScenario, NoBannersNoStrip)
{
    server->execute(QStringLiteral("UPDATE tb_ayarlar SET USTBANNER = 'H'"));
    ASSERT_TRUE(begin(Users::Dealer, 1));
    EXPECT_FALSE(w->pnlBanner->isVisible());
    EXPECT_EQ(w->pnlAramaUst->height(), program->searchPage->height());
    EXPECT_LT(w->pnlAramaUst->height(), 152);
}

// The movement windows: whole document numbers, the balance under
// "Açıklama", the main window's colour where it belongs, the first sales
// discount of the detail, and a cancelled reload that shows no rows of the
// year before.
TEST_F(CatalogueScenario, SalesmanMovementWindows)
{
    ASSERT_TRUE(begin(Users::Salesman, 0, QStringLiteral("*")));
    const QString cari = ProgramUser().CariKodu;
    const RecordSet busiest =
        server->open(QStringLiteral("SELECT STOK_KODU FROM TBLSTHAR WHERE STHAR_CARIKOD = :C GROUP BY STOK_KODU"
                                    " ORDER BY COUNT(DISTINCT substr(STHAR_TARIH, 1, 4)) DESC, COUNT(*) DESC LIMIT 1"),
            {{QStringLiteral("C"), cari}});
    ASSERT_EQ(busiest.recordCount(), 1);
    const QString code = busiest.text(0, 0);
    // 15-character document numbers and a first discount of 12,5 per cent.
    server->execute(QStringLiteral("UPDATE TBLSTHAR SET FISNO = 'F' || printf('%014d', INCKEYNO),"
                                   " STHAR_SATISK = 0.000125 WHERE STOK_KODU = :K"),
        {{QStringLiteral("K"), code}});

    DataGrid *grid = search(code);
    const int row = rowOf(grid, code);
    ASSERT_GE(row, 0);
    grid->setCurrentRow(row);
    grid->view()->setFocus();
    const QColor mainColour = w->palette().color(QPalette::Window);

    const auto wholeNumbers = [](DataGrid *g) {
        QTableView *view = g->view();
        const int c = g->columnIndex(QStringLiteral("grdHareketViewFISNO"));
        EXPECT_EQ(g->recordSet().text(0, g->recordSet().columnIndex(u"FISNO")).size(), 15);
        EXPECT_GE(view->columnWidth(c), static_cast<QAbstractItemView *>(view)->sizeHintForColumn(c));
    };
    const auto detailOfFirstRow = [](StokHareketForm *form, QString *isk1, QColor *colour) {
        whenShown<TFrmStokHareketDetay>([isk1, colour](TFrmStokHareketDetay *d) {
            *isk1 = d->valueOf(QStringLiteral("Sat. İsk.1 "));
            *colour = d->palette().color(QPalette::Window);
            d->accept();
        });
        doubleClickCell(form->grdHareket, 0, QStringLiteral("grdHareketViewSTHAR_TARIH"));
    };

    // "Cari Bazda Stok Hareket" (Ctrl+W)
    bool seen = false;
    whenShown<TfrmStokHareket>([&](TfrmStokHareket *form) {
        seen = true;
        EXPECT_EQ(form->palette().color(QPalette::Window), mainColour);
        // the customer's own code chosen from its group, never typed
        EXPECT_FALSE(form->cmbCariKod->isEditable());
        EXPECT_EQ(form->cmbCariKod->currentText(), ProgramUser().CariKodu);
        ASSERT_GT(form->grdHareket->rowCount(), 0);
        wholeNumbers(form->grdHareket);
        QString isk1;
        QColor colour;
        detailOfFirstRow(form, &isk1, &colour);
        EXPECT_EQ(isk1, QStringLiteral("12,50"));
        EXPECT_EQ(colour, mainColour);
        form->reject();
    });
    QTest::keyClick(grid->view(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(seen);

    // "Stok Hareket" (Ctrl+Q)
    seen = false;
    whenShown<TfrmTumStokHareket>([&](TfrmTumStokHareket *form) {
        seen = true;
        ASSERT_GT(form->grdHareket->rowCount(), 0);
        wholeNumbers(form->grdHareket);
        // the balance of the listed movements, under "Açıklama"
        double balance = 0;
        const RecordSet &rs = form->grdHareket->recordSet();
        for (int r = 0; r < rs.recordCount(); ++r)
            balance += rs.real(r, rs.columnIndex(u"CLC_GIRIS_MIK")) - rs.real(r, rs.columnIndex(u"CLC_CIKIS_MIK"));
        EXPECT_EQ(form->grdHareket->footerText(QStringLiteral("grdHareketViewACIKLAMA")),
            FormatFloat(QStringLiteral(",0.;-,0."), balance));
        QString isk1;
        QColor colour;
        detailOfFirstRow(form, &isk1, &colour);
        EXPECT_EQ(isk1, QStringLiteral("12,50"));
        EXPECT_EQ(colour, mainColour);

        // Another year, read slowly and cancelled with Esc: no rows of the year shown before.
        ASSERT_GE(form->cmbYil->count(), 2);
        ASSERT_EQ(form->cmbYil->currentIndex(), 0);
        gate.hold(QStringLiteral("ap_GetStokHareket"));
        // the read of the new year waits at the gate; Esc, pressed meanwhile, stops it
        // (Esc reaches the read only in the active window; a read never
        // cancelled is let through later, failing the test rather than hanging it)
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        whenReady([this, form] { return gate.isWaiting() && QApplication::activeWindow() == form; },
            [form] { QTest::keyClick(form, Qt::Key_Escape); });
        QTimer::singleShot(kWait, form, [this] { gate.open(); });
        form->cmbYil->setFocus();
        QTest::keyClick(form->cmbYil, Qt::Key_Down);
        EXPECT_EQ(form->cmbYil->currentIndex(), 1);
        EXPECT_EQ(form->grdHareket->rowCount(), 0);
        EXPECT_TRUE(form->isVisible()) << "Esc stopped the read, not the window";
        gate.open();
        form->reject();
    });
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    grid->view()->setFocus();
    QTest::keyClick(grid->view(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(seen);
}

// At the smallest window the program supports every sheet of the salesman's
// tab is reachable; "Hareketsiz Stok" lists every product that qualifies.
TEST_F(CatalogueScenario, SalesmanSheetsAtTheSmallestWindow)
{
    // More non-moving products than a screenful of thousands.
    server->beginTransaction();
    for (int i = 0; i < 5200; ++i) {
        const QString code = QStringLiteral("HRK-%1").arg(i, 5, 10, QLatin1Char('0'));
        server->execute(QStringLiteral("INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI) VALUES (:K, :A)"),
            {{QStringLiteral("K"), code}, {QStringLiteral("A"), QStringLiteral("HAREKETSİZ ÜRÜN")}});
        server->execute(QStringLiteral("INSERT INTO TB_STOKDEPO (STOK_KODU, DEPO_KODU, BAKIYE, SON_CIKIS)"
                                       " VALUES (:K, 0, 4, '2001-01-01 00:00:00')"),
            {{QStringLiteral("K"), code}});
    }
    server->commit();

    ASSERT_TRUE(begin(Users::Salesman, 0, QStringLiteral("*")));
    w->resize(1024, 768);
    QTest::mouseClick(w->btnPlasiyer, Qt::LeftButton);
    QTabWidget *sheets = w->pgcPlasiyer;
    ASSERT_EQ(w->pgcWorkArea->currentWidget(), w->tabPlasiyer);
    QApplication::processEvents();
    auto *list = sheets->findChild<QToolButton *>(QStringLiteral("pgcPlasiyerSayfalar"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->isVisible()) << "the tabs do not fit; the list of sheets shows";

    // Chooses a sheet from the list with the keyboard.
    const auto choose = [&](const QString &caption) {
        QStringList offered;
        auto *pick = new QTimer;
        pick->setInterval(10);
        QObject::connect(pick, &QTimer::timeout, pick, [pick, caption, &offered] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            pick->stop();
            pick->deleteLater();
            for (QAction *a : menu->actions()) {
                offered << a->text();
                if (a->text() == caption)
                    menu->setActiveAction(a);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        pick->start();
        QTest::mouseClick(list, Qt::LeftButton);
        return offered;
    };
    const QStringList offered = choose(QStringLiteral("Bekleyen İrsaliyeler"));
    for (int i = 0; i < sheets->count(); ++i)
        if (sheets->isTabVisible(i))
            EXPECT_TRUE(offered.contains(sheets->tabText(i))) << sheets->tabText(i).toStdString();
    EXPECT_EQ(sheets->currentWidget()->objectName(), QStringLiteral("tabBekleyenIrsaliyeler"));

    choose(QStringLiteral("Hareketsiz Stok"));
    ASSERT_EQ(sheets->currentWidget()->objectName(), QStringLiteral("tabHareketsizStok"));
    ProductListPage *hareketsiz = nullptr;
    for (ProductListPage *p : program->productLists)
        if (p->kind() == ProductListPage::Kind::HareketsizStok)
            hareketsiz = p;
    ASSERT_TRUE(hareketsiz);
    QTest::mouseClick(hareketsiz->btnGetir, Qt::LeftButton);
    int ours = 0;
    const RecordSet &rs = hareketsiz->grid->recordSet();
    for (int r = 0; r < rs.recordCount(); ++r)
        ours += rs.text(r, rs.columnIndex(u"stok_kodu")).startsWith(u"HRK-") ? 1 : 0;
    EXPECT_EQ(ours, 5200);
}
