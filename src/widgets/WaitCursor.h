#pragma once

// Shows the wait cursor for the lifetime of the object.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Wait cursor plus the wait window (TfrmPreloader) for long work on the
// user-interface thread. Nested uses keep the window until the outermost ends.
class WaitWindow
{
public:
    WaitWindow();
    ~WaitWindow();
    WaitWindow(const WaitWindow &) = delete;
    WaitWindow &operator=(const WaitWindow &) = delete;

    static bool active();

private:
    WaitCursor m_cursor;
};

// What a connection tells while a statement waits for another client's lock:
// the wait window and the wait cursor, shown and painted at once without
// running the event loop (the database is in the middle of a statement and
// must not be re-entered).
void ShowLockWait(bool waiting);
