/*
 * Saves PNG pictures of the add-to-basket dialog, in new and update mode, and of the basket tab
 * filled with lines. They are for looking at, not for assertions. Each test drives the real
 * widgets with demo data and scripted callbacks, lets pending events run, and grabs the widget
 * into BAYI_SCREEN_DIR. Without that variable every test is skipped.
 */
#include "BasketFixture.h"

#include "app/Program.h"
#include "basket/BasketPage.h"
#include "basket/SiparisEkle.h"
#include "basket/TfrmSiparisEkle.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QSpinBox>
#include <QStackedWidget>

// Pictures of the basket screens for review; only when BAYI_SCREEN_DIR is set.
class BasketScreens : public BasketTest
{
protected:
    // The skip comes before BasketTest::SetUp, so no basket fixture is built when the variable is
    // missing. mkpath also creates any missing parent directories.
    void SetUp() override
    {
        screenDir = qEnvironmentVariable("BAYI_SCREEN_DIR");
        if (screenDir.isEmpty())
            GTEST_SKIP() << "BAYI_SCREEN_DIR not set";
        BasketTest::SetUp();
        QDir().mkpath(screenDir);
    }
    // Pending events are processed first so layout and painting are done before the grab. A failed
    // save counts as a test failure.
    void save(QWidget &widget, const QString &name)
    {
        QApplication::processEvents();
        EXPECT_TRUE(widget.grab().save(QDir(screenDir).filePath(name)));
    }
    // Returns the lowest stock code that has a TBLEVRAK row and a list price above zero. The
    // result is an empty string when none exists, which AddToBasketDialog asserts against.
    QString pictured()
    {
        return db
            ->open(QStringLiteral("SELECT S.STOK_KODU FROM TB_STOKSABIT S JOIN TBLEVRAK E ON E.KOD=S.STOK_KODU"
                                  " WHERE S.LISTE_FIAT > 0 ORDER BY S.STOK_KODU LIMIT 1"))
            .text(0, 0);
    }
    QString screenDir;
};

// The note and special-price switches are on for a salesman, so those fields appear in the
// picture. The captions name the depot columns.
TEST_F(BasketScreens, AddToBasketDialog)
{
    salesman();
    Properties().KalemNot = true;
    ProgramUser().IsOzelFiyat = true;
    const QString stok = pictured();
    ASSERT_FALSE(stok.isEmpty());
    setProduct(stok, 1, 12, 15);
    SiparisEkleOptions options;
    const QHash<QString, QString> captions {{QStringLiteral("grdAramaViewStokDurumu"), QStringLiteral("MERKEZ")},
        {QStringLiteral("grdAramaViewStokDurumu1"), QStringLiteral("ANKARA")},
        {QStringLiteral("grdAramaViewStokDurumu2"), QStringLiteral("İZMİR")},
        {QStringLiteral("grdAramaViewFabrikaStok"), QStringLiteral("FABRİKA")}};
    options.view.columnCaption = [captions](const QString &c) { return captions.value(c); };
    // The run callback stands in for the dialog's modal loop. It shows the dialog, types 7, saves,
    // and returns Rejected, so nothing is written to the basket.
    options.run = [&](TfrmSiparisEkle &dlg) {
        dlg.show();
        dlg.edtMiktar->setValue(7);
        save(dlg, QStringLiteral("basket-add-dialog.png"));
        dlg.close();
        return int(QDialog::Rejected);
    };
    SiparisEkle(*db, stok, QStringLiteral("liste"), options);

    // Update mode of an existing line.
    dealer();
    // An existing line of 4 makes the call from "sepet" open the dialog in update mode.
    addLine(product(3), 4);
    setProduct(product(3), 2, 1);
    options.run = [&](TfrmSiparisEkle &dlg) {
        dlg.show();
        save(dlg, QStringLiteral("basket-update-dialog.png"));
        dlg.close();
        return int(QDialog::Rejected);
    };
    SiparisEkle(*db, product(3), QStringLiteral("sepet"), options);
}

// The page is composed over the fixture database with the program reported as active.
TEST_F(BasketScreens, BasketTabWithLines)
{
    appState().SessionActive = true;
    ProgramOptions options;
    options.db = [this]() -> Db & { return *db; };
    BasketPage *page = composeProgram(*w, options).basketPage;
    page->hooks.programAktifMi = [] { return true; };
    const QString pics = pictured();
    addLine(pics, 2);
    // Nine more lines use codes product(100), product(107), and so on. Their quantities cycle 1,
    // 2, 3, 4, and the fifth line (i == 4) gets 0 as its last argument.
    for (int i = 0; i < 9; ++i)
        addLine(product(100 + i * 7), (i % 4) + 1, QStringLiteral("H"), {}, 1, i == 4 ? 0 : 1);
    db->execute(
        QStringLiteral("UPDATE tb_sepet SET sp_not='Acil' WHERE stok_kodu=:S"), {{QStringLiteral("S"), product(107)}});
    // The page on its own (showing the main window would start the session set-up).
    page->setParent(nullptr);
    page->resize(1366, 640);
    page->show();
    page->tabSepetShow();
    page->GridSepet->setCurrentRow(2);
    save(*page, QStringLiteral("basket-tab.png"));
    page->hide();
    page->setParent(w->tabSepet);
}
