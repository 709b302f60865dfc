#pragma once

#include "server/procedures/Pricing.h"

#include <QString>
#include <vector>

class Db;

// A basket line priced for its customer: the list price and discount steps of
// the customer's conditions, then the salesman's extra discount (cep_isk) or
// the special unit price (OZELFIYAT, which replaces the net price when > 0).
struct BasketLine
{
    QString stokKodu;
    double miktar = 0;
    double cepIsk = 0;
    double ozelFiyat = 0;
    Pricing::Price price;

    double netFiyat = 0;    // unit price after every discount
    double kdvNetFiyat = 0; // unit price incl. VAT
    double brutTutar = 0;   // miktar x list price, rounded
    double netTutar = 0;    // miktar x net price, rounded
    double kdvTutar = 0;    // VAT of the net amount, rounded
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
