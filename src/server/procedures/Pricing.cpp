// Customer prices of the embedded server.
//
//  * List price: TB_STOKSABIT.LISTE_FIAT (TL, without VAT).
//  * General steps oran1..oran3: ISK1..ISK3 of the customer's condition code
//    (tb_carisabit.KOSUL_KODU -> TB_KOSUL). No code or an unknown code: none.
//  * Line steps oran4, ORAN6, ORAN7: ISK4, ISK6, ISK7 of the most specific
//    TB_KOSULDETAY row of that code whose dates include now (NULL = open):
//    the product's stock code, else its brand and group, else its brand,
//    else its group, else the row with all three empty. Among rows of the
//    same kind the first entered (lowest INCKEYNO) wins.
//  * Campaigns: TB_KAMPANYA rows with AKTIF = 1, BASLANGIC <= now <= BITIS and
//    KOSUL_KODU empty or the customer's, with a TB_KAMPANYADETAY row for the
//    product. A net-price campaign (TIPI 1) wins over percentage campaigns:
//    its NET_FIAT is the net cost and all steps read 0 (KAMPANYA 1). Otherwise
//    the largest percentage becomes ORAN5 (KAMPANYA 2).
//  * Chain: net = list x (1 - oran1/100) x ... x (1 - ORAN7/100), rounded to
//    kuruş with halves to even; net incl. VAT = net x (1 + KDV_ORANI/100), rounded.
// Prices are computed set-based: the rules are read once per call and every
// product is priced from one pass over the product rows.

#include "server/procedures/Pricing.h"

#include "core/DisplayFormat.h"
#include "server/procedures/CataloguePriceRules.h"
#include "server/procedures/CatalogueSql.h"
#include "server/schema/SearchIndex.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace Pricing {

double money(double v)
{
    // away from a half the nearest cent is plain rounding; halves (and huge
    // values) go through RoundTo, which decides them on the decimal form
    if (std::isfinite(v) && std::fabs(v) < 1e9) {
        const double x = v * 100.0;
        const double lower = std::floor(x);
        const double frac = x - lower;
        if (std::fabs(frac - 0.5) > 1e-6)
            return (frac < 0.5 ? lower : lower + 1.0) / 100.0;
    }
    return RoundTo(v, -2);
}

std::vector<Price> pricesFor(Db &db, const QString &cariKodu, const QStringList &stokKodlari)
{
    std::vector<Price> out(size_t(stokKodlari.size()));
    for (qsizetype i = 0; i < stokKodlari.size(); ++i)
        out[size_t(i)].stokKodu = stokKodlari[i];
    if (stokKodlari.isEmpty())
        return out;

    sqlite3 *h = CatalogueSql::handleOf(db);
    const PriceRules rules(h, cariKodu);

    QHash<QString, std::vector<size_t>> wanted; // folded code -> positions
    QJsonArray codes;
    for (qsizetype i = 0; i < stokKodlari.size(); ++i) {
        wanted[SearchIndex::normalizeText(stokKodlari[i])].push_back(size_t(i));
        codes.append(stokKodlari[i]);
    }
    const QByteArray sql = QByteArray("SELECT DISTINCT S.STOK_KODU, S.LISTE_FIAT, S.KDV_ORANI, S.MARKA, S.GRUP_KODU, ")
        + PriceRules::campaignColumn() + " FROM json_each(:codes) J JOIN TB_STOKSABIT S ON S.STOK_KODU = J.value";
    CatalogueSql::Stmt st(h, sql);
    st.bind(":codes", QString::fromUtf8(QJsonDocument(codes).toJson(QJsonDocument::Compact)));
    st.bind(":now", rules.now());
    st.bind(":kosul", rules.kosulKodu());
    while (st.step()) {
        const QString code = st.text(0);
        const auto it = wanted.constFind(SearchIndex::normalizeText(code));
        if (it == wanted.cend())
            continue;
        const Price p =
            rules.compute(code, st.real(1), st.real(2), st.utf8(3), st.utf8(4), PriceRules::parseCampaign(st.utf8(5)));
        for (size_t pos : *it) {
            out[pos] = p;
            out[pos].stokKodu = stokKodlari[qsizetype(pos)];
        }
    }
    return out;
}

Price priceFor(Db &db, const QString &cariKodu, const QString &stokKodu)
{
    return pricesFor(db, cariKodu, QStringList {stokKodu}).front();
}

} // namespace Pricing
