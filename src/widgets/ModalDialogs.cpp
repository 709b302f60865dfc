#include "widgets/ModalDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

struct HookState
{
    std::function<void()> begin;
    std::function<void()> end;
    int depth = 0;
};

HookState &hooks()
{
    static HookState s;
    return s;
}

const char *const kNotHost = "bayiNotDialogHost";

bool usableHost(const QWidget *w)
{
    return w && w->isVisible() && !w->property(kNotHost).toBool();
}

// Frame margins the window manager reports, when they are believable (they
// are not always, for frameless windows in particular).
QMargins reportedFrame(const QWidget *w)
{
    const QRect g = w->geometry();
    const QRect f = w->frameGeometry();
    if (!f.contains(g))
        return {};
    const QMargins m(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    const int most = std::max({m.left(), m.top(), m.right(), m.bottom()});
    return most < 80 ? m : QMargins();
}

// The window with its frame.
QRect outerGeometry(const QWidget *w)
{
    return w->geometry().marginsAdded(reportedFrame(w));
}

// The frame of the program's decorated windows on screen (none before any is).
QMargins usualDecoration()
{
    const auto tops = QApplication::topLevelWidgets();
    for (const QWidget *t : tops)
        if (t->isVisible() && !(t->windowFlags() & Qt::FramelessWindowHint))
            if (const QMargins m = reportedFrame(t); !m.isNull())
                return m;
    return {};
}

} // namespace

namespace ModalHooks {

void setHandlers(std::function<void()> onBegin, std::function<void()> onEnd)
{
    hooks().begin = std::move(onBegin);
    hooks().end = std::move(onEnd);
}

void clearHandlers()
{
    hooks().begin = nullptr;
    hooks().end = nullptr;
}

} // namespace ModalHooks

ModalHooksDetached::ModalHooksDetached()
    : m_begin(std::exchange(hooks().begin, nullptr))
    , m_end(std::exchange(hooks().end, nullptr))
{}

ModalHooksDetached::~ModalHooksDetached()
{
    hooks().begin = std::move(m_begin);
    hooks().end = std::move(m_end);
}

namespace ModalHooks {

void begin()
{
    if (hooks().depth++ == 0 && hooks().begin)
        hooks().begin();
}

void end()
{
    if (hooks().depth == 0)
        return;
    if (--hooks().depth == 0 && hooks().end)
        hooks().end();
}

int depth()
{
    return hooks().depth;
}

} // namespace ModalHooks

namespace {

// Centres a dialog on its host when it is shown, before its own showEvent, so
// a dialog that places itself there still wins.
class CentreOnShow : public QObject
{
public:
    CentreOnShow(QDialog &dlg, QWidget *host) : QObject(&dlg), m_host(host) { dlg.installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Show && watched == parent()) {
            auto *w = static_cast<QWidget *>(watched);
            w->removeEventFilter(this);
            centreOn(w, m_host);
        }
        return false;
    }

private:
    QPointer<QWidget> m_host;
};

} // namespace

int runModal(QDialog &dlg)
{
    ModalScope scope;
    QWidget *const parent = dlg.parentWidget() ? dlg.parentWidget()->window() : nullptr;
    QPointer<QWidget> opener = usableHost(parent) ? parent : dialogHost();
    // The widget that had the keyboard, when it lies in the opener.
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (focus && (!opener || focus->window() != opener))
        focus = nullptr;

    QPointer<CentreOnShow> centring = new CentreOnShow(dlg, opener);
    const int result = dlg.exec();
    delete centring.data();

    // Window managers do not always hand the focus back when a modal window
    // closes; without it the opener takes no keys (not even Alt+F4).
    if (opener && opener->isVisible() && !QApplication::closingDown()) {
        opener->activateWindow();
        if (focus && focus->isVisible() && focus->isEnabled())
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    return result;
}

QWidget *dialogHost()
{
    if (auto *m = QApplication::activeModalWidget(); usableHost(m))
        return m;
    if (auto *f = QApplication::focusWidget(); f && usableHost(f->window()))
        return f->window();
    if (auto *a = QApplication::activeWindow(); usableHost(a))
        return a;
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops)
        if (qobject_cast<QMainWindow *>(w) && usableHost(w))
            return w;
    return nullptr;
}

void centreOn(QWidget *w, const QWidget *host)
{
    QRect area;
    if (host && host->isVisible())
        area = outerGeometry(host->window());
    else if (QScreen *s = (host ? host->screen() : QGuiApplication::primaryScreen()))
        area = s->availableGeometry();
    if (!area.isValid())
        return;
    // A window not on screen yet has no frame: the window manager will give it
    // one like the program's other windows have.
    QMargins frame = reportedFrame(w);
    if (frame.isNull() && !(w->windowFlags() & Qt::FramelessWindowHint))
        frame = usualDecoration();
    const QSize size = w->geometry().size().grownBy(frame);
    QRect placed(area.center() - QPoint(size.width() / 2, size.height() / 2), size);
    // Kept on the screen the host is on.
    if (const QScreen *s = QGuiApplication::screenAt(area.center())) {
        const QRect screen = s->availableGeometry();
        placed.moveRight(std::min(placed.right(), screen.right()));
        placed.moveBottom(std::min(placed.bottom(), screen.bottom()));
        placed.moveLeft(std::max(placed.left(), screen.left()));
        placed.moveTop(std::max(placed.top(), screen.top()));
    }
    w->move(placed.topLeft());
}

void markNotDialogHost(QWidget *w)
{
    w->setProperty(kNotHost, true);
}
