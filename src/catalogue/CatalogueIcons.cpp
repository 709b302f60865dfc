/*
 * Paints the catalogue's badge icons: a 32-pixel coloured disc with a darker rim and a white
 * letter. Each colour and letter pair is painted once, then served from a function-static cache
 * keyed by colour name plus letter. The named functions only choose the colour and letter.
 */
#include "catalogue/CatalogueIcons.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>

QIcon badge(const QColor &colour, const QString &letter)
{
    static QHash<QString, QIcon> cache;
    const QString key = colour.name() + letter;
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(140));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    QFont f = p.font();
    f.setBold(true);
    // Text of two or more characters gets a smaller font so it fits the disc.
    f.setPixelSize(letter.size() > 1 ? 12 : 17);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, letter);
    p.end();
    return *cache.insert(key, QIcon(pm));
}

QIcon noteIcon()
{
    return badge(QColor(0xE0, 0xA0, 0x00), QStringLiteral("N"));
}
QIcon pictureFlagIcon()
{
    return badge(QColor(0x3B, 0x7D, 0xD8), QStringLiteral("R"));
}
QIcon complementIcon()
{
    return badge(QColor(0x8E, 0x44, 0xAD), QStringLiteral("T"));
}
QIcon factoryIcon()
{
    return badge(QColor(0x5D, 0x6D, 0x7E), QStringLiteral("F"));
}
QIcon equivalentIcon(int code, bool separate)
{
    // Green unless separate is set and the code is other than 1, so code 2 with separate set gives
    // red.
    if (!separate || code == 1)
        return badge(QColor(0x27, 0xAE, 0x60), QStringLiteral("M"));
    return badge(QColor(0xC0, 0x39, 0x2B), QStringLiteral("M"));
}
QIcon campaignIcon(int code)
{
    // Code 1 gives an orange N, and every other code gives the darker "%" badge.
    return code == 1 ? badge(QColor(0xE6, 0x7E, 0x22), QStringLiteral("N"))
                     : badge(QColor(0xD3, 0x54, 0x00), QStringLiteral("%"));
}
