#pragma once

#include <QString>

class TfrmListeMain;

// Developer aid behind a hidden command-line switch: after the main window is
// shown, grabs it (or one of the small windows, or a page) into a PNG file and
// ends the program.
//   what: "" (main window), "page:<name>", "uyari0".."uyari3", "sorgu",
//         "tusbilgi", "tusbilgi-plasiyer", "calculator", "about", "preloader",
//         "alert", "dim" (main window with the dimming overlay), "login" (the
//         login dialog), "session" (the main window once the session set-up
//         has finished; a session that ends grabs nothing)
void scheduleScreenshot(TfrmListeMain *window, const QString &file, const QString &what);

// Demo and test aid behind the switches --auto-login PASSWORD and
// --auto-pick-first: drives the session set-up's dialogs without a user.
struct AutoDrive
{
    // Typed into the login dialog's password box before "Giriş" is pressed
    // (once; a refused login is left to the user).
    QString password;
    // Runs the customer lookup's search and chooses its first row.
    bool pickFirst = false;
    // When set, the login dialog, the start-up message and the customer
    // lookup are grabbed into these files before they are answered.
    QString loginShot;
    QString messageShot;
    QString lookupShot;
};
void scheduleAutoDrive(TfrmListeMain *window, const AutoDrive &options);
