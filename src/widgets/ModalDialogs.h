#pragma once

#include <functional>

class QDialog;
class QWidget;

// Hooks run around every modal dialog of the program. The main window routes
// them to its dimming overlay. Nested dialogs are counted: the handlers see only
// the outermost begin/end pair.
namespace ModalHooks {
void setHandlers(std::function<void()> onBegin, std::function<void()> onEnd);
void clearHandlers();
void begin();
void end();
int depth();
} // namespace ModalHooks

// Detaches the handlers while it lives, so that the windows opened meanwhile
// show no dimming backdrop, and attaches them again when it goes.
class ModalHooksDetached
{
public:
    ModalHooksDetached();
    ~ModalHooksDetached();
    ModalHooksDetached(const ModalHooksDetached &) = delete;
    ModalHooksDetached &operator=(const ModalHooksDetached &) = delete;

private:
    std::function<void()> m_begin, m_end;
};

// begin() on construction, end() on destruction.
class ModalScope
{
public:
    ModalScope() { ModalHooks::begin(); }
    ~ModalScope() { ModalHooks::end(); }
    ModalScope(const ModalScope &) = delete;
    ModalScope &operator=(const ModalScope &) = delete;
};

// Runs dlg modally inside a ModalScope; every dialog of the program opens
// through here so the dimming overlay appears behind it. The dialog is centred
// on the window that opened it (its parent's window, else dialogHost()), and
// that window gets the keyboard back, on the widget that had it, when the
// dialog closes.
int runModal(QDialog &dlg);

// The window a new dialog belongs to: the active modal dialog, the window of
// the focus widget, the active window, or else the visible main window. May be
// null (no window yet).
QWidget *dialogHost();

// Moves w so that it is centred on host (or on host's screen when host is null),
// kept inside that screen.
void centreOn(QWidget *w, const QWidget *host);

// Marks a top-level helper window (overlay, wait window, desktop alert) that
// must never become the owner of a dialog.
void markNotDialogHost(QWidget *w);
