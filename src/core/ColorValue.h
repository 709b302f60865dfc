#pragma once

// Windows colour values ($BBGGRR) as QColor, for the widget layers (QtGui).
#include "core/TProperties.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

// clHighlight resolves to the palette's highlight colour when a GUI
// application runs, else to kDefaultHighlightBgr.
inline QColor ToQColor(int bgr)
{
    if (bgr == clHighlight && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::Highlight);
    return QColor(QRgb(0xFF000000u | BgrToRgb(bgr)));
}
