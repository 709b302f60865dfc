/*
 * Tests the login dialog TfrmGirisEkrani through LoginHooks. Installation values come from the
 * install map, and each attempt is recorded in attempts with a snapshot of global state and
 * answered by the next number in results. Customer loads are recorded in musteriYuklendi. Tests
 * cover captions, what each result code does, remembered codes, the local box and passwords kept
 * in the keychain, errors raised during an attempt, the login picture, ini booleans, the
 * port-check dialog and the real keychain store.
 */
#include "LoginFixture.h"

#include "core/BayiError.h"
#include "core/Ciphers.h"
#include "core/IniFile.h"
#include "dialogs/TfrmGirisEkrani.h"
#include "dialogs/TfrmTransfer.h"
#include "widgets/WaitCursor.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// State seen at the moment the attempt hook runs: LoginInProgress, whether the wait window is up,
// and whether a local connection is set.
struct Attempt
{
    QString code;
    QString password;
    int kind = -1;
    bool recheck = true;
    bool loginInProgress = true;
    bool waitWindow = false;
    bool local = false;
};

// Installation values and a scripted login procedure.
class LoginScreenTest : public LoginTest
{
protected:
    // " 3 " carries spaces so tests see the dialog trim it to 3; MP "1" opens the dealer form and
    // "0" the salesman form.
    QHash<QString, QString> install {{QStringLiteral("Musteri"), QStringLiteral("120.01.001")},
        {QStringLiteral("TerminalNo"), QStringLiteral(" 3 ")}, {QStringLiteral("MP"), QStringLiteral("1")}};
    // Consumed front to back, one number per attempt.
    std::deque<int> results;
    std::vector<Attempt> attempts;
    std::vector<std::pair<QString, int>> musteriYuklendi;
    // Runs inside the attempt, after it is recorded; tests use it to throw.
    std::function<void()> duringAttempt;

    LoginHooks hooks()
    {
        LoginHooks h;
        h.installationValue = [this](const QString &name) { return install.value(name); };
        h.kullaniciGirisTest = [this](const QString &code, const QString &password, int kind, bool recheck) {
            attempts.push_back(
                {code, password, kind, recheck, LoginInProgress, WaitWindow::active(), Properties().LocalConnection()});
            if (duringAttempt)
                duringAttempt();
            // With no numbers queued the attempt succeeds with 0.
            const int r = results.empty() ? 0 : results.front();
            if (!results.empty())
                results.pop_front();
            return r;
        };
        h.musteriYukle = [this](const QString &code, int terminal) { musteriYuklendi.emplace_back(code, terminal); };
        // No probe succeeds, so the dialog keeps the built-in picture.
        h.picture.reachable = [](const QString &) { return false; };
        return h;
    }

    std::unique_ptr<TfrmGirisEkrani> open()
    {
        auto dlg = std::make_unique<TfrmGirisEkrani>(nullptr, hooks());
        dlg->show();
        // Lets work queued by showing, such as the missing-installation message, run before the
        // test checks.
        QCoreApplication::processEvents();
        return dlg;
    }

    void login(TfrmGirisEkrani &dlg, const QString &code, const QString &password)
    {
        dlg.edtKullaniciKodu->setText(code);
        dlg.edtKullaniciSifre->setText(password);
        dlg.btnEvet->click();
    }
};

TEST_F(LoginScreenTest, ControlsCaptionsAndInstallationValues)
{
    auto dlg = open();
    // The trimmed terminal and the Musteri value are copied to the user when the dialog opens.
    EXPECT_EQ(user->TerninalNo, 3);
    EXPECT_EQ(user->KullaniciKodu, u"120.01.001");
    EXPECT_EQ(dlg->fGirisSekli, 1);
    EXPECT_EQ(dlg->lblTerminal->text(), u"Terminal : 3");
    EXPECT_TRUE(dlg->lblVersiyon->text().startsWith(u"Versiyon: "));
    EXPECT_EQ(dlg->Label1->text(), u"DORVIN YAZILIM");
    EXPECT_EQ(dlg->cxLabel2->text(), u"Kullanıcı Kodu");
    EXPECT_EQ(dlg->cxLabel3->text(), u"Kullanıcı Şifresi");
    EXPECT_EQ(dlg->edtKullaniciSifre->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg->chkSifre->text(), u"Şifremi Hatırla");
    EXPECT_EQ(dlg->btnEvet->text(), u"Giriş");
    EXPECT_TRUE(dlg->btnEvet->isDefault());
    EXPECT_EQ(dlg->btnHayir->text(), u"Vazgeç");
    EXPECT_TRUE(dlg->lblPortKontrol->text().contains(u"Port Kontrol"));
    EXPECT_TRUE(dlg->LinkLabel->text().contains(u"Yardım"));
    for (const char *name :
        {"ImageLogo", "lblVersiyon", "Label1", "cxLabel2", "edtKullaniciKodu", "cxLabel3", "edtKullaniciSifre",
            "chkSifre", "chkLocal", "lblTerminal", "btnEvet", "btnHayir", "lblPortKontrol", "LinkLabel"})
        EXPECT_NE(dlg->findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
    EXPECT_FALSE(dlg->ImageLogo->pixmap().isNull()); // built-in picture
    EXPECT_TRUE(dlg->chkLocal->isHidden()) << "Local only in a salesman installation";
    // The flag is set while the dialog waits for input.
    EXPECT_TRUE(LoginInProgress);

    install[QStringLiteral("MP")] = QStringLiteral("0");
    auto salesman = open();
    EXPECT_EQ(salesman->fGirisSekli, 0);
    EXPECT_FALSE(salesman->chkLocal->isHidden());
}

TEST_F(LoginScreenTest, MissingInstallationValuesEndTheLogin)
{
    // A terminal that is not a number ends the login with one message before any attempt.
    install[QStringLiteral("TerminalNo")] = QStringLiteral("abc");
    auto dlg = open();
    QCoreApplication::processEvents();
    ASSERT_EQ(prompter->messages().size(), 1);
    EXPECT_TRUE(prompter->lastMessage().contains(u"kurulum bilgileri"));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(attempts.empty());
    EXPECT_FALSE(sessionState().SessionActive);
}

// Every result code: message, whether the dialog stays, whether the session starts.
TEST_F(LoginScreenTest, ResultCodesGiveTheirMessageAndAction)
{
    struct Case
    {
        int code;
        const char16_t *message; // nullptr: none
        bool staysOpen;
    };
    const Case cases[] = {
        {0, nullptr, false},
        {1, u"Veritabanına bağlanılamadı,Daha sonra tekrar deneyiniz...", true},
        {2, u"Tanımlamalarınızla ilgili bir problem var. Satıcınızı arayın", false},
        {3, u"Ana makinaya ulaşılamadı... Internet bağlantınızı kontrol edin,yada Satıcı firma ile görüşünüz..", false},
        {6, u"Bu kullanıcı kodu ile giriş yapamazsınız...", false},
        {7, u"Şifreniz yanlış tekrar deneyiniz...", true},
        {8, u"Terminal Ayarları bulunamadı...", false},
        {5, nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        prompter->clear();
        attempts.clear();
        musteriYuklendi.clear();
        // The settings file is deleted per row so a code saved by an earlier success cannot pass a
        // later row.
        QFile::remove(SettingsFilePath(QString::fromUtf16(kAyarlarIni)));
        writeIni(u"Connect", u"Host", EncryptForSettings(QStringLiteral("host"), QStringLiteral("10.0.0.5")));
        // Only 1 and 7 keep the dialog open; 5 has no message and closes like the other refusals.
        results = {c.code};

        auto dlg = open();
        login(*dlg, QStringLiteral("120.01.001"), QStringLiteral("gizli"));

        ASSERT_EQ(attempts.size(), 1u);
        EXPECT_EQ(attempts[0].code, u"120.01.001");
        EXPECT_EQ(attempts[0].password, u"gizli");
        EXPECT_EQ(attempts[0].kind, 1);
        EXPECT_FALSE(attempts[0].recheck);
        // During the attempt LoginInProgress is cleared and the wait window is shown; afterwards
        // the window is gone again.
        EXPECT_FALSE(attempts[0].loginInProgress);
        EXPECT_TRUE(attempts[0].waitWindow);
        EXPECT_FALSE(WaitWindow::active());
        EXPECT_TRUE(LoginInProgress == c.staysOpen);

        if (c.message) {
            ASSERT_EQ(prompter->messages(), QStringList {QString::fromUtf16(c.message)});
            EXPECT_EQ(prompter->log.back().kind, 1);
        } else {
            EXPECT_TRUE(prompter->messages().isEmpty());
        }
        EXPECT_EQ(dlg->isVisible(), c.staysOpen);
        EXPECT_EQ(sessionState().SessionActive, c.code == 0);
        EXPECT_EQ(dlg->result(), c.code == 0 ? QDialog::Accepted : QDialog::Rejected);
        if (c.code == 0) {
            ASSERT_EQ(musteriYuklendi.size(), 1u);
            // The customer is loaded with the trimmed terminal 3, and only after a successful
            // dealer login.
            EXPECT_EQ(musteriYuklendi[0], std::make_pair(QStringLiteral("120.01.001"), 3));
            EXPECT_EQ(ini(u"Giris", u"bayi_kodu"), u"120.01.001");
            EXPECT_EQ(ini(u"Giris", u"Terminal"), u"3");
        } else {
            EXPECT_TRUE(musteriYuklendi.empty());
            EXPECT_EQ(ini(u"Giris", u"bayi_kodu"), u"<none>");
        }
        if (c.staysOpen) {
            EXPECT_EQ(dlg->edtKullaniciKodu->text(), u"120.01.001");
            EXPECT_EQ(dlg->edtKullaniciSifre->text(), u"gizli");
        }
    }
}

TEST_F(LoginScreenTest, WrongPasswordThenSuccessAndSalesmanNeedsNoCustomerLoad)
{
    install[QStringLiteral("MP")] = QStringLiteral("0");
    results = {7, 0};
    auto dlg = open();
    login(*dlg, QStringLiteral("PLS01"), QStringLiteral("yanlis"));
    EXPECT_TRUE(dlg->isVisible());
    login(*dlg, QStringLiteral("PLS01"), QStringLiteral("dogru"));
    EXPECT_FALSE(dlg->isVisible());
    ASSERT_EQ(attempts.size(), 2u);
    // The salesman form sends kind 0 and loads no customer after success.
    EXPECT_EQ(attempts[1].kind, 0);
    EXPECT_TRUE(sessionState().SessionActive);
    EXPECT_TRUE(musteriYuklendi.empty());
}

TEST_F(LoginScreenTest, CancelStartsNoSessionButKeepsTheBoxes)
{
    auto dlg = open();
    dlg->chkSifre->setChecked(true);
    dlg->edtKullaniciKodu->setText(QStringLiteral("120.01.001"));
    dlg->edtKullaniciSifre->setText(QStringLiteral("gizli"));
    dlg->btnHayir->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(attempts.empty());
    EXPECT_FALSE(sessionState().SessionActive);
    // Cancel still saves the ticked box as "-1" and the password in the keychain, never in the
    // file.
    EXPECT_EQ(ini(u"Giris", u"PassChk"), u"-1");
    EXPECT_EQ(store->entries.value(RememberedPasswordKey(QStringLiteral("120.01.001"))), u"gizli");
    EXPECT_EQ(ini(u"Giris", u"Pass"), u"<none>") << "the password never goes to the settings file";

    // Escape (reject) goes the same way.
    auto again = open();
    QTest::keyClick(again.get(), Qt::Key_Escape);
    EXPECT_FALSE(again->isVisible());
    EXPECT_TRUE(attempts.empty());
}

TEST_F(LoginScreenTest, RememberedCodeAndLocalBoxRoundTrip)
{
    install[QStringLiteral("MP")] = QStringLiteral("0");
    // A local address is written so ticking the local box has a host to use.
    writeIni(u"Connect", u"Host_Local", EncryptForSettings(QStringLiteral("host"), QStringLiteral("192.168.1.10")));
    {
        auto dlg = open();
        EXPECT_TRUE(dlg->edtKullaniciKodu->text().isEmpty());
        EXPECT_FALSE(dlg->chkLocal->isChecked()) << "absent: False";
        dlg->chkLocal->setChecked(true);
        login(*dlg, QStringLiteral("PLS01"), QStringLiteral("x"));
        ASSERT_EQ(attempts.size(), 1u);
        // The local setting is applied before the attempt, so the hook already sees it.
        EXPECT_TRUE(attempts[0].local) << "SetLocalConnection before the attempt";
    }
    EXPECT_EQ(ini(u"Giris", u"bayi_kodu"), u"PLS01");
    EXPECT_EQ(ini(u"Giris", u"local"), u"-1");
    EXPECT_EQ(ini(u"Giris", u"PassChk"), u"0");

    auto dlg = open();
    EXPECT_EQ(dlg->edtKullaniciKodu->text(), u"PLS01");
    EXPECT_TRUE(dlg->chkLocal->isChecked());
    EXPECT_TRUE(dlg->edtKullaniciSifre->text().isEmpty());
    dlg->chkLocal->setChecked(false);
    dlg->btnHayir->click();
    EXPECT_EQ(ini(u"Giris", u"local"), u"0");
    // The local box is saved on cancel too, but the code only on success.
    EXPECT_EQ(ini(u"Giris", u"bayi_kodu"), u"PLS01") << "only a successful login writes the code";
}

TEST_F(LoginScreenTest, RememberedPasswordLivesInTheKeychain)
{
    {
        auto dlg = open();
        dlg->chkSifre->setChecked(true);
        login(*dlg, QStringLiteral("120.01.001"), QStringLiteral("gizli"));
    }
    EXPECT_EQ(store->entries.value(RememberedPasswordKey(QStringLiteral("120.01.001"))), u"gizli");
    EXPECT_EQ(ini(u"Giris", u"PassChk"), u"-1");
    EXPECT_EQ(ini(u"Giris", u"Pass"), u"<none>");
    EXPECT_TRUE(prompter->messages().isEmpty());
    {
        auto dlg = open();
        EXPECT_TRUE(dlg->chkSifre->isChecked());
        EXPECT_EQ(dlg->edtKullaniciSifre->text(), u"gizli");
        dlg->chkSifre->setChecked(false);
        dlg->btnHayir->click();
    }
    // Unticking the box and cancelling deletes the keychain entry, so the next dialog starts
    // empty.
    EXPECT_FALSE(store->entries.contains(RememberedPasswordKey(QStringLiteral("120.01.001"))))
        << "unticking forgets the password";
    EXPECT_EQ(ini(u"Giris", u"PassChk"), u"0");
    auto dlg = open();
    EXPECT_TRUE(dlg->edtKullaniciSifre->text().isEmpty());
}

TEST_F(LoginScreenTest, WithoutKeychainThePasswordIsNotKeptAndTheUserIsToldOnce)
{
    store->serviceAvailable = false;
    for (int round = 0; round < 2; ++round) {
        auto dlg = open();
        dlg->chkSifre->setChecked(true);
        login(*dlg, QStringLiteral("120.01.001"), QStringLiteral("gizli"));
        EXPECT_FALSE(dlg->isVisible());
    }
    // Two rounds, one message: the notice is shown once, and PassChk is saved as "0".
    EXPECT_EQ(prompter->messages(), QStringList {PasswordNotRememberedMessage()});
    EXPECT_EQ(ini(u"Giris", u"PassChk"), u"0");
    EXPECT_EQ(ini(u"Giris", u"Pass"), u"<none>");
    EXPECT_TRUE(sessionState().SessionActive);
}

TEST_F(LoginScreenTest, LegacyPasswordInTheSettingsFileMovesOut)
{
    writeIni(u"Giris", u"PassChk", QStringLiteral("-1"));
    // An old-style password kept in the file, encoded with OwnBase64Encode.
    writeIni(u"Giris", u"Pass", OwnBase64Encode(QStringLiteral("eskişifre")));
    {
        auto dlg = open();
        EXPECT_EQ(dlg->edtKullaniciSifre->text(), u"eskişifre");
        dlg->btnHayir->click();
    }
    EXPECT_EQ(ini(u"Giris", u"Pass"), u"<none>");
    // Moved to the keychain under the key for an empty code, as no code is remembered yet.
    EXPECT_EQ(store->entries.value(RememberedPasswordKey(QString())), u"eskişifre");

    // No keychain: still removed from the file, used for this one dialog.
    store->serviceAvailable = false;
    writeIni(u"Giris", u"Pass", OwnBase64Encode(QStringLiteral("ikinci")));
    auto dlg = open();
    EXPECT_EQ(dlg->edtKullaniciSifre->text(), u"ikinci");
    EXPECT_EQ(ini(u"Giris", u"Pass"), u"<none>");

    // Damaged value: dropped without a password.
    writeIni(u"Giris", u"Pass", QStringLiteral("@@@"));
    // A value that cannot be decoded yields no password and is still removed from the file.
    EXPECT_TRUE(LoadRememberedPassword(*store, true, QString()).isEmpty());
    EXPECT_EQ(ini(u"Giris", u"Pass"), u"<none>");
}

TEST_F(LoginScreenTest, InitialPasswordMakesTheChangeCompulsory)
{
    auto dlg = open();
    // Only a successful login with exactly InitialPassword() sets the change due; a refused one or
    // another password does not.
    login(*dlg, QStringLiteral("120.01.001"), InitialPassword());
    EXPECT_TRUE(sessionState().SessionActive);
    EXPECT_TRUE(sessionState().FirstPasswordChangeDue);

    sessionState().FirstPasswordChangeDue = false;
    results = {7};
    auto other = open();
    login(*other, QStringLiteral("120.01.001"), InitialPassword());
    EXPECT_FALSE(sessionState().FirstPasswordChangeDue) << "only a successful login";
    results = {0};
    login(*other, QStringLiteral("120.01.001"), InitialPassword() + QStringLiteral("x"));
    EXPECT_FALSE(sessionState().FirstPasswordChangeDue);
}

TEST_F(LoginScreenTest, ErrorDuringAnAttemptLeavesTheDialogReady)
{
    auto dlg = open();
    // The error leaves the click; the dialog stays visible, LoginInProgress is restored and the
    // wait window is closed.
    duringAttempt = [] { throw BayiError(QStringLiteral("Invalid file format")); };
    EXPECT_THROW(login(*dlg, QStringLiteral("120.01.001"), QStringLiteral("x")), BayiError);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(LoginInProgress);
    EXPECT_FALSE(WaitWindow::active());
    EXPECT_FALSE(sessionState().SessionActive);

    // Local box ticked without a local address: the settings fail before any attempt.
    duringAttempt = nullptr;
    attempts.clear();
    dlg->chkLocal->setChecked(true);
    // With the box ticked and no local address the settings fail before the attempt hook runs.
    EXPECT_THROW(dlg->btnEvet->click(), BayiError);
    EXPECT_TRUE(attempts.empty());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(LoginInProgress);

    dlg->chkLocal->setChecked(false);
    login(*dlg, QStringLiteral("120.01.001"), QStringLiteral("x"));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(sessionState().SessionActive);
}

TEST_F(LoginScreenTest, CancelClosesWhateverTheHostEntryHolds)
{
    // Not valid Base64, so reading the host fails on "Giriş".
    writeIni(u"Connect", u"Host", QStringLiteral("bozuk!"));
    auto dlg = open();
    // "Giriş" reports the entry that could not be read ...
    try {
        dlg->btnEvet->click();
        ADD_FAILURE() << "a damaged host was accepted";
    } catch (const BayiError &e) {
        // The error names the section and key that could not be read.
        EXPECT_EQ(e.message(), u"[Connect] Host: Invalid Base64 Character");
    }
    EXPECT_TRUE(dlg->isVisible());
    // ... and "Vazgeç" still closes.
    dlg->btnHayir->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(attempts.empty());
    EXPECT_FALSE(sessionState().SessionActive);
}

// A refused database file is named instead of "try again later"; the
// dialog stays open like for any failed connection.
TEST_F(LoginScreenTest, RefusedDatabaseFileIsNamedInTheMessage)
{
    const QString reason = QStringLiteral("Veritabanına bağlanılamadı. Veritabanı dosyası bozuk: /veri/server.db");
    LoginHooks h = hooks();
    // A hook message replaces the fixed text for code 1; the dialog still stays open.
    h.loginFailureMessage = [&] { return reason; };
    results = {1};
    TfrmGirisEkrani dlg(nullptr, h);
    dlg.show();
    QCoreApplication::processEvents();
    login(dlg, QStringLiteral("120.01.001"), QStringLiteral("gizli"));
    EXPECT_EQ(prompter->messages(), QStringList {reason});
    EXPECT_TRUE(dlg.isVisible());
}

// One keychain entry per user code and settings folder: another user, or the
// same code in another installation, never gets the password filled in.
TEST_F(LoginScreenTest, RememberedPasswordBelongsToItsUserAndFolder)
{
    const QString first = QStringLiteral("120.01.001");
    {
        auto dlg = open();
        dlg->chkSifre->setChecked(true);
        login(*dlg, first, QStringLiteral("gizli"));
    }
    EXPECT_EQ(store->entries.size(), 1);
    // An entry under the old shared key, which the dialog deletes when it next looks up a
    // password.
    store->entries.insert(SharedRememberedPasswordKey(), QStringLiteral("eski-ortak"));

    // The same code in another settings folder finds nothing.
    QTemporaryDir other;
    // The same code with PassChk set in another folder gets no password, because the key also
    // depends on the folder.
    SetSettingsFolder(other.path());
    writeIni(u"Giris", u"bayi_kodu", first);
    writeIni(u"Giris", u"PassChk", QStringLiteral("-1"));
    {
        auto dlg = open();
        EXPECT_TRUE(dlg->edtKullaniciSifre->text().isEmpty());
        dlg->btnHayir->click();
    }
    EXPECT_FALSE(store->entries.contains(SharedRememberedPasswordKey())) << "the old shared entry is dropped";
    SetSettingsFolder(dir.path());

    // Typing another code takes the filled-in password away.
    auto dlg = open();
    EXPECT_EQ(dlg->edtKullaniciSifre->text(), u"gizli");
    // Changing the code clears the filled-in password; the keychain entry itself survives the
    // cancel.
    QTest::keyClicks(dlg->edtKullaniciKodu, QStringLiteral("9"));
    EXPECT_TRUE(dlg->edtKullaniciSifre->text().isEmpty());
    dlg->btnHayir->click();
    EXPECT_EQ(store->entries.value(RememberedPasswordKey(first)), u"gizli");
    EXPECT_NE(RememberedPasswordKey(first), RememberedPasswordKey(QStringLiteral("120.01.002")));
}

TEST_F(LoginScreenTest, UpdateFoundEndsTheLoginWithoutAttempt)
{
    auto h = hooks();
    // A started update closes the dialog before any attempt and starts no session.
    h.updateStarted = [] { return true; };
    TfrmGirisEkrani dlg(nullptr, h);
    dlg.show();
    login(dlg, QStringLiteral("120.01.001"), QStringLiteral("x"));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(attempts.empty());
    EXPECT_FALSE(sessionState().SessionActive);
}

TEST_F(LoginScreenTest, EnterMovesToTheNextControlAndLogsInOnTheButton)
{
    auto dlg = open();
    dlg->activateWindow();
    // Focus only moves in an active window, so the test waits for activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    dlg->edtKullaniciKodu->setFocus();
    dlg->edtKullaniciKodu->setText(QStringLiteral("120.01.001"));
    QTest::keyClick(dlg->edtKullaniciKodu, Qt::Key_Return);
    EXPECT_TRUE(dlg->edtKullaniciSifre->hasFocus());
    QTest::keyClick(dlg->edtKullaniciSifre, Qt::Key_Return);
    EXPECT_TRUE(dlg->chkSifre->hasFocus());
    EXPECT_TRUE(attempts.empty());
    dlg->btnEvet->setFocus();
    // Return moves focus on the edits and only logs in on the button.
    QTest::keyClick(dlg->btnEvet, Qt::Key_Return);
    EXPECT_EQ(attempts.size(), 1u);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(LoginScreenTest, LoginPictureRule)
{
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray jpg;
    {
        QBuffer b(&jpg);
        b.open(QIODevice::WriteOnly);
        // A small real JPEG so the loader can decode it and its size can be checked.
        red.save(&b, "JPG");
    }
    QStringList asked;
    LoginPictureSource source;
    source.reachable = [&](const QString &url) {
        asked << url;
        return true;
    };
    source.download = [&](const QString &) { return jpg; };

    EXPECT_TRUE(LoadLoginPicture(false, QStringLiteral("http://www.norsel.com.tr"), source).isNull());
    EXPECT_TRUE(asked.isEmpty()) << "GirisResmi off: no probe";

    // When enabled, one probe goes to a fixed picture path under the address; the download is
    // saved as Media/Giris.jpg in the settings folder and returned.
    const QImage got = LoadLoginPicture(true, QStringLiteral("http://www.norsel.com.tr"), source);
    EXPECT_EQ(asked, QStringList {QStringLiteral("http://www.norsel.com.tr/dorvin/giris.jpg")});
    EXPECT_EQ(got.size(), QSize(40, 20));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Media/Giris.jpg"))));

    // Unreachable later: the earlier download; without it the built-in picture.
    source.reachable = [](const QString &) { return false; };
    // With the site unreachable the saved file is used; once that file is gone the result is null,
    // which leaves the built-in picture.
    EXPECT_EQ(LoadLoginPicture(true, QStringLiteral("http://x"), source).size(), QSize(40, 20));
    QFile::remove(dir.filePath(QStringLiteral("Media/Giris.jpg")));
    EXPECT_TRUE(LoadLoginPicture(true, QStringLiteral("http://x"), source).isNull());
    // A download that is no picture is not kept.
    source.reachable = [](const QString &) { return true; };
    source.download = [](const QString &) { return QByteArray("<html>404</html>"); };
    // Bytes that are not an image are neither returned nor saved.
    EXPECT_TRUE(LoadLoginPicture(true, QStringLiteral("http://x"), source).isNull());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Media/Giris.jpg"))));
}

TEST(LoginRules, IniBooleans)
{
    // Written as "-1" and "0"; read as true for "-1", "1", "True" and "true", and false for
    // anything else, including empty text.
    EXPECT_EQ(IniBoolText(true), u"-1");
    EXPECT_EQ(IniBoolText(false), u"0");
    for (const char *t : {"-1", "1", "True", "true"})
        EXPECT_TRUE(IniBool(QLatin1String(t))) << t;
    for (const char *t : {"0", "False", "", "abc"})
        EXPECT_FALSE(IniBool(QLatin1String(t))) << t;
}

} // namespace

namespace {

class PortCheckTest : public LoginTest
{};

TEST_F(PortCheckTest, ProbesBothPortsOfTheServerAndShowsTheirLamps)
{
    std::vector<std::pair<QString, int>> probed;
    // The probe function is injected; only DorvinPort answers here, so the first lamp shows on and
    // the second off.
    TfrmTransfer dlg(nullptr, [&](const QString &host, int port) {
        probed.emplace_back(host, port);
        return port == TfrmTransfer::DorvinPort;
    });
    EXPECT_EQ(dlg.windowTitle(), u"Port Kontrol");
    dlg.show();
    // Both probes run when the dialog is shown: DorvinPort 10255 first, then the database port
    // from properties, both on the host from settings.
    ASSERT_EQ(probed.size(), 2u);
    EXPECT_EQ(probed[0], std::make_pair(QStringLiteral("10.0.0.5"), 10255));
    EXPECT_EQ(probed[1], std::make_pair(QStringLiteral("10.0.0.5"), properties->Port()));
    EXPECT_FALSE(dlg.imgDorvinON->isHidden());
    EXPECT_TRUE(dlg.imgDorvinOFF->isHidden());
    EXPECT_TRUE(dlg.imgSQLON->isHidden());
    EXPECT_FALSE(dlg.imgSQLOFF->isHidden());
    EXPECT_EQ(dlg.lblDorvin->text(), u"Dorvin Port");
    EXPECT_EQ(dlg.lblSQL->text(), u"SQL Port");
    EXPECT_EQ(dlg.lblInternet->text(), u"İnternet");
    dlg.btnTamam->click();
    EXPECT_FALSE(dlg.isVisible());
}

} // namespace

namespace {

// The real keychain answers (whatever this machine has) instead of hanging,
// and never reports a value for a key nobody wrote.
TEST(KeychainPasswordStore, ReadsAnAbsentKey)
{
    KeychainPasswordStore store(QStringLiteral("bayisiparis-test"));
    // Starts non-empty to prove a failed read clears it; the error text is printed if the status
    // is unexpectedly Ok.
    QString password = QStringLiteral("x");
    QString error;
    const auto status = store.read(QStringLiteral("absent"), password, &error);
    EXPECT_NE(status, PasswordStore::Status::Ok) << error.toStdString();
    EXPECT_TRUE(password.isEmpty());
}

} // namespace
