/*
 * Holds an INI file as its list of text lines, so edits change only the lines they touch and the
 * rest is written back as read. load decodes each line on its own and records damage. Lookups find
 * the first header that matches ignoring case, then scan keys up to the next header. setValue and
 * remove edit m_lines in place. save refuses to write when load found damage, and otherwise writes
 * every line as UTF-8 with the line ending that was loaded.
 */
#include "core/IniFile.h"

#include "core/Cp1254.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

bool isHeader(const QString &trimmed)
{
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

bool isComment(const QString &trimmed)
{
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// Blank lines, comments, [section] headers and key=value lines; anything
// else (a cut-off header, text without '=', control characters) means damage.
bool parses(const QString &line)
{
    // Control characters other than tab, such as NUL bytes left by a cut-off write, mark the line
    // as damaged.
    for (const QChar c : line)
        if (c.unicode() < 0x20 && c != u'\t')
            return false;
    const QString t = line.trimmed();
    return t.isEmpty() || isComment(t) || isHeader(t) || t.contains(QLatin1Char('='));
}

QString unquoted(const QString &v)
{
    // Only a matching pair is dropped: "'abc'" gives abc, while "\"abc'" and a lone quote stay as
    // they are.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

bool IniFile::load(const QString &path)
{
    m_lines.clear();
    m_crlf = false;
    m_damage.clear();
    const QFileInfo fi(path);
    // An absent file leaves everything empty and counts as success, so a later save creates it.
    if (!fi.exists())
        return true;
    QFile f(path);
    if (fi.isDir() || !f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    // The BOM is removed so it does not stick to the first header or key. save writes none.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // A single CRLF anywhere makes save end every line with CRLF.
    m_crlf = bytes.contains("\r\n");

    // Line by line: a line that is valid UTF-8 is UTF-8, any other one is
    // Windows-1254. A file with both kinds of lines was damaged by an editor
    // or a copy; it is read, but never written back.
    int firstUtf8 = -1;
    int firstCp1254 = -1;
    int firstBroken = -1;
    const QList<QByteArray> raw = bytes.split('\n');
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QByteArray line = raw.at(i);
        // Every '\r' in the line is removed, not only the last one.
        line.removeIf([](char c) { return c == '\r'; });
        // A fresh stateless decoder for each line keeps one broken line from affecting the next.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(line);
        if (utf8.hasError()) {
            text = FromCp1254(line);
            if (firstCp1254 < 0)
                firstCp1254 = int(i);
        } else if (firstUtf8 < 0 && std::any_of(line.cbegin(), line.cend(), [](char c) { return c & 0x80; })) {
            firstUtf8 = int(i);
        }
        if (firstBroken < 0 && !parses(text))
            firstBroken = int(i);
        m_lines << text;
    }
    // A final '\n' leaves an empty last piece. Dropping it stops save from adding a blank line,
    // and an empty file ends with no lines.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();

    // Mixed encodings take precedence over a broken line. The numbers shown count lines from 1.
    if (firstUtf8 >= 0 && firstCp1254 >= 0)
        m_damage = QStringLiteral("%1. satır UTF-8 değil, %2. satır UTF-8").arg(firstCp1254 + 1).arg(firstUtf8 + 1);
    else if (firstBroken >= 0)
        m_damage = QStringLiteral("%1. satır bir ayar satırı değil").arg(firstBroken + 1);
    return true;
}

bool IniFile::save(const QString &path, QString *error) const
{
    const QFileInfo fi(path);
    const QString shown = QDir::toNativeSeparators(fi.absoluteFilePath());
    // A damaged file stays untouched even when values were changed in memory.
    if (!m_damage.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 bozuk (%2); dosyaya yazılmadı.").arg(shown, m_damage);
        return false;
    }
    const auto failed = [&] {
        if (error)
            *error = QStringLiteral("%1 dosyasına yazılamadı.").arg(shown);
        return false;
    };
    if (!QDir().mkpath(fi.absolutePath()))
        return failed();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return failed();
    const QString eol = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString &line : m_lines)
        text += line + eol;
    f.write(text.toUtf8());
    // QSaveFile replaces the target only if commit succeeds, and a failed write makes commit fail,
    // so a half-written file never replaces the old one.
    return f.commit() || failed();
}

int IniFile::findSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString t = m_lines.at(i).trimmed();
        // Spaces inside the brackets are ignored, so "[ Genel ]" matches "genel". With duplicate
        // sections the first one wins.
        if (isHeader(t) && t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int header) const
{
    int i = header + 1;
    while (i < m_lines.size() && !isHeader(m_lines.at(i).trimmed()))
        ++i;
    return i;
}

int IniFile::findKey(int header, const QString &key) const
{
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const QString &line = m_lines.at(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Comment lines are skipped even when they contain '='. The first matching key wins.
        if (eq < 0 || isComment(line.trimmed()))
            continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    const int h = findSection(section);
    return h >= 0 && findKey(h, key) >= 0;
}

QString IniFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int h = findSection(section);
    const int k = h >= 0 ? findKey(h, key) : -1;
    if (k < 0)
        return defaultValue;
    const QString &line = m_lines.at(k);
    // Only the first '=' splits the line, so values may contain '='.
    return unquoted(line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed());
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    // Line breaks would split the entry; they never belong in a value.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString line = key + QLatin1Char('=') + v;
    int h = findSection(section);
    if (h < 0) {
        // A new section gets a blank line before it unless the file is empty or already ends
        // blank. It goes at the end of the file.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << QLatin1Char('[') + section + QLatin1Char(']') << line;
        return;
    }
    const int k = findKey(h, key);
    if (k >= 0) {
        // The whole line is rewritten, so the key takes the caller's spelling and the old spacing
        // is lost.
        m_lines[k] = line;
        return;
    }
    int at = sectionEnd(h);
    while (at > h + 1 && m_lines.at(at - 1).trimmed().isEmpty())
        --at; // keep the blank line that separates sections after the new key
    m_lines.insert(at, line);
}

void IniFile::remove(const QString &section, const QString &key)
{
    const int h = findSection(section);
    const int k = h >= 0 ? findKey(h, key) : -1;
    // Only the first matching line goes; an absent section or key changes nothing.
    if (k >= 0)
        m_lines.removeAt(k);
}
