/*
 * Builds a fresh login environment for each test: a temporary settings folder with Ayarlar.ini and
 * a database file under db. The database is filled through a second connection with three
 * accounts, two salesmen and two permission rows. The global session pointers are then aimed at
 * objects the fixture owns, and the data module is created last. TearDown undoes this in reverse,
 * clearing the session pointers before freeing their objects and resetting the settings folder.
 * Tests can use dealerInstallation to set a workstation's user and closedPort to get a port
 * without a listener.
 */
#pragma once

#include "TestPrompter.h"
#include "core/Ciphers.h"
#include "core/MachineId.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "data/TDataListeModul.h"
#include "server/EmbeddedDb.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A settings folder with Ayarlar.ini, an embedded server database file in its
// sub-folder "db" with a few users, the session objects and a data module.
class LoginTest : public ::testing::Test
{
protected:
    // Used as the ini's customer, the first account's code and the owner of both permission rows.
    static constexpr const char *Dealer = "120.01.001";

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Points settings lookups at the temporary folder; TearDown resets it to empty.
        SetSettingsFolder(dir.path());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("db")));
        // The database path is relative, db/server.db, the same file dbFile() and serverDb() open.
        writeIni({{QStringLiteral("Connect"), QStringLiteral("Veritabani"), QStringLiteral("db/server.db")},
            {QStringLiteral("Kurulum"), QStringLiteral("Musteri"), QString::fromLatin1(Dealer)},
            {QStringLiteral("Kurulum"), QStringLiteral("TerminalNo"), QStringLiteral("1")},
            {QStringLiteral("Kurulum"), QStringLiteral("MP"), QStringLiteral("1")}});
        prompter = std::make_unique<TestPrompter>();
        properties = std::make_unique<TProperties>();
        user = std::make_unique<TProgramUser>();
        sessionState().Properties = properties.get();
        sessionState().ProgramUser = user.get();
        sessionState().SessionActive = true;
        seed();
        // Created only after the session pointers are set and the database is seeded.
        module = std::make_unique<TDataListeModul>();
    }

    void TearDown() override
    {
        // Teardown runs in reverse of SetUp: the module goes first, and the session pointers are
        // cleared before the objects they point to are destroyed.
        module.reset();
        sessionState().Properties = nullptr;
        sessionState().ProgramUser = nullptr;
        sessionState().SessionActive = false;
        user.reset();
        properties.reset();
        prompter.reset();
        SetSettingsFolder(QString());
    }

    struct IniValue
    {
        QString section, key, value;
    };
    // Writes a section header whenever the section changes from the previous value. A section that
    // comes back later gets a second header, e.g. Connect, Kurulum, Kurulum writes [Connect] and
    // then one [Kurulum] with two keys. The file is overwritten on each call.
    void writeIni(const std::vector<IniValue> &values)
    {
        QString text;
        QString section;
        for (const IniValue &v : values) {
            if (v.section != section) {
                section = v.section;
                text += u'[' + section + QStringLiteral("]\n");
            }
            text += v.key + u'=' + v.value + u'\n';
        }
        QFile f(dir.filePath(QString::fromUtf16(kAyarlarIni)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    QString dbFile() const { return dir.filePath(QStringLiteral("db/server.db")); }

    // A second connection on the same file, for setting up and checking data.
    EmbeddedDb &serverDb()
    {
        // Opened on first use, creating the file if it is absent; later calls reuse the same
        // connection.
        if (!server)
            server = EmbeddedDb::openOrCreate(dbFile(), QStringLiteral("test"));
        return *server;
    }

    void seed()
    {
        EmbeddedDb &db = serverDb();
        // One statement, bound three times with different values.
        const QString cari = QStringLiteral(
            "INSERT INTO tb_carisabit (CARI_KOD, CARI_ISIM, PLASIYER_KODU, CARI_DURUMU, IS_KARGOLIMIT, IADEYETKI, AKTIF,"
            " sifre1, sifre2, sifre3) VALUES (:KOD, :ISIM, :PLS, :DURUM, :KARGO, :IADE, :AKTIF, :S1, :S2, :S3)");
        // terminal 1 "1234"; terminal 2 "2222" stored in lower case; terminal 3 the empty password
        db.execute(cari,
            {{QStringLiteral("KOD"), QString::fromLatin1(Dealer)}, {QStringLiteral("ISIM"), QStringLiteral("KAYA OTO")},
                {QStringLiteral("PLS"), QStringLiteral("O'K")}, {QStringLiteral("DURUM"), QStringLiteral("B")},
                {QStringLiteral("KARGO"), 1}, {QStringLiteral("IADE"), QStringLiteral("BAYI")},
                {QStringLiteral("AKTIF"), 1}, {QStringLiteral("S1"), PasswordDigest(QStringLiteral("1234"))},
                {QStringLiteral("S2"), PasswordDigest(QStringLiteral("2222")).toLower()},
                {QStringLiteral("S3"), PasswordDigest(QString())}});
        // An inactive account (AKTIF 0) with empty second and third passwords.
        db.execute(cari,
            {{QStringLiteral("KOD"), QStringLiteral("120.01.002")},
                {QStringLiteral("ISIM"), QStringLiteral("PASİF OTO")}, {QStringLiteral("PLS"), QStringLiteral("PLS02")},
                {QStringLiteral("DURUM"), QString()}, {QStringLiteral("KARGO"), 0}, {QStringLiteral("IADE"), QString()},
                {QStringLiteral("AKTIF"), 0}, {QStringLiteral("S1"), PasswordDigest(QStringLiteral("1234"))},
                {QStringLiteral("S2"), QString()}, {QStringLiteral("S3"), QString()}});
        // An active account under salesman PLS02 with only the first password.
        db.execute(cari,
            {{QStringLiteral("KOD"), QStringLiteral("120.01.003")},
                {QStringLiteral("ISIM"), QStringLiteral("BAŞKA OTO")}, {QStringLiteral("PLS"), QStringLiteral("PLS02")},
                {QStringLiteral("DURUM"), QString()}, {QStringLiteral("KARGO"), 0}, {QStringLiteral("IADE"), QString()},
                {QStringLiteral("AKTIF"), 1}, {QStringLiteral("S1"), PasswordDigest(QStringLiteral("1234"))},
                {QStringLiteral("S2"), QString()}, {QStringLiteral("S3"), QString()}});

        const QString pls = QStringLiteral(
            "INSERT INTO tb_plasiyer (plasiyer_giris_kodu, PLASIYER_KODU, PLASIYER_ADI, sifre, KULLANICI_TIPI, AKTIF,"
            " TUM_CARILER, NETSIS_KULLANICI, NETSIS_SIFRE, ISK_ISACTIVE, ISKKISIT_ISACTIVE, SIPARIS_MESSAGE,"
            " POS_MESSAGE, ISOZELFIYAT, IADEYETKI) VALUES (:KOD, :PLS, :AD, :SIFRE, :TIP, 1, 0, 'NETSIS', :NSIFRE,"
            " 1, 0, 1, 0, 1, 'PLASIYER')");
        // a salesman code with a quote in it, to see the restriction line quoted
        db.execute(pls,
            {{QStringLiteral("KOD"), QStringLiteral("OKAN")}, {QStringLiteral("PLS"), QStringLiteral("O'K")},
                {QStringLiteral("AD"), QStringLiteral("OKAN KAYA")},
                {QStringLiteral("SIFRE"), PasswordDigest(QStringLiteral("1234"))}, {QStringLiteral("TIP"), 1},
                {QStringLiteral("NSIFRE"), OwnBase64Encode(QStringLiteral("gizli"))}});
        // A second salesman row, with KULLANICI_TIPI 2.
        db.execute(pls,
            {{QStringLiteral("KOD"), QStringLiteral("DESTEK")}, {QStringLiteral("PLS"), QStringLiteral("DESTEK")},
                {QStringLiteral("AD"), QStringLiteral("SATIŞ DESTEK")},
                {QStringLiteral("SIFRE"), PasswordDigest(QStringLiteral("1234"))}, {QStringLiteral("TIP"), 2},
                {QStringLiteral("NSIFRE"), OwnBase64Encode(QStringLiteral("gizli"))}});

        // the dealer's default row hides quantities; terminal 2 may not order
        const QString yetki = QStringLiteral(
            "INSERT INTO TB_CARIYETKI (CARI_KOD, TERMINAL_NO, SIPARIS_GECME, ARAMA_YAPSIN, MIKTAR_GOSTERME)"
            " VALUES (:KOD, :TERM, :SIPARIS, 1, :MIKTAR)");
        db.execute(yetki,
            {{QStringLiteral("KOD"), QString::fromLatin1(Dealer)}, {QStringLiteral("TERM"), 0},
                {QStringLiteral("SIPARIS"), 1}, {QStringLiteral("MIKTAR"), 1}});
        // Terminal 2 gets its own row with SIPARIS_GECME 0 and MIKTAR_GOSTERME 0.
        db.execute(yetki,
            {{QStringLiteral("KOD"), QString::fromLatin1(Dealer)}, {QStringLiteral("TERM"), 2},
                {QStringLiteral("SIPARIS"), 0}, {QStringLiteral("MIKTAR"), 0}});
    }

    // A dealer installation of this workstation.
    void dealerInstallation(const QString &code, int terminal)
    {
        // Only the user object changes; the ini written in SetUp still names terminal 1 unless a
        // test rewrites it.
        user->KullaniciKodu = code;
        user->TerninalNo = terminal;
    }

    // A TCP port on the loopback address where nobody listens.
    static quint16 closedPort()
    {
        QTcpServer probe;
        // Port 0 lets the system pick a free port, which stays without a listener once the probe
        // closes.
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return port;
    }

    // Declared first, so it is destroyed last, after the connection in server has closed the file
    // it holds.
    QTemporaryDir dir;
    std::unique_ptr<TestPrompter> prompter;
    std::unique_ptr<TProperties> properties;
    std::unique_ptr<TProgramUser> user;
    std::unique_ptr<EmbeddedDb> server;
    std::unique_ptr<TDataListeModul> module;
};
