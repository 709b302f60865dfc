#pragma once

#include <QElapsedTimer>
#include <QObject>

class QLabel;
class QTimer;

// Measures how long the program has been the active application and shows it
// as hh:mm:ss on a label (counts forward from zero, pauses while inactive).
class ActiveClock : public QObject
{
    Q_OBJECT
public:
    explicit ActiveClock(QLabel *display, QObject *parent = nullptr);

    void start();
    void stop();
    bool isRunning() const { return m_running; }

    qint64 elapsedMs() const;
    // hh:mm:ss of the elapsed time.
    QString text() const;
    // Hours × 60 + minutes: the active time sent with every search log.
    int activeMinutes() const;

    // For tests: adds time as if the clock had run.
    void addElapsed(qint64 ms);

private:
    void refresh();

    QLabel *m_display;
    QTimer *m_tick;
    QElapsedTimer m_since;
    qint64 m_accumulated = 0;
    bool m_running = false;
};
