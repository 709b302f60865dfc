#pragma once

#include "core/BayiError.h"

#include <QString>
#include <exception>
#include <functional>

class QObject;
class QWidget;
class TfrmHata;

// Seams of the central error handler to the rest of the program. The
// application wires them when the main window exists; tests replace them.
struct ErrorHooks
{
    // The main window: owner of the error dialog, source of its caption.
    std::function<QWidget *()> mainWindow;
    // Reopens the server connection after a connection failure (the data
    // module's BaglantiKontrol). Unset: connectionLost().
    std::function<void()> reconnect;
    // Ends the session and closes the main window without the exit question.
    std::function<void()> endSession;
    // Report values: the distributor's name, the session's customer.
    std::function<QString()> company;
    std::function<QString()> customerCode;
    std::function<QString()> customerName;
    // Password of the error-report mail account in its stored (own base64) form.
    std::function<QString()> emailPass;
    // Shows the error dialog modally (unset: runModal). Tests look at the
    // dialog here instead of running it.
    std::function<void(TfrmHata &)> showDialog;
};

ErrorHooks &errorHooks();

// Name of the exception's class ("DbError", "BayiError", "std::runtime_error").
QString exceptionClassName(const std::exception &e);

// True when the exception is a lost or failed server connection.
bool HataKontrol(const std::exception &e);

// The central handler of every exception that no handler caught:
// connection failures go to the reconnection, silently; anything else is
// logged and shown in the error dialog. Never throws.
void HandleException(QObject *sender, const std::exception &e);
// The same for an exception that is not a std::exception.
void HandleUnknownException(QObject *sender);

// "Ana Makina ile bağlantı koptu. Daha sonra tekrar deneyiniz" and the end of
// the session (what the reconnection does when the server stays away).
void connectionLost();

// Sends what guardSlot and guardValue catch to the central handler (slots) and
// to the error log (values computed while painting).
void installGuardHandlers();
