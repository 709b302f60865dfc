/*
 * Exercises the SQL functions the server's database layer provides on top of its test database:
 * date arithmetic, pattern and text helpers, DB_NAME, the letter-normalising af_EngChange and two
 * table-backed functions. Each test builds a fresh database with makeTestDb. It reads single
 * values through scalar, or a RecordSet through open, with named parameters bound from Qt values.
 * Several tests depend on the current local date and time, so their expected values are computed
 * at run time rather than fixed.
 */
#include "ServerTestUtil.h"

#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(Functions, GetDateIsLocalTimeComparableWithStoredValues)
{
    auto db = makeTestDb();
    const QString now = scalar(*db, QStringLiteral("SELECT GETDATE()")).toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(now).hasMatch())
        << now.toStdString();
    const QDateTime parsed = QDateTime::fromString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Compared against local time rather than UTC, so a result more than five seconds off fails
    // here, such as a UTC value on a machine in another zone.
    EXPECT_LE(qAbs(parsed.secsTo(QDateTime::currentDateTime())), 5);

    db->execute(QStringLiteral("CREATE TABLE b (id INTEGER, bas TEXT, bit TEXT)"));
    const QDateTime t = QDateTime::currentDateTime();
    // Row 1 started a minute ago and ends tomorrow, row 2 starts in an hour, and row 3 ended
    // yesterday. Only row 1 passes both bounds, and only if the bound QDateTime values compare
    // correctly as text against GETDATE's output.
    db->execute(QStringLiteral("INSERT INTO b VALUES (1, :B, :E), (2, :F, :E), (3, :B, :P)"),
        {{QStringLiteral("B"), t.addSecs(-60)}, {QStringLiteral("E"), t.addDays(1)},
            {QStringLiteral("F"), t.addSecs(3600)}, {QStringLiteral("P"), t.addDays(-1)}});
    // banner count: started already and not ended before today
    const QString sql = QStringLiteral(
        "SELECT Count(*) FROM b WHERE bas <=GETDATE() \nAND bit>=DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE()))");
    EXPECT_EQ(scalar(*db, sql).toInt(), 1);
}

TEST(Functions, DateAddIdiomIsTodayMidnight)
{
    auto db = makeTestDb();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    // DATEDIFF(dd, 0, ...) counts whole days from the zero date and DATEADD adds them back to it,
    // so the time of day is dropped and only today's midnight remains.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE()))")).toString(), today);
}

TEST(Functions, DateArithmeticFollowsSqlServer)
{
    auto db = makeTestDb();
    struct C
    {
        const char *sql;
        const char *expected;
    } cases[] = {
        {"SELECT DATEADD(month, 1, '2024-01-31')", "2024-02-29 00:00:00"},
        {"SELECT DATEADD(dd, -1, '2024-03-01 10:30:00')", "2024-02-29 10:30:00"},
        {"SELECT DATEADD(yy, 1, '2024-02-29')", "2025-02-28 00:00:00"},
        {"SELECT DATEADD(hh, 5, '2024-01-01 22:00:00')", "2024-01-02 03:00:00"},
        {"SELECT DATEADD(wk, 2, '20240101')", "2024-01-15 00:00:00"},
        {"SELECT DATEADD(dd, 1, 0)", "1900-01-02 00:00:00"},
        {"SELECT DATEDIFF(dd, '2024-01-01 23:59:00', '2024-01-02 00:01:00')", "1"},
        {"SELECT DATEDIFF(mm, '2024-01-31', '2024-02-01')", "1"},
        {"SELECT DATEDIFF(yy, '2023-12-31', '2024-01-01')", "1"},
        {"SELECT DATEDIFF(wk, '2024-01-06', '2024-01-07')", "1"}, // Saturday -> Sunday
        {"SELECT DATEDIFF(hh, '2024-01-01 10:59:59', '2024-01-01 11:00:00')", "1"},
        {"SELECT DATEDIFF(dd, '2024-03-10', '2024-03-01')", "-9"},
        {"SELECT DATEPART(dw, '2024-01-07')", "1"}, // Sunday
        {"SELECT DATEPART(mm, '2024-07-15 12:00:00')", "7"},
        {"SELECT YEAR('2024-07-15'), MONTH('2024-07-15'), DAY('2024-07-15')", "2024"},
        {"SELECT CAST('2024-05-06 07:08:09' AS DATE)", "2024-05-06 00:00:00"},
    };
    // 2024 is a leap year, so a month after January 31 clamps to February 29 and a year after
    // February 29 clamps to February 28. DATEDIFF counts boundaries crossed, not elapsed time: two
    // minutes across midnight give 1 day, one second up to 11:00 gives 1 hour, and Saturday to
    // Sunday gives 1 week because weeks start on Sunday. The bare 0 stands for 1900-01-01. The
    // YEAR/MONTH/DAY row checks only the first value.
    for (const C &c : cases)
        EXPECT_EQ(scalar(*db, QString::fromLatin1(c.sql)).toString(), QString::fromLatin1(c.expected)) << c.sql;
    // NULL input gives NULL, while text that is not a date raises DbError instead.
    EXPECT_TRUE(db->open(QStringLiteral("SELECT DATEADD(dd, 1, NULL)")).isNull(0, 0));
    EXPECT_THROW(db->open(QStringLiteral("SELECT DATEADD(dd, 1, 'yarın')")), DbError);
}

TEST(Functions, PatIndexAndOnlineProgramNames)
{
    auto db = makeTestDb();
    struct C
    {
        const char *pattern, *text;
        int expected;
    } cases[] = {
        {"%.t%", "C001.t2.v1.0", 5},
        {"%xyz%", "abc", 0},
        {"abc%", "ABCdef", 1},
        {"abc%", "xabc", 0},
        {"%[0-9]%", "ab3", 3},
        {"%c", "abc", 3},
    };
    // Positions are 1-based and 0 means no match. Matching ignores case and, without a leading %,
    // is anchored at the start, so 'abc%' finds nothing in 'xabc'. '%.t%' finds the dot at
    // position 5 of 'C001.t2.v1.0'.
    for (const C &c : cases) {
        EXPECT_EQ(scalar(*db, QStringLiteral("SELECT PATINDEX(:P, :T)"),
                      {{QStringLiteral("P"), QString::fromLatin1(c.pattern)},
                          {QStringLiteral("T"), QString::fromLatin1(c.text)}})
                      .toInt(),
            c.expected)
            << c.pattern << " in " << c.text;
    }
    // PATINDEX gives 5 here. SUBSTRING starting at 0 with length 5 spends one position before the
    // string, so only the four characters before the dot are kept.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT SUBSTRING('C001.t2.v1',0,PATINDEX ('%.t%','C001.t2.v1'))")).toString(),
        QStringLiteral("C001"));
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT DB_NAME(1)")).toString(), QStringLiteral("NORSEL"));
    db->setDatabaseName(QStringLiteral("DEMO"));
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT DB_NAME(1)")).toString(), QStringLiteral("DEMO"));
    // Only id 1 maps to the configured name; other ids give NULL.
    EXPECT_TRUE(db->open(QStringLiteral("SELECT DB_NAME(7)")).isNull(0, 0));
}

TEST(Functions, EngChangeNormalisesBothSidesOfALookupFilter)
{
    auto db = makeTestDb();
    // Turkish letters lose their marks and everything is upper-cased, with or without the dbo.
    // prefix.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT dbo.af_EngChange('Şişli Çağrı Ünye Ölçü ılık', '')")).toString(),
        QStringLiteral("SISLI CAGRI UNYE OLCU ILIK"));
    // the ERP's letter map (þ Ý ð) reads as the letters it stands for
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT af_EngChange('þÝð', '')")).toString(), QStringLiteral("SIG"));
    // Non-text input is rendered as text, while NULL stays NULL.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT af_EngChange(12.5, '')")).toString(), QStringLiteral("12.5"));
    EXPECT_TRUE(db->open(QStringLiteral("SELECT af_EngChange(NULL, '')")).isNull(0, 0));

    db->execute(QStringLiteral("CREATE TABLE s (ad TEXT, tarih TEXT)"));
    db->execute(
        QStringLiteral("INSERT INTO s VALUES ('ŞİŞE KAPAĞI', '2024-05-01 00:00:00'), ('sise', NULL), ('Kasa', NULL)"));
    const QString lookup = QStringLiteral(
        "select ad from s where 1=1 and dbo.af_EngChange(ad,'') LIKE dbo.af_EngChange(%1,'') ORDER BY ad");
    // Both sides are normalised, so '%şiş%' becomes '%SIS%' and matches 'sise' and 'ŞİŞE KAPAĞI'
    // but not 'Kasa'.
    RecordSet rs = db->open(lookup.arg(QStringLiteral("'%şiş%'")));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text(0, 0), QStringLiteral("sise"));
    EXPECT_EQ(rs.text(1, 0), QStringLiteral("ŞİŞE KAPAĞI"));
    // also on a date column
    EXPECT_EQ(db->open(QStringLiteral(
                           "select ad from s where dbo.af_EngChange(tarih,'') LIKE dbo.af_EngChange('%2024-05%','')"))
                  .recordCount(),
        1);
}

TEST(Functions, TextHelpers)
{
    auto db = makeTestDb();
    // Lengths and positions count characters, not UTF-8 bytes, so each Turkish letter counts once.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT RIGHT('Kapağı', 3)")).toString(), QStringLiteral("ağı"));
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT LEFT('Çağrı', 2)")).toString(), QStringLiteral("Ça"));
    // A length beyond the string returns the whole string.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT RIGHT('ab', 5)")).toString(), QStringLiteral("ab"));
    // Trailing spaces are not counted.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT LEN('ağ  ')")).toInt(), 2);
    // The lower-case ş is found at the upper-case Ş in position 3.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT CHARINDEX('ş', 'KAŞIK')")).toInt(), 3);
}

TEST(Functions, EBelgeAndAgingWithoutTheirTablesAreZero)
{
    auto db = makeTestDb();
    // With their backing tables absent, both functions return zero instead of failing.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT dbo.af_EBelge('F1', 'C1')")).toInt(), 0);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT dbo.af_YaslandirmaToplami('C1', 100.0, 30, 720)")).toDouble(), 0.0);

    // tables created later are found
    db->execute(QStringLiteral("CREATE TABLE TB_EBELGE (BELGE_NO TEXT, CARI_KOD TEXT, UUID TEXT, TIP TEXT)"));
    db->execute(QStringLiteral("INSERT INTO TB_EBELGE VALUES ('F1', 'C1', 'u-1', 'EFATURA')"));
    // The table is looked up when the function runs, so one created after the database was opened
    // is used. A row counts only if it matches both the document number and the account.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT dbo.af_EBelge('F1', 'C1')")).toInt(), 1);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT dbo.af_EBelge('F2', 'C1')")).toInt(), 0);
}

TEST(Functions, AgingSumsDebitsPastTheirDueDateLessCredits)
{
    auto db = makeTestDb();
    db->execute(
        QStringLiteral("CREATE TABLE tblcahar (cari_kod TEXT, tarih TEXT, vade_tarihi TEXT, borc REAL, alacak REAL)"));
    const QDate today = QDate::currentDate();
    const QString ins = QStringLiteral("INSERT INTO tblcahar VALUES (:K, :T, :V, :B, :A)");
    auto add = [&](const char *kod, int dueDaysAgo, double borc, double alacak) {
        // Each row's document date lies 30 days before its due date.
        db->execute(ins,
            {{QStringLiteral("K"), QString::fromLatin1(kod)}, {QStringLiteral("T"), today.addDays(-dueDaysAgo - 30)},
                {QStringLiteral("V"), today.addDays(-dueDaysAgo)}, {QStringLiteral("B"), borc},
                {QStringLiteral("A"), alacak}});
    };
    add("C1", 100, 1000, 0); // overdue
    add("C1", 5, 500, 0); // not yet 30 days past due
    add("C1", 50, 0, 300); // payment
    add("C2", 100, 200, 0);
    const QString sql = QStringLiteral("SELECT dbo.af_YaslandirmaToplami(:K, :BAKIYE, :VADE, 720)");
    auto aging = [&](const char *kod, double bakiye) {
        return scalar(*db, sql,
            {{QStringLiteral("K"), QString::fromLatin1(kod)}, {QStringLiteral("BAKIYE"), bakiye},
                {QStringLiteral("VADE"), 30}})
            .toDouble();
    };
    // With a 30-day limit, only the 1000 debit due 100 days ago counts, since the 500 one is due
    // only 5 days ago. The 300 credit is then subtracted, giving 700, which is below the 1200
    // balance.
    EXPECT_DOUBLE_EQ(aging("C1", 1200), 700);
    // C2's overdue debit of 200 yields only the 150 passed in. A zero balance gives zero, and an
    // account with no rows gives zero.
    EXPECT_DOUBLE_EQ(aging("C2", 150), 150); // never more than the balance
    EXPECT_DOUBLE_EQ(aging("C2", 0), 0);
    EXPECT_DOUBLE_EQ(aging("C3", 50), 0);
}
