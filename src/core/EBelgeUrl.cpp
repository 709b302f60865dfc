#include "core/EBelgeUrl.h"

QUrl EBelgeUrl(const QString &musteriId, const QString &uuid, const QString &tip)
{
    QUrl url(QStringLiteral("https://ebelge.dorvin.example.com/home/index"));
    url.setQuery(
        QStringLiteral("MusteriId=%1&uuid=%2&Tip=%3")
            .arg(QString::fromLatin1(QUrl::toPercentEncoding(musteriId)),
                QString::fromLatin1(QUrl::toPercentEncoding(uuid)), QString::fromLatin1(QUrl::toPercentEncoding(tip))));
    return url;
}
