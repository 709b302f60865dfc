#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <atomic>
#include <functional>

// Downloads files from an FTP server through libcurl, on a worker thread:
// passive mode, binary transfers, explicit TLS on the control and the data
// connections (required unless plainAllowed), each data connection resuming
// the control connection's TLS session. One client keeps its control
// connection between transfers. Every transfer has a deadline and a size
// limit, and the server's replies are limited too. A failure throws
// UpdateError with the user's text, a cancel UpdateCancelled.
class FtpClient
{
public:
    struct Options
    {
        QString host;
        quint16 port = 21;
        QString user;
        QString password;
        // The deadline of a small transfer (connecting, logging in and the
        // description), and how long a transfer may stall.
        int timeoutMs = 20000;
        // Goes on in plain text when the server offers no TLS.
        bool plainAllowed = false;
        // PEM certificates to trust instead of the system's (a private CA).
        QString caFile;
    };

    FtpClient(Options options, const std::atomic_bool *cancel);
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    // Streams `path` (relative to the login folder) to sink chunk by chunk.
    // More than maxBytes is refused. The transfer ends by `deadline` at the
    // latest, and by the options' deadline plus the time maxBytes take at a
    // slow line's rate.
    void retrieve(const QString &path, qint64 maxBytes, const std::function<void(const QByteArray &)> &sink,
        QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

    // The slowest rate a transfer is granted time for, bytes per second.
    static constexpr qint64 kSlowLineRate = 16 * 1024;
    // All the server's replies during one transfer together.
    static constexpr qint64 kMaxReplyBytes = 64 * 1024;

    struct Transfer;

private:
    Options m_options;
    const std::atomic_bool *m_cancel;
    void *m_curl = nullptr;
};
