/*
 * Draws the demo's pictures with QPainter and returns them as encoded image bytes: product
 * thumbnails, banners, message cards and a POS card icon. Every picture combines a flat or
 * gradient background, one part drawing from drawShape, and text from a built-in 5 x 7 pixel font,
 * and ends in encode, which gives JPEG or PNG bytes. drawPixelText maps each character through
 * compose to a base glyph and a mark, looks the glyph up with glyphOf, and paints each lit pixel
 * as a scale x scale square. Text needs no system fonts, and a character without a glyph leaves a
 * blank cell of the same width.
 */
#include "server/demo/DemoPictures.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace Demo {
namespace {

// 5 x 7 pixel font: each glyph is seven rows, bit 4 = left column.
struct Glyph
{
    // The character this glyph draws. The table holds only upper-case Latin letters, digits and a
    // few punctuation marks, and lookup matches this value exactly.
    char16_t ch;
    // Rows run from top to bottom and only the low five bits of each row are used.
    uint8_t rows[7];
};

// Searched linearly by glyphOf. Any character not listed here, the space included, draws nothing
// but still takes a full cell.
constexpr Glyph Font[] = {
    {u'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {u'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {u'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {u'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {u'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {u'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {u'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {u'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {u'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {u'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {u'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {u'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {u'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {u'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {u'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {u'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {u'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {u'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {u'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {u'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {u'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {u'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {u'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {u'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {u'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {u'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {u'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {u'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {u'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {u'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {u'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {u'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {u'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {u'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {u'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {u'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {u'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {u'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {u',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {u'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {u'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
    {u'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {u':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {u'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {u'\'', {0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}},
    {u'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {u')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {u'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
};

// Returns a pointer into the static table, so the pointer stays valid for the whole program, or
// nullptr when no glyph matches. Lower-case letters only arrive here after compose has turned them
// into upper case.
const Glyph *glyphOf(char16_t c)
{
    for (const Glyph &g : Font) {
        if (g.ch == c)
            return &g;
    }
    return nullptr;
}

// Turkish letters: the base glyph with a mark above (Ğ, İ, Ö, Ü) or below (Ç, Ş).
struct Composed
{
    char16_t base;
    int mark; // 0 none, 1 dot above, 2 two dots above, 3 breve above, 4 cedilla below
};

Composed compose(char16_t c)
{
    switch (c) {
    case u'Ç':
    case u'ç':
        return {u'C', 4};
    case u'Ş':
    case u'ş':
        return {u'S', 4};
    case u'Ğ':
    case u'ğ':
        return {u'G', 3};
    case u'İ':
        return {u'I', 1};
    case u'ı':
        return {u'I', 0};
    case u'i':
        return {u'I', 1};
    case u'Ö':
    case u'ö':
        return {u'O', 2};
    case u'Ü':
    case u'ü':
        return {u'U', 2};
    default:
        break;
    }
    // ASCII lower case shifts down by 32 to upper case, for example 'g' (0x67) becomes 'G' (0x47).
    // Every other character passes through unchanged and draws only if the table has it.
    if (c >= u'a' && c <= u'z')
        return {char16_t(c - 32), 0};
    return {c, 0};
}

// Width in pixels of text drawn with drawPixelText at the given scale.
int pixelTextWidth(const QString &text, int scale)
{
    // Each character advances 6 * scale pixels, five for the glyph and one for the gap, and the
    // trailing gap is dropped. For example "AB12" at scale 1 gives 4 * 6 - 1 = 23. The count is in
    // UTF-16 units and marks add no width. Empty text gives -scale.
    return int(text.size()) * 6 * scale - scale;
}

void drawPixelText(QPainter &p, int x, int y, const QString &text, int scale, const QColor &color)
{
    // save and restore leave the caller's pen, brush and antialiasing setting as they were before
    // the call.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Antialiasing is turned off so the squares meet edge to edge without blurred seams.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const QChar qc : text) {
        const Composed c = compose(qc.unicode());
        if (const Glyph *g = glyphOf(c.base)) {
            for (int row = 0; row < 7; ++row) {
                for (int col = 0; col < 5; ++col) {
                    // Column 0 tests bit 4 (0x10), the left pixel, and column 4 tests bit 0.
                    if (g->rows[row] & (0x10 >> col))
                        p.drawRect(x + col * scale, y + row * scale, scale, scale);
                }
            }
        }
        // Marks sit outside the glyph's seven rows. Dots go two pixel-rows above the top, the
        // breve reaches three rows above, and the cedilla fills rows 7 and 8 below. Callers must
        // leave up to 3 * scale pixels above y and 2 * scale below the glyph.
        switch (c.mark) {
        case 1:
            p.drawRect(x + 2 * scale, y - 2 * scale, scale, scale);
            break;
        case 2:
            p.drawRect(x + 1 * scale, y - 2 * scale, scale, scale);
            p.drawRect(x + 3 * scale, y - 2 * scale, scale, scale);
            break;
        case 3:
            p.drawRect(x + 1 * scale, y - 3 * scale, scale, scale);
            p.drawRect(x + 2 * scale, y - 2 * scale, scale, scale);
            p.drawRect(x + 3 * scale, y - 3 * scale, scale, scale);
            break;
        case 4:
            p.drawRect(x + 2 * scale, y + 7 * scale, scale, scale);
            p.drawRect(x + 1 * scale, y + 8 * scale, scale, scale);
            break;
        default:
            break;
        }
        // The pen moves on even when no glyph was found, so unknown characters and spaces keep the
        // spacing that pixelTextWidth assumed.
        x += 6 * scale;
    }
    p.restore();
}

QColor groupColour(int group)
{
    // Twelve hues, so group 12 takes the same colour as group 0. Saturation and value are fixed,
    // so only the hue tells groups apart.
    static const int hues[] = {0, 210, 30, 120, 50, 270, 190, 60, 300, 15, 240, 90};
    return QColor::fromHsv(hues[group % 12], 170, 190);
}

QByteArray encode(const QImage &img, ImageFormat format)
{
    // QBuffer writes straight into bytes, which is returned once the image is saved. JPEG is first
    // converted to RGB32 because the format has no alpha channel, and it is saved at quality 80.
    // PNG keeps the image's own format, transparency included.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == ImageFormat::Jpeg)
        img.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 80);
    else
        img.save(&buffer, "PNG");
    return bytes;
}

QBrush metal(const QRectF &r)
{
    // Diagonal gradient from light at the top left to dark at the bottom right of the given
    // rectangle. Callers pass the whole drawing area or a smaller one to shade inner parts.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(225, 228, 232));
    g.setColorAt(0.5, QColor(150, 156, 164));
    g.setColorAt(1, QColor(95, 100, 108));
    return QBrush(g);
}

// A simple drawing of a part of the given kind inside `r`.
void drawShape(QPainter &p, Shape shape, const QRectF &r, const QColor &accent)
{
    // Sizes are mostly fractions of r's width and height, measured from its centre, while m, the
    // shorter side, sizes round parts. Some sizes are fixed pixels and do not scale with r. The
    // painter's pen and brush are left as the last case set them, so callers must set their own
    // state afterwards.
    const QPointF c = r.center();
    const double w = r.width(), h = r.height();
    const double m = std::min(w, h);
    // Default outline and metal fill. Each case overrides them as needed.
    p.setPen(QPen(QColor(45, 48, 52), 1.6));
    p.setBrush(metal(r));
    QPainterPath path;
    switch (shape) {
    case Shape::Pad:
        p.drawRoundedRect(QRectF(c.x() - w * 0.42, c.y() - h * 0.30, w * 0.84, h * 0.45), 10, 10);
        p.setBrush(QColor(60, 60, 64));
        p.drawRoundedRect(QRectF(c.x() - w * 0.36, c.y() - h * 0.05, w * 0.72, h * 0.32), 14, 14);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(c.x() - w * 0.3, c.y() - h * 0.18), 4, 4);
        p.drawEllipse(QPointF(c.x() + w * 0.3, c.y() - h * 0.18), 4, 4);
        break;
    case Shape::Disc:
    case Shape::Drum:
    case Shape::Clutch:
        p.drawEllipse(c, m * 0.46, m * 0.46);
        // The clutch's inner face is a dark brown. Disc and drum use a second metal gradient over
        // r shrunk by 20 px on every side, which gives a shaded hub.
        p.setBrush(shape == Shape::Clutch ? QBrush(QColor(70, 60, 50)) : metal(r.adjusted(20, 20, -20, -20)));
        // The drum gets a wide inner ring of 0.36 m, while disc and clutch get a small hub of 0.22
        // m.
        p.drawEllipse(c, m * (shape == Shape::Drum ? 0.36 : 0.22), m * (shape == Shape::Drum ? 0.36 : 0.22));
        p.setBrush(Qt::white);
        // Five white bolt holes spaced evenly, 72 degrees apart, on a circle of radius 0.14 m.
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2 * M_PI / 5;
            p.drawEllipse(QPointF(c.x() + std::cos(a) * m * 0.14, c.y() + std::sin(a) * m * 0.14), 2.5, 2.5);
        }
        if (shape == Shape::Clutch) {
            p.setBrush(accent);
            for (int i = 0; i < 6; ++i) {
                // Six accent pads at 60 degree steps, turned by 0.3 rad so none sits exactly on
                // the horizontal axis.
                const double a = i * 2 * M_PI / 6 + 0.3;
                p.drawRect(QRectF(c.x() + std::cos(a) * m * 0.31 - 4, c.y() + std::sin(a) * m * 0.31 - 3, 8, 6));
            }
        }
        break;
    case Shape::Shock:
        p.drawRoundedRect(QRectF(c.x() - 9, c.y() - h * 0.05, 18, h * 0.45), 4, 4);
        p.drawRect(QRectF(c.x() - 3, c.y() - h * 0.42, 6, h * 0.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(c.x(), c.y() - h * 0.44), 6, 6);
        p.drawEllipse(QPointF(c.x(), c.y() + h * 0.44), 6, 6);
        break;
    case Shape::Spring: {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(accent.darker(140), 4));
        path.moveTo(c.x() - w * 0.2, c.y() - h * 0.4);
        // Zigzag spring: it starts at the top left, then draws eight segments, each 0.1 h lower,
        // swinging between +0.2 w and -0.2 w. It ends at the bottom left, 0.4 h below the centre.
        for (int i = 0; i < 8; ++i)
            path.lineTo(c.x() + ((i % 2) ? -w * 0.2 : w * 0.2), c.y() - h * 0.4 + (i + 1) * h * 0.1);
        p.drawPath(path);
        break;
    }
    case Shape::Arm:
        path.moveTo(c.x() - w * 0.4, c.y() - h * 0.2);
        path.lineTo(c.x() + w * 0.35, c.y() - h * 0.05);
        path.lineTo(c.x() - w * 0.1, c.y() + h * 0.3);
        path.closeSubpath();
        p.drawPath(path);
        p.setBrush(QColor(40, 40, 40));
        p.drawEllipse(QPointF(c.x() - w * 0.4, c.y() - h * 0.2), 7, 7);
        p.drawEllipse(QPointF(c.x() - w * 0.1, c.y() + h * 0.3), 7, 7);
        p.drawEllipse(QPointF(c.x() + w * 0.35, c.y() - h * 0.05), 5, 5);
        break;
    case Shape::Joint:
    case Shape::Cable:
        p.drawEllipse(QPointF(c.x() - w * 0.3, c.y()), m * 0.14, m * 0.14);
        p.drawRect(QRectF(c.x() - w * 0.2, c.y() - 4, w * 0.55, 8));
        p.setBrush(accent);
        p.drawRect(QRectF(c.x() + w * 0.3, c.y() - 6, w * 0.1, 12));
        break;
    case Shape::Belt:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(30, 30, 30), 7));
        p.drawRoundedRect(QRectF(c.x() - w * 0.38, c.y() - h * 0.3, w * 0.76, h * 0.6), m * 0.3, m * 0.3);
        p.setPen(QPen(QColor(45, 48, 52), 1.6));
        p.setBrush(metal(r));
        p.drawEllipse(QPointF(c.x() - w * 0.22, c.y()), m * 0.15, m * 0.15);
        p.drawEllipse(QPointF(c.x() + w * 0.22, c.y()), m * 0.1, m * 0.1);
        break;
    case Shape::Pump:
    case Shape::Motor:
    case Shape::Coil:
        p.drawRoundedRect(QRectF(c.x() - w * 0.32, c.y() - h * 0.25, w * 0.5, h * 0.5), 8, 8);
        p.drawEllipse(QPointF(c.x() + w * 0.25, c.y()), m * 0.2, m * 0.2);
        p.setBrush(accent);
        p.drawRect(QRectF(c.x() - w * 0.38, c.y() - h * 0.1, w * 0.06, h * 0.2));
        break;
    case Shape::FilterCyl:
        p.drawRoundedRect(QRectF(c.x() - w * 0.2, c.y() - h * 0.36, w * 0.4, h * 0.72), 8, 8);
        p.setBrush(accent);
        p.drawRect(QRectF(c.x() - w * 0.2, c.y() - h * 0.1, w * 0.4, h * 0.25));
        break;
    case Shape::FilterPanel:
    case Shape::Radiator:
        p.setBrush(shape == Shape::FilterPanel ? QBrush(QColor(240, 235, 210)) : metal(r));
        p.drawRect(QRectF(c.x() - w * 0.4, c.y() - h * 0.3, w * 0.8, h * 0.6));
        // Thirteen inner lines split the panel into fourteen equal strips, the pleats or fins.
        for (int i = 1; i < 14; ++i) {
            const double x = c.x() - w * 0.4 + i * w * 0.8 / 14;
            p.drawLine(QPointF(x, c.y() - h * 0.3), QPointF(x, c.y() + h * 0.3));
        }
        break;
    case Shape::Plug:
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(c.x() - 7, c.y() - h * 0.42, 14, h * 0.42), 5, 5);
        p.setBrush(metal(r));
        p.drawRect(QRectF(c.x() - 11, c.y(), 22, h * 0.12));
        p.drawRect(QRectF(c.x() - 6, c.y() + h * 0.12, 12, h * 0.22));
        break;
    case Shape::Sensor:
        p.drawRoundedRect(QRectF(c.x() - w * 0.35, c.y() - 8, w * 0.2, 16), 4, 4);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(20, 20, 20), 3));
        path.moveTo(c.x() - w * 0.15, c.y());
        path.cubicTo(c.x(), c.y() - h * 0.4, c.x() + w * 0.15, c.y() + h * 0.4, c.x() + w * 0.32, c.y());
        p.drawPath(path);
        p.setPen(QPen(QColor(45, 48, 52), 1.6));
        p.setBrush(accent);
        p.drawRect(QRectF(c.x() + w * 0.3, c.y() - 7, 14, 14));
        break;
    case Shape::Battery:
        p.setBrush(QColor(40, 40, 44));
        p.drawRect(QRectF(c.x() - w * 0.35, c.y() - h * 0.25, w * 0.7, h * 0.55));
        p.setBrush(accent);
        p.drawRect(QRectF(c.x() - w * 0.35, c.y() - h * 0.25, w * 0.7, h * 0.12));
        p.setBrush(metal(r));
        p.drawRect(QRectF(c.x() - w * 0.25, c.y() - h * 0.33, 10, 8));
        p.drawRect(QRectF(c.x() + w * 0.25 - 10, c.y() - h * 0.33, 10, 8));
        break;
    case Shape::Gear:
    case Shape::Fan: {
        // The outline alternates 2 * teeth points between the outer radius 0.44 m and an inner
        // radius, stepping pi / teeth radians each time. A gear's inner radius of 0.36 m gives
        // short teeth, while a fan's 0.12 m gives five deep blades.
        const int teeth = shape == Shape::Gear ? 14 : 5;
        for (int i = 0; i < teeth * 2; ++i) {
            const double a = i * M_PI / teeth;
            const double rr = (i % 2 == 0) ? m * 0.44 : m * (shape == Shape::Gear ? 0.36 : 0.12);
            const QPointF pt(c.x() + std::cos(a) * rr, c.y() + std::sin(a) * rr);
            if (i == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        path.closeSubpath();
        p.drawPath(path);
        p.setBrush(Qt::white);
        p.drawEllipse(c, m * 0.08, m * 0.08);
        break;
    }
    case Shape::Hose:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(25, 25, 25), 10, Qt::SolidLine, Qt::RoundCap));
        path.moveTo(c.x() - w * 0.4, c.y() + h * 0.2);
        path.cubicTo(
            c.x() - w * 0.1, c.y() - h * 0.5, c.x() + w * 0.1, c.y() + h * 0.5, c.x() + w * 0.4, c.y() - h * 0.2);
        p.drawPath(path);
        break;
    case Shape::Lamp:
    case Shape::Mirror:
        path.moveTo(c.x() - w * 0.4, c.y() - h * 0.2);
        path.quadTo(c.x(), c.y() - h * 0.45, c.x() + w * 0.4, c.y() - h * 0.15);
        path.lineTo(c.x() + w * 0.3, c.y() + h * 0.3);
        path.quadTo(c.x(), c.y() + h * 0.38, c.x() - w * 0.4, c.y() + h * 0.2);
        path.closeSubpath();
        p.setBrush(shape == Shape::Lamp ? QBrush(QColor(220, 230, 240)) : QBrush(QColor(30, 30, 34)));
        p.drawPath(path);
        p.setBrush(shape == Shape::Lamp ? QBrush(accent.lighter(140)) : metal(r));
        p.drawEllipse(QPointF(c.x() - w * 0.12, c.y()), m * 0.14, m * 0.14);
        if (shape == Shape::Lamp)
            p.drawEllipse(QPointF(c.x() + w * 0.16, c.y()), m * 0.1, m * 0.1);
        break;
    case Shape::Bulb:
        p.setBrush(QColor(250, 250, 225));
        p.drawEllipse(QPointF(c.x(), c.y() - h * 0.12), m * 0.22, m * 0.26);
        p.setBrush(metal(r));
        p.drawRect(QRectF(c.x() - 10, c.y() + h * 0.1, 20, h * 0.22));
        break;
    case Shape::Box:
        p.drawRect(QRectF(c.x() - w * 0.4, c.y() - h * 0.15, w * 0.8, h * 0.3));
        p.setBrush(accent);
        p.drawRect(QRectF(c.x() - w * 0.1, c.y() - h * 0.25, w * 0.2, h * 0.5));
        break;
    case Shape::Muffler:
        p.drawEllipse(QRectF(c.x() - w * 0.3, c.y() - h * 0.22, w * 0.6, h * 0.44));
        p.drawRect(QRectF(c.x() - w * 0.45, c.y() - 4, w * 0.15, 8));
        p.drawRect(QRectF(c.x() + w * 0.3, c.y() - 4, w * 0.15, 8));
        break;
    case Shape::Bumper:
        p.setBrush(QColor(50, 52, 56));
        path.moveTo(c.x() - w * 0.45, c.y() - h * 0.1);
        path.quadTo(c.x(), c.y() - h * 0.3, c.x() + w * 0.45, c.y() - h * 0.1);
        path.lineTo(c.x() + w * 0.42, c.y() + h * 0.15);
        path.quadTo(c.x(), c.y() + h * 0.05, c.x() - w * 0.42, c.y() + h * 0.15);
        path.closeSubpath();
        p.drawPath(path);
        break;
    case Shape::Bottle:
        p.setBrush(accent);
        p.drawRoundedRect(QRectF(c.x() - w * 0.2, c.y() - h * 0.3, w * 0.4, h * 0.66), 6, 6);
        p.drawRect(QRectF(c.x() - 6, c.y() - h * 0.4, 12, h * 0.1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(c.x() - w * 0.14, c.y() - h * 0.08, w * 0.28, h * 0.22));
        break;
    case Shape::Gasket:
        p.setBrush(QColor(170, 120, 70));
        p.drawRoundedRect(QRectF(c.x() - w * 0.4, c.y() - h * 0.25, w * 0.8, h * 0.5), 12, 12);
        p.setBrush(Qt::white);
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(QPointF(c.x() - w * 0.27 + i * w * 0.18, c.y()), m * 0.08, m * 0.08);
        break;
    }
}

} // namespace

QByteArray productPicture(const Product &p, ImageFormat format)
{
    // 160 x 120 thumbnail. The part is drawn in the 120 x 78 area at (20, 16), the group-coloured
    // strip fills the bottom 20 pixels, the code is centred in white inside that strip, and the
    // brand sits in grey at the top left.
    QImage img(160, 120, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(248, 248, 250));
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = groupColour(p.sub.group);
    drawShape(painter, p.sub.subGroup().shape, QRectF(20, 16, 120, 78), accent);
    // The strip needs NoPen because drawShape leaves its outline pen set.
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawRect(0, 100, 160, 20);
    const QString code = QString::fromStdString(p.code);
    // Centring clamps x to at least 2 for codes too wide to fit. For example, an 8-character code
    // is 47 px wide, so x = (160 - 47) / 2 = 56.
    drawPixelText(painter, std::max(2, (160 - pixelTextWidth(code, 1)) / 2), 106, code, 1, Qt::white);
    // The brand is picked from brands() by the product's brand index, and its name is read as
    // Latin-1.
    const QString brand = QString::fromLatin1(brands()[size_t(p.brand)].name);
    drawPixelText(painter, 4, 4, brand, 1, QColor(90, 94, 100));
    painter.end();
    return encode(img, format);
}

QByteArray bannerPicture(int width, int height, const QString &title, const QString &subtitle, int hue, Shape shape)
{
    // The opaque RGB32 image needs no fill of its own because the gradient covers it entirely. The
    // gradient runs from the given hue to hue + 30, which wraps past 360, and from bright to dark.
    QImage img(width, height, QImage::Format_RGB32);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor::fromHsv(hue, 200, 230));
    g.setColorAt(1, QColor::fromHsv((hue + 30) % 360, 230, 120));
    painter.fillRect(img.rect(), g);
    // The part is drawn in a square of 0.8 times the shorter side, 8 px from the right edge and
    // centred vertically.
    const double side = std::min(width, height) * 0.8;
    drawShape(
        painter, shape, QRectF(width - side - 8, (height - side) / 2, side, side), QColor::fromHsv(hue, 120, 250));
    // Banners at least 160 px tall use scale 3, others scale 2, and the subtitle is one scale
    // smaller but never below 1. For example, at height 200 the title starts at y = 20 and the
    // subtitle at y = 56 with scale 2.
    const int scale = height >= 160 ? 3 : 2;
    drawPixelText(painter, 12, 14 + scale * 2, title, scale, Qt::white);
    drawPixelText(painter, 12, 14 + scale * 14, subtitle, std::max(1, scale - 1), QColor(255, 240, 200));
    painter.end();
    return encode(img, ImageFormat::Jpeg);
}

QByteArray messagePicture(const QString &title, const QStringList &lines, int hue)
{
    // 420 x 220 card with a 54 px header band in a stronger shade of the same hue. The title is
    // drawn at scale 3, 21 px tall, inside the band.
    QImage img(420, 220, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor::fromHsv(hue, 40, 250));
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv(hue, 200, 180));
    painter.drawRect(0, 0, 420, 54);
    drawPixelText(painter, 16, 16, title, 3, Qt::white);
    // Body lines are drawn at scale 2 every 30 px from y = 76, so five lines start at 76, 106,
    // 136, 166 and 196. A sixth would start at 226, below the bottom edge. Long lines can run
    // under the gear drawn at the bottom right.
    int y = 76;
    for (const QString &line : lines) {
        drawPixelText(painter, 16, y, line, 2, QColor(40, 40, 50));
        y += 30;
    }
    drawShape(painter, Shape::Gear, QRectF(330, 120, 80, 80), QColor::fromHsv(hue, 200, 200));
    painter.end();
    return encode(img, ImageFormat::Png);
}

QByteArray posPicture()
{
    // The transparent background stays transparent because the icon is saved as PNG. The icon is a
    // blue card with a gold chip and the word POS at scale 2.
    QImage img(96, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(30, 60, 120), 2));
    QLinearGradient g(0, 0, 96, 64);
    g.setColorAt(0, QColor(70, 130, 220));
    g.setColorAt(1, QColor(20, 60, 140));
    painter.setBrush(g);
    painter.drawRoundedRect(QRectF(4, 6, 88, 52), 8, 8);
    painter.setBrush(QColor(230, 190, 60));
    painter.drawRoundedRect(QRectF(12, 20, 16, 12), 2, 2);
    drawPixelText(painter, 12, 40, QStringLiteral("POS"), 2, Qt::white);
    painter.end();
    return encode(img, ImageFormat::Png);
}

} // namespace Demo
