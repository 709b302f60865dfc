#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

class QFile;
class QTextStream;

// Client of the presence service: tells the service who works at which
// terminal with which version. It only writes text lines ending in CR LF: one
// identification line after connecting, then "PNG" on each keep-alive. It never
// reads. Any socket error drops the connection; the caller connects again later.
class Presence : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 DefaultPort = 10255;

    explicit Presence(QObject *parent = nullptr);
    ~Presence() override;

    quint16 port() const { return m_port; }
    void setPort(quint16 port) { m_port = port; }

    // "<code>.t<terminal>.v<version>"
    static QString identificationLine(const QString &code, int terminal, const QString &version);

    // Drops any current connection, starts connecting to host and sends the
    // identification line as soon as the connection stands. Does not block.
    void connectAndIdentify(const QString &host, const QString &identification);
    // Writes "PNG"; false (and the connection dropped) when it cannot.
    bool ping();
    void disconnectFromService();

    // The connection stands.
    bool isConnected() const;
    // Connected or still connecting.
    bool isActive() const;
    // The identification line last sent or being sent.
    const QString &identification() const { return m_identification; }

Q_SIGNALS:
    void identified();
    void dropped();

private:
    bool writeLine(const QString &line);
    void onError();

    QTcpSocket m_socket;
    quint16 m_port = DefaultPort;
    QString m_identification;
};

// The presence service: accepts clients, logs every line they send with the
// peer address and the time, and keeps who is connected. Qt Core + Network only.
class PresenceService : public QObject
{
    Q_OBJECT
public:
    struct Client
    {
        QString peer; // "address:port"
        QString identification; // first line
        QDateTime connectedAt;
        QDateTime lastSeen;
    };

    // Longest accepted line; a client that sends more without a line end is dropped.
    static constexpr int MaxLineLength = 1024;

    explicit PresenceService(QObject *parent = nullptr);
    ~PresenceService() override;

    // Listens on all IPv4 addresses (or the given one); port 0 picks a free port.
    bool listen(quint16 port, const QHostAddress &address = QHostAddress::AnyIPv4);
    quint16 port() const { return m_server.serverPort(); }
    QString errorString() const { return m_server.errorString(); }
    void close();

    // Log lines go to this file (appended) or, with an empty name, to standard output.
    bool setLogFile(const QString &fileName);

    QList<Client> clients() const;

Q_SIGNALS:
    void lineReceived(const QString &peer, const QString &line);
    void clientConnected(const QString &peer);
    void clientDisconnected(const QString &peer);

private:
    struct Connection
    {
        QByteArray buffer;
        Client client;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void onDisconnected(QTcpSocket *socket);
    void log(const QString &peer, const QString &text);

    QTcpServer m_server;
    QHash<QTcpSocket *, Connection> m_connections;
    std::unique_ptr<QFile> m_logFile;
    std::unique_ptr<QTextStream> m_log;
};
