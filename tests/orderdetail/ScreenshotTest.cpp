/*
 * Writes PNG images of the order-detail window and of its line editor, for a person to look at.
 * The test skips itself unless BAYI_SCREEN_DIR names an output folder. It first turns on the
 * approval, salesman-change and print options and places an eight-line order with a note, so the
 * window shows them. The line dialog is captured by replacing the window's `runDialog` hook before
 * the double-click opens it.
 */
#include "OrderDetailFixture.h"

#include "basket/TfrmSepetStokGuncel.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>

// Renders the order-detail window and the line editor when BAYI_SCREEN_DIR is set.
TEST_F(OrderDetailTest, Screenshots)
{
    const QString out = qEnvironmentVariable("BAYI_SCREEN_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "BAYI_SCREEN_DIR not set";
    QDir().mkpath(out);
    props->MuhasebeOnay = true;
    props->IsPlasiyerChange = true;
    props->IsPrintCheck = true;
    const int no =
        placeOrder(8, QStringLiteral("Sevkiyat sabah 09:00'dan önce yapılsın. Faturayı irsaliye ile gönderin."));
    // A step-4 discount on the third line, so the picture shows a line discount beyond the first
    // step.
    db->execute(QStringLiteral("UPDATE tb_siparisdetay SET isk4 = 5 WHERE siparis_no = :N AND sira = 3"),
        {{QStringLiteral("N"), no}});
    auto w = openWindow(no);
    w->actAltHesapExecute();
    w->edtCevap->setText(QStringLiteral("Siparişiniz bugün kargoya verilecektir."));
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(QDir(out).filePath(QStringLiteral("orderdetail-window.png"))));

    // The hook shows and grabs the dialog instead of running it modally. Returning 0 keeps the
    // test from blocking on the dialog.
    w->runDialog = [&](QDialog &d) {
        d.show();
        QApplication::processEvents();
        EXPECT_TRUE(d.grab().save(QDir(out).filePath(QStringLiteral("orderdetail-line-editor.png"))));
        return 0;
    };
    w->cxGrid1->setCurrentRow(2);
    w->cxGrid1DBTableView1DblClick();
}
