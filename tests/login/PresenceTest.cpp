/*
 * Tests the presence connection, a line-based TCP link to a PresenceService on localhost.
 * AppUserKontrol opens it and sends one identification line of the form
 * "<code>.t<terminal>.v<version>". Each tick of tmrKontrol (or a direct tmrKontrolTimer call)
 * sends "PNG", or reconnects and identifies again if the link dropped. The fixture starts a
 * service on a free local port, points the module's presence client at it and sets a dealer on
 * terminal 2 with DorvinHost false, and heard collects what the service receives.
 */
#include "LoginFixture.h"

#include "data/Presence.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

namespace {

// Lines and peers are appended together, so index i in both refers to the same received line.
struct Heard
{
    QStringList lines;
    QStringList peers;
};

void record(PresenceService &service, Heard &heard)
{
    // heard is captured by reference and must stay alive while the service can emit.
    QObject::connect(&service, &PresenceService::lineReceived, [&heard](const QString &peer, const QString &line) {
        heard.peers << peer;
        heard.lines << line;
    });
}

} // namespace

class PresenceTest : public LoginTest
{
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        writeIni({{QStringLiteral("Connect"), QStringLiteral("Veritabani"), QStringLiteral("db/server.db")},
            {QStringLiteral("Connect"), QStringLiteral("Host"),
                EncryptForSettings(QStringLiteral("host"), QStringLiteral("127.0.0.1"))}});
        ASSERT_TRUE(service.setLogFile(dir.filePath(QStringLiteral("presence.log"))));
        // Port 0 lets the system choose a free port, which is then handed to the module's client.
        ASSERT_TRUE(service.listen(0, QHostAddress::LocalHost));
        record(service, heard);
        module->presence().setPort(service.port());
        // The presence connection is made only with this setting false;
        // BuiltInSettingsNeverConnect checks the other case.
        properties->DorvinHost = false;
        user->CariKodu = QString::fromLatin1(Dealer);
        user->Plasiyermi = QStringLiteral("H");
        // Terminal 2, so the identification reads "<Dealer>.t2.v<version>".
        user->TerninalNo = 2;
    }

    PresenceService service;
    Heard heard;
};

TEST_F(PresenceTest, IdentifiesThenPings)
{
    module->AppUserKontrol();
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.lines.size() == 1; }, 5000));
    const QString identification = QString::fromLatin1(Dealer) + QStringLiteral(".t2.v") + ProgramVersionText();
    EXPECT_EQ(heard.lines.at(0), identification);
    EXPECT_TRUE(heard.peers.at(0).startsWith(u"127.0.0.1:"));

    // the keep-alive timer drives the ping
    module->tmrKontrol.start(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.lines.size() >= 2; }, 5000));
    module->tmrKontrol.stop();
    EXPECT_EQ(heard.lines.at(1), u"PNG");
    ASSERT_EQ(service.clients().size(), 1);
    EXPECT_EQ(service.clients().at(0).identification, identification);

    QFile log(dir.filePath(QStringLiteral("presence.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // The service log holds "<peer> <line>" for both the identification and the ping.
    EXPECT_TRUE(text.contains(heard.peers.at(0) + u' ' + identification)) << qPrintable(text);
    EXPECT_TRUE(text.contains(heard.peers.at(0) + QStringLiteral(" PNG")));
}

// A salesman identifies with PlasiyerKodu and his terminal instead of the customer code.
TEST_F(PresenceTest, SalesmanIdentifiesWithHisCode)
{
    user->Plasiyermi = QStringLiteral("E");
    user->PlasiyerKodu = QStringLiteral("OKAN");
    user->TerninalNo = 1;
    module->AppUserKontrol();
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.lines.size() == 1; }, 5000));
    EXPECT_EQ(heard.lines.at(0), QStringLiteral("OKAN.t1.v") + ProgramVersionText());
}

TEST_F(PresenceTest, LinesEndWithCrLf)
{
    // A raw server shows the exact bytes: each line ends in CR LF, the identification comes first,
    // then the ping.
    QTcpServer raw;
    ASSERT_TRUE(raw.listen(QHostAddress::LocalHost, 0));
    module->presence().setPort(raw.serverPort());
    module->AppUserKontrol();
    ASSERT_TRUE(raw.waitForNewConnection(5000));
    QTcpSocket *peer = raw.nextPendingConnection();
    QByteArray bytes;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            bytes += peer->readAll();
            return bytes.endsWith("\r\n");
        },
        5000));
    module->tmrKontrolTimer();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            bytes += peer->readAll();
            return bytes.endsWith("PNG\r\n");
        },
        5000));
    EXPECT_EQ(
        bytes, (QString::fromLatin1(Dealer) + QStringLiteral(".t2.v") + ProgramVersionText()).toUtf8() + "\r\nPNG\r\n");
}

TEST_F(PresenceTest, LostServiceIsReconnectedOnTheNextTick)
{
    module->AppUserKontrol();
    ASSERT_TRUE(QTest::qWaitFor([&] { return module->presence().isConnected() && heard.lines.size() == 1; }, 5000));
    const quint16 port = service.port();
    // The result of the next wait is ignored: the client may notice the drop itself, or only when
    // the next tick tries to send.
    service.close();
    // the client notices the drop, or the next ping does
    (void)QTest::qWaitFor([&] { return !module->presence().isActive(); }, 2000);
    module->tmrKontrolTimer();
    QTest::qWait(50);

    // Listening again on the same port; up to three ticks are given to reconnect.
    ASSERT_TRUE(service.listen(port, QHostAddress::LocalHost));
    for (int tick = 0; tick < 3 && heard.lines.size() < 2; ++tick) {
        module->tmrKontrolTimer();
        (void)QTest::qWaitFor([&] { return heard.lines.size() >= 2; }, 2000);
    }
    ASSERT_GE(heard.lines.size(), 2);
    // After a reconnect the second line is the identification again, not "PNG".
    EXPECT_EQ(heard.lines.at(1), QString::fromLatin1(Dealer) + QStringLiteral(".t2.v") + ProgramVersionText());
}

TEST_F(PresenceTest, UnreachableServiceIsSilent)
{
    module->presence().setPort(closedPort());
    module->AppUserKontrol();
    (void)QTest::qWaitFor([&] { return !module->presence().isActive(); }, 3000);
    module->tmrKontrolTimer();
    EXPECT_FALSE(module->presence().isConnected());
    // A connection that cannot be made shows nothing to the user.
    EXPECT_TRUE(prompter->log.empty());
}

TEST_F(PresenceTest, BuiltInSettingsNeverConnect)
{
    properties->DorvinHost = true;
    module->AppUserKontrol();
    module->tmrKontrolTimer();
    EXPECT_FALSE(module->presence().isActive());
    // A short wait gives any stray connection time to show up before checking that none came.
    QTest::qWait(100);
    EXPECT_TRUE(heard.lines.isEmpty());
    EXPECT_TRUE(service.clients().isEmpty());
}

TEST_F(PresenceTest, ReconnectOpensPresenceWhenItIsDown)
{
    dealerInstallation(QString::fromLatin1(Dealer), 2);
    // Terminal 2 with its password "2222", as in the dealer table, so the login succeeds before
    // BaglantiKontrol.
    ASSERT_EQ(module->KullaniciGirisTest(QString::fromLatin1(Dealer), QStringLiteral("2222"), 1, false), 0);
    EXPECT_TRUE(module->BaglantiKontrol());
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.lines.size() == 1; }, 5000));
}

TEST_F(PresenceTest, ServiceDropsEndlessLines)
{
    QSignalSpy gone(&service, &PresenceService::clientDisconnected);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, service.port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    // "A.t1.v1" is complete, while "B.t2" is followed by more than MaxLineLength bytes with no
    // line end; the service drops the client and reports only the complete line.
    socket.write("A.t1.v1\r\nB.t2");
    socket.write(QByteArray(PresenceService::MaxLineLength + 10, 'x'));
    socket.flush();
    ASSERT_TRUE(gone.wait(5000));
    EXPECT_EQ(heard.lines, QStringList {QStringLiteral("A.t1.v1")});
}
