/*
 * Turns a loaded invoice document into an InvoicePrint of ready-formatted strings and draws that
 * print page by page. pageCount decides how many pages the line rows and the totals block need.
 * writePdf and preview both hand ReportOutput the same draw callback together with that count;
 * preview defers to the hook instead whenever one is set. Every page gets the heading and the two
 * boxes, the table head, up to RowsPerPage rows and the footer. Only the last page gets the totals
 * and the amount in words.
 */
#include "finance/TFrmFaturaDetayPrint.h"

#include "core/AmountInWords.h"
#include "core/DisplayFormat.h"
#include "finance/TFrmFaturaDetayData.h"
#include "reports/Report.h"

#include <QPainter>

namespace InvoiceReport {

namespace {

// Layout is in page units from the margin. The boxes span 10 to 42, the table head starts at 46
// and rows are 5.2 high, so 40 rows end at 46 + 7 + 208 = 261, just above the footer at 270.
constexpr double Margin = 10;
constexpr double Width = 190;
constexpr double TableTop = 46;
constexpr double HeadHeight = 7;
constexpr double RowHeight = 5.2;
constexpr double FootTop = 270;
constexpr double TotalHeight = 5;
constexpr double WordsHeight = 12;


struct Column
{
    const char16_t *caption;
    double width;
    Qt::Alignment align;
};

// The widths add up to 190, the full Width. Their order matches the nine cells that build puts in
// each line.
const Column Columns[] = {{u"Stok Kodu", 30, Qt::AlignLeft}, {u"Stok Adı", 50, Qt::AlignLeft},
    {u"Miktar", 14, Qt::AlignRight}, {u"Birim Fiyat", 22, Qt::AlignRight}, {u"İsk.1", 13, Qt::AlignRight},
    {u"İsk.2", 13, Qt::AlignRight}, {u"İsk.3", 13, Qt::AlignRight}, {u"İsk.4", 13, Qt::AlignRight},
    {u"Tutar", 22, Qt::AlignRight}};

QString heading(const QString &ftirsip)
{
    // Maps the trimmed document kind to the printed title. Any unknown kind prints the generic
    // "FATURA".
    const QString k = ftirsip.trimmed();
    if (k == u"1")
        return QStringLiteral("SATIŞ FATURASI");
    if (k == u"2")
        return QStringLiteral("ALIŞ FATURASI");
    if (k == u"3")
        return QStringLiteral("SATIŞ İRSALİYESİ");
    if (k == u"4")
        return QStringLiteral("ALIŞ İRSALİYESİ");
    return QStringLiteral("FATURA");
}

double totalsHeight(const InvoicePrint &p)
{
    // A 4-unit gap, 5 units per total and 12 for the words. build always makes 8 totals, which
    // gives 4 + 40 + 12 = 56.
    return 4 + TotalHeight * double(p.totals.size()) + WordsHeight;
}

void drawHeader(ReportPage &pg, const InvoicePrint &p)
{
    pg.font(13, true);
    pg.text(0, 0, Width, 8, p.heading, Qt::AlignHCenter | Qt::AlignVCenter);

    // The left box, 124 wide, holds the customer. The address may wrap over two lines inside its
    // 10-unit slot.
    pg.painter().drawRect(pg.rect(0, 10, 124, 32));
    pg.font(9, true);
    pg.text(2, 11, 120, 5, p.customerName);
    pg.font(9);
    pg.text(2, 16.5, 120, 10, p.address, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    pg.text(2, 27, 120, 5, p.districtCity);
    pg.text(2, 35, 120, 5, QStringLiteral("Cari Kod : ") + p.customerCode);

    // The right box runs from 128 to the 190 edge and holds the document number and date.
    pg.painter().drawRect(pg.rect(128, 10, 62, 32));
    pg.font(9, true);
    pg.text(130, 13, 22, 5, QStringLiteral("Belge No :"));
    pg.text(130, 20, 22, 5, QStringLiteral("Tarih :"));
    pg.font(9);
    pg.text(152, 13, 37, 5, p.number);
    pg.text(152, 20, 37, 5, p.date);
}

void drawTableHead(ReportPage &pg)
{
    // Fills grey first and outlines afterwards, so the fill does not cover the border.
    pg.painter().fillRect(pg.rect(0, TableTop, Width, HeadHeight), QColor(225, 225, 225));
    pg.painter().drawRect(pg.rect(0, TableTop, Width, HeadHeight));
    pg.font(8, true);
    double x = 0;
    for (const Column &c : Columns) {
        // Each caption is inset 1 unit on both sides and drawn at the running x, which advances by
        // the column's width.
        pg.text(
            x + 1, TableTop, c.width - 2, HeadHeight, QString::fromUtf16(c.caption), int(c.align | Qt::AlignVCenter));
        x += c.width;
    }
}

void drawTotals(ReportPage &pg, const InvoicePrint &p, double y)
{
    for (const InvoicePrint::Total &t : p.totals) {
        pg.font(9, true);
        // Labels start at x 100, rates are right-aligned in 140 to 158 and amounts in 158 to 190.
        pg.text(100, y, 40, TotalHeight, t.label);
        pg.font(9);
        pg.text(140, y, 18, TotalHeight, t.rate, Qt::AlignRight | Qt::AlignVCenter);
        pg.text(158, y, 32, TotalHeight, t.amount, Qt::AlignRight | Qt::AlignVCenter);
        y += TotalHeight;
    }
    // A rule under the last total, then the amount in words across the full width.
    pg.line(100, y + 0.5, Width, y + 0.5);
    pg.font(9, true);
    pg.text(0, y + 2, Width, WordsHeight - 2, p.yaziIle, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
}

void draw(ReportPage &pg, const InvoicePrint &p, int page, int pages)
{
    drawHeader(pg, p);
    drawTableHead(pg);
    pg.font(8);
    const int first = page * RowsPerPage;
    const int last = std::min<int>(int(p.lines.size()), first + RowsPerPage);
    double y = TableTop + HeadHeight;
    for (int i = first; i < last; ++i) {
        const QStringList &cells = p.lines[size_t(i)];
        double x = 0;
        for (size_t c = 0; c < std::size(Columns); ++c) {
            // A line with fewer cells than there are columns prints the missing cells empty.
            const QString cell = c < size_t(cells.size()) ? cells[int(c)] : QString();
            pg.text(x + 1, y, Columns[c].width - 2, RowHeight, cell, int(Columns[c].align | Qt::AlignVCenter));
            x += Columns[c].width;
        }
        y += RowHeight;
    }
    // Closes the table under the last row, or directly under the head on a page with no rows.
    pg.line(0, y, Width, y);
    if (page == pages - 1)
        drawTotals(pg, p, first < int(p.lines.size()) ? y + 3 : TableTop + HeadHeight + 3);

    pg.font(8);
    pg.text(0, FootTop, 60, 5, QStringLiteral("P09-FROI"));
    // The page number is 1-based, and pages is the count shared by every page.
    pg.text(Width - 60, FootTop, 60, 5, QStringLiteral("Sayfa %1 / %2").arg(page + 1).arg(pages),
        Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

InvoicePrint build(const FaturaDetay::Document &d)
{
    // Every amount except quantity goes through the kMoney display format. Quantity uses
    // FloatToStr.
    const auto money = [](double v) { return FormatFloat(kMoney, v); };
    InvoicePrint p;
    p.number = d.text(u"FATIRS_NO");
    p.title = QStringLiteral("Fatura ") + p.number;
    p.heading = heading(d.text(u"FTIRSIP"));
    p.customerName = d.text(u"CARI_ISIM");
    p.address = d.text(u"ADRES1");
    // The " / " separator is kept even when ILCE or IL is empty.
    p.districtCity = d.text(u"ILCE") + QStringLiteral(" / ") + d.text(u"IL");
    p.customerCode = d.text(u"CARI_KOD");
    p.date = d.date(u"TARIH").toString(QStringLiteral("dd.MM.yyyy"));

    const RecordSet &rs = d.lines;
    if (!rs.isEmpty()) {
        // Column indexes are looked up once, before the row loop.
        const int kod = rs.col(u"STOK_KODU"), adi = rs.col(u"STOK_ADI"), mik = rs.col(u"STHAR_GCMIK"),
                  bf = rs.col(u"STHAR_BF"), i1 = rs.col(u"ISK1"), i2 = rs.col(u"STHAR_SATISK2"),
                  i3 = rs.col(u"STRA_SATISK3"), i4 = rs.col(u"STRA_SATISK4"), brut = rs.col(u"BRUT_TUTAR");
        p.lines.reserve(size_t(rs.recordCount()));
        for (int r = 0; r < rs.recordCount(); ++r)
            p.lines.push_back({rs.text(r, kod), rs.text(r, adi), FloatToStr(rs.real(r, mik)), money(rs.real(r, bf)),
                money(rs.real(r, i1)), money(rs.real(r, i2)), money(rs.real(r, i3)), money(rs.real(r, i4)),
                money(rs.real(r, brut))});
    }

    // Totals come in a fixed order: gross, line discount, three general discounts with rate
    // (GEN_ISKnO) and amount (GEN_ISKnT), subtotal, VAT and general total.
    p.totals = {{QStringLiteral("BRÜT TOPLAM"), {}, money(d.number(u"BRUTTUTAR"))},
        {QStringLiteral("SATIR İSKONTO"), {}, money(d.number(u"SAT_ISKT"))}};
    for (int i = 1; i <= 3; ++i)
        p.totals.push_back({QStringLiteral("İSKONTO"), money(d.number(QStringLiteral("GEN_ISK%1O").arg(i))),
            money(d.number(QStringLiteral("GEN_ISK%1T").arg(i)))});
    p.totals.push_back({QStringLiteral("ARA TOPLAM"), {}, money(d.number(u"ARATOPLAM"))});
    p.totals.push_back({QStringLiteral("K.D.V.   "), {}, money(d.number(u"KDV"))});
    p.totals.push_back({QStringLiteral("GENEL TOPLAM"), {}, money(d.number(u"GENELTOPLAM"))});
    // The words are built from the same GENELTOPLAM that the last total shows.
    p.yaziIle = QStringLiteral("YALNIZ : ") + AmountInWords(0, d.number(u"GENELTOPLAM"));
    return p;
}

int pageCount(const InvoicePrint &p)
{
    const int n = int(p.lines.size());
    // Rounds up, but always at least one page. For example, 85 lines give 3 pages with 5 rows on
    // the last one.
    int pages = std::max(1, (n + RowsPerPage - 1) / RowsPerPage);
    const int lastRows = n - (pages - 1) * RowsPerPage;
    // the totals go on a page of their own when the last page is full
    if (TableTop + HeadHeight + lastRows * RowHeight + totalsHeight(p) > FootTop - 2)
        ++pages;
    return pages;
}

void writePdf(const InvoicePrint &p, const QString &file)
{
    // Counts once and captures the count in the callback, so every page's "Sayfa n / m" shows the
    // same total.
    const int pages = pageCount(p);
    ReportOutput::writePdf(
        file, p.title, pages, [&](ReportPage &pg, int page) { draw(pg, p, page, pages); }, Margin);
}

std::function<void(const InvoicePrint &)> &previewHook()
{
    // A function-local static, shared by every caller and empty until something assigns it.
    static std::function<void(const InvoicePrint &)> hook;
    return hook;
}

void preview(const InvoicePrint &p)
{
    // With a hook set, nothing is drawn and no window opens; the hook receives the built print
    // instead.
    if (previewHook()) {
        previewHook()(p);
        return;
    }
    const int pages = pageCount(p);
    ReportOutput::preview(
        p.title, pages, [&](ReportPage &pg, int page) { draw(pg, p, page, pages); }, Margin);
}

} // namespace InvoiceReport
