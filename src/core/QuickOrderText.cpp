/*
 * Turns pasted or imported order text into order items. QuickOrderFileText decodes file bytes, and
 * QuickOrderRowsText turns spreadsheet rows into tab-separated lines. ParseQuickOrder refuses
 * texts with too many lines, splits the rest into lines and drops trailing remarks. It then lets
 * readLine pick the separator and decide which field is the code and which the quantity,
 * optionally skipping a header line. Quantities are checked with ParseQuickOrderNumber, and lines
 * whose QuickOrderCodeKey matches an earlier item are merged into it. Unreadable lines become
 * problems with a reason instead of stopping the parse.
 */
#include "core/QuickOrderText.h"

#include "core/Cp1254.h"
#include "core/TextHelpers.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>

#include <cmath>

namespace {

// Splits one CSV line on sep, honouring double quotes ("a;b" and "" inside).
QStringList splitQuoted(const QString &line, QChar sep)
{
    // A quote opens only at the start of a blank field: with ';', "\"a;b\";2" gives ["a;b", "2"],
    // while x"y keeps its quote. Text after a closing quote is appended, and an unclosed quote
    // runs to the end of the line.
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < line.size() && line[i + 1] == u'"') {
                    cur += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cur += c;
            }
        } else if (c == u'"' && cur.trimmed().isEmpty()) {
            cur.clear();
            quoted = true;
        } else if (c == sep) {
            out << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur.trimmed();
    return out;
}

bool isNumber(const QString &s)
{
    double v = 0;
    return ParseQuickOrderNumber(s, &v);
}

// Words of a header row, in Turkish and English.
bool looksLikeHeader(const QStringList &fields)
{
    static const QStringList words = {QStringLiteral("KOD"), QStringLiteral("STOK"), QStringLiteral("MİKTAR"),
        QStringLiteral("MIKTAR"), QStringLiteral("ADET"), QStringLiteral("PARÇA"), QStringLiteral("PARCA"),
        QStringLiteral("ÜRÜN"), QStringLiteral("URUN"), QStringLiteral("OEM"), QStringLiteral("CODE"),
        QStringLiteral("PART"), QStringLiteral("QTY"), QStringLiteral("QUANTITY"), QStringLiteral("ITEM"),
        QStringLiteral("SKU")};
    // The check stops at the first numeric field, so ["Stok Kodu", "Miktar"] counts as a header
    // but ["KOD", "5"] does not. Matching is by substring after TurkishUpper, which turns "miktar"
    // into "MİKTAR", so both spellings are listed.
    bool word = false;
    for (const QString &f : fields) {
        if (isNumber(f))
            return false;
        const QString u = TurkishUpper(f);
        for (const QString &w : words)
            if (u.contains(w))
                word = true;
    }
    return word;
}

struct Fields
{
    QString code;
    QString quantity; // empty: none given
    QString problem;
};

// The code and quantity of one line.
Fields readLine(const QString &line)
{
    QStringList parts;
    // A tab takes precedence over a semicolon, and a semicolon over a comma. Blanks split only
    // when none of these separates.
    bool separated = true; // by a tab, semicolon or comma, not by blanks
    if (line.contains(u'\t'))
        parts = splitQuoted(line, u'\t');
    else if (line.contains(u';'))
        parts = splitQuoted(line, u';');
    else {
        // A comma between two digits is a decimal comma ("ABC 2,5"); any
        // other comma separates ("ABC, 2", "\"ABC\",\"2\"").
        bool separatorComma = false;
        // For example, "ABC, 2" holds a separating comma, while "ABC 2,5" does not.
        for (qsizetype i = 0; i < line.size(); ++i)
            if (line[i] == u',' && !(i > 0 && i + 1 < line.size() && line[i - 1].isDigit() && line[i + 1].isDigit()))
                separatorComma = true;
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const QStringList words = line.trimmed().split(blanks, Qt::SkipEmptyParts);
        // A single word containing a comma is split on it anyway. For example, "A1,2" gives code
        // "A1" and quantity "2".
        if (separatorComma || (words.size() == 1 && line.contains(u',')))
            parts = splitQuoted(line, u',');
        else {
            parts = words;
            separated = false;
        }
    }
    // This is decided before empty fields are removed. So ";5" gives ["", "5"], then ["5"], which
    // is read as a quantity without a code and later reported as "Ürün kodu yok.".
    const bool severalFields = separated && parts.size() >= 2;
    parts.removeAll(QString());
    Fields f;
    if (parts.isEmpty())
        return f;
    if (parts.size() == 1) {
        if (severalFields && isNumber(parts.first()))
            f.quantity = parts.first(); // a quantity without its code
        else
            f.code = parts.first();
        return f;
    }
    const bool lastNumber = isNumber(parts.last());
    const bool firstNumber = isNumber(parts.first());
    // The last field wins over the first. "0 986 452 041 2" gives quantity 2 and code "0 986 452
    // 041", "5 ABC" gives quantity 5, and "5 7" gives code "5" with quantity 7.
    if (lastNumber) {
        // "CODE QTY", also when the code itself is digits ("0 986 452 041 2")
        f.quantity = parts.takeLast();
        f.code = parts.join(u' ');
    } else if (firstNumber) {
        f.quantity = parts.takeFirst();
        f.code = parts.join(u' ');
    } else if (separated && parts.size() == 2) {
        f.code = parts.first();
        f.quantity = parts.last();
        f.problem = QStringLiteral("Miktar sayı değil: %1").arg(parts.last());
    } else {
        f.code = parts.join(u' ');
    }
    return f;
}

} // namespace

bool ParseQuickOrderNumber(const QString &text, double *value)
{
    QString s = text.trimmed();
    // Longer texts are refused outright. A leading sign is stripped, and a minus negates the
    // result.
    if (s.isEmpty() || s.size() > 24)
        return false;
    bool negative = false;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s.startsWith(u'-');
        s = s.mid(1);
    }
    static const QRegularExpression shape(QStringLiteral("^[0-9][0-9.,]*$"));
    if (!shape.match(s).hasMatch() || s.endsWith(u'.') || s.endsWith(u','))
        return false;
    const qsizetype dot = s.lastIndexOf(u'.');
    const qsizetype comma = s.lastIndexOf(u',');
    QString plain;
    // For example, "1.250,5" takes ',' as the decimal mark, checks "1.250" as thousands groups and
    // yields "1250.5". "1,250.5" gives the same, and a repeated decimal mark such as "1.2.3,4" is
    // refused.
    if (dot >= 0 && comma >= 0) {
        // The later of the two is the decimal mark; the other groups thousands.
        const QChar decimal = dot > comma ? u'.' : u',';
        const QChar group = dot > comma ? u',' : u'.';
        const qsizetype at = s.lastIndexOf(decimal);
        if (s.count(decimal) != 1)
            return false;
        const QString whole = s.left(at);
        static const QRegularExpression grouped(QStringLiteral("^[0-9]{1,3}([.,][0-9]{3})*$"));
        if (!grouped.match(whole).hasMatch() || whole.contains(decimal))
            return false;
        plain = QString(whole).remove(group) + u'.' + s.mid(at + 1);
    } else if (comma >= 0) {
        if (s.count(u',') != 1)
            return false;
        // A single comma is decimal, so "2,5" gives 2.5, while "1,2,3" is refused.
        plain = QString(s).replace(u',', u'.');
    } else if (dot >= 0) {
        // Dots in groups of three are thousands, so "1.250" gives 1250, while "1.25" has one dot
        // and gives 1.25. "1.2.3" matches neither and is refused.
        static const QRegularExpression thousands(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})+$"));
        if (thousands.match(s).hasMatch())
            plain = QString(s).remove(u'.');
        else if (s.count(u'.') == 1)
            plain = s;
        else
            return false;
    } else {
        plain = s;
    }
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = negative ? -v : v;
    return true;
}

QString QuickOrderCodeKey(const QString &code)
{
    QString key = TurkishUpper(code);
    // For example, "abc-12.3/x" and "ABC 123 X" both give "ABC123X", so they merge.
    key.removeIf([](QChar c) { return c.isSpace() || c == u'-' || c == u'.' || c == u'/' || c == u'_'; });
    return key;
}

QuickOrderList ParseQuickOrder(const QString &text)
{
    QuickOrderList out;
    static const QRegularExpression eol(QStringLiteral("\\r\\n|\\n|\\r"));
    // Splits on any of CRLF, LF or CR, so mixed line ends still give one entry a line.
    const QStringList lines = text.split(eol);
    int filled = 0;
    for (const QString &l : lines)
        if (!l.trimmed().isEmpty())
            ++filled;
    // Only non-blank lines count, and the limit is checked before the header test, so a header
    // line also counts.
    if (filled > kQuickOrderMaxLines) {
        out.refused =
            QStringLiteral("Listede %1 satır var; en fazla %2 satır okunabilir.").arg(filled).arg(kQuickOrderMaxLines);
        return out;
    }

    QHash<QString, qsizetype> byKey;
    bool first = true;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        const int no = i + 1;
        // "\t# ..." closes a line with a remark (the refused lines given back)
        if (const qsizetype remark = line.indexOf(QStringLiteral("\t#")); remark >= 0)
            line.truncate(remark);
        if (line.trimmed().isEmpty())
            continue;
        const Fields f = readLine(line);
        // Only the first non-blank line is tested, and only its code and any quantity are looked
        // at. A skipped header records its 1-based number.
        if (first) {
            first = false;
            QStringList cells = {f.code};
            if (!f.quantity.isEmpty())
                cells << f.quantity;
            if (looksLikeHeader(cells)) {
                out.headerLine = no;
                continue;
            }
        }
        // A problem keeps the line as it stood after its remark was removed, trimmed.
        auto problem = [&](const QString &reason) { out.problems.push_back({no, line.trimmed(), reason}); };
        if (f.code.isEmpty()) {
            problem(QStringLiteral("Ürün kodu yok."));
            continue;
        }
        if (!f.problem.isEmpty()) {
            problem(f.problem);
            continue;
        }
        // A line with only a code orders 1, and quantityGiven records that no quantity was typed.
        double quantity = 1;
        const bool given = !f.quantity.isEmpty();
        if (given && !ParseQuickOrderNumber(f.quantity, &quantity)) {
            problem(QStringLiteral("Miktar sayı değil: %1").arg(f.quantity));
            continue;
        }
        // This also catches negative or zero quantities such as "-2" or "0", which
        // ParseQuickOrderNumber accepts.
        if (quantity <= 0) {
            problem(QStringLiteral("Miktar sıfırdan büyük olmalı: %1").arg(f.quantity));
            continue;
        }
        const QString key = QuickOrderCodeKey(f.code);
        // A code made only of removed characters, such as "--", has an empty key and is reported
        // like a missing code.
        if (key.isEmpty()) {
            problem(QStringLiteral("Ürün kodu yok."));
            continue;
        }
        const auto found = byKey.constFind(key);
        if (found != byKey.cend()) {
            QuickOrderItem &item = out.items[*found];
            item.quantity += quantity;
            item.quantityGiven = item.quantityGiven || given;
            item.mergedLines << no;
            continue;
        }
        // The index is stored before the push, so it equals the new item's position in items.
        byKey.insert(key, out.items.size());
        out.items.push_back({no, f.code, quantity, given, {}});
    }
    return out;
}

QString QuickOrderFileText(const QByteArray &bytes, QString *error)
{
    const QString notText = QStringLiteral("Dosya bir metin (CSV) dosyası değil.");
    // A UTF-16 byte order mark picks the byte order, and the 2-byte mark is skipped. A decoding
    // error or a NUL character means the file is not text. error must point to a string whenever
    // the bytes may be refused.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        auto decode =
            QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        QString s = decode(bytes.mid(2));
        if (decode.hasError() || s.contains(QChar(0))) {
            *error = notText;
            return {};
        }
        return s;
    }
    // A NUL or many control bytes: a binary file.
    qsizetype control = 0;
    // Any NUL byte means a binary file.
    for (char c : bytes) {
        const uchar u = uchar(c);
        if (u == 0) {
            *error = notText;
            return {};
        }
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f')
            ++control;
    }
    // More than 1% control bytes means a binary file. With 1000 bytes, 11 control bytes give 1100
    // > 1000 and are refused, while 10 give exactly 1000 and pass.
    if (control > 0 && control * 100 > bytes.size()) {
        *error = notText;
        return {};
    }
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.mid(3);
    auto utf8 = QStringDecoder(QStringConverter::Utf8);
    QString s = utf8(body);
    // Text that is not valid UTF-8 is decoded whole, as the Turkish Windows code page.
    if (!utf8.hasError())
        return s;
    return FromCp1254(body);
}

QString QuickOrderRowsText(const QList<QStringList> &rows)
{
    QStringList lines;
    for (const QStringList &r : rows) {
        QStringList cells;
        for (const QString &c : r) {
            QString cell = c;
            // Tabs and line breaks inside a cell become spaces, so each row stays one line whose
            // cells ParseQuickOrder splits on tabs.
            cell.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
            cells << cell.trimmed();
        }
        // Trailing empty cells are dropped, so ["ABC", "5", ""] becomes "ABC\t5". An all-empty row
        // becomes a blank line, which the parser skips.
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n');
}
