#pragma once
#include <QString>
#include <QStringList>
#include <vector>
class Db;
namespace Pricing {
struct Price
{
    QString stokKodu;
    double listeFiat = 0; // list price
    double oran[7] = {}; // discount steps 1..7 in per cent (oran[4] = ORAN5 = campaign step)
    double netMaliyet = 0; // net cost after all steps
    double kdvOrani = 0; // VAT per cent
    double kdvNetMaliyet = 0; // net cost incl. VAT
    int kampanya = 0; // 0 none, 1 net-price campaign, 2 percentage campaign
};
// Prices of one customer (condition code from the card) for the given products, in input order;
// unknown codes give a Price with only stokKodu set.
std::vector<Price> pricesFor(Db &db, const QString &cariKodu, const QStringList &stokKodlari);
Price priceFor(Db &db, const QString &cariKodu, const QString &stokKodu);
// Rounds money with halves to even to 2 decimals (uses core RoundTo).
double money(double v);
} // namespace Pricing
