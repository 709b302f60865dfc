/*
 * Draws paginated A4 reports in millimetre coordinates and sends them to a PDF file or a print
 * preview. ReportPage converts millimetres to device units and draws elided or single-line text
 * and lines. ReportOutput::renderPages runs a draw callback once per page on a paged device, and
 * savePdf, writePdf and preview wrap it for files and the dialog. Report::layout wraps each cell
 * of a ReportDocument, measures the rows and splits them into pages. render, writePdf and preview
 * each compute that Layout once and pass the same one to drawPage for every page, so the footer's
 * page count matches the pages drawn.
 */
#include "reports/Report.h"

#include "core/BayiError.h"
#include "widgets/ModalDialogs.h"

#include <QDir>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextLayout>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

void ReportPage::font(double pt, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // Points become pixels at the device's resolution: 9 pt at 300 dpi gives int(37.5) = 37 px,
    // and the size is never below 1.
    f.setPixelSize(std::max(1, int(pt * m_dpi / 72.0)));
    f.setBold(bold);
    m_p.setFont(f);
}

void ReportPage::text(double x, double y, double w, double h, const QString &t, int flags)
{
    const QRectF r = rect(x, y, w, h);
    // Text without word wrap that is wider than its box is cut with an ellipsis instead of
    // spilling over.
    const QString shown =
        (flags & Qt::TextWordWrap) ? t : m_p.fontMetrics().elidedText(t, Qt::ElideRight, int(r.width()));
    m_p.drawText(r, flags, shown);
}

void ReportPage::wholeText(double x, double y, double w, double h, const QString &t, int flags)
{
    // Draws one line with no clipping and no eliding; callers pass lines that are already wrapped
    // to fit.
    m_p.drawText(rect(x, y, w, h), flags | Qt::TextSingleLine | Qt::TextDontClip, t);
}

void ReportPage::line(double x1, double y1, double x2, double y2)
{
    m_p.drawLine(QPointF(mm(x1), mm(y1)), QPointF(mm(x2), mm(y2)));
}

namespace ReportOutput {

void renderPages(
    QPagedPaintDevice &device, int pages, const std::function<void(ReportPage &, int)> &draw, double marginMm)
{
    // The page layout is set before the painter begins, so the first page already has A4 portrait
    // with equal margins on all four sides.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter));
    QPainter painter;
    // A device that will not start painting raises BayiError instead of producing empty output.
    if (!painter.begin(&device))
        throw BayiError(QStringLiteral("Yazdırma başlatılamadı."));
    painter.setRenderHint(QPainter::Antialiasing);
    ReportPage page(painter, device.logicalDpiX());
    for (int i = 0; i < pages; ++i) {
        // A new page is started only between pages, so page 0 uses the device's first page.
        if (i > 0)
            device.newPage();
        // The pen is set to 0.25 mm before each page because a draw callback may have changed it.
        painter.setPen(QPen(Qt::black, page.mm(0.25)));
        draw(page, i);
    }
    painter.end();
}

QString savePdf(const QString &file, const QString &title, const std::function<void(QPdfWriter &)> &paint)
{
    // The target folder is created first. QSaveFile writes to a temporary file and replaces the
    // target only on commit.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // a link in place of the file is replaced, never written through
    if (QFileInfo(file).isSymLink() && !QFile::remove(file))
        return QStringLiteral("bağlantı kaldırılamadı");
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    {
        // The writer lives only in this block. Its destructor finishes the PDF into the save file
        // before errors and size are checked below.
        QPdfWriter writer(&out);
        writer.setResolution(300);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("BayiSiparis"));
        paint(writer);
    }
    // the writer has finished the file; a short write shows here
    if (out.error() != QFileDevice::NoError || out.size() == 0) {
        const QString why = out.errorString();
        // cancelWriting drops the temporary file, so a failed PDF never replaces an existing file.
        out.cancelWriting();
        return why;
    }
    if (!out.commit())
        return out.errorString();
    // An empty string means success; callers test it with isEmpty.
    return {};
}

QString privatePrintFolder()
{
    const QString dir =
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("prints"));
    // The prints folder under the cache location is created when it is missing; if it cannot be
    // created, BayiError is raised.
    if (!QFileInfo::exists(dir) && !QDir().mkpath(dir))
        throw BayiError(QStringLiteral("Yazdırma klasörü oluşturulamadı: %1").arg(QDir::toNativeSeparators(dir)));
    const QFileInfo fi(dir);
    // The folder must be a real directory, not a link, and on Unix it must be owned by the running
    // user. Otherwise BayiError is raised and nothing is printed there.
    bool own = fi.isDir() && !fi.isSymLink();
#ifdef Q_OS_UNIX
    own = own && fi.ownerId() == ::getuid();
#endif
    if (!own)
        throw BayiError(QStringLiteral("Yazdırma klasörü kullanılamıyor: %1").arg(QDir::toNativeSeparators(dir)));
    // Access to the folder is narrowed to the owner's read, write and enter rights.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

void writePdf(const QString &file, const QString &title, int pages, const std::function<void(ReportPage &, int)> &draw,
    double marginMm)
{
    // Turns the string result of savePdf into a BayiError that names the file and the reason.
    const QString error =
        savePdf(file, title, [&](QPdfWriter &writer) { renderPages(writer, pages, draw, marginMm); });
    if (!error.isEmpty())
        throw BayiError(QStringLiteral("PDF dosyası yazılamadı: %1 (%2)").arg(QDir::toNativeSeparators(file), error));
}

void preview(const QString &title, int pages, const std::function<void(ReportPage &, int)> &draw, double marginMm)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dlg(&printer, dialogHost());
    dlg.setWindowTitle(title);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
        [pages, &draw, marginMm](QPrinter *p) { renderPages(*p, pages, draw, marginMm); });
    // The dialog asks for painting whenever it needs pages, and each request renders every page
    // again. draw is captured by reference, and that reference stays valid because runModal
    // returns before this function does.
    runModal(dlg);
}

} // namespace ReportOutput

namespace Report {

namespace {

constexpr double Width = 186;
constexpr double HeadingTop = 10;
constexpr double HeadHeight = 7;
constexpr double RowHeight = 5.2; // a row of one line
constexpr double LineStep = 3.7; // each further line of a row
constexpr double FootTop = 266;
constexpr double BodyPt = 8.5;
constexpr double FieldPt = 9;
constexpr double FieldValueX = 28;
constexpr double FieldValueWidth = Width - 30;
// Text is measured at a printer's resolution and fitted a little narrower
// than its box, so that it fits at any resolution it is drawn at.
constexpr double MeasureDpi = 1200;
constexpr double FitShare = 0.97;

// All measuring uses this font at MeasureDpi: 8.5 pt gives int(8.5 * 1200 / 72) = 141 px.
QFont reportFont(double pt)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(1, int(pt * MeasureDpi / 72.0)));
    return f;
}

// The text broken into lines that fit `widthMm`: at blanks where it can, inside
// a word (a long document number) where it must. The lines together hold the
// whole text.
QStringList wrapped(const QString &text, double widthMm, double pt)
{
    QString t = text;
    // Line breaks become blanks, so only the layout decides where lines end.
    t.replace(u'\n', u' ').replace(u'\r', u' ');
    // Empty text still yields one empty line, so its row gets the height of one line.
    if (t.isEmpty())
        return {QString()};
    QTextLayout layout(t, reportFont(pt));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // Converts millimetres to pixels at the measuring resolution, narrowed by FitShare: a 20 mm
    // box gives 20 * 0.97 * 1200 / 25.4, about 916.5 px.
    const double width = widthMm * FitShare * MeasureDpi / 25.4;
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Each line's text is cut from the string by its start and length.
        lines << t.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines.isEmpty() ? QStringList {QString()} : lines;
}

double rowHeight(int lines)
{
    // One line takes RowHeight and each further line adds LineStep: three lines give 5.2 + 2 * 3.7
    // = 12.6 mm.
    return RowHeight + LineStep * std::max(0, lines - 1);
}

struct HeadingLine
{
    QString label;
    QStringList value;
};

std::vector<HeadingLine> headingLines(const ReportDocument &doc)
{
    std::vector<HeadingLine> lines;
    for (const auto &[label, value] : doc.fields)
        lines.push_back({label, wrapped(value, FieldValueWidth, FieldPt)});
    return lines;
}

double headingBoxHeight(const std::vector<HeadingLine> &lines)
{
    double h = 2;
    for (const HeadingLine &l : lines)
        h += 5 + LineStep * (l.value.size() - 1);
    // Each field takes 5 mm plus LineStep per extra line, on top of 2 mm padding, but the box is
    // never shorter than 36 mm. For example, two one-line fields give 12 mm, so the box is 36 mm.
    return std::max(36.0, h);
}

double summaryHeight(const ReportDocument &doc)
{
    // A 4 mm gap, 5 mm per summary line, and 14 mm for the amount in words when there is one: two
    // summary lines with words give 28 mm.
    return 4 + 5.0 * doc.summary.size() + (doc.amountInWords.isEmpty() ? 0 : 14);
}

void drawHeading(ReportPage &pg, const ReportDocument &doc, const Layout &l)
{
    pg.font(12, true);
    pg.text(0, 0, 120, 8, doc.company);
    pg.text(120, 0, 66, 8, doc.heading, Qt::AlignRight | Qt::AlignVCenter);
    const std::vector<HeadingLine> lines = headingLines(doc);
    // The box height is tableTop - 4 - HeadingTop, which equals the height that headingBoxHeight
    // gave to layout.
    pg.painter().drawRect(pg.rect(0, HeadingTop, Width, l.tableTop - 4 - HeadingTop));
    double y = HeadingTop + 1;
    for (const HeadingLine &line : lines) {
        pg.font(FieldPt, true);
        pg.text(2, y, FieldValueX - 2, 4.8, line.label);
        pg.font(FieldPt);
        for (const QString &part : line.value) {
            pg.wholeText(FieldValueX, y, FieldValueWidth, 4.8, part.trimmed());
            y += LineStep;
        }
        // After a field's last line, y is moved so that the field has taken 5 mm plus LineStep per
        // extra line, the same sum that headingBoxHeight uses.
        y += 5 - LineStep;
    }
}

void drawTableHead(ReportPage &pg, const ReportDocument &doc, double top)
{
    pg.painter().fillRect(pg.rect(0, top, Width, HeadHeight), QColor(225, 225, 225));
    pg.painter().drawRect(pg.rect(0, top, Width, HeadHeight));
    pg.font(BodyPt, true);
    double x = 0;
    for (const ReportColumn &c : doc.columns) {
        pg.text(x + 1, top, c.width - 2, HeadHeight, c.caption, int(c.align | Qt::AlignVCenter));
        x += c.width;
    }
}

void drawPage(ReportPage &pg, const ReportDocument &doc, const Layout &l, int page)
{
    const int pages = int(l.pages.size());
    drawHeading(pg, doc, l);
    drawTableHead(pg, doc, l.tableTop);
    pg.font(BodyPt);
    double y = l.tableTop + HeadHeight;
    int shade = 0;
    for (const Layout::Row &row : l.pages[size_t(page)]) {
        // Every second row of a page is shaded, counting from the page's first row.
        if (shade++ % 2 == 1)
            pg.painter().fillRect(pg.rect(0, y, Width, row.height), QColor(245, 245, 245));
        double x = 0;
        for (size_t c = 0; c < doc.columns.size(); ++c) {
            const ReportColumn &col = doc.columns[c];
            double ly = y;
            // Each wrapped line of a cell sits LineStep lower; a cell with fewer lines than its
            // row leaves blank space below.
            for (const QString &part : row.cells[c]) {
                pg.wholeText(x + 1, ly, col.width - 2, RowHeight, part.trimmed(), int(col.align | Qt::AlignVCenter));
                ly += LineStep;
            }
            x += col.width;
        }
        y += row.height;
    }
    pg.line(0, y, Width, y);

    // The summary and the amount in words are drawn only on the last page, below the table's
    // closing line; that page may hold no rows.
    if (page == pages - 1) {
        double sy = y + 3;
        for (const auto &[label, value] : doc.summary) {
            pg.font(FieldPt, true);
            pg.text(80, sy, 72, 5, label);
            pg.wholeText(150, sy, 36, 5, value, Qt::AlignRight | Qt::AlignVCenter);
            sy += 5;
        }
        if (!doc.amountInWords.isEmpty()) {
            pg.font(FieldPt, true);
            pg.text(0, sy + 1, 20, 5, QStringLiteral("Yalnız :"));
            pg.font(FieldPt);
            pg.text(20, sy + 1, Width - 20, 12, doc.amountInWords, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        }
    }
    pg.font(8);
    pg.text(0, FootTop, Width, 5, QStringLiteral("Sayfa %1 / %2").arg(page + 1).arg(pages),
        Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

Layout layout(const ReportDocument &doc)
{
    Layout l;
    // The table starts 4 mm below the heading box. With the 36 mm minimum box, the table starts at
    // 50 mm and the rows at 57 mm.
    l.tableTop = HeadingTop + headingBoxHeight(headingLines(doc)) + 4;
    // Rows must end by 264 mm, 2 mm above the footer. With one-line rows starting at 57 mm, 39 fit
    // on a page: 57 + 39 * 5.2 = 259.8, and a 40th row would end at 265.
    const double bottom = FootTop - 2;
    l.pages.emplace_back();
    double y = l.tableTop + HeadHeight;
    for (size_t i = 0; i < doc.rows.size(); ++i) {
        Layout::Row row;
        row.index = int(i);
        int lines = 1;
        for (size_t c = 0; c < doc.columns.size(); ++c) {
            const QStringList &cells = doc.rows[i];
            // A row with fewer cells than columns gets empty cells for the rest.
            const QString cell = c < size_t(cells.size()) ? cells[int(c)] : QString();
            row.cells.push_back(wrapped(cell, doc.columns[c].width - 2, BodyPt));
            lines = std::max(lines, int(row.cells.back().size()));
        }
        row.height = rowHeight(lines);
        // A row that does not fit starts a new page, unless the current page is still empty. A row
        // taller than a whole page therefore stays on its page instead of creating empty pages.
        if (y + row.height > bottom && !l.pages.back().empty()) {
            l.pages.emplace_back();
            y = l.tableTop + HeadHeight;
        }
        y += row.height;
        l.pages.back().push_back(std::move(row));
    }
    // the summary goes on a page of its own when the last page is full
    if (y + summaryHeight(doc) > bottom)
        l.pages.emplace_back();
    return l;
}

double textWidthMm(const QString &text)
{
    // Width in millimetres at the body font, converted from pixels at MeasureDpi: px * 25.4 /
    // 1200.
    return QFontMetricsF(reportFont(BodyPt)).horizontalAdvance(text) * 25.4 / MeasureDpi;
}

int pageCount(const ReportDocument &doc)
{
    // Runs the whole layout, so this count matches the page count that render and writePdf use.
    return int(layout(doc).pages.size());
}

void render(const ReportDocument &doc, QPagedPaintDevice &device)
{
    const Layout l = layout(doc);
    ReportOutput::renderPages(device, int(l.pages.size()), [&](ReportPage &pg, int page) { drawPage(pg, doc, l, page); });
}

void writePdf(const ReportDocument &doc, const QString &file)
{
    const Layout l = layout(doc);
    ReportOutput::writePdf(
        file, doc.title, int(l.pages.size()), [&](ReportPage &pg, int page) { drawPage(pg, doc, l, page); });
}

std::function<void(const ReportDocument &)> &previewHook()
{
    // A single hook for the whole program. When it is set, preview hands the document to it and
    // opens no dialog.
    static std::function<void(const ReportDocument &)> hook;
    return hook;
}

void preview(const ReportDocument &doc)
{
    if (previewHook()) {
        previewHook()(doc);
        return;
    }
    const Layout l = layout(doc);
    ReportOutput::preview(
        doc.title, int(l.pages.size()), [&](ReportPage &pg, int page) { drawPage(pg, doc, l, page); });
}

} // namespace Report
