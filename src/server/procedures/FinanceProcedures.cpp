/*
 * Implements reporting and payment procedures for the embedded server: each ap function reads
 * named parameters from a ProcContext, builds SQL with :named placeholders, and returns the
 * RecordSet produced by ProcContext::query or ProcContext::result. Shared helpers normalise
 * inputs: date-times are cut to ISO days, month numbers are clamped into the current year, and a
 * salesman code becomes a filter that an empty code switches off. apPlsOdemeAnalizi aggregates in
 * C++ over two queries. apPosMessage reads and then updates TB_SANALPOS, so each call consumes one
 * pending payment. registerFinanceProcedures binds each handler to its public procedure name.
 */
#include "server/procedures/FinanceProcedures.h"

#include "db/RecordSet.h"
#include "server/Procedures.h"

#include <QDate>
#include <QDateTime>

// Sales are the lines of sales invoices ("1", out); returns are the return
// invoices of customers (TIPI 4). A salesman's customers are those whose
// account names him; an empty or missing salesman code means all salesmen.

namespace {

QString day(const QDateTime &d)
{
    // Only the date part is kept, and the queries compare it with date(column), so a BITIS holding
    // a time of day still matches rows from any hour of that day.
    return d.date().toString(Qt::ISODate);
}

QString salesman(ProcContext &c, QStringView name)
{
    // A NULL parameter and a blank one both become the empty string, which salesmanFilter treats
    // as no filter.
    return c.isNull(name) ? QString() : c.str(name).trimmed();
}

// "(:PLS = '' OR <column> = :PLS)" with the parameter set.
QString salesmanFilter(const QString &column)
{
    // The column is pasted in as SQL text. Every caller binds PLS; an empty value makes the first
    // operand true so all rows pass.
    return QStringLiteral("(:PLS = '' OR %1 = :PLS)").arg(column);
}

// First and last day of a month range of the current year.
std::pair<QString, QString> monthRange(ProcContext &c, QStringView first, QStringView last)
{
    const int year = QDate::currentDate().year();
    // Months outside 1..12 are clamped, so 0 acts as January and 14 as December.
    const int a = int(std::clamp<qint64>(c.integer(first), 1, 12));
    const int b = int(std::clamp<qint64>(c.integer(last), 1, 12));
    const QDate from(year, a, 1);
    // The last day is the first of the month after b minus one day: BAS 3 and BIT 5 give the first
    // of March and, through the first of June, the 31st of May; February's length comes from
    // QDate.
    const QDate to = QDate(year, b, 1).addMonths(1).addDays(-1);
    return {from.toString(Qt::ISODate), to.toString(Qt::ISODate)};
}

RecordSet apBankaMakbuz(ProcContext &c)
{
    // The LEFT JOIN keeps card payments whose customer has no account row, with an empty name; KOD
    // is trimmed so a padded code still matches.
    return c.query(
        QStringLiteral("SELECT P.CARI_KOD, IFNULL(C.CARI_ISIM, '') AS CARI_ISIM, P.ISLEMTARIHI, P.BANKAADI,"
                       " P.TAKSITSAYISI, P.KARTUZERINDEKIISIM, P.KARTNO, P.ONAYKODU, P.IPADRES, P.TUTAR, P.ISLEMNO,"
                       " P.KOMISYONLUTUTAR FROM TB_SANALPOS P LEFT JOIN tb_carisabit C ON C.CARI_KOD = P.CARI_KOD"
                       " WHERE P.CARI_KOD = :KOD ORDER BY P.ISLEMTARIHI, P.ISLEMNO"),
        {{QStringLiteral("KOD"), c.str(u"KOD").trimmed()}});
}

RecordSet apSanalPOSOdeme(ProcContext &c)
{
    // The salesman shown is the customer's account salesman when set, otherwise the one stored on
    // the payment; the filter uses the same expression, so rows are filtered by the salesman they
    // display.
    return c.query(QStringLiteral("SELECT P.CARI_KOD AS cari_kod, IFNULL(C.CARI_ISIM, '') AS cari_isim,"
                                  " IFNULL(NULLIF(C.PLASIYER_KODU, ''), P.PLASIYER_KODU) AS PLASIYER_KODU,"
                                  " P.ISLEMTARIHI, P.BANKAADI, P.TAKSITSAYISI, P.KARTUZERINDEKIISIM, P.IS3D, P.TUTAR"
                                  " FROM TB_SANALPOS P LEFT JOIN tb_carisabit C ON C.CARI_KOD = P.CARI_KOD"
                                  " WHERE date(P.ISLEMTARIHI) BETWEEN :BAS AND :BIT AND ")
            + salesmanFilter(QStringLiteral("IFNULL(NULLIF(C.PLASIYER_KODU, ''), P.PLASIYER_KODU)"))
            + QStringLiteral(" ORDER BY P.ISLEMTARIHI"),
        {{QStringLiteral("PLS"), salesman(c, u"PLASIYERKODU")}, {QStringLiteral("BAS"), day(c.dateTime(u"BASLAMA"))},
            {QStringLiteral("BIT"), day(c.dateTime(u"BITIS"))}});
}

// Visits with the collections of the customer on the visit's day.
RecordSet apZiyaretListesi(ProcContext &c)
{
    // TAHSILAT sums the customer's collections on the visit's day, 0.0 when there are none; two
    // visits of one customer on the same day each show the full day's sum.
    return c.query(
        QStringLiteral("SELECT IFNULL(NULLIF(Z.PLASIYER_KODU, ''), IFNULL(C.PLASIYER_KODU, '')) AS PLASIYER_KODU,"
                       " date(Z.tarih) AS TARIH, Z.cari_kod AS CARI_KOD, IFNULL(C.CARI_ISIM, '') AS CARI_ISIM,"
                       " IFNULL(C.IL, '') AS IL, IFNULL(C.ILCE, '') AS ILCE,"
                       " IFNULL((SELECT SUM(T.TL_MIKTAR) FROM TB_TAHSILATLISTESI T WHERE T.TL_CARIKOD = Z.cari_kod"
                       " AND date(T.TL_TARIH) = date(Z.tarih)), 0.0) AS TAHSILAT"
                       " FROM TB_ZIYARET Z LEFT JOIN tb_carisabit C ON C.CARI_KOD = Z.cari_kod"
                       " WHERE date(Z.tarih) BETWEEN :BAS AND :BIT AND ")
            + salesmanFilter(QStringLiteral("IFNULL(NULLIF(Z.PLASIYER_KODU, ''), IFNULL(C.PLASIYER_KODU, ''))"))
            + QStringLiteral(" ORDER BY date(Z.tarih), Z.cari_kod"),
        {{QStringLiteral("PLS"), salesman(c, u"PLSKODU")}, {QStringLiteral("BAS"), day(c.dateTime(u"BAS"))},
            {QStringLiteral("BIT"), day(c.dateTime(u"BIT"))}});
}

// Returns and each kind of collection as a percentage of the sales of the months.
RecordSet apPlsOdemeAnalizi(ProcContext &c)
{
    const auto [from, to] = monthRange(c, u"BAS", u"BIT");
    const Params p {{QStringLiteral("PLS"), salesman(c, u"PLASIYERKODU")}, {QStringLiteral("BAS"), from},
        {QStringLiteral("BIT"), to}};
    // Restricts both queries to the salesman's customers; it needs a CARI_KOD column in the outer
    // query, which is why the invoice query renames CARI_KODU in a subquery.
    const QString customers = QStringLiteral(" AND CARI_KOD IN (SELECT CARI_KOD FROM tb_carisabit WHERE ")
        + salesmanFilter(QStringLiteral("IFNULL(PLASIYER_KODU, '')")) + QStringLiteral(")");
    const RecordSet totals =
        c.query(QStringLiteral("SELECT IFNULL(SUM(CASE WHEN FTIRSIP = '1' THEN GENELTOPLAM END), 0),"
                               " IFNULL(SUM(CASE WHEN TIPI = 4 THEN GENELTOPLAM END), 0)"
                               " FROM (SELECT FTIRSIP, TIPI, GENELTOPLAM, CARI_KODU AS CARI_KOD FROM TBLFATUIRS"
                               " WHERE date(TARIH) BETWEEN :BAS AND :BIT) WHERE 1 = 1")
                + customers,
            p);
    const double sales = totals.real(0, 0);
    // Collections are the ALACAK amounts of the period, one total per movement type.
    const RecordSet paid = c.query(QStringLiteral("SELECT HAREKET_TURU, SUM(ALACAK) FROM tblcahar"
                                                  " WHERE date(TARIH) BETWEEN :BAS AND :BIT")
            + customers + QStringLiteral(" GROUP BY HAREKET_TURU"),
        p);
    // With no sales every share is 0 instead of a division by zero; sales of 2000 and cheques of
    // 500 give CEKODEMEYUZDE 25.
    auto share = [sales](double amount) { return sales > 0 ? amount * 100.0 / sales : 0.0; };
    double byKind[5] = {0, 0, 0, 0, 0}; // D cash, E cheque, F bond, G transfer, H card
    for (int r = 0; r < paid.recordCount(); ++r) {
        const QString kind = paid.text(r, 0).trimmed();
        // Only single letters D to H count; the letter minus 'D' is the slot, so 'F' adds to
        // byKind[2]; other movement types are ignored.
        if (kind.size() == 1 && kind[0] >= u'D' && kind[0] <= u'H')
            byKind[kind[0].unicode() - u'D'] += paid.real(r, 1);
    }
    // Always six rows in this fixed order, whichever kinds occurred.
    return ProcContext::result({QStringLiteral("ISLEM"), QStringLiteral("MIKTAR")},
        {{QStringLiteral("IADEYUZDE"), share(totals.real(0, 1))}, {QStringLiteral("CEKODEMEYUZDE"), share(byKind[1])},
            {QStringLiteral("SENETODEMEYUZDE"), share(byKind[2])},
            {QStringLiteral("NAKITODEMEYUZDE"), share(byKind[0])},
            {QStringLiteral("HAVALEODEMEYUZDE"), share(byKind[3])},
            {QStringLiteral("KKARTIODEMEYUZDE"), share(byKind[4])}});
}

RecordSet apCekSenetBuGun(ProcContext &c)
{
    // Only documents in state 'P' of this customer whose due date is today by the server's clock.
    return c.query(QStringLiteral("SELECT EVRAK_TIPI, EVRAKNO, VADETARIH, ASIL_BORCLU, TUTAR, EVRAK_BILGI,"
                                  " CIRO_TARIH, CIRO_ISIM, SERINO FROM TB_CEKSENET WHERE CARI_KOD = :CARIKOD"
                                  " AND DURUM = 'P' AND date(VADETARIH) = :BUGUN ORDER BY EVRAK_TIPI, EVRAKNO"),
        {{QStringLiteral("CARIKOD"), c.str(u"CARIKOD").trimmed()},
            {QStringLiteral("BUGUN"), QDate::currentDate().toString(Qt::ISODate)}});
}

// The oldest card payment not yet announced, marked as announced.
RecordSet apPosMessage(ProcContext &c)
{
    // Ordering by ISLEMNO with LIMIT 1 picks the lowest unannounced payment, one per call.
    const RecordSet rs =
        c.query(QStringLiteral("SELECT P.ISLEMNO, P.CARI_KOD, IFNULL(C.CARI_ISIM, ''), P.TUTAR FROM TB_SANALPOS P"
                               " LEFT JOIN tb_carisabit C ON C.CARI_KOD = P.CARI_KOD WHERE P.BILDIRILDI = 0"
                               " ORDER BY P.ISLEMNO LIMIT 1"));
    // With nothing pending the result keeps the three columns and has no rows.
    if (rs.isEmpty())
        return ProcContext::result({QStringLiteral("CARI_KOD"), QStringLiteral("CARI_ISIM"), QStringLiteral("TUTAR")});
    // The row is marked before returning, so the next call moves on to the next payment; ISLEMNO
    // is used here but not returned.
    c.exec(QStringLiteral("UPDATE TB_SANALPOS SET BILDIRILDI = 1 WHERE ISLEMNO = :NO"),
        {{QStringLiteral("NO"), rs.integer(0, 0)}});
    return ProcContext::result({QStringLiteral("CARI_KOD"), QStringLiteral("CARI_ISIM"), QStringLiteral("TUTAR")},
        {{rs.text(0, 1), rs.text(0, 2), rs.real(0, 3)}});
}

// Premiums: sales invoices earn the salesman's rate, return invoices take it back.
RecordSet apPlasiyerPrim(ProcContext &c)
{
    // Returns are negated in TUTAR and PRIM so a period's sum nets them. PRIM is the amount
    // without KDV times the highest PRIM_ORANI of the customer's salesman, over 100, rounded to 2
    // places: GENELTOPLAM 1180 with KDV 180 at rate 5 gives 50.00; no matching rate gives 0. The
    // inner JOIN drops invoices whose customer has no account row.
    return c.query(
        QStringLiteral(
            "SELECT CASE WHEN F.TIPI = 4 THEN 'Iade Prim' ELSE 'Satis Prim' END AS TIPI, F.FATIRS_NO AS BELGE_NO,"
            " date(F.TARIH) AS TARIH, date(IFNULL(F.ODEMETARIHI, F.TARIH)) AS VADE_TARIHI, F.CARI_KODU AS CARI_KOD,"
            " C.CARI_ISIM, IFNULL(F.ACIKLAMA, '') AS ACIKLAMA,"
            " CASE WHEN F.TIPI = 4 THEN -F.GENELTOPLAM ELSE F.GENELTOPLAM END AS TUTAR,"
            " ROUND((CASE WHEN F.TIPI = 4 THEN -1 ELSE 1 END) * (F.GENELTOPLAM - F.KDV)"
            " * IFNULL((SELECT MAX(P.PRIM_ORANI) FROM tb_plasiyer P WHERE P.PLASIYER_KODU = C.PLASIYER_KODU), 0)"
            " / 100.0, 2) AS PRIM,"
            " CASE WHEN F.TIPI = 4 THEN 'C' ELSE 'B' END AS HAREKET_TURU, C.PLASIYER_KODU"
            " FROM TBLFATUIRS F JOIN tb_carisabit C ON C.CARI_KOD = F.CARI_KODU"
            " WHERE (F.FTIRSIP = '1' OR F.TIPI = 4) AND date(F.TARIH) BETWEEN :BAS AND :BIT AND ")
            + salesmanFilter(QStringLiteral("IFNULL(C.PLASIYER_KODU, '')"))
            + QStringLiteral(" ORDER BY F.TARIH, F.FATIRS_NO"),
        {{QStringLiteral("PLS"), salesman(c, u"PLASIYERKODU")}, {QStringLiteral("BAS"), day(c.dateTime(u"BASLAMA"))},
            {QStringLiteral("BIT"), day(c.dateTime(u"BITIS"))}});
}

// Shared FROM and WHERE of both order reports, so the detail lists lines of exactly the orders the
// summary lists; an order matches a salesman through the customer's account or through the code
// stored on the order.
const QString kOrdersWhere =
    QStringLiteral(" FROM tb_siparis S LEFT JOIN tb_carisabit C ON C.CARI_KOD = S.cari_kodu"
                   " WHERE date(S.tarih) BETWEEN :BAS AND :BIT AND (:PLS = '' OR IFNULL(C.PLASIYER_KODU, '') = :PLS"
                   " OR S.plasiyer_kodu = :PLS)");

// The order reports read BASLANGIC for the start, not BASLAMA as the other reports do.
Params orderParams(ProcContext &c)
{
    return {{QStringLiteral("PLS"), salesman(c, u"PLASIYERKODU")},
        {QStringLiteral("BAS"), day(c.dateTime(u"BASLANGIC"))}, {QStringLiteral("BIT"), day(c.dateTime(u"BITIS"))}};
}

RecordSet apSiparisAnaliz(ProcContext &c)
{
    return c.query(QStringLiteral("SELECT IFNULL(C.BOLGE_KODU, '') AS KOD1, S.siparis_no,"
                                  " IFNULL(C.PLASIYER_KODU, '') AS PLSKODU, S.cari_kodu AS cari_kod,"
                                  " IFNULL(C.CARI_ISIM, '') AS cari_isim, S.tarih, S.SEVKTIPI, S.SEVKFIRMA,"
                                  " S.entegre_no, S.onaylanmis, S.plasiyermi, S.plasiyer_kodu, S.genel_toplam,"
                                  " S.siparis_not")
            + kOrdersWhere + QStringLiteral(" ORDER BY S.siparis_no"),
        orderParams(c));
}

RecordSet apSiparisAnalizDetay(ProcContext &c)
{
    // nettutar is net price times quantity and kdvnettutar adds KDV: price 10, quantity 3 and rate
    // 20 give 30.00 and 36.00.
    return c.query(
        QStringLiteral("SELECT D.siparis_no, D.stok_kodu, IFNULL(K.STOK_ADI, '') AS stok_adi, D.cari_kodu AS CARI_KODU,"
                       " D.miktar, D.stok_durum AS STOK_DURUM, D.isk1 AS ISK1, D.isk2 AS ISK2, D.isk3 AS ISK3,"
                       " D.isk4 AS ISK4, D.isk5 AS ISK5, D.isk6 AS ISK6, D.kayit_id AS KAYIT_ID,"
                       " D.gonderen_id AS GONDEREN_ID, D.netfiyat AS net_fiat,"
                       " ROUND(D.netfiyat * D.miktar, 2) AS nettutar,"
                       " ROUND(D.netfiyat * D.miktar * (1 + D.kdv_orani / 100.0), 2) AS kdvnettutar"
                       " FROM tb_siparisdetay D LEFT JOIN TB_STOKSABIT K ON K.STOK_KODU = D.stok_kodu"
                       " WHERE D.siparis_no IN (SELECT S.siparis_no")
            + kOrdersWhere + QStringLiteral(") ORDER BY D.siparis_no, D.sira"),
        orderParams(c));
}

// Sales lines of the current year's months, by brand.
const QString kSalesLines =
    QStringLiteral(" FROM TBLSTHAR H JOIN TB_STOKSABIT K ON K.STOK_KODU = H.STOK_KODU"
                   " WHERE H.STHAR_FTIRSIP = '1' AND H.STHAR_GCKOD = 'C' AND H.STHAR_TARIH BETWEEN :BAS AND :BIT ");

// The upper bound gets 23:59:59 appended because STHAR_TARIH is compared directly rather than
// through date(); a bare date would stop at midnight of the last day. The salesman here is the one
// on the stock line, not the customer's.
RecordSet apPlsMarkaAnaliz(ProcContext &c)
{
    const auto [from, to] = monthRange(c, u"STARTMONTH", u"ENDMONTH");
    return c.query(QStringLiteral("SELECT IFNULL(K.MARKA, '') AS marka,"
                                  " ROUND(SUM(H.STHAR_GCMIK * H.STHAR_NF), 2) AS satis_tutari")
            + kSalesLines + QStringLiteral(" AND ") + salesmanFilter(QStringLiteral("IFNULL(H.PLASIYER_KODU, '')"))
            + QStringLiteral(" GROUP BY IFNULL(K.MARKA, '') ORDER BY satis_tutari DESC"),
        {{QStringLiteral("PLS"), salesman(c, u"PLASIYERKODU")}, {QStringLiteral("BAS"), from},
            {QStringLiteral("BIT"), QString(to + QStringLiteral(" 23:59:59"))}});
}

// The month range and end-of-day bound of the brand report, with the customer code trimmed.
Params customerMonths(ProcContext &c)
{
    const auto [from, to] = monthRange(c, u"STARTMONTH", u"ENDMONTH");
    return {{QStringLiteral("CARI"), c.str(u"CARIKOD").trimmed()}, {QStringLiteral("BAS"), from},
        {QStringLiteral("BIT"), QString(to + QStringLiteral(" 23:59:59"))}};
}

RecordSet apCariMarkaAnaliz(ProcContext &c)
{
    return c.query(QStringLiteral("SELECT IFNULL(K.MARKA, '') AS MARKA,"
                                  " ROUND(SUM(H.STHAR_GCMIK * H.STHAR_NF), 2) AS satis_tutari")
            + kSalesLines
            + QStringLiteral(" AND H.STHAR_CARIKOD = :CARI GROUP BY IFNULL(K.MARKA, '') ORDER BY satis_tutari DESC"),
        customerMonths(c));
}

RecordSet apCariMarkaAnalizDetay(ProcContext &c)
{
    // Quantities per brand and stock code, sorted by brand and then largest quantity first.
    return c.query(QStringLiteral("SELECT IFNULL(K.MARKA, '') AS MARKA, H.STOK_KODU, K.STOK_ADI,"
                                  " SUM(H.STHAR_GCMIK) AS MIKTAR")
            + kSalesLines
            + QStringLiteral(" AND H.STHAR_CARIKOD = :CARI GROUP BY IFNULL(K.MARKA, ''), H.STOK_KODU"
                             " ORDER BY MARKA, MIKTAR DESC"),
        customerMonths(c));
}

RecordSet apAramaSorgulama(ProcContext &c)
{
    // KULLID joins to the customer accounts, but a row also matches when KULLID equals the
    // salesman code itself; newest searches come first.
    return c.query(QStringLiteral("SELECT A.KULLID, IFNULL(C.CARI_ISIM, '') AS cari_isim, A.ZAMANI, A.KISIT1, A.SONUC"
                                  " FROM TB_ARAMA A LEFT JOIN tb_carisabit C ON C.CARI_KOD = A.KULLID"
                                  " WHERE date(A.ZAMANI) BETWEEN :BAS AND :BIT AND (:PLS = ''"
                                  " OR IFNULL(C.PLASIYER_KODU, '') = :PLS OR A.KULLID = :PLS)"
                                  " ORDER BY A.ZAMANI DESC"),
        {{QStringLiteral("PLS"), salesman(c, u"PLAKODU")}, {QStringLiteral("BAS"), day(c.dateTime(u"BASTARIH"))},
            {QStringLiteral("BIT"), day(c.dateTime(u"BITTARIH"))}});
}

RecordSet apOnlineMusteri(ProcContext &c)
{
    // PERIOD is the seconds between UTIME and local now, floored at 0 and shown by time(...,
    // 'unixepoch') as a time of day, so 90000 seconds appear as 01:00:00. An empty COMPANY matches
    // every company.
    return c.query(
        QStringLiteral("SELECT O.CARI_KOD AS cari_kod, IFNULL(C.CARI_ISIM, '') AS cari_isim, O.UIP, O.UTERM,"
                       " O.UVERSIYON, O.SORGU_SAYISI, O.AKTIF_SURE, O.UTIME,"
                       " time(MAX(0, strftime('%s', 'now', 'localtime') - strftime('%s', O.UTIME)), 'unixepoch')"
                       " AS PERIOD FROM TB_ONLINE O LEFT JOIN tb_carisabit C ON C.CARI_KOD = O.CARI_KOD"
                       " WHERE (:COMPANY = '' OR O.COMPANY = :COMPANY) AND ")
            + salesmanFilter(QStringLiteral("IFNULL(C.PLASIYER_KODU, '')")) + QStringLiteral(" ORDER BY O.UTIME"),
        {{QStringLiteral("PLS"), salesman(c, u"PLASIYERKODU")},
            {QStringLiteral("COMPANY"), c.str(u"COMPANY").trimmed()}});
}

} // namespace

void registerFinanceProcedures(ProcedureRegistry &registry)
{
    // Each handler is reachable only under the name it is registered with here.
    registry.registerProc(QStringLiteral("ap_BankaMakbuz"), apBankaMakbuz);
    registry.registerProc(QStringLiteral("ap_SanalPOSOdeme"), apSanalPOSOdeme);
    registry.registerProc(QStringLiteral("ap_ZiyaretListesi"), apZiyaretListesi);
    registry.registerProc(QStringLiteral("ap_PlsOdemeAnalizi"), apPlsOdemeAnalizi);
    registry.registerProc(QStringLiteral("ap_CekSenet_BuGun"), apCekSenetBuGun);
    registry.registerProc(QStringLiteral("ap_PosMessage"), apPosMessage);
    registry.registerProc(QStringLiteral("ap_PlasiyerPrim"), apPlasiyerPrim);
    registry.registerProc(QStringLiteral("ap_SiparisAnaliz"), apSiparisAnaliz);
    registry.registerProc(QStringLiteral("ap_SiparisAnalizDetay"), apSiparisAnalizDetay);
    registry.registerProc(QStringLiteral("ap_PlsMarkaAnaliz"), apPlsMarkaAnaliz);
    registry.registerProc(QStringLiteral("ap_CariMarkaAnaliz"), apCariMarkaAnaliz);
    registry.registerProc(QStringLiteral("ap_CariMarkaAnalizDetay"), apCariMarkaAnalizDetay);
    registry.registerProc(QStringLiteral("ap_AramaSorgulama"), apAramaSorgulama);
    registry.registerProc(QStringLiteral("ap_OnlineMusteri"), apOnlineMusteri);
}
