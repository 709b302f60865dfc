#pragma once

#include <QSet>
#include <QString>
#include <QVariant>
#include <vector>

// One argument of a procedure text ("EXEC ap_X :CARIKOD, @KOD = :K, 'literal'").
struct ProcArg
{
    QString name; // the procedure's parameter name: "@KOD =" when written, else the colon parameter's name, else empty
    QString param; // the colon parameter that supplies the value (without ':'), empty for a literal
    QVariant value; // the literal value (null QVariant for NULL)
    bool output = false;
};

struct ProcCall
{
    QString name; // without "dbo." and quotes
    std::vector<ProcArg> args;
};

struct AdaptedStatement
{
    enum class Kind { Sql, Procedure };
    Kind kind = Kind::Sql;
    QString sql; // SQLite text with the original :NAME parameters (Kind::Sql)
    ProcCall call; // Kind::Procedure
};

// Turns the client's T-SQL texts into SQLite. The tokenizer keeps string literals,
// quoted identifiers and comments intact; rewrites:
//   EXEC/EXECUTE name args, bare "ap_Name :p,..."  -> a procedure call (not SQL)
//   [name] -> "name", N'text' -> 'text', dbo. removed
//   master.sys.dm_exec_connections / master.sys.sysprocesses -> sys_dm_exec_connections / sys_sysprocesses
//   WITH (NOLOCK) and other table hints removed
//   ISNULL( -> IFNULL(, RIGHT( / LEFT( -> bayi_right( / bayi_left(, CURRENT_TIMESTAMP -> GETDATE()
//   DATEADD/DATEDIFF/DATEPART(dd, ...) -> the datepart quoted ('dd') for the registered functions
//   CAST(x AS DATETIME|DATE) -> bayi_datetime(x) / bayi_date(x); "(MAX)" after a CAST type removed
//   SELECT [DISTINCT] TOP n ... -> SELECT ... LIMIT n
//   '+' -> '||' on strings, decided per chain of '+' operands (a + b + c):
//       an operand is "string" when it is a string literal, CAST(.. AS [N]VARCHAR|[N]CHAR|TEXT),
//       a text function (UPPER, SUBSTRING, RTRIM, af_EngChange, ...), ISNULL/COALESCE of a string,
//       a CASE whose results are strings, or a parenthesised concatenation;
//       "text column" when it is a column named in the text-column set;
//       the chain concatenates when any operand is a string, or when any is a text column and
//       none is a numeric literal (T-SQL converts '1' + 1 to a number). Otherwise '+' stays numeric.
// T-SQL-only constructs (APPLY, PIVOT, MERGE, @@IDENTITY, SCOPE_IDENTITY(), CONVERT, local
// @variables, ...) raise DbError "Desteklenmeyen SQL yapısı: <construct>".
class StatementAdapter
{
public:
    AdaptedStatement adapt(const QString &tsql) const;

    // Column names (any case) whose values are text: '+' between them concatenates.
    void setTextColumns(const QSet<QString> &names);
    void addTextColumn(const QString &name) { m_textColumns.insert(name.toLower()); }
    bool isTextColumn(const QString &name) const { return m_textColumns.contains(name.toLower()); }

private:
    QSet<QString> m_textColumns {QStringLiteral("program_name")};
};
