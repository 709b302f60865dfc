/*
 * Runs a database query on a worker thread against a connection of its own, while a local event
 * loop keeps the window responsive, shows a busy strip and lets Escape cancel. The connection is
 * made on the first run; without one, the work runs directly on the fallback database. The
 * worker's rows or exception come back through a local Outcome. A cancel yields nullopt, and a
 * connection failure drops the connection so the next run reconnects.
 */
#include "widgets/BackgroundQuery.h"

#include "db/Db.h"
#include "db/DbError.h"

#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QShortcut>

#include <exception>
#include <thread>

BackgroundQuery::BackgroundQuery(QWidget *owner, Connection connection, const QString &progressText)
    : QObject(owner)
    , m_owner(owner)
    , m_connection(std::move(connection))
{
    m_strip = new QFrame(owner);
    m_strip->setObjectName(QStringLiteral("pnlAraniyor"));
    auto *row = new QHBoxLayout(m_strip);
    row->setContentsMargins(4, 2, 4, 2);
    auto *bar = new QProgressBar(m_strip);
    // A range of 0 to 0 makes the bar an indeterminate busy indicator.
    bar->setRange(0, 0);
    bar->setMaximumWidth(220);
    bar->setMaximumHeight(14);
    auto *text = new QLabel(progressText, m_strip);
    text->setObjectName(QStringLiteral("lblAraniyor"));
    row->addWidget(bar);
    row->addWidget(text);
    row->addStretch();
    m_strip->hide();
}

BackgroundQuery::~BackgroundQuery() = default;

void BackgroundQuery::cancel()
{
    if (m_running)
        m_running->cancel();
}

std::optional<RecordSet> BackgroundQuery::run(Db &fallback, const Work &work)
{
    if (!m_db && m_connection)
        m_db = m_connection();
    if (!m_db)
        return work(fallback);
    // Clears any earlier cancel, so it cannot stop this new query.
    m_db->clearCancel();

    struct Outcome
    {
        RecordSet rows;
        std::exception_ptr error;
    };
    Outcome outcome;
    QEventLoop loop;
    Db *worker = m_db.get();
    // The thread holds references to locals; they outlive it because the guard below joins the
    // thread before this scope ends.
    std::thread thread([worker, &work, &outcome, &loop] {
        try {
            outcome.rows = work(*worker);
        } catch (...) {
            outcome.error = std::current_exception();
        }
        worker->releaseMemory();
        // Queued, so if the work ends before exec starts, the quit waits in the event queue and
        // still ends the loop.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    // Lets cancel() reach the worker's connection while the loop runs.
    m_running = worker;
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), m_owner->window(), nullptr, nullptr, Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, &BackgroundQuery::cancel);
    m_strip->show();
    {
        // whatever ends the wait (the result, the application closing), the
        // worker is stopped and joined before its connection goes
        const auto join = qScopeGuard([&] {
            if (thread.joinable()) {
                worker->cancel();
                thread.join();
            }
        });
        loop.exec();
    }
    m_running = nullptr;
    delete esc;
    m_strip->hide();
    if (outcome.error) {
        try {
            std::rethrow_exception(outcome.error);
        } catch (const DbCancelledError &) {
            return std::nullopt;
        } catch (const DbError &e) {
            // A broken connection is dropped so the next run makes a new one; the error still
            // reaches the caller.
            if (e.isConnectionFailure())
                m_db.reset();
            throw;
        }
    }
    return std::move(outcome.rows);
}
