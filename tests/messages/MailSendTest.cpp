/*
 * Tests TMailSend and the error dialog's mail button against a real SMTP server. LocalSmtp writes
 * a small aiosmtpd handler module into a temporary folder and runs python3 -m aiosmtpd on a free
 * loopback port with that module on PYTHONPATH. It then collects everything the server prints, and
 * bodyOf decodes the base64 body from that printout so the exact lines sent can be compared. Other
 * tests cover recipient splitting, which hosts may skip TLS, failure returns and how mail settings
 * are read from the settings ini. Tests that need the server are skipped when no python3 with
 * aiosmtpd is found.
 */
#include "MessagesFixture.h"

#include "core/Ciphers.h"
#include "core/IniFile.h"
#include "messages/TMailSend.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

// A port nobody listens on (just released).
quint16 freePort()
{
    // Port 0 lets the system choose. The server closes when it goes out of scope, so the returned
    // port is unused again.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// python3 with aiosmtpd (the Debian package installs it for the system python).
QString aiosmtpdPython()
{
    // The first interpreter that imports aiosmtpd and exits normally with code 0 within 10 seconds
    // wins.
    for (const QString &py : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
        QProcess p;
        p.start(py, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        if (p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return py;
    }
    // An empty string tells start() that no usable interpreter exists.
    return {};
}

// aiosmtpd on 127.0.0.1 with a handler that prints the envelope and every
// message it receives (the stock debugging handler leaves the envelope out).
const char kPrinter[] = R"(
class Printer:
    async def handle_DATA(self, server, session, envelope):
        print('X-MailFrom:', envelope.mail_from)
        print('X-RcptTo:', ', '.join(envelope.rcpt_tos))
        print('---------- MESSAGE FOLLOWS ----------')
        print(envelope.content.decode('utf-8', 'replace').replace('\r\n', '\n'))
        print('------------ END MESSAGE ------------', flush=True)
        return '250 OK'
)";

// Owns the server process, its handler module folder, its port and everything it has printed so
// far. The destructor stops the process.
class LocalSmtp
{
public:
    bool start()
    {
        const QString py = aiosmtpdPython();
        // Fails early when there is no interpreter or when the temporary folder could not be
        // created.
        if (py.isEmpty() || !moduleDir.isValid())
            return false;
        QFile module(moduleDir.filePath(QStringLiteral("smtpprinter.py")));
        if (!module.open(QIODevice::WriteOnly) || module.write(kPrinter) < 0)
            return false;
        module.close();
        // Picked just before launch, and also used by tests to point the mailer or the ini file at
        // this server.
        port = freePort();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Puts the written module on the import path, so '-c smtpprinter.Printer' can load the
        // Printer class.
        env.insert(QStringLiteral("PYTHONPATH"), moduleDir.path());
        proc.setProcessEnvironment(env);
        // Merges stderr into stdout, so server errors also appear in the text returned by
        // waitForMessage.
        proc.setProcessChannelMode(QProcess::MergedChannels);
        // '-u' keeps Python's output unbuffered, so each print reaches the pipe as soon as it
        // runs.
        proc.start(py,
            {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"),
                QStringLiteral("-c"), QStringLiteral("smtpprinter.Printer"), QStringLiteral("-l"),
                QStringLiteral("127.0.0.1:%1").arg(port)});
        if (!proc.waitForStarted(5000))
            return false;
        QElapsedTimer t;
        t.start();
        // The process may be running before it listens. This retries a connection for up to 10
        // seconds, 200 ms per attempt plus 100 ms between attempts.
        while (t.elapsed() < 10000) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            if (probe.waitForConnected(200)) {
                // Drops the probe at once so that no SMTP session is left open on the server.
                probe.abort();
                return true;
            }
            QThread::msleep(100);
        }
        return false;
    }
    ~LocalSmtp()
    {
        // Kills the server only if it is still running, for example when a test has not killed it
        // already.
        if (proc.state() != QProcess::NotRunning) {
            proc.kill();
            proc.waitForFinished(3000);
        }
    }
    // Everything printed until a whole message was seen (or the wait ended).
    QString waitForMessage()
    {
        QElapsedTimer t;
        t.start();
        // Output accumulates across calls. Once one message has ended, later calls return
        // immediately with everything printed so far.
        while (!output.contains("END MESSAGE") && t.elapsed() < 10000) {
            proc.waitForReadyRead(200);
            output += proc.readAll();
        }
        return QString::fromUtf8(output);
    }

    QTemporaryDir moduleDir;
    QProcess proc;
    quint16 port = 0;
    QByteArray output;
};

// Extracts and base64-decodes the message body from the printer's output, or returns an empty
// array when either boundary is missing.
QByteArray bodyOf(const QString &printed)
{
    // headers end at the first empty line; the body is base64 up to the end marker
    const qsizetype start = printed.indexOf(QStringLiteral("\n\n"));
    const qsizetype end = printed.indexOf(QStringLiteral("------------ END MESSAGE"));
    if (start < 0 || end < 0)
        return {};
    QString b64 = printed.mid(start + 2, end - start - 2);
    // The base64 body arrives wrapped over several lines, so all whitespace is removed before
    // decoding.
    b64.remove(QRegularExpression(QStringLiteral("\\s")));
    return QByteArray::fromBase64(b64.toLatin1());
}

} // namespace

TEST(MailSend, RecipientLists)
{
    // Commas and semicolons both separate recipients, and spaces around each address are trimmed.
    EXPECT_EQ(TMailSend::splitRecipients(QStringLiteral(" a@x.com, b@y.com ;c@z.com")),
        (QStringList {QStringLiteral("a@x.com"), QStringLiteral("b@y.com"), QStringLiteral("c@z.com")}));
    // One invalid item, such as an address in angle brackets, empties the whole list instead of
    // dropping only that item.
    EXPECT_TRUE(TMailSend::splitRecipients(QStringLiteral("a@x.com, <b@y.com>")).isEmpty());
    // A line break followed by another header line also rejects the whole list.
    EXPECT_TRUE(TMailSend::splitRecipients(QStringLiteral("a@x.com\r\nBcc: e@vil.com")).isEmpty());
    EXPECT_TRUE(TMailSend::splitRecipients(QString()).isEmpty());
}

// Only a server that is really on this machine may go without TLS.
TEST(MailSend, TlsExemptionOnlyForThisMachine)
{
    // Only 'localhost' in any case, any 127.x address and ::1 (with or without brackets) count as
    // local. Names that merely start with one of these do not.
    const struct
    {
        QString host;
        bool local;
    } cases[] = {
        {QStringLiteral("localhost"), true},
        {QStringLiteral("LocalHost"), true},
        {QStringLiteral("127.0.0.1"), true},
        {QStringLiteral("127.8.9.10"), true},
        {QStringLiteral("::1"), true},
        {QStringLiteral("[::1]"), true},
        {QStringLiteral("127.x.example"), false},
        {QStringLiteral("127.0.0.1.example.com"), false},
        {QStringLiteral("localhost.example.com"), false},
        {QStringLiteral("smtp.dorvin.com.tr"), false},
        {QStringLiteral("192.0.2.1"), false}, // documentation range, never a local interface here
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TMailSend::isOnThisMachine(c.host), c.local) << c.host.toStdString();

    // An address of one of this machine's interfaces counts as well.
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        // Loopback addresses are covered above. Addresses with a scope id are left out of the
        // check.
        if (!a.isLoopback() && a.scopeId().isEmpty()) {
            EXPECT_TRUE(TMailSend::isOnThisMachine(a.toString())) << a.toString().toStdString();
        }
    }
}

TEST(MailSend, DeliversToALocalServerWithoutTls)
{
    LocalSmtp smtp;
    if (!smtp.start())
        GTEST_SKIP() << "python3 -m aiosmtpd is not available (Debian package python3-aiosmtpd)";

    // The constructor takes the host, the sender's display name, the password, the sending account
    // and the port, as the From and envelope checks below show.
    TMailSend mail(QStringLiteral("127.0.0.1"), QStringLiteral("NORSEL - SatışOtomasyonu"), QStringLiteral("parola"),
        QStringLiteral("hata@dorvin.com.tr"), smtp.port);
    mail.setTimeout(20);
    // The body is compared byte for byte after decoding, so the line starting with a dot and the
    // non-ASCII characters must arrive unchanged.
    const QStringList lines {QStringLiteral("<html>"), QStringLiteral("<TD><b>Başlık<TD>"),
        QStringLiteral(".tek nokta"), QStringLiteral("</html>")};
    // Two recipients separated by a comma must both appear in the envelope's recipient list.
    ASSERT_TRUE(mail.SendMesaj(
        QStringLiteral("destek@dorvin.com.tr, ikinci@dorvin.com.tr"), QStringLiteral("Hata Kaydı"), lines));
    const QString printed = smtp.waitForMessage();
    ASSERT_TRUE(printed.contains(QStringLiteral("END MESSAGE"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("X-MailFrom: hata@dorvin.com.tr"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("X-RcptTo: destek@dorvin.com.tr, ikinci@dorvin.com.tr")));
    // The subject and the display name must be encoded-words: UTF-8, base64, between '=?UTF-8?B?'
    // and '?='.
    EXPECT_TRUE(printed.contains(QStringLiteral("Subject: =?UTF-8?B?")
        + QString::fromLatin1(QStringLiteral("Hata Kaydı").toUtf8().toBase64()) + QStringLiteral("?=")));
    EXPECT_TRUE(printed.contains(QStringLiteral("From: =?UTF-8?B?")
        + QString::fromLatin1(QStringLiteral("NORSEL - SatışOtomasyonu").toUtf8().toBase64())
        + QStringLiteral("?= <hata@dorvin.com.tr>")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Content-Type: text/html; charset=UTF-8")));
    EXPECT_TRUE(printed.contains(QStringLiteral("\nDate: ")));
    // The lines are sent joined by \r\n.
    EXPECT_EQ(QString::fromUtf8(bodyOf(printed)), lines.join(QStringLiteral("\r\n")));
}

TEST(MailSend, FailuresGiveFalse)
{
    // Nothing listens on a port returned by freePort, so the connection must fail.
    TMailSend closed(QStringLiteral("127.0.0.1"), QStringLiteral("x"), QStringLiteral("p"),
        QStringLiteral("hata@dorvin.com.tr"), freePort());
    closed.setTimeout(5);
    EXPECT_FALSE(closed.SendMesaj(QStringLiteral("a@x.com"), QStringLiteral("s"), {QStringLiteral("b")}));

    TMailSend noHost(QString(), QStringLiteral("x"), QStringLiteral("p"), QStringLiteral("hata@dorvin.com.tr"));
    // An empty host and an invalid recipient list both give false.
    EXPECT_FALSE(noHost.SendMesaj(QStringLiteral("a@x.com"), QStringLiteral("s"), {}));
    EXPECT_FALSE(closed.SendMesaj(QStringLiteral("not an address"), QStringLiteral("s"), {}));
}

TEST_F(MessagesTest, MailSettingsDefaultsAndOverrides)
{
    // With no ini file written in the temporary settings folder, the built-in defaults apply.
    ErrorMailSettings s = readErrorMailSettings();
    EXPECT_EQ(s.host, QStringLiteral("smtp.dorvin.com.tr"));
    EXPECT_EQ(s.port, 587);
    EXPECT_EQ(s.account, QStringLiteral("hata@dorvin.com.tr"));
    EXPECT_EQ(s.recipients, QStringLiteral("hata@dorvin.com.tr"));

    const QString ini = SettingsFilePath(QString::fromUtf16(kAyarlarIni));
    // A port value that is not a number is ignored and the default stays.
    ASSERT_TRUE(WriteIni(ini, QStringLiteral("Hata"), QStringLiteral("SmtpPort"), QStringLiteral("abc")));
    EXPECT_EQ(readErrorMailSettings().port, 587);
    // Every call reads the ini again, so the written port and recipient list are returned at once.
    ASSERT_TRUE(WriteIni(ini, QStringLiteral("Hata"), QStringLiteral("SmtpPort"), QStringLiteral("2525")));
    ASSERT_TRUE(WriteIni(ini, QStringLiteral("Hata"), QStringLiteral("Alici"), QStringLiteral("a@x.com,b@y.com")));
    s = readErrorMailSettings();
    EXPECT_EQ(s.port, 2525);
    EXPECT_EQ(s.recipients, QStringLiteral("a@x.com,b@y.com"));
}

// "Hata Gönder": success closes the dialog, failure keeps it open.
TEST_F(MessagesTest, HataGonderReportsTheOutcome)
{
    LocalSmtp smtp;
    if (!smtp.start())
        GTEST_SKIP() << "python3 -m aiosmtpd is not available (Debian package python3-aiosmtpd)";
    const QString ini = SettingsFilePath(QString::fromUtf16(kAyarlarIni));
    // Points the error mail at the local server through the same settings file that
    // readErrorMailSettings uses.
    ASSERT_TRUE(WriteIni(ini, QStringLiteral("Hata"), QStringLiteral("SmtpHost"), QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(WriteIni(ini, QStringLiteral("Hata"), QStringLiteral("SmtpPort"), QString::number(smtp.port)));
    ASSERT_TRUE(WriteIni(ini, QStringLiteral("Hata"), QStringLiteral("Alici"), QStringLiteral("destek@dorvin.com.tr")));
    errorHooks().company = [] { return QStringLiteral("NORSEL"); };
    // The hook returns the password in OwnBase64Encode form, which the dialog is expected to
    // accept.
    errorHooks().emailPass = [] { return OwnBase64Encode(QStringLiteral("parola")); };

    // The dialog's fields are filled directly. No exception is raised to produce them.
    TfrmHata dlg;
    dlg.fClassName = QStringLiteral("DbError");
    dlg.fHata = QStringLiteral("satır");
    dlg.show();
    // On success the prompter records kind 0 and the dialog hides itself.
    dlg.btnPOSTA->click();
    EXPECT_EQ(prompter->messages(), QStringList {QStringLiteral("Hata başarıyla gönderildi")});
    EXPECT_EQ(prompter->log.back().kind, 0);
    EXPECT_FALSE(dlg.isVisible());
    const QString printed = smtp.waitForMessage();
    EXPECT_TRUE(printed.contains(QStringLiteral("X-RcptTo: destek@dorvin.com.tr"))) << printed.toStdString();
    // The body is an HTML table in which the class name follows its row label on the next line.
    EXPECT_TRUE(QString::fromUtf8(bodyOf(printed)).contains(QStringLiteral("<TD><b>Sınf Adı<TD>\r\nDbError\r\n")));

    // server gone: the dialog stays open so that the report can be saved instead
    smtp.proc.kill();
    smtp.proc.waitForFinished(3000);
    // Clearing the prompter leaves the failure text as the only recorded message.
    prompter->clear();
    dlg.show();
    dlg.btnPOSTA->click();
    EXPECT_EQ(prompter->messages(), QStringList {QStringLiteral("Hata gönderilemedi")});
    EXPECT_EQ(prompter->log.back().kind, 1);
    EXPECT_TRUE(dlg.isVisible());
}
