#include "reports/Report.h"

#include "core/BayiError.h"
#include "widgets/ModalDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

void ReportPage::font(double pt, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(1, int(pt * m_dpi / 72.0)));
    f.setBold(bold);
    m_p.setFont(f);
}

void ReportPage::text(double x, double y, double w, double h, const QString &t, int flags)
{
    const QRectF r = rect(x, y, w, h);
    const QString shown =
        (flags & Qt::TextWordWrap) ? t : m_p.fontMetrics().elidedText(t, Qt::ElideRight, int(r.width()));
    m_p.drawText(r, flags, shown);
}

void ReportPage::line(double x1, double y1, double x2, double y2)
{
    m_p.drawLine(QPointF(mm(x1), mm(y1)), QPointF(mm(x2), mm(y2)));
}

namespace ReportOutput {

void renderPages(
    QPagedPaintDevice &device, int pages, const std::function<void(ReportPage &, int)> &draw, double marginMm)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device))
        throw BayiError(QStringLiteral("Yazdırma başlatılamadı."));
    painter.setRenderHint(QPainter::Antialiasing);
    ReportPage page(painter, device.logicalDpiX());
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            device.newPage();
        painter.setPen(QPen(Qt::black, page.mm(0.25)));
        draw(page, i);
    }
    painter.end();
}

QString savePdf(const QString &file, const QString &title, const std::function<void(QPdfWriter &)> &paint)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    // a link in place of the file is replaced, never written through
    if (QFileInfo(file).isSymLink() && !QFile::remove(file))
        return QStringLiteral("bağlantı kaldırılamadı");
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    {
        QPdfWriter writer(&out);
        writer.setResolution(300);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("BayiSiparis"));
        paint(writer);
    }
    // the writer has finished the file; a short write shows here
    if (out.error() != QFileDevice::NoError || out.size() == 0) {
        const QString why = out.errorString();
        out.cancelWriting();
        return why;
    }
    if (!out.commit())
        return out.errorString();
    return {};
}

QString privatePrintFolder()
{
    const QString dir =
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("prints"));
    if (!QFileInfo::exists(dir) && !QDir().mkpath(dir))
        throw BayiError(QStringLiteral("Yazdırma klasörü oluşturulamadı: %1").arg(QDir::toNativeSeparators(dir)));
    const QFileInfo fi(dir);
    bool own = fi.isDir() && !fi.isSymLink();
#ifdef Q_OS_UNIX
    own = own && fi.ownerId() == ::getuid();
#endif
    if (!own)
        throw BayiError(QStringLiteral("Yazdırma klasörü kullanılamıyor: %1").arg(QDir::toNativeSeparators(dir)));
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

void writePdf(const QString &file, const QString &title, int pages, const std::function<void(ReportPage &, int)> &draw,
    double marginMm)
{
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
    runModal(dlg);
}

} // namespace ReportOutput

namespace Report {

namespace {

constexpr double Width = 186;
constexpr double TableTop = 50;
constexpr double HeadHeight = 7;
constexpr double RowHeight = 5.2;
constexpr double FootTop = 266;

double summaryHeight(const ReportDocument &doc)
{
    return 4 + 5.0 * doc.summary.size() + (doc.amountInWords.isEmpty() ? 0 : 14);
}

void drawHeading(ReportPage &pg, const ReportDocument &doc)
{
    pg.font(12, true);
    pg.text(0, 0, 120, 8, doc.company);
    pg.text(120, 0, 66, 8, doc.heading, Qt::AlignRight | Qt::AlignVCenter);
    pg.painter().drawRect(pg.rect(0, 10, Width, 36));
    double y = 11;
    for (const auto &[label, value] : doc.fields) {
        pg.font(9, true);
        pg.text(2, y, 26, 4.8, label);
        pg.font(9);
        pg.text(28, y, Width - 30, 4.8, value);
        y += 5;
    }
}

void drawTableHead(ReportPage &pg, const ReportDocument &doc)
{
    pg.painter().fillRect(pg.rect(0, TableTop, Width, HeadHeight), QColor(225, 225, 225));
    pg.painter().drawRect(pg.rect(0, TableTop, Width, HeadHeight));
    pg.font(8.5, true);
    double x = 0;
    for (const ReportColumn &c : doc.columns) {
        pg.text(x + 1, TableTop, c.width - 2, HeadHeight, c.caption, int(c.align | Qt::AlignVCenter));
        x += c.width;
    }
}

void drawPage(ReportPage &pg, const ReportDocument &doc, int page, int pages)
{
    drawHeading(pg, doc);
    drawTableHead(pg, doc);
    pg.font(8.5);
    const int first = page * RowsPerPage;
    const int last = std::min<int>(int(doc.rows.size()), first + RowsPerPage);
    double y = TableTop + HeadHeight;
    for (int i = first; i < last; ++i) {
        const QStringList &cells = doc.rows[size_t(i)];
        if ((i - first) % 2 == 1)
            pg.painter().fillRect(pg.rect(0, y, Width, RowHeight), QColor(245, 245, 245));
        double x = 0;
        for (size_t c = 0; c < doc.columns.size(); ++c) {
            const QString cell = c < size_t(cells.size()) ? cells[int(c)] : QString();
            pg.text(x + 1, y, doc.columns[c].width - 2, RowHeight, cell, int(doc.columns[c].align | Qt::AlignVCenter));
            x += doc.columns[c].width;
        }
        y += RowHeight;
    }
    pg.line(0, y, Width, y);

    if (page == pages - 1) {
        double sy = y + 3;
        for (const auto &[label, value] : doc.summary) {
            pg.font(9, true);
            pg.text(80, sy, 72, 5, label);
            pg.text(150, sy, 36, 5, value, Qt::AlignRight | Qt::AlignVCenter);
            sy += 5;
        }
        if (!doc.amountInWords.isEmpty()) {
            pg.font(9, true);
            pg.text(0, sy + 1, 20, 5, QStringLiteral("Yalnız :"));
            pg.font(9);
            pg.text(20, sy + 1, Width - 20, 12, doc.amountInWords, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        }
    }
    pg.font(8);
    pg.text(0, FootTop, Width, 5, QStringLiteral("Sayfa %1 / %2").arg(page + 1).arg(pages),
        Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

int pageCount(const ReportDocument &doc)
{
    const int n = int(doc.rows.size());
    int pages = std::max(1, (n + RowsPerPage - 1) / RowsPerPage);
    const int lastRows = n - (pages - 1) * RowsPerPage;
    // the summary goes on a page of its own when the last page is full
    if (TableTop + HeadHeight + lastRows * RowHeight + summaryHeight(doc) > FootTop - 2)
        ++pages;
    return pages;
}

void render(const ReportDocument &doc, QPagedPaintDevice &device)
{
    const int pages = pageCount(doc);
    ReportOutput::renderPages(device, pages, [&](ReportPage &pg, int page) { drawPage(pg, doc, page, pages); });
}

void writePdf(const ReportDocument &doc, const QString &file)
{
    const int pages = pageCount(doc);
    ReportOutput::writePdf(file, doc.title, pages, [&](ReportPage &pg, int page) { drawPage(pg, doc, page, pages); });
}

std::function<void(const ReportDocument &)> &previewHook()
{
    static std::function<void(const ReportDocument &)> hook;
    return hook;
}

void preview(const ReportDocument &doc)
{
    if (previewHook()) {
        previewHook()(doc);
        return;
    }
    const int pages = pageCount(doc);
    ReportOutput::preview(doc.title, pages, [&](ReportPage &pg, int page) { drawPage(pg, doc, page, pages); });
}

} // namespace Report
