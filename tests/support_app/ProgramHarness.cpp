/*
 * Builds a demo session with the main window composed over it, and logs in through the real
 * session set-up. Each login writes the install values to the data module, then a fresh
 * DialogDriver answers the set-up's dialogs, either during SessionSetup::run or while the shown
 * window runs the set-up itself. start() must come before the member logins, since they
 * dereference w.
 */
#include "ProgramHarness.h"

#include "app/Program.h"
#include "app/SessionSetup.h"
#include "app/TfrmListeMain.h"
#include "data/TDataListeModul.h"
#include "server/demo/DemoData.h"

#include <QTest>
#include <QTimer>

ProgramHarness::ProgramHarness() = default;

ProgramHarness::~ProgramHarness()
{
    stop();
}

bool ProgramHarness::start()
{
    if (!session.start())
        return false;
    w = std::make_unique<TfrmListeMain>();
    program = &composeProgram(*w);
    return true;
}

void ProgramHarness::stop()
{
    // The driver goes first so its timer stops answering dialogs, then the window, and the session
    // last, after everything built on it.
    driver.reset();
    w.reset();
    program = nullptr;
    session.stop();
}

bool ProgramHarness::login(const QString &code, int mp, const QString &customer)
{
    return login(*w, driver, code, mp, customer);
}

std::unique_ptr<DialogDriver> ProgramHarness::prepareLogin(const QString &code, int mp, const QString &customer)
{
    TDataListeModul &dm = TDataListeModul::instance();
    dm.setInstallValue(QStringLiteral("Musteri"), code);
    dm.setInstallValue(QStringLiteral("TerminalNo"), QStringLiteral("1"));
    dm.setInstallValue(QStringLiteral("MP"), QString::number(mp));
    auto driver = std::make_unique<DialogDriver>();
    driver->code = code;
    driver->password = QString::fromLatin1(DemoData::Users::Password);
    driver->customer = customer;
    return driver;
}

bool ProgramHarness::loginShown(const QString &code, int mp, const QString &customer)
{
    return loginShown(*w, driver, code, mp, customer);
}

bool ProgramHarness::loginShown(
    TfrmListeMain &w, std::unique_ptr<DialogDriver> &driver, const QString &code, int mp, const QString &customer)
{
    driver = prepareLogin(code, mp, customer);
    w.show();
    // An active version-check timer is taken as the sign that the set-up ran to its end; gives up
    // after 30 s.
    return QTest::qWaitFor([&w] { return w.TimerVersiyonKontrol->isActive(); }, 30000);
}

bool ProgramHarness::login(
    TfrmListeMain &w, std::unique_ptr<DialogDriver> &driver, const QString &code, int mp, const QString &customer)
{
    driver = prepareLogin(code, mp, customer);
    SessionSetupHooks hooks;
    // A no-op, so the set-up's call to end the application leaves the test process running.
    hooks.terminateApplication = [] {};
    return SessionSetup(w, hooks).run();
}
