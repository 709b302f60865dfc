#include "server/procedures/InvoiceProcedures.h"

#include "db/Db.h"
#include "db/RecordSet.h"
#include "server/Procedures.h"

namespace {

// ap_eBelgeBilgi: type and identifier of a document's electronic form, the
// newest when several customers' documents share the number; no row when the
// document has none.
RecordSet apEBelgeBilgi(ProcContext &c)
{
    const QVariant no = c.has(u"BELGENO") ? c.param(u"BELGENO") : c.paramAt(0);
    return c.query(QStringLiteral("SELECT TIP, UUID FROM TB_EBELGE WHERE BELGE_NO = :NO"
                                  " ORDER BY TARIH DESC, CARI_KOD LIMIT 1"),
        {{QStringLiteral("NO"), no.toString().trimmed()}});
}

} // namespace

void registerInvoiceProcedures(ProcedureRegistry &registry)
{
    registry.registerProc(QStringLiteral("ap_eBelgeBilgi"), apEBelgeBilgi);
}
