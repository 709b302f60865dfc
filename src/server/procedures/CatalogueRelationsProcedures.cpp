// Procedures behind the equivalents screen, the stock-movement windows and
// the ready-made product lists.
//
// Rules of this server (the distributor's own are not known to the client):
//  * Years: YIL names an ERP company database of TB_STOKTABLO (its SIRKET);
//    the movements of that company are the ledger rows of its YIL. An unknown
//    company, stock code or customer gives the columns and no rows.
//  * PLASIYERKODU is accepted and not used: every movement of the product is
//    shown to the salesman.
//  * Today's arrivals are purchase invoice and delivery-note entries (ledger
//    rows "G") of the date range; best sellers are the customer's 100 most
//    bought products; non-moving stock has a balance and no exit from any
//    warehouse in the given days, every one of them (a list cut short would
//    hide products without saying so); critical stock is below its minimum.

#include "server/procedures/CatalogueRelationsProcedures.h"

#include "server/Procedures.h"

#include <QDate>

namespace {

// Stock status and equivalents mark of a product row (S: TB_STOKSABIT,
// O: TB_STOKOZET, G: TB_MUADILOZET), as the catalogue search gives them.
#define PRODUCT_MARKS                                                                                                  \
    " CASE WHEN IFNULL(O.RESIM, 0) > 0 THEN '1' ELSE '0' END AS IMG,"                                                  \
    " CASE WHEN S.MUADILID = 0 THEN 0"                                                                                 \
    " WHEN IFNULL(G.STOKLU, 0) - (IFNULL(O.BAKIYE, 0) > 0) > 0 THEN 1"                                                 \
    " WHEN IFNULL(G.UYE, 0) > 1 THEN 2 ELSE 0 END AS muadil,"                                                          \
    " S.MUADILID AS muadil_kod,"                                                                                       \
    " CASE WHEN IFNULL(O.BAKIYE, 0) > IFNULL(O.ASGARI, 0) THEN '1VAR'"                                                 \
    " WHEN IFNULL(O.BAKIYE, 0) > 0 THEN '2KRT' WHEN IFNULL(O.MALKABUL, 0) > 0 THEN '3MAL'"                             \
    " WHEN IFNULL(O.YOLDAKI, 0) > 0 THEN '3YOL' WHEN UPPER(S.TEMIN_TIPI) = 'A' THEN '3ARA'"                            \
    " WHEN UPPER(S.TEMIN_TIPI) = 'U' THEN '4SU' ELSE '5YOK' END AS stok_durum,"                                        \
    " S.STOK_KODU AS stok_kodu, S.STOK_ADI AS stok_adi, S.URETICI_KODU AS uretici_kodu, S.MARKA AS marka,"             \
    " S.ARAC_MARKA AS arac_marka, S.LISTE_FIAT AS LISTE_FIAT"
// Supplies the O and G aliases that PRODUCT_MARKS reads, so every query using the marks needs
// these joins or the same aliases. The joins are LEFT, so a product without summary rows still
// appears. In the marks, muadil is 1 when another group member is stocked: G.STOKLU 2 with the
// product's own balance 5 gives 2 - 1 = 1. It is 2 when the group has more than one member but no
// other stocked member.
#define PRODUCT_JOINS                                                                                                  \
    " LEFT JOIN TB_STOKOZET O ON O.STOK_ID = S.STOK_ID LEFT JOIN TB_MUADILOZET G ON G.MUADILID = S.MUADILID"

// Gives the start of the day as "yyyy-MM-dd 00:00:00" text, the form every date-range parameter
// here is given in.
QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
}

// The ledger year of an ERP company (or a plain year); 0 when unknown.
int yearOf(ProcContext &ctx)
{
    // A blank YIL gives 0 without a query.
    const QString yil = ctx.str(u"YIL").trimmed();
    if (yil.isEmpty())
        return 0;
    const RecordSet rs = ctx.query(QStringLiteral("SELECT YIL FROM TB_STOKTABLO WHERE SIRKET = :S"), {{"S", yil}});
    // A matching company gives the YIL of its first row; otherwise "2023" is read as the year
    // 2023, and "ABC" or "1850" gives 0.
    if (!rs.isEmpty())
        return rs.integer(0, 0);
    bool ok = false;
    const int y = yil.toInt(&ok);
    return ok && y > 1900 && y < 3000 ? y : 0;
}

// Only 'G' rows count as entries; any other code counts as an exit, and BAKIYE carries the
// quantity signed that way. The range is half-open: :ILK inclusive, :SON exclusive.
const char *const kMovementColumns =
    "SELECT H.STHAR_TARIH, H.FISNO, H.STHAR_HTUR, H.STHAR_NF, ROUND(H.STHAR_NF * (1 + H.STHAR_KDV / 100.0), 2) AS KDVLI,"
    " H.STHAR_DOVTIP, H.STHAR_DOVFIAT, H.SUBE_KODU, H.DEPO_KODU,"
    " CASE WHEN H.STHAR_GCKOD = 'G' THEN H.STHAR_GCMIK ELSE 0 END AS CLC_GIRIS_MIK,"
    " CASE WHEN H.STHAR_GCKOD = 'G' THEN 0 ELSE H.STHAR_GCMIK END AS CLC_CIKIS_MIK,"
    " CASE H.STHAR_FTIRSIP WHEN '1' THEN 'Satış Faturası' WHEN '2' THEN 'Alış Faturası'"
    " WHEN '3' THEN 'Satış İrsaliyesi' WHEN '4' THEN 'Alış İrsaliyesi' ELSE '' END"
    " || CASE WHEN IFNULL(H.STHAR_CARIKOD, '') = '' THEN '' ELSE ' ' || H.STHAR_CARIKOD END AS ACIKLAMA,"
    " H.STHAR_GCKOD,"
    " CASE WHEN H.STHAR_GCKOD = 'G' THEN H.STHAR_GCMIK ELSE -H.STHAR_GCMIK END AS BAKIYE,"
    " H.STHAR_BF, H.STHAR_KDV, H.PLASIYER_KODU, H.STHAR_ACIKLAMA, H.IRSALIYE_NO, H.IRSALIYE_TARIH,"
    " H.STHAR_SATISK, H.STHAR_SATISK2, H.STRA_SATISK3, H.STRA_SATISK4, H.STRA_SATISK5, H.STRA_SATISK6,"
    " H.STHAR_MALFISK, H.STHAR_ODEGUN, H.S_YEDEK2, H.STHAR_CARIKOD,"
    " ROUND(H.STHAR_GCMIK * H.STHAR_BF, 2) AS tutar, ROUND(H.STHAR_GCMIK * H.STHAR_NF, 2) AS iskonto_yapilmis_tutar,"
    " ROUND(H.STHAR_GCMIK * H.STHAR_NF * H.STHAR_KDV / 100.0, 2) AS kdv_tutar"
    " FROM TBLSTHAR H WHERE H.STOK_KODU = :KOD AND H.STHAR_TARIH >= :ILK AND H.STHAR_TARIH < :SON";

RecordSet movements(ProcContext &ctx, bool forCustomer)
{
    // The replacement below needs the exact text " H.STHAR_SATISK," in the column list; it does
    // not match " H.STHAR_SATISK2,", and if the text changes, nothing is replaced.
    QString sql = QString::fromUtf8(kMovementColumns);
    // All movements give the first discount in per cent as well; the
    // customer's list leaves that to its window.
    if (!forCustomer)
        sql.replace(QStringLiteral(" H.STHAR_SATISK,"),
            QStringLiteral(" H.STHAR_SATISK, H.STHAR_SATISK * 100000 AS STHAR_SATISK1,"));
    Params p;
    int year = yearOf(ctx);
    // Year 1 searches the range 0001-01-01 to 0002-01-01.
    if (year == 0)
        year = 1; // no such year: a range without rows, same columns
    p.set(QStringLiteral("KOD"), ctx.str(u"STOKKODU").trimmed());
    p.set(QStringLiteral("ILK"), dayText(QDate(year, 1, 1)));
    // January 1 of the next year is the exclusive end, so the whole of December 31 is included.
    p.set(QStringLiteral("SON"), dayText(QDate(year + 1, 1, 1)));
    // The customer filter must be appended before ORDER BY below.
    if (forCustomer) {
        sql += QStringLiteral(" AND H.STHAR_CARIKOD = :CARI");
        p.set(QStringLiteral("CARI"), ctx.str(u"CARIKOD").trimmed());
    }
    // INCKEYNO orders movements that share a timestamp.
    sql += QStringLiteral(" ORDER BY H.STHAR_TARIH, H.INCKEYNO");
    return ctx.query(sql, p);
}

// Date boundaries "days ago" from today.
QString daysAgo(qint64 days)
{
    // A negative count is treated as 0, giving today's midnight; 30 gives midnight 30 days ago.
    return dayText(QDate::currentDate().addDays(-std::max<qint64>(0, days)));
}

// Only the date parts of ILK and SON are used.
RecordSet bugunGiren(ProcContext &ctx)
{
    const QDate ilk = ctx.dateTime(u"ILK").date();
    const QDate son = ctx.dateTime(u"SON").date();
    // A missing, invalid or reversed range runs the same SELECT list with WHERE 0, so the client
    // gets the usual columns and no rows.
    if (!ilk.isValid() || !son.isValid() || son < ilk)
        return ctx.query(
            QStringLiteral("SELECT" PRODUCT_MARKS ", 0 AS STHAR_GCMIK FROM TB_STOKSABIT S" PRODUCT_JOINS " WHERE 0"));
    // Purchase invoice ('2') and purchase delivery-note ('4') entries are summed per product. SON
    // is moved one day on, so ILK = SON = today covers all of today.
    return ctx.query(
        QStringLiteral("SELECT" PRODUCT_MARKS ", H.MIKTAR AS STHAR_GCMIK FROM"
                       " (SELECT STOK_KODU, SUM(STHAR_GCMIK) AS MIKTAR FROM TBLSTHAR"
                       "  WHERE STHAR_TARIH >= :ILK AND STHAR_TARIH < :SON AND STHAR_GCKOD = 'G'"
                       "  AND STHAR_FTIRSIP IN ('2', '4') GROUP BY STOK_KODU) H"
                       " JOIN TB_STOKSABIT S ON S.STOK_KODU = H.STOK_KODU" PRODUCT_JOINS " ORDER BY S.STOK_KODU"),
        {{QStringLiteral("ILK"), dayText(ilk)}, {QStringLiteral("SON"), dayText(son.addDays(1))}});
}

} // namespace

void registerCatalogueRelationsProcedures(ProcedureRegistry &registry)
{
    registry.registerProc(QStringLiteral("ap_HizliStok"), [](ProcContext &ctx) {
        const QString metin = ctx.str(u"METIN").trimmed();
        const QString marka = ctx.str(u"MARKA").trimmed();
        const QString muadil = ctx.str(u"MUADILID").trimmed();
        QString sql = QStringLiteral(
            "SELECT CASE WHEN IFNULL(O.RESIM, 0) > 0 THEN '1' ELSE '0' END AS IMG, S.STOK_KODU, S.STOK_ADI,"
            " S.URETICI_KODU, IFNULL(O.BAKIYE, 0) AS STOK_BAKIYE, S.LISTE_FIAT AS SATIS1, S.MUADILID AS MUADIL_KOD,"
            " S.MARKA, S.GRUP_KODU, S.KOD_1, S.KOD_2, S.KOD_3, S.KOD_4, S.KOD_5, S.KULL1S, S.KULL2S, S.KULL3S,"
            " S.KULL4S, S.KULL5S, S.KULL6S, S.KULL7S, S.KULL8S"
            " FROM TB_STOKSABIT S LEFT JOIN TB_STOKOZET O ON O.STOK_ID = S.STOK_ID WHERE 1 = 1");
        Params p;
        if (!metin.isEmpty()) {
            sql += QStringLiteral(" AND (S.STOK_KODU LIKE :BAS ESCAPE '\\' OR S.URETICI_KODU LIKE :BAS ESCAPE '\\'"
                                  " OR S.STOK_ADI LIKE :ICINDE ESCAPE '\\')");
            // Backslashes are escaped first so that the escapes added for % and _ are not doubled:
            // "A_1%" becomes "A\_1\%".
            QString escaped = metin;
            escaped.replace(u'\\', QStringLiteral("\\\\"))
                .replace(u'%', QStringLiteral("\\%"))
                .replace(u'_', QStringLiteral("\\_"));
            // BAS matches the start of the stock code or the manufacturer code; ICINDE matches
            // anywhere in the name.
            p.set(QStringLiteral("BAS"), QString(escaped + u'%'));
            p.set(QStringLiteral("ICINDE"), QString(u'%' + escaped + u'%'));
        }
        if (!marka.isEmpty()) {
            sql += QStringLiteral(" AND S.MARKA = :MARKA");
            p.set(QStringLiteral("MARKA"), marka);
        }
        if (!muadil.isEmpty()) {
            // A non-numeric MUADILID still adds the filter, bound to -1, rather than dropping it.
            bool ok = false;
            const qint64 id = muadil.toLongLong(&ok);
            sql += QStringLiteral(" AND S.MUADILID = :MID");
            p.set(QStringLiteral("MID"), ok ? id : -1);
        }
        // A screen of rows, not the whole catalogue.
        sql += QStringLiteral(" ORDER BY S.STOK_KODU LIMIT 2000");
        return ctx.query(sql, p);
    });
    // Both procedures share movements(); the customer version adds the customer filter and leaves
    // out the extra discount column.
    registry.registerProc(QStringLiteral("ap_GetStokHareket"), [](ProcContext &ctx) { return movements(ctx, false); });
    registry.registerProc(
        QStringLiteral("ap_GetCariStokHareket"), [](ProcContext &ctx) { return movements(ctx, true); });
    registry.registerProc(QStringLiteral("ap_BUGUNGIREN"), bugunGiren);
    // The inner query cuts to the customer's 100 largest exit ('C') totals before the join. Codes
    // missing from TB_STOKSABIT then drop out, so fewer than 100 rows can come back. The outer
    // ORDER BY is needed because the sub-query's order is not kept.
    registry.registerProc(QStringLiteral("ap_CokSatan"), [](ProcContext &ctx) {
        return ctx.query(QStringLiteral("SELECT" PRODUCT_MARKS ", S.URETICI_KODU AS URETICI_KODU, H.MIKTAR FROM"
                                        " (SELECT STOK_KODU, SUM(STHAR_GCMIK) AS MIKTAR FROM TBLSTHAR"
                                        "  WHERE STHAR_CARIKOD = :CARI AND STHAR_GCKOD = 'C'"
                                        "  GROUP BY STOK_KODU ORDER BY MIKTAR DESC LIMIT 100) H"
                                        " JOIN TB_STOKSABIT S ON S.STOK_KODU = H.STOK_KODU" PRODUCT_JOINS
                                        " ORDER BY H.MIKTAR DESC, S.STOK_KODU"),
            {{QStringLiteral("CARI"), ctx.str(u"CARIKOD").trimmed()}});
    });
    // O is the main table here, so the G join is written out instead of using PRODUCT_JOINS. A
    // product with no warehouse rows, or only NULL SON_CIKIS values, counts as not moved.
    registry.registerProc(QStringLiteral("ap_HareketsizStok"), [](ProcContext &ctx) {
        return ctx.query(QStringLiteral("SELECT" PRODUCT_MARKS ", S.URETICI_KODU AS URETICI_KODU,"
                                        " O.BAKIYE AS stok_bakiye FROM TB_STOKOZET O"
                                        " JOIN TB_STOKSABIT S ON S.STOK_ID = O.STOK_ID"
                                        " LEFT JOIN TB_MUADILOZET G ON G.MUADILID = S.MUADILID"
                                        " WHERE O.BAKIYE > 0 AND NOT EXISTS (SELECT 1 FROM TB_STOKDEPO D"
                                        "  WHERE D.STOK_KODU = S.STOK_KODU AND D.SON_CIKIS >= :SINIR)"
                                        " ORDER BY S.STOK_KODU"),
            {{QStringLiteral("SINIR"), daysAgo(ctx.integer(u"DAY"))}});
    });
    // Each price-change record is a row, so a product changed twice in the period appears twice.
    registry.registerProc(QStringLiteral("ap_FiyatiDegisen"), [](ProcContext &ctx) {
        return ctx.query(QStringLiteral("SELECT" PRODUCT_MARKS ", S.URETICI_KODU AS URETICI_KODU,"
                                        " F.ESKI_FIAT AS FIAT1, F.TARIH FROM TB_FIYATDEGISIM F"
                                        " JOIN TB_STOKSABIT S ON S.STOK_KODU = F.STOK_KODU" PRODUCT_JOINS
                                        " WHERE F.TARIH >= :SINIR ORDER BY F.TARIH DESC, S.STOK_KODU"),
            {{QStringLiteral("SINIR"), daysAgo(ctx.integer(u"DAY"))}});
    });
    // Products without a positive minimum or without a summary row are left out. TOTAL gives 0.0
    // when a product has no matching order lines.
    registry.registerProc(QStringLiteral("ap_KritikStok"), [](ProcContext &ctx) {
        return ctx.query(QStringLiteral(
            "SELECT S.STOK_KODU AS stok_kodu, S.STOK_ADI AS stok_adi, S.URETICI_KODU, S.MARKA AS marka, S.KOD_2,"
            " S.KOD_3, O.GIRIS_MIK, O.CIKIS_MIK, O.BAKIYE AS STOK_BAKIYE, S.ASGARI_STOK AS asgari_stok, S.AZAMI_STOK,"
            " (SELECT TOTAL(T.STHAR_GCMIK - T.FIRMA_DOVTUT) FROM TBLSIPATRA T WHERE T.STOK_KODU = S.STOK_KODU"
            "  AND T.STHAR_GCKOD = 'C' AND T.STHAR_HTUR = 'H') AS STOK_MUSSIPMIK, O.YOLDAKI AS stok_satsipmik,"
            " S.SATIS_FIAT1, S.SATIS_FIAT2, S.ALIS_FIAT1, S.ALIS_FIAT2"
            " FROM TB_STOKSABIT S JOIN TB_STOKOZET O ON O.STOK_ID = S.STOK_ID"
            " WHERE S.ASGARI_STOK > 0 AND O.BAKIYE < S.ASGARI_STOK ORDER BY S.STOK_KODU"));
    });
    // Catalogues are listed by SIRA, with INCKEYNO settling ties.
    registry.registerProc(QStringLiteral("ap_KatalogListesi"), [](ProcContext &ctx) {
        return ctx.query(QStringLiteral("SELECT katalogisim, katalogadres FROM TB_KATALOG ORDER BY SIRA, INCKEYNO"));
    });
}
