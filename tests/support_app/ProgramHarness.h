#pragma once

#include "DemoSession.h"
#include "DialogDriver.h"

#include <memory>

class Program;
class TfrmListeMain;

// A demo session with the main window composed as main() does, and logins
// through the real session set-up. Test fixtures derive from it: start() in
// SetUp, stop() in TearDown.
class ProgramHarness
{
public:
    ProgramHarness();
    ~ProgramHarness();

    bool start();
    void stop();
    // The installation values set and the dialogs answered by a fresh driver
    // (kept for the test to read); customer is the salesman's lookup answer
    // ("*" the first row). True when the session started.
    bool login(const QString &code, int mp, const QString &customer = {});
    // The same through the program's own road: the main window is shown and
    // its first showing runs the session set-up. True when the set-up ran to
    // its end (its timers started); the window stays shown and the driver
    // is kept.
    bool loginShown(const QString &code, int mp, const QString &customer = {});
    // The installation values set, and a driver that answers the set-up's
    // dialogs as the user with this code (for windows the test shows itself).
    static std::unique_ptr<DialogDriver> prepareLogin(const QString &code, int mp, const QString &customer);
    // The same for a window and driver of the caller's own.
    static bool login(
        TfrmListeMain &w, std::unique_ptr<DialogDriver> &driver, const QString &code, int mp, const QString &customer);
    static bool loginShown(
        TfrmListeMain &w, std::unique_ptr<DialogDriver> &driver, const QString &code, int mp, const QString &customer);

    DemoSession session {{.ini = true, .passwordStore = true, .dataModule = true}};
    std::unique_ptr<TfrmListeMain> w;
    std::unique_ptr<DialogDriver> driver;
    Program *program = nullptr;
};
