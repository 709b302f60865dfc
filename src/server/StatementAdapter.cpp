/*
 * Turns a T-SQL statement either into SQL for the embedded engine or into a stored-procedure call.
 * tokenize() splits the text into tokens whose concatenation gives back the input, except that
 * quoted identifiers are normalised to double quotes and N'' strings lose their N. Rewriter edits
 * that token vector in place: it marks tokens deleted or replaces their text rather than removing
 * elements, so indices held by its loops stay valid. adapt() tries procedureText() first, and only
 * when that fails does it run the checks and rewrites in a fixed order before joined() rebuilds
 * the text. Constructs that cannot be translated raise DbError.
 */
#include "server/StatementAdapter.h"

#include "db/DbError.h"

#include <algorithm>

namespace {

// Space and Comment tokens are kept so that joined() preserves the layout, but sig() makes them
// invisible to every parsing step.
enum class T { Space, Comment, String, QIdent, Ident, Number, Param, Var, Op, LParen, RParen, Comma, Dot, Semi, Other };

// One lexeme plus a deletion flag. Passes flip the flag or overwrite text and type, and never
// shift positions.
struct Tok
{
    T type;
    QString text;
    bool deleted = false;
};

// Throws DbError with the construct appended to the message. [[noreturn]] lets callers use it
// inside branches that need no return value.
[[noreturn]] void unsupported(const QString &construct)
{
    throw DbError(QStringLiteral("Desteklenmeyen SQL yapısı: %1").arg(construct));
}

// A name may start with '#', as temporary-table names do. Continuation characters also allow
// digits and '$'.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'#';
}
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$';
}

std::vector<Tok> tokenize(const QString &s)
{
    std::vector<Tok> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto push = [&](T type, qsizetype from, qsizetype to) { out.push_back({type, s.mid(from, to - from)}); };
    while (i < n) {
        const QChar c = s[i];
        const qsizetype start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            push(T::Space, start, i);
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
            push(T::Comment, start, i);
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            // An unterminated block comment runs to the end of the input. The min keeps i from
            // passing n.
            i += 2;
            while (i + 1 < n && !(s[i] == u'*' && s[i + 1] == u'/'))
                ++i;
            i = std::min(n, i + 2);
            push(T::Comment, start, i);
        } else if (c == u'\''
            || ((c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'' && (i == 0 || !isNameChar(s[i - 1])))) {
            // 'text' or N'text' (kept without the N)
            const qsizetype q = c == u'\'' ? i : i + 1;
            i = q + 1;
            while (i < n) {
                if (s[i] == u'\'') {
                    // A doubled quote is an escaped quote, so 'it''s' is a single String token.
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps past the closing quote. An unterminated literal ends at the end of the input.
            i = std::min(n, i + 1);
            push(T::String, q, i);
        } else if (c == u'"' || c == u'[') {
            // Bracketed and double-quoted identifiers are collected unescaped. A doubled closing
            // character stands for one, so [a]]b] gives a]b.
            const QChar close = c == u'[' ? QChar(u']') : QChar(u'"');
            QString name;
            ++i;
            while (i < n) {
                if (s[i] == close) {
                    if (i + 1 < n && s[i + 1] == close) {
                        name += close;
                        i += 2;
                        continue;
                    }
                    break;
                }
                name += s[i++];
            }
            i = std::min(n, i + 1);
            // Re-escapes double quotes so every quoted identifier is emitted in double-quote form:
            // [x"y] becomes "x""y".
            name.replace(u'"', QStringLiteral("\"\""));
            out.push_back({T::QIdent, u'"' + name + u'"'});
        } else if (c == u':' && i + 1 < n && isNameStart(s[i + 1])) {
            i += 1;
            while (i < n && isNameChar(s[i]))
                ++i;
            push(T::Param, start, i);
        } else if (c == u'@') {
            i += 1;
            if (i < n && s[i] == u'@')
                ++i;
            while (i < n && isNameChar(s[i]))
                ++i;
            push(T::Var, start, i);
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            // Hex literals such as 0x1F consume name characters after the prefix.
            if (c == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
                i += 2;
                while (i < n && isNameChar(s[i]))
                    ++i;
            } else {
                while (i < n && (s[i].isDigit() || s[i] == u'.'))
                    ++i;
                // The exponent is taken only when a digit follows, so in "1e" the 'e' is left to
                // become an Ident.
                if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                    qsizetype j = i + 1;
                    if (j < n && (s[j] == u'+' || s[j] == u'-'))
                        ++j;
                    if (j < n && s[j].isDigit()) {
                        i = j;
                        while (i < n && s[i].isDigit())
                            ++i;
                    }
                }
            }
            push(T::Number, start, i);
        } else if (isNameStart(c)) {
            while (i < n && isNameChar(s[i]))
                ++i;
            push(T::Ident, start, i);
        } else if (c == u'(') {
            push(T::LParen, i, i + 1), ++i;
        } else if (c == u')') {
            push(T::RParen, i, i + 1), ++i;
        } else if (c == u',') {
            push(T::Comma, i, i + 1), ++i;
        } else if (c == u'.') {
            push(T::Dot, i, i + 1), ++i;
        } else if (c == u';') {
            push(T::Semi, i, i + 1), ++i;
        } else {
            // Two-character operators become one token: "<=" is one Op, while "< =" gives two.
            static const char *const two[] = {"<=", ">=", "<>", "!=", "!<", "!>", "||", "==", "<<", ">>"};
            qsizetype len = 1;
            if (i + 1 < n) {
                for (const char *op : two) {
                    if (s[i] == QLatin1Char(op[0]) && s[i + 1] == QLatin1Char(op[1])) {
                        len = 2;
                        break;
                    }
                }
            }
            // Characters outside this set, such as '?', become Other tokens.
            const bool isOp = QStringLiteral("+-*/%=<>&|^~!").contains(c);
            push(isOp ? T::Op : T::Other, i, i + len);
            i += len;
        }
    }
    return out;
}

// Case-insensitive comparison against an ASCII literal.
bool eq(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool inList(const QString &w, std::initializer_list<const char *> list)
{
    return std::any_of(list.begin(), list.end(), [&](const char *x) { return eq(w, x); });
}

// Words treated as syntax rather than names. The operand finders stop at them, and NOLOCK
// stripping refuses to treat one as a table name.
bool isKeyword(const QString &w)
{
    static const std::initializer_list<const char *> kw = {"SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "IS",
        "NULL", "LIKE", "BETWEEN", "CASE", "WHEN", "THEN", "ELSE", "END", "AS", "ON", "JOIN", "INNER", "LEFT", "RIGHT",
        "OUTER", "CROSS", "FULL", "GROUP", "ORDER", "BY", "HAVING", "UNION", "ALL", "DISTINCT", "INSERT", "INTO",
        "VALUES", "UPDATE", "SET", "DELETE", "EXISTS", "TOP", "LIMIT", "OFFSET", "ASC", "DESC", "WITH", "ESCAPE",
        "COLLATE", "ANY", "SOME", "EXCEPT", "INTERSECT", "OVER", "PARTITION", "RETURNING", "GLOB", "REGEXP", "MATCH"};
    return inList(w, kw);
}

// Inferred type of an operand, used to decide whether '+' means string concatenation. TextCol
// marks a column listed as text, and Str marks an expression known to give a string.
enum class Kind { Unknown, Num, TextCol, Str };

struct Operand
{
    int start = -1;
    int end = -1;
    Kind kind = Kind::Unknown;
    bool valid() const { return start >= 0; }
};

// Any Str wins at once. TextCol requires some TextCol and no Num. Num requires every entry to be
// Num. For example, {TextCol, Unknown} gives TextCol, {TextCol, Num} gives Unknown, and an empty
// list gives Unknown because allNum starts false.
Kind combine(const std::vector<Kind> &kinds)
{
    bool anyText = false, anyNum = false, allNum = !kinds.empty();
    for (Kind k : kinds) {
        if (k == Kind::Str)
            return Kind::Str;
        anyText |= k == Kind::TextCol;
        anyNum |= k == Kind::Num;
        allNum &= k == Kind::Num;
    }
    if (anyText && !anyNum)
        return Kind::TextCol;
    return allNum ? Kind::Num : Kind::Unknown;
}

// Holds the tokens and a reference to the lower-case text-column set. That set must outlive the
// Rewriter; adapt() passes the adapter's own member.
class Rewriter
{
public:
    Rewriter(std::vector<Tok> toks, const QSet<QString> &textColumns) : t(std::move(toks)), m_text(textColumns) {}

    std::vector<Tok> t;

    int size() const { return int(t.size()); }
    // A token is significant when it is in range, not deleted, and neither Space nor Comment.
    // next() and prev() return size() or -1 when no significant token remains.
    bool sig(int i) const
    {
        return i >= 0 && i < size() && !t[size_t(i)].deleted && t[size_t(i)].type != T::Space
            && t[size_t(i)].type != T::Comment;
    }
    int next(int i) const
    {
        for (++i; i < size(); ++i)
            if (sig(i))
                return i;
        return size();
    }
    int prev(int i) const
    {
        for (--i; i >= 0; --i)
            if (sig(i))
                return i;
        return -1;
    }
    bool valid(int i) const { return i >= 0 && i < size(); }
    // Out-of-range indices read as Other with empty text, so look-ahead past either end needs no
    // bounds checks.
    T type(int i) const { return valid(i) ? t[size_t(i)].type : T::Other; }
    const QString &text(int i) const
    {
        static const QString empty;
        return valid(i) ? t[size_t(i)].text : empty;
    }
    // Matches unquoted identifiers only, so a quoted "SELECT" or a string 'SELECT' never counts as
    // the keyword.
    bool word(int i, const char *w) const { return type(i) == T::Ident && eq(text(i), w); }
    bool op(int i, const char *o) const { return type(i) == T::Op && text(i) == QLatin1String(o); }
    bool isWordIn(int i, std::initializer_list<const char *> list) const
    {
        return type(i) == T::Ident && inList(text(i), list);
    }

    // matching parenthesis, or size()/-1 when unbalanced
    int closeOf(int open) const
    {
        // Depth counting starts at the opening token itself. For "( a ( b ) )" it returns the last
        // ')'.
        int d = 0;
        for (int i = open; i < size(); ++i) {
            if (!sig(i))
                continue;
            if (t[size_t(i)].type == T::LParen)
                ++d;
            else if (t[size_t(i)].type == T::RParen && --d == 0)
                return i;
        }
        return size();
    }
    int openOf(int close) const
    {
        int d = 0;
        for (int i = close; i >= 0; --i) {
            if (!sig(i))
                continue;
            if (t[size_t(i)].type == T::RParen)
                ++d;
            else if (t[size_t(i)].type == T::LParen && --d == 0)
                return i;
        }
        return -1;
    }

    // Deletes tokens [a, b] and the blank just before them.
    void erase(int a, int b)
    {
        // Deletes tokens a to b inclusive. The blank before them goes only when a blank follows or
        // the range reaches the end. So "t WITH (NOLOCK) WHERE" becomes "t WHERE", but a blank
        // before a following ')' is kept.
        for (int i = a; i <= b && i < size(); ++i)
            t[size_t(i)].deleted = true;
        if (a > 0 && t[size_t(a - 1)].type == T::Space && !t[size_t(a - 1)].deleted) {
            // keep a line break or blank when nothing separates the neighbours otherwise
            const int after = b + 1;
            if (after < size() && t[size_t(after)].type == T::Space)
                t[size_t(a - 1)].deleted = true;
            else if (after >= size())
                t[size_t(a - 1)].deleted = true;
        }
    }

    QString joined() const
    {
        QString out;
        for (const Tok &k : t)
            if (!k.deleted)
                out += k.text;
        return out;
    }

    // ------------------------------------------------------------ checks

    void checkUnsupported() const
    {
        // Some words are rejected only as the first significant token of a statement, meaning at
        // the start or after ';'. That is why "UPDATE x SET" passes while a leading SET is
        // refused.
        bool statementStart = true;
        for (int i = 0; i < size(); ++i) {
            if (!sig(i))
                continue;
            const Tok &k = t[size_t(i)];
            if (k.type == T::Semi) {
                statementStart = true;
                continue;
            }
            const bool atStart = statementStart;
            statementStart = false;
            // Every variable is rejected. @@ names are upper-cased in the message.
            if (k.type == T::Var)
                unsupported(k.text.startsWith(QStringLiteral("@@")) ? k.text.toUpper() : k.text);
            if (k.type != T::Ident)
                continue;
            const int nx = next(i);
            if (word(i, "APPLY") && isWordIn(prev(i), {"CROSS", "OUTER"}))
                unsupported(text(prev(i)).toUpper() + QStringLiteral(" APPLY"));
            if (isWordIn(i, {"PIVOT", "UNPIVOT"}))
                unsupported(k.text.toUpper());
            if (atStart && isWordIn(i, {"MERGE", "DECLARE", "RAISERROR", "PRINT", "GO", "USE", "EXEC", "EXECUTE"}))
                unsupported(k.text.toUpper());
            if (!atStart && isWordIn(i, {"EXEC", "EXECUTE"}))
                unsupported(k.text.toUpper());
            // BEGIN, COMMIT, ROLLBACK and SAVE are refused only when TRAN or TRANSACTION follows,
            // so a CASE block's END or a column named SAVE is unaffected.
            if (atStart && isWordIn(i, {"BEGIN", "COMMIT", "ROLLBACK", "SAVE"})
                && isWordIn(nx, {"TRAN", "TRANSACTION"}))
                unsupported(k.text.toUpper() + QStringLiteral(" TRANSACTION"));
            if (atStart && word(i, "SET"))
                unsupported(QStringLiteral("SET ") + text(nx).toUpper());
            if (word(i, "FOR") && isWordIn(nx, {"XML", "JSON", "BROWSE"}))
                unsupported(QStringLiteral("FOR ") + text(nx).toUpper());
            if (word(i, "OUTPUT") && isWordIn(nx, {"INSERTED", "DELETED"}))
                unsupported(QStringLiteral("OUTPUT"));
            // Function names are refused only when '(' follows, so a column that happens to be
            // named FORMAT still passes.
            if (type(nx) == T::LParen) {
                if (isWordIn(i, {"SCOPE_IDENTITY", "NEWID", "IDENT_CURRENT"}))
                    unsupported(k.text.toUpper() + QStringLiteral("()"));
                if (isWordIn(i,
                        {"CONVERT", "TRY_CONVERT", "TRY_CAST", "STUFF", "FORMAT", "OBJECT_ID", "STRING_AGG", "DATENAME",
                            "DATEFROMPARTS", "EOMONTH", "ISNUMERIC", "ISDATE"}))
                    unsupported(k.text.toUpper());
            }
        }
    }

    // ------------------------------------------------------------ procedures

    bool procedureText(ProcCall &call) const
    {
        // Returns true and fills call when the statement is a procedure call; returns false for
        // ordinary SQL. After EXEC or EXECUTE any name is accepted. Without them, only an ap_ name
        // counts, and only when it is followed by an argument-like token, ';' or nothing; so "ap_X
        // :A, :B" is a call.
        int i = next(-1);
        bool exec = false;
        if (isWordIn(i, {"EXEC", "EXECUTE"})) {
            exec = true;
            i = next(i);
            // The return-value form "EXEC @r = proc" is refused.
            if (type(i) == T::Var)
                unsupported(QStringLiteral("EXEC ") + text(i) + QStringLiteral(" ="));
        }
        int nameAt = i;
        // An optional dbo. qualifier, bare or quoted, is skipped.
        if ((word(i, "dbo") || eq(text(i), "\"dbo\"")) && type(next(i)) == T::Dot)
            nameAt = next(next(i));
        if (type(nameAt) != T::Ident && type(nameAt) != T::QIdent)
            return false;
        QString name = text(nameAt);
        // Strips the surrounding quotes and unescapes doubled quotes.
        if (type(nameAt) == T::QIdent)
            name = name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        int j = next(nameAt);
        if (!exec) {
            // bare "ap_Name :A,:B" or "ap_Name"
            if (!name.startsWith(QStringLiteral("ap_"), Qt::CaseInsensitive))
                return false;
            if (j < size() && type(j) != T::Param && type(j) != T::Var && type(j) != T::String && type(j) != T::Number
                && type(j) != T::Semi)
                return false;
        }
        call.name = name;
        call.args.clear();
        // Each argument is an optional "@name =", then one value, then an optional OUTPUT or OUT,
        // with commas between arguments.
        while (j < size() && type(j) != T::Semi) {
            ProcArg a;
            if (type(j) == T::Var && op(next(j), "=")) {
                a.name = text(j).mid(1);
                j = next(next(j));
            }
            switch (type(j)) {
            // A :param reference. Its name defaults to the parameter's, so ":A" gives name A and
            // param A.
            case T::Param:
                a.param = text(j).mid(1);
                if (a.name.isEmpty())
                    a.name = a.param;
                break;
            // Removes the quotes and unescapes, so 'it''s' becomes it's.
            case T::String: {
                QString v = text(j).mid(1, text(j).size() - 2);
                a.value = v.replace(QStringLiteral("''"), QStringLiteral("'"));
                break;
            }
            case T::Number:
                a.value = numberValue(text(j));
                break;
            case T::Op:
                // Only a minus sign directly before a number is accepted here: "-5" gives -5.
                if (text(j) == u'-' && type(next(j)) == T::Number) {
                    j = next(j);
                    a.value = numberValue(u'-' + text(j));
                    break;
                }
                syntaxError(j);
            case T::Ident:
                // NULL and DEFAULT leave the value unset.
                if (word(j, "NULL") || word(j, "DEFAULT"))
                    break;
                syntaxError(j);
            default:
                syntaxError(j);
            }
            j = next(j);
            if (isWordIn(j, {"OUTPUT", "OUT"})) {
                a.output = true;
                j = next(j);
            }
            call.args.push_back(std::move(a));
            if (type(j) == T::Comma) {
                j = next(j);
                continue;
            }
            // After a value only a comma, ';' or the end may follow.
            if (j < size() && type(j) != T::Semi)
                syntaxError(j);
        }
        // Trailing semicolons are allowed. Any further token is a syntax error, so a call cannot
        // be followed by another statement.
        while (j < size() && type(j) == T::Semi)
            j = next(j);
        if (j < size())
            syntaxError(j);
        return true;
    }

    // Integer when the whole text parses as qlonglong, otherwise double: "12" gives 12 and "1.5"
    // gives 1.5.
    static QVariant numberValue(const QString &s)
    {
        bool ok = false;
        const qlonglong v = s.toLongLong(&ok);
        if (ok)
            return v;
        return s.toDouble();
    }

    [[noreturn]] void syntaxError(int i) const
    {
        // Near the end of the input the quoted token is empty.
        throw DbError(QStringLiteral("Incorrect syntax near '%1'.").arg(i < size() ? text(i) : QString()));
    }

    // ------------------------------------------------------------ rewrites

    void stripSchemas()
    {
        // Removes dbo. qualifiers. sys.dm_exec_connections and sys.sysprocesses, with or without a
        // master. prefix, map to local tables. Other sys. names are left unchanged, and unknown
        // master.sys. names throw. For example, "master.sys.sysprocesses" loses its first four
        // tokens and the name becomes sys_sysprocesses.
        for (int i = 0; i < size(); ++i) {
            if (!sig(i))
                continue;
            if ((word(i, "dbo") || eq(text(i), "\"dbo\"")) && i + 1 < size() && t[size_t(i + 1)].type == T::Dot) {
                t[size_t(i)].deleted = true;
                t[size_t(i + 1)].deleted = true;
                continue;
            }
            const bool master =
                word(i, "master") && type(i + 1) == T::Dot && word(i + 2, "sys") && type(i + 3) == T::Dot;
            // A sys that follows a dot, as in x.sys.y, is not treated as the schema.
            const bool sys = !master && word(i, "sys") && type(i + 1) == T::Dot && type(prev(i)) != T::Dot;
            if (!master && !sys)
                continue;
            const int nameAt = master ? i + 4 : i + 2;
            const QString view = text(nameAt);
            QString mapped;
            if (eq(view, "dm_exec_connections"))
                mapped = QStringLiteral("sys_dm_exec_connections");
            else if (eq(view, "sysprocesses"))
                mapped = QStringLiteral("sys_sysprocesses");
            if (mapped.isEmpty()) {
                if (master)
                    unsupported(QStringLiteral("master.sys.") + view);
                continue;
            }
            for (int k = i; k < nameAt; ++k)
                t[size_t(k)].deleted = true;
            t[size_t(nameAt)].text = mapped;
            // Continues after the rewritten name.
            i = nameAt;
        }
    }

    void stripTableHints()
    {
        // Two forms are removed: "WITH (hint, ...)", including nested parentheses such as
        // INDEX(ix), and a bare "(NOLOCK)" directly after a non-keyword table name.
        auto isHint = [&](int i) {
            return isWordIn(i,
                {"NOLOCK", "READUNCOMMITTED", "READCOMMITTED", "ROWLOCK", "UPDLOCK", "HOLDLOCK", "PAGLOCK", "TABLOCK",
                    "TABLOCKX", "NOWAIT", "READPAST", "XLOCK", "SERIALIZABLE", "REPEATABLEREAD", "INDEX", "FORCESEEK"});
        };
        for (int i = 0; i < size(); ++i) {
            if (!sig(i))
                continue;
            if (word(i, "WITH") && type(next(i)) == T::LParen && isHint(next(next(i)))) {
                const int close = closeOf(next(i));
                // closeOf returns size() for an unbalanced parenthesis, and the min keeps erase
                // inside the vector.
                erase(i, std::min(close, size() - 1));
                i = close;
            } else if (type(i) == T::LParen && word(next(i), "NOLOCK") && type(next(next(i))) == T::RParen
                && (type(prev(i)) == T::Ident || type(prev(i)) == T::QIdent) && !isKeyword(text(prev(i)))) {
                const int close = next(next(i));
                erase(i, close);
                i = close;
            }
        }
    }

    void rewriteFunctions()
    {
        // Renames only calls, meaning a name followed by '('. So LEFT JOIN and RIGHT JOIN are
        // untouched while LEFT(x, 2) becomes bayi_left(x, 2). CURRENT_TIMESTAMP has no parentheses
        // and becomes GETDATE().
        for (int i = 0; i < size(); ++i) {
            if (!sig(i) || type(i) != T::Ident)
                continue;
            Tok &k = t[size_t(i)];
            const int nx = next(i);
            const bool call = type(nx) == T::LParen;
            if (call && eq(k.text, "ISNULL")) {
                k.text = QStringLiteral("IFNULL");
            } else if (call && eq(k.text, "RIGHT")) {
                k.text = QStringLiteral("bayi_right");
            } else if (call && eq(k.text, "LEFT")) {
                k.text = QStringLiteral("bayi_left");
            } else if (!call && (eq(k.text, "CURRENT_TIMESTAMP"))) {
                k.text = QStringLiteral("GETDATE()");
            } else if (call && eq(k.text, "SYSDATETIME")) {
                k.text = QStringLiteral("GETDATE");
            } else if (call && isWordIn(i, {"DATEADD", "DATEDIFF", "DATEPART"})) {
                // The date part becomes a lower-case string: DATEADD(dd, 1, x) becomes
                // DATEADD('dd', 1, x). An unknown part, or one not followed by a comma, throws.
                const int part = next(nx);
                static const std::initializer_list<const char *> parts = {"year", "yy", "yyyy", "quarter", "qq", "q",
                    "month", "mm", "m", "dayofyear", "dy", "y", "day", "dd", "d", "week", "wk", "ww", "weekday", "dw",
                    "w", "hour", "hh", "minute", "mi", "n", "second", "ss", "s", "millisecond", "ms"};
                if (!isWordIn(part, parts) || type(next(part)) != T::Comma)
                    unsupported(k.text.toUpper() + u'(' + text(part));
                t[size_t(part)].text = u'\'' + text(part).toLower() + u'\'';
                t[size_t(part)].type = T::String;
            } else if (call && eq(k.text, "CAST")) {
                rewriteCast(i, nx);
            }
        }
    }

    void rewriteCast(int name, int open)
    {
        // The scan starts at the opening parenthesis, so d is 1 inside CAST's own list and AS is
        // found only at that level.
        const int close = closeOf(open);
        int as = -1;
        int d = 0;
        for (int j = open; j < close; j = next(j)) {
            if (type(j) == T::LParen)
                ++d;
            else if (type(j) == T::RParen)
                --d;
            else if (d == 1 && word(j, "AS"))
                as = j;
        }
        if (as < 0)
            return;
        const int typeAt = next(as);
        // Date targets drop "AS type" and rename the call: CAST(x AS DATE) becomes bayi_date(x).
        // Other targets only lose a "(MAX)" length, so CAST(x AS NVARCHAR(MAX)) becomes CAST(x AS
        // NVARCHAR).
        if (isWordIn(typeAt, {"DATETIME", "SMALLDATETIME", "DATETIME2", "DATE"})) {
            t[size_t(name)].text = word(typeAt, "DATE") ? QStringLiteral("bayi_date") : QStringLiteral("bayi_datetime");
            erase(as, prev(close));
            // Removes the blank before AS, which erase keeps when ')' follows.
            if (as > 0 && t[size_t(as - 1)].type == T::Space)
                t[size_t(as - 1)].deleted = true;
            return;
        }
        const int lp = next(typeAt);
        if (type(lp) == T::LParen && word(next(lp), "MAX") && type(next(next(lp))) == T::RParen)
            erase(lp, next(next(lp)));
    }

    // -------------------------------------------------------- '+' on strings

    Kind identKind(int last) const
    {
        // A column reference is classified by its last name part, unquoted and lower-cased:
        // t."Name" is looked up as name.
        return m_text.contains(unquoted(text(last)).toLower()) ? Kind::TextCol : Kind::Unknown;
    }

    static QString unquoted(const QString &s)
    {
        if (s.size() >= 2 && s.startsWith(u'"'))
            return s.mid(1, s.size() - 2);
        return s;
    }

    Kind callKind(int name, int open, int close) const
    {
        // CAST is classified by its target type, and listed functions by name. The null-handling
        // functions and MIN and MAX combine the kinds of their arguments, so ISNULL(name, '')
        // gives {TextCol, Str}, which is Str. Renamed forms such as IFNULL and bayi_left are
        // listed because this runs after rewriteFunctions.
        const QString &f = text(name);
        if (eq(f, "CAST")) {
            int d = 0;
            for (int j = open; j < close; j = next(j)) {
                if (type(j) == T::LParen)
                    ++d;
                else if (type(j) == T::RParen)
                    --d;
                else if (d == 1 && word(j, "AS")) {
                    const int ty = next(j);
                    if (isWordIn(ty, {"VARCHAR", "NVARCHAR", "CHAR", "NCHAR", "TEXT", "NTEXT"}))
                        return Kind::Str;
                    if (isWordIn(ty,
                            {"INT", "INTEGER", "BIGINT", "SMALLINT", "TINYINT", "FLOAT", "REAL", "DECIMAL", "NUMERIC",
                                "MONEY", "BIT"}))
                        return Kind::Num;
                    return Kind::Unknown;
                }
            }
            return Kind::Unknown;
        }
        if (inList(f,
                {"UPPER", "LOWER", "LTRIM", "RTRIM", "TRIM", "SUBSTRING", "SUBSTR", "LEFT", "RIGHT", "bayi_left",
                    "bayi_right", "REPLACE", "REPLICATE", "SPACE", "af_EngChange", "DB_NAME", "CHAR", "NCHAR",
                    "QUOTENAME", "STR", "CONCAT"}))
            return Kind::Str;
        if (inList(f,
                {"COUNT", "SUM", "AVG", "ABS", "ROUND", "LEN", "LENGTH", "CHARINDEX", "PATINDEX", "DATEDIFF",
                    "DATEPART", "YEAR", "MONTH", "DAY", "FLOOR", "CEILING"}))
            return Kind::Num;
        if (inList(f, {"IFNULL", "ISNULL", "COALESCE", "NULLIF", "MIN", "MAX"})) {
            std::vector<Kind> kinds;
            int argStart = next(open);
            int d = 0;
            // Arguments are split at depth-0 commas, and the closing parenthesis ends the last
            // one.
            for (int j = argStart; j <= close; j = next(j)) {
                if (type(j) == T::LParen)
                    ++d;
                else if (type(j) == T::RParen && d > 0)
                    --d;
                else if (d == 0 && (type(j) == T::Comma || j == close)) {
                    kinds.push_back(exprKind(argStart, prev(j)));
                    argStart = next(j);
                }
            }
            return combine(kinds);
        }
        return Kind::Unknown;
    }

    // Kind of the expression in tokens [a, b].
    Kind exprKind(int a, int b) const
    {
        // A range that is exactly one operand takes that operand's kind. Otherwise a top-level
        // '||' marks a concatenation that was already rewritten, because inner chains are handled
        // first, and the range gives Str.
        if (a > b)
            return Kind::Unknown;
        const Operand o = rightOperand(a);
        if (o.valid() && o.end == b)
            return o.kind;
        int d = 0;
        for (int j = a; j <= b; j = next(j)) {
            if (type(j) == T::LParen)
                ++d;
            else if (type(j) == T::RParen)
                --d;
            else if (d == 0 && op(j, "||"))
                return Kind::Str;
        }
        return Kind::Unknown;
    }

    Kind caseKind(int caseAt, int endAt) const
    {
        std::vector<Kind> kinds;
        int nest = 0, d = 0;
        for (int j = next(caseAt); j < endAt; j = next(j)) {
            if (type(j) == T::LParen)
                ++d;
            else if (type(j) == T::RParen)
                --d;
            else if (word(j, "CASE"))
                ++nest;
            else if (word(j, "END"))
                --nest;
            else if (nest == 0 && d == 0 && isWordIn(j, {"THEN", "ELSE"})) {
                const Operand o = rightOperand(next(j));
                kinds.push_back(o.valid() ? o.kind : Kind::Unknown);
            }
        }
        return combine(kinds);
    }

    int matchingEnd(int caseAt) const
    {
        int nest = 0;
        for (int j = caseAt; j < size(); j = next(j)) {
            if (word(j, "CASE"))
                ++nest;
            else if (word(j, "END") && --nest == 0)
                return j;
        }
        return size();
    }

    int matchingCase(int endAt) const
    {
        int nest = 0;
        for (int j = endAt; j >= 0; j = prev(j)) {
            if (word(j, "END"))
                ++nest;
            else if (word(j, "CASE") && --nest == 0)
                return j;
        }
        return -1;
    }

    // The operand that starts at token s.
    Operand rightOperand(int s) const
    {
        // Reads one operand forward: a literal, a parameter, a signed operand, a parenthesised
        // expression, CASE...END, a function call or a dotted name. A keyword yields an invalid
        // operand, which ends a '+' chain at words such as FROM.
        if (!valid(s))
            return {};
        switch (type(s)) {
        case T::String:
            return {s, s, Kind::Str};
        case T::Number:
            return {s, s, Kind::Num};
        case T::Param:
            return {s, s, Kind::Unknown};
        case T::Op:
            if (text(s) == u'-' || text(s) == u'+') {
                const Operand o = rightOperand(next(s));
                if (!o.valid())
                    return {};
                // A sign keeps Num only, so -'a' and -col count as Unknown.
                return {s, o.end, o.kind == Kind::Num ? Kind::Num : Kind::Unknown};
            }
            return {};
        case T::LParen: {
            const int close = closeOf(s);
            if (close >= size())
                return {};
            return {s, close, exprKind(next(s), prev(close))};
        }
        case T::Ident:
        case T::QIdent: {
            if (word(s, "CASE")) {
                const int e = matchingEnd(s);
                return e < size() ? Operand {s, e, caseKind(s, e)} : Operand {};
            }
            if (word(s, "NULL"))
                return {s, s, Kind::Unknown};
            if (type(s) == T::Ident && isKeyword(text(s)))
                return {};
            const int nx = next(s);
            if (type(nx) == T::LParen && type(s) == T::Ident) {
                const int close = closeOf(nx);
                if (close >= size())
                    return {};
                return {s, close, callKind(s, nx, close)};
            }
            // Extends a.b.c while each dot is followed by a name.
            int last = s;
            while (type(next(last)) == T::Dot
                && (type(next(next(last))) == T::Ident || type(next(next(last))) == T::QIdent))
                last = next(next(last));
            return {s, last, identKind(last)};
        }
        default:
            return {};
        }
    }

    // The operand that ends at token e.
    Operand leftOperand(int e) const
    {
        // Mirror of rightOperand, read backwards. A ')' counts as a call when the token before its
        // '(' is a non-keyword identifier; otherwise, as in IN (...), it is a parenthesised
        // expression.
        if (!valid(e))
            return {};
        switch (type(e)) {
        case T::String:
            return {e, e, Kind::Str};
        case T::Number:
            return {e, e, Kind::Num};
        case T::Param:
            return {e, e, Kind::Unknown};
        case T::RParen: {
            const int open = openOf(e);
            if (open < 0)
                return {};
            const int f = prev(open);
            if (type(f) == T::Ident && !isKeyword(text(f)))
                return {f, e, callKind(f, open, e)};
            return {open, e, exprKind(next(open), prev(e))};
        }
        case T::Ident:
        case T::QIdent: {
            if (word(e, "END")) {
                const int c = matchingCase(e);
                return c >= 0 ? Operand {c, e, caseKind(c, e)} : Operand {};
            }
            if (word(e, "NULL"))
                return {e, e, Kind::Unknown};
            if (type(e) == T::Ident && isKeyword(text(e)))
                return {};
            int first = e;
            while (type(prev(first)) == T::Dot
                && (type(prev(prev(first))) == T::Ident || type(prev(prev(first))) == T::QIdent))
                first = prev(prev(first));
            return {first, e, identKind(e)};
        }
        default:
            return {};
        }
    }

    void rewriteConcatenation()
    {
        // inner chains first, so that "(a + 'x') + b" sees its inner concatenation
        std::vector<std::pair<int, int>> plusByDepth;
        // Records each '+' with its negated depth. The stable sort puts the deepest first and
        // keeps left-to-right order within a depth.
        int d = 0;
        for (int i = 0; i < size(); ++i) {
            if (!sig(i))
                continue;
            if (type(i) == T::LParen)
                ++d;
            else if (type(i) == T::RParen)
                --d;
            else if (op(i, "+"))
                plusByDepth.emplace_back(-d, i);
        }
        std::stable_sort(
            plusByDepth.begin(), plusByDepth.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        std::vector<bool> done(size_t(size()), false);
        // For each unprocessed '+', the code walks back to the first '+' of its chain, collects
        // the kinds of the chain's operands, and turns every '+' into '||' when the result is Str
        // or TextCol. So "'A' + col + 1", with kinds {Str, Unknown, Num}, gives Str and both
        // become '||', while "qty + 1" gives Unknown and is unchanged.
        for (const auto &[negDepth, plus] : plusByDepth) {
            if (done[size_t(plus)])
                continue;
            // walk back to the first '+' of the chain
            int first = plus;
            for (;;) {
                const Operand l = leftOperand(prev(first));
                if (!l.valid())
                    break;
                const int before = prev(l.start);
                // Extends backwards only when the '+' before has its own left operand, so a
                // leading unary plus does not join the chain.
                if (before >= 0 && op(before, "+") && leftOperand(prev(before)).valid())
                    first = before;
                else
                    break;
            }
            const Operand l = leftOperand(prev(first));
            if (!l.valid()) {
                done[size_t(plus)] = true; // unary
                continue;
            }
            std::vector<int> pluses;
            std::vector<Kind> kinds {l.kind};
            int p = first;
            bool broken = false;
            while (op(p, "+")) {
                const Operand r = rightOperand(next(p));
                if (!r.valid()) {
                    broken = true;
                    break;
                }
                pluses.push_back(p);
                kinds.push_back(r.kind);
                p = next(r.end);
            }
            for (int q : pluses)
                done[size_t(q)] = true;
            // Marks the '+' where the forward walk failed, so it is not processed again as the
            // start of a chain.
            if (broken)
                done[size_t(p)] = true;
            if (combine(kinds) == Kind::Str || combine(kinds) == Kind::TextCol) {
                for (int q : pluses)
                    t[size_t(q)].text = QStringLiteral("||");
            }
        }
    }

    // -------------------------------------------------------------- TOP n

    void rewriteTop()
    {
        for (int i = 0; i < size(); ++i) {
            if (!sig(i) || !word(i, "SELECT"))
                continue;
            int k = next(i);
            if (isWordIn(k, {"DISTINCT", "ALL"}))
                k = next(k);
            if (!word(k, "TOP"))
                continue;
            int v = next(k);
            int vEnd = v;
            QString value;
            // A parenthesised count is copied as text without its parentheses and trimmed, so TOP
            // (:n) gives ":n".
            if (type(v) == T::LParen) {
                vEnd = closeOf(v);
                for (int j = next(v); j < vEnd; ++j)
                    if (!t[size_t(j)].deleted)
                        value += t[size_t(j)].text;
                value = value.trimmed();
            } else if (type(v) == T::Number || type(v) == T::Param) {
                value = text(v);
            } else {
                unsupported(QStringLiteral("TOP"));
            }
            const int after = next(vEnd);
            if (word(after, "PERCENT"))
                unsupported(QStringLiteral("TOP ... PERCENT"));
            if (word(after, "WITH") && word(next(after), "TIES"))
                unsupported(QStringLiteral("TOP ... WITH TIES"));
            // end of this SELECT: a closing parenthesis of its level, ';' or the end
            int depth = 0, last = vEnd;
            int j = after;
            for (; j < size(); j = next(j)) {
                if (type(j) == T::LParen)
                    ++depth;
                else if (type(j) == T::RParen && --depth < 0)
                    break;
                else if (depth == 0 && type(j) == T::Semi)
                    break;
                else if (depth == 0 && isWordIn(j, {"UNION", "EXCEPT", "INTERSECT"}))
                    unsupported(QStringLiteral("TOP ... ") + text(j).toUpper());
                // last is the final significant token of this SELECT. LIMIT is appended to its
                // text so the clause stays ahead of a closing ')' or ';'.
                last = j;
            }
            erase(k, vEnd);
            t[size_t(last)].text += QStringLiteral(" LIMIT ") + value;
            // Resumes right after the count, so TOP inside nested subqueries is still visited by
            // the outer loop.
            i = vEnd;
        }
    }

private:
    // Shared lower-case set of text-column names that identKind consults.
    const QSet<QString> &m_text;
};

} // namespace

void StatementAdapter::setTextColumns(const QSet<QString> &names)
{
    // Replaces the previous set. program_name is always included, and names are lower-cased to
    // match the lookup in identKind.
    m_textColumns.clear();
    m_textColumns.insert(QStringLiteral("program_name"));
    for (const QString &n : names)
        m_textColumns.insert(n.toLower());
}

AdaptedStatement StatementAdapter::adapt(const QString &tsql) const
{
    // Procedure detection runs before checkUnsupported, which would otherwise reject a leading
    // EXEC. rewriteFunctions runs before rewriteConcatenation because callKind knows the renamed
    // functions. rewriteTop runs last because it writes LIMIT into an existing token's text, where
    // token-based passes cannot see it.
    Rewriter r(tokenize(tsql), m_textColumns);
    AdaptedStatement out;
    if (r.procedureText(out.call)) {
        // For a procedure call, sql stays empty and call carries the name and arguments.
        out.kind = AdaptedStatement::Kind::Procedure;
        return out;
    }
    r.checkUnsupported();
    r.stripSchemas();
    r.stripTableHints();
    r.rewriteFunctions();
    r.rewriteConcatenation();
    r.rewriteTop();
    out.sql = r.joined();
    return out;
}
