/*
 * Loads a delivery note's control sheet from the database into a KontrolFisi and draws it on A4
 * pages through PrintPage, either into a PDF file or into a modal print preview. load fills the
 * header first, then the lines, the order numbers and finally the last order's date, which needs
 * the last order number. pageCount splits the lines into pages of LinesPerPage. render opens one
 * painter on the device and calls drawPage once per page. writePdf and preview both draw through
 * render, and every position handed to PrintPage is in millimetres.
 */
#include "ordertools/ControlSheet.h"

#include "core/BayiError.h"
#include "core/DisplayFormat.h"
#include "db/Db.h"
#include "erp/PrintPage.h"
#include "ordertools/OrderToolsSql.h"
#include "widgets/ModalDialogs.h"
#include "reports/Report.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

namespace {

// Builds the Turkish captions from UTF-16 literals, so letters such as İ and Ş reach QString
// unchanged.
QString S(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// Turkish number format with a fixed number of decimals, e.g. 1234.5 with 2 decimals gives
// "1.234,50".
QString tr(double v, int decimals)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v, 'f', decimals);
}

// Quantities without decimals when they have none.
QString quantity(double v)
{
    // A whole value such as 3.0 prints as "3", while 2.5 prints as "2,50".
    return tr(v, qFuzzyCompare(v, double(qint64(v))) ? 0 : 2);
}

// The widths add up to 30+14+52+24+30+16+20 = 186, the same as Width, so the table exactly spans
// the rule drawn under it.
const PrintColumn columns[] = {
    {u"Stok Kodu", 30, Qt::AlignLeft},
    {u"Miktar", 14, Qt::AlignRight},
    {u"Stok Adı", 52, Qt::AlignLeft},
    {u"Marka", 24, Qt::AlignLeft},
    {u"Satır Notu", 30, Qt::AlignLeft},
    {u"Stok", 16, Qt::AlignRight},
    {u"Raf", 20, Qt::AlignLeft},
};

// Width is A4's 210 mm less two 12 mm margins. TableTop sits below the header block, whose left
// column ends at 36+10 = 46 mm and whose right column of six 5 mm rows ends at 41 mm.
constexpr double Width = 186;
constexpr double TableTop = 50;
constexpr double HeadHeight = 7;
constexpr double RowHeight = 6;

// Draws one page: the title, the customer block in the left 120 mm, six label/value pairs from 124
// mm, this page's slice of lines, a rule under the last row, the notes and item count on the last
// page only, and the page footer.
void drawPage(PrintPage &pg, const KontrolFisi &f, int page, int pages)
{
    QPainter &p = pg.painter();
    p.setPen(QPen(Qt::black, pg.mm(0.25)));

    pg.font(13, true);
    pg.text(0, 0, Width, 8, S(u"S İ P A R İ Ş  K O N T R O L  F İ Ş İ"), Qt::AlignCenter);
    pg.font(9, true);
    pg.text(0, 11, 120, 5, f.cariIsim);
    pg.font(9);
    pg.text(0, 16, 120, 10, f.adres, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    pg.text(0, 26, 120, 5, f.ilIlce);
    pg.text(0, 31, 120, 5, S(u"PLASİYER   :  ") + f.plasiyer);
    pg.text(0, 36, 120, 10, S(u"SİPARİŞLER :") + f.siparisNumaralari, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    const QString right[][2] = {{S(u"İrsaliye No"), f.belgeNo}, {S(u"Tarih"), f.tarih.toString(u"dd.MM.yyyy")},
        {S(u"Cari Kodu"), f.cariKodu}, {S(u"Sipariş Tarihi"), f.siparisTarihi},
        {S(u"Basım"), f.basim.toString(u"dd.MM.yyyy HH:mm")}, {S(u"Yazdıran"), f.yazdiran}};
    double y = 11;
    for (const auto &r : right) {
        pg.font(9, true);
        pg.text(124, y, 28, 5, r[0]);
        pg.font(9);
        pg.text(152, y, 34, 5, QStringLiteral(": ") + r[1]);
        y += 5;
    }

    pg.tableHead(columns, TableTop, HeadHeight, Width);
    // With 32 lines per page, page 1 covers indices 32 to 63. last is clamped to the line count,
    // so the final page can be shorter, and an empty sheet draws only the head and the rule.
    const int first = page * ControlSheet::LinesPerPage;
    const int last = std::min<int>(int(f.satirlar.size()), first + ControlSheet::LinesPerPage);
    y = TableTop + HeadHeight;
    for (int i = first; i < last; ++i) {
        const KontrolFisi::Satir &s = f.satirlar[size_t(i)];
        const QString cells[] = {
            s.stokKodu, quantity(s.miktar), s.stokAdi, s.marka, s.satirNot, quantity(s.bakiye), s.raf};
        // The stripe flag counts from the page's first row, so every page starts with an unflagged
        // row.
        pg.tableRow(columns, cells, y, RowHeight, Width, (i - first) % 2 == 1);
        y += RowHeight;
    }
    p.drawLine(QPointF(pg.mm(0), pg.mm(y)), QPointF(pg.mm(Width), pg.mm(y)));

    if (page == pages - 1) {
        const double top = y + 4;
        pg.font(9, true);
        pg.text(0, top, 30, 5, S(u"NOTLAR:"));
        pg.font(9);
        double ny = top;
        for (const QString &n : f.notlar) {
            // Blank notes are skipped, so they leave no empty gaps between printed notes.
            if (n.trimmed().isEmpty())
                continue;
            pg.text(30, ny, Width - 30, 5, n);
            ny += 5;
        }
        // With no notes printed, ny equals top, so the count goes at top+5+2 and does not overlap
        // "NOTLAR:".
        pg.text(0, std::max(ny, top + 5) + 2, 80, 5, QStringLiteral("%1 kalem").arg(f.satirlar.size()));
    }
    pg.font(8);
    // 266 mm keeps the 5 mm footer inside the 273 mm printable height (297 less two 12 mm
    // margins).
    pg.text(0, 266, Width, 5, S(u"Sayfa %1 / %2").arg(page + 1).arg(pages), Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

namespace ControlSheet {

std::optional<KontrolFisi> load(Db &db, const QString &belgeNo, const QString &cariKodu, const QString &yazdiran)
{
    // Both inputs are trimmed before binding. No header row means no sheet is returned.
    const RecordSet h = db.open(SqlKontrolFisiBaslik,
        {{QStringLiteral("FATIRS_NO"), belgeNo.trimmed()}, {QStringLiteral("CARI_KODU"), cariKodu.trimmed()}});
    if (h.isEmpty())
        return std::nullopt;
    KontrolFisi f;
    f.belgeNo = h.text(0, 0);
    f.cariKodu = h.text(0, 1);
    f.tarih = h.dateTime(0, 2);
    f.cariIsim = h.text(0, 3);
    f.adres = h.text(0, 4);
    f.ilIlce = h.text(0, 5) + QStringLiteral(" / ") + h.text(0, 6);
    f.telefon = h.text(0, 7);
    f.plasiyer = h.text(0, 8);
    for (int i = 0; i < 4; ++i)
        f.notlar[i] = h.text(0, 9 + i);
    f.basim = QDateTime::currentDateTime();
    f.yazdiran = yazdiran;

    // The line and order queries use the note number and customer code as stored in the header
    // row, not the raw arguments.
    const Params key {{QStringLiteral("FISNO"), f.belgeNo}, {QStringLiteral("STHAR_CARIKOD"), f.cariKodu}};
    const RecordSet l = db.open(SqlKontrolFisiSatirlar, key);
    // The braces follow Satir's member order, so columns map as 0–3 to code, maker code, name and
    // brand, 6 to the line note, 5 to the shelf, 4 to the quantity and 7 to the stock.
    for (int r = 0; r < l.recordCount(); ++r)
        f.satirlar.push_back({l.text(r, 0), l.text(r, 1), l.text(r, 2), l.text(r, 3), l.text(r, 6), l.text(r, 5),
            l.real(r, 4), l.real(r, 7)});

    const RecordSet s = db.open(SqlKontrolFisiSiparisler, key);
    QString last;
    // Each number gets a leading blank. The last one is kept for the date query.
    for (int r = 0; r < s.recordCount(); ++r) {
        last = s.text(r, 0);
        f.siparisNumaralari += u' ' + last;
    }
    // Without any order rows, siparisTarihi stays empty.
    if (!last.isEmpty()) {
        const RecordSet t = db.open(SqlKontrolFisiSiparisTarihi, {{QStringLiteral("ENTEGRENO"), last}});
        if (!t.isEmpty())
            f.siparisTarihi = t.dateTime(0, 0).toString(u"dd.MM.yyyy HH:mm");
    }
    return f;
}

int pageCount(const KontrolFisi &f)
{
    // Ceiling division with at least one page: 0 or 32 lines give 1 page, and 33 lines give 2.
    return std::max(1, int((f.satirlar.size() + LinesPerPage - 1) / LinesPerPage));
}

void render(const KontrolFisi &f, QPagedPaintDevice &device)
{
    // The layout is set before the painter begins, so the first page already uses it.
    device.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device))
        throw BayiError(S(u"Yazdırma başlatılamadı."));
    painter.setRenderHint(QPainter::Antialiasing);
    PrintPage pg(painter, device.logicalDpiX());
    const int pages = pageCount(f);
    for (int i = 0; i < pages; ++i) {
        // A new page is started only between pages, never before the first one.
        if (i > 0)
            device.newPage();
        drawPage(pg, f, i, pages);
    }
    painter.end();
}

QString writePdf(const KontrolFisi &f, const QString &dir)
{
    const QString name = safeFileNamePart(f.belgeNo);
    // An empty dir falls back to the private print folder. The number is passed through
    // safeFileNamePart before it becomes part of the file name.
    const QString base = dir.isEmpty() ? ReportOutput::privatePrintFolder() : dir;
    const QString file = QDir(base).filePath(QStringLiteral("kontrol-%1.pdf").arg(name));
    const QString error =
        ReportOutput::savePdf(file, S(u"Sipariş Kontrol Fişi ") + f.belgeNo, [&f](QPdfWriter &w) { render(f, w); });
    // savePdf reports failure as a non-empty message, which is raised together with the native
    // path.
    if (!error.isEmpty())
        throw BayiError(S(u"PDF dosyası yazılamadı: %1 (%2)").arg(QDir::toNativeSeparators(file), error));
    return file;
}

void preview(const KontrolFisi &f)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dlg(&printer, dialogHost());
    dlg.setWindowTitle(S(u"Sipariş Kontrol Fişi ") + f.belgeNo);
    // f is captured by reference. This holds because runModal does not return until the dialog is
    // closed, and the dialog may ask for repaints more than once.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&f](QPrinter *p) { render(f, *p); });
    runModal(dlg);
}

} // namespace ControlSheet
