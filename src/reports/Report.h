#pragma once

#include <QPair>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// Drawing on an A4 page in millimetres, shared by every printed document.
class ReportPage
{
public:
    ReportPage(QPainter &p, double dpi) : m_p(p), m_dpi(dpi) {}
    double mm(double v) const { return v * m_dpi / 25.4; }
    QRectF rect(double x, double y, double w, double h) const { return QRectF(mm(x), mm(y), mm(w), mm(h)); }
    void font(double pt, bool bold = false);
    // Text in a box; cut with "…" unless it may wrap (Qt::TextWordWrap).
    void text(double x, double y, double w, double h, const QString &t, int flags = Qt::AlignLeft | Qt::AlignVCenter);
    // Text already fitted to its box, drawn whole on one line.
    void wholeText(
        double x, double y, double w, double h, const QString &t, int flags = Qt::AlignLeft | Qt::AlignVCenter);
    void line(double x1, double y1, double x2, double y2);
    QPainter &painter() { return m_p; }

private:
    QPainter &m_p;
    double m_dpi;
};

class QPdfWriter;

namespace ReportOutput {

// Draws `pages` A4 portrait pages on the device, one call of draw per page,
// inside margins of `marginMm` on every side.
// Throws BayiError when the device cannot be painted on.
void renderPages(QPagedPaintDevice &device, int pages, const std::function<void(ReportPage &, int page)> &draw,
    double marginMm = 12);
// The same into a PDF file; throws BayiError when the file cannot be written.
void writePdf(const QString &file, const QString &title, int pages,
    const std::function<void(ReportPage &, int page)> &draw, double marginMm = 12);
// Writes a PDF through a temporary file in the target folder, renamed into
// place once complete (a link there is replaced, not followed): a failure (a
// full disk, no rights) leaves no file and returns the reason; empty on success. `paint` draws on the writer.
QString savePdf(const QString &file, const QString &title, const std::function<void(QPdfWriter &)> &paint);
// A folder of this user's own for the prints the program opens itself
// (created 0700); throws BayiError when it is a link or another user's.
QString privatePrintFolder();
// A modal print preview (print or save as PDF from there).
void preview(
    const QString &title, int pages, const std::function<void(ReportPage &, int page)> &draw, double marginMm = 12);

} // namespace ReportOutput

// A listing report: a heading with the distributor's name and labelled
// values, a table of rows, a summary under the last row and "Sayfa n / m"
// at the foot of each page. Every value is printed as it stands.
struct ReportColumn
{
    QString caption;
    double width = 20; // mm; the columns together take 186
    Qt::Alignment align = Qt::AlignLeft;
};

struct ReportDocument
{
    QString title; // of the preview window and the PDF
    QString company; // FirmaUnvan, top left
    QString heading; // top right, e.g. "CARİ HESAP EKSTRESİ"
    QList<QPair<QString, QString>> fields; // label and value under the heading
    std::vector<ReportColumn> columns;
    std::vector<QStringList> rows;
    QList<QPair<QString, QString>> summary; // label and value after the table
    QString amountInWords; // "Yalnız :" line of the summary, when set
};

namespace Report {

// Where every row goes: the rows of each page, each cell broken into the
// lines that fit its column (every value is printed whole), the height of a
// row that of its longest cell.
struct Layout
{
    struct Row
    {
        int index = 0; // in ReportDocument::rows
        double height = 0; // mm
        std::vector<QStringList> cells; // the lines of each cell
    };
    double tableTop = 0; // mm: the heading box grows with wrapped values
    std::vector<std::vector<Row>> pages;
};
Layout layout(const ReportDocument &doc);
// The width in millimetres a line of the table's text takes when printed.
double textWidthMm(const QString &text);

int pageCount(const ReportDocument &doc);
void render(const ReportDocument &doc, QPagedPaintDevice &device);
void writePdf(const ReportDocument &doc, const QString &file);
// Shows the print preview, or hands the document to the preview hook when one is set.
void preview(const ReportDocument &doc);
// Tests watch the previews through it.
std::function<void(const ReportDocument &)> &previewHook();

} // namespace Report
