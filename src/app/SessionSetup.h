#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Db;
class QWidget;
class Program;
class TfrmListeMain;

// What tests put in place of the set-up's own outside effects.
struct SessionSetupHooks
{
    // The salesman's choice of customer: the code chosen, empty when none.
    // Unset: the customer lookup (rbCari) restricted by `restriction`.
    std::function<QString(Db &db, QWidget *parent, const QStringList &restriction)> chooseCustomer;
    // Ends the application once control returns to the event loop. Unset:
    // QCoreApplication::quit, queued.
    std::function<void()> terminateApplication;
};

// The hooks the main window's set-up uses (tests only; the program leaves them unset).
SessionSetupHooks &sessionSetupHooks();

// The program-disabled check. User type 2 is never stopped; a dealer (0) or
// salesman (1) whose kind is switched off on the server sees
// PROGRAMPASSIVE_MESSAGE and false is returned: the caller ends the program.
bool ProgramAktifMi(Db &db, int kullaniciTipi);
// The same on the session's connection; a stopped user's session ends and the
// application is terminated. For the search and basket tabs.
bool ProgramAktifMi(int kullaniciTipi);
// The same on a given connection.
bool ProgramAktifMiOrEnd(Db &db, int kullaniciTipi);

// The session set-up that runs when the main window is first shown.
class SessionSetup
{
public:
    // The window's program (composeProgram) carries the pages and seams.
    explicit SessionSetup(TfrmListeMain &window, SessionSetupHooks hooks = sessionSetupHooks());

    // Every step in order. True when the session runs; false when a step ended
    // it (the main window is then closed).
    bool run();

    // The ten-minute version poll (TimerVersiyonKontrol).
    void TimerVersiyonKontrolTimer();

    // Steps, public for the tests.
    bool login();
    void compulsoryPasswordChange();
    void startupMessage();
    bool chooseCustomer();
    bool programActive();
    void tabDefaults();
    void permissions();
    void specialAging();
    void loadNotifySound();
    bool versionCheck();
    void orderBalances();
    void startTimers();

    // The wave of the order and payment alerts (resource "ses_wav"); throws
    // BayiError when it is missing or empty.
    static QByteArray NotifySoundResource();

private:
    Db &db();
    // SessionActive false, the main window closed; the remaining steps are skipped.
    void endSession();
    void terminate();
    bool running() const;
    void showCurrencies();

    TfrmListeMain &m_w;
    Program &m_program;
    SessionSetupHooks m_hooks;
    bool m_ended = false;
};
