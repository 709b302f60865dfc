/*
 * Renders the login screen, the port check dialog and the password change dialog to PNG files when
 * BAYI_SCREENS_DIR names a target directory. Each dialog is built with hooks or an in-memory
 * database so that no server or network is needed.
 */
#include "LoginFixture.h"

#include "dialogs/TfrmTransfer.h"
#include "dialogs/TfrmUserPasswordChange.h"
#include "server/EmbeddedDb.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace {

// Renders the dialogs to PNG files in $BAYI_SCREENS_DIR (skipped when unset).
class LoginScreens : public LoginTest
{
protected:
    QString target;
    void SetUp() override
    {
        // The test skips before LoginTest::SetUp, so none of the base setup runs when no directory
        // is given.
        target = qEnvironmentVariable("BAYI_SCREENS_DIR");
        if (target.isEmpty())
            GTEST_SKIP() << "BAYI_SCREENS_DIR not set";
        LoginTest::SetUp();
        QDir().mkpath(target);
    }
    // The 50 ms wait lets the shown widget lay out and paint before grab. A failed save fails the
    // test, with the file name in the message.
    void save(QWidget &w, const char *name)
    {
        w.show();
        QTest::qWait(50);
        EXPECT_TRUE(w.grab().save(QDir(target).filePath(QLatin1String(name)))) << name;
    }
};

TEST_F(LoginScreens, Render)
{
    LoginHooks h;
    // MP reads as "0" and TerminalNo as "3". Every other name reads as "PLS01", which matches the
    // bayi_kodu written to the ini.
    h.installationValue = [](const QString &name) {
        return name == u"MP"        ? QStringLiteral("0")
            : name == u"TerminalNo" ? QStringLiteral("3")
                                    : QStringLiteral("PLS01");
    };
    h.picture.reachable = [](const QString &) { return false; };
    writeIni(u"Giris", u"bayi_kodu", QStringLiteral("PLS01"));
    {
        TfrmGirisEkrani dlg(nullptr, h);
        dlg.show();
        dlg.edtKullaniciSifre->setText(QStringLiteral("gizli"));
        dlg.chkSifre->setChecked(true);
        save(dlg, "giris.png");
        LoginInProgress = false;
    }
    {
        // The reachability check fails only for DorvinPort, so the screenshot shows one failing
        // port.
        TfrmTransfer dlg(nullptr, [](const QString &, int port) { return port != TfrmTransfer::DorvinPort; });
        save(dlg, "port-kontrol.png");
    }
    {
        // The dialog is only drawn and never submitted, so an empty in-memory database is enough.
        auto db = EmbeddedDb::inMemory();
        TfrmUserPasswordChange dlg(*db, *user);
        dlg.edtOldPassword->setText(QStringLiteral("eski"));
        dlg.edtNewPassword->setText(QStringLiteral("yeni"));
        save(dlg, "sifre.png");
    }
}

} // namespace
