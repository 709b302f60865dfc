/*
 * Loads the program's SVG icons from the compiled-in resources, registering them once before any
 * lookup. bayiIcon() keeps one QIcon per name for reuse, while bayiPixmap() renders a new pixmap
 * at the screen's pixel ratio on each call.
 */
#include "widgets/Icons.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

// Q_INIT_RESOURCE may not be used inside a namespace.
static void initResourcesOnce()
{
    // A function-local static initialiser runs once, even with several first callers.
    static const bool done = [] {
        Q_INIT_RESOURCE(widgets_icons);
        return true;
    }();
    (void)done;
}

void initBayiIconResources()
{
    initResourcesOnce();
}

QIcon bayiIcon(const QString &name)
{
    initResourcesOnce();
    static QHash<QString, QIcon> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, QIcon(QStringLiteral(":/icons/%1.svg").arg(name)));
    return *it;
}

QPixmap bayiPixmap(const QString &name, const QSize &size)
{
    initResourcesOnce();
    const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // Sized in physical pixels: 32x32 at ratio 2 gives 64x64, drawn into the 32x32 logical rect.
    // An SVG that does not load leaves the pixmap transparent.
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(name));
    if (svg.isValid()) {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return pm;
}
