#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

class Db;
class QPagedPaintDevice;

// A saved ERP document as it is printed.
struct ErpPrintLine
{
    QString stokKodu;
    QString stokAdi;
    double miktar = 0;
    double brutFiyat = 0;
    double iskonto[6] = {};
    double netFiyat = 0;
    double kdvOrani = 0;
    double tutar = 0; // quantity x net price
};

struct ErpPrintDocument
{
    int tip = 0;
    QString belgeNo;
    QDateTime tarih;
    QString firmaUnvan;
    QString cariKodu;
    QString cariIsim;
    QString adres;
    QString ilIlce;
    QString telefon;
    QString vergi;
    QString plasiyerKodu;
    QString aciklama;
    std::vector<ErpPrintLine> lines;
    double brutToplam = 0;
    double iskonto = 0;
    double kdv = 0;
    double nakliye = 0;
    double genelToplam = 0;
};

namespace ErpDocumentPrint {

inline constexpr int LinesPerPage = 30;

// Reads the document (kind 7 order, kind 2 delivery note) of the customer;
// raises ErpError when there is none. The title is the session's FirmaUnvan
// when a session exists, else the company's name.
ErpPrintDocument load(Db &db, int tip, const QString &cariKodu, const QString &belgeNo);

QString title(int tip);
int pageCount(const ErpPrintDocument &doc);
// <dir or the user's private print folder>/<kind>-<number>.pdf
QString pdfFileName(const QString &dir, const ErpPrintDocument &doc);
// Draws every page on the device (A4 portrait).
void render(const ErpPrintDocument &doc, QPagedPaintDevice &device);
// Raises ErpError when the file cannot be written.
void writePdf(const ErpPrintDocument &doc, const QString &file);
// Shows the document in a print preview (modal).
void preview(const ErpPrintDocument &doc);

} // namespace ErpDocumentPrint
