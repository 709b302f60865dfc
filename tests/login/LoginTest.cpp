/*
 * Tests the login module against a server database and a company database set up by the fixture.
 * Each login test first calls dealerInstallation with a code and terminal, then calls
 * KullaniciGirisTest with a code, a password, a kind (1 for dealer and 0 for salesman here) and a
 * recheck flag. It then checks the returned number and what the call left on the session user, the
 * properties and the connection. The numbers the tests expect are 0 accepted, 1 no database, 2
 * refused, 3 host unreachable, 6 code refused before connecting, 7 wrong password and 8 no
 * procedure row. dbSirket is only usable after a successful login, and BaglantiKontrol, YetkiYukle
 * and dorvininfo are tested on top of that.
 */
#include "LoginFixture.h"
#include "core/Session.h"

#include "core/ErrorLogFile.h"
#include "data/LoginSql.h"
#include "server/Procedures.h"
#include "server/procedures/LoginProcedures.h"

#include <QDir>
#include <QScopeGuard>

namespace {

// One row of the table-driven dealer test; expected is the number KullaniciGirisTest must return
// for that code, password and terminal.
struct DealerCase
{
    // Passed to SCOPED_TRACE so a failing row names itself in the test output.
    const char *name;
    QString code;
    QString password;
    // Installed terminal number, given to dealerInstallation before the attempt.
    int terminal;
    int expected;
};

} // namespace

TEST_F(LoginTest, DealerResultCodes)
{
    // Passwords belong to a terminal: "1234" passes on terminal 1 but gives 7 on terminal 2, whose
    // password "2222" is accepted whatever the letter case of its stored digest. Terminals 0 and
    // 13, an inactive card and an unknown card all give 2, while terminal 3 accepts an empty
    // password and terminal 4 refuses it with 2.
    const DealerCase cases[] = {
        {"accepted", QString::fromLatin1(Dealer), QStringLiteral("1234"), 1, 0},
        {"wrong password", QString::fromLatin1(Dealer), QStringLiteral("12345"), 1, 7},
        {"password of another terminal", QString::fromLatin1(Dealer), QStringLiteral("1234"), 2, 7},
        {"stored digest in lower case", QString::fromLatin1(Dealer), QStringLiteral("2222"), 2, 0},
        {"empty password", QString::fromLatin1(Dealer), QString(), 3, 0},
        {"terminal without a password", QString::fromLatin1(Dealer), QString(), 4, 2},
        {"terminal 0", QString::fromLatin1(Dealer), QStringLiteral("1234"), 0, 2},
        {"terminal 13", QString::fromLatin1(Dealer), QStringLiteral("1234"), 13, 2},
        {"inactive card", QStringLiteral("120.01.002"), QStringLiteral("1234"), 1, 2},
        {"unknown card", QStringLiteral("120.09.999"), QStringLiteral("1234"), 1, 2},
    };
    // Every row runs in the same module, so each check also shows that a previous row's outcome
    // does not carry over.
    for (const DealerCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Re-run per row so each case starts from the installation for its own code and terminal.
        dealerInstallation(c.code, c.terminal);
        EXPECT_EQ(module->KullaniciGirisTest(c.code, c.password, 1, false), c.expected);
        // Refusals 2 and 7 still leave the module connected: the server decides them after the
        // connection is open, unlike code 6.
        EXPECT_TRUE(module->isConnected());
        // A dealer login leaves these two fields at the dealer values for every row, whatever the
        // result.
        EXPECT_EQ(user->Plasiyermi, u"H");
        EXPECT_EQ(user->KullaniciTipi, 0);
    }
}

TEST_F(LoginTest, CodeOfAnotherCaseIsRefusedBeforeConnecting)
{
    dealerInstallation(QStringLiteral("ABC.01"), 1);
    // The typed code is compared with the installation's code case-sensitively, so "abc.01"
    // against "ABC.01" is refused with 6 just like a different code.
    EXPECT_EQ(module->KullaniciGirisTest(QStringLiteral("abc.01"), QStringLiteral("1234"), 1, false), 6);
    EXPECT_EQ(module->KullaniciGirisTest(QStringLiteral("ABC.02"), QStringLiteral("1234"), 1, false), 6);
    EXPECT_FALSE(module->isConnected());
    // With no connection made, dbSirket throws rather than handing out an unopened database.
    EXPECT_THROW(module->dbSirket(), DbConnectionError);
    // a re-check does not compare the code
    EXPECT_EQ(module->KullaniciGirisTest(QStringLiteral("abc.01"), QStringLiteral("1234"), 1, true), 2);
}

// The dealer row is loaded even when the password is wrong, and salesman fields left over from an
// earlier session are cleared rather than kept.
TEST_F(LoginTest, WrongPasswordStillFillsTheDealerFields)
{
    dealerInstallation(QString::fromLatin1(Dealer), 1);
    // Stale values set up front so the assertions below prove the login resets them.
    user->PlasiyerKodu = QStringLiteral("ESKI");
    user->CepIsk = true;
    ASSERT_EQ(module->KullaniciGirisTest(QString::fromLatin1(Dealer), QStringLiteral("yanlış"), 1, false), 7);
    EXPECT_EQ(user->Durumu, u"B");
    // The apostrophe in "O'K" is what the salesman test uses to check SQL quoting.
    EXPECT_EQ(user->CariPlasiyerKodu, u"O'K");
    EXPECT_TRUE(user->KargoLimitAktif);
    EXPECT_EQ(user->IadeYetki, u"BAYI");
    EXPECT_TRUE(user->PlasiyerKodu.isEmpty());
    EXPECT_FALSE(user->CepIsk);
    EXPECT_EQ(user->TerninalNo, 1);
}

// A successful login opens the configured file with the application name
// "<code>.t<terminal>.v<version>", for example the dealer on terminal 1 gives Dealer + ".t1.v" +
// ProgramVersionText(), and fills KDatabase.
TEST_F(LoginTest, ConnectionNamesTheUserAndOpensTheConfiguredFile)
{
    dealerInstallation(QString::fromLatin1(Dealer), 1);
    ASSERT_EQ(module->KullaniciGirisTest(QString::fromLatin1(Dealer), QStringLiteral("1234"), 1, false), 0);
    // The cast reaches EmbeddedDb-only accessors; ASSERT_NE stops the test if the connection is of
    // another type.
    auto *db = dynamic_cast<EmbeddedDb *>(&module->dbSirket());
    ASSERT_NE(db, nullptr);
    // Both paths go through cleanPath so separators or redundant segments do not fail an otherwise
    // equal path.
    EXPECT_EQ(QDir::cleanPath(db->fileName()), QDir::cleanPath(dbFile()));
    EXPECT_EQ(db->applicationName(), QString::fromLatin1(Dealer) + QStringLiteral(".t1.v") + ProgramVersionText());
    EXPECT_EQ(db->databaseName(), properties->KDatabase);
    // Keeps the previous check from passing with both sides empty.
    EXPECT_FALSE(properties->KDatabase.isEmpty());

    // the terminal's machine is recorded
    const RecordSet rs = serverDb().open(
        QStringLiteral("SELECT CPUID, PRODUCTID, SON_GIRIS FROM TB_TERMINAL WHERE KULLANICI_KODU=:K AND TERMINAL_NO=1"),
        {{QStringLiteral("K"), QString::fromLatin1(Dealer)}});
    // One row per user and terminal, holding this machine's ids and a login time.
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(0, 0), ProcessorId());
    EXPECT_EQ(rs.text(0, 1), OsProductId());
    EXPECT_FALSE(rs.isNull(0, 2));
}

TEST_F(LoginTest, DisabledTerminalIsRefused)
{
    // The disabled terminal row exists before the installation is made, so even the right password
    // gives 2.
    serverDb().execute(QStringLiteral("INSERT INTO TB_TERMINAL (KULLANICI_KODU, TERMINAL_NO, AKTIF) VALUES (:K, 1, 0)"),
        {{QStringLiteral("K"), QString::fromLatin1(Dealer)}});
    dealerInstallation(QString::fromLatin1(Dealer), 1);
    EXPECT_EQ(module->KullaniciGirisTest(QString::fromLatin1(Dealer), QStringLiteral("1234"), 1, false), 2);
}

// In a salesman login the session's TerninalNo is 1, but the server row and the application name
// carry the installation's terminal 3. A wrong password sets the salesman identity without the ERP
// credentials, and the right one fills the credentials and the restriction flags.
TEST_F(LoginTest, SalesmanSessionRunsOnTerminalOneAndCollectsRestrictions)
{
    dealerInstallation(QStringLiteral("OKAN"), 3);
    // First attempt with a wrong password; the same module is reused for the right one below.
    ASSERT_EQ(module->KullaniciGirisTest(QStringLiteral("OKAN"), QStringLiteral("1"), 0, false), 7);
    EXPECT_EQ(user->TerninalNo, 1);
    EXPECT_EQ(user->KullaniciTipi, 1);
    EXPECT_EQ(user->Plasiyermi, u"E");
    EXPECT_EQ(user->PlasiyerKodu, u"OKAN");
    // the ERP credentials go only to a user who gave the right password
    EXPECT_TRUE(user->MerkantUser.isEmpty());
    EXPECT_TRUE(user->MerkantPassword.isEmpty());
    // The order permission is already true after a refused password.
    EXPECT_TRUE(user->SiparisGecebilme);

    ASSERT_EQ(module->KullaniciGirisTest(QStringLiteral("OKAN"), QStringLiteral("1234"), 0, false), 0);
    EXPECT_EQ(user->TerninalNo, 1);
    EXPECT_EQ(user->MerkantUser, u"NETSIS");
    EXPECT_EQ(user->MerkantPassword, u"gizli");
    EXPECT_EQ(user->CariPlasiyerKodu, u"O'K");
    EXPECT_TRUE(user->CepIsk);
    EXPECT_FALSE(user->CepIskKisit);
    EXPECT_TRUE(user->SiparisMessage);
    EXPECT_FALSE(user->PosMessage);
    EXPECT_TRUE(user->IsOzelFiyat);
    EXPECT_EQ(user->IadeYetki, u"PLASIYER");
    // one entry per login
    ASSERT_EQ(user->PlasiyerCariKisit.size(), 2);
    // The code "O'K" becomes 'O''K': the apostrophe is doubled inside the quoted literal.
    EXPECT_EQ(user->PlasiyerCariKisit.at(1), u" AND PLASIYER_KODU='O''K'");

    // both logins sent the installation's terminal number
    const RecordSet rs =
        serverDb().open(QStringLiteral("SELECT TERMINAL_NO FROM TB_TERMINAL WHERE KULLANICI_KODU='OKAN'"));
    ASSERT_EQ(rs.recordCount(), 1);
    // Both logins updated one row, so the count stays 1 and the number is 3 rather than the
    // session's 1.
    EXPECT_EQ(rs.integer(0, 0), 3);
    EXPECT_TRUE(dynamic_cast<EmbeddedDb &>(module->dbSirket()).applicationName().startsWith(u"OKAN.t3.v"));

    // the line restricts the customer lookup to his own customers
    const RecordSet own = module->dbSirket().open(
        QStringLiteral("SELECT CARI_KOD FROM VW_CARIBAKIYE WHERE 1=1\n") + user->PlasiyerCariKisit.at(1));
    ASSERT_EQ(own.recordCount(), 1);
    EXPECT_EQ(own.text(0, 0), QString::fromLatin1(Dealer));
}

// A user of KullaniciTipi 2 gets a single empty restriction, that is no customer filter.
TEST_F(LoginTest, SalesSupportSeesEveryCustomer)
{
    dealerInstallation(QStringLiteral("DESTEK"), 1);
    ASSERT_EQ(module->KullaniciGirisTest(QStringLiteral("DESTEK"), QStringLiteral("1234"), 0, false), 0);
    EXPECT_EQ(user->KullaniciTipi, 2);
    ASSERT_EQ(user->PlasiyerCariKisit.size(), 1);
    EXPECT_TRUE(user->PlasiyerCariKisit.at(0).isEmpty());
    // an unknown salesman still gets every column
    dealerInstallation(QStringLiteral("YOK"), 1);
    // An unknown salesman is refused with 2 and falls back to KullaniciTipi 0.
    EXPECT_EQ(module->KullaniciGirisTest(QStringLiteral("YOK"), QStringLiteral("1234"), 0, false), 2);
    EXPECT_EQ(user->KullaniciTipi, 0);
    // Two entries because the list is not cleared between logins in one module: one from DESTEK,
    // one from YOK.
    EXPECT_EQ(user->PlasiyerCariKisit.size(), 2);
}

TEST_F(LoginTest, ProcedureWithoutRowGivesEight)
{
    // A local registry that replaces ap_LoginKontrol, passed by address; it lives on this test's
    // stack.
    ProcedureRegistry procedures;
    procedures.registerProc(QStringLiteral("ap_LoginKontrol"),
        [](ProcContext &) { return ProcContext::result(QStringList {QStringLiteral("SONUC")}); });
    module->setProcedureRegistry(&procedures);
    dealerInstallation(QString::fromLatin1(Dealer), 1);
    EXPECT_EQ(module->KullaniciGirisTest(QString::fromLatin1(Dealer), QStringLiteral("1234"), 1, false), 8);
    EXPECT_TRUE(module->isConnected());
}

TEST_F(LoginTest, MissingColumnReachesTheCaller)
{
    ProcedureRegistry procedures;
    procedures.registerProc(QStringLiteral("ap_LoginKontrol"), [](ProcContext &) {
        // One row holding only SONUC: reading the other expected columns raises DbError, which
        // reaches the caller instead of becoming a result code.
        return ProcContext::result({{QStringLiteral("SONUC"), 0}});
    });
    module->setProcedureRegistry(&procedures);
    dealerInstallation(QString::fromLatin1(Dealer), 1);
    EXPECT_THROW(module->KullaniciGirisTest(QString::fromLatin1(Dealer), QStringLiteral("1234"), 1, false), DbError);
}

TEST_F(LoginTest, UnreachableDatabaseGivesOne)
{
    // The database path points into folders that do not exist, so the connection fails with 1.
    writeIni({{QStringLiteral("Connect"), QStringLiteral("Veritabani"), QStringLiteral("yok/yok/server.db")},
        {QStringLiteral("Kurulum"), QStringLiteral("Musteri"), QString::fromLatin1(Dealer)}});
    dealerInstallation(QString::fromLatin1(Dealer), 1);
    EXPECT_EQ(module->KullaniciGirisTest(QString::fromLatin1(Dealer), QStringLiteral("1234"), 1, false), 1);
    EXPECT_FALSE(module->isConnected());
    // For code 1 the module itself shows nothing to the user.
    EXPECT_TRUE(prompter->messages().isEmpty());
}

// The reason of a failed connection always reaches the error log (without
// secrets); a refused database file is named to the user as well, since
// trying again later would not help.
TEST_F(LoginTest, FailureReasonIsLoggedAndRefusedFilesAreNamed)
{
    const QString log = dir.filePath(QStringLiteral("hata.log"));
    setErrorLogPath(log);
    // Resets the error log path on every exit, including a failed ASSERT that returns early.
    const auto guard = qScopeGuard([] { setErrorLogPath(QString()); });
    // An ASSERT inside this void lambda only leaves the lambda, not the test.
    const auto write = [](const QString &file, const QByteArray &bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // A file that exists but holds 4096 'x' bytes instead of a database.
    write(dir.filePath(QStringLiteral("bozuk.db")), QByteArray(4096, 'x'));
    {
        EmbeddedDb::Options o;
        o.createSchema = false;
        o.create = true;
        EmbeddedDb other(dir.filePath(QStringLiteral("baska.db")), QStringLiteral("other"), o);
        other.execute(QStringLiteral("CREATE TABLE notlar (id INTEGER)"));
    }
    // Each file maps to its reason prefix; the expected reason is that prefix plus the native path
    // of the file under dir.
    const struct
    {
        const char *file;
        const char16_t *reason;
    } cases[] = {
        {"yok.db", u"Veritabanı dosyası bulunamadı: "},
        {"bozuk.db", u"Veritabanı dosyası bozuk: "},
        {"baska.db", u"Veritabanı dosyası bu programa ait değil: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // Removed per case so the contains() check below only sees this attempt's output.
        QFile::remove(log);
        const QString file = dir.filePath(QLatin1String(c.file));
        writeIni({{QStringLiteral("Connect"), QStringLiteral("Veritabani"), QLatin1String(c.file)},
            {QStringLiteral("Kurulum"), QStringLiteral("Musteri"), QString::fromLatin1(Dealer)}});
        dealerInstallation(QString::fromLatin1(Dealer), 1);
        EXPECT_EQ(module->KullaniciGirisTest(QString::fromLatin1(Dealer), QStringLiteral("1234"), 1, false), 1);
        const QString reason = QString::fromUtf16(c.reason) + QDir::toNativeSeparators(file);
        // The user message is the fixed connection prefix followed by the reason.
        EXPECT_EQ(module->LoginFailureMessage(), QStringLiteral("Veritabanına bağlanılamadı. ") + reason);
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(reason));
        // Checked every round: no failed attempt, including the damaged and foreign ones, creates
        // the missing file.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("yok.db"))));
    }

    // A server that cannot be reached keeps the fixed message; the log still
    // tells why, without the password.
    QFile::remove(log);
    // Host and port are stored encrypted under "host"; closedPort gives a port with no listener,
    // so a server connection is attempted and fails.
    writeIni({{QStringLiteral("Connect"), QStringLiteral("Host"),
                  EncryptForSettings(QStringLiteral("host"), QStringLiteral("127.0.0.1"))},
        {QStringLiteral("Connect"), QStringLiteral("Port"),
            EncryptForSettings(QStringLiteral("host"), QString::number(closedPort()))},
        {QStringLiteral("Kurulum"), QStringLiteral("Musteri"), QString::fromLatin1(Dealer)}});
    EXPECT_EQ(module->KullaniciGirisTest(QString::fromLatin1(Dealer), QStringLiteral("1234"), 1, false), 1);
    // An empty failure message leaves the caller to show its fixed text.
    EXPECT_TRUE(module->LoginFailureMessage().isEmpty());
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(logged.contains(QStringLiteral("KullaniciGirisTest: "))) << logged.toStdString();
    // The log must not contain the decrypted password that the attempt used.
    EXPECT_FALSE(logged.contains(properties->DecryptedPassword())) << logged.toStdString();
}

TEST_F(LoginTest, UnreachableHostGivesThreeOnlyWithThePresenceService)
{
    writeIni({{QStringLiteral("Connect"), QStringLiteral("Host"),
                  EncryptForSettings(QStringLiteral("host"), QStringLiteral("127.0.0.1"))},
        {QStringLiteral("Connect"), QStringLiteral("Port"),
            EncryptForSettings(QStringLiteral("host"), QString::number(closedPort()))}});
    dealerInstallation(QString::fromLatin1(Dealer), 1);
    // With this setting false the host is probed first, and an unreachable host ends the login
    // with 3 before any database connection.
    properties->DorvinHost = false;
    EXPECT_EQ(module->KullaniciGirisTest(QString::fromLatin1(Dealer), QStringLiteral("1234"), 1, false), 3);
    EXPECT_FALSE(module->isConnected());
    // without the probe the login goes on and fails to connect
    properties->DorvinHost = true;
    EXPECT_EQ(module->KullaniciGirisTest(QString::fromLatin1(Dealer), QStringLiteral("1234"), 1, false), 1);
}

TEST_F(LoginTest, PermissionsShowAndHideControls)
{
    dealerInstallation(QString::fromLatin1(Dealer), 1);
    ASSERT_EQ(module->KullaniciGirisTest(QString::fromLatin1(Dealer), QStringLiteral("1234"), 1, false), 0);
    // The permission row is the session view's Permission layer.
    sessionView() = SessionView {};
    const auto visible = [](const char *name) { return sessionView().visible(QLatin1String(name)); };

    // terminal 1 has no row of its own: the customer's default row hides the quantities
    module->YetkiYukle(QString::fromLatin1(Dealer), 1);
    // Terminal 1 falls back to the customer's default row, which hides both quantity columns.
    EXPECT_EQ(visible("grdAramaViewBakiye"), false);
    EXPECT_EQ(visible("Grdv_Spt_Bakiye"), false);
    for (const char *name : {"tabCariHareket", "btnYaslandirma", "tabPos", "btnSanalPos", "tabEvrakListesi",
             "tabEnCokSatan", "tabMarkaSatis", "grdAramaViewResim", "grdSepetViewResim", "grdAramaViewmuadil",
             "grdv_spt_Muadil", "mmMuadilleriniGoster"})
        EXPECT_EQ(visible(name), true) << name;
    // 14 is the 2 hidden controls plus the 12 shown, so no other control was touched.
    EXPECT_EQ(sessionView().names().size(), 14);
    EXPECT_EQ(sessionView().enabled(QStringLiteral("mmMuadilleriniGoster")), true);
    EXPECT_TRUE(user->SiparisGecebilme);
    EXPECT_TRUE(user->Aramayapsin);

    // terminal 2 has its own row
    sessionView() = SessionView {};
    module->YetkiYukle(QString::fromLatin1(Dealer), 2);
    EXPECT_FALSE(user->SiparisGecebilme);
    EXPECT_EQ(visible("grdAramaViewBakiye"), true);

    // no row: defaults and no change to the controls
    sessionView() = SessionView {};
    // Set false first to prove a customer without a row resets them to true.
    user->SiparisGecebilme = false;
    user->Aramayapsin = false;
    module->YetkiYukle(QStringLiteral("120.01.003"), 1);
    EXPECT_TRUE(user->SiparisGecebilme);
    EXPECT_TRUE(user->Aramayapsin);
    // With no row the view is left untouched.
    EXPECT_TRUE(sessionView().isEmpty());
}

TEST_F(LoginTest, ReconnectKeepsTheConnectionObject)
{
    dealerInstallation(QString::fromLatin1(Dealer), 1);
    ASSERT_EQ(module->KullaniciGirisTest(QString::fromLatin1(Dealer), QStringLiteral("1234"), 1, false), 0);
    // Address kept to prove reconnecting reuses the same connection object.
    Db *before = &module->dbSirket();
    dynamic_cast<EmbeddedDb &>(module->dbSirket()).simulateConnectionLoss();
    EXPECT_FALSE(module->isConnected());
    EXPECT_THROW(module->dbSirket(), DbConnectionError);

    // Reconnects in place: the data reads back (3 rows in tb_carisabit), no message is shown and
    // the session stays active.
    EXPECT_TRUE(module->BaglantiKontrol());
    EXPECT_EQ(&module->dbSirket(), before);
    EXPECT_EQ(module->dbSirket().open(QStringLiteral("SELECT COUNT(*) FROM tb_carisabit")).integer(0, 0), 3);
    EXPECT_TRUE(prompter->messages().isEmpty());
    EXPECT_TRUE(sessionState().SessionActive);
}

TEST_F(LoginTest, LostServerEndsTheSession)
{
    dealerInstallation(QString::fromLatin1(Dealer), 1);
    ASSERT_EQ(module->KullaniciGirisTest(QString::fromLatin1(Dealer), QStringLiteral("1234"), 1, false), 0);
    int ended = 0;
    // The check runs inside the callback, so SessionActive must already be false when endSession
    // is called.
    module->endSession = [&] {
        ++ended;
        EXPECT_FALSE(sessionState().SessionActive);
    };
    // Order matters: stop the server, close the open connection, then delete the files, so
    // BaglantiKontrol finds nothing to reopen.
    server.reset();
    module->dbSirket().close();
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("db"))).removeRecursively());

    // The lost connection gives false, one message of kind 1, exactly one endSession call, and
    // dbSirket throws afterwards.
    EXPECT_FALSE(module->BaglantiKontrol());
    EXPECT_EQ(prompter->messages(),
        QStringList {QStringLiteral("Ana Makina ile bağlantı koptu. Daha sonra tekrar deneyiniz")});
    ASSERT_FALSE(prompter->log.empty());
    EXPECT_EQ(prompter->log.back().kind, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(sessionState().SessionActive);
    EXPECT_THROW(module->dbSirket(), DbConnectionError);
}

TEST_F(LoginTest, ReconnectBeforeAnyLoginFails)
{
    // Before any login there is nothing to reconnect; the failure is shown as exactly one message.
    EXPECT_FALSE(module->BaglantiKontrol());
    EXPECT_EQ(prompter->messages().size(), 1);
}

TEST_F(LoginTest, InstallationValues)
{
    EXPECT_EQ(module->dorvininfo(QStringLiteral("Musteri")), QString::fromLatin1(Dealer));
    EXPECT_EQ(module->dorvininfo(QStringLiteral("TerminalNo")), u"1");
    EXPECT_EQ(module->dorvininfo(QStringLiteral("MP")), u"1");
    EXPECT_EQ(module->dorvininfo(QStringLiteral("Bilinmeyen")), QString());
    // The value is stored trimmed: " 4 " reads back as "4".
    module->setInstallValue(QStringLiteral("TerminalNo"), QStringLiteral(" 4 "));
    module->setInstallValue(QStringLiteral("MP"), QStringLiteral("0"));
    // Unknown names are ignored, so reading one back still gives a null string.
    module->setInstallValue(QStringLiteral("Bilinmeyen"), QStringLiteral("x"));
    EXPECT_EQ(module->dorvininfo(QStringLiteral("TerminalNo")), u"4");
    EXPECT_EQ(module->dorvininfo(QStringLiteral("MP")), u"0");
    EXPECT_EQ(module->dorvininfo(QStringLiteral("Bilinmeyen")), QString());

    // absent values: no code, terminal 1, dealer installation
    writeIni({{QStringLiteral("Connect"), QStringLiteral("Veritabani"), QStringLiteral("db/server.db")}});
    // Built after the settings are rewritten without installation values, so it reads the
    // defaults.
    TDataListeModul fresh;
    EXPECT_EQ(fresh.dorvininfo(QStringLiteral("Musteri")), QString());
    EXPECT_EQ(fresh.dorvininfo(QStringLiteral("TerminalNo")), u"1");
    EXPECT_EQ(fresh.dorvininfo(QStringLiteral("MP")), u"1");
}

TEST_F(LoginTest, TimerIsIdleUntilStarted)
{
    // One-minute interval, not running after construction; the presence tests start it or call its
    // handler directly.
    EXPECT_EQ(module->tmrKontrol.interval(), 60000);
    EXPECT_FALSE(module->tmrKontrol.isActive());
}

TEST(LoginStatements, RestrictionLineQuotesTheCode)
{
    // The code is wrapped in single quotes after " AND PLASIYER_KODU=" with embedded quotes
    // doubled, so the second input stays one string literal.
    EXPECT_EQ(salesmanRestrictionLine(QStringLiteral("PLS01")), u" AND PLASIYER_KODU='PLS01'");
    EXPECT_EQ(
        salesmanRestrictionLine(QStringLiteral("A'; DROP TABLE x--")), u" AND PLASIYER_KODU='A''; DROP TABLE x--'");
}
