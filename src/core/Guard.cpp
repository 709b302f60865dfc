/*
 * Keeps two process-wide handlers and sends each guarded exception to one of them according to the
 * quiet flag, warning when that handler is unset.
 */
#include "core/Guard.h"

#include "core/BayiError.h"

#include <QDebug>

namespace {

GuardHandler &loudHandler()
{
    static GuardHandler h;
    return h;
}

GuardHandler &quietHandler()
{
    static GuardHandler h;
    return h;
}

} // namespace

void setGuardHandlers(GuardHandler loud, GuardHandler quiet)
{
    // An empty function restores the warning fallback for that kind.
    loudHandler() = std::move(loud);
    quietHandler() = std::move(quiet);
}

void handleGuarded(QObject *sender, std::exception_ptr error, bool quiet)
{
    try {
        const GuardHandler &h = quiet ? quietHandler() : loudHandler();
        if (h) {
            h(sender, error);
            return;
        }
        // With no handler, rethrowing lets the catches below write the warning. An exception
        // thrown by a handler itself also ends there, so nothing escapes.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        qWarning().noquote() << exceptionMessage(e);
    } catch (...) {
        qWarning("unknown exception");
    }
}
