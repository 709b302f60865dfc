#pragma once

#include <QApplication>
#include <functional>

class TfrmListeMain;

// The program's application object: every exception that escapes an event
// handler (slots, timers, dialogs, key and mouse handlers) ends in the central
// error handler instead of ending the program.
class BayiApplication : public QApplication
{
    Q_OBJECT
public:
    BayiApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Runs deliver (one event's delivery to receiver) and hands any exception it
    // throws to the central handler; false then (the event counts as not handled).
    static bool dispatchSafely(QObject *receiver, const std::function<bool()> &deliver);

    // Wires the central handler to the main window: dialog owner and caption,
    // end of the session (SessionActive off, window closed without the exit
    // question), the report's company, customer and mail password.
    static void installErrorHooks(TfrmListeMain *main);
};

// Loads Qt's own Turkish texts (edit boxes' context menus, standard dialog
// buttons, file dialogs) whatever the machine's language setting. Call once,
// after the application object exists and before windows are built. False
// when the translation file is not installed: Qt's English texts stay then.
bool installQtTranslations();
