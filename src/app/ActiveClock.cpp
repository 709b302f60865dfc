/*
 * Keeps a running total of the application's active time. stop() adds the interval since start()
 * to the accumulated total, and elapsedMs() adds the still-open interval while running. A
 * one-second timer repaints the label as hh:mm:ss. start and stop return early when already in
 * that state, so repeated calls never count an interval twice.
 */
#include "app/ActiveClock.h"

#include <QLabel>
#include <QTimer>

ActiveClock::ActiveClock(QLabel *display, QObject *parent)
    : QObject(parent)
    , m_display(display)
    , m_tick(new QTimer(this))
{
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, this, &ActiveClock::refresh);
    refresh();
}

void ActiveClock::start()
{
    if (m_running)
        return;
    m_running = true;
    m_since.start();
    m_tick->start();
    refresh();
}

void ActiveClock::stop()
{
    if (!m_running)
        return;
    // The open interval is added before m_running goes false; elapsedMs would drop it otherwise.
    m_accumulated += m_since.elapsed();
    m_running = false;
    m_tick->stop();
    refresh();
}

qint64 ActiveClock::elapsedMs() const
{
    // Example: 5000 ms accumulated and 2500 ms since start() while running gives 7500.
    return m_accumulated + (m_running ? m_since.elapsed() : 0);
}

QString ActiveClock::text() const
{
    // Example: 3725 s gives "01:02:05". Hours do not wrap, and the field width is only a minimum,
    // so 100 hours shows "100:00:00".
    const qint64 s = elapsedMs() / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

int ActiveClock::activeMinutes() const
{
    // Truncates toward zero: 119999 ms gives 1.
    return int(elapsedMs() / 60000);
}

void ActiveClock::addElapsed(qint64 ms)
{
    m_accumulated += ms;
    refresh();
}

void ActiveClock::refresh()
{
    if (m_display)
        m_display->setText(text());
}
