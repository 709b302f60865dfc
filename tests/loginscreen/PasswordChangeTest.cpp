/*
 * Drives the password change dialog and ChangeUserPassword against an embedded database with a
 * dealer, a quoted customer code and a salesman. Each test sets the session in user, then either
 * fills the dialog's three fields and clicks its buttons or calls ChangeUserPassword directly. It
 * reads the stored digests back with cariSifre and plasiyerSifre. Shown messages are checked
 * through prompter.
 */
#include "LoginFixture.h"

#include "core/BayiError.h"
#include "core/Ciphers.h"
#include "dialogs/PasswordSql.h"
#include "dialogs/TfrmUserPasswordChange.h"
#include "server/EmbeddedDb.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class PasswordChangeTest : public LoginTest
{
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        // LoginTest::SetUp has already run, so the base members used here, dir and user, are ready
        // before the database is opened.
        db = EmbeddedDb::openOrCreate(dir.filePath(QStringLiteral("server.db")), QStringLiteral("test"));
        // The dealer has two terminal columns with different passwords: sifre1 holds "bir" and
        // sifre3 holds "eski". The tests use this to show that only the session's terminal column
        // is checked and written.
        db->execute(QStringLiteral("insert into tb_carisabit(CARI_KOD,CARI_ISIM,sifre1,sifre3) "
                                   "values(:k,'Bayi',:s1,:s3)"),
            {{QStringLiteral("k"), QStringLiteral("120.01.001")},
                {QStringLiteral("s1"), PasswordDigest(QStringLiteral("bir"))},
                {QStringLiteral("s3"), PasswordDigest(QStringLiteral("eski"))}});
        // A code containing a quote, used to show that values are bound rather than pasted into
        // SQL.
        db->execute(QStringLiteral("insert into tb_carisabit(CARI_KOD,CARI_ISIM,sifre1) values(:k,'Tırnak',:s1)"),
            {{QStringLiteral("k"), QStringLiteral("O'NEIL")},
                {QStringLiteral("s1"), PasswordDigest(QStringLiteral("eski"))}});
        // Salesman PLS01 is found by plasiyer_giris_kodu, which is the value later put in
        // KullaniciKodu.
        db->execute(QStringLiteral("insert into tb_plasiyer(plasiyer_giris_kodu,PLASIYER_KODU,PLASIYER_ADI,sifre) "
                                   "values('PLS01','P1','Plasiyer',:s)"),
            {{QStringLiteral("s"), PasswordDigest(QStringLiteral("eski"))}});
        // Every test starts as the dealer on terminal 3, so the dialog checks and writes sifre3
        // unless a test changes the session.
        dealer();
    }
    void TearDown() override
    {
        // Releases the database before the base teardown, the reverse of the SetUp order.
        db.reset();
        LoginTest::TearDown();
    }

    void dealer()
    {
        user->KullaniciTipi = 0;
        user->KullaniciKodu = QStringLiteral("120.01.001");
        user->CariKodu = QStringLiteral("120.01.001");
        user->TerninalNo = 3;
        user->Plasiyermi = QStringLiteral("H");
    }

    // Picks the column named by CariSifreKolonu. For example, terminal 3 gives "sifre3", which the
    // last loop of the binding test confirms for 1..12.
    QString cariSifre(const QString &code, int terminal)
    {
        RecordSet rs = db->open(SqlCariSifreOku, {{QStringLiteral("cari_kod"), code}});
        return rs.asString(QString::fromLatin1(CariSifreKolonu(terminal)));
    }
    QString plasiyerSifre()
    {
        return db->open(SqlPlasiyerSifreOku, {{QStringLiteral("kodu"), QStringLiteral("PLS01")}}).asString(u"sifre");
    }

    // Zorunlu is set before show. The wait for activation lets focus assertions on the fields
    // hold.
    std::unique_ptr<TfrmUserPasswordChange> open(bool zorunlu = false)
    {
        auto dlg = std::make_unique<TfrmUserPasswordChange>(*db, *user);
        dlg->Zorunlu = zorunlu;
        dlg->show();
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }

    static void fill(TfrmUserPasswordChange &dlg, const QString &o, const QString &n, const QString &c)
    {
        dlg.edtOldPassword->setText(o);
        dlg.edtNewPassword->setText(n);
        dlg.edtConfirmPassword->setText(c);
    }

    std::unique_ptr<EmbeddedDb> db;
};

TEST_F(PasswordChangeTest, Controls)
{
    auto dlg = open();
    EXPECT_EQ(dlg->windowTitle(), u"Şifre Değiştirme");
    EXPECT_EQ(dlg->lblOldPassword->text(), u"Eski Şifre");
    EXPECT_EQ(dlg->lblNewPassword->text(), u"Yeni Şifre");
    EXPECT_EQ(dlg->lblConfirmPassword->text(), u"Şifre Tekrarı");
    EXPECT_EQ(dlg->edtOldPassword->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(dlg->edtNewPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg->edtConfirmPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg->btnOk->text(), u"Tamam");
    EXPECT_EQ(dlg->btnCancel->text(), u"İptal");
    EXPECT_TRUE(dlg->edtOldPassword->hasFocus());
    QTest::keyClick(dlg->edtOldPassword, Qt::Key_Return);
    EXPECT_TRUE(dlg->edtNewPassword->hasFocus()) << "Enter moves on";
}

// The input checks in their order, each with its message and focus.
TEST_F(PasswordChangeTest, InputChecks)
{
    // One failing input and the message and focused field it must produce.
    struct Case
    {
        const char *o, *n, *c;
        const char16_t *message;
        const char *focus;
    };
    // Each row passes the checks of the rows above it, so the order of the rows is the order of
    // the checks. "yenı" differs from "yeni" only by a dotless i, and "yanlis" passes every input
    // check and fails only at the database.
    const Case cases[] = {
        {"", "", "", u"Şifre Boş Bırakılamaz", "edtOldPassword"},
        {"eski", "", "yeni", u"Şifre Boş Bırakılamaz", "edtNewPassword"},
        {"eski", "yeni", "", u"Şifre Boş Bırakılamaz", "edtConfirmPassword"},
        {"eski", "yeni", "yenı", u"Şifreler Uyuşmuyor....", "edtConfirmPassword"},
        {"eski", "eski", "eski", u"Aynı Şifreyi koyamazsınız. Farklı şifre yazınız...", "edtNewPassword"},
        {"yanlis", "yeni", "yeni", u"Eski şifreniz doğru değil. Tekrar deneyiniz...", "edtOldPassword"},
    };
    auto dlg = open();
    // The same dialog is reused for every case. Clearing prompter first means exactly one message
    // is expected per click.
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.message).toStdString());
        prompter->clear();
        fill(*dlg, QString::fromUtf8(c.o), QString::fromUtf8(c.n), QString::fromUtf8(c.c));
        dlg->btnOk->click();
        ASSERT_EQ(prompter->messages(), QStringList {QString::fromUtf16(c.message)});
        EXPECT_EQ(prompter->log.back().kind, 1);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focus));
        EXPECT_TRUE(dlg->isVisible());
    }
    // None of the failed attempts wrote anything.
    EXPECT_EQ(cariSifre(QStringLiteral("120.01.001"), 3), PasswordDigest(QStringLiteral("eski")));
}

TEST_F(PasswordChangeTest, DealerChangesThePasswordOfItsTerminal)
{
    auto dlg = open();
    fill(*dlg, QStringLiteral("eski"), QStringLiteral("Yeni1"), QStringLiteral("Yeni1"));
    dlg->btnOk->click();
    // Success shows a kind 0 message, while the input errors show kind 1, and the dialog closes as
    // Accepted.
    ASSERT_EQ(prompter->messages(), QStringList {QString::fromUtf16(kSifreDegisti)});
    EXPECT_EQ(prompter->log.back().kind, 0);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(cariSifre(QStringLiteral("120.01.001"), 3), PasswordDigest(QStringLiteral("Yeni1")));
    EXPECT_EQ(cariSifre(QStringLiteral("120.01.001"), 1), PasswordDigest(QStringLiteral("bir")))
        << "other terminals keep their passwords";

    // Terminal 1's password is not terminal 3's.
    user->TerninalNo = 1;
    // On terminal 1 the old password is "bir", so "eski" is rejected.
    EXPECT_EQ(ChangeUserPassword(*db, *user, QStringLiteral("eski"), QStringLiteral("x")),
        PasswordChangeResult::WrongOldPassword);
}

// Type 1 writes the tb_plasiyer password of KullaniciKodu and leaves the customer's terminal
// columns alone.
TEST_F(PasswordChangeTest, SalesmanChangesTheSalesmanPassword)
{
    user->KullaniciTipi = 1;
    user->KullaniciKodu = QStringLiteral("PLS01");
    user->CariKodu = QStringLiteral("120.01.001");
    user->TerninalNo = 1;
    auto dlg = open();
    fill(*dlg, QStringLiteral("eski"), QStringLiteral("yeni"), QStringLiteral("yeni"));
    dlg->btnOk->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(plasiyerSifre(), PasswordDigest(QStringLiteral("yeni")));
    EXPECT_EQ(cariSifre(QStringLiteral("120.01.001"), 1), PasswordDigest(QStringLiteral("bir")));
}

// Types 3 and 4 write sifre1 of CariKodu. The iterations chain: type 3 changes "bir" to "iki",
// then type 4 must give "iki" to set "üç".
TEST_F(PasswordChangeTest, UserTypes3And4ChangeTheSelectedCustomersFirstPassword)
{
    for (int type : {3, 4}) {
        SCOPED_TRACE(type);
        user->KullaniciTipi = type;
        user->KullaniciKodu = QStringLiteral("PLS01");
        user->CariKodu = QStringLiteral("120.01.001");
        user->TerninalNo = 1; // salesman sessions
        const QString before = type == 3 ? QStringLiteral("bir") : QStringLiteral("iki");
        const QString after = type == 3 ? QStringLiteral("iki") : QStringLiteral("üç");
        EXPECT_EQ(ChangeUserPassword(*db, *user, before, after), PasswordChangeResult::Changed);
        EXPECT_EQ(cariSifre(QStringLiteral("120.01.001"), 1), PasswordDigest(after));
    }
    EXPECT_EQ(plasiyerSifre(), PasswordDigest(QStringLiteral("eski")));
}

// "O'NEIL" must match its own row. The code "x' or '1'='1" must match no row, so "bir" counts as a
// wrong old password and the dealer's sifre1 stays as it was.
TEST_F(PasswordChangeTest, ValuesAreBoundAndTheColumnComesFromTheTerminalNumber)
{
    // A quote in the code is data, not SQL.
    user->CariKodu = QStringLiteral("O'NEIL");
    user->TerninalNo = 1;
    EXPECT_EQ(
        ChangeUserPassword(*db, *user, QStringLiteral("eski"), QStringLiteral("yeni")), PasswordChangeResult::Changed);
    EXPECT_EQ(cariSifre(QStringLiteral("O'NEIL"), 1), PasswordDigest(QStringLiteral("yeni")));
    user->CariKodu = QStringLiteral("x' or '1'='1");
    EXPECT_EQ(ChangeUserPassword(*db, *user, QStringLiteral("bir"), QStringLiteral("yeni")),
        PasswordChangeResult::WrongOldPassword);
    EXPECT_EQ(cariSifre(QStringLiteral("120.01.001"), 1), PasswordDigest(QStringLiteral("bir")));

    // No column outside 1..12: an error, nothing written.
    dealer();
    for (int terminal : {0, 13, -1}) {
        user->TerninalNo = terminal;
        // Terminal numbers outside 1..12 raise BayiError, and sifre3 keeps "eski".
        EXPECT_THROW(ChangeUserPassword(*db, *user, QStringLiteral("eski"), QStringLiteral("yeni")), BayiError);
    }
    EXPECT_EQ(cariSifre(QStringLiteral("120.01.001"), 3), PasswordDigest(QStringLiteral("eski")));
    for (int terminal = 1; terminal <= 12; ++terminal) {
        EXPECT_EQ(QString::fromLatin1(CariSifreKolonu(terminal)), QStringLiteral("sifre%1").arg(terminal));
        // Every terminal's update statement prepares against the real schema.
        EXPECT_NO_THROW(db->prepareOnly(QString::fromUtf8(CariSifreYaz(terminal)->text))) << terminal;
    }
}

// In compulsory mode, İptal, close() and Escape each keep the dialog open and each show
// kIlkSifreZorunlu, which gives three messages. Only a successful change closes it, and that also
// clears Zorunlu.
TEST_F(PasswordChangeTest, CompulsoryChangeCannotBeLeftUntilItSucceeds)
{
    auto dlg = open(true);
    dlg->btnCancel->click();
    EXPECT_TRUE(dlg->isVisible());
    dlg->close();
    EXPECT_TRUE(dlg->isVisible());
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(prompter->messages(), QStringList(3, QString::fromUtf16(kIlkSifreZorunlu)));

    fill(*dlg, QStringLiteral("eski"), QStringLiteral("yeni"), QStringLiteral("yeni"));
    dlg->btnOk->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->Zorunlu);

    // Voluntary: İptal closes at once.
    prompter->clear();
    auto voluntary = open(false);
    voluntary->btnCancel->click();
    EXPECT_FALSE(voluntary->isVisible());
    EXPECT_TRUE(prompter->messages().isEmpty());
}

} // namespace
