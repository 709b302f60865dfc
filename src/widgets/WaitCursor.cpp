/*
 * Keeps Qt's override cursor set to the wait cursor for each WaitCursor's lifetime. WaitWindow
 * adds a process-wide nesting count, so the shared preloader is shown by the first live WaitWindow
 * and hidden by the last. ShowLockWait toggles the cursor and the preloader only when its state
 * changes, and leaves the window to any WaitWindow still alive.
 */
#include "widgets/WaitCursor.h"

#include "widgets/TfrmPreloader.h"

#include <QGuiApplication>

namespace {
// The number of WaitWindow objects alive now.
int g_waitWindows = 0;
}

WaitCursor::WaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

WaitWindow::WaitWindow()
{
    // The cursor member is already set before this body runs. With two nested windows the
    // preloader is shown on 0 to 1 and hidden on 1 to 0.
    if (g_waitWindows++ == 0)
        TfrmPreloader::instance()->showCentred();
}

WaitWindow::~WaitWindow()
{
    if (--g_waitWindows == 0)
        TfrmPreloader::instance()->hide();
}

bool WaitWindow::active()
{
    return g_waitWindows > 0;
}

void ShowLockWait(bool waiting)
{
    static bool shown = false;
    // Repeating the same state returns early, so the override cursor is pushed and restored in
    // pairs.
    if (waiting == shown)
        return;
    shown = waiting;
    if (waiting) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (!WaitWindow::active()) {
            TfrmPreloader *w = TfrmPreloader::instance();
            // Calls show, raise and repaint directly instead of showCentred, which would also call
            // processEvents.
            w->show();
            w->raise();
            w->repaint();
        }
    } else {
        QGuiApplication::restoreOverrideCursor();
        // A live WaitWindow still owns the preloader, so it stays up.
        if (!WaitWindow::active())
            TfrmPreloader::instance()->hide();
    }
}
