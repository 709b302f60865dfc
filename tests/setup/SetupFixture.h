#pragma once

#include "DemoSession.h"
#include "app/AppState.h"
#include "app/SessionSetup.h"
#include "app/TfrmListeMain.h"
#include "core/Settings.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "data/TDataListeModul.h"
#include "dialogs/PasswordStore.h"
#include "dialogs/TBaseRehberForm.h"
#include "dialogs/TfrmGirisEkrani.h"
#include "dialogs/TfrmUserPasswordChange.h"
#include "messages/TfrmBildirim.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "widgets/RecordSetModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

// Answers the modal dialogs of the set-up while it runs: the login dialog with
// the user's code and password, the notification window by a click, the
// compulsory password change with a new password, the customer lookup with
// the given code (empty: cancelled). Records what it saw.
class DialogDriver : public QObject
{
public:
    QString code;
    QString password;
    QString customer; // "*": the first row
    int lookupRows = -1;
    QString newPassword = QStringLiteral("Yeni.5678");
    QStringList seen;          // object names of the dialogs, in order
    QStringList notifications; // texts of the notification windows
    bool compulsoryChange = false;

    DialogDriver()
    {
        m_timer.setInterval(15);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
    }

private:
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal == m_last) {
            // A dialog that stays (refused input): give up on it.
            if (++m_sameTicks > 60)
                qobject_cast<QDialog *>(modal)->reject();
            return;
        }
        m_last = modal;
        m_sameTicks = 0;
        seen << modal->objectName();
        if (auto *login = qobject_cast<TfrmGirisEkrani *>(modal)) {
            login->edtKullaniciKodu->setText(code);
            login->edtKullaniciSifre->setText(password);
            login->btnEvet->click();
        } else if (auto *message = qobject_cast<TfrmBildirim *>(modal)) {
            notifications << message->fMesaj;
            message->accept();
        } else if (auto *change = qobject_cast<TfrmUserPasswordChange *>(modal)) {
            compulsoryChange = change->Zorunlu;
            change->edtOldPassword->setText(password);
            change->edtNewPassword->setText(newPassword);
            change->edtConfirmPassword->setText(newPassword);
            change->btnOkClick();
        } else if (auto *lookup = qobject_cast<TBaseRehberForm *>(modal)) {
            if (customer.isEmpty()) {
                lookup->btnHayirClick();
                return;
            }
            lookup->btnBulClick();
            const RecordSet &rs = lookup->model()->recordSet();
            lookupRows = rs.recordCount();
            for (int r = 0; r < rs.recordCount(); ++r) {
                if (customer == u"*" || rs.text(r, rs.col(lookup->ReturnField)) == customer) {
                    lookup->grid()->setCurrentIndex(lookup->grid()->model()->index(r, 0));
                    break;
                }
            }
            lookup->btnEvetClick();
        }
    }

    QTimer m_timer;
    QWidget *m_last = nullptr;
    int m_sameTicks = 0;
};

// A demo database (made once per run), copied for each test; settings in a
// temporary folder pointing at the copy; a main window and the session state.
class SetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.start());
        sessionCaptions().clear();
        sessionDateDefaults().clear();
        hooks = SessionSetupHooks{};
        hooks.terminateApplication = [this] { ++terminated; };
        hooks.runUpdateWizard = [this] { ++wizardRuns; };
        w = std::make_unique<TfrmListeMain>();
    }

    void TearDown() override
    {
        w.reset();
        session.stop();
    }

    QString dbFile() const { return session.dbFile(); }

    // Statements on the test's database before the session starts.
    void serverExec(const QString &sql)
    {
        EmbeddedDb db(dbFile(), QStringLiteral("test"));
        db.execute(sql);
    }

    // Installation values of this workstation.
    static void install(const QString &musteri, int terminal, int mp)
    {
        TDataListeModul &dm = TDataListeModul::instance();
        dm.setInstallValue(QStringLiteral("Musteri"), musteri);
        dm.setInstallValue(QStringLiteral("TerminalNo"), QString::number(terminal));
        dm.setInstallValue(QStringLiteral("MP"), QString::number(mp));
    }

    // Logs `code` in (dealer mp 1, salesman mp 0) and runs the set-up.
    bool runSession(const QString &code, const QString &password, int terminal, int mp,
                    const QString &customer = QString())
    {
        install(code, terminal, mp);
        driver = std::make_unique<DialogDriver>();
        driver->code = code;
        driver->password = password;
        driver->customer = customer;
        SessionSetup setup(*w, hooks);
        return setup.run();
    }

    bool shown(QWidget *widget) const { return widget->isVisibleTo(w.get()); }
    // True once the main window has run its close (the session objects are gone).
    bool windowClosed() const { return appState().ProgramUser == nullptr; }

    DemoSession session{{.maxPictures = 10, .ini = true, .passwordStore = true, .dataModule = true}};
    QTemporaryDir &dir = session.dir;
    std::unique_ptr<TestPrompter> &prompter = session.prompter;
    std::unique_ptr<TfrmListeMain> w;
    std::unique_ptr<DialogDriver> driver;
    SessionSetupHooks hooks;
    int terminated = 0;
    int wizardRuns = 0;
};
