#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs act on the next modal window that opens (polling the event loop), so a
// test can drive a dialog that blocks in exec().
inline void onNextModal(std::function<void(QWidget *)> act, int triesLeft = 200)
{
    QTimer::singleShot(10, qApp, [act = std::move(act), triesLeft]() mutable {
        if (QWidget *w = QApplication::activeModalWidget()) {
            act(w);
            return;
        }
        if (triesLeft > 0)
            onNextModal(std::move(act), triesLeft - 1);
    });
}
