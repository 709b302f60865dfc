#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class Db;
class QWidget;
class TfrmListeMain;

// Steps of the session set-up that belong to screens built elsewhere. Each is
// called at its place in the order; an unset hook does nothing (the default
// for every screen that does not exist yet).
struct SessionSetupHooks
{
    // The salesman's choice of customer: the code chosen, empty when none.
    // Unset: the customer lookup (rbCari) restricted by `restriction`.
    std::function<QString(Db &db, QWidget *parent, const QStringList &restriction)> chooseCustomer;
    // Salesman pickers of the analysis tabs.
    std::function<void()> fillSalesmanPickers;
    // Supplier, vehicle-brand and main-category filter lists of the search.
    std::function<void()> loadFilterLists;
    // The user's column settings on the search grid (GetGridValues).
    std::function<void()> applyGridValues;
    // Company-specific adjustments of the search screen.
    std::function<void()> companyAdjustments;
    // Due-date warning of the account.
    std::function<void()> dueDateWarning;
    // Warning about cheques and bills due today.
    std::function<void()> chequeWarning;
    // Set-up of the second virtual POS page.
    std::function<void()> setupSecondPosPage;
    // Clears the embedded browser's cache in the background (TWebCache).
    std::function<void()> startWebCache;
    // Equivalent indicator icons of the search grid (NewMuadil) when
    // equivalents are shown as one column.
    std::function<void()> equivalentIndicatorIcons;
    // The special aging report of the customer has content.
    std::function<bool(const QString &cariKodu)> specialAgingHasContent;
    // Presses the order-balance fetch button; true when order balances were found.
    std::function<bool()> fetchOrderBalances;
    // The program update wizard ("Program Güncelleme").
    std::function<void()> runUpdateWizard;
    // Ends the application once control returns to the event loop. Unset:
    // QCoreApplication::quit, queued.
    std::function<void()> terminateApplication;
};

// The hooks the main window's set-up uses; subsystems fill in their parts.
SessionSetupHooks &sessionSetupHooks();

// Captions of grid columns and labels that the session set-up assigns, by
// object name, for views built after it ran. Controls that exist get the text
// at once.
QHash<QString, QString> &sessionCaptions();
// Starting values of date editors, by object name, for pages built later.
QHash<QString, QDate> &sessionDateDefaults();

// Connects the main window, the data module, the login dialog and the central
// error handler to each other: reconnection, end of session, customer loading
// at login, shutdown steps and the permission callbacks. Runs again harmlessly.
void WireSession(TfrmListeMain &window);

// The program-disabled check. User type 2 is never stopped; a dealer (0) or
// salesman (1) whose kind is switched off on the server sees
// PROGRAMPASSIVE_MESSAGE and false is returned: the caller ends the program.
bool ProgramAktifMi(Db &db, int kullaniciTipi);
// The same on the session's connection; a stopped user's session ends and the
// application is terminated. For the search and basket tabs.
bool ProgramAktifMi(int kullaniciTipi);

// Shows or hides / enables or disables a control or action of the window by
// object name (tab pages through their tab widget). Names without a control
// are recorded in sessionState().View.Visible.
void ApplyControlVisible(TfrmListeMain &window, const QString &name, bool visible);
void ApplyControlEnabled(TfrmListeMain &window, const QString &name, bool enabled);

// The session set-up that runs when the main window is first shown.
class SessionSetup
{
public:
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
    void setCaption(const QString &name, const QString &text);
    void setDate(const QString &name, const QDate &date);
    void showCurrencies();

    TfrmListeMain &m_w;
    SessionSetupHooks m_hooks;
    bool m_ended = false;
};
