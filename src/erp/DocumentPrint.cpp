/*
 * Turns a saved customer order or delivery note into printed pages. load reads the header row, the
 * lines joined with their stock names, and the customer card into an ErpPrintDocument. render lays
 * that out on A4 pages of LinesPerPage rows each: the heading and customer box repeat on every
 * page, and the totals appear only on the last page. writePdf and preview both drive the same
 * render, one through ReportOutput::savePdf and the other through a print preview dialog, so a
 * layout change shows in both outputs.
 */
#include "erp/DocumentPrint.h"

#include "core/AmountInWords.h"
#include "core/DisplayFormat.h"
#include "core/Session.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "erp/ErpInterface.h"
#include "erp/PrintPage.h"
#include "widgets/ModalDialogs.h"
#include "reports/Report.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace ErpDocumentPrint {

namespace {

// Builds a QString from a UTF-16 literal, so the u"..." captions keep their Turkish letters as
// written.
QString S(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// Amounts always carry two decimals and quantities (below) up to two; the section after ';' is the
// format used for negative values.
QString money(double v)
{
    return FormatFloat(QStringLiteral(",0.00;-,0.00"), v);
}

QString quantity(double v)
{
    return FormatFloat(QStringLiteral(",0.##;-,0.##"), v);
}

// Joins only the non-zero discount steps with '+', so steps 10, 0, 5, 0, 0, 0 print as "10+5". A
// step under 0.005 in magnitude counts as zero, and a line with no discount gets an empty cell.
QString discounts(const ErpPrintLine &l)
{
    QStringList parts;
    for (double d : l.iskonto)
        if (std::abs(d) >= 0.005)
            parts << FormatFloat(QStringLiteral("0.##"), d);
    return parts.join(u'+');
}

} // namespace

// Caption shared by the page heading, the PDF title and the preview window; an unknown kind gets
// the generic caption here, while load rejects it.
QString title(int tip)
{
    switch (tip) {
    case Erp::MusteriSiparisi:
        return S(u"MÜŞTERİ SİPARİŞİ");
    case Erp::Irsaliye:
        return S(u"SEVK İRSALİYESİ");
    default:
        return S(u"BELGE");
    }
}

// Both kinds select the same header columns and the same line columns in the same order, so the
// index-based reads below serve both. Only the tables, the FTIRSIP filter, the freight column and
// the column that ties a line to the customer differ.
ErpPrintDocument load(Db &db, int tip, const QString &cariKodu, const QString &belgeNo)
{
    ErpPrintDocument doc;
    doc.tip = tip;
    // Number and customer code are trimmed before the lookup, so padded input still finds the
    // document.
    const Params key {{QStringLiteral("NO"), belgeNo.trimmed()}, {QStringLiteral("CARI"), cariKodu.trimmed()}};
    RecordSet h, l;
    if (tip == Erp::MusteriSiparisi) {
        // Orders read freight as a constant 0; the real figure is derived from the totals further
        // down.
        h = db.open(QStringLiteral("SELECT FATIRS_NO, CARI_KODU, TARIH, PLA_KODU, ACIKLAMA, BRUTTUTAR, SAT_ISKT, KDV,"
                                   " GENELTOPLAM, 0 AS NAKLIYE, KDV_DAHILMI FROM TBLSIPAMAS"
                                   " WHERE FTIRSIP = '6' AND FATIRS_NO = :NO AND CARI_KODU = :CARI"),
            key);
        // On order lines the customer code sits in STHAR_ACIKLAMA, and lines come in the order of
        // their line number STRA_SIPKONT.
        l = db.open(
            QStringLiteral("SELECT T.STOK_KODU, S.STOK_ADI, T.STHAR_GCMIK, T.STHAR_BF, T.STHAR_NF, T.STHAR_KDV,"
                           " T.STHAR_SATISK, T.STHAR_SATISK2, T.STRA_SATISK3, T.STRA_SATISK4, T.STRA_SATISK5,"
                           " T.STRA_SATISK6 FROM TBLSIPATRA T LEFT JOIN TB_STOKSABIT S ON S.STOK_KODU = T.STOK_KODU"
                           " WHERE T.FISNO = :NO AND T.STHAR_FTIRSIP = '6' AND T.STHAR_ACIKLAMA = :CARI"
                           " ORDER BY T.STRA_SIPKONT"),
            key);
    } else if (tip == Erp::Irsaliye) {
        h = db.open(QStringLiteral("SELECT FATIRS_NO, CARI_KODU, TARIH, PLA_KODU, ACIKLAMA, BRUTTUTAR, SAT_ISKT, KDV,"
                                   " GENELTOPLAM, FAT_ALTM1 AS NAKLIYE, KDV_DAHILMI FROM TBLFATUIRS"
                                   " WHERE FTIRSIP = '3' AND FATIRS_NO = :NO AND CARI_KODU = :CARI"),
            key);
        // Delivery note lines match the customer through STHAR_CARIKOD and come in SIRA order.
        l = db.open(
            QStringLiteral("SELECT T.STOK_KODU, S.STOK_ADI, T.STHAR_GCMIK, T.STHAR_BF, T.STHAR_NF, T.STHAR_KDV,"
                           " T.STHAR_SATISK, T.STHAR_SATISK2, T.STRA_SATISK3, T.STRA_SATISK4, T.STRA_SATISK5,"
                           " T.STRA_SATISK6 FROM TBLSTHAR T LEFT JOIN TB_STOKSABIT S ON S.STOK_KODU = T.STOK_KODU"
                           " WHERE T.FISNO = :NO AND T.STHAR_FTIRSIP = '3' AND T.STHAR_CARIKOD = :CARI"
                           " ORDER BY T.SIRA"),
            key);
    } else {
        throw ErpError(S(u"Desteklenmeyen belge tipi: %1").arg(tip));
    }
    // Only the first header row is used; no row at all is an error rather than an empty printout.
    if (h.isEmpty())
        throw ErpError(S(u"Belge bulunamadı: %1").arg(belgeNo));

    doc.belgeNo = h.text(0, 0);
    doc.cariKodu = h.text(0, 1);
    doc.tarih = h.dateTime(0, 2);
    doc.plasiyerKodu = h.text(0, 3);
    doc.aciklama = h.text(0, 4);
    doc.brutToplam = h.real(0, 5);
    doc.iskonto = h.real(0, 6);
    doc.kdv = h.real(0, 7);
    doc.genelToplam = h.real(0, 8);
    doc.nakliye = h.real(0, 9);
    // an order keeps its freight only in the grand total
    const bool kdvDahil = h.text(0, 10) == QStringLiteral("E");
    // Example without VAT included: gross 1000, discount 100, VAT 180 gives 1080 before freight; a
    // grand total of 1130 then yields freight 50. With KDV_DAHILMI 'E', VAT is not added, so the
    // same figures give 900 before freight.
    const double beforeFreight = doc.brutToplam - doc.iskonto + (kdvDahil ? 0 : doc.kdv);
    if (doc.nakliye == 0 && doc.genelToplam - beforeFreight > 0.005)
        doc.nakliye = doc.genelToplam - beforeFreight;

    for (int r = 0; r < l.recordCount(); ++r) {
        ErpPrintLine line;
        line.stokKodu = l.text(r, 0);
        line.stokAdi = l.text(r, 1);
        line.miktar = l.real(r, 2);
        line.brutFiyat = l.real(r, 3);
        line.netFiyat = l.real(r, 4);
        line.kdvOrani = l.real(r, 5);
        // The six discount columns, 6 to 11 in the line query, map to iskonto[0] through
        // iskonto[5].
        for (int d = 0; d < 6; ++d)
            line.iskonto[d] = l.real(r, 6 + d);
        // The first step is stored divided by Erp::Iskonto1Carpan (see the writers in
        // EmbeddedErp), so it is multiplied back here before display.
        line.iskonto[0] *= Erp::Iskonto1Carpan;
        // The line amount is recomputed and left unrounded; the totals block prints the stored
        // header totals, not the sum of these amounts.
        line.tutar = line.miktar * line.netFiyat;
        doc.lines.push_back(line);
    }

    // A missing customer card leaves the address fields empty instead of failing the print.
    const RecordSet c = db.open(QStringLiteral("SELECT CARI_ISIM, CARI_ADRES, CARI_IL, CARI_ILCE, CARI_TEL,"
                                               " VERGI_DAIRESI, VERGI_NUMARASI FROM TBLCASABIT WHERE CARI_KOD = :CARI"),
        {{QStringLiteral("CARI"), doc.cariKodu}});
    if (!c.isEmpty()) {
        doc.cariIsim = c.text(0, 0);
        doc.adres = c.text(0, 1);
        // District comes first and province second, matching the caption "İlçe / İl".
        doc.ilIlce = c.text(0, 3) + QStringLiteral(" / ") + c.text(0, 2);
        doc.telefon = c.text(0, 4);
        // Tax office and number are joined with a space and trimmed, so a missing part leaves no
        // stray blank.
        doc.vergi = QString(c.text(0, 5) + u' ' + c.text(0, 6)).trimmed();
    }

    // A title from the session properties wins; without one, the first company in SIRKET order is
    // used.
    if (sessionState().Properties)
        doc.firmaUnvan = Properties().FirmaUnvan;
    if (doc.firmaUnvan.isEmpty()) {
        const RecordSet s = db.open(QStringLiteral("SELECT SIRKET_ADI FROM TBLSIRKET ORDER BY SIRKET"));
        if (!s.isEmpty())
            doc.firmaUnvan = s.text(0, 0);
    }
    return doc;
}

// Ceiling division with a floor of one page, so an empty document still prints its heading and
// totals. For example, 61 lines give (61 + 29) / 30 = 3 pages.
int pageCount(const ErpPrintDocument &doc)
{
    return std::max<int>(1, int((doc.lines.size() + LinesPerPage - 1) / LinesPerPage));
}

// An empty dir falls back to the private print folder. The name is the kind's number and the
// cleaned document number, joined by '-'.
QString pdfFileName(const QString &dir, const ErpPrintDocument &doc)
{
    const QString base = dir.isEmpty() ? ReportOutput::privatePrintFolder() : dir;
    // the number comes from the database: keep only safe characters in the file name
    const QString name = safeFileNamePart(doc.belgeNo);
    return QDir(base).filePath(QStringLiteral("%1-%2.pdf").arg(doc.tip).arg(name));
}

namespace {

// Widths are in millimetres and sum to 9+30+55+16+22+26+28 = 186, which equals Width; keep that
// sum if a column changes, or the table no longer fills the frame.
const PrintColumn columns[] = {
    {u"Sıra", 9, Qt::AlignRight},
    {u"Stok Kodu", 30, Qt::AlignLeft},
    {u"Stok Adı", 55, Qt::AlignLeft},
    {u"Miktar", 16, Qt::AlignRight},
    {u"Birim Fiyat", 22, Qt::AlignRight},
    {u"İskonto %", 26, Qt::AlignRight},
    {u"Tutar", 28, Qt::AlignRight},
};

// All positions are millimetres inside the 12 mm margins: 210 - 2 × 12 = 186 is the printable
// width of A4.
constexpr double Width = 186;
constexpr double TableTop = 56;
constexpr double HeadHeight = 7;
// Thirty rows of 5.5 mm fill 165 mm, so the table area ends at 56 + 7 + 165 = 228 mm. Totals start
// 4 mm below that, at 232 mm.
constexpr double RowHeight = 5.5;

// Draws one page in millimetre coordinates that PrintPage converts for the device. Every page
// repeats the heading and the customer box and then shows only its own slice of lines.
void drawPage(PrintPage &pg, const ErpPrintDocument &doc, int page, int pages)
{
    QPainter &p = pg.painter();
    // Pen width is converted from millimetres, so the frame lines have the same thickness on the
    // PDF and the printer.
    p.setPen(QPen(Qt::black, pg.mm(0.25)));

    pg.font(12, true);
    pg.text(0, 0, 112, 8, doc.firmaUnvan);
    pg.font(12, true);
    pg.text(116, 0, 70, 8, title(doc.tip), Qt::AlignRight | Qt::AlignVCenter);
    pg.font(9);
    pg.text(116, 9, 70, 5, S(u"Belge No : ") + doc.belgeNo, Qt::AlignRight | Qt::AlignVCenter);
    pg.text(116, 14, 70, 5, S(u"Tarih : ") + doc.tarih.toString(QStringLiteral("dd.MM.yyyy")),
        Qt::AlignRight | Qt::AlignVCenter);
    if (!doc.plasiyerKodu.isEmpty())
        pg.text(0, 9, 112, 5, S(u"Plasiyer : ") + doc.plasiyerKodu);
    if (!doc.aciklama.isEmpty())
        pg.text(0, 14, 112, 5, S(u"Referans : ") + doc.aciklama);

    // The box is 30 mm high for six rows of 4.7 mm starting at 23 mm; the last row ends at 23 + 6
    // × 4.7 = 51.2 mm, inside the box's 52 mm bottom edge.
    p.drawRect(pg.rect(0, 22, Width, 30));
    const QString rows[][2] = {{S(u"Cari Kodu"), doc.cariKodu}, {S(u"Ünvan"), doc.cariIsim}, {S(u"Adres"), doc.adres},
        {S(u"İlçe / İl"), doc.ilIlce}, {S(u"Telefon"), doc.telefon}, {S(u"Vergi D. / No"), doc.vergi}};
    double y = 23;
    for (const auto &r : rows) {
        pg.font(9, true);
        pg.text(2, y, 28, 4.6, r[0]);
        pg.font(9);
        pg.text(30, y, Width - 32, 4.6, QStringLiteral(": ") + r[1]);
        y += 4.7;
    }

    // lines table
    pg.tableHead(columns, TableTop, HeadHeight, Width);
    const int first = page * LinesPerPage;
    const int last = std::min<int>(int(doc.lines.size()), first + LinesPerPage);
    y = TableTop + HeadHeight;
    for (int i = first; i < last; ++i) {
        const ErpPrintLine &l = doc.lines[size_t(i)];
        const QString cells[] = {QString::number(i + 1), l.stokKodu, l.stokAdi, quantity(l.miktar), money(l.brutFiyat),
            discounts(l), money(l.tutar)};
        // The last argument alternates per row and restarts as false at the top of each page.
        pg.tableRow(columns, cells, y, RowHeight, Width, (i - first) % 2 == 1);
        y += RowHeight;
    }
    // The closing rule sits right under the last printed row, so a short final page ends its table
    // early.
    p.drawLine(QPointF(pg.mm(0), pg.mm(y)), QPointF(pg.mm(Width), pg.mm(y)));

    // Totals print only on the last page, at a fixed height below the full 30-row area, so they
    // never overlap the rows however many there are.
    if (page == pages - 1) {
        const double top = TableTop + HeadHeight + LinesPerPage * RowHeight + 4;
        // The subtotal is gross minus discount computed here; it is not read from the database.
        std::vector<std::pair<QString, double>> totals {{S(u"Brüt Toplam"), doc.brutToplam},
            {S(u"İskonto"), doc.iskonto}, {S(u"Ara Toplam"), doc.brutToplam - doc.iskonto}, {S(u"KDV"), doc.kdv}};
        // The freight row appears only above half a cent, so a document without freight shows five
        // total rows instead of six.
        if (doc.nakliye > 0.005)
            totals.emplace_back(S(u"Nakliye"), doc.nakliye);
        totals.emplace_back(S(u"Genel Toplam"), doc.genelToplam);
        double ty = top;
        for (size_t i = 0; i < totals.size(); ++i) {
            // The last entry is always the grand total and is drawn bold.
            const bool grand = i + 1 == totals.size();
            pg.font(9, grand);
            pg.text(112, ty, 40, 5, totals[i].first);
            pg.text(150, ty, 34, 5, money(totals[i].second), Qt::AlignRight | Qt::AlignVCenter);
            ty += 5;
        }
        // The frame encloses all total rows with 1 mm of padding above and below.
        p.drawRect(pg.rect(110, top - 1, Width - 110, ty - top + 2));
        pg.font(9, true);
        pg.text(0, top, 100, 5, S(u"Yalnız :"));
        pg.font(9);
        // The grand total spelled out is word-wrapped in a 15 mm high box under the "Yalnız"
        // caption.
        pg.text(
            0, top + 5, 100, 15, AmountInWords(0, doc.genelToplam), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        pg.text(0, top + 22, 100, 5, QStringLiteral("%1 kalem").arg(doc.lines.size()));
    }

    pg.font(8);
    // The footer sits at 266 mm, below the deepest totals block (232 + 6 × 5 = 262 mm).
    pg.text(0, 266, Width, 5, S(u"Sayfa %1 / %2").arg(page + 1).arg(pages), Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

// The page layout is set before the painter begins, so the first page already uses A4 portrait
// with 12 mm margins.
void render(const ErpPrintDocument &doc, QPagedPaintDevice &device)
{
    device.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
    QPainter painter;
    // A device that cannot be painted on becomes an ErpError instead of producing blank output.
    if (!painter.begin(&device))
        throw ErpError(S(u"Yazdırma başlatılamadı."));
    painter.setRenderHint(QPainter::Antialiasing);
    // PrintPage converts millimetres using the device's logical DPI, so the same drawPage code
    // serves both the PDF writer and the printer.
    PrintPage pg(painter, device.logicalDpiX());
    const int pages = pageCount(doc);
    for (int i = 0; i < pages; ++i) {
        // A new page is started only between pages, so no blank page is left at the end.
        if (i > 0)
            device.newPage();
        drawPage(pg, doc, i, pages);
    }
    painter.end();
}

void writePdf(const ErpPrintDocument &doc, const QString &file)
{
    // savePdf reports failure as a non-empty message, which is wrapped here together with the file
    // path in native form.
    const QString error =
        ReportOutput::savePdf(file, title(doc.tip) + u' ' + doc.belgeNo, [&doc](QPdfWriter &w) { render(doc, w); });
    if (!error.isEmpty())
        throw ErpError(S(u"PDF dosyası yazılamadı: %1 (%2)").arg(QDir::toNativeSeparators(file), error));
}

void preview(const ErpPrintDocument &doc)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dlg(&printer);
    dlg.setWindowTitle(title(doc.tip) + u' ' + doc.belgeNo);
    // The preview can ask for pages more than once, for example after a settings change, and each
    // request re-renders. doc is captured by reference and stays valid, because the dialog runs
    // modally within this call.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&doc](QPrinter *p) { render(doc, *p); });
    runModal(dlg);
}

} // namespace ErpDocumentPrint
