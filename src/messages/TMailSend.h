#pragma once

#include <QString>
#include <QStringList>

// Where error reports are mailed: Ayarlar.ini section [Hata]
//   SmtpHost  mail server (default smtp.dorvin.com.tr)
//   SmtpPort  submission port (default 587)
//   Hesap     sending account, also the SMTP user name (default hata@dorvin.com.tr)
//   Alici     recipients, comma-separated (default hata@dorvin.com.tr)
// The account's password is TProperties::EmailPass.
struct ErrorMailSettings
{
    QString host;
    int port = 587;
    QString account;
    QString recipients;
};

ErrorMailSettings readErrorMailSettings();

// One HTML mail over SMTP (libcurl): STARTTLS when the server offers it,
// AUTH with the account and password when the server asks for it. Headers and
// body are UTF-8 (RFC 2047 encoded words in the headers, base64 body).
class TMailSend
{
public:
    TMailSend(const QString &host, const QString &displayName, const QString &password, const QString &account,
        int port = 587);

    // Seconds for the whole exchange (default 60; connecting: at most 15).
    void setTimeout(int seconds) { m_timeout = seconds; }

    // recipients: comma- or semicolon-separated addresses. True when the
    // server accepted the mail; false on any error. Never throws, reports nothing.
    bool SendMesaj(const QString &recipients, const QString &subject, const QStringList &lines);

    // The message as sent (headers and body, CRLF line ends).
    QByteArray buildMessage(const QStringList &recipients, const QString &subject, const QStringList &lines) const;
    // True for a server on this machine, the only one that may be reached
    // without TLS: "localhost", a loopback address or an address of one of
    // this machine's interfaces, written as an address. No name is resolved.
    static bool isOnThisMachine(const QString &host);
    // Addresses of a recipient list; empty when any of them is not a plain address.
    static QStringList splitRecipients(const QString &recipients);

private:
    QString m_host;
    QString m_displayName;
    QString m_password;
    QString m_account;
    int m_port = 587;
    int m_timeout = 60;
};
