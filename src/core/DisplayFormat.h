#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <string>

// Number display and money rounding. Everything the user sees is written with
// the Turkish locale (decimal comma, thousands dot), whatever the system locale.
const QLocale &TurkishLocale();

// Delphi-style display format (",0.00;-,0.00", "#,##0.", "##.0000", ",0.00 TL;-,0.00 TL", ...):
// - up to three sections "positive;negative;zero"; a negative value without its
//   own section takes the first one with a leading "-"; a value that rounds to
//   zero never shows a minus sign;
// - "0" forced digit, "#" optional digit, the first "." is the decimal point
//   (written only when a fraction digit follows), a "," anywhere turns on
//   thousands grouping, quoted text and other characters are literal;
// - digits are rounded half away from zero on the value's 15-digit decimal form;
// - an empty format gives FloatToStr(value).
// Scientific notation ("E+") is not supported.
class DisplayFormat
{
public:
    explicit DisplayFormat(const QString &format = QString());

    QString format(double value) const;
    const QString &text() const { return m_text; }

private:
    struct Section
    {
        QString pattern; // the section text, quotes kept
        int minIntDigits = 0; // "0" placeholders from the first "0" of the integer part
        int decimals = 0; // fraction placeholders
        int requiredDecimals = 0; // up to the last "0" of the fraction
        bool thousands = false;
    };
    static Section parse(const QString &pattern);
    static QString render(const Section &s, const QString &intDigits, const QString &fracDigits);

    QString m_text;
    QList<Section> m_sections;
};

// The amounts of the grids and prints: thousands separated, two decimals.
inline const QString kMoney = QStringLiteral(",0.00;-,0.00");

// FormatFloat(",0.00;-,0.00", -1234.5) == "-1.234,50".
QString FormatFloat(const QString &delphiFormat, double value);

// General format: up to 15 significant digits (an exact half at the 16th goes
// away from zero), no trailing zeros, decimal comma, no grouping ("12,5",
// "1000", "0,3" for 0.1 + 0.2); scientific from 10^15 and below 10^-5 ("1E15",
// "1,5E-6").
QString FloatToStr(double value);

// |value| in that 15-significant-digit reading, as decimal digits: the integer
// part ("" below one) and the fraction (no trailing zeros). 0.1 + 0.2 gives
// {"", "3"}; 1e14 + 0.5 gives {"100000000000001", ""}.
struct DecimalDigits
{
    std::string integer;
    std::string fraction;
};
DecimalDigits ReadDecimal(double value);

// Rounds value to a multiple of 10^digit, halves to even (banker's rounding), on
// the value's 15-significant-digit decimal form so that binary noise does not
// decide a half: RoundTo(2.675, -2) == 2.68, RoundTo(2.665, -2) == 2.66,
// RoundTo(1250, 2) == 1200. digit -2 means two decimals, as used for money.
double RoundTo(double value, int digit);
