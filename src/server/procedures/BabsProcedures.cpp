#include "server/procedures/BabsProcedures.h"

#include "db/RecordSet.h"
#include "server/Procedures.h"

#include <QDate>

namespace {

// Monthly totals of one counterparty reach the BA/BS forms from this amount
// on (TL, VAT excluded): the legal threshold since 2012.
constexpr double kFormThreshold = 5000.0;

const QString kBabsSelect =
    QStringLiteral("SELECT F.CARI_KODU AS CARI_KODU, COALESCE(C.CARI_ISIM, E.CARI_ISIM, '') AS CARI_ISIM,"
                   " COALESCE(C.VERGI_DAIRESI, E.VERGI_DAIRESI, '') AS vergi_dairesi,"
                   " COALESCE(C.VERGI_NO, E.VERGI_NUMARASI, '') AS vergi_no,"
                   " CAST(strftime('%m', F.TARIH) AS INTEGER) AS AY, COUNT(*) AS BELGE_ADEDI,"
                   " CASE F.FTIRSIP WHEN '1' THEN 'BS' ELSE 'BA' END AS TIP,"
                   " ROUND(SUM(F.GENELTOPLAM - F.KDV), 2) AS NETTOPLAM"
                   " FROM TBLFATUIRS F LEFT JOIN tb_carisabit C ON C.CARI_KOD = F.CARI_KODU"
                   " LEFT JOIN TBLCASABIT E ON E.CARI_KOD = F.CARI_KODU"
                   " WHERE F.FTIRSIP IN ('1', '2') AND F.CARI_KODU <> '' AND F.TARIH >= :BAS AND F.TARIH < :BIT");
const QString kBabsGroup = QStringLiteral(
    " GROUP BY F.CARI_KODU, AY, TIP HAVING SUM(F.GENELTOPLAM - F.KDV) >= :ESIK ORDER BY F.CARI_KODU, AY, TIP");

// ap_BABS: the BA/BS form rows of the current year from the ERP's invoices,
// per counterparty, month and form. BS are sales invoices ("1"), BA purchase
// invoices ("2"), a customer's return invoice among them. CARIKOD NULL lists
// every account; an empty code lists none.
RecordSet apBABS(ProcContext &c)
{
    const int year = QDate::currentDate().year();
    Params p {{QStringLiteral("BAS"), QDate(year, 1, 1).toString(Qt::ISODate)},
        {QStringLiteral("BIT"), QDate(year + 1, 1, 1).toString(Qt::ISODate)}, {QStringLiteral("ESIK"), kFormThreshold}};
    if (c.isNull(u"CARIKOD"))
        return c.query(kBabsSelect + kBabsGroup, p);
    p.set(QStringLiteral("KOD"), c.str(u"CARIKOD").trimmed());
    return c.query(kBabsSelect + QStringLiteral(" AND F.CARI_KODU = :KOD") + kBabsGroup, p);
}

// ap_IadeIstekKaydet: a numbered return request the returns web page reads;
// @IADENO 0 when none was made (unknown customer).
RecordSet apIadeIstekKaydet(ProcContext &c)
{
    const QString cari = c.str(u"CARIKOD").trimmed();
    const bool known = !cari.isEmpty()
        && !c.query(QStringLiteral("SELECT CARI_KOD FROM tb_carisabit WHERE CARI_KOD = :KOD"),
                 {{QStringLiteral("KOD"), cari}})
                .isEmpty();
    if (!known) {
        c.setOutput(QStringLiteral("IADENO"), 0);
        return {};
    }
    c.exec(QStringLiteral("INSERT INTO TB_IADEISTEK (CARI_KOD, ROLE, KULLID, KULLISIM, PLASIYERMI, DURUM)"
                          " VALUES (:CARI, :ROLE, :KULLID, :KULLISIM, :PLASIYERMI, 'A')"),
        {{QStringLiteral("CARI"), cari}, {QStringLiteral("ROLE"), c.str(u"ROLE").trimmed()},
            {QStringLiteral("KULLID"), c.str(u"KULLID").trimmed()},
            {QStringLiteral("KULLISIM"), c.str(u"KULLISIM").trimmed()},
            {QStringLiteral("PLASIYERMI"), c.boolean(u"PLASIYERMI") ? 1 : 0}});
    c.setOutput(QStringLiteral("IADENO"), c.query(QStringLiteral("SELECT last_insert_rowid()")).integer(0, 0));
    return {};
}

} // namespace

void registerBabsProcedures(ProcedureRegistry &registry)
{
    registry.registerProc(QStringLiteral("ap_BABS"), apBABS);
    registry.registerProc(QStringLiteral("ap_IadeIstekKaydet"), apIadeIstekKaydet);
}
