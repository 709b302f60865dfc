/*
 * Downloads one file per retrieve call over FTP through a libcurl easy handle that the client
 * creates once and reuses. Each call fills a Transfer on the stack and passes its address to three
 * libcurl callbacks. onData counts bytes and feeds the caller's sink, onReply bounds and keeps the
 * server's reply lines, and onProgress polls the cancel flag. After curl_easy_perform returns,
 * retrieve throws in a fixed order: the sink's own exception first, then the cancellation, then a
 * callback's refusal, then failure's message for the libcurl code.
 */
#include "update/FtpClient.h"

#include "update/UpdateManifest.h"
#include "update/Updater.h"

#include <QUrl>

#include <curl/curl.h>

#include <exception>
#include <mutex>

// What the callbacks of one transfer share with retrieve().
struct FtpClient::Transfer
{
    const std::atomic_bool *cancel = nullptr;
    const std::function<void(const QByteArray &)> *sink = nullptr;
    QString path;
    qint64 maxBytes = 0;
    qint64 received = 0;
    qint64 replyBytes = 0;
    QByteArray lastReply; // the server's last reply line, shortened
    QString refusal; // why a callback stopped the transfer
    std::exception_ptr error; // what the sink threw
};

namespace {

using Transfer = FtpClient::Transfer;

size_t onData(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const size_t n = size * count;
    t->received += qint64(n);
    // Checked before the sink runs, so the chunk that crosses maxBytes is never handed on.
    // Returning 0, less than n, makes libcurl stop the transfer with an error.
    if (t->received > t->maxBytes) {
        t->refusal = QStringLiteral("Dosya beklenenden büyük: ") + t->path;
        return 0;
    }
    // An exception must not unwind through libcurl's C code, so it is stored here and rethrown by
    // retrieve once curl_easy_perform has returned.
    try {
        (*t->sink)(QByteArray(data, qsizetype(n)));
    } catch (...) {
        t->error = std::current_exception();
        return 0;
    }
    return n;
}

// libcurl hands every reply line of the control connection here.
size_t onReply(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const size_t n = size * count;
    // The count covers every reply line of one retrieve call, since each call starts with a fresh
    // Transfer.
    t->replyBytes += qint64(n);
    if (t->replyBytes > FtpClient::kMaxReplyBytes) {
        t->refusal = QStringLiteral("Güncelleme sunucusunun yanıtı çok uzun; bağlantı kesildi.");
        return 0;
    }
    // Only the first 200 bytes of the latest line are kept, for error messages.
    t->lastReply = QByteArray(data, qsizetype(qMin<size_t>(n, 200))).trimmed();
    return n;
}

int onProgress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *t = static_cast<Transfer *>(user);
    // A nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK.
    return t->cancel && *t->cancel ? 1 : 0;
}

QString serverSaid(const Transfer &t)
{
    return t.lastReply.isEmpty() ? QString() : QStringLiteral(" (") + QString::fromUtf8(t.lastReply) + u')';
}

// The user's text for a failed transfer.
UpdateError failure(CURLcode rc, const Transfer &t, const char *detail, const FtpClient::Options &o)
{
    // libcurl's error buffer usually says more than the generic text for rc; the generic text is
    // used only when the buffer stayed empty.
    const QString why = QString::fromUtf8(detail[0] ? detail : curl_easy_strerror(rc));
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return UpdateError(QStringLiteral("Güncelleme sunucusuna bağlanılamadı: %1 (%2)").arg(o.host, why));
    case CURLE_USE_SSL_FAILED:
        return UpdateError(QStringLiteral("Güncelleme sunucusu güvenli bağlantıyı (TLS) kabul etmedi; kullanıcı adı "
                                          "ve şifre gönderilmedi.")
            + serverSaid(t));
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return UpdateError(QStringLiteral("Güncelleme sunucusuyla güvenli bağlantı kurulamadı: ") + why);
    case CURLE_LOGIN_DENIED:
        return UpdateError(QStringLiteral("Güncelleme sunucusuna giriş yapılamadı.") + serverSaid(t));
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return UpdateError(QStringLiteral("Dosya güncelleme sunucusunda bulunamadı: ") + t.path + serverSaid(t));
    case CURLE_FILESIZE_EXCEEDED:
        return UpdateError(QStringLiteral("Dosya beklenenden büyük: ") + t.path);
    case CURLE_OPERATION_TIMEDOUT:
        return UpdateError(QStringLiteral("Güncelleme sunucusu zamanında yanıt vermedi; bağlantı kesildi: ") + t.path);
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_FTP_ACCEPT_FAILED:
        return UpdateError(QStringLiteral("Güncelleme sunucusu bağlantıyı kesti: %1 (%2)").arg(t.path, why));
    default:
        return UpdateError(QStringLiteral("Dosya alınamadı: %1 (%2)").arg(t.path, why) + serverSaid(t));
    }
}

QByteArray urlOf(const FtpClient::Options &o, const QString &path)
{
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(o.host);
    url.setPort(o.port);
    url.setPath(u'/' + path);
    return url.toEncoded();
}

} // namespace

FtpClient::FtpClient(Options options, const std::atomic_bool *cancel)
    : m_options(std::move(options))
    , m_cancel(cancel)
{
    // curl_global_init must not run concurrently with other libcurl calls, so call_once runs it
    // once per process before the first handle is made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_curl = curl_easy_init();
    if (!m_curl)
        throw UpdateError(QStringLiteral("Güncelleme bağlantısı hazırlanamadı."));
}

FtpClient::~FtpClient()
{
    curl_easy_cleanup(static_cast<CURL *>(m_curl));
}

void FtpClient::retrieve(
    const QString &path, qint64 maxBytes, const std::function<void(const QByteArray &)> &sink, QDeadlineTimer deadline)
{
    if (m_cancel && *m_cancel)
        throw UpdateCancelled(QStringLiteral("Güncelleme iptal edildi."));
    CURL *curl = static_cast<CURL *>(m_curl);
    Transfer t;
    t.cancel = m_cancel;
    t.sink = &sink;
    t.path = path;
    t.maxBytes = maxBytes;

    constexpr qint64 kLongest = 6 * 3600 * 1000;
    // Example with the default 20000 ms and maxBytes of 8 MiB: 8388608 / 16384 = 512 s, so own is
    // 20000 + 512000 = 532000 ms. The size share and the sum are each capped at six hours. A
    // finite deadline lowers this to its remaining time, but never below 1 ms.
    const qint64 own = qMin(kLongest, qint64(m_options.timeoutMs) + qMin(kLongest, maxBytes / kSlowLineRate * 1000));
    const qint64 left = deadline.isForever() ? own : qMin(own, qMax<qint64>(1, deadline.remainingTime()));
    // With the default 20000 ms this is 20 s. It is how long the server may take to answer a
    // command, and how long data may stay below 1 byte per second.
    const long stallSeconds = long(qMax(1, m_options.timeoutMs / 1000));
    const QByteArray url = urlOf(m_options, path);
    const QByteArray user = m_options.user.toUtf8();
    const QByteArray password = m_options.password.toUtf8();
    const QByteArray caFile = m_options.caFile.toLocal8Bit();
    char detail[CURL_ERROR_SIZE] = {};

    // Every option is set again on each call because the reused handle keeps the options of the
    // previous transfer.
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
#if LIBCURL_VERSION_NUM >= 0x075500
    // Restricts the handle to FTP, using the string option where libcurl provides it and the
    // bitmask otherwise.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, long(CURLPROTO_FTP));
#endif
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    // With CURLUSESSL_ALL a server that refuses TLS ends the transfer with CURLE_USE_SSL_FAILED
    // before the user and password are sent. CURLUSESSL_TRY goes on in plain text instead.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(m_options.plainAllowed ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    curl_easy_setopt(curl, CURLOPT_SSL_SESSIONID_CACHE, 1L);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    // Passive; the data connection goes to the control connection's server,
    // whatever address the reply names.
    curl_easy_setopt(curl, CURLOPT_FTPPORT, static_cast<char *>(nullptr));
    curl_easy_setopt(curl, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(qMin<qint64>(m_options.timeoutMs, left)));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, stallSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(left));
    // Together with LOW_SPEED_TIME, a transfer that stays below 1 byte per second for stallSeconds
    // is aborted as timed out.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    // Lets libcurl refuse early, with CURLE_FILESIZE_EXCEEDED, a file whose announced size is too
    // large. onData still enforces the limit when no size is announced.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &onReply);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);

    const CURLcode rc = curl_easy_perform(curl);
    // detail lives in this stack frame, so the handle must not keep pointing at it after this
    // call.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, static_cast<char *>(nullptr));
    if (t.error)
        std::rethrow_exception(t.error);
    if (rc == CURLE_OK)
        return;
    // Only an abort with the flag actually set counts as a cancel.
    if (rc == CURLE_ABORTED_BY_CALLBACK && m_cancel && *m_cancel)
        throw UpdateCancelled(QStringLiteral("Güncelleme iptal edildi."));
    // A refusal from onData or onReply replaces libcurl's generic write error with the reason it
    // recorded.
    if (!t.refusal.isEmpty())
        throw UpdateError(t.refusal);
    throw failure(rc, t, detail, m_options);
}
