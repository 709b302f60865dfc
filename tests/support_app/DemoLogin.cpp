/*
 * Writes this terminal's install values (the customer `code`, terminal 1 and `mp`), gives a new
 * DialogDriver the code and the demo password, and returns the result of a real SessionSetup run.
 */
#include "DemoLogin.h"

#include "app/SessionSetup.h"
#include "app/TfrmListeMain.h"
#include "data/TDataListeModul.h"
#include "server/demo/DemoData.h"

bool demoLogin(TfrmListeMain &w, std::unique_ptr<DialogDriver> &driver, const char *code, int mp,
    const QString &customer)
{
    TDataListeModul &dm = TDataListeModul::instance();
    dm.setInstallValue(QStringLiteral("Musteri"), QLatin1String(code));
    dm.setInstallValue(QStringLiteral("TerminalNo"), QStringLiteral("1"));
    dm.setInstallValue(QStringLiteral("MP"), QString::number(mp));
    driver = std::make_unique<DialogDriver>();
    driver->code = QLatin1String(code);
    driver->password = QString::fromLatin1(DemoData::Users::Password);
    driver->customer = customer;
    SessionSetupHooks hooks;
    // The terminate hook does nothing, so a request to end the application is neither acted on nor
    // counted.
    hooks.terminateApplication = [] {};
    return SessionSetup(w, hooks).run();
}
