#pragma once

#include "DemoSession.h"
#include "DialogDriver.h"
#include "RecordingSeams.h"
#include "app/AppState.h"
#include "app/Program.h"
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

// A demo database (made once per run), copied for each test; settings in a
// temporary folder pointing at the copy; a main window and the session state.
class SetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.start());
        hooks = SessionSetupHooks {};
        hooks.terminateApplication = [this] { ++terminated; };
        w = std::make_unique<TfrmListeMain>();
        // The program as main() composes it; the update wizard is watched.
        ProgramOptions options;
        options.replace.voice = &voice;
        options.replace.customers = &customers;
        program = &composeProgram(*w, options);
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
    bool runSession(
        const QString &code, const QString &password, int terminal, int mp, const QString &customer = QString())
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

    DemoSession session {{.maxPictures = 10, .ini = true, .passwordStore = true, .dataModule = true}};
    QTemporaryDir &dir = session.dir;
    std::unique_ptr<TestPrompter> &prompter = session.prompter;
    std::unique_ptr<TfrmListeMain> w;
    std::unique_ptr<DialogDriver> driver;
    SessionSetupHooks hooks;
    RecordingDistributorVoice voice;
    RecordingCustomerAccount customers;
    Program *program = nullptr;
    int terminated = 0;
    int wizardRuns() const { return int(voice.calls.count(QStringLiteral("updateWizard"))); }
};
