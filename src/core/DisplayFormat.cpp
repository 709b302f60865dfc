/*
 * Turns doubles into Turkish-style decimal text, and into rounded doubles, by first reading each
 * value as a string of decimal digits and then rounding and laying out that string instead of the
 * binary value. toDecimal produces a Decimal of 15 significant digits. DisplayFormat splits a
 * Delphi-style format into sections and parse counts each section's placeholders. format picks a
 * section by sign and by rounding to zero, rounds to that section's decimals and passes the
 * integer and fraction digits to render. FloatToStr, ReadDecimal and RoundTo reuse the same digit
 * reading.
 */
#include "core/DisplayFormat.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// A non-negative decimal: value = 0.d1d2d3... x 10^point, digits without
// trailing zeros (empty digits = zero).
struct Decimal
{
    std::string digits;
    int point = 0;

    bool isZero() const { return digits.empty(); }

    // Restores the form the other members rely on: trailing zeros go, and leading zeros go while
    // lowering point by their count, so "0012" with point 3 becomes "12" with point 1 (both 1.2).
    // An empty result resets point to 0 so every zero looks the same.
    void trim()
    {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0')
            ++lead;
        if (lead) {
            digits.erase(0, lead);
            point -= int(lead);
        }
        if (digits.empty())
            point = 0;
    }

    // Keeps `decimals` digits after the point (negative: rounds to tens, hundreds...).
    void roundTo(int decimals, bool halfEven)
    {
        // Number of digits that survive. For 12.345 (digits "12345", point 2) and decimals 1, keep
        // is 3: "123" stays and the dropped '4' rounds down, giving 12.3.
        const int keep = point + decimals;
        if (keep >= int(digits.size()))
            return;
        // The whole value lies below a tenth of the rounding unit, so it rounds to zero: 0.004
        // (digits "4", point -2) at one decimal gives keep -1.
        if (keep < 0) {
            digits.clear();
            point = 0;
            return;
        }
        const char first = digits[size_t(keep)];
        bool up;
        if (first > '5')
            up = true;
        else if (first < '5')
            up = false;
        else {
            // A nonzero digit after the 5 puts the value above the half, so it rounds up even with
            // halfEven.
            const bool moreAfterHalf = digits.find_first_not_of('0', size_t(keep) + 1) != std::string::npos;
            if (moreAfterHalf || !halfEven)
                up = true;
            else // exactly half: towards the even neighbour
                up = keep > 0 && ((digits[size_t(keep) - 1] - '0') % 2 == 1);
        }
        digits.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            // Carry: trailing 9s become 0; when every digit was 9, a new leading 1 raises point.
            // 99.96 at one decimal: "999" becomes "000", then "1000" with point 3, and trim gives
            // 100.
            while (i >= 0 && digits[size_t(i)] == '9') {
                digits[size_t(i)] = '0';
                --i;
            }
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            } else {
                ++digits[size_t(i)];
            }
        }
        // Removes the zeros the carry or the cut may leave at the end.
        trim();
    }

    // Digits before the point ("" for values below one).
    std::string integerPart() const
    {
        if (point <= 0)
            return {};
        // Pads with zeros when the point lies beyond the last digit: digits "12" with point 4 give
        // "1200".
        std::string s = digits.substr(0, size_t(std::min<int>(point, int(digits.size()))));
        s.append(size_t(std::max(0, point - int(digits.size()))), '0');
        return s;
    }

    // Exactly `count` digits after the point.
    std::string fractionPart(int count) const
    {
        std::string s;
        s.reserve(size_t(std::max(0, count)));
        for (int i = 0; i < count; ++i) {
            const int idx = point + i;
            // Places before the first digit or after the last one read as '0': 0.05 (digits "5",
            // point -1) with count 3 gives "050".
            s.push_back(idx >= 0 && idx < int(digits.size()) ? digits[size_t(idx)] : '0');
        }
        return s;
    }
};

// Reads to_chars scientific text "d.ddd…e±x". The leading digit and the digits after the '.' form
// the digits, and point is the exponent plus one because Decimal counts from "0.": "1.25e+03"
// gives "125" with point 4, which is 1250. The value is already non-negative, so s[0] is a digit.
Decimal parseScientific(const char *first, const char *last)
{
    const std::string s(first, last);
    const size_t e = s.find('e');
    Decimal d;
    d.digits.push_back(s[0]);
    // Without fraction digits the text has no '.', so nothing lies between it and the 'e'.
    if (e > 2)
        d.digits.append(s.substr(2, e - 2));
    d.point = std::stoi(s.substr(e + 1)) + 1;
    d.trim();
    return d;
}

// 15 significant digits of |value|, as the display and rounding rules read it.
// An exact half at the 16th digit goes away from zero (1e14 + 0.5 reads
// 100000000000001), or to the even neighbour with halfEven.
Decimal toDecimal(double value, bool halfEven = false)
{
    value = std::fabs(value);
    if (value == 0 || !std::isfinite(value))
        return {};
    // to_chars: independent of the C locale, which Qt sets from the environment.
    // 17 digits decide the 15th unless they end in "50": the value may lie just
    // below, on or above the half, so then the exact expansion decides.
    char buf[800];
    // Precision 16 writes 17 significant digits.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 16);
    Decimal d = parseScientific(buf, res.ptr);
    // After trim, 16 digits ending in '5' means the 17 digits ended in "50".
    if (d.digits.size() == 16 && d.digits.back() == '5') {
        // 780 digits are enough to write any double exactly, so the real distance from the half
        // decides.
        res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 780);
        d = parseScientific(buf, res.ptr);
    }
    // 15 - point decimals keeps exactly 15 significant digits. 2.675 is stored as
    // 2.67499999999999982…; its 16th and 17th digits "98" round it up to 2.675, so a later cut at
    // two decimals sees a true half.
    d.roundTo(15 - d.point, halfEven);
    return d;
}

// Puts a dot before each digit whose distance from the end is a multiple of three: "1234567" gives
// "1.234.567". It expects digits only.
QString groupThousands(const QString &digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.append(QLatin1Char('.'));
        out.append(digits.at(i));
    }
    return out;
}

bool isPlaceholder(QChar c)
{
    return c == u'0' || c == u'#';
}

// Splits at ";" outside quotes.
QStringList splitSections(const QString &format)
{
    QStringList out;
    QString cur;
    QChar quote;
    // Quote characters stay in the section text for parse and render; a ';' inside quotes does not
    // split. An empty format yields one empty section.
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
            continue;
        }
        cur.append(c);
    }
    out << cur;
    return out;
}

} // namespace

const QLocale &TurkishLocale()
{
    // A function-local static is built once, even with several threads calling.
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

DisplayFormat::Section DisplayFormat::parse(const QString &pattern)
{
    Section s;
    s.pattern = pattern;
    QChar quote;
    bool inFraction = false;
    bool seenZero = false;
    int fracIndex = 0;
    // Quoted text is skipped whole. Only the first '.' starts the fraction; later dots are neither
    // placeholders nor the point.
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u',') {
            s.thousands = true;
        } else if (c == u'.' && !inFraction) {
            inFraction = true;
        } else if (isPlaceholder(c)) {
            if (inFraction) {
                ++fracIndex;
                s.decimals = fracIndex;
                // requiredDecimals ends at the last '0': ".0#0#" gives 4 decimals, 3 of them
                // required.
                if (c == u'0')
                    s.requiredDecimals = fracIndex;
            } else {
                if (c == u'0')
                    seenZero = true;
                // Every integer placeholder from the first '0' on is forced, '#' included: "#,##0"
                // gives 1 and "0#0" gives 3.
                if (seenZero)
                    ++s.minIntDigits;
            }
        }
    }
    return s;
}

DisplayFormat::DisplayFormat(const QString &format) : m_text(format)
{
    for (const QString &p : splitSections(format))
        m_sections << parse(p);
}

QString DisplayFormat::render(const Section &s, const QString &intDigits, const QString &fracDigits)
{
    // Integer placeholders and their positions.
    QList<int> intSlots;
    {
        QChar quote;
        // Integer placeholders are those before the unquoted '.'; their pattern positions key
        // slotText.
        for (int i = 0; i < s.pattern.size(); ++i) {
            const QChar c = s.pattern.at(i);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == u'\'' || c == u'"')
                quote = c;
            else if (c == u'.')
                break;
            else if (isPlaceholder(c))
                intSlots << i;
        }
    }
    QString intText = intDigits;
    if (intText.size() < s.minIntDigits)
        intText.prepend(QString(s.minIntDigits - intText.size(), QLatin1Char('0')));

    // Which digits each integer placeholder writes: right-aligned, the first one
    // takes every extra digit; with grouping the whole text goes to the first.
    QHash<int, QString> slotText;
    if (!intSlots.isEmpty()) {
        if (s.thousands) {
            slotText.insert(intSlots.first(), groupThousands(intText));
        } else {
            const int k = int(intSlots.size());
            const int n = int(intText.size());
            // Right-aligned fill. Pattern "0-00" with "12345" gives slots "123", "4" and "5",
            // which renders "123-45". A slot left of the available digits gets no entry and writes
            // nothing.
            for (int j = 0; j < k; ++j) {
                const int from = n - (k - j);
                if (j == 0)
                    slotText.insert(intSlots[j], intText.left(std::max(0, from + 1)));
                else if (from >= 0)
                    slotText.insert(intSlots[j], intText.mid(from, 1));
            }
        }
    }

    QString out;
    QChar quote;
    bool inFraction = false;
    int fracIndex = 0;
    for (int i = 0; i < s.pattern.size(); ++i) {
        const QChar c = s.pattern.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out.append(c);
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u',') {
            // grouping flag only
        } else if (c == u'.' && !inFraction) {
            inFraction = true;
            // A pattern with no integer placeholder still writes the integer at the point. For
            // ".00", 0.5 gives ",50" because the integer text is empty.
            if (intSlots.isEmpty() && !intText.isEmpty())
                out.append(s.thousands ? groupThousands(intText) : intText);
            // The decimal comma appears only when fraction digits remain, so "#,##0." writes 12 as
            // "12".
            if (!fracDigits.isEmpty())
                out.append(QLatin1Char(','));
        } else if (isPlaceholder(c)) {
            if (inFraction) {
                // Optional trailing zeros were already chopped, so the placeholders past the
                // digits print nothing.
                if (fracIndex < fracDigits.size())
                    out.append(fracDigits.at(fracIndex));
                ++fracIndex;
            } else {
                out.append(slotText.value(i));
            }
        } else {
            out.append(c);
        }
    }
    return out;
}

QString DisplayFormat::format(double value) const
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (m_sections.isEmpty() || (m_sections.size() == 1 && m_sections.first().pattern.isEmpty()))
        return FloatToStr(value);

    const bool negative = value < 0;
    int index = 0;
    bool addMinus = false;
    if (negative) {
        // An empty negative section (",0.00;") falls back to the first one with a leading minus. A
        // negative section prints its own literal sign around the digits of the absolute value.
        if (m_sections.size() > 1 && !m_sections.at(1).pattern.isEmpty())
            index = 1;
        else
            addMinus = true;
    }
    Decimal d = toDecimal(value);
    // Rounding uses the decimals of the section chosen by sign, before any switch to the zero
    // section.
    d.roundTo(m_sections.at(index).decimals, false);
    // With kMoney, -0.004 rounds to zero in the negative section, falls back to section 0 and
    // renders "0,00".
    if (d.isZero()) { // rounds to zero: the zero section, else the positive one, never "-0"
        addMinus = false;
        if (m_sections.size() > 2 && !m_sections.at(2).pattern.isEmpty())
            index = 2;
        else
            index = 0;
    }
    const Section &s = m_sections.at(index);
    QString frac = QString::fromStdString(d.fractionPart(s.decimals));
    // Zeros past the required decimals are dropped: with "0.0#", 1.5 gives fraction "50", then
    // "5", then "1,5".
    while (frac.size() > s.requiredDecimals && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    const QString text = render(s, QString::fromStdString(d.integerPart()), frac);
    return addMinus ? QLatin1Char('-') + text : text;
}

QString FormatFloat(const QString &delphiFormat, double value)
{
    // Grid models format many cells with few formats: keep the parsed ones.
    thread_local QHash<QString, DisplayFormat> cache;
    auto it = cache.constFind(delphiFormat);
    if (it == cache.cend()) {
        if (cache.size() > 256)
            cache.clear();
        it = cache.insert(delphiFormat, DisplayFormat(delphiFormat));
    }
    return it->format(value);
}

QString FloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const Decimal d = toDecimal(value);
    if (d.isZero())
        return QStringLiteral("0");
    QString out = value < 0 ? QStringLiteral("-") : QString();
    // Point 16 means 10^15 or more, and point -5 means below 10^-5: 1.5e-6 (digits "15", point -5)
    // gives "1,5E-6". The exponent is point - 1.
    if (d.point > 15 || d.point < -4) { // scientific, as the general format does out of range
        out += QString::fromLatin1(d.digits.substr(0, 1).c_str());
        if (d.digits.size() > 1)
            out += QLatin1Char(',') + QString::fromLatin1(d.digits.substr(1).c_str());
        out += QLatin1Char('E') + QString::number(d.point - 1); // "1E15", "1E-6"
        return out;
    }
    const std::string ip = d.integerPart();
    out += ip.empty() ? QStringLiteral("0") : QString::fromLatin1(ip.c_str());
    // Digits after the point: 1.25 (digits "125", point 1) gives 2, so the fraction is "25".
    const int fracCount = int(d.digits.size()) - d.point;
    if (fracCount > 0)
        out += QLatin1Char(',') + QString::fromStdString(d.fractionPart(fracCount));
    return out;
}

DecimalDigits ReadDecimal(double value)
{
    // Zero yields two empty strings.
    const Decimal d = toDecimal(value);
    const int fracCount = int(d.digits.size()) - d.point;
    return {d.integerPart(), fracCount > 0 ? d.fractionPart(fracCount) : std::string()};
}

double RoundTo(double value, int digit)
{
    if (!std::isfinite(value))
        return value;
    // Reading with halfEven makes a half at the 16th digit go to even as well. digit is negated
    // because roundTo counts decimals: for 1250 and digit 2, "125" keeps "12" (the neighbour 2 is
    // even), which is 1200.
    Decimal d = toDecimal(value, true);
    d.roundTo(-digit, true);
    if (d.isZero())
        return 0.0;
    // Rebuilds "0.<digits>e<point>" and parses it with from_chars, which ignores the locale. The
    // sign is applied afterwards, and a zero result is always +0.0.
    const std::string text = "0." + d.digits + "e" + std::to_string(d.point);
    double r = 0;
    std::from_chars(text.data(), text.data() + text.size(), r);
    return value < 0 ? -r : r;
}
