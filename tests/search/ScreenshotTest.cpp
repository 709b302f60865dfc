/*
 * Saves PNG pictures of search-page states into the directory named by BAYI_SCREEN_DIR, and skips
 * every test when it is unset. `SearchScreens` builds on the `SearchTest` fixture. Its SetUp sets
 * seven discount-column captions, has the page re-read its settings and grid values, then sizes
 * and shows the main window on the search tab. Each test puts a window or dialog in the state to
 * picture and calls `save`, which lets pending events run before grabbing. Files are named per
 * test, so a rerun overwrites the earlier pictures.
 */
#include "SearchFixture.h"

#include "catalogue/TfrmKolonAyar.h"
#include "catalogue/TfrmResim.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QToolButton>

// Pictures of the search screens for review; only when BAYI_SCREEN_DIR is set.
class SearchScreens : public SearchTest
{
protected:
    void SetUp() override
    {
        screenDir = qEnvironmentVariable("BAYI_SCREEN_DIR");
        // The skip comes before `SearchTest::SetUp`, so no demo session or window is built when no
        // directory is given.
        if (screenDir.isEmpty())
            GTEST_SKIP() << "BAYI_SCREEN_DIR not set";
        SearchTest::SetUp();
        QDir().mkpath(screenDir);
        Properties().IskKolon1 = QStringLiteral("İsk1");
        Properties().IskKolon2 = QStringLiteral("İsk2");
        Properties().IskKolon3 = QStringLiteral("İsk3");
        Properties().IskKolon4 = QStringLiteral("Satır");
        Properties().IskKolon5 = QStringLiteral("Kmp");
        Properties().IskKolon6 = QStringLiteral("İsk6");
        Properties().IskKolon7 = QStringLiteral("İsk7");
        // The captions are assigned first; `ApplySettings` and `GetGridValues` then run on the
        // page with those values in place.
        page->ApplySettings();
        page->GetGridValues();
        w->resize(1500, 900);
        w->show();
        w->ShowPage(w->tabArama);
    }
    void save(QWidget &widget, const QString &name)
    {
        // Five passes of the event loop let queued layout and paint work finish, so the grabbed
        // picture matches what would be on screen.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(widget.grab().save(QDir(screenDir).filePath(name)));
    }
    QString screenDir;
};

TEST_F(SearchScreens, ResultsAndDetail)
{
    // The discount panel is hidden before the first picture; `ackIskonto` is triggered and row 1
    // selected before the second.
    page->pnlIskonto->setVisible(false);
    search(QStringLiteral("FREN"));
    ASSERT_GT(grid()->rowCount(), 0);
    save(*w, QStringLiteral("search-results.png"));
    w->ackIskonto->trigger();
    grid()->setCurrentRow(1);
    save(*w, QStringLiteral("search-detail.png"));
}

TEST_F(SearchScreens, ColumnLayoutDialog)
{
    // The dealer's column-layout fields are changed before `TfrmKolonAyar` is built on the same
    // `db`.
    db->execute(QStringLiteral("UPDATE tb_carisabit SET kl_rafkodu=2, kl_stok_kodu=0 WHERE cari_kod=:C"),
        {{QStringLiteral("C"), QString::fromLatin1(DemoData::Users::Dealer)}});
    TfrmKolonAyar dlg(*db, w.get());
    dlg.show();
    save(dlg, QStringLiteral("search-column-layout.png"));
}

TEST_F(SearchScreens, PictureViewer)
{
    // The join picks the first product by code that has a `TBLEVRAK` row under its code. With no
    // such product, `isEmpty` stops the test before the viewer opens.
    const RecordSet rs = db->open(QStringLiteral("SELECT S.STOK_KODU, S.STOK_ADI FROM TB_STOKSABIT S"
                                                 " JOIN TBLEVRAK E ON E.KOD=S.STOK_KODU ORDER BY S.STOK_KODU LIMIT 1"));
    ASSERT_FALSE(rs.isEmpty());
    TfrmResim dlg(*db, rs.text(0, 0), rs.text(0, 1), nullptr, w.get());
    dlg.show();
    save(dlg, QStringLiteral("search-pictures.png"));
}

TEST_F(SearchScreens, CatalogueView)
{
    page->edtHizliArama->setText(QStringLiteral("LAMBASI"));
    page->btnGorunum->click();
    ASSERT_GT(grid()->rowCount(), 0);
    save(*w, QStringLiteral("search-catalogue.png"));
}
