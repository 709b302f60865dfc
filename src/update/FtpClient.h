#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QSslSocket;
class QTcpSocket;

// A small blocking FTP client for a worker thread: passive mode, binary
// transfers, explicit TLS (AUTH TLS, data protected too) whenever the server
// offers it. Every wait is bounded by the timeout and checks `cancel`; a
// failure or a cancel throws UpdateError (UpdateCancelled for a cancel).
class FtpClient
{
public:
    struct Options
    {
        QString host;
        quint16 port = 21;
        QString user;
        QString password;
        int timeoutMs = 15000;
    };

    FtpClient(Options options, const std::atomic_bool *cancel);
    ~FtpClient();

    void open();
    void cwd(const QString &dir);
    // Streams a file to sink chunk by chunk.
    void retrieve(const QString &name, const std::function<void(const QByteArray &)> &sink);
    bool secure() const { return m_tls; }

private:
    int readReply(QString *text = nullptr);
    int command(const QByteArray &line, QString *text = nullptr);
    void expect(int code, int wanted, const QString &what, const QString &text);
    bool waitFor(const std::function<bool(int ms)> &wait);
    void checkCancel() const;

    Options m_options;
    const std::atomic_bool *m_cancel;
    std::unique_ptr<QSslSocket> m_ctrl;
    bool m_tls = false;
};
