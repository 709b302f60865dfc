#pragma once

#include "db/RecordSet.h"
#include "widgets/Seams.h"

#include <QString>
#include <QUrl>

class Db;

// What the invoice window reads of one ERP document, without widgets.
namespace FaturaDetay {

// STHAR_GCKOD and STHAR_BGTIP of a document kind's lines: "1" sales invoice
// C/F, "2" purchase invoice G/F, "3" sales delivery note C/I, "4" purchase
// delivery note G/I; empty for any other kind, which finds no lines.
struct LineKeys
{
    QString gckod;
    QString bgtip;
};
LineKeys lineKeys(const QString &ftirsip);

// "1.İsk." of a line: the ERP keeps the first discount step as STHAR_SATISK
// divided by 100000.
double isk1(double stharSatisk);

// The document state TIPI as the window shows it; empty for other values.
QString tipiText(int tipi);

struct Document
{
    RecordSet header; // qryFatura: one row, or none when the document was not found
    RecordSet lines; // qryFaturaSatir with the calculated ISK1
    RecordSet extra; // qryFaturaEk: ACIK1..ACIK4

    bool found() const { return !header.isEmpty(); }
    // A header field ("" / 0 without a header or such a field).
    QString text(QStringView field) const;
    double number(QStringView field) const;
    QDateTime date(QStringView field) const;
    QString extraText(QStringView field) const;
    // af_EBelge > 0: the document has an electronic form.
    bool hasEBelge() const { return number(u"EBELGEMI") > 0; }
    // GENELTOPLAM - KDV.
    double araToplam() const { return number(u"GENELTOPLAM") - number(u"KDV"); }
};

// Reads the header, then (when found) its lines and extra fields.
Document load(Db &db, const InvoiceRef &ref);

// The viewer page of a sales invoice's electronic form (ap_eBelgeBilgi).
// Empty for any other kind of document and when the server knows no form.
QUrl eBelgeAddress(
    Db &db, const QString &ftirsip, const QString &belgeNo, const QString &site, const QString &musteriId);

} // namespace FaturaDetay
