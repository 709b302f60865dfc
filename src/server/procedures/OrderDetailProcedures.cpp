/*
 * Serves two lookups by procedure name: the lines of one order, joined to product, order-header
 * and warehouse-stock data, and the list of active salesmen. Each handler builds one SQL statement
 * and returns the rows of ProcContext::query, and registerOrderDetailProcedures binds the names to
 * the handlers.
 */
#include "server/procedures/OrderDetailProcedures.h"

#include "db/Db.h"
#include "db/RecordSet.h"
#include "server/Procedures.h"

namespace {

// ap_SiparisDetayKalem: the lines of an order with product data, the order's
// general discount rates, the line amounts and the stock of the line's warehouse.
RecordSet apSiparisDetayKalem(ProcContext &c)
{
    // A named siparis_no wins; otherwise the first positional parameter is read as the order
    // number.
    const qint64 no = c.has(u"siparis_no") ? c.integer(u"siparis_no") : c.paramAt(0).toLongLong();
    // Amounts are not rounded here: miktar 4 at netfiyat 12.5 with kdv_orani 20 gives nettoplam 50
    // and kdv_tutar 10. Lines whose order header is missing drop out of the inner join, and
    // stok_bakiye reads only the line's own warehouse, giving 0 when that warehouse has no row.
    return c.query(
        QStringLiteral(
            "SELECT D.sira AS SIRA, D.stok_kodu, IFNULL(K.STOK_ADI, '') AS stok_adi, D.sp_not,"
            " IFNULL(K.MARKA, '') AS marka, IFNULL(K.URETICI_KODU, '') AS URETICI_KODU,"
            " IFNULL(K.KULL1S, '') AS RAF_KODU, D.brutfiyat, D.miktar,"
            " S.genel_isk1o AS genel_isk1, S.genel_isk2o AS genel_isk2, S.genel_isk3o AS genel_isk3,"
            " D.isk1, D.isk2, D.isk3, D.isk4, D.isk5, D.isk6, D.netfiyat, D.netfiyat * D.miktar AS nettoplam,"
            " IFNULL(SD.BAKIYE, 0) AS stok_bakiye, D.brutfiyat * D.miktar AS tutar,"
            " D.netfiyat * D.miktar AS iskonto_yapilmis_tutar,"
            " D.netfiyat * D.miktar * D.kdv_orani / 100.0 AS kdv_tutar,"
            " D.DEPO_KODU, D.kdv_orani AS KDV_ORANI, D.inckeyno, IFNULL(K.BR1_PAYDA, 1) AS br1_payda"
            " FROM tb_siparisdetay D"
            " JOIN tb_siparis S ON S.siparis_no = D.siparis_no"
            " LEFT JOIN TB_STOKSABIT K ON K.STOK_KODU = D.stok_kodu"
            " LEFT JOIN TB_STOKDEPO SD ON SD.STOK_KODU = D.stok_kodu AND SD.DEPO_KODU = D.DEPO_KODU"
            " WHERE D.siparis_no = :NO"
            " ORDER BY D.sira, D.inckeyno"),
        {{QStringLiteral("NO"), no}});
}

// ap_GetPlasiyer: the active salesmen.
RecordSet apGetPlasiyer(ProcContext &c)
{
    // Grouping gives one row per code; MIN chooses a single name when a code has several active
    // rows.
    return c.query(QStringLiteral("SELECT PLASIYER_KODU, MIN(PLASIYER_ADI) AS PLASIYER_ACIKLAMA FROM tb_plasiyer"
                                  " WHERE AKTIF = 1 AND KULLANICI_TIPI = 1 GROUP BY PLASIYER_KODU"
                                  " ORDER BY PLASIYER_KODU"));
}

} // namespace

void registerOrderDetailProcedures(ProcedureRegistry &registry)
{
    registry.registerProc(QStringLiteral("ap_SiparisDetayKalem"), apSiparisDetayKalem);
    registry.registerProc(QStringLiteral("ap_GetPlasiyer"), apGetPlasiyer);
}
