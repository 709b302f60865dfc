/*
 * Checks SqlText's handling of SQL text. toPositional turns each `:NAME` parameter outside string
 * literals, quoted or bracketed names and comments into `?`, and collects the names in order.
 * namedParams reports where each parameter starts and how long it is. quoted builds a
 * single-quoted literal. The first test is table driven: for each statement it compares both the
 * rewritten text and the list of names.
 */
#include "db/SqlText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(SqlText, NamedParametersOutsideLiteralsAndComments)
{
    // Each case gives the input statement, the text expected after rewriting, and the names in
    // order of appearance, with repeats kept (see :X twice).
    struct Case
    {
        const char16_t *sql;
        const char16_t *positional;
        QStringList names;
    };
    const Case cases[] = {
        {u"EXEC ap_CariYetkiGetir :CARIKOD,:TERMINALNO", u"EXEC ap_CariYetkiGetir ?,?",
            {u"CARIKOD"_s, u"TERMINALNO"_s}},
        {u"select * from f(:A)", u"select * from f(?)", {u"A"_s}},
        {u"insert into t values (:A, :B,:C)", u"insert into t values (?, ?,?)", {u"A"_s, u"B"_s, u"C"_s}},
        {u"where a=:X and b=:X", u"where a=? and b=?", {u"X"_s, u"X"_s}},
        {u":FIRST=1", u"?=1", {u"FIRST"_s}},
        {u"x=:Ad_1.y", u"x=?.y", {u"Ad_1"_s}},
        {u"where ŞUBE=:ŞUBE_KODU", u"where ŞUBE=?", {u"ŞUBE_KODU"_s}},
        // literals: colons, times, doubled quotes
        {u"select ':NOT' , :YES", u"select ':NOT' , ?", {u"YES"_s}},
        {u"where saat > '12:30' and t=:T", u"where saat > '12:30' and t=?", {u"T"_s}},
        {u"select 'it''s :NO', :P", u"select 'it''s :NO', ?", {u"P"_s}},
        {u"select N'Çağrı :NO'+:P", u"select N'Çağrı :NO'+?", {u"P"_s}},
        {u"select 'open :NO", u"select 'open :NO", {}},
        // quoted and bracketed names
        {u"select [Ad:Soyad], \"x:y\" from t where k=:K", u"select [Ad:Soyad], \"x:y\" from t where k=?", {u"K"_s}},
        // comments
        {u"select 1 -- :NO\n, :YES", u"select 1 -- :NO\n, ?", {u"YES"_s}},
        {u"select /* :NO */ :YES", u"select /* :NO */ ?", {u"YES"_s}},
        {u"select 1 /* :NO", u"select 1 /* :NO", {}},
        {u"select 1 -- :NO", u"select 1 -- :NO", {}},
        // not parameters: casts, times, labels, a lone colon
        {u"select x::int, 12:30, a:b, : ,:1", u"select x::int, 12:30, a:b, : ,:1", {}},
        {u"", u"", {}},
    };
    for (const Case &c : cases) {
        const QString sql = QString::fromUtf16(c.sql);
        QStringList names;
        // names starts empty for each case, so the comparison below sees only this statement's
        // parameters; the SQL is streamed so a failure shows which case broke.
        EXPECT_EQ(SqlText::toPositional(sql, &names), QString::fromUtf16(c.positional)) << qPrintable(sql);
        EXPECT_EQ(names, c.names) << qPrintable(sql);
    }
}

TEST(SqlText, PositionsPointAtTheColon)
{
    // Indexes: a=0, '='=1, so the first colon is at 2 and ":X" has length 2; ',' is 4, the literal
    // 'b:c' spans 5..9 and ',' is 10, so ":YY" starts at 11 with length 3, colon included.
    const QString sql = QStringLiteral("a=:X,'b:c',:YY");
    const auto params = SqlText::namedParams(sql);
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0].pos, 2);
    EXPECT_EQ(params[0].len, 2);
    EXPECT_EQ(params[1].pos, 11);
    EXPECT_EQ(params[1].len, 3);
    EXPECT_EQ(params[1].name, QStringLiteral("YY"));
}

TEST(SqlText, QuotedLiteral)
{
    // Each embedded quote is doubled and the whole is wrapped in quotes; a null QString gives '',
    // and text that tries to close the literal early stays inside it.
    EXPECT_EQ(SqlText::quoted(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    EXPECT_EQ(SqlText::quoted(QString()), QStringLiteral("''"));
    EXPECT_EQ(SqlText::quoted(QStringLiteral("x'; drop table t; --")), QStringLiteral("'x''; drop table t; --'"));
}
