/*
 * Tests the parser for quick orders typed or pasted as lines of stock code and quantity.
 * ParseQuickOrderNumber accepts comma or dot as the decimal mark and dot or comma groups of three
 * digits as thousands. ParseQuickOrder splits each line into code and number, skips a header and
 * blank lines, and merges lines whose codes give the same QuickOrderCodeKey. Bad lines are kept as
 * problems. QuickOrderFileText and QuickOrderRowsText turn file bytes and spreadsheet rows into
 * the same kind of text before parsing.
 */
#include "core/QuickOrderText.h"

#include <gtest/gtest.h>

TEST(QuickOrderText, Numbers)
{
    struct Case
    {
        const char *text;
        bool ok;
        double value;
    };
    // A dot followed by exactly three digits is a thousands group, so "1.250" is 1250 while "2.5"
    // is 2.5. With both marks the later one is the decimal point, as in "1.250,5" and "1,250.5".
    // Mixed or repeated decimal marks and trailing marks fail.
    const Case cases[] = {
        {"3", true, 3},
        {" 12 ", true, 12},
        {"2,5", true, 2.5},
        {"2.5", true, 2.5},
        {"1.250", true, 1250},
        {"1.250.000", true, 1250000},
        {"1.250,5", true, 1250.5},
        {"1,250.5", true, 1250.5},
        {"-4", true, -4},
        {"0", true, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"1,2,3", false, 0},
        {"1.2.3", false, 0},
        {"5,", false, 0},
        {"1.25,0.5", false, 0},
        {"12a", false, 0},
    };
    for (const Case &c : cases) {
        // v starts at a sentinel, so a success that left it unset would show.
        double v = -999;
        EXPECT_EQ(ParseQuickOrderNumber(QString::fromUtf8(c.text), &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

TEST(QuickOrderText, LinesSeparatorsAndOrder)
{
    struct Case
    {
        const char *line;
        const char *code;
        double quantity;
    };
    // Tab, semicolon, comma and space separate code from quantity, and the number may come first.
    // Quotes keep a separator inside the code. When spaces separate everything, only the last
    // number is the quantity, so "0 986 452 041 2" gives code "0 986 452 041" and 2. A line
    // without a number is a code with quantity 1.
    const Case cases[] = {
        {"ABC-100\t4", "ABC-100", 4},
        {"ABC-100;4", "ABC-100", 4},
        {"ABC-100,4", "ABC-100", 4},
        {"ABC-100, 4", "ABC-100", 4},
        {"ABC-100 4", "ABC-100", 4},
        {"4 ABC-100", "ABC-100", 4},
        {"4;ABC-100", "ABC-100", 4},
        {"\"ABC;100\";\"3\"", "ABC;100", 3},
        {"\"ABC-100\",\"2,5\"", "ABC-100", 2.5},
        {"ABC 2,5", "ABC", 2.5},
        {"0 986 452 041 2", "0 986 452 041", 2},
        {"123456,2", "123456", 2},
        {"  yağ filtresi-9  ", "yağ filtresi-9", 1},
        {"ABC-100\t\t6", "ABC-100", 6},
    };
    for (const Case &c : cases) {
        const QuickOrderList l = ParseQuickOrder(QString::fromUtf8(c.line));
        ASSERT_EQ(l.items.size(), 1) << c.line;
        EXPECT_TRUE(l.problems.isEmpty()) << c.line;
        EXPECT_EQ(l.items[0].code, QString::fromUtf8(c.code)) << c.line;
        EXPECT_DOUBLE_EQ(l.items[0].quantity, c.quantity) << c.line;
    }
}

TEST(QuickOrderText, HeaderBlankLinesDuplicatesAndProblems)
{
    // The first line has no number and becomes the header, and the third is blank. The 4th, 5th
    // and 6th give a zero, a negative and a non-numeric quantity. The 7th merges into the 2nd,
    // giving 2 + 3 = 5. The 8th has no code, and the 9th has no quantity and gets 1.
    const QString text = QStringLiteral("Stok Kodu;Miktar\r\n"
                                        "abc-1;2\r\n"
                                        "\r\n"
                                        "XYZ 9;0\n"
                                        "DEF;-1\n"
                                        "GHI;çok\n"
                                        "ABC 1;3\n" // the same code as line 2, other spelling
                                        ";5\n"
                                        "JKL\n");
    const QuickOrderList l = ParseQuickOrder(text);
    EXPECT_EQ(l.headerLine, 1);
    EXPECT_TRUE(l.refused.isEmpty());
    ASSERT_EQ(l.items.size(), 2);
    EXPECT_EQ(l.items[0].line, 2);
    EXPECT_EQ(l.items[0].code, QStringLiteral("abc-1"));
    EXPECT_DOUBLE_EQ(l.items[0].quantity, 5);
    EXPECT_EQ(l.items[0].mergedLines, QList<int> {7});
    EXPECT_EQ(l.items[1].code, QStringLiteral("JKL"));
    EXPECT_FALSE(l.items[1].quantityGiven);
    EXPECT_DOUBLE_EQ(l.items[1].quantity, 1);

    QList<int> lines;
    for (const QuickOrderProblem &p : l.problems) {
        lines << p.line;
        EXPECT_FALSE(p.reason.isEmpty());
    }
    // Problems are listed in the order of their lines in the text.
    EXPECT_EQ(lines, (QList<int> {4, 5, 6, 8}));
    EXPECT_EQ(l.problems[2].text, QStringLiteral("GHI;çok"));

    // A first line with a number is data, not a header.
    EXPECT_EQ(ParseQuickOrder(QStringLiteral("KOD 5")).headerLine, 0);
    // Turkish letters fold the Turkish way when merging: "ı" is not "i".
    EXPECT_EQ(QuickOrderCodeKey(QStringLiteral("fıltre-ı")), QuickOrderCodeKey(QStringLiteral("FILTRE I")));
    EXPECT_NE(QuickOrderCodeKey(QStringLiteral("filtre")), QuickOrderCodeKey(QStringLiteral("FILTRE")));
}

TEST(QuickOrderText, WholeTextRefusals)
{
    EXPECT_TRUE(ParseQuickOrder(QString()).items.isEmpty());
    QString many;
    // Ten thousand lines go past what the parser accepts, so the whole text is refused and no item
    // is kept.
    for (int i = 0; i < 10000; ++i)
        many += QStringLiteral("K%1;1\n").arg(i);
    const QuickOrderList l = ParseQuickOrder(many);
    EXPECT_FALSE(l.refused.isEmpty());
    EXPECT_TRUE(l.items.isEmpty());

    QString error;
    // Bytes that are not text give no text and an error message.
    EXPECT_TRUE(QuickOrderFileText(QByteArray("PK\x03\x04\x00\x00binary", 14), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());

    // UTF-8 with its mark, and the Turkish code page of older spreadsheets.
    error.clear();
    // The UTF-8 byte order mark is dropped. Bytes that are not valid UTF-8 are read as
    // Windows-1254.
    EXPECT_EQ(QuickOrderFileText(QByteArray("\xEF\xBB\xBFYA\xC4\x9EI;2"), &error), QStringLiteral("YAĞI;2"));
    EXPECT_EQ(QuickOrderFileText(QByteArray("YA\xD0I;2"), &error), QStringLiteral("YAĞI;2"));
    EXPECT_TRUE(error.isEmpty());

    // Spreadsheet rows read as pasted text, empty cells in between skipped.
    const QString rows = QuickOrderRowsText({{QStringLiteral("Kod"), QStringLiteral("Adet")},
        {QStringLiteral("A-1"), QString(), QStringLiteral("3")}, {QStringLiteral("B 2"), QStringLiteral("1,5")}});
    const QuickOrderList r = ParseQuickOrder(rows);
    EXPECT_EQ(r.headerLine, 1);
    ASSERT_EQ(r.items.size(), 2);
    EXPECT_DOUBLE_EQ(r.items[0].quantity, 3);
    EXPECT_EQ(r.items[1].code, QStringLiteral("B 2"));
    EXPECT_DOUBLE_EQ(r.items[1].quantity, 1.5);
}
