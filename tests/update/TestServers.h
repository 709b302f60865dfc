#pragma once

// What the update tests need: FTP servers they start on 127.0.0.1 (Debian's
// vsftpd with explicit TLS, a scripted misbehaving server, rogue_ftpd.py), a
// certificate and a release key.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace testservers {

// A fresh Ed25519 key in PEM form, for signing a test release.
inline QByteArray newKey()
{
    EVP_PKEY *key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char *data = nullptr;
    const long len = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, int(len));
    BIO_free(bio);
    EVP_PKEY_free(key);
    return pem;
}

// A self-signed certificate for 127.0.0.1 and its key, made with openssl
// into folder; empty texts when openssl failed (error says why).
inline bool makeCertificate(const QString &folder, QString *cert, QString *key, QString *error)
{
    *cert = QDir(folder).filePath(QStringLiteral("cert.pem"));
    *key = QDir(folder).filePath(QStringLiteral("cert-key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
            QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
            QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
            QStringLiteral("-keyout"), *key, QStringLiteral("-out"), *cert});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
        *error = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAllStandardError())
            + openssl.errorString();
        return false;
    }
    return true;
}

inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

inline bool accepts(quint16 port)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    return s.waitForConnected(200);
}

// vsftpd serving `root` to the anonymous user over explicit TLS: logins and
// data protected, and every data connection must resume the control
// connection's TLS session (require_ssl_reuse). It runs as the user who
// starts it (run_as_launching_user), so no root rights and no system
// configuration are needed.
class Vsftpd
{
public:
    // False with *why when vsftpd cannot run here.
    bool start(const QString &root, const QString &cert, const QString &key, QString *why)
    {
        QString binary = QStandardPaths::findExecutable(QStringLiteral("vsftpd"));
        if (binary.isEmpty())
            binary = QStandardPaths::findExecutable(QStringLiteral("vsftpd"), {QStringLiteral("/usr/sbin")});
        if (binary.isEmpty()) {
            *why = QStringLiteral("vsftpd is not installed (scripts/install-deps.sh installs it)");
            return false;
        }
        const QString empty = m_dir.filePath(QStringLiteral("empty"));
        QDir().mkpath(empty);
        for (int attempt = 0; attempt < 3; ++attempt) {
            port = freePort();
            const QString conf = m_dir.filePath(QStringLiteral("vsftpd.conf"));
            QFile f(conf);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                *why = QStringLiteral("cannot write the vsftpd configuration");
                return false;
            }
            f.write(QStringLiteral("listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=%1\n"
                                   "background=NO\nrun_as_launching_user=YES\nsecure_chroot_dir=%2\n"
                                   "seccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
                                   "anonymous_enable=YES\nno_anon_password=YES\nanon_root=%3\n"
                                   "local_enable=NO\nwrite_enable=NO\n"
                                   "pasv_enable=YES\npasv_address=127.0.0.1\n"
                                   "ssl_enable=YES\nallow_anon_ssl=YES\n"
                                   "force_anon_logins_ssl=YES\nforce_anon_data_ssl=YES\n"
                                   "force_local_logins_ssl=YES\nforce_local_data_ssl=YES\n"
                                   "require_ssl_reuse=YES\nrsa_cert_file=%4\nrsa_private_key_file=%5\n"
                                   "xferlog_enable=NO\nvsftpd_log_file=%6\n")
                        .arg(port)
                        .arg(empty, QDir(root).absolutePath(), cert, key, m_dir.filePath(QStringLiteral("log")))
                        .toUtf8());
            f.close();
            m_process.setProcessChannelMode(QProcess::MergedChannels);
            m_process.start(binary, {conf});
            if (!m_process.waitForStarted(5000)) {
                *why = QStringLiteral("vsftpd did not start: ") + m_process.errorString();
                return false;
            }
            for (int i = 0; i < 50 && m_process.state() == QProcess::Running; ++i) {
                if (accepts(port))
                    return true;
                QThread::msleep(100);
            }
            m_process.kill();
            m_process.waitForFinished(3000);
            *why = QStringLiteral("vsftpd did not listen: ") + QString::fromLocal8Bit(m_process.readAll());
        }
        return false;
    }
    ~Vsftpd()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }

    quint16 port = 0;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

// The scripted misbehaving server; see rogue_ftpd.py for the modes.
class RogueFtpd
{
public:
    bool start(const QString &mode, const QString &root, const QString &dropFile = {})
    {
        QStringList args {QStringLiteral(UPDATE_TEST_DIR "/rogue_ftpd.py"), mode, root};
        if (!dropFile.isEmpty())
            args << dropFile;
        m_process.start(QStringLiteral("/usr/bin/python3"), args);
        if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(10000))
            return false;
        port = quint16(m_process.readLine().trimmed().toUInt());
        return port != 0;
    }
    // Every command the server received so far.
    QStringList commands()
    {
        m_process.waitForReadyRead(100);
        m_heard += QString::fromUtf8(m_process.readAllStandardOutput());
        QStringList out;
        for (const QString &line : m_heard.split(u'\n'))
            if (line.startsWith(u"CMD "))
                out << line.mid(4);
        return out;
    }
    ~RogueFtpd()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }

    quint16 port = 0;

private:
    QProcess m_process;
    QString m_heard;
};

// The resident memory of this process in KiB.
inline qint64 residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace testservers
