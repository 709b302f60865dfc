// The program update against real FTP servers on the loopback address:
// pyftpdlib, vsftpd with explicit TLS, and a misbehaving scripted server.

#include "FtpServer.h"
#include "TestServers.h"
#include "core/Settings.h"
#include "update/TfrmGuncelleme.h"
#include "update/Updater.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testservers::newKey;

// Creates the parent folders first, so nested paths such as lib/libbayi.so can be written.
// Truncate matters when a shorter file replaces a longer one (the "cut short" case), so no old
// tail survives. A failed ASSERT here only returns from this helper; the calling test keeps
// running, but the failure is still recorded.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty file
// compare equal.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file of a folder with its contents.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> out;
    // Hidden files are included, and keys are paths relative to the folder, so comparing two maps
    // catches any added, removed or changed file. Only files are listed, so a leftover empty
    // directory does not show up in a snapshot.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        out[QDir(folder).relativeFilePath(p)] = readFile(p);
    }
    return out;
}

// Lays out one temporary tree. ftp/ is the server root, ftp/Norsel is the release folder reached
// through the settings' folder "Norsel", and program/ is the installation the update replaces.
class UpdateTest : public ::testing::Test
{
public:
    // Tests call this again to start a case afresh. It rewrites the installed and released files,
    // then signs with a brand-new key. The temporary folder itself is kept, so files a case added
    // and nothing rewrites stay behind.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        server = dir.filePath(QStringLiteral("ftp"));
        release = dir.filePath(QStringLiteral("ftp/Norsel"));
        install = dir.filePath(QStringLiteral("program"));
        // A fresh key on every SetUp, so settings built before a later SetUp carry a public key
        // that no longer matches the signature.
        key = newKey();
        // the installed program
        writeFile(install + QStringLiteral("/bayisiparis"), "old program");
        writeFile(install + QStringLiteral("/lib/libbayi.so"), "old library");
        // the new release: a changed program, a changed library, a new file
        writeFile(release + QStringLiteral("/bayisiparis"), QByteArray("new program ").repeated(2000));
        writeFile(release + QStringLiteral("/lib/libbayi.so"), QByteArray(300 * 1024, 'L'));
        writeFile(release + QStringLiteral("/sounds/yeni.wav"), "new sound");
        // The manifest is built from the folder as it stands now, so any release file changed
        // after this call no longer matches its listed size or digest.
        sign(key);
        // The reference state that expectUnchanged compares against; it is taken after the
        // installed files are written.
        before = snapshot(install);
    }

    // Describes and signs the release folder as the release tool does.
    void sign(const QByteArray &pem, const QString &version = QStringLiteral("9.0.0.1"))
    {
        const QByteArray text = WriteManifest(ManifestForFolder(release, version));
        writeFile(release + QStringLiteral("/MOupdate.inf"), text);
        writeFile(release + QStringLiteral("/MOupdate.inf.sig"), SignManifest(text, pem));
    }

    // A plain FTP server: plain text has to be allowed for it.
    UpdateSettings settings(bool slow = false)
    {
        // EXPECT rather than ASSERT, so settings are still returned when the server fails to
        // start, and the update then fails on the connection. The slow flag is passed straight to
        // the server start; the cancel and kill tests set it.
        EXPECT_TRUE(ftp.start(server, slow));
        return settingsFor(ftp.port, true);
    }
    UpdateSettings settingsFor(quint16 port, bool plainAllowed)
    {
        UpdateSettings s;
        s.ftp.host = QStringLiteral("127.0.0.1");
        s.ftp.port = port;
        s.ftp.user = QStringLiteral("bayi");
        s.ftp.password = QStringLiteral("gizli");
        s.ftp.timeoutMs = 5000;
        s.ftp.plainAllowed = plainAllowed;
        s.folder = QStringLiteral("Norsel");
        s.publicKey = PublicKeyOf(key);
        s.installDir = install;
        s.installedVersion = QStringLiteral("1.0.0.1");
        return s;
    }

    // The whole update as the wizard runs it; the error text, empty on success.
    QString update(const UpdateSettings &s, const UpdateProgress &progress = {})
    {
        // The offer goes straight into the install, and both steps share the fixture's cancel
        // flag, so a progress callback can stop the run by setting it. Only UpdateError is turned
        // into text; any other exception escapes to gtest and fails the test.
        try {
            InstallUpdate(s, FetchUpdateOffer(s, cancel), progress, cancel);
            return {};
        } catch (const UpdateError &e) {
            return e.message();
        }
    }

    // A certificate for 127.0.0.1, trusted by the test's settings only.
    bool certificate()
    {
        // Writes a certificate and its key under the temporary folder and stores their paths in
        // cert and certKey. The EXPECT shows the reason for a failure, while the caller decides
        // whether to stop.
        QString error;
        const bool ok = testservers::makeCertificate(dir.path(), &cert, &certKey, &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }

    void expectUnchanged()
    {
        EXPECT_EQ(snapshot(install), before) << "the installed program stays as it was";
    }

    // Declared before ftp, so it is destroyed after ftp: the served folder is removed only once
    // the server object is gone.
    QTemporaryDir dir;
    QString server, release, install, cert, certKey;
    QByteArray key;
    QMap<QString, QByteArray> before;
    FtpServer ftp;
    // SetUp never resets this flag, so once a callback sets it, every later update() in the same
    // test is cancelled as well.
    std::atomic_bool cancel {false};
};

} // namespace

TEST_F(UpdateTest, AGoodUpdateReplacesTheFiles)
{
    // a staging folder a stopped run left behind goes too
    writeFile(StagingDir(install, QStringLiteral("8.0.0.0")) + QStringLiteral("/bayisiparis"), "half");
    const QString error = update(settings());
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    auto after = snapshot(install);
    // The installed program must be exactly the 24000-byte release file.
    EXPECT_EQ(after.value(QStringLiteral("bayisiparis")), readFile(release + QStringLiteral("/bayisiparis")));
    EXPECT_EQ(after.value(QStringLiteral("lib/libbayi.so")).size(), 300 * 1024);
    EXPECT_EQ(after.value(QStringLiteral("sounds/yeni.wav")), "new sound");
    // Exactly the three release files remain: the staging leftover and any copies kept aside
    // during the install are gone.
    EXPECT_EQ(after.size(), 3) << "no staging folder or kept-aside file remains";
}

TEST_F(UpdateTest, RefusedDescriptionsInstallNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(UpdateTest &)> spoil;
        const char *message;
    };
    const Case cases[] = {
        {"signed with another key", [](UpdateTest &t) { t.sign(newKey()); }, "imzası geçersiz"},
        {"unsigned", [](UpdateTest &t) { QFile::remove(t.release + QStringLiteral("/MOupdate.inf.sig")); },
            "imzasız"},
        {"missing",
            [](UpdateTest &t) {
                QFile::remove(t.release + QStringLiteral("/MOupdate.inf"));
                QFile::remove(t.release + QStringLiteral("/MOupdate.inf.sig"));
            },
            "tanım dosyası alınamadı"},
        {"changed after signing",
            [](UpdateTest &t) {
                QFile f(t.release + QStringLiteral("/MOupdate.inf"));
                ASSERT_TRUE(f.open(QIODevice::Append));
                // A well-formed file line with a 64-character digest field, so only the signature
                // over the original text tells the changed manifest apart.
                f.write("File=evil|1|" + QByteArray(64, 'a') + "\n");
            },
            "imzası geçersiz"},
        {"a description larger than any real one",
            [](UpdateTest &t) {
                QFile f(t.release + QStringLiteral("/MOupdate.inf"));
                ASSERT_TRUE(f.open(QIODevice::Append));
                // 10 bytes repeated 122880 times appends 1228800 bytes to the manifest.
                f.write(QByteArray("; padding\n").repeated(120 * 1024));
            },
            "büyük"},
        {"a file changed on the server",
            [](UpdateTest &t) { writeFile(t.release + QStringLiteral("/lib/libbayi.so"), QByteArray(300 * 1024, 'X')); },
            "SHA-256"},
        {"a file cut short",
            [](UpdateTest &t) { writeFile(t.release + QStringLiteral("/lib/libbayi.so"), QByteArray(1000, 'L')); },
            "boyu"},
        {"a file grown",
            [](UpdateTest &t) { writeFile(t.release + QStringLiteral("/sounds/yeni.wav"), "new sound, longer"); },
            "büyük"},
        {"the same version as installed", [](UpdateTest &t) { t.sign(t.key, QStringLiteral("1.0.0.01")); },
            "Program güncel"},
        {"an older version", [](UpdateTest &t) { t.sign(t.key, QStringLiteral("1.0.0.0")); }, "eski sürüm kurulmaz"},
    };
    // The server starts once, before the loop. Each case rewrites the served files in place and
    // reuses the same port.
    const UpdateSettings s = settings();
    for (const Case &c : cases) {
        // Restores the installed files, the release files, MOupdate.inf and its signature, undoing
        // the previous case's spoiling, and makes a new key.
        SetUp();
        before = snapshot(install);
        c.spoil(*this);
        UpdateSettings now = s;
        // Trusts the key SetUp just made. The "signed with another key" case re-signs with a
        // different key while t.key stays as it is, so its signature fails against this public
        // key.
        now.publicKey = PublicKeyOf(key);
        const QString error = update(now);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << c.name << ": " << error.toStdString();
        expectUnchanged();
    }
}

TEST(UpdateVersions, OnlyANumericallyDifferentVersionCounts)
{
    // order is the sign CompareVersions must return. The cases show that parts are compared as
    // numbers: 10 beats 9, leading zeros don't count, a trailing .0 adds nothing, and a lone "2"
    // beats 1.9.9.9.
    const struct
    {
        const char *a, *b;
        int order;
    } cases[] = {
        {"1.0.0.10", "1.0.0.9", 1},
        {"1.0.0.01", "1.0.0.1", 0},
        {"1.0.0.1", "1.0.0.1.0", 0},
        {"0.9.9.9", "1.0.0.0", -1},
        {"2", "1.9.9.9", 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CompareVersions(QLatin1String(c.a), QLatin1String(c.b)), c.order) << c.a << " " << c.b;
        // NotNewerReason gives an empty text exactly when the first version is newer than the
        // second.
        EXPECT_EQ(NotNewerReason(QLatin1String(c.a), QLatin1String(c.b)).isEmpty(), c.order > 0) << c.a;
    }
    // Prefixes the last part of the running version with a zero, e.g. "…1" becomes "…01". That is
    // a different string but the same number, so no update is seen as newer.
    QStringList padded = ProgramVersionText().split(u'.');
    padded.last().prepend(u'0');
    EXPECT_FALSE(ServerVersionNewer(padded.join(u'.'))) << "the set-up and the poll read it as equal";
    // Spaces around an otherwise equal version don't make it newer either.
    EXPECT_FALSE(ServerVersionNewer(u' ' + ProgramVersionText() + u' '));
    // nothing or an older version on the server starts no wizard that would refuse it and close the program
    EXPECT_FALSE(ServerVersionNewer({}));
    EXPECT_FALSE(ServerVersionNewer(QStringLiteral("0.0.0.1")));
    // A plainly higher version is newer.
    EXPECT_TRUE(ServerVersionNewer(QStringLiteral("99.0.0.0")));
}

TEST_F(UpdateTest, ACancelledDownloadLeavesTheProgram)
{
    const UpdateSettings s = settings(true);
    // Cancels as soon as any bytes have arrived. The slow server keeps the download running long
    // enough for the flag to be noticed before the install.
    const QString error = update(s, [this](qint64 done, qint64, const QString &) {
        if (done > 0)
            cancel = true;
    });
    EXPECT_TRUE(error.contains(u"iptal")) << error.toStdString();
    expectUnchanged();
}

TEST_F(UpdateTest, AServerThatGoesAwayHalfWayLeavesTheProgram)
{
    const UpdateSettings s = settings(true);
    bool killed = false;
    const QString error = update(s, [this, &killed](qint64 done, qint64, const QString &) {
        // The callback keeps firing after the kill, so the killed guard makes the server go down
        // only once, after more than 64 KiB have arrived.
        if (done > 64 * 1024 && !killed) {
            killed = true;
            ftp.kill();
        }
    });
    EXPECT_TRUE(killed);
    // Any error text is accepted here; the test only requires that the run fails and the
    // installation stays as it was.
    EXPECT_FALSE(error.isEmpty());
    expectUnchanged();
}

TEST(UpdateManifest, MalformedDescriptionsAreRefused)
{
    const QByteArray digest(64, 'a');
    // The shape the parser expects is visible here: a [MOupdate] section, a Version= line, and
    // File=path|size|64-hex-digest lines. Each case breaks exactly one rule, including paths that
    // climb out of the folder, absolute paths and a duplicate path.
    const std::pair<const char *, QByteArray> cases[] = {
        {"empty", ""},
        {"no section", "Version=1.0.0.1\nFile=a|1|" + digest},
        {"no version", "[MOupdate]\nFile=a|1|" + digest},
        {"no files", "[MOupdate]\nVersion=1.0.0.1\n"},
        {"bad size", "[MOupdate]\nVersion=1.0.0.1\nFile=a|x|" + digest},
        {"bad digest", "[MOupdate]\nVersion=1.0.0.1\nFile=a|1|abc"},
        {"climbs out", "[MOupdate]\nVersion=1.0.0.1\nFile=../a|1|" + digest},
        {"absolute", "[MOupdate]\nVersion=1.0.0.1\nFile=/usr/bin/a|1|" + digest},
        {"twice", "[MOupdate]\nVersion=1.0.0.1\nFile=a|1|" + digest + "\nFile=a|1|" + digest},
    };
    for (const auto &[name, text] : cases)
        EXPECT_THROW(ParseManifest(text), UpdateError) << name;
    // The smallest accepted manifest, with a relative path inside a subfolder.
    const UpdateManifest ok = ParseManifest("[MOupdate]\nVersion=1.0.0.2\nFile=bin/a|1|" + digest + "\n");
    EXPECT_EQ(ok.version, u"1.0.0.2");
    ASSERT_EQ(ok.files.size(), 1u);
    // Checks only the length of the compiled-in key, not its value.
    EXPECT_EQ(BuiltInUpdateKey().size(), 32);
}

TEST_F(UpdateTest, TheWizardShowsWhatItInstallsAndCanBeCancelled)
{
    // Three wizards, each in its own scope, so each is destroyed before the next opens. The slow
    // server makes the cancel land in the middle of the download.
    const UpdateSettings s = settings(true);
    {
        TfrmGuncelleme wizard(s);
        wizard.show();
        // The update button turns on only once the offer has been fetched and checked; the status
        // text explains a timeout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.btnGuncelle->isEnabled(); }, 10000))
            << wizard.statusText().toStdString();
        EXPECT_EQ(wizard.lstDosyalar->count(), 3);
        EXPECT_TRUE(wizard.lblSurum->text().contains(u"9.0.0.1"));
        QTest::mouseClick(wizard.btnGuncelle, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.pbIndirme->value() > 0; }, 10000));
        // This cancel goes through the wizard's button, not the fixture's cancel flag.
        QTest::mouseClick(wizard.btnIptal, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.outcome() != TfrmGuncelleme::Outcome::None; }, 10000));
        EXPECT_EQ(wizard.outcome(), TfrmGuncelleme::Outcome::Cancelled);
        EXPECT_TRUE(wizard.statusText().contains(u"değişmedi")) << wizard.statusText().toStdString();
        expectUnchanged();
    }
    {
        // an installed program newer than the offer: shown, refused, never downloaded
        UpdateSettings newer = s;
        newer.installedVersion = QStringLiteral("9.0.0.2");
        TfrmGuncelleme wizard(newer);
        wizard.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.outcome() != TfrmGuncelleme::Outcome::None; }, 10000));
        EXPECT_EQ(wizard.outcome(), TfrmGuncelleme::Outcome::Failed);
        EXPECT_TRUE(wizard.statusText().contains(u"eski sürüm kurulmaz")) << wizard.statusText().toStdString();
        EXPECT_FALSE(wizard.btnGuncelle->isEnabled());
        expectUnchanged();
    }
    {
        TfrmGuncelleme wizard(s);
        wizard.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.btnGuncelle->isEnabled(); }, 10000));
        QTest::mouseClick(wizard.btnGuncelle, Qt::LeftButton);
        // A longer wait, because the slow server has to deliver all 3 files.
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.outcome() != TfrmGuncelleme::Outcome::None; }, 30000));
        EXPECT_EQ(wizard.outcome(), TfrmGuncelleme::Outcome::Installed) << wizard.statusText().toStdString();
        EXPECT_TRUE(wizard.statusText().contains(u"9.0.0.1 kuruldu"));
        EXPECT_EQ(readFile(install + QStringLiteral("/sounds/yeni.wav")), "new sound");
        // The staging folder of the installed version is removed after success.
        EXPECT_FALSE(QFileInfo::exists(StagingDir(install, QStringLiteral("9.0.0.1"))));
    }
}

TEST(UpdateSign, TheReleaseToolSignsARelativeFolder)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("key.pem")), newKey());
    writeFile(dir.filePath(QStringLiteral("rel/bayisiparis")), "program");
    writeFile(dir.filePath(QStringLiteral("rel/lib/libbayi.so")), "library");
    // The tool is looked up relative to the test binary's folder, and the test is skipped when it
    // is not there.
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin/bayisiparis-update-sign");
    if (!QFileInfo::exists(tool))
        GTEST_SKIP() << "the release tool is not built";
    QProcess p;
    // The working directory is rel/lib, and both the key path and the release folder are given
    // relative to it, so the tool must resolve relative arguments against its working directory.
    p.setWorkingDirectory(dir.filePath(QStringLiteral("rel/lib")));
    p.start(tool, {QStringLiteral("--key"), QStringLiteral("../../key.pem"), QStringLiteral("--version"),
                      QStringLiteral("2.0.0.0"), QStringLiteral("..")});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QByteArray text = readFile(dir.filePath(QStringLiteral("rel/MOupdate.inf")));
    // The signature on disk must verify against exactly the manifest text on disk, using the
    // public half of the same PEM key.
    EXPECT_TRUE(VerifyManifestSignature(text, readFile(dir.filePath(QStringLiteral("rel/MOupdate.inf.sig"))),
        PublicKeyOf(readFile(dir.filePath(QStringLiteral("key.pem"))))));
    const UpdateManifest m = ParseManifest(text);
    ASSERT_EQ(m.files.size(), 2u);
    // Paths are relative to the release folder rel, not to the working directory, with forward
    // slashes, and the program is listed before lib/libbayi.so.
    EXPECT_EQ(m.files[0].path, u"bayisiparis");
    EXPECT_EQ(m.files[1].path, u"lib/libbayi.so");
}

TEST_F(UpdateTest, TlsServersAreSpokenToOverTlsOnly)
{
    // pyftpdlib and Debian's vsftpd, both with explicit TLS required for
    // logins and data; vsftpd also demands the data connections resume the
    // control connection's TLS session.
    ASSERT_TRUE(certificate());
    // Passing the certificate and key starts the server with TLS. plainAllowed is false, and the
    // self-made certificate is trusted only through caFile.
    ASSERT_TRUE(ftp.start(server, false, cert, certKey));
    UpdateSettings s = settingsFor(ftp.port, false);
    s.ftp.caFile = cert;
    QString error = update(s);
    EXPECT_TRUE(error.isEmpty()) << "pyftpdlib: " << error.toStdString();
    EXPECT_EQ(readFile(install + QStringLiteral("/sounds/yeni.wav")), "new sound");

    testservers::Vsftpd vsftpd;
    QString why;
    // The skip comes after the first server's checks, so those results still count.
    if (!vsftpd.start(server, cert, certKey, &why))
        GTEST_SKIP() << "vsftpd cannot run here: " << why.toStdString();
    // Restores the old installed files that the first update replaced and re-signs with a new key.
    // That is why the settings are built again only after this call.
    SetUp();
    s = settingsFor(vsftpd.port, false);
    s.ftp.user = QStringLiteral("anonymous");
    // a certificate nobody vouches for is refused before anything is sent
    error = update(s);
    EXPECT_TRUE(error.contains(u"güvenli bağlantı kurulamadı")) << error.toStdString();
    expectUnchanged();
    s.ftp.caFile = cert;
    error = update(s);
    EXPECT_TRUE(error.isEmpty()) << "vsftpd: " << error.toStdString();
    EXPECT_EQ(readFile(install + QStringLiteral("/bayisiparis")), readFile(release + QStringLiteral("/bayisiparis")));
    // Exactly the three release files after the vsftpd install.
    EXPECT_EQ(snapshot(install).size(), 3);
}

TEST_F(UpdateTest, AHostileServerIsLeftWithinTheDeadline)
{
    const struct
    {
        const char *mode;
        bool plainAllowed;
        const char *message;
    } cases[] = {
        {"flood", false, "yanıtı çok uzun"},
        {"trickle", false, "zamanında yanıt vermedi"},
        {"no-tls", false, "TLS) kabul etmedi"},
        {"drop", true, "bağlantıyı kesti"},
    };
    // A short deadline, so every case must finish within 4 × 3000 = 12000 ms, whatever the server
    // does.
    const int deadlineMs = 3000;
    for (const auto &c : cases) {
        SetUp();
        testservers::RogueFtpd rogue;
        ASSERT_TRUE(rogue.start(QLatin1String(c.mode), server, QStringLiteral("libbayi.so"))) << c.mode;
        UpdateSettings s = settingsFor(rogue.port, c.plainAllowed);
        s.ftp.timeoutMs = deadlineMs;
        // Resident memory before the run. It may grow by less than 64 × 1024 KiB (64 MiB), so a
        // flooding reply cannot be held in memory in full.
        const qint64 memoryBefore = testservers::residentKiB();
        QElapsedTimer clock;
        clock.start();
        const QString error = update(s);
        const qint64 took = clock.elapsed();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << c.mode << ": " << error.toStdString();
        // the deadline with room for a loaded machine, never the server's pace
        EXPECT_LT(took, 4 * deadlineMs) << c.mode;
        EXPECT_LT(testservers::residentKiB() - memoryBefore, 64 * 1024) << c.mode << ": memory stays bounded";
        expectUnchanged();
        // When the server refuses TLS, the client must have sent AUTH but never USER or PASS, so
        // the account never leaves in plain text.
        if (QLatin1String(c.mode) == QLatin1String("no-tls")) {
            const QStringList heard = rogue.commands();
            EXPECT_TRUE(heard.filter(QStringLiteral("AUTH")).size() > 0) << heard.join(u',').toStdString();
            EXPECT_TRUE(heard.filter(QStringLiteral("USER")).isEmpty() && heard.filter(QStringLiteral("PASS")).isEmpty())
                << "the account never goes out in plain text: " << heard.join(u',').toStdString();
        }
    }
}
