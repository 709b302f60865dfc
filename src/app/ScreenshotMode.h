#pragma once

#include <QString>

class TfrmListeMain;

// Developer aid behind a hidden command-line switch: after the main window is
// shown, grabs it (or one of the small windows, or a page) into a PNG file and
// ends the program.
//   what: "" (main window), "page:<name>", "uyari0".."uyari3", "sorgu",
//         "tusbilgi", "tusbilgi-plasiyer", "calculator", "about", "preloader",
//         "alert", "dim" (main window with the dimming overlay)
void scheduleScreenshot(TfrmListeMain *window, const QString &file, const QString &what);
