/*
 * Tests the network probes, the single-instance guard and the machine identifiers. HttpStub runs a
 * minimal HTTP server on its own thread's event loop, so it can answer while the test thread waits
 * for UrlReachable's result; the status it sends comes straight from the request path.
 * SingleInstance objects with the same key share one admission count. checkPrevious admits or
 * refuses a copy, and on refusal an admitted copy emits activationRequested.
 */
#include "core/MachineId.h"
#include "core/Probes.h"
#include "core/SingleInstance.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>

#include <future>

namespace {

// A tiny HTTP server on 127.0.0.1 in its own thread: "/200", "/302" (to /404),
// "/404" answer with that status; "/silent" never answers.
class HttpStub : public QThread
{
public:
    // start() runs run() on the new thread, and the constructor then blocks on the promise until
    // the server listens, so port is valid once the object exists.
    HttpStub()
    {
        start();
        port = portReady.get_future().get();
    }
    ~HttpStub() override
    {
        // quit() ends the thread's exec(), and wait() holds destruction until run() has returned
        // and its server is gone.
        quit();
        wait();
    }

    quint16 port = 0;

protected:
    void run() override
    {
        // The server is local to run(), so it lives and dies on the stub's thread; port 0 lets the
        // system pick a free port.
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
                    // Bytes arriving over several readyRead calls are gathered in a dynamic
                    // property on the socket until the blank line that ends the header.
                    s->setProperty("req", QByteArray(s->property("req").toByteArray() + s->readAll()));
                    const QByteArray req = s->property("req").toByteArray();
                    if (!req.contains("\r\n\r\n"))
                        return;
                    // The path is the second space-separated word of the request line: "GET /404
                    // HTTP/1.1" gives "/404" and so the status 404.
                    const QByteArray path = req.split(' ').value(1);
                    // For /silent nothing is written and the connection stays open, so only the
                    // client's timeout ends the probe.
                    if (path == "/silent")
                        return;
                    const QByteArray code = path.mid(1);
                    // Content-Length 2 matches the "ok" body, and Connection: close with the
                    // disconnect tells the client that no more is coming.
                    QByteArray answer = "HTTP/1.1 " + code + " X\r\nContent-Length: 2\r\nConnection: close\r\n";
                    if (code == "302")
                        answer += "Location: /404\r\n";
                    s->write(answer + "\r\nok");
                    s->disconnectFromHost();
                });
            }
        });
        portReady.set_value(server.serverPort());
        exec();
    }

private:
    std::promise<quint16> portReady;
};

} // namespace

TEST(Probes, UrlReachableByStatus)
{
    HttpStub http;
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(http.port);
    EXPECT_TRUE(UrlReachable(base + QStringLiteral("/200")));
    EXPECT_TRUE(UrlReachable(base + QStringLiteral("/302"))); // not followed to the 404
    EXPECT_FALSE(UrlReachable(base + QStringLiteral("/404")));
    EXPECT_FALSE(UrlReachable(base + QStringLiteral("/500")));
    // No scheme: "http://" is assumed.
    EXPECT_TRUE(UrlReachable(QStringLiteral("127.0.0.1:%1/200").arg(http.port)));
    // No answer within the timeout, bad addresses: false, never an exception.
    EXPECT_FALSE(UrlReachable(base + QStringLiteral("/silent"), 300));
    EXPECT_FALSE(UrlReachable(QString()));
    EXPECT_FALSE(UrlReachable(QStringLiteral("http://[bozuk")));
}

TEST(Probes, PortReachable)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    EXPECT_TRUE(PortReachable(QStringLiteral("127.0.0.1"), server.serverPort()));

    // Listening and then closing gives a port that was just free and has nothing on it.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 freePort = closed.serverPort();
    closed.close();
    EXPECT_FALSE(PortReachable(QStringLiteral("127.0.0.1"), freePort));
    // An empty host, port 0 and a number beyond 65535 all give false.
    EXPECT_FALSE(PortReachable(QString(), 80));
    EXPECT_FALSE(PortReachable(QStringLiteral("127.0.0.1"), 0));
    EXPECT_FALSE(PortReachable(QStringLiteral("127.0.0.1"), 70000));
}

TEST(SingleInstance, SecondCopyIsRefusedAndRaisesTheFirst)
{
    const QString key = QStringLiteral("test-") + QUuid::createUuid().toString();
    auto first = std::make_unique<SingleInstance>(key);
    QSignalSpy raised(first.get(), &SingleInstance::activationRequested);
    // checkPrevious returns true when this copy must stop. Its second argument is how many copies
    // may be admitted at once, as the next test shows.
    EXPECT_FALSE(first->checkPrevious(11, 1));
    EXPECT_TRUE(first->isAdmitted());

    SingleInstance second(key);
    EXPECT_TRUE(second.checkPrevious(22, 1));
    EXPECT_FALSE(second.isAdmitted());
    // The signal may arrive through the event loop after checkPrevious returns, so the spy waits
    // for it.
    EXPECT_TRUE(raised.count() == 1 || raised.wait(3000));
    EXPECT_EQ(raised.count(), 1);

    // Another program (another key) is not affected.
    SingleInstance stranger(key + QStringLiteral("-x"));
    EXPECT_FALSE(stranger.checkPrevious(33, 1));

    // Once the first copy ends, a new one is admitted.
    first.reset();
    // Destroying the first copy frees its place under the key.
    SingleInstance third(key);
    EXPECT_FALSE(third.checkPrevious(44, 1));
}

TEST(SingleInstance, MaximumCountsAdmittedCopies)
{
    const QString key = QStringLiteral("test-") + QUuid::createUuid().toString();
    SingleInstance a(key);
    SingleInstance b(key);
    SingleInstance c(key);
    QSignalSpy raisedA(&a, &SingleInstance::activationRequested);
    QSignalSpy raisedB(&b, &SingleInstance::activationRequested);
    EXPECT_FALSE(a.checkPrevious(1, 2));
    EXPECT_FALSE(b.checkPrevious(2, 2));
    // With a maximum of two, the third copy is refused.
    EXPECT_TRUE(c.checkPrevious(3, 2));
    // The copy admitted last is the one asked to come to the front.
    EXPECT_TRUE(raisedB.count() == 1 || raisedB.wait(3000));
    EXPECT_EQ(raisedA.count(), 0);
}

TEST(MachineId, FormsAndStability)
{
    // ProcessorId must be four dash-separated groups of four upper-case hex digits. DiskSerial may
    // be empty but holds only letters, digits and dashes. Both must give the same value on a
    // second call.
    const QString cpu = ProcessorId();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}$")).match(cpu).hasMatch())
        << cpu.toStdString();
    EXPECT_EQ(ProcessorId(), cpu);
    const QString disk = DiskSerial();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-Za-z-]*$")).match(disk).hasMatch()) << disk.toStdString();
    EXPECT_EQ(DiskSerial(), disk);
}
