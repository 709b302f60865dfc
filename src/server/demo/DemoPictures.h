#pragma once

#include "server/demo/DemoCatalogue.h"

#include <QByteArray>
#include <QColor>
#include <QString>

// Pictures of the demo world, drawn with QPainter on QImage: product
// silhouettes with the stock code, banners and message pictures. Text is drawn
// with a small built-in pixel font, so pictures are the same on every machine
// and need no font database (they may be drawn on a worker thread).
namespace Demo {

enum class ImageFormat { Png, Jpeg };

// A 160 x 120 picture of the product's kind with its brand and stock code.
QByteArray productPicture(const Product &p, ImageFormat format);
// A banner: coloured background, a drawn part and two lines of text.
QByteArray bannerPicture(int width, int height, const QString &title, const QString &subtitle, int hue, Shape shape);
// A notice picture (PNG) with a title and up to three text lines.
QByteArray messagePicture(const QString &title, const QStringList &lines, int hue);
// The card-payment announcement picture (PNG).
QByteArray posPicture();

} // namespace Demo
