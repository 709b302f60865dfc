#include "core/AddressPolicy.h"

namespace AddressPolicy {

bool allowed(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return !url.host().isEmpty();
    return scheme == u"qrc";
}

QUrl fromSetting(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QUrl url(t, QUrl::StrictMode);
    // a bare host and path: a web address; a plain path is never a file address
    if (url.scheme().isEmpty() && !t.startsWith(u'/') && !t.startsWith(u'.') && !t.startsWith(u'\\'))
        url = QUrl(QStringLiteral("https://") + t, QUrl::StrictMode);
    return url;
}

QString refusal(const QUrl &url)
{
    return QStringLiteral("Bu adres açılmaz (yalnız http ve https adresleri açılır): ")
        + url.toDisplayString(QUrl::RemovePassword);
}

} // namespace AddressPolicy
