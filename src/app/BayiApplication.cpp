/*
 * Sends every event delivery through dispatchSafely. That function turns an escaping exception
 * into a call to the central error handler and a false result. installErrorHooks fills that
 * handler's hooks with lambdas over a guarded main window and the session state.
 * installQtTranslations loads Qt's Turkish texts.
 */
#include "app/BayiApplication.h"

#include "app/AppState.h"
#include "app/TfrmListeMain.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "messages/ErrorHandler.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

BayiApplication::BayiApplication(int &argc, char **argv) : QApplication(argc, argv)
{}

bool BayiApplication::notify(QObject *receiver, QEvent *event)
{
    return dispatchSafely(receiver, [&] { return QApplication::notify(receiver, event); });
}

bool BayiApplication::dispatchSafely(QObject *receiver, const std::function<bool()> &deliver)
{
    try {
        return deliver();
    } catch (const std::exception &e) {
        // std::exception is caught first so its message reaches the handler; anything else goes to
        // the unknown-exception path.
        HandleException(receiver, e);
    } catch (...) {
        HandleUnknownException(receiver);
    }
    return false;
}

void BayiApplication::installErrorHooks(TfrmListeMain *main)
{
    QPointer<TfrmListeMain> window(main);
    ErrorHooks &h = errorHooks();
    // data() gives null after the window is deleted, so the handler then has no dialog owner.
    h.mainWindow = [window]() -> QWidget * { return window.data(); };
    h.endSession = [window] {
        appState().SessionActive = false;
        if (window)
            window->close();
    };
    h.company = [window] { return window ? window->properties().Company : QString(); };
    h.emailPass = [window] { return window ? window->properties().EmailPass() : QString(); };
    // Empty while no user is logged in.
    h.customerCode = [] { return appState().ProgramUser ? appState().ProgramUser->CariKodu : QString(); };
    h.customerName = [] { return appState().ProgramUser ? appState().ProgramUser->Cariisim : QString(); };
}

bool installQtTranslations()
{
    // On success qApp owns the translator as its parent; on a failed load it is deleted here and
    // nothing is installed.
    auto *translator = new QTranslator(qApp);
    if (!translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
