#include "widgets/ModalDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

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

int runModal(QDialog &dlg)
{
    ModalScope scope;
    return dlg.exec();
}

QWidget *dialogHost()
{
    if (auto *m = QApplication::activeModalWidget(); usableHost(m))
        return m;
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
        area = host->window()->frameGeometry();
    else if (QScreen *s = (host ? host->screen() : QGuiApplication::primaryScreen()))
        area = s->availableGeometry();
    if (!area.isValid())
        return;
    const QSize size = w->frameGeometry().size().isValid() ? w->frameGeometry().size() : w->size();
    w->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void markNotDialogHost(QWidget *w)
{
    w->setProperty(kNotHost, true);
}
