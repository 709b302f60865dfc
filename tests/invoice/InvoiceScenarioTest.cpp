// The invoice window through the real program: a dealer opens an invoice of
// his account movements and prints it, a salesman opens a waiting delivery note.

#include "DemoSession.h"
#include "ProgramHarness.h"
#include "RecordingSeams.h"
#include "account/AccountPages.h"
#include "app/Program.h"
#include "app/SessionSetup.h"
#include "app/TfrmListeMain.h"
#include "core/DisplayFormat.h"
#include "core/TProgramUser.h"
#include "data/TDataListeModul.h"
#include "finance/FinanceReportPage.h"
#include "finance/FinanceToolsPages.h"
#include "finance/TFrmFaturaDetay.h"
#include "finance/TFrmFaturaDetayPrint.h"
#include "ordertools/OrderToolsPages.h"
#include "server/demo/DemoData.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

namespace Users = DemoData::Users;

// What the invoice window showed while it was open.
struct Seen
{
    // Guards against reading the window twice: the poll timer keeps firing while open() runs, and
    // only the first tick that finds the invoice window records it and closes it.
    bool opened = false;
    // Texts as the window's widgets display them, so the tests compare against the displayed
    // formatting and not against raw values.
    QString number, name, total;
    int lines = 0;
};

// Each test starts a demo session, builds the main window and composes the program around it. The
// preview hook is replaced so that a printed invoice is written as invoice.pdf in the session
// folder. pdf stays empty until a print reaches that hook.
class InvoiceScenario : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.start());
        w = std::make_unique<TfrmListeMain>();
        program = &composeProgram(*w, options);
        // Replaces the print preview: a print during the test is written as a PDF into the
        // session's folder, and pdf records its path, so an empty pdf means nothing was printed.
        InvoiceReport::previewHook() = [this](const InvoicePrint &p) {
            pdf = session.dir.filePath(QStringLiteral("invoice.pdf"));
            InvoiceReport::writePdf(p, pdf);
        };
    }
    void TearDown() override
    {
        // The hook lambda captures this fixture, so it is cleared before the fixture goes away;
        // otherwise a later print could call into a destroyed object.
        InvoiceReport::previewHook() = nullptr;
        // The main window is torn down while the session it was built on still runs; the session
        // stops last.
        w.reset();
        session.stop();
    }
    // Logs in through the harness with the given user code, mp and customer. The dialog driver
    // lives only for this call and is destroyed when it returns.
    bool start(const char *code, int mp, const QString &customer)
    {
        std::unique_ptr<DialogDriver> driver;
        return ProgramHarness::login(*w, driver, QLatin1String(code), mp, customer);
    }
    // Runs `open`, which shows the invoice window modally; notes what it shows,
    // presses "Basım Yap" when asked, and closes it with Esc.
    Seen whileOpen(const std::function<void()> &open, bool print = false)
    {
        Seen seen;
        // open() blocks in the modal window's own event loop, and this 10 ms timer ticks inside
        // that loop, which is the only way the test reaches the window while it is open.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // On early ticks there is no modal widget yet, or it is another kind of window; those
            // ticks return and wait for the invoice window.
            auto *frm = qobject_cast<TFrmFaturaDetay *>(QApplication::activeModalWidget());
            if (!frm || seen.opened)
                return;
            seen.opened = true;
            seen.number = frm->edtBelgeNo->text();
            seen.name = frm->cxDBTextEdit4->text();
            seen.total = frm->numGenelToplamKdv->text();
            seen.lines = frm->grdFaturaDetayView->rowCount();
            // Printing before Esc sends the invoice through the preview hook set in SetUp, so pdf
            // is already filled by the time open() returns.
            if (print)
                frm->btnBasim->click();
            // Esc ends the modal loop, so open() returns. The timer is destroyed with this
            // function and fires no more.
            QTest::keyClick(frm, Qt::Key_Escape);
        });
        poll.start();
        // If open() never shows the window, it returns with seen.opened still false, which each
        // test asserts first.
        open();
        return seen;
    }

    DemoSession session {{.ini = true, .passwordStore = true, .dataModule = true}};
    ProgramOptions options;
    std::unique_ptr<TfrmListeMain> w;
    Program *program = nullptr;
    QString pdf;
};

// The same with the invoice window's calls recorded.
class PremiumScenario : public InvoiceScenario
{
protected:
    void SetUp() override
    {
        // options is handed to composeProgram inside the base SetUp, so the recorder must be in
        // place before that call to replace the invoice window.
        options.replace.invoices = &recorder;
        InvoiceScenario::SetUp();
    }
    RecordingInvoiceDetail recorder;
};

} // namespace

TEST_F(InvoiceScenario, DealerOpensAnInvoiceOfHisMovementsAndPrintsIt)
{
    ASSERT_TRUE(start(Users::Dealer, 1, QString()));
    FinancePages &f = *program->financePages;
    w->ShowPage(w->tabFinans);
    QTest::mouseClick(f.btnCariHesap, Qt::LeftButton);
    const RecordSet &rs = f.grdCarihareketView->recordSet();
    // Takes the first movement whose trimmed HAREKET_TURU is B and stops there; row stays -1 if
    // there is none.
    int row = -1;
    for (int r = 0; r < rs.recordCount() && row < 0; ++r)
        if (rs.text(r, rs.col(u"HAREKET_TURU")).trimmed() == u"B")
            row = r;
    ASSERT_GE(row, 0);
    const QString no = rs.text(row, rs.col(u"BELGE_NO"));

    // Double-clicking the movement's ACIKLAMA cell opens its document; true makes whileOpen print
    // it before closing.
    const Seen seen = whileOpen([&] { f.movementDoubleClick(row, QStringLiteral("ACIKLAMA")); }, true);
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.number, no);
    EXPECT_GT(seen.lines, 0);
    // The name comes from the main window's customer panel, not from the document.
    EXPECT_EQ(seen.name, w->pnlMusteriAdi->text());
    // The window's grand total must equal the movement's BORC in the same format, e.g. 1200.5
    // shows as 1.200,50.
    EXPECT_EQ(seen.total, FormatFloat(QStringLiteral(",0.00;-,0.00"), rs.real(row, rs.col(u"BORC"))));
    // Esc left no modal window behind.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // the printed invoice as a PDF
    ASSERT_FALSE(pdf.isEmpty());
    // pdftotext turns the PDF into text. Without it, only the printed-text checks are skipped,
    // after the window checks have already passed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Allows up to 20 seconds for the conversion.
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("YALNIZ :"))) << text.toStdString();
    EXPECT_TRUE(text.contains(seen.total));
    EXPECT_TRUE(text.contains(no));
    EXPECT_TRUE(text.contains(QStringLiteral("P09-FROI")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sayfa 1 / 1")));
}

TEST_F(InvoiceScenario, SalesmanOpensAWaitingDeliveryNote)
{
    ASSERT_TRUE(start(Users::Salesman, 0, QString::fromLatin1(Users::Dealer)));
    auto *notes = w->findChild<BekleyenIrsaliyelerPage *>();
    ASSERT_TRUE(notes);
    notes->btnPlasiyerIrsaliye->click();
    DataGrid &grid = *notes->grdIrsaliyeView;
    ASSERT_GT(grid.rowCount(), 0);
    // Row 0 is made current so that the double-click handler has a row to open.
    grid.setCurrentRow(0);
    const RecordSet &rs = grid.recordSet();
    const int row = grid.currentRow();

    const Seen seen = whileOpen([&] { notes->grdIrsaliyeViewDblClick(); });
    ASSERT_TRUE(seen.opened);
    // Number and customer name are compared with the grid's own row, not with the main window.
    EXPECT_EQ(seen.number, rs.text(row, rs.columnIndex(u"FATIRS_NO")));
    EXPECT_EQ(seen.name, rs.text(row, rs.columnIndex(u"CARI_ISIM")));
    EXPECT_GT(seen.lines, 0);
}

TEST_F(PremiumScenario, APremiumRowHandsItsDocumentToTheInvoiceWindow)
{
    ASSERT_TRUE(start(Users::Salesman, 0, QString::fromLatin1(Users::Dealer)));
    FinanceReportPage *page = program->financeToolsPages->report(QStringLiteral("grdPlsPrim"));
    ASSERT_TRUE(page && page->dtFrom);
    // The report runs from 1 January of the previous year through today.
    page->dtFrom->setDate(QDate(QDate::currentDate().year() - 1, 1, 1));
    page->dtTo->setDate(QDate::currentDate());
    page->Getir();
    // qWaitFor keeps the event loop running until the grid has a row, for at most 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->grid->rowCount() > 0; }, 20000));
    const RecordSet &rs = page->grid->recordSet();
    int row = -1;
    for (int r = 0; r < rs.recordCount() && row < 0; ++r)
        if (rs.text(r, rs.columnIndex(u"TIPI")).trimmed() == u"Satis Prim")
            row = r;
    ASSERT_GE(row, 0);
    // The reference the row should hand over: number, account code, date and name, in InvoiceRef's
    // field order.
    const InvoiceRef ref {rs.text(row, rs.columnIndex(u"BELGE_NO")), rs.text(row, rs.columnIndex(u"CARI_KOD")),
        rs.dateTime(row, rs.columnIndex(u"TARIH")), rs.text(row, rs.columnIndex(u"CARI_ISIM"))};

    // With the recorder replacing the invoice window, opening the row records one call, formatted
    // as invoice:number/code/yyyy-MM-dd date/name.
    program->financeToolsPages->premiumRowOpened(QStringLiteral("grdPlsPrim"), row);
    EXPECT_EQ(recorder.calls,
        QStringList({QStringLiteral("invoice:") + ref.belgeNo + u'/' + ref.cariKodu + u'/'
            + ref.tarih.toString(QStringLiteral("yyyy-MM-dd")) + u'/' + ref.cariIsim}));
    // the report's date finds the document's header and lines
    const FaturaDetay::Document d = FaturaDetay::load(TDataListeModul::instance().dbSirket(), ref);
    EXPECT_TRUE(d.found());
    EXPECT_GT(d.lines.recordCount(), 0);
}
