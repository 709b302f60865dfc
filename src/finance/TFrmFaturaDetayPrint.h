#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace FaturaDetay {
struct Document;
}

// The printed invoice of the invoice window ("Basım Yap"): A4 with 10 mm
// margins, the customer and document boxes, one line per item, the totals and
// the amount in words after the last line, "P09-FROI" and "Sayfa n / m" at the
// foot of every page. Values are printed as the window formats them.
struct InvoicePrint
{
    struct Total
    {
        QString label;
        QString rate; // the general discounts' rates
        QString amount;
    };

    QString title; // of the preview window and the PDF
    QString heading; // the kind of document
    QString customerName, address, districtCity, customerCode;
    QString number, date;
    std::vector<QStringList> lines; // stock code, name, quantity, price, discounts 1-4, gross amount
    std::vector<Total> totals;
    QString yaziIle; // "YALNIZ : " + the general total in words
};

namespace InvoiceReport {

inline constexpr int RowsPerPage = 40;

InvoicePrint build(const FaturaDetay::Document &d);
int pageCount(const InvoicePrint &print);
void writePdf(const InvoicePrint &print, const QString &file);
// The print preview (print or save as PDF there), or the preview hook when set.
void preview(const InvoicePrint &print);
// Tests watch the previews through it.
std::function<void(const InvoicePrint &)> &previewHook();

} // namespace InvoiceReport
