#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

// Runs `act` once, from the event loop, as soon as `ready` holds (asked every
// 10 ms): for acting on a modal window, or while a read waits, from inside the
// loop that waits for it.
inline void whenReady(std::function<bool()> ready, std::function<void()> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ready = std::move(ready), act = std::move(act)] {
        if (!ready())
            return;
        timer->stop();
        timer->deleteLater();
        act();
    });
    timer->start();
}

// Runs `act` once on the modal window of type T when it is shown.
template <typename T> void whenShown(std::function<void(T *)> act)
{
    whenReady([] { return qobject_cast<T *>(QApplication::activeModalWidget()) != nullptr; },
        [act = std::move(act)] { act(qobject_cast<T *>(QApplication::activeModalWidget())); });
}
