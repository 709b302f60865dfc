/*
 * Builds the return-request parameters from the session user and registers them through
 * ap_IadeIstekKaydet to get a request number. It then turns a configured base address plus that
 * number into the returns page address. Callers register first and build the address from the
 * number that comes back.
 */
#include "finance/Returns.h"

#include "core/TProgramUser.h"
#include "db/Db.h"

#include <QUrlQuery>

namespace Returns {

Request requestFor(const TProgramUser &user)
{
    Request r;
    r.cariKod = user.CariKodu;
    r.role = user.IadeYetki;
    r.plasiyermi = user.IsSalesman();
    // A salesman is sent as his salesman code with an empty name. Anyone else is sent as the
    // terminal number in text plus the customer's name.
    if (r.plasiyermi) {
        r.kullId = user.PlasiyerKodu;
    } else {
        r.kullId = QString::number(user.TerninalNo);
        r.kullIsim = user.Cariisim;
    }
    return r;
}

int registerRequest(Db &db, const Request &request)
{
    ProcParams params;
    params.addIn(QStringLiteral("@CARIKOD"), request.cariKod, QMetaType::QString)
        .addIn(QStringLiteral("@ROLE"), request.role, QMetaType::QString)
        .addIn(QStringLiteral("@KULLID"), request.kullId, QMetaType::QString)
        .addIn(QStringLiteral("@KULLISIM"), request.kullIsim, QMetaType::QString)
        .addIn(QStringLiteral("@PLASIYERMI"), request.plasiyermi, QMetaType::Bool)
        .addOut(QStringLiteral("@IADENO"), QMetaType::Int);
    db.callProc(QStringLiteral("ap_IadeIstekKaydet"), params);
    // The number comes back through the @IADENO output parameter. A null or non-numeric value
    // converts to 0.
    return params.value(u"IADENO").toInt();
}

QUrl entryUrl(const QString &base, int no)
{
    QUrl url(base.trimmed(), QUrl::StrictMode);
    // Only absolute http or https addresses with a host pass. An empty, relative or other-scheme
    // base gives an empty QUrl, which callers treat as "no page".
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https"))
        return {};
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("iadegirisid"), QString::number(no));
    url.setQuery(query);
    return url;
}

} // namespace Returns
