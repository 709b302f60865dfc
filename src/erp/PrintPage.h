#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <algorithm>

// A column of a printed table.
struct PrintColumn
{
    const char16_t *caption;
    double width; // mm
    Qt::Alignment align;
};

// Drawing on a printed page in millimetres: the shared helper of the
// program's printed documents.
class PrintPage
{
public:
    PrintPage(QPainter &p, double dpi) : m_p(p), m_dpi(dpi) {}
    double mm(double v) const { return v * m_dpi / 25.4; }
    QRectF rect(double x, double y, double w, double h) const { return QRectF(mm(x), mm(y), mm(w), mm(h)); }
    void font(double pt, bool bold = false)
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(std::max(1, int(pt * m_dpi / 72.0)));
        f.setBold(bold);
        m_p.setFont(f);
    }
    // Text in a box; cut with "…" unless it wraps.
    void text(double x, double y, double w, double h, const QString &t, int flags = Qt::AlignLeft | Qt::AlignVCenter)
    {
        const QRectF r = rect(x, y, w, h);
        const QString shown =
            (flags & Qt::TextWordWrap) ? t : m_p.fontMetrics().elidedText(t, Qt::ElideRight, int(r.width()));
        m_p.drawText(r, flags, shown);
    }
    QPainter &painter() { return m_p; }

    // A table's grey header row with the column captions.
    template <size_t N> void tableHead(const PrintColumn (&columns)[N], double top, double height, double width);
    // One row of cells (one per column), shaded when `shaded`.
    template <size_t N>
    void tableRow(
        const PrintColumn (&columns)[N], const QString (&cells)[N], double y, double height, double width, bool shaded);

private:
    QPainter &m_p;
    double m_dpi;
};

template <size_t N> void PrintPage::tableHead(const PrintColumn (&columns)[N], double top, double height, double width)
{
    m_p.fillRect(rect(0, top, width, height), QColor(225, 225, 225));
    m_p.drawRect(rect(0, top, width, height));
    font(8.5, true);
    double x = 0;
    for (const PrintColumn &c : columns) {
        text(x + 1, top, c.width - 2, height, QString::fromUtf16(c.caption), c.align | Qt::AlignVCenter);
        x += c.width;
    }
    font(8.5);
}

template <size_t N>
void PrintPage::tableRow(
    const PrintColumn (&columns)[N], const QString (&cells)[N], double y, double height, double width, bool shaded)
{
    if (shaded)
        m_p.fillRect(rect(0, y, width, height), QColor(245, 245, 245));
    double x = 0;
    for (size_t c = 0; c < N; ++c) {
        text(x + 1, y, columns[c].width - 2, height, cells[c], columns[c].align | Qt::AlignVCenter);
        x += columns[c].width;
    }
}

// A file name part from a document number: anything but letters, digits, "-"
// and "_" becomes "_".
inline QString safeFileNamePart(QString name)
{
    for (QChar &ch : name)
        if (!(ch.isLetterOrNumber() || ch == u'-' || ch == u'_'))
            ch = u'_';
    return name;
}
