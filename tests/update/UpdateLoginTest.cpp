// The update check of the real login and set-up: a hostile update server
// never keeps a dealer out, the wait window's "İptal" skips the check, and
// only a newer version starts the wizard.

#include "FtpServer.h"
#include "ProgramHarness.h"
#include "TestServers.h"
#include "app/Program.h"
#include "app/TfrmListeMain.h"
#include "core/Ciphers.h"
#include "core/ErrorLogFile.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "update/TfrmGuncelleme.h"
#include "update/Updater.h"
#include "widgets/TfrmPreloader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test gets its own demo session and main window; the helpers point the program's update
// settings at a local server and log the demo dealer in through the real set-up.
class UpdateLoginTest : public ::testing::Test, public ProgramHarness
{
protected:
    void SetUp() override { ASSERT_TRUE(start()); }
    void TearDown() override
    {
        stop();
        // Clears the update key and target folder a test may have set, so they do not carry over
        // into the next test.
        SetUpdateTargetsForTests({}, {});
    }

    // Writes the Guncelleme section of the settings file: loopback host, the given port, the FTP
    // user with its password in OwnBase64Encode form, DuzFtp set to 1, and the check's time-out in
    // seconds. A failed write ends only this helper, so the caller still goes on while the test is
    // marked failed.
    void updateServer(quint16 port, int timeoutSeconds)
    {
        const QString ini = QString::fromUtf16(kAyarlarIni);
        for (const auto &[k, v] : {std::pair {QStringLiteral("Host"), QStringLiteral("127.0.0.1")},
                 std::pair {QStringLiteral("Port"), QString::number(port)},
                 std::pair {QStringLiteral("Kullanici"), QStringLiteral("bayi")},
                 std::pair {QStringLiteral("Sifre"), OwnBase64Encode(QStringLiteral("gizli"))},
                 std::pair {QStringLiteral("DuzFtp"), QStringLiteral("1")},
                 std::pair {QStringLiteral("ZamanAsimi"), QString::number(timeoutSeconds)}})
            ASSERT_TRUE(WriteIni(ini, QStringLiteral("Guncelleme"), k, v));
    }

    // Records every update wizard that opens, and closes it.
    void watchWizards()
    {
        // Parented to the window, so the poll ends when stop() drops the window.
        auto *poll = new QTimer(w.get());
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [this] {
            if (auto *wizard = qobject_cast<TfrmGuncelleme *>(QApplication::activeModalWidget())) {
                // The wizard's status text is kept before its İptal closes it, so a failure
                // message shows what the wizard said.
                wizards << wizard->statusText();
                wizard->btnIptal->click();
            }
        });
        poll->start();
    }

    // No customer is given, so the driver cancels a customer lookup if one comes.
    bool loginDealer() { return login(QString::fromLatin1(DemoData::Users::Dealer), 1); }

    void expectLoginDespite(const char *mode)
    {
        testservers::RogueFtpd rogue;
        ASSERT_TRUE(rogue.start(QLatin1String(mode), session.dir.path()));
        // A 2 s time-out: the login must get past a server that never answers properly within
        // that.
        updateServer(rogue.port, 2);
        watchWizards();
        EXPECT_TRUE(loginDealer());
        EXPECT_TRUE(wizards.isEmpty());
    }

    QStringList wizards;
};

QString paddedProgramVersion()
{
    QStringList parts = ProgramVersionText().split(u'.');
    parts.last().prepend(u'0');
    return parts.join(u'.');
}

} // namespace

// An endless greeting and a reply that never ends: the check gives up at its
// deadline and the login goes on.
TEST_F(UpdateLoginTest, AnEndlessGreetingNeverKeepsADealerOut)
{
    expectLoginDespite("flood");
}

TEST_F(UpdateLoginTest, ATricklingReplyNeverKeepsADealerOut)
{
    expectLoginDespite("trickle");
}

TEST_F(UpdateLoginTest, TheWaitWindowsCancelSkipsTheCheck)
{
    testservers::RogueFtpd rogue;
    ASSERT_TRUE(rogue.start(QStringLiteral("trickle"), session.dir.path()));
    // A 300 s time-out: finishing within 120 s is only possible through the cancel button.
    updateServer(rogue.port, 300);
    bool clicked = false;
    QTimer cancel;
    cancel.setInterval(50);
    QObject::connect(&cancel, &QTimer::timeout, &cancel, [&] {
        TfrmPreloader *wait = TfrmPreloader::instance();
        // Clicks once, and only while the wait window shows its cancel button.
        if (!clicked && wait->isVisible() && wait->btnIptal->isVisible()) {
            EXPECT_EQ(wait->btnIptal->text(), u"İptal");
            QTest::mouseClick(wait->btnIptal, Qt::LeftButton);
            clicked = true;
        }
    });
    cancel.start();
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(loginDealer());
    EXPECT_TRUE(clicked) << "the wait window offered İptal";
    EXPECT_LT(clock.elapsed(), 120 * 1000) << "cancelled, not waited out";
    EXPECT_FALSE(TfrmPreloader::instance()->btnIptal->isVisible()) << "only the update check can be cancelled";
}

TEST_F(UpdateLoginTest, OnlyANewerVersionStartsTheWizard)
{
    // The server's VERSIYON written with a leading zero is this version, and
    // the update server offers an older one: no wizard at login, at set-up or
    // in the poll.
    {
        // Scoped so this handle on the database is gone before the login starts.
        EmbeddedDb db(session.dbFile(), QStringLiteral("test"));
        db.execute(QStringLiteral("UPDATE tb_ayarlar SET VERSIYON = :V"), {{QStringLiteral("V"), paddedProgramVersion()}});
    }
    QTemporaryDir ftpRoot;
    const QString release = ftpRoot.filePath(QStringLiteral("Norsel"));
    QDir().mkpath(release);
    {
        QFile f(release + QStringLiteral("/bayisiparis"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an old build");
    }
    const QByteArray pem = testservers::newKey();
    const QByteArray text = WriteManifest(ManifestForFolder(release, QStringLiteral("0.9.0.0")));
    for (const auto &[name, content] : {std::pair {QStringLiteral("MOupdate.inf"), text},
             std::pair {QStringLiteral("MOupdate.inf.sig"), SignManifest(text, pem)}}) {
        QFile f(release + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    FtpServer ftp;
    ASSERT_TRUE(ftp.start(ftpRoot.path()));
    QTemporaryDir program;
    // The second argument is an empty temporary folder; any install would leave files in it, which
    // the last check looks for.
    SetUpdateTargetsForTests(PublicKeyOf(pem), program.path());
    updateServer(ftp.port, 10);
    watchWizards();
    const QString logFile = session.dir.filePath(QStringLiteral("hata.log"));
    setErrorLogPath(logFile);
    // Puts the error log back however the test ends.
    const auto ownLog = qScopeGuard([] { setErrorLogPath({}); });

    ASSERT_TRUE(loginDealer());
    EXPECT_TRUE(sessionState().SessionActive);
    // A 20 ms poll over 300 ms gives about fifteen checks against the same server.
    w->TimerVersiyonKontrol->setInterval(20);
    w->TimerVersiyonKontrol->start();
    QTest::qWait(300);
    EXPECT_TRUE(sessionState().SessionActive);
    EXPECT_TRUE(w->TimerVersiyonKontrol->isActive()) << "the poll re-arms itself";
    EXPECT_TRUE(wizards.isEmpty()) << wizards.join(u'|').toStdString();
    QFile log(logFile);
    const QString logged = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    EXPECT_FALSE(logged.contains(u"Update")) << "the check read the offer: " << logged.toStdString();
    EXPECT_TRUE(QDir(program.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}
