#pragma once

#include <QObject>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// A small stand-in for the distributor's payment, returns and electronic-
// document pages on the loopback address, for the demo and the tests: it shows
// the payment request number (the customer of the second page, the return
// entry number, the document's identifier) it was given. The real addresses
// stay settings; this answers only when they point at 127.0.0.1.
class PosStandIn : public QObject
{
    Q_OBJECT
public:
    explicit PosStandIn(QObject *parent = nullptr);
    // Listens on 127.0.0.1 at the port of url (0: any free port).
    bool listen(const QUrl &url);
    quint16 port() const;
    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;
    // The page for a request path with its query.
    static QByteArray page(const QUrl &url);
    // Starts one for the base address when it is a loopback address; null otherwise.
    static PosStandIn *startFor(const QString &base, QObject *parent);
    // The same for a setting of the running session: when another program
    // (a second demo instance) holds the port, the stand-in listens on a free
    // one and the address is changed to it, so this instance has its pages too.
    static PosStandIn *serveFor(QString &address, QObject *parent);

    // A connection that sends no whole request line within this time is closed.
    void setIdleLimit(int ms) { m_idleMs = ms; }
    // Request lines longer than this, and connections beyond MaxConnections, are refused.
    static constexpr qint64 MaxRequestLine = 8192;
    static constexpr int MaxConnections = 32;

private:
    void answer(QTcpSocket *socket);
    QTcpServer *m_server = nullptr;
    int m_idleMs = 10000;
    int m_open = 0;
};
