/*
 * Computes a waiting order's header amounts from its lines and three general discount rates, and
 * grades its margin. Each line's gross is scaled by its six-step line factor L and the shared
 * general factor G; VAT is taken on the net. The general discount amounts cascade over the gross
 * left after line discounts. marj and notOf turn net and purchase totals into a letter grade.
 */
#include "basket/OrderTotals.h"

#include "core/DisplayFormat.h"

#include <cmath>

namespace OrderTotals {

double genelCarpan(double o1, double o2, double o3)
{
    return (1.0 - o1 / 100.0) * (1.0 - o2 / 100.0) * (1.0 - o3 / 100.0);
}

double satirCarpan(const double (&isk)[6])
{
    double l = 1.0;
    for (double d : isk)
        l *= 1.0 - d / 100.0;
    return l;
}

Toplamlar hesapla(const std::vector<Kalem> &kalemler, double o1, double o2, double o3)
{
    const double g = genelCarpan(o1, o2, o3);
    double brut = 0, iskonto = 0, kdv = 0, satir = 0;
    for (const Kalem &k : kalemler) {
        const double l = satirCarpan(k.isk);
        const double tutar = k.miktar * k.brutFiyat;
        brut += tutar;
        // Example: gross 100, one line step of 10 and o1 10 give L 0.9 and G 0.9, so discount 19,
        // VAT at 18 % is 14.58, grand total 95.58.
        iskonto += tutar * (1.0 - g * l);
        kdv += tutar * g * l * k.kdvOrani / 100.0;
        satir += tutar * (1.0 - l);
    }
    Toplamlar t;
    t.brutToplam = RoundTo(brut, -2);
    t.iskonto = RoundTo(iskonto, -2);
    t.kdv = RoundTo(kdv, -2);
    // The grand total is rounded from the unrounded sums, so it can differ by a kuruş from the
    // rounded parts combined.
    t.genelToplam = RoundTo(brut - iskonto + kdv, -2);
    t.satirIskonto = RoundTo(satir, -2);
    // Each general discount applies to what the previous one left: n 90, o1 10 and o2 5 give i1 9
    // and i2 4.05.
    const double n = brut - satir;
    const double i1 = o1 / 100.0 * n;
    const double i2 = o2 / 100.0 * (n - i1);
    const double i3 = o3 / 100.0 * (n - i1 - i2);
    t.genelIsk1t = RoundTo(i1, -2);
    t.genelIsk2t = RoundTo(i2, -2);
    t.genelIsk3t = RoundTo(i3, -2);
    return t;
}

bool marj(double netToplam, double alisToplam, double &sonuc)
{
    // A net of 0 or a non-finite amount gives no margin, and marjNotu then answers an empty grade.
    if (netToplam == 0 || !std::isfinite(netToplam) || !std::isfinite(alisToplam))
        return false;
    // binary noise must not move a margin of exactly 5 % over a bound
    sonuc = std::round((netToplam - alisToplam) * 100.0 / netToplam * 1e9) / 1e9;
    return true;
}

QString notOf(double m)
{
    // Strict comparisons put each bound in the lower grade: exactly 30 is "B", exactly 5 is "G", 0
    // is "H".
    if (m > 30)
        return QStringLiteral("A");
    if (m > 25)
        return QStringLiteral("B");
    if (m > 20)
        return QStringLiteral("C");
    if (m > 15)
        return QStringLiteral("D");
    if (m > 10)
        return QStringLiteral("E");
    if (m > 5)
        return QStringLiteral("F");
    if (m > 0)
        return QStringLiteral("G");
    return QStringLiteral("H");
}

QString marjNotu(double netToplam, double alisToplam)
{
    double m = 0;
    return marj(netToplam, alisToplam, m) ? notOf(m) : QString();
}

} // namespace OrderTotals
