/*
 * Tests INI reading and writing, the settings folder lookup, the program version text and
 * TProperties, which reads Ayarlar.ini from the settings folder. SettingsFixture points
 * SetSettingsFolder at a fresh temporary directory before each test and clears it after. ReadIni,
 * WriteIni and TProperties calls with a bare file name therefore all land there. Encrypted entries
 * are made with EncryptForSettings, whose first argument picks how the value is encoded. Failures
 * surface as BayiError, which errorOf turns into message text.
 */
#include "TestPrompter.h"

#include "core/BayiError.h"
#include "core/Ciphers.h"
#include "core/ColorValue.h"
#include "core/Cp1254.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "core/TProperties.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Settings folder in a temporary directory for the test's lifetime.
class SettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetSettingsFolder(dir.path());
    }
    // Clearing the override keeps later tests from using this directory after it is deleted.
    void TearDown() override { SetSettingsFolder(QString()); }

    QString path(const QString &name = QStringLiteral("Ayarlar.ini")) const { return dir.filePath(name); }

    // Writes raw bytes, so a test can place any encoding or damage in the file.
    void writeFile(const QByteArray &bytes, const QString &name = QStringLiteral("Ayarlar.ini")) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QByteArray readFile(const QString &name = QStringLiteral("Ayarlar.ini")) const
    {
        QFile f(path(name));
        // A missing or unopenable file reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Writes an encrypted [Connect] value with the built-in key.
    void setConnect(const QString &key, const QString &plain) const
    {
        // Host, Host_Local and Port entries are all written with the "host" kind.
        ASSERT_TRUE(WriteIni(QStringLiteral("Ayarlar.ini"), QStringLiteral("Connect"), key,
            EncryptForSettings(QStringLiteral("host"), plain)));
    }

    QTemporaryDir dir;
};

// Returns the message of the BayiError thrown by f, or "<no error>" when none is thrown.
template <typename F> QString errorOf(F &&f)
{
    try {
        f();
    } catch (const BayiError &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

} // namespace

using IniTest = SettingsFixture;
using PropertiesTest = SettingsFixture;

TEST_F(IniTest, ReadWriteLikeProfileFunctions)
{
    const QString ini = QStringLiteral("Ayarlar.ini");
    // Before the file exists, the caller's default comes back.
    EXPECT_EQ(ReadIni(ini, QStringLiteral("Giris"), QStringLiteral("bayi_kodu"), QStringLiteral("yok")),
        QStringLiteral("yok")); // no file yet
    // Section and key match regardless of case and the value is trimmed. One pair of quotes is
    // removed, and only the first "=" splits key from value, so Host reads "abc=".
    writeFile("; yorum\r\n[Giris]\r\nBAYI_KODU = 120.01 \r\nlocal=\"-1\"\r\n\r\n[Connect]\r\nHost=abc=\r\n");
    EXPECT_EQ(ReadIni(ini, QStringLiteral("giris"), QStringLiteral("bayi_kodu"), QString()), QStringLiteral("120.01"));
    EXPECT_EQ(ReadIni(ini, QStringLiteral("Giris"), QStringLiteral("local"), QString()), QStringLiteral("-1"));
    EXPECT_EQ(ReadIni(ini, QStringLiteral("Connect"), QStringLiteral("Host"), QString()), QStringLiteral("abc="));
    EXPECT_EQ(
        ReadIni(ini, QStringLiteral("Connect"), QStringLiteral("Port"), QStringLiteral("d")), QStringLiteral("d"));

    // WriteIni keeps the comment, line order and CRLF endings. A changed key is rewritten in the
    // spelling given and without the spaces, and a new key goes at the end of its section, before
    // the blank line. A new section is appended after a blank line, and the file is written as
    // UTF-8.
    EXPECT_TRUE(WriteIni(ini, QStringLiteral("Giris"), QStringLiteral("bayi_kodu"), QStringLiteral("Şükrü, Ltd")));
    EXPECT_TRUE(WriteIni(ini, QStringLiteral("Giris"), QStringLiteral("PassChk"), QStringLiteral("0")));
    EXPECT_TRUE(WriteIni(ini, QStringLiteral("Yeni"), QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_EQ(
        ReadIni(ini, QStringLiteral("Giris"), QStringLiteral("bayi_kodu"), QString()), QStringLiteral("Şükrü, Ltd"));
    EXPECT_EQ(readFile(),
        QStringLiteral("; yorum\r\n[Giris]\r\nbayi_kodu=Şükrü, Ltd\r\nlocal=\"-1\"\r\nPassChk=0\r\n\r\n"
                       "[Connect]\r\nHost=abc=\r\n\r\n[Yeni]\r\na=b\r\n")
            .toUtf8());

    // An older file in the Windows code page still reads.
    writeFile(ToCp1254(QStringLiteral("[Giris]\nbayi_kodu=İŞ-ğ\n")));
    EXPECT_EQ(ReadIni(ini, QStringLiteral("Giris"), QStringLiteral("bayi_kodu"), QString()), QStringLiteral("İŞ-ğ"));
}

// Each line decodes on its own; a file that mixes encodings or holds lines
// that are not INI lines is read but never rewritten.
TEST_F(IniTest, DamagedFileIsReadLineByLineAndKeepsItsBytes)
{
    const QString ini = QStringLiteral("Ayarlar.ini");
    // The path holds a non-ASCII letter, so its bytes differ between UTF-8 and Windows-1254.
    const QByteArray utf8Path = QStringLiteral("Veritabani=/home/ayşe/demo.db\n").toUtf8();
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char16_t *reason; // nullptr: clean, written
    } cases[] = {
        {"one Windows-1254 line in a UTF-8 file",
            ToCp1254(QStringLiteral("; Ayarlar dosyası\n")) + "[Connect]\n" + utf8Path,
            u"1. satır UTF-8 değil, 3. satır UTF-8"},
        {"a line that is no INI line", "[Connect]\n" + utf8Path + "bozuk satir\n", u"3. satır bir ayar satırı değil"},
        {"a cut-off header", "[Connect]\n" + utf8Path + "[Giris\n", u"3. satır bir ayar satırı değil"},
        {"control characters", "[Connect]\n" + utf8Path + QByteArray("x=\0\0\0\n", 6),
            u"3. satır bir ayar satırı değil"},
        {"UTF-8 throughout", "[Connect]\n" + utf8Path, nullptr},
        {"Windows-1254 throughout", "[Connect]\n" + ToCp1254(QString::fromUtf8(utf8Path)), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.bytes);
        // Every case still reads the Veritabani line, whatever is wrong elsewhere in the file.
        EXPECT_EQ(ReadIni(ini, QStringLiteral("Connect"), QStringLiteral("Veritabani"), QString()),
            QStringLiteral("/home/ayşe/demo.db"));
        QString error;
        const bool written =
            WriteIni(ini, QStringLiteral("Connect"), QStringLiteral("Host"), QStringLiteral("x"), &error);
        // Clean files accept the write and keep the earlier entry readable.
        if (!c.reason) {
            EXPECT_TRUE(written) << error.toStdString();
            EXPECT_EQ(ReadIni(ini, QStringLiteral("Connect"), QStringLiteral("Veritabani"), QString()),
                QStringLiteral("/home/ayşe/demo.db"));
            continue;
        }
        EXPECT_FALSE(written);
        // A refused write leaves the file byte for byte as it was and explains why, naming the
        // file with native separators.
        EXPECT_EQ(readFile(), c.bytes);
        EXPECT_EQ(error,
            QStringLiteral("%1 bozuk (%2); dosyaya yazılmadı.")
                .arg(QDir::toNativeSeparators(path()), QString::fromUtf16(c.reason)));
    }
}

TEST_F(IniTest, UnreadableFileReportsAndGivesEmpty)
{
    TestPrompter prompts;
    QDir(dir.path()).mkdir(QStringLiteral("Ayarlar.ini")); // a folder in the file's place: unreadable even for root
    // The read gives empty text, not the caller's default, and reports once through the prompter.
    EXPECT_EQ(
        ReadIni(QStringLiteral("Ayarlar.ini"), QStringLiteral("Connect"), QStringLiteral("Host"), QStringLiteral("x")),
        QString());
    ASSERT_EQ(prompts.log.size(), 1u);
    EXPECT_EQ(prompts.log[0].what, QStringLiteral("system"));
    EXPECT_EQ(prompts.log[0].text, QStringLiteral("Ini dosyadan okunamadı"));
    // Writing to it fails too.
    EXPECT_FALSE(WriteIni(
        QStringLiteral("Ayarlar.ini"), QStringLiteral("Connect"), QStringLiteral("Host"), QStringLiteral("x")));

    // The same file seen by the settings object: one report, then the empty host fails to decrypt.
    prompts.clear();
    TProperties p;
    // The empty Host value fails as an empty ciphertext does, and the message is prefixed with the
    // section and key.
    EXPECT_EQ(errorOf([&] { p.SetLocalConnection(false); }), QStringLiteral("[Connect] Host: Invalid file format"));
    EXPECT_GE(prompts.log.size(), 2u);
}

TEST(SettingsFolder, OverrideEnvironmentAndFallback)
{
    QTemporaryDir a;
    QTemporaryDir b;
    // The environment variable names the folder when no override is set, and an override set
    // afterwards wins over it.
    qputenv("BAYI_CONFIG_DIR", b.path().toUtf8());
    EXPECT_EQ(SettingsFolder(), QDir(b.path()).absolutePath());
    SetSettingsFolder(a.path());
    EXPECT_EQ(SettingsFolder(), QDir(a.path()).absolutePath());
    EXPECT_EQ(SettingsFilePath(QStringLiteral("Ayarlar.ini")), QDir(a.path()).filePath(QStringLiteral("Ayarlar.ini")));
    SetSettingsFolder(QString());
    qunsetenv("BAYI_CONFIG_DIR");
    // With neither an override nor the variable, a default folder is still given.
    EXPECT_FALSE(SettingsFolder().isEmpty());
    // An absolute file name is used as it is, not joined to the folder.
    EXPECT_EQ(SettingsFilePath(QStringLiteral("/abs/x.ini")), QStringLiteral("/abs/x.ini"));
}

TEST(ProgramFacts, FileVersionText)
{
    // The expected text comes from the version macros defined by the build.
    const QString expected = QStringLiteral("%1.%2.%3.%4")
                                 .arg(BAYI_VERSION_MAJOR)
                                 .arg(BAYI_VERSION_MINOR)
                                 .arg(BAYI_VERSION_PATCH)
                                 .arg(BAYI_VERSION_TWEAK);
    EXPECT_EQ(FileVersionText(QCoreApplication::applicationFilePath()), expected);
    EXPECT_EQ(ProgramVersionText(), expected);
    // A file without version data and an empty path both give empty text.
    EXPECT_EQ(FileVersionText(QStringLiteral("/etc/hostname")), QString());
    EXPECT_EQ(FileVersionText(QString()), QString());
    EXPECT_FALSE(WriteMachineRegistry(QStringLiteral("\\x"), QStringLiteral("a"), QStringLiteral("b")));
}

TEST_F(PropertiesTest, HostFollowsLocalConnectionAndIsReadEveryTime)
{
    // LocalConnection starts false, so HostName reads the Host entry.
    setConnect(QStringLiteral("Host"), QStringLiteral("sql.norsel.com.tr"));
    setConnect(QStringLiteral("Host_Local"), QStringLiteral("192.168.1.10"));
    TProperties p;
    EXPECT_FALSE(p.LocalConnection());
    EXPECT_EQ(p.HostName(), QStringLiteral("sql.norsel.com.tr"));
    // Choosing the local connection makes HostName and ServisHost read Host_Local.
    p.SetLocalConnection(true);
    EXPECT_EQ(p.HostName(), QStringLiteral("192.168.1.10"));
    EXPECT_EQ(p.ServisHost(), QStringLiteral("192.168.1.10"));

    // Edited between two logins: the next read sees it.
    setConnect(QStringLiteral("Host_Local"), QStringLiteral("192.168.1.11"));
    EXPECT_EQ(p.HostName(), QStringLiteral("192.168.1.11"));
    setConnect(QStringLiteral("Port"), QStringLiteral("1433"));
    EXPECT_EQ(p.Port(), 1433);
    setConnect(QStringLiteral("Port"), QStringLiteral("1434"));
    EXPECT_EQ(p.Port(), 1434);
}

TEST_F(PropertiesTest, PortFallsBackToBuiltIn)
{
    TProperties p;
    // With no Port entry the built-in 2500 is used, and again after the entry is removed through
    // IniFile.
    EXPECT_EQ(p.Port(), 2500); // no file
    setConnect(QStringLiteral("Port"), QStringLiteral("1433"));
    EXPECT_EQ(p.Port(), 1433);
    IniFile ini;
    ASSERT_TRUE(ini.load(path()));
    ini.remove(QStringLiteral("Connect"), QStringLiteral("Port"));
    ASSERT_TRUE(ini.save(path()));
    EXPECT_EQ(p.Port(), 2500);
}

TEST_F(PropertiesTest, MissingOrDamagedEntriesRaise)
{
    TProperties p;
    // The empty folder has no Host, and the empty text is refused as a bad format.
    EXPECT_EQ(errorOf([&] { p.SetLocalConnection(false); }), QStringLiteral("[Connect] Host: Invalid file format"));
    setConnect(QStringLiteral("Host"), QStringLiteral("sql.norsel.com.tr"));
    EXPECT_NO_THROW(p.SetLocalConnection(false));
    // Host_Local absent: fails as soon as the Local box is chosen.
    EXPECT_EQ(
        errorOf([&] { p.SetLocalConnection(true); }), QStringLiteral("[Connect] Host_Local: Invalid file format"));

    // Every cipher error names the entry that could not be read.
    WriteIni(
        QStringLiteral("Ayarlar.ini"), QStringLiteral("Connect"), QStringLiteral("Host"), QStringLiteral("bozuk!"));
    // "bozuk!" is stored unencrypted, and its "!" is outside base64.
    EXPECT_THROW(p.SetLocalConnection(false), BayiError);
    EXPECT_EQ(errorOf([&] { p.HostName(); }), QStringLiteral("[Connect] Host: Invalid Base64 Character"));
    // Four base64 characters give 3 bytes, too few for a block, hence the format error.
    WriteIni(QStringLiteral("Ayarlar.ini"), QStringLiteral("Connect"), QStringLiteral("Port"), QStringLiteral("QUJD"));
    EXPECT_EQ(errorOf([&] { p.Port(); }), QStringLiteral("[Connect] Port: Invalid file format"));
    WriteIni(
        QStringLiteral("Ayarlar.ini"), QStringLiteral("Guvenlik"), QStringLiteral("Password"), QStringLiteral("x!"));
    // The damaged Password raises only when DecryptedPassword is asked for, and the database value
    // still decrypts.
    const TProperties damaged;
    EXPECT_EQ(
        errorOf([&] { damaged.DecryptedPassword(); }), QStringLiteral("[Guvenlik] Password: Invalid Base64 Character"));
    EXPECT_EQ(damaged.DecryptedDatabase(), DecryptStoredValue(damaged.DataBase(), damaged.KeyText()));

    // A letter O in place of a zero, empty text and a number above 65535 all decrypt but are
    // refused as a port, with the same message.
    for (const QString &port : {QStringLiteral("25OO"), QStringLiteral(""), QStringLiteral("70000")}) {
        setConnect(QStringLiteral("Port"), port);
        EXPECT_EQ(errorOf([&] { p.Port(); }), QStringLiteral("Ayarlar.ini dosyasındaki port numarası geçerli değil."))
            << port.toStdString();
    }
}

TEST_F(PropertiesTest, SecretsFromSettingsAndEmbeddedDatabase)
{
    const TProperties builtIn;
    // With no Veritabani entry the embedded database path is empty.
    EXPECT_EQ(builtIn.EmbeddedDatabase(), QString());

    // "stored" values decrypt with DecryptStoredValue, and "own" values are the program's own
    // base64 of the text.
    WriteIni(QStringLiteral("Ayarlar.ini"), QStringLiteral("Guvenlik"), QStringLiteral("UserName"),
        EncryptForSettings(QStringLiteral("stored"), QStringLiteral("satis")));
    WriteIni(QStringLiteral("Ayarlar.ini"), QStringLiteral("Guvenlik"), QStringLiteral("EmailPass"),
        EncryptForSettings(QStringLiteral("own"), QStringLiteral("posta-şifre")));
    WriteIni(QStringLiteral("Ayarlar.ini"), QStringLiteral("Connect"), QStringLiteral("Veritabani"),
        QStringLiteral("veri/demo.db"));
    const TProperties p;
    EXPECT_EQ(DecryptStoredValue(p.UserName(), p.KeyText()), QStringLiteral("satis"));
    EXPECT_EQ(p.Password(), builtIn.Password()); // absent key: built-in value
    EXPECT_EQ(OwnBase64Decode(p.EmailPass()), QStringLiteral("posta-şifre"));
    // A relative Veritabani path is taken against the settings folder.
    EXPECT_EQ(p.EmbeddedDatabase(), QDir(dir.path()).filePath(QStringLiteral("veri/demo.db")));
    // A kind name that is not known is refused.
    EXPECT_THROW(EncryptForSettings(QStringLiteral("plain"), QStringLiteral("x")), BayiError);

    // Another program key: the settings made with it decrypt with it.
    WriteIni(QStringLiteral("Ayarlar.ini"), QStringLiteral("Guvenlik"), QStringLiteral("ProgramKey"),
        QStringLiteral("Kx9m2Qa7Lp4Zt8Wc"));
    const TProperties other;
    EXPECT_NE(other.KeyText(), p.KeyText());
    WriteIni(QStringLiteral("Ayarlar.ini"), QStringLiteral("Connect"), QStringLiteral("Host"),
        EncryptForSettings(QStringLiteral("host"), QStringLiteral("10.1.2.3"), other));
    EXPECT_EQ(other.HostName(), QStringLiteral("10.1.2.3"));
}

TEST(Properties, DefaultsAndColours)
{
    // The override is cleared right after construction, so the checks see defaults taken from an
    // empty folder.
    QTemporaryDir dir;
    SetSettingsFolder(dir.path());
    const TProperties p;
    SetSettingsFolder(QString());
    EXPECT_EQ(p.CompanyBr(), QStringLiteral("Norsel"));
    EXPECT_EQ(p.P_Skin(), QStringLiteral("iMaginary"));
    EXPECT_FALSE(p.AracMarka());
    EXPECT_FALSE(p.GirisResmi());
    EXPECT_TRUE(p.DorvinHost);
    EXPECT_EQ(p.EuroID, 2);
    EXPECT_EQ(p.DolarID, 1);
    EXPECT_EQ(p.StokDurum, 1);
    EXPECT_EQ(p.StokDurumCaption, QStringLiteral("STOK DURUMU"));
    EXPECT_EQ(p.MusteriID, QStringLiteral("19"));
    EXPECT_EQ(p.FirmaUnvan, QStringLiteral("NORSEL OTOMOTİV SAN.TİC.LTD.ŞTİ."));
    // Colours are kept as $BBGGRR numbers.
    EXPECT_EQ(p.P_TopBarColorStart(), 0x924A00);
    EXPECT_EQ(p.P_GridActiveColor(), clHighlight);

    // $BBGGRR: blue in the high byte.
    EXPECT_EQ(BgrToRgb(0x53A9FF), 0xFFA953u);
    // ToQColor reads 0x924A00 as blue 0x92, green 0x4A and red 0x00.
    EXPECT_EQ(ToQColor(p.P_TopBarColorStart()), QColor(0x00, 0x4A, 0x92));
    // BgrToRgb maps clHighlight to a fixed RGB value, while ToQColor takes the current palette's
    // highlight colour.
    EXPECT_EQ(BgrToRgb(clHighlight), 0x0078D7u);
    EXPECT_EQ(ToQColor(clHighlight), QGuiApplication::palette().color(QPalette::Highlight));
}
