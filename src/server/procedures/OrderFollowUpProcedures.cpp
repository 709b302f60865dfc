/*
 * Serves the order follow-up screens as named procedures: each handler reads its parameters from
 * the ProcContext, builds SQL, runs it and returns a RecordSet. The shared fragments kOpenLine,
 * kStockState, kEquivalents and kProductJoins are pasted into queries with QString::arg, so the
 * open-line rule and the stock-state codes read the same in every list that uses them. Most grid
 * handlers pass their result through withColumns. ap_SiparisToSepet is the only handler here that
 * writes, and ap_MuadilStok appends prices from Pricing::pricesFor to its rows.
 */
#include "server/procedures/OrderFollowUpProcedures.h"

#include "db/DbError.h"
#include "db/RecordSet.h"
#include "server/Procedures.h"
#include "server/procedures/Pricing.h"

#include <QDate>
#include <QDateTime>

// Order follow-up: the customer's orders and their lines, the open balances
// of the ERP's customer-order lines (ordered minus delivered, FIRMA_DOVTUT
// holds the delivered quantity), the watch lists, the balance-operation
// requests, the equivalents with stock and cost, and putting an earlier order
// into the basket again.

namespace {

// Local time as text for kayit_zamani of new basket rows; the fixed-width layout sorts as text in
// time order.
QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Midnight of a day in the same layout, used as a period bound so that a text comparison orders by
// time.
QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
}

// An open line of a customer order (alias T).
const QString kOpenLine = QStringLiteral(
    "T.STHAR_FTIRSIP = '6' AND T.STHAR_GCKOD = 'C' AND T.STHAR_HTUR = 'H' AND T.STHAR_GCMIK > T.FIRMA_DOVTUT"
    " AND IFNULL(T.C_YEDEK6, '') <> 'P'");

// Stock state over all warehouses from the product summary (K product, O summary),
// the rule of VW_LISTE.
const QString kStockState =
    QStringLiteral("CASE WHEN IFNULL(O.BAKIYE, 0) > IFNULL(O.ASGARI, 0) THEN '1VAR' WHEN IFNULL(O.BAKIYE, 0) > 0"
                   " THEN '2KRT' WHEN IFNULL(O.MALKABUL, 0) > 0 THEN '3MAL' WHEN IFNULL(O.YOLDAKI, 0) > 0 THEN '3YOL'"
                   " WHEN K.TEMIN_TIPI = 'A' THEN '3ARA' WHEN K.TEMIN_TIPI = 'U' THEN '4SU' ELSE '5YOK' END");

// Equivalents code of the grids: 0 none, 1 some other member in stock, 2 none of them in stock.
const QString kEquivalents =
    QStringLiteral("CASE WHEN IFNULL(K.MUADILID, 0) = 0 OR IFNULL(M.UYE, 0) <= 1 THEN 0"
                   " WHEN M.STOKLU - (CASE WHEN IFNULL(O.BAKIYE, 0) > 0 THEN 1 ELSE 0 END) > 0 THEN 1 ELSE 2 END");

// Both joins are LEFT joins, so a line whose stock code has no card still appears with its IFNULL
// defaults; the leading space lets the fragment follow the FROM item directly.
const QString kProductJoins = QStringLiteral(" LEFT JOIN TB_STOKSABIT K ON K.STOK_KODU = T.STOK_KODU"
                                             " LEFT JOIN TB_STOKOZET O ON O.STOK_ID = K.STOK_ID");

// A result with its columns also when it has no rows (grids keep their columns).
RecordSet withColumns(RecordSet rs, const QStringList &columns)
{
    // A result with rows, or with column names but no rows, is returned unchanged. Only a result
    // carrying neither is replaced by an empty one with the given names, so the list passed in
    // must match the SELECT aliases in order and spelling.
    if (rs.isEmpty() && !rs.hasColumns())
        return ProcContext::result(columns);
    return rs;
}

// ap_Siparis: the customer's orders; ONAY "H" waiting (also a failed transfer,
// which waits again), "E" approved and transferred.
RecordSet apSiparis(ProcContext &c)
{
    // ONAY is trimmed and compared case-insensitively, so " e " selects approved orders; any other
    // value, empty included, selects the waiting states H and X.
    const bool approved = c.str(u"ONAY").trimmed().compare(u"E", Qt::CaseInsensitive) == 0;
    // The IN list is filled from one of two fixed literals, so only the customer code is bound as
    // a parameter.
    const RecordSet rs =
        c.query(QStringLiteral("SELECT S.siparis_no, S.tarih, S.genel_toplam, S.siparis_not, S.entegre_no, S.onaylayan,"
                               " S.aktaran AS AKTARAN, S.onay_tarih, S.siparis_yanit"
                               " FROM tb_siparis S WHERE S.cari_kodu = :CARI AND S.onaylanmis IN (%1)"
                               " ORDER BY S.siparis_no DESC")
                    .arg(approved ? QStringLiteral("'E'") : QStringLiteral("'H', 'X'")),
            {{QStringLiteral("CARI"), c.str(u"CARIKOD").trimmed()}});
    return withColumns(rs,
        {QStringLiteral("siparis_no"), QStringLiteral("tarih"), QStringLiteral("genel_toplam"),
            QStringLiteral("siparis_not"), QStringLiteral("entegre_no"), QStringLiteral("onaylayan"),
            QStringLiteral("AKTARAN"), QStringLiteral("onay_tarih"), QStringLiteral("siparis_yanit")});
}

// ap_SiparisDetay: the lines of the orders ap_Siparis lists, by order.
RecordSet apSiparisDetay(ProcContext &c)
{
    // Same ONAY rule as ap_Siparis, so both grids cover the same set of orders.
    const bool approved = c.str(u"ONAY").trimmed().compare(u"E", Qt::CaseInsensitive) == 0;
    // The net line amount is rounded to 2 places before VAT is applied and then rounded again. For
    // example, miktar 2 at 10.255 gives 20.51, and with kdv_orani 20 that becomes 24.612, shown as
    // 24.61.
    const RecordSet rs = c.query(
        QStringLiteral(
            "SELECT D.siparis_no, D.stok_kodu, IFNULL(K.STOK_ADI, '') AS stok_adi,"
            " IFNULL(K.URETICI_KODU, '') AS URETICI_KODU, D.miktar, D.netfiyat AS net_fiat,"
            " ROUND(D.miktar * D.netfiyat, 2) AS nettutar,"
            " ROUND(ROUND(D.miktar * D.netfiyat, 2) * (1 + D.kdv_orani / 100.0), 2) AS kdvnettutar,"
            " D.kayit_id AS KAYIT_ID, D.gonderen_id AS GONDEREN_ID"
            " FROM tb_siparis S JOIN tb_siparisdetay D ON D.siparis_no = S.siparis_no"
            " LEFT JOIN TB_STOKSABIT K ON K.STOK_KODU = D.stok_kodu"
            " WHERE S.cari_kodu = :CARI AND S.onaylanmis IN (%1) ORDER BY D.siparis_no DESC, D.sira, D.inckeyno")
            .arg(approved ? QStringLiteral("'E'") : QStringLiteral("'H', 'X'")),
        {{QStringLiteral("CARI"), c.str(u"CARIKOD").trimmed()}});
    return withColumns(rs,
        {QStringLiteral("siparis_no"), QStringLiteral("stok_kodu"), QStringLiteral("stok_adi"),
            QStringLiteral("URETICI_KODU"), QStringLiteral("miktar"), QStringLiteral("net_fiat"),
            QStringLiteral("nettutar"), QStringLiteral("kdvnettutar"), QStringLiteral("KAYIT_ID"),
            QStringLiteral("GONDEREN_ID")});
}

// ap_TakipListesi: the customer's watch list with the items' stock state.
RecordSet apTakipListesi(ProcContext &c)
{
    // kStockState takes the first branch that holds. BAKIYE 3 with ASGARI 5 reads 2KRT, and BAKIYE
    // 0 with MALKABUL 4 reads 3MAL. An item without a summary row has every quantity read as 0, so
    // it falls through to TEMIN_TIPI and then to 5YOK.
    const RecordSet rs =
        c.query(QStringLiteral("SELECT W.INCKEYNO, W.STOK_KODU AS stok_kodu, IFNULL(K.STOK_ADI, '') AS stok_Adi,"
                               " IFNULL(K.MARKA, '') AS MARKA, IFNULL(K.URETICI_KODU, '') AS URETICI_KODU,"
                               " W.MIKTAR AS miktar, %1 AS stok_durum, W.onay, W.KAYIT_ZAMANI"
                               " FROM tb_stoktakiplistesi W LEFT JOIN TB_STOKSABIT K ON K.STOK_KODU = W.STOK_KODU"
                               " LEFT JOIN TB_STOKOZET O ON O.STOK_ID = K.STOK_ID"
                               " WHERE W.CARI_KODU = :CARI ORDER BY W.INCKEYNO")
                    .arg(kStockState),
            {{QStringLiteral("CARI"), c.str(u"CARIKOD").trimmed()}});
    return withColumns(rs,
        {QStringLiteral("INCKEYNO"), QStringLiteral("stok_kodu"), QStringLiteral("stok_Adi"), QStringLiteral("MARKA"),
            QStringLiteral("URETICI_KODU"), QStringLiteral("miktar"), QStringLiteral("stok_durum"),
            QStringLiteral("onay"), QStringLiteral("KAYIT_ZAMANI")});
}

// ap_TakipListesiTum: the watch lists of the salesman's customers (all
// customers when no salesman is given).
RecordSet apTakipListesiTum(ProcContext &c)
{
    // The inner join to tb_carisabit drops watch rows whose customer code has no customer record.
    QString sql = QStringLiteral(
        "SELECT C.CARI_KOD AS cari_kod, C.CARI_ISIM AS cari_isim, W.STOK_KODU AS stok_kodu,"
        " IFNULL(K.STOK_ADI, '') AS stok_adi, IFNULL(K.URETICI_KODU, '') AS URETICI_KODU, C.PLASIYER_KODU,"
        " W.KAYIT_ZAMANI, IFNULL(K.MARKA, '') AS marka, IFNULL(O.BAKIYE, 0) AS STOK_BAKIYE,"
        " IFNULL(K.LISTE_FIAT, 0) AS LISTE_FIAT, W.MIKTAR AS miktar"
        " FROM tb_stoktakiplistesi W JOIN tb_carisabit C ON C.CARI_KOD = W.CARI_KODU"
        " LEFT JOIN TB_STOKSABIT K ON K.STOK_KODU = W.STOK_KODU LEFT JOIN TB_STOKOZET O ON O.STOK_ID = K.STOK_ID");
    Params p;
    // A blank salesman code adds no WHERE clause, so every customer's list is returned; the
    // trimmed code is bound, not pasted.
    if (!c.str(u"PLASIYERKODU").trimmed().isEmpty()) {
        sql += QStringLiteral(" WHERE C.PLASIYER_KODU = :PLS");
        p.set(QStringLiteral("PLS"), c.str(u"PLASIYERKODU").trimmed());
    }
    sql += QStringLiteral(" ORDER BY C.CARI_ISIM, W.KAYIT_ZAMANI");
    return withColumns(c.query(sql, p),
        {QStringLiteral("cari_kod"), QStringLiteral("cari_isim"), QStringLiteral("stok_kodu"),
            QStringLiteral("stok_adi"), QStringLiteral("URETICI_KODU"), QStringLiteral("PLASIYER_KODU"),
            QStringLiteral("KAYIT_ZAMANI"), QStringLiteral("marka"), QStringLiteral("STOK_BAKIYE"),
            QStringLiteral("LISTE_FIAT"), QStringLiteral("miktar")});
}

// ap_MSiparisBak: the customer's open order lines dated in the period (both days included).
RecordSet apMSiparisBak(ProcContext &c)
{
    // Any date that is not valid is widened to a fixed outer bound, so giving no period lists
    // every open line.
    QDate from = c.dateTime(u"ILKTARIH").date();
    QDate to = c.dateTime(u"SONTARIH").date();
    if (!from.isValid())
        from = QDate(1900, 1, 1);
    if (!to.isValid())
        to = QDate(2050, 12, 31);
    // A period whose start is after its end raises an error instead of returning an empty grid.
    if (from > to)
        throw DbError(QStringLiteral("Başlangıç tarihi bitiş tarihinden sonra olamaz."));
    // The period ends before the midnight of the day after the end day, so a line stamped 15:30 on
    // the end day still matches. In kEquivalents, STOKLU is reduced by 1 when this item has a
    // positive balance. With STOKLU 2 and this item in stock the code is 1, and with STOKLU 1 and
    // this item in stock it is 2. A zero MUADILID or a UYE of at most 1 gives 0.
    const RecordSet rs =
        c.query(QStringLiteral(
                    "SELECT T.FISNO, T.STHAR_TARIH AS sthar_tarih, T.STOK_KODU AS stok_kodu,"
                    " IFNULL(K.STOK_ADI, '') AS stok_Adi, IFNULL(K.URETICI_KODU, '') AS URETICI_KODU,"
                    " IFNULL(K.MARKA, '') AS MARKA, %1 AS muadil, IFNULL(K.MUADILID, 0) AS muadil_kod,"
                    " %2 AS STOK_DURUM, IFNULL(O.BAKIYE, 0) AS STOK_BAKIYE, T.STHAR_GCMIK, T.FIRMA_DOVTUT AS TESLIMMIK,"
                    " T.STHAR_GCMIK - T.FIRMA_DOVTUT AS KALANMIK,"
                    " ROUND((T.STHAR_GCMIK - T.FIRMA_DOVTUT) * T.STHAR_NF, 2) AS NETTUTAR"
                    " FROM TBLSIPATRA T%3 LEFT JOIN TB_MUADILOZET M ON M.MUADILID = K.MUADILID"
                    " WHERE T.STHAR_ACIKLAMA = :CARI AND %4 AND T.STHAR_TARIH >= :ILK AND T.STHAR_TARIH < :SON"
                    " ORDER BY T.STHAR_TARIH, T.FISNO, T.STRA_SIPKONT, T.INCKEYNO")
                    .arg(kEquivalents, kStockState, kProductJoins, kOpenLine),
            {{QStringLiteral("CARI"), c.str(u"CARKODS").trimmed()}, {QStringLiteral("ILK"), dayText(from)},
                {QStringLiteral("SON"), dayText(to.addDays(1))}});
    return withColumns(rs,
        {QStringLiteral("FISNO"), QStringLiteral("sthar_tarih"), QStringLiteral("stok_kodu"),
            QStringLiteral("stok_Adi"), QStringLiteral("URETICI_KODU"), QStringLiteral("MARKA"),
            QStringLiteral("muadil"), QStringLiteral("muadil_kod"), QStringLiteral("STOK_DURUM"),
            QStringLiteral("STOK_BAKIYE"), QStringLiteral("STHAR_GCMIK"), QStringLiteral("TESLIMMIK"),
            QStringLiteral("KALANMIK"), QStringLiteral("NETTUTAR")});
}

// ap_PlsSiparisBakiye: open order lines of the salesman's customers (every
// customer without a salesman code), optionally of one branch.
RecordSet apPlsSiparisBakiye(ProcContext &c)
{
    // Starting from the customers keeps only lines whose STHAR_ACIKLAMA matches a customer code.
    QString sql = QStringLiteral(
        "SELECT C.PLASIYER_KODU, C.CARI_ISIM AS cari_isim, C.IL, C.ILCE, T.FISNO AS fisno, T.STHAR_TARIH AS tarih,"
        " T.STOK_KODU, IFNULL(K.STOK_ADI, '') AS stok_adi, IFNULL(K.URETICI_KODU, '') AS URETICI_KODU,"
        " IFNULL(K.MARKA, '') AS MARKA, IFNULL(O.BAKIYE, 0) AS STOK_BAKIYE, T.STHAR_GCMIK AS miktar,"
        " T.FIRMA_DOVTUT AS TESLIMMIK, T.STHAR_GCMIK - T.FIRMA_DOVTUT AS KALANMIK,"
        " ROUND((T.STHAR_GCMIK - T.FIRMA_DOVTUT) * T.STHAR_NF, 2) AS kalantutar, C.CARI_KOD AS cari_kod"
        " FROM tb_carisabit C JOIN TBLSIPATRA T ON T.STHAR_ACIKLAMA = C.CARI_KOD");
    // kOpenLine keeps a line while the ordered quantity exceeds the delivered one. STHAR_GCMIK 10
    // with FIRMA_DOVTUT 4 stays, with KALANMIK 6, while 10 delivered drops out, and a line marked
    // P in C_YEDEK6 is excluded whatever its quantities. Because this fragment always opens the
    // WHERE, the optional filters are appended with AND.
    sql += kProductJoins + QStringLiteral(" WHERE ") + kOpenLine;
    Params p;
    if (!c.str(u"PLASIYERKODU").trimmed().isEmpty()) {
        sql += QStringLiteral(" AND C.PLASIYER_KODU = :PLS");
        p.set(QStringLiteral("PLS"), c.str(u"PLASIYERKODU").trimmed());
    }
    // The branch filter applies whenever SUBEKODU is not null, so a 0 here filters to branch 0,
    // unlike ap_StokMusteriSiparis, where 0 means every branch.
    if (!c.isNull(u"SUBEKODU")) {
        sql += QStringLiteral(" AND T.SUBE_KODU = :SUBE");
        p.set(QStringLiteral("SUBE"), c.integer(u"SUBEKODU"));
    }
    sql += QStringLiteral(" ORDER BY C.CARI_ISIM, T.STHAR_TARIH, T.FISNO, T.STRA_SIPKONT, T.INCKEYNO");
    return withColumns(c.query(sql, p),
        {QStringLiteral("PLASIYER_KODU"), QStringLiteral("cari_isim"), QStringLiteral("IL"), QStringLiteral("ILCE"),
            QStringLiteral("fisno"), QStringLiteral("tarih"), QStringLiteral("STOK_KODU"), QStringLiteral("stok_adi"),
            QStringLiteral("URETICI_KODU"), QStringLiteral("MARKA"), QStringLiteral("STOK_BAKIYE"),
            QStringLiteral("miktar"), QStringLiteral("TESLIMMIK"), QStringLiteral("KALANMIK"),
            QStringLiteral("kalantutar"), QStringLiteral("cari_kod")});
}

// The open lines of every customer with the region and product codes; the
// caller's condition on the total stock balance (O.BAKIYE) picks the lines.
QString shipmentSql(const QString &extraColumns, const QString &stockCondition)
{
    // %1 is pasted directly before T.STHAR_GCMIK, so extraColumns must end with a comma, and %4 is
    // ANDed after the open-line rule. Rows come grouped by region code (empty when none), then by
    // salesman, customer name and date.
    return QStringLiteral(
        "SELECT IFNULL(C.BOLGE_KODU, '') AS kod1, C.PLASIYER_KODU, C.CARI_KOD, C.CARI_ISIM AS cari_isim,"
        " T.FISNO AS fisno, T.STHAR_TARIH AS tarih, T.STOK_KODU AS stok_kodu,"
        " IFNULL(K.STOK_ADI, '') AS stok_adi, IFNULL(K.URETICI_KODU, '') AS URETICI_KODU,"
        " IFNULL(K.MARKA, '') AS MARKA, IFNULL(K.GRUP_KODU, '') AS GRUP_KODU, IFNULL(K.KOD_1, '') AS KOD_1,"
        " IFNULL(K.KOD_2, '') AS KOD_2, IFNULL(K.KOD_3, '') AS KOD_3, %1 T.STHAR_GCMIK AS miktar,"
        " T.FIRMA_DOVTUT AS TESLIMMIK, T.STHAR_GCMIK - T.FIRMA_DOVTUT AS KALANMIK,"
        " ROUND((T.STHAR_GCMIK - T.FIRMA_DOVTUT) * T.STHAR_NF, 2) AS kalantutar"
        " FROM TBLSIPATRA T JOIN tb_carisabit C ON C.CARI_KOD = T.STHAR_ACIKLAMA%2"
        " WHERE %3 AND %4 ORDER BY kod1, C.PLASIYER_KODU, C.CARI_ISIM, T.STHAR_TARIH, T.FISNO, T.INCKEYNO")
        .arg(extraColumns, kProductJoins, kOpenLine, stockCondition);
}

// ap_SevkeHazirStok: open lines whose item is in stock; "Tam" when the stock
// covers the whole remaining quantity, "Kısmi" otherwise.
RecordSet apSevkeHazirStok(ProcContext &c)
{
    // Only items with a positive balance pass, so O.BAKIYE is never null in durumu. A balance of 8
    // against a KALANMIK of 5 gives Tam, and a balance of 3 gives Kısmi.
    return c.query(shipmentSql(QStringLiteral("CASE WHEN O.BAKIYE >= T.STHAR_GCMIK - T.FIRMA_DOVTUT THEN 'Tam'"
                                              " ELSE 'Kısmi' END AS durumu, O.BAKIYE AS BAKIYE,"),
        QStringLiteral("IFNULL(O.BAKIYE, 0) > 0")));
}

// ap_SevkEdilemeyenStok: open lines whose item is out of stock, with what is
// on order from the suppliers.
RecordSet apSevkEdilemeyenStok(ProcContext &c)
{
    // The subquery sums ordered minus delivered over the incoming (G) order lines of the same
    // stock; SQLite's TOTAL gives 0.0 when there are none. The stock condition also admits items
    // without a summary row, since their balance reads 0.
    RecordSet rs = c.query(shipmentSql(QStringLiteral("(SELECT TOTAL(G.STHAR_GCMIK - G.FIRMA_DOVTUT) FROM TBLSIPATRA G"
                                                      " WHERE G.STOK_KODU = T.STOK_KODU AND G.STHAR_GCKOD = 'G'"
                                                      " AND G.STHAR_HTUR = 'H') AS stok_satsipmik,"),
        QStringLiteral("IFNULL(O.BAKIYE, 0) <= 0")));
    return rs;
}

// ap_SiparisToSepet: the lines of an earlier order into the order customer's
// basket. A stock already in the basket gets the quantity added to its line;
// a product that no longer exists or is closed to sale (not shown on the web,
// no list price) is left out. One row: EKLENEN, the lines added, and
// EKLENMEYEN, the codes left out (comma separated).
RecordSet apSiparisToSepet(ProcContext &c)
{
    const qint64 no = c.integer(u"SIPNO");
    const RecordSet head = c.query(
        QStringLiteral("SELECT cari_kodu FROM tb_siparis WHERE siparis_no = :NO"), {{QStringLiteral("NO"), no}});
    // An unknown order number stops the call with an error naming it, before anything is written.
    if (head.isEmpty())
        throw DbError(QStringLiteral("Sipariş bulunamadı: %1").arg(no));
    // The basket owner is taken from the order header, not from the caller.
    const QString cari = head.text(0, 0);
    // Column positions read below: 0 is the stock code, 1 the quantity, 2 the card's own code
    // (null when no card exists), 3 the web flag and 4 the list price.
    const RecordSet lines =
        c.query(QStringLiteral("SELECT D.stok_kodu, D.miktar, K.STOK_KODU AS KART, IFNULL(K.WEBDE_GOSTER, 0) AS WEB,"
                               " IFNULL(K.LISTE_FIAT, 0) AS FIYAT FROM tb_siparisdetay D"
                               " LEFT JOIN TB_STOKSABIT K ON K.STOK_KODU = D.stok_kodu"
                               " WHERE D.siparis_no = :NO ORDER BY D.sira, D.inckeyno"),
            {{QStringLiteral("NO"), no}});
    const QString plasiyermi = c.boolean(u"PLASIYERMI") ? QStringLiteral("E") : QStringLiteral("H");
    int added = 0;
    QStringList leftOut;
    for (int r = 0; r < lines.recordCount(); ++r) {
        const QString stok = lines.text(r, 0);
        // A line is skipped when it has no card, a web flag of 0 or a list price of 0 or less;
        // each skipped code is reported once, even when it repeats.
        if (lines.isNull(r, 2) || lines.integer(r, 3) == 0 || lines.real(r, 4) <= 0) {
            if (!leftOut.contains(stok))
                leftOut << stok;
            continue;
        }
        // The lookup is per customer and stock, so two lines of the same stock merge: the first
        // may insert a row and the second finds it and adds to it.
        const Params key {{QStringLiteral("CARI"), cari}, {QStringLiteral("STOK"), stok}};
        const RecordSet existing =
            c.query(QStringLiteral("SELECT inckeyno FROM tb_sepet WHERE cari_kodu = :CARI AND stok_kodu = :STOK"), key);
        if (!existing.isEmpty()) {
            c.exec(QStringLiteral("UPDATE tb_sepet SET miktar = miktar + :MIKTAR WHERE inckeyno = :KEY"),
                {{QStringLiteral("MIKTAR"), lines.real(r, 1)}, {QStringLiteral("KEY"), existing.integer64(0, 0)}});
        } else {
            // A new row starts with cep_isk 0, OZELFIYAT 0, an empty note, sp_onay 1 and the
            // current time; the salesman code, terminal and KAYITID come from the caller.
            c.exec(QStringLiteral(
                       "INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu, terminal_no,"
                       " cep_isk, kayit_id, sp_not, OZELFIYAT, sp_onay, kayit_zamani) VALUES (:CARI, :STOK, :MIKTAR,"
                       " :PLASIYERMI, :PLASIYERKODU, :TERMINALNO, 0, :KAYITID, '', 0, 1, :ZAMAN)"),
                {{QStringLiteral("CARI"), cari}, {QStringLiteral("STOK"), stok},
                    {QStringLiteral("MIKTAR"), lines.real(r, 1)}, {QStringLiteral("PLASIYERMI"), plasiyermi},
                    {QStringLiteral("PLASIYERKODU"), c.str(u"PLASIYERKODU").trimmed()},
                    {QStringLiteral("TERMINALNO"), c.integer(u"TERMINALNO")},
                    {QStringLiteral("KAYITID"), c.str(u"KAYITID").trimmed()}, {QStringLiteral("ZAMAN"), now()}});
        }
        // Counts order lines, not distinct stocks: lines A 2 and A 3 plus a skipped B give EKLENEN
        // 2 and EKLENMEYEN "B", and A rises by 5 in the basket.
        ++added;
    }
    return ProcContext::result(
        {{QStringLiteral("EKLENEN"), added}, {QStringLiteral("EKLENMEYEN"), leftOut.join(QStringLiteral(", "))}});
}

// ap_SiparisBakiyeIslemleri: the open balance-operation requests.
RecordSet apSiparisBakiyeIslemleri(ProcContext &c)
{
    // Only requests in state A are listed, oldest first; the customer and product names fall back
    // to empty text when their records are missing.
    return withColumns(
        c.query(QStringLiteral(
            "SELECT B.inc_key_no, B.cari_kod, IFNULL(C.CARI_ISIM, '') AS cari_isim, B.islem_tarih, B.stok_kodu,"
            " IFNULL(K.STOK_ADI, '') AS stok_adi, B.siparis_no, B.kalan_miktar, B.islem, B.ACIKLAMA, B.KAYITID"
            " FROM tb_siparisbakiyeislem B LEFT JOIN tb_carisabit C ON C.CARI_KOD = B.cari_kod"
            " LEFT JOIN TB_STOKSABIT K ON K.STOK_KODU = B.stok_kodu"
            " WHERE B.durum = 'A' ORDER BY B.islem_tarih, B.inc_key_no")),
        {QStringLiteral("inc_key_no"), QStringLiteral("cari_kod"), QStringLiteral("cari_isim"),
            QStringLiteral("islem_tarih"), QStringLiteral("stok_kodu"), QStringLiteral("stok_adi"),
            QStringLiteral("siparis_no"), QStringLiteral("kalan_miktar"), QStringLiteral("islem"),
            QStringLiteral("ACIKLAMA"), QStringLiteral("KAYITID")});
}

// ap_StokMusteriSiparis: the open order lines of one item across customers
// (SUBEKODU 0: every branch).
RecordSet apStokMusteriSiparis(ProcContext &c)
{
    // The customer name falls back to the raw STHAR_ACIKLAMA code when no customer record matches.
    QString sql =
        QStringLiteral("SELECT T.STHAR_TARIH, T.FISNO, T.STOK_KODU, IFNULL(C.CARI_ISIM, T.STHAR_ACIKLAMA) AS CARI_ISIM,"
                       " T.STHAR_GCMIK, T.FIRMA_DOVTUT AS TESLIMMIK, T.STHAR_GCMIK - T.FIRMA_DOVTUT AS KALANMIK"
                       " FROM TBLSIPATRA T LEFT JOIN tb_carisabit C ON C.CARI_KOD = T.STHAR_ACIKLAMA"
                       " WHERE T.STOK_KODU = :STOK AND ");
    sql += kOpenLine;
    Params p {{QStringLiteral("STOK"), c.str(u"STOKKODU").trimmed()}};
    // A SUBEKODU of 0 skips the branch filter, so every branch is included.
    if (c.integer(u"SUBEKODU") != 0) {
        sql += QStringLiteral(" AND T.SUBE_KODU = :SUBE");
        p.set(QStringLiteral("SUBE"), c.integer(u"SUBEKODU"));
    }
    sql += QStringLiteral(" ORDER BY T.STHAR_TARIH, T.FISNO");
    return withColumns(c.query(sql, p),
        {QStringLiteral("STHAR_TARIH"), QStringLiteral("FISNO"), QStringLiteral("STOK_KODU"),
            QStringLiteral("CARI_ISIM"), QStringLiteral("STHAR_GCMIK"), QStringLiteral("TESLIMMIK"),
            QStringLiteral("KALANMIK")});
}

// ap_MuadilStok: the members of an equivalence group with stock per
// warehouse and the customer's net cost, priced as the catalogue search
// prices them.
RecordSet apMuadilStok(ProcContext &c)
{
    // The inner join to TB_STOKOZET drops members without a summary row, and a MUADILID of 0
    // returns nothing. STOKICON is 3 when this customer already has the item in the basket. The
    // per-warehouse states use only the 1VAR, 2KRT and 5YOK codes.
    const RecordSet rs = c.query(
        QStringLiteral(
            "SELECT O.RESIM AS IMG, K.STOK_KODU, K.STOK_ADI, IFNULL(K.MARKA, '') AS MARKA,"
            " IFNULL(K.URETICI_KODU, '') AS URETICI_KODU, K.BR1_PAYDA AS br1_payda, K.BR2_PAYDA AS br2_payda,"
            " CASE WHEN EXISTS (SELECT 1 FROM tb_sepet B WHERE B.cari_kodu = :CARI AND B.stok_kodu = K.STOK_KODU)"
            "  THEN '3' ELSE '' END AS STOKICON, %1 AS STOK_DURUM,"
            " CASE WHEN O.BAKIYE0 > O.ASGARI0 THEN '1VAR' WHEN O.BAKIYE0 > 0 THEN '2KRT' ELSE '5YOK' END AS STOK_DURUM1,"
            " CASE WHEN O.BAKIYE1 > O.ASGARI1 THEN '1VAR' WHEN O.BAKIYE1 > 0 THEN '2KRT' ELSE '5YOK' END AS STOK_DURUM2,"
            " O.BAKIYE AS STOK_BAKIYE, O.BAKIYE0 AS STOK_BAKIYE1, O.BAKIYE1 AS STOK_BAKIYE2"
            " FROM TB_STOKSABIT K JOIN TB_STOKOZET O ON O.STOK_ID = K.STOK_ID"
            " WHERE K.MUADILID = :GRUP AND K.MUADILID <> 0 ORDER BY O.BAKIYE DESC, K.STOK_KODU")
            .arg(kStockState),
        {{QStringLiteral("CARI"), c.str(u"CARIKOD").trimmed()}, {QStringLiteral("GRUP"), c.integer(u"MUADILID")}});
    // Fourteen names for the SELECT's columns in order, plus the two price columns appended below;
    // rows are copied by position, so this list and the SELECT must change together.
    const QStringList columns {QStringLiteral("IMG"), QStringLiteral("STOK_KODU"), QStringLiteral("STOK_ADI"),
        QStringLiteral("MARKA"), QStringLiteral("URETICI_KODU"), QStringLiteral("br1_payda"),
        QStringLiteral("br2_payda"), QStringLiteral("STOKICON"), QStringLiteral("STOK_DURUM"),
        QStringLiteral("STOK_DURUM1"), QStringLiteral("STOK_DURUM2"), QStringLiteral("STOK_BAKIYE"),
        QStringLiteral("STOK_BAKIYE1"), QStringLiteral("STOK_BAKIYE2"), QStringLiteral("NETMALIYET"),
        QStringLiteral("KDVNETMALIYET")};
    const int cKod = rs.col(u"STOK_KODU");
    QStringList codes;
    for (int r = 0; r < rs.recordCount(); ++r)
        codes << rs.text(r, cKod);
    // pricesFor returns one entry per code in the order given, so prices[r] belongs to row r.
    const std::vector<Pricing::Price> prices = Pricing::pricesFor(c.db(), c.str(u"CARIKOD").trimmed(), codes);
    std::vector<QVariantList> rows;
    for (int r = 0; r < rs.recordCount(); ++r) {
        QVariantList row;
        for (int i = 0; i < rs.columnCount(); ++i)
            row << rs.value(r, i);
        row << prices[size_t(r)].netMaliyet << prices[size_t(r)].kdvNetMaliyet;
        rows.push_back(row);
    }
    return ProcContext::result(columns, rows);
}

} // namespace

// Binds each procedure name to its handler in the registry.
void registerOrderFollowUpProcedures(ProcedureRegistry &registry)
{
    registry.registerProc(QStringLiteral("ap_Siparis"), apSiparis);
    registry.registerProc(QStringLiteral("ap_SiparisDetay"), apSiparisDetay);
    registry.registerProc(QStringLiteral("ap_TakipListesi"), apTakipListesi);
    registry.registerProc(QStringLiteral("ap_TakipListesiTum"), apTakipListesiTum);
    registry.registerProc(QStringLiteral("ap_MSiparisBak"), apMSiparisBak);
    registry.registerProc(QStringLiteral("ap_PlsSiparisBakiye"), apPlsSiparisBakiye);
    registry.registerProc(QStringLiteral("ap_SevkeHazirStok"), apSevkeHazirStok);
    registry.registerProc(QStringLiteral("ap_SevkEdilemeyenStok"), apSevkEdilemeyenStok);
    registry.registerProc(QStringLiteral("ap_SiparisToSepet"), apSiparisToSepet);
    registry.registerProc(QStringLiteral("ap_SiparisBakiyeIslemleri"), apSiparisBakiyeIslemleri);
    registry.registerProc(QStringLiteral("ap_StokMusteriSiparis"), apStokMusteriSiparis);
    registry.registerProc(QStringLiteral("ap_MuadilStok"), apMuadilStok);
}
