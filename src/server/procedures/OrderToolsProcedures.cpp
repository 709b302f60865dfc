#include "server/procedures/OrderToolsProcedures.h"

#include "db/Db.h"
#include "db/RecordSet.h"
#include "server/Procedures.h"

namespace {

// ap_PlsIrsaliye: the delivery notes of the ERP that are not invoiced yet,
// newest first: the salesman's own, or every salesman's without a code.
RecordSet apPlsIrsaliye(ProcContext &c)
{
    QVariant code = c.has(u"PLASIYERKODU") ? c.param(u"PLASIYERKODU") : c.paramAt(0);
    if (code.toString().trimmed().isEmpty())
        code = QVariant();
    return c.query(
        QStringLiteral(
            "SELECT F.TARIH, F.FATIRS_NO, IFNULL(E.ACIK4, '') AS ACIK4, F.CARI_KODU,"
            " IFNULL(C.CARI_ISIM, '') AS CARI_ISIM, F.ACIKLAMA, F.FATKALEM_ADEDI, F.GENELTOPLAM"
            " FROM TBLFATUIRS F"
            " LEFT JOIN TBLCASABIT C ON C.CARI_KOD = F.CARI_KODU"
            " LEFT JOIN TBLFATUEK E ON E.FKOD = F.FTIRSIP AND E.FATIRSNO = F.FATIRS_NO AND E.CKOD = F.CARI_KODU"
            " WHERE F.FTIRSIP = '3' AND (:PLA IS NULL OR F.PLA_KODU = :PLA)"
            " ORDER BY F.TARIH DESC, F.FATIRS_NO DESC"),
        {{QStringLiteral("PLA"), code}});
}

} // namespace

void registerOrderToolsProcedures(ProcedureRegistry &registry)
{
    registry.registerProc(QStringLiteral("ap_PlsIrsaliye"), apPlsIrsaliye);
}
