#pragma once

#include <QByteArray>

class TProperties;

// Process-wide state of the running program.
struct AppState
{
    // A user is logged in and the session is usable.
    bool SessionActive = false;
    // The user logged in with the initial password: the password change is compulsory.
    bool FirstPasswordChangeDue = false;
    // The program is the active application.
    bool AppActive = false;
    // Wave played by the order and payment alerts (sales-support users only).
    QByteArray NotifySound;
    // The settings object, owned by the main window for the whole run.
    TProperties *Properties = nullptr;
};

AppState &appState();
