#pragma once

#include <exception>
#include <functional>

class QObject;

// No exception leaves a Qt slot or a model's data(): guarded code hands it to
// the handlers the program installs (the central error handler; quietly, the
// error log). Unset handlers write a warning.
using GuardHandler = std::function<void(QObject *sender, std::exception_ptr error)>;
void setGuardHandlers(GuardHandler loud, GuardHandler quiet);
void handleGuarded(QObject *sender, std::exception_ptr error, bool quiet);

// A slot's body: an exception is shown through the central handler.
template <typename F> void guardSlot(QObject *sender, F &&body) noexcept
{
    try {
        body();
    } catch (...) {
        handleGuarded(sender, std::current_exception(), false);
    }
}

// A value computed while painting (a model's data(), a cell hint): an
// exception is logged and `fallback` returned; no window opens mid-paint.
template <typename T, typename F> T guardValue(T fallback, F &&body) noexcept
{
    try {
        return body();
    } catch (...) {
        handleGuarded(nullptr, std::current_exception(), true);
        return fallback;
    }
}
