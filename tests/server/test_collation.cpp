/*
 * Tests the Turkish case-insensitive, accent-sensitive comparison in two ways. It calls
 * Collation::compare directly on UTF-8 bytes, and it runs SQL on an in-memory test database to
 * cover the NOCASE_TR column collation (equality, ORDER BY and primary-key uniqueness), LIKE with
 * wildcards and character classes, and UPPER and LOWER. The pairwise table is checked in both
 * argument orders, so each row also proves that swapping the operands flips the sign.
 */
#include "ServerTestUtil.h"

#include "server/Collation.h"

#include <gtest/gtest.h>

namespace {

// compare takes byte pointers with int lengths, and only the sign of its result is used, so the
// result is folded to -1, 0 or 1 before the table comparison.
int cmp(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    const int r = Collation::compare(x.constData(), int(x.size()), y.constData(), int(y.size()));
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

} // namespace

// Turkish_CI_AS: case-insensitive with i/İ and ı/I as two letters,
// accent-sensitive, Turkish alphabet order.
TEST(Collation, TurkishCaseInsensitiveAccentSensitive)
{
    // Among the rows, trailing blanks are ignored ("A  " equals "a", "" equals "   ") but a
    // leading blank counts. An accent only decides between texts that are otherwise equal: kâr
    // follows kar but precedes kaz.
    struct C
    {
        const char16_t *a, *b;
        int expected;
    } cases[] = {
        {u"istanbul", u"İSTANBUL", 0}, {u"ılık", u"ILIK", 0}, {u"FİLTRE", u"filtre", 0}, {u"IŞIK", u"ışık", 0},
        {u"IŞIK", u"işik", -1}, // ı and i are two letters, ı first
        {u"FILTRE", u"filtre", -1}, {u"h", u"ı", -1}, {u"ız", u"i", -1}, {u"İ", u"J", -1}, {u"KÂR", u"kâr", 0},
        {u"Îmâ", u"îmÂ", 0}, {u"kâr", u"kar", 1}, // the accent counts
        {u"a", u"â", -1}, {u"â", u"b", -1}, {u"kâr", u"kaz", -1}, // ... only between otherwise equal texts
        {u"kâ", u"kar", -1}, {u"kâr", u"kârz", -1}, {u"kâra", u"kârb", -1}, {u"kâra", u"karb", -1}, {u"î", u"i", 1},
        {u"î", u"j", -1}, {u"û", u"ü", -1}, {u"ü", u"v", -1}, {u"q", u"r", -1}, {u"x", u"y", -1},
        {u"ŞEKER", u"şeker", 0}, {u"çağ", u"ÇAĞ", 0}, {u"ÖĞÜŞ", u"öğüş", 0}, {u"A  ", u"a", 0}, {u"", u"   ", 0},
        {u"ç", u"c", 1}, // accents count
        {u"C", u"Ç", -1}, // Turkish order: C < Ç < D
        {u"Ç", u"D", -1}, {u"S", u"Ş", -1}, {u"Şz", u"T", -1}, {u"Ü", u"V", -1}, {u"Ö", u"P", -1}, {u"ab", u"abc", -1},
        {u" a", u"a", -1}, // leading blanks count
    };
    for (const C &c : cases) {
        const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
        EXPECT_EQ(cmp(a, b), c.expected) << a.toStdString() << " vs " << b.toStdString();
        // The same row reversed must give the negated result.
        EXPECT_EQ(cmp(b, a), -c.expected) << b.toStdString() << " vs " << a.toStdString();
    }
}

TEST(Collation, ColumnsCompareAndSortTheTurkishWay)
{
    auto db = makeTestDb();
    // With NOCASE_TR on the primary key, uniqueness follows the collation too, which the final
    // duplicate insert relies on.
    db->execute(QStringLiteral("CREATE TABLE t (ad TEXT COLLATE NOCASE_TR PRIMARY KEY)"));
    for (const char16_t *s :
        {u"çam", u"Dere", u"cam", u"İzmir", u"ılgaz", u"şişe", u"Sis", u"Tarla", u"Irmak", u"kaz", u"kâr", u"Kar"})
        db->execute(QStringLiteral("INSERT INTO t VALUES (:A)"), {{QStringLiteral("A"), QString::fromUtf16(s)}});

    // 'ÇAM ' finds çam because case and the trailing blank are both ignored.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT ad FROM t WHERE ad = 'ÇAM '")).toString(), QStringLiteral("çam"));
    EXPECT_EQ(
        scalar(*db, QStringLiteral("SELECT ad FROM t WHERE ad = :A"), {{QStringLiteral("A"), QStringLiteral("izmir")}})
            .toString(),
        QStringLiteral("İzmir"));
    RecordSet rs = db->open(QStringLiteral("SELECT ad FROM t ORDER BY ad"));
    QStringList order;
    for (int r = 0; r < rs.recordCount(); ++r)
        order << rs.text(r, 0);
    EXPECT_EQ(order.join(u','), QStringLiteral("cam,çam,Dere,ılgaz,Irmak,İzmir,Kar,kâr,kaz,Sis,şişe,Tarla"));
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT ad FROM t WHERE ad = 'IRMAK'")).toString(), QStringLiteral("Irmak"));
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT count(*) FROM t WHERE ad = 'İRMAK'")).toInt(), 0);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT ad FROM t WHERE ad = 'KÂR'")).toString(), QStringLiteral("kâr"));
    // the primary key sees 'CAM ' as a duplicate of 'cam'
    EXPECT_THROW(db->execute(QStringLiteral("INSERT INTO t VALUES ('CAM ')")), DbError);
}

// LIKE uses the same letter rules, and ranges in brackets follow the Turkish alphabet. ı falls in
// [h-i] because h < ı < i. In the rows below, â matches the range [a-c] but not the single letter
// [a]. An unclosed "[" is taken literally. The empty text matches '%'.
TEST(Collation, LikeIsCaseInsensitiveWithTurkishLettersAndClasses)
{
    auto db = makeTestDb();
    struct C
    {
        const char16_t *text, *pattern;
        bool expected;
    } cases[] = {
        {u"Şaft Kapağı", u"%KAPAĞI%", true},
        {u"FİLTRE", u"filtre", true},
        {u"filtre", u"FILTRE", false},
        {u"fıltre", u"FILTRE", true},
        {u"ışık", u"IŞIK", true},
        {u"işik", u"IŞIK", false},
        {u"kâr", u"k[a-c]r", true},
        {u"kâr", u"k[a]r", false},
        {u"kâr", u"kar", false},
        {u"KÂR", u"%â%", true},
        {u"çay", u"[a-c]%", false},
        {u"ılık", u"[h-i]%", true},
        {u"ılık", u"[i-z]%", false},
        {u"İzmir", u"[a-h]%", false},
        {u"İzmir", u"[i]%", true},
        {u"ü", u"[t-u]", false},
        {u"û", u"[t-ü]", true},
        {u"çağrı", u"ÇAĞRI", true},
        {u"ÇAĞRI", u"cagri", false},
        {u"ABC ", u"abc", true},
        {u"abc", u"a%c", true},
        {u"abc", u"a_", false},
        {u"ağı", u"a_ı", true},
        {u"A1", u"A[0-9]", true},
        {u"AX", u"A[0-9]", false},
        {u"AX", u"A[^0-9]", true},
        {u"b", u"[abc]", true},
        {u"Ş", u"[R-T]", true},
        {u"[x", u"[x", true},
        {u"C001.t1.v1", u"%.t%", true},
        {u"C001", u"%.t%", false},
        {u"", u"%", true},
    };
    for (const C &c : cases) {
        // Text and pattern are both bound as parameters, so no quoting of the Turkish literals is
        // needed in the SQL.
        const QVariant v = scalar(*db, QStringLiteral("SELECT :T LIKE :P"),
            {{QStringLiteral("T"), QString::fromUtf16(c.text)}, {QStringLiteral("P"), QString::fromUtf16(c.pattern)}});
        EXPECT_EQ(v.toInt(), c.expected ? 1 : 0)
            << QString::fromUtf16(c.text).toStdString() << " LIKE " << QString::fromUtf16(c.pattern).toStdString();
    }
    // With ESCAPE, the escaped _ only matches an underscore, so axb fails the same pattern.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT 'a_b' LIKE 'A\\_B' ESCAPE '\\'")).toInt(), 1);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT 'axb' LIKE 'A\\_B' ESCAPE '\\'")).toInt(), 0);
    // A NULL operand gives NULL, not 0.
    EXPECT_TRUE(db->open(QStringLiteral("SELECT NULL LIKE 'a'")).isNull(0, 0));
    // An escape text longer than one character is refused with DbError.
    EXPECT_THROW(db->open(QStringLiteral("SELECT 'a' LIKE 'a' ESCAPE 'xy'")), DbError);
}

// UPPER and LOWER handle the Turkish letters ç, ğ, ı, ş, ö and ü, and İ lowers to i. The ASCII
// text 'gif' upper-cases to GIF, and a NULL argument stays NULL.
TEST(Collation, UpperAndLowerKnowTurkishLetters)
{
    auto db = makeTestDb();
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT UPPER('gif')")).toString(), QStringLiteral("GIF"));
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT UPPER('çğışöü')")).toString(), QStringLiteral("ÇĞIŞÖÜ"));
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT LOWER('İSTANBUL ÇŞ')")).toString(), QStringLiteral("istanbul çş"));
    EXPECT_TRUE(db->open(QStringLiteral("SELECT UPPER(NULL)")).isNull(0, 0));
}
