#pragma once

#include "server/procedures/Pricing.h"

#include <QString>
#include <vector>

class Db;

// A basket line priced for its customer: the list price and discount steps of
// the customer's conditions, then the salesman's extra discount (cep_isk) or
// the special unit price (OZELFIYAT, which replaces the net price when > 0).
//
// An order line keeps a gross price and six discount steps, and whoever reads
// it (the order detail's totals, the ERP) takes the net price as gross x
// (1 - isk1/100) ... (1 - isk6/100). The line is stored so that this product
// is exactly the basket's net price: a special price is the gross price with
// no discounts; otherwise the gross price is the list price, steps 1-5 are the
// condition and campaign steps, and step 6 carries everything after them
// (ORAN6, ORAN7, the salesman's discount, a net-price campaign, the rounding
// of the unit price to kuruş).
struct BasketLine
{
    QString stokKodu;
    double miktar = 0;
    double cepIsk = 0;
    double ozelFiyat = 0;
    Pricing::Price price;

    double netFiyat = 0; // unit price after every discount
    double kdvNetFiyat = 0; // unit price incl. VAT
    double brutTutar = 0; // miktar x list price, rounded
    double netTutar = 0; // miktar x net price, rounded
    double kdvTutar = 0; // VAT of the net amount, rounded

    double siparisBrut = 0; // gross price of the order line
    double siparisIsk[6] = {}; // its discount steps in per cent
};

// Totals of the lines counted (the ticked ones).
struct BasketTotals
{
    double brut = 0;
    double iskonto = 0; // brut - net
    double kdv = 0;
    double net() const { return brut - iskonto; }
    double genel() const { return brut - iskonto + kdv; }
};

namespace BasketCalc {

// Fills the computed fields of one line from its price.
void price(BasketLine &line);
// Prices the lines for the customer (one price query for all of them).
void priceAll(Db &db, const QString &cariKodu, std::vector<BasketLine> &lines);
void add(BasketTotals &totals, const BasketLine &line);
// Rounds the sums to money.
void finish(BasketTotals &totals);

} // namespace BasketCalc
