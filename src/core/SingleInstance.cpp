/*
 * Limits how many copies of the program run at once. Each admitted copy gets a numbered slot,
 * guarded by a lock file and by a local socket server named after that slot. checkPrevious tries
 * slots from 0 upward; the first lock it takes admits this copy, which then listens for the
 * activate line and emits activationRequested when the line arrives. When every slot is locked,
 * the copy connects to the slots from the highest down, sends the line to the first one that
 * answers, and returns true so the caller can end. Names come from a hash of the key, so copies
 * that share a key share slots.
 */
#include "core/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

// Ends in a newline so the receiver's readLine returns the whole message, newline included, which
// is exactly what is compared.
constexpr char kActivate[] = "activate\n";

QString runtimeFolder()
{
    // Computed once; falls back to the temp folder where the platform has no runtime location.
    static const QString dir = [] {
        const QString d = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        return d.isEmpty() ? QDir::tempPath() : d;
    }();
    return dir;
}

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent) : QObject(parent), m_key(key)
{}

SingleInstance::~SingleInstance()
{
    // Closing the server and releasing the lock free this slot for a later copy.
    if (m_server)
        m_server->close();
    if (m_lock)
        m_lock->unlock();
}

QString SingleInstance::defaultKey()
{
    QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    // Backslashes are dropped before hashing, so keys that differ only in backslashes map to the
    // same slot names.
    path.remove(QLatin1Char('\\'));
    return path;
}

QString SingleInstance::baseName() const
{
    // The key is a path: hash it into a name that is valid for files and sockets.
    const QByteArray h = QCryptographicHash::hash(m_key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    // Keeps the first 16 hex digits of the SHA-1, which is 64 bits, so names stay short yet
    // distinct per key.
    return QStringLiteral("bayisiparis-") + QString::fromLatin1(h);
}

QString SingleInstance::lockPath(int slot) const
{
    return QDir(runtimeFolder()).filePath(baseName() + QStringLiteral("-%1.lock").arg(slot));
}

QString SingleInstance::serverName(int slot) const
{
#ifdef Q_OS_WIN
    return baseName() + QStringLiteral("-%1").arg(slot);
#else
    // A full path keeps the socket in the user's own runtime folder.
    return QDir(runtimeFolder()).filePath(baseName() + QStringLiteral("-%1.sock").arg(slot));
#endif
}

bool SingleInstance::askToActivate(int maximum) const
{
    // Highest slot first: the copy admitted last answers.
    for (int slot = maximum - 1; slot >= 0; --slot) {
        QLocalSocket socket;
        socket.connectToServer(serverName(slot));
        // A slot with no listener, or one that does not accept within a second, is skipped and the
        // next lower slot is tried.
        if (!socket.waitForConnected(1000))
            continue;
        socket.write(kActivate);
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
        // Waits only when the disconnect did not finish at once, so the written bytes leave before
        // the socket is destroyed.
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(1000);
        return true;
    }
    return false;
}

bool SingleInstance::checkPrevious(quintptr windowId, int maximum)
{
    m_windowId = windowId;
    // A copy that is already admitted is never refused; a second call only updates the window id.
    if (isAdmitted())
        return false;
    // A maximum below 1 is treated as 1, so at least one copy is always admitted.
    maximum = std::max(1, maximum);
    for (int slot = 0; slot < maximum; ++slot) {
        auto lock = std::make_unique<QLockFile>(lockPath(slot));
        lock->setStaleLockTime(0); // held for the whole run; only a dead owner frees it
        // tryLock(0) does not wait; a held lock means another running copy owns this slot.
        if (!lock->tryLock(0))
            continue;
        m_lock = std::move(lock);
        m_slot = slot;
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        // Without this, listen fails on the stale socket path.
        QLocalServer::removeServer(serverName(slot)); // left behind by a crashed copy
        m_server->listen(serverName(slot));
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *client = m_server->nextPendingConnection()) {
                connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
                connect(client, &QLocalSocket::readyRead, this, [this, client] {
                    // Only a complete line is compared; a line that arrives in pieces is checked
                    // when a later readyRead brings the rest.
                    if (client->canReadLine() && client->readLine() == kActivate)
                        emit activationRequested();
                });
                // Data that is already buffered when the connection is taken may not raise
                // readyRead again, so it is checked here as well.
                if (client->canReadLine() && client->readLine() == kActivate)
                    emit activationRequested();
            }
        });
        return false;
    }
    // Reached only when every slot from 0 to maximum-1 is locked; for example, with maximum 2 it
    // asks slot 1 first, then slot 0.
    askToActivate(maximum);
    return true;
}

SingleInstance &programInstance()
{
    // Created on the first call and parented to the application object, which deletes it at
    // shutdown; if no application exists yet, it has no parent.
    static SingleInstance *instance = new SingleInstance(SingleInstance::defaultKey(), QCoreApplication::instance());
    return *instance;
}

bool CheckPrevious(quintptr windowId, int maximum)
{
    return programInstance().checkPrevious(windowId, maximum);
}
