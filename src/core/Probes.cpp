/*
 * Provides two blocking reachability checks. UrlReachable makes one HTTP(S) request through
 * libcurl's easy interface after a one-time global initialisation. It asks caches not to answer,
 * bypasses proxies for loopback addresses, stops the transfer as soon as the body begins and
 * judges only the status code. PortReachable opens a TCP connection with QTcpSocket and drops it
 * at once.
 */
#include "core/Probes.h"

#include <QTcpSocket>

#include <curl/curl.h>

#include <mutex>

namespace {

// Keeps only the status: stop once the body starts.
size_t discardBody(char *, size_t, size_t, void *)
{
    // Returning fewer bytes than offered makes libcurl abort the transfer with a write error. The
    // status line and headers have already been received by then, so the response code stays
    // readable.
    return 0;
}

void initCurl()
{
    static std::once_flag once;
    // curl_global_init must run once before any easy handle is made. call_once guarantees this
    // even when probes start from several threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

bool UrlReachable(const QString &address, int timeoutMs)
{
    try {
        QString url = address.trimmed();
        const QString lower = url.toLower();
        if (!lower.contains(QLatin1String("https://")) && !lower.contains(QLatin1String("http://")))
            url.prepend(QLatin1String("http://"));

        initCurl();
        CURL *curl = curl_easy_init();
        if (!curl)
            return false;
        const QByteArray urlBytes = url.toUtf8();
        // The loopback never goes through a proxy, whatever the environment says.
        QByteArray noProxy = qgetenv("no_proxy");
        if (noProxy.isEmpty())
            noProxy = qgetenv("NO_PROXY");
        noProxy += noProxy.isEmpty() ? "localhost,127.0.0.1,::1" : ",localhost,127.0.0.1,::1";
        curl_slist *headers = nullptr;
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
        headers = curl_slist_append(headers, "Pragma: no-cache");

        curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "InetURL:/1.0");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_NOPROXY, noProxy.constData());
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        // Stops libcurl from using signals for its timeouts, as libcurl requires when it is called
        // from threads other than the main one.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeoutMs));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(timeoutMs));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discardBody);
        // Only http and https may be used, whatever scheme the address names.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");

        curl_easy_perform(curl); // ends with a write error once the body starts
        long status = 0;
        // The code stays 0 when no response arrived (a refused connection, a timeout or a bad
        // host), so those cases answer false.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        // Redirects are not followed, so a 302 counts as the answer itself. Any other code,
        // including 301, answers false.
        return status == 200 || status == 302;
    } catch (...) {
        return false;
    }
}

bool PortReachable(const QString &host, int port, int timeoutMs)
{
    try {
        // Blank hosts and ports outside 1..65535 answer false without any connection attempt.
        if (host.trimmed().isEmpty() || port <= 0 || port > 65535)
            return false;
        QTcpSocket socket;
        socket.connectToHost(host.trimmed(), quint16(port));
        const bool connected = socket.waitForConnected(timeoutMs);
        // abort() closes the socket at once, discarding pending data, so nothing is exchanged
        // beyond the handshake.
        socket.abort();
        return connected;
    } catch (...) {
        return false;
    }
}
