/*
 * Sends an HTML error report by SMTP through libcurl. buildMessage assembles the headers and the
 * base64 body in memory, and SendMesaj hands those bytes to libcurl through readPayload, which
 * feeds them out in chunks as the transfer asks for them. readErrorMailSettings supplies the host,
 * port, account and recipients from the settings file. splitRecipients decides which addresses are
 * accepted, and isOnThisMachine decides whether TLS may be skipped.
 */
#include "messages/TMailSend.h"

#include "core/Settings.h"

#include <QDateTime>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <curl/curl.h>
#include <mutex>

namespace {

bool plainAddress(const QString &a)
{
    static const QRegularExpression re(QStringLiteral("^[^\\s<>\"@,;]+@[^\\s<>\"@,;]+$"));
    return re.match(a).hasMatch();
}

// RFC 2047 encoded word when the text is not plain ASCII; line breaks dropped.
QByteArray headerText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool ascii = true;
    for (QChar c : t)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    // Only printable ASCII goes out as is. For example, "Hata Kaydı" contains a non-ASCII letter,
    // so it becomes one UTF-8 base64 encoded word.
    if (ascii)
        return t.toLatin1();
    return "=?UTF-8?B?" + t.toUtf8().toBase64() + "?=";
}

struct Upload
{
    QByteArray data;
    qsizetype pos = 0;
};

// This is libcurl's read callback. It copies at most size*nitems bytes, starting where the last
// call stopped; returning 0 tells libcurl the message is finished.
size_t readPayload(char *buffer, size_t size, size_t nitems, void *user)
{
    auto *u = static_cast<Upload *>(user);
    const qsizetype room = qsizetype(size * nitems);
    const qsizetype n = qMin(room, u->data.size() - u->pos);
    if (n <= 0)
        return 0;
    memcpy(buffer, u->data.constData() + u->pos, size_t(n));
    u->pos += n;
    return size_t(n);
}

} // namespace

ErrorMailSettings readErrorMailSettings()
{
    const QString file = QString::fromUtf16(kAyarlarIni);
    const QString section = QStringLiteral("Hata");
    ErrorMailSettings s;
    s.host = ReadIni(file, section, QStringLiteral("SmtpHost"), QStringLiteral("smtp.dorvin.com.tr")).trimmed();
    bool ok = false;
    const int port = ReadIni(file, section, QStringLiteral("SmtpPort"), QStringLiteral("587")).trimmed().toInt(&ok);
    // A value that is not a number or lies outside 1..65535, such as "70000", falls back to 587.
    s.port = ok && port > 0 && port < 65536 ? port : 587;
    s.account = ReadIni(file, section, QStringLiteral("Hesap"), QStringLiteral("hata@dorvin.com.tr")).trimmed();
    s.recipients = ReadIni(file, section, QStringLiteral("Alici"), QStringLiteral("hata@dorvin.com.tr")).trimmed();
    return s;
}

TMailSend::TMailSend(
    const QString &host, const QString &displayName, const QString &password, const QString &account, int port)
    : m_host(host.trimmed())
    , m_displayName(displayName)
    , m_password(password)
    , m_account(account.trimmed())
    , m_port(port)
{}

bool TMailSend::isOnThisMachine(const QString &host)
{
    QString h = host.trimmed();
    // Strips the brackets of an IPv6 literal such as "[::1]".
    if (h.startsWith(u'[') && h.endsWith(u']'))
        h = h.mid(1, h.size() - 2);
    if (h.compare(u"localhost", Qt::CaseInsensitive) == 0 || h.compare(u"localhost.", Qt::CaseInsensitive) == 0)
        return true;
    // Only literal addresses: a name is never taken for local by its look.
    QHostAddress address;
    // Host names fail to parse here, so they count as remote and get TLS.
    if (!address.setAddress(h))
        return false;
    if (address.isLoopback())
        return true;
    const QList<QHostAddress> local = QNetworkInterface::allAddresses();
    // Compares the host with every address of every local interface.
    return std::any_of(local.cbegin(), local.cend(), [&](const QHostAddress &a) { return a.isEqual(address); });
}

QStringList TMailSend::splitRecipients(const QString &recipients)
{
    static const QRegularExpression sep(QStringLiteral("[,;]"));
    QStringList out;
    for (QString a : recipients.split(sep, Qt::SkipEmptyParts)) {
        a = a.trimmed();
        if (a.isEmpty())
            continue;
        // One malformed entry rejects the whole list. "a@x; b@y," gives two addresses; "a@x, bob"
        // gives none, and SendMesaj then sends nothing.
        if (!plainAddress(a))
            return {};
        out << a;
    }
    return out;
}

QByteArray TMailSend::buildMessage(
    const QStringList &recipients, const QString &subject, const QStringList &lines) const
{
    const QByteArray crlf = "\r\n";
    // The account's domain becomes the domain of the Message-ID; an account without @ gives
    // "localhost".
    const QString domain = m_account.section(QLatin1Char('@'), 1);
    QByteArray m;
    m += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + crlf;
    m += "From: " + headerText(m_displayName) + " <" + m_account.toLatin1() + ">" + crlf;
    m += "To: " + recipients.join(QStringLiteral(", ")).toLatin1() + crlf;
    m += "Subject: " + headerText(subject) + crlf;
    m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@"
        + (domain.isEmpty() ? QByteArray("localhost") : domain.toLatin1()) + ">" + crlf;
    m += "MIME-Version: 1.0" + crlf;
    m += "Content-Type: text/html; charset=UTF-8" + crlf;
    m += "Content-Transfer-Encoding: base64" + crlf;
    m += crlf;
    // Body lines are joined with CRLF, and the base64 text is then cut into lines of 76 characters
    // as MIME requires. For example, a 200-character encoding gives lines of 76, 76 and 48.
    const QByteArray body = lines.join(QStringLiteral("\r\n")).toUtf8().toBase64();
    for (qsizetype i = 0; i < body.size(); i += 76)
        m += body.mid(i, 76) + crlf;
    return m;
}

bool TMailSend::SendMesaj(const QString &recipients, const QString &subject, const QStringList &lines)
{
    try {
        const QStringList to = splitRecipients(recipients);
        if (to.isEmpty() || m_host.isEmpty() || !plainAddress(m_account))
            return false;
        static std::once_flag once;
        // curl_global_init must run once before any easy handle is created and is not thread-safe,
        // so call_once guards it.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

        CURL *curl = curl_easy_init();
        if (!curl)
            return false;
        Upload upload {buildMessage(to, subject, lines)};
        // toAce turns an internationalised host name into its ASCII form for the URL.
        const QByteArray url = "smtp://" + QUrl::toAce(m_host) + ":" + QByteArray::number(m_port);
        const QByteArray from = "<" + m_account.toUtf8() + ">";
        const QByteArray user = m_account.toUtf8();
        const QByteArray pass = m_password.toUtf8();
        curl_slist *rcpt = nullptr;
        for (const QString &a : to)
            rcpt = curl_slist_append(rcpt, QByteArray("<" + a.toUtf8() + ">").constData());

        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        // The password never crosses the network in clear: TLS is required
        // except for a server on this machine.
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(isOnThisMachine(m_host) ? CURLUSESSL_TRY : CURLUSESSL_ALL));
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, pass.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readPayload);
        // upload lives in this stack frame until curl_easy_perform returns, which covers every
        // readPayload call.
        curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        // Tells libcurl not to use signals for its timeouts, which libcurl requires when several
        // threads may use it.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // Connecting gets at most 15 seconds. setTimeout(10) gives 10 for connecting and 10 in
        // total; setTimeout(60) gives 15 and 60.
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(qMin(m_timeout, 15)));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(m_timeout));
        const CURLcode rc = curl_easy_perform(curl);
        curl_slist_free_all(rcpt);
        curl_easy_cleanup(curl);
        // Only a fully accepted transfer counts; any libcurl error code gives false.
        return rc == CURLE_OK;
    } catch (...) {
        return false;
    }
}
