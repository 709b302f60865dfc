#include "finance/PosStandIn.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

PosStandIn::PosStandIn(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    setObjectName(QStringLiteral("PosStandIn"));
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal can stand for several queued sockets, so the loop drains them
        // all.
        while (QTcpSocket *s = m_server->nextPendingConnection()) {
            // Refused sockets are never counted, so m_open holds only admitted ones and the
            // destroyed handler below never runs for them.
            if (m_open >= MaxConnections) {
                s->abort();
                s->deleteLater();
                continue;
            }
            ++m_open;
            // Tying the decrement to destruction frees the slot once, whichever path deletes the
            // socket: idle timeout, peer disconnect or an oversized line in answer.
            connect(s, &QObject::destroyed, this, [this] { --m_open; });
            // what a request may hold before it is answered or dropped
            s->setReadBufferSize(MaxRequestLine);
            // The timer is a child of the socket and dies with it. Incoming data never restarts
            // it, so it bounds the connection's whole life, not a silent gap.
            auto *idle = new QTimer(s);
            idle->setSingleShot(true);
            // With s as the context object, the lambda cannot run after the socket is gone.
            connect(idle, &QTimer::timeout, s, [s] {
                s->abort();
                s->deleteLater();
            });
            // m_idleMs is read when the connection arrives, so setIdleLimit affects only later
            // connections.
            idle->start(m_idleMs);
            // readyRead can fire several times per request; answer returns early until a full line
            // is buffered.
            connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

bool PosStandIn::listen(const QUrl &url)
{
    // The server always binds LocalHost, whatever host the url names. A url without a port gives
    // 0, which lets the system pick a free port.
    return m_server->listen(QHostAddress::LocalHost, quint16(std::max(0, url.port(0))));
}

quint16 PosStandIn::port() const
{
    // Returns 0 while the server is not listening.
    return m_server->serverPort();
}

QString PosStandIn::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port());
}

PosStandIn *PosStandIn::startFor(const QString &base, QObject *parent)
{
    const QUrl url(base);
    if (url.scheme() != u"http" || url.host() != u"127.0.0.1" || url.port(0) == 0)
        return nullptr;
    auto *s = new PosStandIn(parent);
    // A bind failure, such as a port already held, deletes the new object so the caller gets null
    // and nothing lingers under parent.
    if (!s->listen(url)) {
        delete s;
        return nullptr;
    }
    return s;
}

PosStandIn *PosStandIn::serveFor(QString &address, QObject *parent)
{
    if (PosStandIn *s = startFor(address, parent))
        return s;
    QUrl url(address);
    // startFor's null can mean an unusable address or a failed bind. This repeated check lets only
    // the bind failure fall through to a free port.
    if (url.scheme() != u"http" || url.host() != u"127.0.0.1" || url.port(0) == 0)
        return nullptr;
    url.setPort(0);
    auto *s = new PosStandIn(parent);
    if (!s->listen(url)) {
        delete s;
        return nullptr;
    }
    url.setPort(s->port());
    address = url.toString();
    return s;
}

QByteArray PosStandIn::page(const QUrl &url)
{
    const QUrlQuery q(url);
    // A page about one request number; only a number is echoed.
    const auto numbered = [&q](const QString &key, const QString &heading, const QString &label, const QString &note,
                              const QString &invalid) -> QString {
        // Only a parsed integer is shown. "SiparisOnNo=42" shows 42, while a missing value or "4x"
        // gives the invalid text, so raw query text never reaches the page.
        bool ok = false;
        const qint64 no = q.queryItemValue(key).toLongLong(&ok);
        return QStringLiteral("<h1>%1</h1>").arg(heading)
            + (ok ? QStringLiteral("<p>%1: <b id=\"no\">%2</b></p><p>%3</p>").arg(label).arg(no).arg(note)
                  : QStringLiteral("<p>%1</p>").arg(invalid));
    };
    QString body;
    QString title = QStringLiteral("Sanal POS");
    // The path suffixes are tested in order and are case-sensitive, so "/home/index" does not
    // match "/Home/IndexNewLite".
    if (url.path().endsWith(QStringLiteral("/Iade"))) {
        title = QStringLiteral("İade Girişi");
        body = numbered(QStringLiteral("iadegirisid"), title, QStringLiteral("İade giriş no"),
            QStringLiteral("İade edilecek ürünler bu sayfada seçilir (deneme sayfası)."),
            QStringLiteral("Geçersiz iade girişi."));
    } else if (url.path().endsWith(QStringLiteral("/Home/IndexNewLite"))) {
        body = numbered(QStringLiteral("SiparisOnNo"), title, QStringLiteral("Ödeme isteği no"),
            QStringLiteral("Kart bilgileriniz bu sayfada alınır (deneme sayfası)."),
            QStringLiteral("Geçersiz ödeme isteği."));
    } else if (url.path().endsWith(QStringLiteral("/home/index"))) {
        title = QStringLiteral("E-Belge");
        const auto value = [&q](const char *key) {
            // Values are fully percent-decoded and then HTML-escaped, so markup characters in the
            // query show as text.
            return q.queryItemValue(QLatin1String(key), QUrl::FullyDecoded).toHtmlEscaped();
        };
        body = QStringLiteral("<h1>E-Belge</h1><p>Belge: <b id=\"uuid\">%1</b></p><p>Tür: %2</p><p>Müşteri no: %3</p>"
                              "<p>Belgenin görüntüsü bu sayfada gösterilir (deneme sayfası).</p>")
                   .arg(value("uuid"), value("Tip"), value("MusteriId"));
    } else if (url.path().endsWith(QStringLiteral("/sanalpos3"))) {
        body = QStringLiteral("<h1>Sanal POS 2</h1><p>Cari: <b>%1</b></p><p>Kullanıcı: %2</p>")
                   .arg(q.queryItemValue(QStringLiteral("CariKod"), QUrl::FullyDecoded).toHtmlEscaped(),
                       q.queryItemValue(QStringLiteral("KullId"), QUrl::FullyDecoded).toHtmlEscaped());
    } else {
        // Any other path, including "/", gets the bare heading.
        body = QStringLiteral("<h1>Sanal POS</h1>");
    }
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body style=\"font-family:sans-serif;margin:40px\">%2</body></html>")
        .arg(title, body)
        .toUtf8();
}

void PosStandIn::answer(QTcpSocket *socket)
{
    // Without a newline, the bytes held can reach the buffer cap set at connect time. Such a line
    // can never complete, so the socket is dropped; a shorter partial line just waits.
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() >= MaxRequestLine) {
            socket->abort();
            socket->deleteLater();
        }
        return;
    }
    // Only the first line is read, and the method and headers are ignored. "GET
    // /Iade?iadegirisid=7 HTTP/1.1" gives the target "/Iade?iadegirisid=7".
    const QList<QByteArray> request = socket->readLine(MaxRequestLine).split(' ');
    // A line without a space falls back to "/" and so to the plain page.
    const QByteArray target = request.size() >= 2 ? request[1] : QByteArray("/");
    // The loopback origin is prefixed so that the bare target parses as a path plus a query.
    const QByteArray body = page(QUrl(QStringLiteral("http://127.0.0.1") + QString::fromLatin1(target)));
    // Content-Length counts UTF-8 bytes, not characters, because the Turkish letters in the pages
    // take two bytes each.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // disconnectFromHost lets the written response flush before disconnected fires, and that
    // signal then deletes the socket.
    socket->disconnectFromHost();
}
