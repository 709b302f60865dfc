#include "core/AmountInWords.h"

#include "core/BayiError.h"
#include "core/DisplayFormat.h"

#include <cmath>

namespace {

const QString &ones(int d)
{
    static const QString words[10] = {QString(),
                                      QStringLiteral("BİR"),
                                      QStringLiteral("İKİ"),
                                      QStringLiteral("ÜÇ"),
                                      QStringLiteral("DÖRT"),
                                      QStringLiteral("BEŞ"),
                                      QStringLiteral("ALTI"),
                                      QStringLiteral("YEDİ"),
                                      QStringLiteral("SEKİZ"),
                                      QStringLiteral("DOKUZ")};
    return words[d];
}

const QString &tens(int d)
{
    static const QString words[10] = {QString(),
                                      QStringLiteral("ON"),
                                      QStringLiteral("YİRMİ"),
                                      QStringLiteral("OTUZ"),
                                      QStringLiteral("KIRK"),
                                      QStringLiteral("ELLİ"),
                                      QStringLiteral("ALTMIŞ"),
                                      QStringLiteral("YETMİŞ"),
                                      QStringLiteral("SEKSEN"),
                                      QStringLiteral("DOKSAN")};
    return words[d];
}

const QString &groupWord(int g)
{
    static const QString words[6] = {QStringLiteral("KATRİLYON"), QStringLiteral("TRİLYON"),
                                     QStringLiteral("MİLYAR"),    QStringLiteral("MİLYON"),
                                     QStringLiteral("BİN"),       QString()};
    return words[g];
}

int digitAt(const QString &s, int i)
{
    return s.at(i).unicode() - u'0';
}

} // namespace

QString AmountInWords(int mode, double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) >= 1e15)
        throw BayiError(QStringLiteral("Tutar yazıya çevrilemiyor: %1").arg(FloatToStr(amount)));

    // Below one kuruş the general format turns scientific; nothing to write there.
    QString text = std::fabs(amount) < 0.01 ? QStringLiteral("0") : FloatToStr(std::fabs(amount));
    if (!text.contains(QLatin1Char(',')))
        text += QStringLiteral(",00");
    const qsizetype sep = text.indexOf(QLatin1Char(','));
    const QString integer = text.left(sep).rightJustified(18, QLatin1Char('0'));
    const QString fraction = text.mid(sep + 1, 2).leftJustified(2, QLatin1Char('0'));

    QString lira;
    for (int g = 0; g < 6; ++g) {
        const int h = digitAt(integer, g * 3);
        const int t = digitAt(integer, g * 3 + 1);
        const int u = digitAt(integer, g * 3 + 2);
        QString part;
        if (h == 1)
            part += QStringLiteral("YÜZ");
        else if (h > 1)
            part += ones(h) + QStringLiteral("YÜZ");
        part += tens(t);
        part += ones(u);
        if (!part.isEmpty())
            part += groupWord(g);
        if (g == 4 && part == QStringLiteral("BİRBİN"))
            part = QStringLiteral("BİN");
        lira += part;
    }
    const QString kurus = tens(digitAt(fraction, 0)) + ones(digitAt(fraction, 1));

    switch (mode) {
    case 0:
        return lira + QStringLiteral(".TL / ") + kurus + QStringLiteral(".KR ");
    case 1:
        return lira + QStringLiteral(".TL ");
    case 2:
        return kurus + QStringLiteral(".KR ");
    default:
        return {};
    }
}
