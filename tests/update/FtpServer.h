/*
 * Starts a throwaway FTP server for tests: start() writes a pyftpdlib script into a temporary
 * folder, runs it with python3, and reads the port the server printed. kill() or the destructor
 * ends the process. The script's folder lives as long as the object.
 */
#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real FTP server (Debian's python3-pyftpdlib) on the loopback address,
// serving `root` to the user "bayi" / "gizli". slow: transfers limited to
// 64 KiB/s so a test can act in the middle of one.
class FtpServer
{
public:
    // tls: explicit TLS with this certificate and key (PEM files).
    bool start(const QString &root, bool slow = false, const QString &tlsCert = {}, const QString &tlsKey = {})
    {
        const QString script = m_dir.filePath(QStringLiteral("ftpd.py"));
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // The server binds port 0 so the system picks a free one, and prints it, flushed, as its
        // first output line, which start() waits for; the user gets only browse, list and read
        // rights.
        f.write(R"(import sys, logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.ERROR)
root, slow = sys.argv[1], sys.argv[2] == '1'
a = DummyAuthorizer()
a.add_user('bayi', 'gizli', root, perm='elr')
h = FTPHandler
if len(sys.argv) > 4:
    h = TLS_FTPHandler
    h.certfile = sys.argv[3]
    h.keyfile = sys.argv[4]
    h.tls_control_required = True
    h.tls_data_required = True
    from pyftpdlib.handlers import TLS_DTPHandler
    class DTP(TLS_DTPHandler):
        # Debian's pyftpdlib 1.5.7 drops a data connection whose TLS
        # handshake starts before the transfer command, as libcurl's does.
        def readable(self):
            return self._ssl_accepting or super().readable()
    h.dtp_handler = DTP
h.authorizer = a
if slow:
    d = ThrottledDTPHandler
    d.read_limit = 64 * 1024
    d.write_limit = 64 * 1024
    h.dtp_handler = d
s = FTPServer(('127.0.0.1', 0), h)
print(s.address[1], flush=True)
s.serve_forever()
)");
        f.close();
        // Arguments: script, root, "1" or "0" for slow, then certificate and key only when a
        // certificate is given.
        QStringList args {script, root, slow ? QStringLiteral("1") : QStringLiteral("0")};
        if (!tlsCert.isEmpty())
            args << tlsCert << tlsKey;
        m_process.start(QStringLiteral("/usr/bin/python3"), args);
        if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(10000))
            return false;
        // A line that is not a number gives 0, so start() fails.
        port = quint16(m_process.readLine().trimmed().toUInt());
        return port != 0;
    }
    void kill()
    {
        // Waits up to 3 s for the process to end.
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    ~FtpServer() { kill(); }

    quint16 port = 0;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};
