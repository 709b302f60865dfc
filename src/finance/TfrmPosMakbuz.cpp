/*
 * Shows the receipt of one card payment as HTML built from one row of a RecordSet, and saves that
 * receipt as an A5 PDF. receiptHtml builds the page from the session's company settings and the
 * row's fields; it is static, so it can be called without a window. The dialog puts that HTML into
 * a text browser. The PDF button asks for a file name and prints the browser's current HTML
 * through saveAsPdf.
 */
#include "finance/TfrmPosMakbuz.h"

#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProperties.h"
#include "reports/Report.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QPageSize>
#include <QPdfWriter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

QString field(const RecordSet &rs, int row, QStringView name)
{
    // A missing column gives an empty value. Text is trimmed and then HTML-escaped, so characters
    // such as < in record data show literally instead of being read as markup.
    const int c = rs.columnIndex(name);
    return c < 0 ? QString() : rs.text(row, c).trimmed().toHtmlEscaped();
}

} // namespace

QString TfrmPosMakbuz::receiptHtml(const RecordSet &rs, int row)
{
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    const int tc = rs.columnIndex(u"TUTAR");
    // Turkish formatting with two decimals, so 1234.5 prints as "1.234,50".
    const QString tutar = tc < 0 ? QString() : tr.toString(rs.real(row, tc), 'f', 2);
    const int dc = rs.columnIndex(u"ISLEMTARIHI");
    // A missing ISLEMTARIHI column leaves the date empty.
    const QString tarih = dc < 0 ? QString() : rs.dateTime(row, dc).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    // The distributor's name, address and telephone from the settings.
    const TProperties *p = sessionState().Properties;
    QStringList heading;
    // Without session properties the company title and address lines are left empty. Empty address
    // or telephone values are skipped, so no blank <br/> appears.
    if (p) {
        if (!p->FirmaAdres.isEmpty())
            heading << p->FirmaAdres.toHtmlEscaped();
        if (!p->FirmaTel.isEmpty())
            heading << QStringLiteral("Tel: ") + p->FirmaTel.toHtmlEscaped();
    }
    auto line = [](const QString &label, const QString &value) {
        return QStringLiteral("<tr><td><b>%1</b></td><td>: %2</td></tr>").arg(label, value);
    };
    // The multi-argument arg() replaces both placeholders in one pass, so a % sign inside the
    // company name is not taken as a placeholder.
    return QStringLiteral("<h3 align=\"center\">%1</h3><p align=\"center\">%2</p>"
                          "<h2 align=\"center\">Kredi Kartı Makbuzu</h2><table cellpadding=\"3\">")
               .arg(p ? p->FirmaUnvan.toHtmlEscaped() : QString(), heading.join(QStringLiteral("<br/>")))
        + line(QStringLiteral("TARİH"), tarih) + line(QStringLiteral("İŞLEM NO"), field(rs, row, u"ISLEMNO"))
        + line(QStringLiteral("CARİ KOD"), field(rs, row, u"CARI_KOD"))
        + line(QStringLiteral("CARİ ÜNVAN"), field(rs, row, u"CARI_ISIM"))
        + line(QStringLiteral("K.KART SAHİBİ"), field(rs, row, u"KARTUZERINDEKIISIM"))
        + line(QStringLiteral("K.KART NO"), field(rs, row, u"KARTNO"))
        + line(QStringLiteral("TUTAR "), tutar + QStringLiteral(" TL"))
        + line(QStringLiteral("PROVİZYON NO"), field(rs, row, u"ONAYKODU")) + QStringLiteral("</table>")
        + QStringLiteral("<p>Yukarıda bilgileri yazılı %1 TL tutarındaki ödeme, %2 IP adresinden bağlanan müşterimiz "
                         "tarafından %3 taksitle yapılmış ve firmamız nezdindeki cari hesabına alacak olarak "
                         "kaydedilmiştir.</p>")
              .arg(tutar, field(rs, row, u"IPADRES"), field(rs, row, u"TAKSITSAYISI"));
}

TfrmPosMakbuz::TfrmPosMakbuz(const RecordSet &rows, int row, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmPosMakbuz"));
    setWindowTitle(QStringLiteral("Kredi Kartı Makbuzu"));
    resize(620, 560);
    view = new QTextBrowser(this);
    view->setObjectName(QStringLiteral("txtMakbuz"));
    view->setHtml(receiptHtml(rows, row));
    auto *pdf = new QPushButton(QStringLiteral("PDF Kaydet"), this);
    pdf->setObjectName(QStringLiteral("btnPdf"));
    auto *close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("btnKapat"));
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(pdf);
    bar->addWidget(close);
    auto *l = new QVBoxLayout(this);
    l->addWidget(view, 1);
    l->addLayout(bar);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // A cancelled file dialog returns an empty name and nothing happens. Only a failed save shows
    // the warning.
    connect(pdf, &QPushButton::clicked, this, [this] {
        const QString file = prompter().chooseSaveFile(
            QStringLiteral("Makbuz"), QStringLiteral("makbuz.pdf"), QStringLiteral("PDF (*.pdf)"));
        if (!file.isEmpty() && !saveAsPdf(file))
            ShowMessageDialog(QStringLiteral("Makbuz kaydedilemedi."), MessageKind::Warning);
    });
}

bool TfrmPosMakbuz::saveAsPdf(const QString &fileName) const
{
    QTextDocument doc;
    // Reads the browser's current HTML into a fresh document, so the PDF matches what is on
    // screen.
    doc.setHtml(view->toHtml());
    // The pages are A5, set on the writer before printing. An empty result from savePdf counts as
    // success.
    return ReportOutput::savePdf(fileName, QStringLiteral("Makbuz"), [&doc](QPdfWriter &writer) {
        writer.setPageSize(QPageSize(QPageSize::A5));
        doc.print(&writer);
    }).isEmpty();
}
