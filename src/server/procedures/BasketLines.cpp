#include "server/procedures/BasketLines.h"

#include <QStringList>

namespace BasketCalc {

void price(BasketLine &l)
{
    const Pricing::Price &p = l.price;
    // unit prices in kuruş, like the catalogue's net prices
    l.netFiyat = l.ozelFiyat > 0 ? l.ozelFiyat : Pricing::money(p.netMaliyet * (1.0 - l.cepIsk / 100.0));
    l.kdvNetFiyat = Pricing::money(l.netFiyat * (1.0 + p.kdvOrani / 100.0));
    // a special price is the line's gross price: it is no discount off the list
    l.brutTutar = Pricing::money(l.miktar * (l.ozelFiyat > 0 ? l.ozelFiyat : p.listeFiat));
    l.netTutar = Pricing::money(l.miktar * l.netFiyat);
    l.kdvTutar = Pricing::money(l.netTutar * p.kdvOrani / 100.0);

    for (double &d : l.siparisIsk)
        d = 0;
    l.siparisBrut = l.netFiyat;
    if (l.ozelFiyat > 0)
        return;
    double onceki = p.listeFiat; // gross after steps 1-5
    for (int i = 0; i < 5; ++i) {
        l.siparisIsk[i] = p.oran[i];
        onceki *= 1.0 - p.oran[i] / 100.0;
    }
    if (onceki != 0) {
        l.siparisBrut = p.listeFiat;
        l.siparisIsk[5] = 100.0 * (1.0 - l.netFiyat / onceki);
    } else if (l.netFiyat == 0) {
        l.siparisBrut = p.listeFiat; // a full discount: nothing left to carry
    } else {
        // no list price to discount from: the net price stands as the gross
        for (double &d : l.siparisIsk)
            d = 0;
    }
}

void priceAll(Db &db, const QString &cariKodu, std::vector<BasketLine> &lines)
{
    QStringList codes;
    codes.reserve(qsizetype(lines.size()));
    for (const BasketLine &l : lines)
        codes << l.stokKodu;
    const std::vector<Pricing::Price> prices = Pricing::pricesFor(db, cariKodu, codes);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i < prices.size())
            lines[i].price = prices[i];
        else
            lines[i].price.stokKodu = lines[i].stokKodu;
        price(lines[i]);
    }
}

void add(BasketTotals &t, const BasketLine &l)
{
    t.brut += l.brutTutar;
    t.iskonto += l.brutTutar - l.netTutar;
    // VAT is rounded once on the sum, as the order and the ERP total it
    t.kdv += l.netTutar * l.price.kdvOrani / 100.0;
}

void finish(BasketTotals &t)
{
    t.brut = Pricing::money(t.brut);
    t.iskonto = Pricing::money(t.iskonto);
    t.kdv = Pricing::money(t.kdv);
}

} // namespace BasketCalc
