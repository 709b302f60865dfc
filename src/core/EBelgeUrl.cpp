/*
 * Builds viewer links on a base site whose built-in default comes from a macro that the build may
 * define instead.
 */
#include "core/EBelgeUrl.h"

#ifndef BAYI_EBELGE_SITE
#define BAYI_EBELGE_SITE "https://ebelge.norsel.com.tr"
#endif

QString DefaultEBelgeSite()
{
    return QStringLiteral(BAYI_EBELGE_SITE);
}

QUrl EBelgeUrl(const QString &site, const QString &musteriId, const QString &uuid, const QString &tip)
{
    QUrl url(site.trimmed());
    QString path = url.path();
    // Trailing slashes are removed so "site/" and "site" both give one "/home/index" without "//".
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QStringLiteral("/home/index"));
    // Replaces any query the site carried. Each value is percent-encoded first, so an '&' or '='
    // inside an id cannot split the query.
    url.setQuery(
        QStringLiteral("MusteriId=%1&uuid=%2&Tip=%3")
            .arg(QString::fromLatin1(QUrl::toPercentEncoding(musteriId)),
                QString::fromLatin1(QUrl::toPercentEncoding(uuid)), QString::fromLatin1(QUrl::toPercentEncoding(tip))));
    return url;
}
