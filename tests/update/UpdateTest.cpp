// The program update against a real FTP server on the loopback address.

#include "FtpServer.h"
#include "core/Settings.h"
#include "update/TfrmGuncelleme.h"
#include "update/Updater.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QSslConfiguration>
#include <QTest>
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

// A fresh Ed25519 key in PEM form.
QByteArray newKey()
{
    EVP_PKEY *key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char *data = nullptr;
    const long len = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, int(len));
    BIO_free(bio);
    EVP_PKEY_free(key);
    return pem;
}

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file of a folder with its contents.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        out[QDir(folder).relativeFilePath(p)] = readFile(p);
    }
    return out;
}

class UpdateTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        server = dir.filePath(QStringLiteral("ftp"));
        release = dir.filePath(QStringLiteral("ftp/Norsel"));
        install = dir.filePath(QStringLiteral("program"));
        key = newKey();
        // the installed program
        writeFile(install + QStringLiteral("/bayisiparis"), "old program");
        writeFile(install + QStringLiteral("/lib/libbayi.so"), "old library");
        // the new release: a changed program, a changed library, a new file
        writeFile(release + QStringLiteral("/bayisiparis"), QByteArray("new program ").repeated(2000));
        writeFile(release + QStringLiteral("/lib/libbayi.so"), QByteArray(300 * 1024, 'L'));
        writeFile(release + QStringLiteral("/sounds/yeni.wav"), "new sound");
        sign(key);
        before = snapshot(install);
    }

    // Describes and signs the release folder as the release tool does.
    void sign(const QByteArray &pem)
    {
        const QByteArray text = WriteManifest(ManifestForFolder(release, QStringLiteral("9.0.0.1")));
        writeFile(release + QStringLiteral("/MOupdate.inf"), text);
        writeFile(release + QStringLiteral("/MOupdate.inf.sig"), SignManifest(text, pem));
    }

    UpdateSettings settings(bool slow = false)
    {
        EXPECT_TRUE(ftp.start(server, slow));
        UpdateSettings s;
        s.ftp.host = QStringLiteral("127.0.0.1");
        s.ftp.port = ftp.port;
        s.ftp.user = QStringLiteral("bayi");
        s.ftp.password = QStringLiteral("gizli");
        s.ftp.timeoutMs = 5000;
        s.folder = QStringLiteral("Norsel");
        s.publicKey = PublicKeyOf(key);
        s.installDir = install;
        return s;
    }

    // The whole update as the wizard runs it; the error text, empty on success.
    QString update(const UpdateSettings &s, const UpdateProgress &progress = {})
    {
        try {
            const UpdateOffer offer = FetchUpdateOffer(s, cancel);
            const QString staged = StageUpdate(s, offer, progress, cancel);
            InstallStaged(staged, offer.manifest, s.installDir);
            return {};
        } catch (const UpdateError &e) {
            return e.message();
        }
    }

    void expectUnchanged()
    {
        EXPECT_EQ(snapshot(install), before) << "the installed program stays as it was";
    }

    QTemporaryDir dir;
    QString server, release, install;
    QByteArray key;
    QMap<QString, QByteArray> before;
    FtpServer ftp;
    std::atomic_bool cancel {false};
};

} // namespace

TEST_F(UpdateTest, AGoodUpdateReplacesTheFiles)
{
    const QString error = update(settings());
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    auto after = snapshot(install);
    EXPECT_EQ(after.value(QStringLiteral("bayisiparis")), readFile(release + QStringLiteral("/bayisiparis")));
    EXPECT_EQ(after.value(QStringLiteral("lib/libbayi.so")).size(), 300 * 1024);
    EXPECT_EQ(after.value(QStringLiteral("sounds/yeni.wav")), "new sound");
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
                f.write("File=evil|1|" + QByteArray(64, 'a') + "\n");
            },
            "imzası geçersiz"},
        {"a file changed on the server",
            [](UpdateTest &t) { writeFile(t.release + QStringLiteral("/lib/libbayi.so"), QByteArray(300 * 1024, 'X')); },
            "SHA-256"},
        {"a file cut short",
            [](UpdateTest &t) { writeFile(t.release + QStringLiteral("/lib/libbayi.so"), QByteArray(1000, 'L')); },
            "boyu"},
        {"a file grown",
            [](UpdateTest &t) { writeFile(t.release + QStringLiteral("/sounds/yeni.wav"), "new sound, longer"); },
            "büyük"},
    };
    const UpdateSettings s = settings();
    for (const Case &c : cases) {
        SetUp();
        before = snapshot(install);
        c.spoil(*this);
        UpdateSettings now = s;
        now.publicKey = PublicKeyOf(key);
        const QString error = update(now);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << c.name << ": " << error.toStdString();
        expectUnchanged();
    }
}

TEST_F(UpdateTest, ACancelledDownloadLeavesTheProgram)
{
    const UpdateSettings s = settings(true);
    const QString error = update(s, [this](qint64 done, qint64, const QString &) {
        if (done > 0)
            cancel = true;
    });
    EXPECT_TRUE(error.contains(u"iptal")) << error.toStdString();
    expectUnchanged();
    EXPECT_FALSE(QFileInfo::exists(StagingDir(install, QStringLiteral("9.0.0.1"))));
}

TEST_F(UpdateTest, AServerThatGoesAwayHalfWayLeavesTheProgram)
{
    const UpdateSettings s = settings(true);
    bool killed = false;
    const QString error = update(s, [this, &killed](qint64 done, qint64, const QString &) {
        if (done > 64 * 1024 && !killed) {
            killed = true;
            ftp.kill();
        }
    });
    EXPECT_TRUE(killed);
    EXPECT_FALSE(error.isEmpty());
    expectUnchanged();
}

TEST(UpdateManifest, MalformedDescriptionsAreRefused)
{
    const QByteArray digest(64, 'a');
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
    const UpdateManifest ok = ParseManifest("[MOupdate]\nVersion=1.0.0.2\nFile=bin/a|1|" + digest + "\n");
    EXPECT_EQ(ok.version, u"1.0.0.2");
    ASSERT_EQ(ok.files.size(), 1u);
    EXPECT_EQ(CompareVersions(QStringLiteral("1.0.0.10"), QStringLiteral("1.0.0.9")), 1);
    EXPECT_EQ(BuiltInUpdateKey().size(), 32);
}

TEST_F(UpdateTest, TheWizardShowsWhatItInstallsAndCanBeCancelled)
{
    const UpdateSettings s = settings(true);
    {
        TfrmGuncelleme wizard(s);
        wizard.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.btnGuncelle->isEnabled(); }, 10000))
            << wizard.statusText().toStdString();
        EXPECT_EQ(wizard.lstDosyalar->count(), 3);
        EXPECT_TRUE(wizard.lblSurum->text().contains(u"9.0.0.1"));
        wizard.btnGuncelle->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.pbIndirme->value() > 0; }, 10000));
        wizard.btnIptal->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.outcome() != TfrmGuncelleme::Outcome::None; }, 10000));
        EXPECT_EQ(wizard.outcome(), TfrmGuncelleme::Outcome::Cancelled);
        EXPECT_TRUE(wizard.statusText().contains(u"değişmedi")) << wizard.statusText().toStdString();
        expectUnchanged();
    }
    {
        TfrmGuncelleme wizard(s);
        wizard.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.btnGuncelle->isEnabled(); }, 10000));
        wizard.btnGuncelle->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.outcome() != TfrmGuncelleme::Outcome::None; }, 30000));
        EXPECT_EQ(wizard.outcome(), TfrmGuncelleme::Outcome::Installed) << wizard.statusText().toStdString();
        EXPECT_TRUE(wizard.statusText().contains(u"9.0.0.1 kuruldu"));
        EXPECT_EQ(readFile(install + QStringLiteral("/sounds/yeni.wav")), "new sound");
    }
}

TEST(UpdateSign, TheReleaseToolSignsAFolder)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("key.pem")), newKey());
    writeFile(dir.filePath(QStringLiteral("rel/bayisiparis")), "program");
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin/bayisiparis-update-sign");
    if (!QFileInfo::exists(tool))
        GTEST_SKIP() << "the release tool is not built";
    QProcess p;
    p.start(tool, {QStringLiteral("--key"), dir.filePath(QStringLiteral("key.pem")), QStringLiteral("--version"),
                      QStringLiteral("2.0.0.0"), dir.filePath(QStringLiteral("rel"))});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QByteArray text = readFile(dir.filePath(QStringLiteral("rel/MOupdate.inf")));
    EXPECT_TRUE(VerifyManifestSignature(text, readFile(dir.filePath(QStringLiteral("rel/MOupdate.inf.sig"))),
        PublicKeyOf(readFile(dir.filePath(QStringLiteral("key.pem"))))));
    EXPECT_EQ(ParseManifest(text).files.size(), 1u);
}

TEST_F(UpdateTest, AServerOfferingTlsIsSpokenToOverTls)
{
    // a certificate for 127.0.0.1, trusted by this test only
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    const QString certKey = dir.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
            QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
            QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
            QStringLiteral("-keyout"), certKey, QStringLiteral("-out"), cert});
    ASSERT_TRUE(openssl.waitForFinished(30000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    ASSERT_TRUE(ftp.start(server, false, cert, certKey));
    QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificates(cert);
    QSslConfiguration::setDefaultConfiguration(trusting);

    UpdateSettings s;
    s.ftp = {QStringLiteral("127.0.0.1"), ftp.port, QStringLiteral("bayi"), QStringLiteral("gizli"), 5000};
    s.folder = QStringLiteral("Norsel");
    s.publicKey = PublicKeyOf(key);
    s.installDir = install;
    const QString error = update(s);
    QSslConfiguration::setDefaultConfiguration(saved);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(readFile(install + QStringLiteral("/sounds/yeni.wav")), "new sound");
}
