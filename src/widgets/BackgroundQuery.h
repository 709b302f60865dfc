#pragma once

// A long read-only query run on a connection of its own in a worker thread,
// while the window keeps painting. A strip with a busy bar and its text shows
// while it runs; Esc in the window, cancel() or a new run stops it. The main
// connection, its sessions and transactions never reach the worker.

#include "db/RecordSet.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Db;
class QFrame;
class QWidget;

class BackgroundQuery : public QObject
{
public:
    using Connection = std::function<std::unique_ptr<Db>()>;
    using Work = std::function<RecordSet(Db &)>;

    // connection opens the worker's connection on first use; without one,
    // run() works on the fallback connection in this thread.
    BackgroundQuery(QWidget *owner, Connection connection, const QString &progressText);
    ~BackgroundQuery() override;

    // The strip to put into a layout; hidden while nothing runs.
    QFrame *progressStrip() const { return m_strip; }

    // Runs work and returns its rows when complete, std::nullopt when it was
    // cancelled. Other failures are rethrown here; a lost connection is
    // dropped and opened afresh by the next run.
    std::optional<RecordSet> run(Db &fallback, const Work &work);

    bool running() const { return m_running != nullptr; }
    // From this thread (a key, a button): stops the running work.
    void cancel();

private:
    QWidget *m_owner;
    Connection m_connection;
    std::unique_ptr<Db> m_db;
    Db *m_running = nullptr;
    QFrame *m_strip = nullptr;
};
