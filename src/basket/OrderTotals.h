#pragma once

#include <QString>
#include <vector>

// Totals of a waiting order and its margin grade, computed from its lines and
// the order's three general discount rates.
namespace OrderTotals {

struct Kalem
{
    double brutFiyat = 0;
    double miktar = 0;
    double kdvOrani = 0;
    double isk[6] = {}; // line discount steps in per cent
};

struct Toplamlar
{
    double brutToplam = 0; // brut_toplam
    double iskonto = 0; // iskonto: everything taken off the gross
    double kdv = 0; // kdv
    double genelToplam = 0; // genel_toplam = gross - discount + VAT
    double satirIskonto = 0; // discounts of the lines alone
    double genelIsk1t = 0; // amounts of the three general discounts
    double genelIsk2t = 0;
    double genelIsk3t = 0;
};

// G = (1 - o1/100)(1 - o2/100)(1 - o3/100)
double genelCarpan(double o1, double o2, double o3);
// L = (1 - isk1/100) ... (1 - isk6/100)
double satirCarpan(const double (&isk)[6]);

// Sums over the lines; header amounts rounded to two decimals, halves to even.
Toplamlar hesapla(const std::vector<Kalem> &kalemler, double o1, double o2, double o3);

// Margin in per cent: (net - purchase) * 100 / net. Answers false when net
// is 0 (no margin defined).
bool marj(double netToplam, double alisToplam, double &sonuc);
// "A" above 30 %, then "B".."G" in steps of 5 down to 0 (upper bounds
// included), "H" at 0 or below; "" when the margin is undefined.
QString marjNotu(double netToplam, double alisToplam);
QString notOf(double marjYuzde);

} // namespace OrderTotals
