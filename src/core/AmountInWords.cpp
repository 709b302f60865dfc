/*
 * Writes an amount as Turkish words. liraAndKurus first splits the absolute value into whole lira
 * and two kuruş digits, taking them from decimal text rather than from float arithmetic. The lira
 * are then read in groups of three digits from the largest scale down, and hundreds() spells each
 * group. The group word is appended after each group. Kuruş are spelt by hundreds() as well, and
 * the mode chooses which parts are joined.
 */
#include "core/AmountInWords.h"

#include "core/BayiError.h"
#include "core/DisplayFormat.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace {

const QString &ones(int d)
{
    static const QString words[10] = {QString(), QStringLiteral("BİR"), QStringLiteral("İKİ"), QStringLiteral("ÜÇ"),
        QStringLiteral("DÖRT"), QStringLiteral("BEŞ"), QStringLiteral("ALTI"), QStringLiteral("YEDİ"),
        QStringLiteral("SEKİZ"), QStringLiteral("DOKUZ")};
    // d must be 0..9; index 0 is empty, so a zero digit adds nothing.
    return words[d];
}

const QString &tens(int d)
{
    static const QString words[10] = {QString(), QStringLiteral("ON"), QStringLiteral("YİRMİ"), QStringLiteral("OTUZ"),
        QStringLiteral("KIRK"), QStringLiteral("ELLİ"), QStringLiteral("ALTMIŞ"), QStringLiteral("YETMİŞ"),
        QStringLiteral("SEKSEN"), QStringLiteral("DOKSAN")};
    return words[d];
}

const QString &groupWord(int g)
{
    static const QString words[6] = {QStringLiteral("KATRİLYON"), QStringLiteral("TRİLYON"), QStringLiteral("MİLYAR"),
        QStringLiteral("MİLYON"), QStringLiteral("BİN"), QString()};
    // Indexed by group position: 0 is the largest scale and 5 the units, which take no word.
    return words[g];
}

// Lira and kuruş (cut after the second decimal) of a non-negative amount below 10^15.
std::pair<qint64, int> liraAndKurus(double amount)
{
    std::string integer, fraction;
    if (amount < 1e13) {
        // 15 significant digits leave at least two decimals and drop computed
        // noise (0.1 + 0.2 reads 0,3; 1.15 * 3 / 3 reads 1,15)
        DecimalDigits d = ReadDecimal(amount);
        integer = std::move(d.integer);
        fraction = std::move(d.fraction);
    } else {
        // too large for that: the shortest text that reads back as the same
        // double keeps the kuruş the caller wrote (999999999999999.9)
        char buf[64];
        // Fixed notation with no precision gives the shortest digits that read back as the same
        // double. 1e13 prints as "10000000000000", with no dot, so the fraction stays empty.
        const auto res = std::to_chars(buf, buf + sizeof buf, amount, std::chars_format::fixed);
        const std::string text(buf, res.ptr);
        const size_t dot = text.find('.');
        integer = text.substr(0, dot);
        if (dot != std::string::npos)
            fraction = text.substr(dot + 1);
    }
    qint64 lira = 0;
    // Digits accumulate left to right. The integer text holds only digits because the amount is
    // non-negative.
    for (const char c : integer)
        lira = lira * 10 + (c - '0');
    // Resizing to two digits pads or cuts: "5" becomes "50" and "349" becomes "34", which is why
    // kuruş are truncated rather than rounded.
    fraction.resize(2, '0');
    return {lira, (fraction[0] - '0') * 10 + (fraction[1] - '0')};
}

QString hundreds(int n)
{
    const int h = n / 100;
    QString out;
    // A single hundred is "YÜZ", never "BİRYÜZ". Other hundreds take their digit word first.
    if (h == 1)
        out += QStringLiteral("YÜZ");
    else if (h > 1)
        out += ones(h) + QStringLiteral("YÜZ");
    // Tens and units follow directly. 250 gives "İKİ" + "YÜZ" + "ELLİ" + "" = "İKİYÜZELLİ", and 0
    // gives an empty text.
    return out + tens(n / 10 % 10) + ones(n % 10);
}

} // namespace

QString AmountInWords(int mode, double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) >= 1e15)
        throw BayiError(QStringLiteral("Tutar yazıya çevrilemiyor: %1").arg(FloatToStr(amount)));

    const auto [liraValue, kurus] = liraAndKurus(std::fabs(amount));
    QString lira;
    qint64 scale = 1'000'000'000'000'000; // the KATRİLYON group
    // scale runs 10^15, 10^12, 10^9, 10^6, 10^3, 1 alongside g. For 1250.75 the 10^3 group is 1,
    // giving "BİN", and the units group is 250, giving "İKİYÜZELLİ". The lira text is therefore
    // "BİNİKİYÜZELLİ", and the kuruş 75 read "YETMİŞBEŞ".
    for (int g = 0; g < 6; ++g, scale /= 1000) {
        const int group = int(liraValue / scale % 1000);
        // Zero groups add neither digits nor a scale word. An amount below one lira leaves the
        // lira text empty, and mode 0 then starts with ".TL".
        if (group == 0)
            continue;
        lira += g == 4 && group == 1 ? QString() : hundreds(group); // "BİN", never "BİRBİN"
        lira += groupWord(g);
    }
    const QString kurusText = hundreds(kurus);

    switch (mode) {
    case 0:
        return lira + QStringLiteral(".TL / ") + kurusText + QStringLiteral(".KR ");
    case 1:
        return lira + QStringLiteral(".TL ");
    case 2:
        return kurusText + QStringLiteral(".KR ");
    default:
        return {};
    }
}
