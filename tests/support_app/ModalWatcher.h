#pragma once

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `act` on each modal window that opens while it lives (an application-
// or window-modal top level); records their object names. Deferred: `act`
// runs from a timer of its own, for windows whose action opens another
// window with a nested loop in which the watcher must keep looking.
class ModalWatcher : public QObject
{
public:
    explicit ModalWatcher(std::function<void(QWidget *)> act, bool deferred = false)
        : m_act(std::move(act))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this, deferred] {
            QWidget *modal = QApplication::activeModalWidget();
            for (QWidget *top : QApplication::topLevelWidgets())
                if (!modal && top->isVisible() && top->windowModality() != Qt::NonModal)
                    modal = top;
            if (!modal)
                m_last = nullptr; // a later dialog may reuse the address
            if (!modal || modal == m_last)
                return;
            m_last = modal;
            seen << modal->objectName();
            if (!deferred) {
                m_act(modal);
                return;
            }
            QPointer<QWidget> target(modal);
            QTimer::singleShot(0, this, [this, target] {
                if (target)
                    m_act(target);
            });
        });
        m_timer.start();
    }
    QStringList seen;

private:
    std::function<void(QWidget *)> m_act;
    QTimer m_timer;
    QPointer<QWidget> m_last;
};
