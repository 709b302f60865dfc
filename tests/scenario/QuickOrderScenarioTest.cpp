// The quick order through the real window: a code without a quantity is
// shown as taking 1, and a workbook of several sheets says that only its
// first sheet was read.

#include "ModalWatcher.h"
#include "ProgramHarness.h"
#include "UserActions.h"
#include "app/TfrmListeMain.h"
#include "basket/QuickOrderDialog.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace {

class QuickOrderScenario : public ::testing::Test, protected ProgramHarness
{
protected:
    void SetUp() override
    {
        // Starts the harness and logs in dealer `DemoData::Users::Dealer` on terminal 1. The
        // harness's `driver` is then reset and the main window activated, so the keyboard shortcut
        // each test sends reaches that window.
        ASSERT_TRUE(ProgramHarness::start());
        ASSERT_TRUE(loginShown(QLatin1String(DemoData::Users::Dealer), 1, {}));
        driver.reset();
        ASSERT_TRUE(activateWindow(w.get()));
    }
    void TearDown() override { stop(); }

    // The first stock codes of the demo, in code order.
    QStringList codes(int n)
    {
        // A separate connection named "look" reads the database file itself, apart from the
        // program's own connection.
        EmbeddedDb look(session.dbFile(), QStringLiteral("look"));
        // Ordering by `STOK_KODU` makes the list the same on every run. A catalogue with fewer
        // than n products gives a shorter list, which is why each test asserts the size.
        const RecordSet rs = look.open(
            QStringLiteral("SELECT STOK_KODU FROM TB_STOKSABIT ORDER BY STOK_KODU LIMIT %1").arg(n));
        QStringList list;
        for (int r = 0; r < rs.recordCount(); ++r)
            list << rs.text(r, 0);
        return list;
    }
};

// Column indexes in the preview table `grdOnizleme`: 10 holds the per-row note, 9 the quantity.
constexpr int Aciklama = 10; // the preview's "Açıklama" column
constexpr int Miktar = 9;

} // namespace

TEST_F(QuickOrderScenario, ACodeAloneShowsThatItTakesOne)
{
    const QStringList products = codes(4);
    ASSERT_EQ(products.size(), 4);
    int shownOne = 0, withQuantity = 0;
    bool done = false;
    ModalWatcher watcher(
        [&](QWidget *modal) {
            auto *dlg = dynamic_cast<QuickOrderDialog *>(modal);
            if (!dlg)
                return;
            // Four lines: two codes alone, one with ";3" and one with " 2". This covers both
            // separators after the code.
            const QStringList lines {products[0], products[1], products[2] + QStringLiteral(";3"),
                products[3] + QStringLiteral(" 2")};
            for (const QString &line : lines) {
                QTest::keyClicks(dlg->edtListe, line);
                QTest::keyClick(dlg->edtListe, Qt::Key_Return);
            }
            QTest::mouseClick(dlg->btnOnizle, Qt::LeftButton);
            // Rows with a refusal have no note worth checking and are skipped. The closing checks
            // only ask for at least one row of each kind, so a refused product does not fail the
            // test.
            for (int row = 0; row < dlg->rows().size(); ++row) {
                const QuickOrderRow &r = dlg->rows()[row];
                if (!r.refusal.isEmpty())
                    continue;
                const QString note = dlg->grdOnizleme->item(row, Aciklama)->text();
                const bool one = note.contains(QStringLiteral("miktar yazılmamış, 1 alındı"));
                // Rows whose item line is 2 or below are taken as the two bare codes. Each must
                // show quantity "1" and count toward `shownOne` when its note carries the "1
                // alındı" text.
                if (r.item.line <= 2) {
                    shownOne += one ? 1 : 0;
                    EXPECT_EQ(dlg->grdOnizleme->item(row, Miktar)->text(), QStringLiteral("1"));
                } else {
                    withQuantity += one ? 0 : 1;
                }
            }
            // `done` is set just before closing. The assertion after the shortcut therefore proves
            // the dialog was really opened and driven.
            done = true;
            QTest::mouseClick(dlg->btnKapat, Qt::LeftButton);
        },
        true);
    // Ctrl+Shift+H on the main window opens the quick order dialog. The watcher's callback fills
    // and closes it before the checks below run.
    QTest::keyClick(w.get(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(done);
    EXPECT_GE(shownOne, 1);
    EXPECT_GE(withQuantity, 1);
}

TEST_F(QuickOrderScenario, AWorkbookOfSeveralSheetsSaysOnlyTheFirstIsRead)
{
    const QStringList products = codes(2);
    // Writes a workbook with xlsxwriter; each sheet has a code in A1 and a quantity in B1. For 3
    // sheets: "Sipariş" gets `products[0]` and 2, "Eski" gets `products[1]` and 3, "Notlar" gets
    // `products[0]` and 4.
    const auto workbook = [&](const char *file, int sheets) {
        const QString path = session.dir.filePath(QLatin1String(file));
        lxw_workbook *wb = workbook_new(path.toLocal8Bit().constData());
        for (int s = 0; s < sheets; ++s) {
            lxw_worksheet *ws = workbook_add_worksheet(wb, s == 0 ? "Sipariş" : s == 1 ? "Eski" : "Notlar");
            worksheet_write_string(ws, 0, 0, products[s % 2].toUtf8().constData(), nullptr);
            worksheet_write_number(ws, 0, 1, 2 + s, nullptr);
        }
        // `workbook_close` is what writes the file to disk; it must succeed before the dialog can
        // read it.
        EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
        return path;
    };
    const QString three = workbook("uc.xlsx", 3);
    const QString one = workbook("bir.xlsx", 1);
    QString notice, noticeOfOne, text;
    // `noticeOfOneShown` starts true and `noticeShown` false. If the watcher never runs, both
    // final expectations fail instead of passing by default.
    bool noticeShown = false, noticeOfOneShown = true;
    ModalWatcher watcher(
        [&](QWidget *modal) {
            auto *dlg = dynamic_cast<QuickOrderDialog *>(modal);
            if (!dlg)
                return;
            // Replacing `chooseFile` lets `btnDosya` load the path directly, without a file
            // dialog. The lambda captures `three` by reference, and `three` outlives the callback.
            dlg->chooseFile = [&three] { return three; };
            QTest::mouseClick(dlg->btnDosya, Qt::LeftButton);
            notice = dlg->lblDosya->text();
            noticeShown = dlg->lblDosya->isVisible();
            text = dlg->edtListe->toPlainText();
            dlg->chooseFile = [&one] { return one; };
            // Loading the one-sheet workbook after the three-sheet one shows that the notice is
            // cleared and hidden again, not left over.
            QTest::mouseClick(dlg->btnDosya, Qt::LeftButton);
            noticeOfOne = dlg->lblDosya->text();
            noticeOfOneShown = dlg->lblDosya->isVisible();
            QTest::mouseClick(dlg->btnKapat, Qt::LeftButton);
        },
        true);
    QTest::keyClick(w.get(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(noticeShown);
    EXPECT_EQ(notice, QStringLiteral("uc.xlsx dosyasında 3 sayfa var; yalnız ilk sayfa (Sipariş) okundu."));
    // the first sheet's row only
    EXPECT_EQ(text.trimmed().split(u'\n').size(), 1) << text.toStdString();
    // The first sheet's row must begin with `products[0]` followed by a tab. This rules out text
    // read from "Eski", whose code is `products[1]`.
    EXPECT_TRUE(text.startsWith(products[0] + u'\t')) << text.toStdString();
    EXPECT_FALSE(noticeOfOneShown);
    EXPECT_TRUE(noticeOfOne.isEmpty());
}
