/*
 * Converts between QString and Windows-1254 bytes, character by character. Bytes below 0x80 map to
 * the same code point, and higher bytes are looked up in kHighHalf. The reverse direction uses a
 * hash built once from that same table. Characters with no byte become "?", so text survives a
 * round trip only when every character is in the code page.
 */
#include "core/Cp1254.h"

#include <QHash>

namespace {

// Code points of the bytes 0x80..0xFF.
constexpr char16_t kHighHalf[128] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x008E,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x009E,
    0x0178,
    0x00A0,
    0x00A1,
    0x00A2,
    0x00A3,
    0x00A4,
    0x00A5,
    0x00A6,
    0x00A7,
    0x00A8,
    0x00A9,
    0x00AA,
    0x00AB,
    0x00AC,
    0x00AD,
    0x00AE,
    0x00AF,
    0x00B0,
    0x00B1,
    0x00B2,
    0x00B3,
    0x00B4,
    0x00B5,
    0x00B6,
    0x00B7,
    0x00B8,
    0x00B9,
    0x00BA,
    0x00BB,
    0x00BC,
    0x00BD,
    0x00BE,
    0x00BF,
    0x00C0,
    0x00C1,
    0x00C2,
    0x00C3,
    0x00C4,
    0x00C5,
    0x00C6,
    0x00C7,
    0x00C8,
    0x00C9,
    0x00CA,
    0x00CB,
    0x00CC,
    0x00CD,
    0x00CE,
    0x00CF,
    0x011E,
    0x00D1,
    0x00D2,
    0x00D3,
    0x00D4,
    0x00D5,
    0x00D6,
    0x00D7,
    0x00D8,
    0x00D9,
    0x00DA,
    0x00DB,
    0x00DC,
    0x0130,
    0x015E,
    0x00DF,
    0x00E0,
    0x00E1,
    0x00E2,
    0x00E3,
    0x00E4,
    0x00E5,
    0x00E6,
    0x00E7,
    0x00E8,
    0x00E9,
    0x00EA,
    0x00EB,
    0x00EC,
    0x00ED,
    0x00EE,
    0x00EF,
    0x011F,
    0x00F1,
    0x00F2,
    0x00F3,
    0x00F4,
    0x00F5,
    0x00F6,
    0x00F7,
    0x00F8,
    0x00F9,
    0x00FA,
    0x00FB,
    0x00FC,
    0x0131,
    0x015F,
    0x00FF,
};

const QHash<char16_t, char> &reverseTable()
{
    // The table is filled on first use from kHighHalf, mapping each code point to the byte 0x80 +
    // its index.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 128; ++i)
            t.insert(kHighHalf[i], char(0x80 + i));
        return t;
    }();
    return table;
}

} // namespace

QString FromCp1254(const QByteArray &bytes)
{
    QString out;
    // Each byte yields exactly one UTF-16 unit, so the output is sized up front and written
    // through a pointer.
    out.resize(bytes.size());
    QChar *d = out.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *d++ = QChar(b < 0x80 ? char16_t(b) : kHighHalf[b - 0x80]);
    }
    return out;
}

QByteArray ToCp1254(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    const auto &rev = reverseTable();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // A surrogate pair is one character beyond the code page and becomes a single "?". A lone
        // surrogate is not found in the table and also becomes "?".
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append('?'); // one character outside the code page
            ++i;
            continue;
        }
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        const auto it = rev.constFind(u);
        // Code points at 0x80 and above with no entry in the table become "?".
        out.append(it == rev.cend() ? '?' : it.value());
    }
    return out;
}
