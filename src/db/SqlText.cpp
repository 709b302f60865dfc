#include "db/SqlText.h"

namespace SqlText {

static bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
static bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

std::vector<NamedParam> namedParams(const QString &sql)
{
    std::vector<NamedParam> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // Inside quotes a doubled closing character is an escape, so 'it''s' stays one literal. A
        // doubled ']' is not read that way: the first ']' ends the run.
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    if (i + 1 < n && sql[i + 1] == close && close != u']') {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps past the closing character. An unterminated run leaves i at n + 1, which ends
            // the outer loop.
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            i += 2;
            while (i + 1 < n && !(sql[i] == u'*' && sql[i + 1] == u'/'))
                ++i;
            // An unclosed block comment also pushes i past n, ending the scan.
            i += 2;
        } else if (c == u':' && i + 1 < n && isNameStart(sql[i + 1])
            && (i == 0 || (!isNameChar(sql[i - 1]) && sql[i - 1] != u':'))) {
            // The colon must not follow a name character or another colon, so "x::int" and "a:b"
            // yield nothing. In "id = :kod" the result is pos at ':', len 4, name "kod".
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            out.push_back({i, j - i, sql.mid(i + 1, j - i - 1)});
            i = j;
        } else {
            ++i;
        }
    }
    return out;
}

QString toPositional(const QString &sql, QStringList *names)
{
    const auto params = namedParams(sql);
    QString out;
    out.reserve(sql.size());
    qsizetype last = 0;
    for (const auto &p : params) {
        // Copies the text between the previous parameter and this one unchanged.
        out += QStringView(sql).mid(last, p.pos - last);
        out += u'?';
        last = p.pos + p.len;
        if (names)
            names->append(p.name);
    }
    out += QStringView(sql).mid(last);
    return out;
}

QString quoted(const QString &value)
{
    QString v = value;
    v.replace(u'\'', QStringLiteral("''"));
    return u'\'' + v + u'\'';
}

} // namespace SqlText
