/*
 * Handles exceptions centrally. The guard handlers rethrow what guardSlot and guardValue catch and
 * pass slot errors to HandleException or HandleUnknownException. Connection failures go to the
 * reconnect hook or to connectionLost. Any other error goes to report, which scrubs the message
 * and logs it; on the UI thread it also shows one TfrmHata at a time. The process-wide ErrorHooks
 * and dialogDepth are the shared state.
 */
#include "messages/ErrorHandler.h"

#include "core/Guard.h"

#include "core/BayiError.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "data/ConnectionText.h"
#include "db/DbError.h"
#include "messages/ErrorLog.h"
#include "messages/TfrmHata.h"
#include "widgets/ModalDialogs.h"
#include "widgets/TfrmPreloader.h"

#include <QApplication>
#include <QDateTime>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

QString demangle(const char *mangled)
{
    int status = 0;
    // __cxa_demangle allocates with malloc, so free is the deleter. On a non-zero status the
    // mangled name is returned as it is.
    std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : mangled);
}

bool onUiThread()
{
    // False before the application object exists, so such errors are only logged.
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Errors raised while an error dialog is open are logged only: a timer that
// fails on every tick must not pile up dialogs.
int &dialogDepth()
{
    static int depth = 0;
    return depth;
}

QString activeFormName()
{
    QWidget *w = QApplication::activeWindow();
    return w ? w->objectName() : QString();
}

void report(QObject *sender, const QString &className, const QString &rawMessage)
{
    // Scrubbed first, so neither the log nor the dialog carries passwords.
    const QString message = scrubSecrets(rawMessage);
    // Widgets may not be touched off the UI thread, so the line is logged without a form name.
    if (!onUiThread()) {
        appendErrorLog(errorLogLine(QDateTime::currentDateTime(), QString(), className, message));
        return;
    }
    // Closed so the error dialog does not sit behind the wait window.
    if (auto *wait = TfrmPreloader::instance())
        wait->close();
    const QString form = activeFormName();
    appendErrorLog(errorLogLine(QDateTime::currentDateTime(), form, className, message));
    if (dialogDepth() > 0)
        return;

    ErrorHooks &h = errorHooks();
    QWidget *main = h.mainWindow ? h.mainWindow() : nullptr;
    // The QPointer nulls itself if the dialog is destroyed during its run; delete of null then
    // does nothing.
    QPointer<TfrmHata> dlg = new TfrmHata(main);
    dlg->fSenderClassName = sender ? QString::fromLatin1(sender->metaObject()->className()) : QString();
    dlg->fClassName = className;
    dlg->fCaption = main ? main->windowTitle() : QString();
    dlg->fVersion = ProgramVersionText();
    dlg->fHata = QStringLiteral("DİKKAT! Hata Algılandı!\r\nTespit Edilen hata türü : \r\n") + message;
    dlg->FormShow();

    QApplication::beep();
    // The depth is raised around the modal run, so reports made meanwhile are only logged.
    // catch(...) makes sure the decrement happens even when the hook throws.
    ++dialogDepth();
    try {
        if (h.showDialog)
            h.showDialog(*dlg);
        else
            runModal(*dlg);
    } catch (...) {}
    --dialogDepth();
    delete dlg.data();
}

} // namespace

ErrorHooks &errorHooks()
{
    static ErrorHooks hooks;
    return hooks;
}

QString exceptionClassName(const std::exception &e)
{
    return demangle(typeid(e).name());
}

bool HataKontrol(const std::exception &e)
{
    // A DbError marked as a connection failure decides at once; anything else is judged by its
    // message text.
    if (const auto *db = dynamic_cast<const DbError *>(&e); db && db->isConnectionFailure())
        return true;
    return isConnectionFailureText(exceptionMessage(e));
}

void connectionLost()
{
    ShowMessageDialog(
        QStringLiteral("Ana Makina ile bağlantı koptu. Daha sonra tekrar deneyiniz"), MessageKind::Attention);
    ErrorHooks &h = errorHooks();
    // endSession is preferred; otherwise the main window is closed; with neither, only the message
    // is shown.
    if (h.endSession) {
        h.endSession();
    } else if (QWidget *main = h.mainWindow ? h.mainWindow() : nullptr) {
        main->close();
    }
}

void HandleException(QObject *sender, const std::exception &e)
{
    try {
        if (HataKontrol(e)) {
            // Off the UI thread a connection failure is dropped without a log line.
            if (!onUiThread())
                return;
            if (auto *wait = TfrmPreloader::instance())
                wait->close();
            if (errorHooks().reconnect)
                errorHooks().reconnect();
            else
                connectionLost();
            return;
        }
        report(sender, exceptionClassName(e), exceptionMessage(e));
    } catch (...) {
        // the handler itself never fails
    }
}

void HandleUnknownException(QObject *sender)
{
    try {
        report(sender, QStringLiteral("unknown exception"), QStringLiteral("Bilinmeyen hata"));
    } catch (...) {}
}

void installGuardHandlers()
{
    // The first handler serves slots; the second only writes the error log and never opens a
    // dialog.
    setGuardHandlers(
        [](QObject *sender, std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception &e) {
                HandleException(sender, e);
            } catch (...) {
                HandleUnknownException(sender);
            }
        },
        [](QObject *, std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception &e) {
                appendErrorLog(errorLogLine(
                    QDateTime::currentDateTime(), QString(), exceptionClassName(e), scrubSecrets(exceptionMessage(e))));
            } catch (...) {
                appendErrorLog(errorLogLine(QDateTime::currentDateTime(), QString(),
                    QStringLiteral("unknown exception"), QStringLiteral("Bilinmeyen hata")));
            }
        });
}
