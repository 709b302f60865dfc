/*
 * Presence is a client that connects over IPv4 and, once connected, writes an identification line,
 * then "PNG" keep-alive lines on each ping(); any socket error aborts it and emits dropped().
 * PresenceService is the listening side. It keeps each accepted socket in a map with its peer
 * address, timestamps and partial input. It splits incoming bytes into lines, takes the first line
 * as the client's identification, and logs and signals every line. Lines are UTF-8 text ended by
 * CRLF.
 */
#include "data/Presence.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>

// ------------------------------------------------------------------ Presence

Presence::Presence(QObject *parent) : QObject(parent)
{
    // identified() is emitted only when the whole identification line was written; a failed write
    // aborts the socket instead.
    connect(&m_socket, &QTcpSocket::connected, this, [this] {
        if (writeLine(m_identification))
            Q_EMIT identified();
    });
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] { onError(); });
    // the service has nothing to say; whatever arrives is dropped
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] { m_socket.readAll(); });
}

Presence::~Presence()
{
    // Detaching the lambdas first keeps the signals raised by abort() from reaching an object that
    // is being destroyed.
    m_socket.disconnect(this);
    m_socket.abort();
}

QString Presence::identificationLine(const QString &code, int terminal, const QString &version)
{
    // For example, code "AB", terminal 3 and version "2.1" give "AB.t3.v2.1".
    return code + QStringLiteral(".t") + QString::number(terminal) + QStringLiteral(".v") + version;
}

void Presence::connectAndIdentify(const QString &host, const QString &identification)
{
    // Aborting first drops any earlier connection or pending attempt, so a repeated call starts
    // over.
    m_socket.abort();
    m_identification = identification;
    m_socket.connectToHost(host, m_port, QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
}

bool Presence::ping()
{
    return writeLine(QStringLiteral("PNG"));
}

void Presence::disconnectFromService()
{
    m_socket.abort();
}

bool Presence::isConnected() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

bool Presence::isActive() const
{
    return m_socket.state() != QAbstractSocket::UnconnectedState;
}

bool Presence::writeLine(const QString &line)
{
    // Aborting here also cancels a connection still in progress, so isActive() turns false.
    if (!isConnected()) {
        m_socket.abort();
        return false;
    }
    const QByteArray bytes = line.toUtf8() + "\r\n";
    // A short write counts as a failure; the socket is aborted rather than left holding part of a
    // line.
    if (m_socket.write(bytes) != bytes.size()) {
        m_socket.abort();
        return false;
    }
    m_socket.flush();
    return true;
}

void Presence::onError()
{
    // whatever went wrong, the next keep-alive starts afresh
    m_socket.abort();
    Q_EMIT dropped();
}

// ------------------------------------------------------------------ PresenceService

PresenceService::PresenceService(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &PresenceService::onNewConnection);
}

PresenceService::~PresenceService()
{
    close();
}

bool PresenceService::listen(quint16 port, const QHostAddress &address)
{
    return m_server.listen(address, port);
}

void PresenceService::close()
{
    m_server.close();
    const QList<QTcpSocket *> sockets = m_connections.keys();
    for (QTcpSocket *socket : sockets) {
        // Detached before abort() so onDisconnected() does not run and erase entries while this
        // loop walks its copy of the keys.
        socket->disconnect(this);
        log(m_connections.value(socket).client.peer, QStringLiteral("(bağlantı kapatıldı)"));
        socket->abort();
        socket->deleteLater();
    }
    m_connections.clear();
}

bool PresenceService::setLogFile(const QString &fileName)
{
    // The stream is reset before the file because it writes into that file.
    m_log.reset();
    m_logFile.reset();
    // An empty name turns file logging off, and log() falls back to stdout.
    if (fileName.isEmpty())
        return true;
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    m_logFile = std::move(file);
    m_log = std::make_unique<QTextStream>(m_logFile.get());
    return true;
}

QList<PresenceService::Client> PresenceService::clients() const
{
    QList<Client> list;
    for (const Connection &c : m_connections)
        list.append(c.client);
    return list;
}

void PresenceService::onNewConnection()
{
    // The loop takes every pending socket, since one newConnection signal can stand for several.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        Connection c;
        c.client.peer = socket->peerAddress().toString() + u':' + QString::number(socket->peerPort());
        c.client.connectedAt = c.client.lastSeen = QDateTime::currentDateTime();
        const QString peer = c.client.peer;
        m_connections.insert(socket, c);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onDisconnected(socket); });
        log(peer, QStringLiteral("(bağlandı)"));
        Q_EMIT clientConnected(peer);
    }
}

void PresenceService::onReadyRead(QTcpSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->buffer += socket->readAll();
    for (;;) {
        // Lines end at LF, and a trailing CR is dropped: a buffer of "ab\r\ncd" yields "ab" and
        // keeps "cd" for the next read.
        const qsizetype end = it->buffer.indexOf('\n');
        if (end < 0)
            break;
        QByteArray raw = it->buffer.left(end);
        it->buffer.remove(0, end + 1);
        if (raw.endsWith('\r'))
            raw.chop(1);
        // A complete line longer than MaxLineLength bytes is cut to that length, not rejected.
        const QString line = QString::fromUtf8(raw.left(MaxLineLength));
        it->client.lastSeen = QDateTime::currentDateTime();
        // Only the first line sets the identification; later lines just refresh lastSeen.
        if (it->client.identification.isEmpty())
            it->client.identification = line;
        const QString peer = it->client.peer;
        log(peer, line);
        Q_EMIT lineReceived(peer, line);
        it = m_connections.find(socket); // a slot may have closed the service
        if (it == m_connections.end())
            return;
    }
    // What is left here is an unfinished line; once it grows past MaxLineLength, the client is cut
    // off.
    if (it->buffer.size() > MaxLineLength) {
        log(it->client.peer, QStringLiteral("(satır çok uzun, bağlantı kesildi)"));
        socket->abort();
    }
}

void PresenceService::onDisconnected(QTcpSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    const QString peer = it->client.peer;
    m_connections.erase(it);
    // The socket is still in the middle of emitting its signal, so it is deleted later rather than
    // at once.
    socket->deleteLater();
    log(peer, QStringLiteral("(ayrıldı)"));
    Q_EMIT clientDisconnected(peer);
}

void PresenceService::log(const QString &peer, const QString &text)
{
    const QString line =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u' ' + peer + u' ' + text;
    if (m_log) {
        *m_log << line << '\n';
        m_log->flush();
    } else {
        // Without a log file, each line goes to stdout and is flushed right away.
        std::fputs(line.toUtf8().constData(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}
