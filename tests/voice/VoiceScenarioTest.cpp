// The distributor's voice through the real windows: a dealer's login message,
// the rotating banners and their search, a periodic picture message, a
// request, and an update found at login.

#include "DemoSession.h"
#include "ProgramHarness.h"
#include "FtpServer.h"
#include "app/Program.h"
#include "app/SessionSetup.h"
#include "app/TfrmListeMain.h"
#include "catalogue/SearchPage.h"
#include "core/Ciphers.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "data/TDataListeModul.h"
#include "messages/BannerRotation.h"
#include "messages/ScrollingText.h"
#include "messages/TfrmIstekSikayet.h"
#include "messages/VoiceAreas.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "update/TfrmGuncelleme.h"
#include "update/Updater.h"
#include "widgets/DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

class VoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Turns on every area with a 1-second interval and a repeat of 20, before the main window
        // is built.
        ASSERT_TRUE(session.start());
        // every area on, turning each second
        server(QStringLiteral("UPDATE TB_AYARLAR SET USTBANNER = 'E', ALTBANNER = 'E', YURUYENYAZI = 'E',"
                              " BANNER_SURE = 1, BANNER_TEKRAR = 20"));
        // program points into the composition of w and is valid only as long as w lives.
        w = std::make_unique<TfrmListeMain>();
        program = &composeProgram(*w);
    }
    void TearDown() override
    {
        // The driver goes before the window, the update targets are cleared so a test's FTP
        // release doesn't carry into the next test, and the session stops last.
        driver.reset();
        w.reset();
        SetUpdateTargetsForTests({}, {});
        session.stop();
    }

    void server(const QString &sql, const Params &p = {})
    {
        // Each call opens its own short-lived connection to the session's database file.
        EmbeddedDb db(session.dbFile(), QStringLiteral("test"));
        db.execute(sql, p);
    }
    QString serverValue(const QString &sql, const Params &p = {})
    {
        EmbeddedDb db(session.dbFile(), QStringLiteral("test"));
        RecordSet rs = db.open(sql, p);
        // An empty text when the query returns no rows.
        return rs.isEmpty() ? QString() : rs.text(0, 0);
    }

    bool login(const char *code, int mp = 1)
    {
        return ProgramHarness::login(*w, driver, QLatin1String(code), mp, QStringLiteral("*"));
    }

    // Acts on the first modal window of type T once it opens.
    template <typename T> void onModal(std::function<void(T *)> act)
    {
        // The poll timer is parented to the window, so it goes away with the window if no dialog
        // ever opens. It is stopped and scheduled for deletion before act runs, so act runs once
        // even when it runs its own event loop.
        auto *poll = new QTimer(w.get());
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
            if (auto *dlg = qobject_cast<T *>(QApplication::activeModalWidget())) {
                poll->stop();
                poll->deleteLater();
                act(dlg);
            }
        });
        poll->start();
    }

    DemoSession session {{.maxPictures = 10, .ini = true, .passwordStore = true, .dataModule = true}};
    std::unique_ptr<TfrmListeMain> w;
    std::unique_ptr<DialogDriver> driver;
    Program *program = nullptr;
};

} // namespace

TEST_F(VoiceTest, ADealersDay)
{
    // A failed login stops the test here, since everything below depends on the dealer's session.
    ASSERT_TRUE(login(DemoData::Users::Dealer));

    // The login message is shown and, closed, writes no acknowledgement.
    ASSERT_FALSE(driver->notifications.isEmpty());
    EXPECT_TRUE(driver->notifications.first().startsWith(u"Değerli iş ortağımız"));
    EXPECT_EQ(serverValue(QStringLiteral("SELECT COUNT(*) FROM tb_reklamdetay")), u"0");

    // The banners load on their own connection and show a picture.
    VoiceAreas *areas = program->voiceAreas;
    // The left and right rotations load on their own; both must be open within 10 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return areas->left->isOpen() && areas->right->isOpen(); }, 10000));
    EXPECT_EQ(areas->left->count(), 5);
    EXPECT_EQ(areas->right->count(), 5) << "the banner of next month is not shown yet";
    EXPECT_EQ(areas->left->repeat, 1000) << "after the first reload";
    EXPECT_FALSE(areas->imgRightBanner->pixmap().isNull());
    EXPECT_EQ(areas->imgRightBanner->toolTip(), u"Detaylar için çift tıklayınız..");
    ASSERT_TRUE(QTest::qWaitFor([&] { return areas->footer->isOpen(); }, 10000));
    // Nine footer pictures are counted after the footer rotation opens.
    EXPECT_EQ(areas->footer->count(), 9) << "the ended footer picture is not shown";

    // The step buttons lie on top of the strip.
    for (QToolButton *button : {w->btnPrior, w->btnNext})
        EXPECT_EQ(w->pnlBanner->childAt(button->geometry().center()), button) << qPrintable(button->objectName());

    // They turn with their timer.
    const int before = areas->left->position();
    // With a 1 s interval, the left position must change within 5 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return areas->left->position() != before; }, 5000));

    // A double-click on a search banner searches its text, then empties the box.
    while (!areas->left->current() || areas->left->current()->aramaText != u"BALATA")
        areas->left->next();
    QTest::mouseDClick(areas->imgRightBanner, Qt::LeftButton);
    SearchPage *search = program->searchPage;
    // The double-click filled the search grid and then emptied the quick search box, and the
    // rotation's timer runs again.
    EXPECT_GT(search->grdArama->recordSet().recordCount(), 0);
    EXPECT_TRUE(search->edtHizliArama->text().isEmpty());
    EXPECT_TRUE(w->tmrBannerLeft->isActive());

    // The scrolling text shows the dealer's texts.
    w->tmrYuruyenYazi->setInterval(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !areas->marquee->caption().isEmpty(); }, 5000));
    EXPECT_EQ(w->tmrYuruyenYazi->interval() % 1000, 0) << "each text for its own seconds";

    // The periodic picture message appears, and closing it acknowledges it.
    const QString picture = serverValue(QStringLiteral("SELECT INCKEYNO FROM TB_REKLAM WHERE TIP = 'R' AND YERI = 'P'"));
    driver->notifications.clear();
    w->tmrReklam->setInterval(1);
    w->tmrReklam->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !driver->notifications.isEmpty(); }, 5000));
    // Stopped after the first notification, so the message is not shown again.
    w->tmrReklam->stop();
    EXPECT_EQ(driver->notifications.first(), u"Filtre ve buji ürünlerinde %10 ek indirim.");
    // Closing the picture message left exactly one acknowledgement for that message and this
    // dealer.
    EXPECT_EQ(serverValue(QStringLiteral("SELECT COUNT(*) FROM tb_reklamdetay WHERE reklam_id = :ID AND musteri_id = :K"),
                  {{QStringLiteral("ID"), picture}, {QStringLiteral("K"), QLatin1String(DemoData::Users::Dealer)}}),
        u"1");

    // The dealer sends a request.
    onModal<TfrmIstekSikayet>([](TfrmIstekSikayet *dlg) {
        dlg->memNote->setPlainText(QStringLiteral("Katalogda resimler eksik."));
        dlg->btnSepeteEkle->click();
    });
    w->btnIstekSikayet->click();
    // The request is stored with the dealer's own code as KAYITID.
    EXPECT_EQ(serverValue(QStringLiteral("SELECT KAYITID FROM TB_ISTEKSIKAYET WHERE MESSAGE = :M"),
                  {{QStringLiteral("M"), QStringLiteral("Katalogda resimler eksik.")}}),
        QLatin1String(DemoData::Users::Dealer));
}

TEST_F(VoiceTest, ASalesmanReadsTheNotices)
{
    ASSERT_TRUE(login(DemoData::Users::Salesman, 0));
    w->show();
    w->ShowPage(w->tabPlasiyer);
    // The notices sheet is found by object name and brought to the front; the grid is filled
    // within the 3 s waited for.
    QWidget *sheet = w->pgcPlasiyer->findChild<QWidget *>(QStringLiteral("tabPlasiyerBildirim"));
    w->pgcPlasiyer->setCurrentWidget(sheet);
    DataGrid *grid = program->voiceAreas->grdPlasiyerBildirim;
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->recordSet().recordCount() > 0; }, 3000));
    EXPECT_EQ(grid->recordSet().recordCount(), 3);
    EXPECT_EQ(grid->columns().front().caption, u"Başlık");
    EXPECT_EQ(grid->columns().back().caption, u"Açıklama");
}

TEST_F(VoiceTest, F11ShowsOrHidesOnlyAnActiveFooter)
{
    // The footer is turned off in the settings before login, so the footer action shows nothing
    // and its timer stays off.
    server(QStringLiteral("UPDATE TB_AYARLAR SET ALTBANNER = 'H'"));
    ASSERT_TRUE(login(DemoData::Users::Dealer));
    EXPECT_FALSE(w->pnlFooter->isVisibleTo(w.get()));
    w->actFooter->trigger();
    EXPECT_FALSE(w->pnlFooter->isVisibleTo(w.get()));
    EXPECT_FALSE(w->tmrFooter->isActive());

    // With the property set, the same action shows the footer and hides it again.
    Properties().FooterIsActive = true;
    w->actFooter->trigger();
    EXPECT_TRUE(w->pnlFooter->isVisibleTo(w.get()));
    w->actFooter->trigger();
    EXPECT_FALSE(w->pnlFooter->isVisibleTo(w.get()));
}

TEST_F(VoiceTest, ANewVersionAtLoginIsInstalledBeforeAnySession)
{
    // the release on a local FTP server, signed with the test's key
    QTemporaryDir ftpRoot;
    const QString release = ftpRoot.filePath(QStringLiteral("Norsel"));
    QDir().mkpath(release + QStringLiteral("/lib"));
    const auto write = [](const QString &path, const QByteArray &data) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    };
    write(release + QStringLiteral("/bayisiparis"), QByteArray("new build ").repeated(5000));
    write(release + QStringLiteral("/lib/libbayi.so"), QByteArray(100 * 1024, 'N'));
    // An Ed25519 key written as PEM into a memory BIO. data points into the BIO's own buffer, so
    // the key is copied into a QByteArray before the BIO is freed.
    EVP_PKEY *pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, pkey, nullptr, nullptr, 0, nullptr, nullptr);
    char *data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    const QByteArray key(data, int(length));
    BIO_free(bio);
    EVP_PKEY_free(pkey);
    const QByteArray text = WriteManifest(ManifestForFolder(release, QStringLiteral("9.0.0.1")));
    write(release + QStringLiteral("/MOupdate.inf"), text);
    write(release + QStringLiteral("/MOupdate.inf.sig"), SignManifest(text, key));
    FtpServer ftp;
    ASSERT_TRUE(ftp.start(ftpRoot.path()));

    QTemporaryDir program;
    write(program.filePath(QStringLiteral("bayisiparis")), "old build");
    // The installer uses this public key and installs into the temporary program folder instead of
    // the real one.
    SetUpdateTargetsForTests(PublicKeyOf(key), program.path());
    // Writes the connection settings into the Guncelleme section of the settings file. The
    // password is stored through OwnBase64Encode, and the server was started without a
    // certificate.
    for (const auto &[k, v] : {std::pair {QStringLiteral("Host"), QStringLiteral("127.0.0.1")},
             std::pair {QStringLiteral("Port"), QString::number(ftp.port)},
             std::pair {QStringLiteral("Kullanici"), QStringLiteral("bayi")},
             std::pair {QStringLiteral("Sifre"), OwnBase64Encode(QStringLiteral("gizli"))},
             std::pair {QStringLiteral("DuzFtp"), QStringLiteral("1")}})
        ASSERT_TRUE(WriteIni(QString::fromUtf16(kAyarlarIni), QStringLiteral("Guncelleme"), k, v));

    QString said;
    TfrmGuncelleme::Outcome outcome = TfrmGuncelleme::Outcome::None;
    // The wizard opens modally during the login. The checks run before the click, so the offer is
    // shown before any download. Outcome and text are recorded for checking after the login
    // returns.
    onModal<TfrmGuncelleme>([&](TfrmGuncelleme *wizard) {
        // what will be installed is shown before anything is downloaded
        EXPECT_TRUE(wizard->lblSurum->text().contains(u"Yeni sürüm: 9.0.0.1"));
        EXPECT_EQ(wizard->lstDosyalar->count(), 2);
        wizard->btnGuncelle->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return wizard->outcome() != TfrmGuncelleme::Outcome::None; }, 10000));
        outcome = wizard->outcome();
        said = wizard->statusText();
        wizard->btnIptal->click();
    });
    // After an update during login, the login reports failure, so no session starts.
    EXPECT_FALSE(login(DemoData::Users::Dealer)) << "no session starts";
    EXPECT_EQ(outcome, TfrmGuncelleme::Outcome::Installed) << said.toStdString();
    EXPECT_TRUE(said.contains(u"9.0.0.1 kuruldu")) << said.toStdString();
    QFile installed(program.filePath(QStringLiteral("bayisiparis")));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    // The old build was replaced by the release's program, and the new library now exists.
    EXPECT_TRUE(installed.readAll().startsWith("new build"));
    EXPECT_TRUE(QFile::exists(program.filePath(QStringLiteral("lib/libbayi.so"))));
}
