/*
 * Saves images of several lookup windows and of a base record form so they can be inspected by
 * eye; nothing is compared. Each lookup is configured, shown, optionally filtered, searched and
 * then grabbed into a PNG file.
 */
#include "LookupFixture.h"

#include "dialogs/TBaseForm.h"
#include "dialogs/TBaseRehberForm.h"
#include "dialogs/TRehber.h"
#include "widgets/RecordSetModel.h"

#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Renders the lookup windows to PNG files in $BAYI_SCREEN_DIR (skipped
// without it), for looking at them.
TEST_F(LookupDb, RenderLookupScreens)
{
    const QString dir = qEnvironmentVariable("BAYI_SCREEN_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "BAYI_SCREEN_DIR not set";
    // Creates the folder, along with any missing parents.
    QDir().mkpath(dir);

    struct Shot
    {
        TRehberListType kind;
        QString file;
        QString field;
        QString text;
    };
    const QList<Shot> shots {
        {TRehberListType::rbCari, u"lookup-cari.png"_s, QString(), QString()},
        {TRehberListType::rbCari, u"lookup-cari-filtre.png"_s, u"cari_isim"_s, u"şahin"_s},
        {TRehberListType::rbMusteri, u"lookup-musteri.png"_s, QString(), QString()},
        {TRehberListType::rbMusteriAcikSepet, u"lookup-aciksepet.png"_s, QString(), QString()},
        {TRehberListType::rbMusteriSiparis, u"lookup-siparis.png"_s, QString(), QString()},
    };
    for (const Shot &s : shots) {
        TBaseRehberForm f(*db);
        TRehber::Configure(f, s.kind);
        f.show();
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        if (!s.field.isEmpty())
            f.filterBox(s.field)->setText(s.text);
        f.btnBulClick();
        // Gives the event loop 50 ms to paint the loaded rows before the grab.
        QTest::qWait(50);
        ASSERT_TRUE(f.grab().save(dir + u'/' + s.file));
    }

    // Allocated on the heap because TBaseForm sets WA_DeleteOnClose, so the close below schedules
    // its deletion.
    auto *b = new TBaseForm(*db);
    b->qryKayit->setTable(u"tb_robot"_s, u"inckeyno"_s);
    b->qryKayit->open(u"select * from tb_robot"_s);
    // TBaseForm opens maximized; switching to the normal state lets the resize take effect.
    b->setWindowState(Qt::WindowNoState);
    b->resize(500, 320);
    b->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(b));
    ASSERT_TRUE(b->grab().save(dir + u"/lookup-baseform.png"_s));
    b->close();
}
