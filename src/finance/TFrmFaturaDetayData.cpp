/*
 * Fills the invoice window's data without any widgets. load runs the header query first and, only
 * when it returns a row, uses that row's FTIRSIP and SUBE_KODU to choose the line keys and to run
 * the line and extra-field queries. The line set is copied into a new set with a computed ISK1
 * column added at the end. Document's accessors read row 0 of the header or extra set and fall
 * back to empty values. eBelgeAddress stands apart: it looks up a sales invoice's electronic form
 * and builds a viewer URL from it.
 */
#include "finance/TFrmFaturaDetayData.h"

#include "core/EBelgeUrl.h"
#include "db/Db.h"
#include "finance/FaturaDetaySql.h"

namespace FaturaDetay {

// Works on the trimmed kind, so " 3 " gives C/I. The sales kinds (1, 3) take C and the purchase
// kinds (2, 4) take G. The invoice kinds (1, 2) take F and the delivery notes (3, 4) take I.
LineKeys lineKeys(const QString &ftirsip)
{
    const QString k = ftirsip.trimmed();
    LineKeys keys;
    if (k == u"1" || k == u"3")
        keys.gckod = QStringLiteral("C");
    else if (k == u"2" || k == u"4")
        keys.gckod = QStringLiteral("G");
    if (k == u"1" || k == u"2")
        keys.bgtip = QStringLiteral("F");
    else if (k == u"3" || k == u"4")
        keys.bgtip = QStringLiteral("I");
    return keys;
}

double isk1(double stharSatisk)
{
    // Scales the stored value by 100000, so a STHAR_SATISK of 0.00005 shows as 5.
    return stharSatisk * 100000;
}

QString tipiText(int tipi)
{
    switch (tipi) {
    case 1:
        return QStringLiteral("Kapalı");
    case 2:
        return QStringLiteral("Açık");
    case 3:
        return QStringLiteral("Muhtelif");
    case 4:
        return QStringLiteral("İade");
    case 5:
        return QStringLiteral("Zayi İade");
    default:
        return {};
    }
}

QString Document::text(QStringView field) const
{
    // Looks the column up by name on every call. A missing column (index -1) or an empty header
    // returns the empty value instead of reading row 0.
    const int c = header.columnIndex(field);
    return found() && c >= 0 ? header.text(0, c) : QString();
}

double Document::number(QStringView field) const
{
    const int c = header.columnIndex(field);
    return found() && c >= 0 ? header.real(0, c) : 0.0;
}

QDateTime Document::date(QStringView field) const
{
    const int c = header.columnIndex(field);
    return found() && c >= 0 ? header.dateTime(0, c) : QDateTime();
}

QString Document::extraText(QStringView field) const
{
    // Checks the extra set's own row count rather than found(), because the extra query can return
    // no row even when the header exists.
    const int c = extra.columnIndex(field);
    return !extra.isEmpty() && c >= 0 ? extra.text(0, c) : QString();
}

namespace {

// The lines with ISK1 added after their own columns.
RecordSet withIsk1(const RecordSet &lines)
{
    // Copies the columns in their existing order and appends ISK1 last, so every original column
    // index stays valid. Each row copies all of its values and then adds ISK1. When STHAR_SATISK
    // is absent, ISK1 is isk1(0), which is 0.
    QStringList columns = lines.columnNames();
    columns << QStringLiteral("ISK1");
    RecordSet rs;
    rs.setColumns(columns);
    rs.reserveRows(lines.recordCount());
    const int satisk = lines.columnIndex(u"STHAR_SATISK");
    for (int r = 0; r < lines.recordCount(); ++r) {
        for (int c = 0; c < lines.columnCount(); ++c)
            rs.addVariant(lines.value(r, c));
        rs.addFloat(isk1(satisk >= 0 ? lines.real(r, satisk) : 0.0));
        rs.endRow();
    }
    return rs;
}

} // namespace

Document load(Db &db, const InvoiceRef &ref)
{
    Document d;
    d.header = db.open(SqlFatura,
        {{QStringLiteral("NO"), ref.belgeNo}, {QStringLiteral("KOD"), ref.cariKodu},
            {QStringLiteral("TARIH"), ref.tarih}});
    // When no header row is found, lines and extra stay empty, so every accessor returns "" or 0.
    if (!d.found())
        return d;
    const QString kind = d.text(u"FTIRSIP");
    // SUBE_KODU comes back as a double and is truncated to int for the branch parameters of both
    // following queries.
    const int sube = int(d.number(u"SUBE_KODU"));
    const LineKeys keys = lineKeys(kind);
    d.lines = withIsk1(db.open(SqlFaturaSatir,
        {{QStringLiteral("FTIRSIP"), kind}, {QStringLiteral("GCKOD"), keys.gckod},
            {QStringLiteral("BGTIP"), keys.bgtip}, {QStringLiteral("FATIRS_NO"), ref.belgeNo},
            {QStringLiteral("SUBEKODU"), sube}, {QStringLiteral("CARIKOD"), ref.cariKodu}}));
    d.extra = db.open(SqlFaturaEk,
        {{QStringLiteral("SUBE_KODU"), sube}, {QStringLiteral("FKOD"), kind}, {QStringLiteral("FATIRSNO"), ref.belgeNo},
            {QStringLiteral("CKOD"), ref.cariKodu}});
    return d;
}

QUrl eBelgeAddress(
    Db &db, const QString &ftirsip, const QString &belgeNo, const QString &site, const QString &musteriId)
{
    // Only the trimmed kind "1" is looked up. Any other kind returns an empty URL without running
    // a query.
    if (ftirsip.trimmed() != u"1")
        return {};
    const RecordSet rs = db.open(SqlEBelgeBilgi, {{QStringLiteral("BELGENO"), belgeNo}});
    if (rs.isEmpty())
        return {};
    // Uses the first row's UUID and TIP, both trimmed, together with the caller's site and
    // customer id.
    return EBelgeUrl(site, musteriId, rs.text(0, rs.col(u"UUID")).trimmed(), rs.text(0, rs.col(u"TIP")).trimmed());
}

} // namespace FaturaDetay
