#include "server/procedures/BasketLines.h"

#include <QStringList>

namespace BasketCalc {

void price(BasketLine &l)
{
    const Pricing::Price &p = l.price;
    // unit prices in kuruş, like the catalogue's net prices
    l.netFiyat = l.ozelFiyat > 0 ? l.ozelFiyat : Pricing::money(p.netMaliyet * (1.0 - l.cepIsk / 100.0));
    l.kdvNetFiyat = Pricing::money(l.netFiyat * (1.0 + p.kdvOrani / 100.0));
    l.brutTutar = Pricing::money(l.miktar * p.listeFiat);
    l.netTutar = Pricing::money(l.miktar * l.netFiyat);
    l.kdvTutar = Pricing::money(l.netTutar * p.kdvOrani / 100.0);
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
    t.kdv += l.kdvTutar;
}

void finish(BasketTotals &t)
{
    t.brut = Pricing::money(t.brut);
    t.iskonto = Pricing::money(t.iskonto);
    t.kdv = Pricing::money(t.kdv);
}

} // namespace BasketCalc
