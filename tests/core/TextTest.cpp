/*
 * Tests the text helpers for money amounts and display. They cover Turkish amount-in-words in lira
 * and kuruş, Delphi-style format strings rendered with Turkish separators, shortest float text,
 * decimal half-to-even rounding, and Turkish-aware case and letter mapping. Most tests are tables:
 * a local Case struct holds the input and the expected text, a loop compares each row, and the
 * streamed values after EXPECT_EQ name the row that failed.
 */
#include "core/AmountInWords.h"
#include "core/BayiError.h"
#include "core/DisplayFormat.h"
#include "core/TextHelpers.h"

#include <gtest/gtest.h>

TEST(AmountInWords, Modes)
{
    struct Case
    {
        int mode;
        double amount;
        const char16_t *expected;
    };
    // Mode 0 writes "lira.TL / kuruş.KR ", mode 1 only the lira part and mode 2 only the kuruş
    // part; mode 3 yields an empty string. A zero part leaves nothing before its dot, so 0 in mode
    // 0 gives ".TL / .KR ". Kuruş are cut, not rounded: 12.349 gives 34 and 12.999 gives 99.
    const Case cases[] = {
        {0, 1000, u"BİN.TL / .KR "},
        {1, 1100, u"BİNYÜZ.TL "},
        {2, 12.5, u"ELLİ.KR "},
        {1, 2000000, u"İKİMİLYON.TL "},
        {2, 12.349, u"OTUZDÖRT.KR "}, // cut, not rounded
        {2, 12.999, u"DOKSANDOKUZ.KR "},
        {0, 0, u".TL / .KR "},
        {0, 1, u"BİR.TL / .KR "},
        {1, 1001, u"BİNBİR.TL "},
        {1, 21000, u"YİRMİBİRBİN.TL "},
        {1, 101000, u"YÜZBİRBİN.TL "},
        {0, 1234567.89, u"BİRMİLYONİKİYÜZOTUZDÖRTBİNBEŞYÜZALTMIŞYEDİ.TL / SEKSENDOKUZ.KR "},
        {1, 999999999999999,
            u"DOKUZYÜZDOKSANDOKUZTRİLYONDOKUZYÜZDOKSANDOKUZMİLYARDOKUZYÜZDOKSANDOKUZMİLYON"
            u"DOKUZYÜZDOKSANDOKUZBİNDOKUZYÜZDOKSANDOKUZ.TL "},
        {2, 0.1 + 0.2, u"OTUZ.KR "}, // float noise does not reach the kuruş
        {2, 1.15 * 3 / 3, u"ONBEŞ.KR "},
        {2, 0.05, u"BEŞ.KR "},
        {2, 0.001, u".KR "},
        {1, -1100, u"BİNYÜZ.TL "}, // written by the absolute value
        {3, 5, u""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AmountInWords(c.mode, c.amount), QString::fromUtf16(c.expected)) << c.mode << " " << c.amount;
    // Magnitudes of 10^15 and above throw BayiError, on either sign, since the amount is written
    // by its absolute value; NaN throws as well.
    EXPECT_THROW(AmountInWords(0, 1e15), BayiError);
    EXPECT_THROW(AmountInWords(0, -1e15), BayiError);
    EXPECT_THROW(AmountInWords(0, std::numeric_limits<double>::quiet_NaN()), BayiError);
}

// The words come from the integer lira and kuruş up to the last amount below
// 10^15, also where 15 significant digits no longer reach the kuruş.
TEST(AmountInWords, WholeRangeBelowTenToTheFifteenth)
{
    const QString nines = QStringLiteral("DOKUZYÜZDOKSANDOKUZ");
    // The words for 999,999,999,999,999, built group by group: trillions, billions (MİLYAR),
    // millions, thousands and the last three digits, each group "nine hundred ninety nine".
    const QString allNines = nines + u"TRİLYON" + nines + u"MİLYAR" + nines + u"MİLYON" + nines + u"BİN" + nines;
    struct Case
    {
        double amount;
        QString lira, kurus;
    };
    // Near 10^15 a double cannot hold two exact decimals, yet each row expects the kuruş of the
    // amount as written, such as 90 for the first row.
    const Case cases[] = {
        {999999999999999.9, allNines, QStringLiteral("DOKSAN")},
        {999999999999999.0, allNines, QString()},
        {100000000000000.5, QStringLiteral("YÜZTRİLYON"), QStringLiteral("ELLİ")},
        {12345678901234.56,
            QStringLiteral("ONİKİTRİLYONÜÇYÜZKIRKBEŞMİLYARALTIYÜZYETMİŞSEKİZMİLYONDOKUZYÜZBİRBİNİKİYÜZOTUZDÖRT"),
            QStringLiteral("ELLİALTI")},
        {10000000000000.0, QStringLiteral("ONTRİLYON"), QString()},
        {9999999999999.99,
            QStringLiteral("DOKUZTRİLYON") + nines + u"MİLYAR" + nines + u"MİLYON" + nines + u"BİN" + nines,
            QStringLiteral("DOKSANDOKUZ")},
        {1000000000000.0, QStringLiteral("BİRTRİLYON"), QString()},
        {1001001.01, QStringLiteral("BİRMİLYONBİNBİR"), QStringLiteral("BİR")},
    };
    for (const Case &c : cases) {
        // Every row is checked in all three modes with the same lira and kuruş words; the amount
        // is streamed as qint64 because a streamed double shows only six significant digits.
        EXPECT_EQ(AmountInWords(0, c.amount), c.lira + u".TL / " + c.kurus + u".KR ") << qint64(c.amount);
        EXPECT_EQ(AmountInWords(1, c.amount), c.lira + u".TL ") << qint64(c.amount);
        EXPECT_EQ(AmountInWords(2, c.amount), c.kurus + u".KR ") << qint64(c.amount);
    }
}

TEST(TextHelpers, MapTurkishLettersAndReplaceChar)
{
    // The test expects a case-swapping map: Ş becomes þ, ş becomes Þ, İ becomes Ý, ı becomes ý, Ğ
    // becomes Ð and ğ becomes ð. Ç, ü, digits and punctuation pass through unchanged, and an empty
    // string stays empty.
    EXPECT_EQ(MapTurkishLetters(QStringLiteral("ŞşİıĞğ")), QStringLiteral("þÞÝýÐð"));
    EXPECT_EQ(MapTurkishLetters(QStringLiteral("DİŞLİ-ğÇü 12")), QStringLiteral("DÝþLÝ-ðÇü 12"));
    EXPECT_EQ(MapTurkishLetters(QString()), QString());
    QString s = QStringLiteral("12.345.678");
    // ReplaceChar edits the string in place and replaces every occurrence, not only the first.
    ReplaceChar(s, u'.', u',');
    EXPECT_EQ(s, QStringLiteral("12,345,678"));
}

TEST(DisplayFormat, DelphiFormatsInTurkishLocale)
{
    struct Case
    {
        const char *format;
        double value;
        const char16_t *expected;
    };
    // In these formats a comma before the point turns on thousands grouping, and ';' separates the
    // positive, negative and zero sections. '0' is a required digit and '#' an optional one, and
    // quoted text is copied as it stands. Output always uses '.' for groups and ',' for decimals.
    // A value that rounds to zero loses its minus sign, and halves go away from zero on the
    // decimal reading: 2.675 gives 2,68. With no '0' before the point, 0.5 in "##.0000" gives
    // ",5000".
    const Case cases[] = {
        {",0.00;-,0.00", 1234567.891, u"1.234.567,89"},
        {",0.00;-,0.00", -1234.5, u"-1.234,50"},
        {",0.00;-,0.00", 0, u"0,00"},
        {",0.00;-,0.00", -0.004, u"0,00"}, // rounds to zero: no minus
        {",0.00;-,0.00", 0.005, u"0,01"}, // half away from zero
        {",0.00;-,0.00", -0.005, u"-0,01"},
        {",0.00;-,0.00", 2.675, u"2,68"}, // decimal reading of the double
        {",0.00;-,0.00", 1.005, u"1,01"},
        {",0.;-,0.", 1234.5, u"1.235"},
        {",0.;-,0.", -999.4, u"-999"},
        {",0.;-,0.", 0.4, u"0"},
        {"#,##0.", 1234567, u"1.234.567"},
        {"#,##0.", 12, u"12"},
        {"#,##0.00", 1234.5, u"1.234,50"},
        {"#,##0.00", -1234.5, u"-1.234,50"},
        {"###,##0.00", 0.5, u"0,50"},
        {"###,##0.00", 123456789.125, u"123.456.789,13"},
        {"##.0000", 12.5, u"12,5000"},
        {"##.0000", 12345.6, u"12345,6000"},
        {"##.0000", 0.5, u",5000"},
        {",0.000;-,0.000", 1.0005, u"1,001"},
        {",0.000;-,0.000", -1234.5678, u"-1.234,568"},
        {",0.00 TL;-,0.00 TL", 1500, u"1.500,00 TL"},
        {",0.00 TL;-,0.00 TL", -1500.25, u"-1.500,25 TL"},
        {",0;-,0", 1234567.5, u"1.234.568"},
        {",0;-,0", -1234.4, u"-1.234"},
        {",0.0000;-,0.0000", 3.14159265, u"3,1416"},
        {",0.0000;-,0.0000", 1e9, u"1.000.000.000,0000"},
        {"0.0#", 1.5, u"1,5"},
        {"0.0#", 1.456, u"1,46"},
        {"0.##", 2, u"2"},
        {"'Toplam: '0.00", 3, u"Toplam: 3,00"},
        {"0.00;(0.00);'sıfır'", -2, u"(2,00)"},
        {"0.00;(0.00);'sıfır'", 0, u"sıfır"},
        {"0.00", 0.1 + 0.2, u"0,30"},
        {"000", 7, u"007"},
        {"", 12.5, u"12,5"},
        {",0.00", 1234567890123.125, u"1.234.567.890.123,13"}, // exact half at the 16th digit: away from zero
        {",0.00", -1234567890123.125, u"-1.234.567.890.123,13"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf16(c.expected))
            << c.format << " " << c.value;
    // The same text whatever the default locale is.
    const QLocale saved;
    // With the C locale as the default the output is still Turkish, so FormatFloat does not follow
    // the default locale.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(FormatFloat(QStringLiteral(",0.00"), 1234.5), QStringLiteral("1.234,50"));
    // The saved locale is restored so that later tests start from the same default.
    QLocale::setDefault(saved);
}

TEST(DisplayFormat, FloatToStr)
{
    // FloatToStr writes at most 15 significant digits with a ',' decimal separator and no trailing
    // zeros.
    EXPECT_EQ(FloatToStr(12.5), QStringLiteral("12,5"));
    EXPECT_EQ(FloatToStr(1000), QStringLiteral("1000"));
    EXPECT_EQ(FloatToStr(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(FloatToStr(-0.25), QStringLiteral("-0,25"));
    EXPECT_EQ(FloatToStr(0), QStringLiteral("0"));
    EXPECT_EQ(FloatToStr(123456789012345.0), QStringLiteral("123456789012345"));

    struct Case
    {
        double value;
        const char *expected;
    };
    // From 1e15 upward and below 1e-5 the text switches to an 'E' exponent with no plus sign.
    // 999999999999999.5 rounds to sixteen digits, so it becomes 1E15. The last two rows show the
    // half is judged on the exact binary value, not on a 17-digit text that ends in "50".
    const Case cases[] = {
        {1e15, "1E15"}, {-2.5e20, "-2,5E20"}, {1e-6, "1E-6"}, {1.5e-6, "1,5E-6"}, {1e-5, "0,00001"},
        {1e14 + 0.5, "100000000000001"}, // exact half at the 16th digit: away from zero
        {-(1e14 + 0.5), "-100000000000001"}, {999999999999999.5, "1E15"},
        {5.808558537447885, "5,80855853744788"}, // 17 digits end in "50", the exact value lies below the half
        {8.579414437422475, "8,57941443742248"}, // ... and above it
    };
    for (const Case &c : cases)
        EXPECT_EQ(FloatToStr(c.value), QString::fromLatin1(c.expected)) << c.expected;
}

TEST(RoundTo, HalvesToEvenOnTheDecimalValue)
{
    struct Case
    {
        double value;
        int digit;
        double expected;
    };
    // digit is a power-of-ten exponent: -2 rounds to hundredths and 2 to hundreds. A tie goes to
    // the even neighbour: 1250 gives 1200 and 1350 gives 1400. The tie is judged on the decimal
    // reading, so 2.675 counts as a tie even though its stored value lies below it.
    const Case cases[] = {
        {2.675, -2, 2.68}, // stored as 2.67499999..., read as 2.675: 7 is odd, up
        {2.665, -2, 2.66}, // 6 is even: stays
        {1.005, -2, 1.00},
        {1.015, -2, 1.02},
        {0.125, -2, 0.12},
        {0.135, -2, 0.14},
        {-2.675, -2, -2.68},
        {-0.125, -2, -0.12},
        {12.3449, -2, 12.34},
        {12.3451, -2, 12.35},
        {0.1 + 0.2, -2, 0.3},
        {19.99 * 3, -2, 59.97},
        {100.0 * (100 - 12.5) / 100 * 1.18, -2, 103.25}, // 103.25 exactly: no change
        {2.5, 0, 2},
        {3.5, 0, 4},
        {-2.5, 0, -2},
        {1250, 2, 1200},
        {1350, 2, 1400},
        {1351, 2, 1400},
        {0.004, -2, 0},
        {0.995, -2, 1.00},
        {123.456, -1, 123.5},
        {1e14 + 0.5, 0, 1e14}, // halves to even also at the 16th digit
        {1234567890123.125, -2, 1234567890123.12},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(RoundTo(c.value, c.digit), c.expected) << c.value << " " << c.digit;
}

TEST(TextHelpers, TurkishUpperAndLower)
{
    struct Case
    {
        const char16_t *lower, *upper;
    };
    // Each pair is checked both ways: TurkishUpper maps i to İ and ı to I, and TurkishLower maps
    // them back. â keeps its circumflex, and digits and '-' are unchanged.
    const Case cases[] = {
        {u"filtresi", u"FİLTRESİ"},
        {u"ısıtmalı", u"ISITMALI"},
        {u"çağrı şöförü", u"ÇAĞRI ŞÖFÖRÜ"},
        {u"kâr 12-ab", u"KÂR 12-AB"},
        {u"", u""},
    };
    for (const Case &c : cases) {
        const QString lower = QString::fromUtf16(c.lower), upper = QString::fromUtf16(c.upper);
        EXPECT_EQ(TurkishUpper(lower), upper) << lower.toStdString();
        EXPECT_EQ(TurkishLower(upper), lower) << upper.toStdString();
    }
    EXPECT_EQ(TurkishUpper(QStringLiteral("İstanbul ılık")), QStringLiteral("İSTANBUL ILIK"));
    EXPECT_EQ(TurkishLower(QStringLiteral("İstanbul ILIK")), QStringLiteral("istanbul ılık"));
}
