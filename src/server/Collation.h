#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

// Text comparison of the embedded server, as the distributor's SQL Server
// collation Turkish_CI_AS does it: the Turkish alphabet (a b c ç d e f g ğ h
// ı i j ... s ş t u ü v y z), case-insensitive with the Turkish pairs i/İ and
// ı/I (two letters), accent-sensitive (â is a with an accent: a < â < b, and
// kâr < kaz because accents count only between otherwise equal texts),
// trailing blanks ignored. Registered on every connection as the collation
// "NOCASE_TR" and as the LIKE operator (with SQL Server's [...] character
// classes, ranges in that order).
namespace Collation {

inline constexpr const char *Name = "NOCASE_TR";

// Next code point of UTF-8 text; an invalid byte reads as itself.
inline uint32_t nextCodePoint(const unsigned char *&p, const unsigned char *end)
{
    const uint32_t c = *p++;
    if (c < 0x80)
        return c;
    int extra;
    uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return c;
    }
    if (end - p < extra)
        return c;
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return c;
    }
    for (int i = 0; i < extra; ++i)
        cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}

void appendUtf8(std::string &out, uint32_t cp);

// Collation key of a code point: equal keys are equal letters (case aside),
// and keys order as the letters do.
uint32_t key(uint32_t cp);

// <0, 0, >0 like memcmp; trailing blanks are ignored.
int compare(const char *a, int alen, const char *b, int blen);

// Upper/lower case of UTF-8 text with Turkish letters; ASCII stays ASCII
// ("gif" -> "GIF"), so file extensions and codes keep their spelling.
std::string upper(const char *s, int len);
std::string lower(const char *s, int len);

// A compiled LIKE / PATINDEX pattern: '%', '_', [abc], [a-f], [^x], an escape character.
class Pattern
{
public:
    explicit Pattern(const char *pattern, int len, uint32_t escape = 0, bool trimTrailingBlanks = true);
    // Whole-text match; trailing blanks of the text are ignored when the
    // pattern was built with trimTrailingBlanks.
    bool matches(const char *text, int len) const;
    // 1-based code-point position of the first match (PATINDEX), 0 when none.
    int position(const char *text, int len) const;

    const std::string &source() const { return m_source; }
    uint32_t escape() const { return m_escape; }

private:
    enum Kind : uint8_t { Literal, AnyOne, AnyRun, Class, NotClass };
    struct Elem
    {
        Kind kind;
        uint32_t value; // key of a literal, or index of the first range
        uint32_t count; // ranges of a class
    };
    struct Range
    {
        uint32_t lo, hi; // keys
    };

    bool matchOne(const Elem &e, uint32_t k) const;
    bool matchFrom(size_t firstElem, const uint32_t *t, size_t n) const;

    std::string m_source;
    uint32_t m_escape;
    bool m_trim;
    std::vector<Elem> m_elems;
    std::vector<Range> m_ranges;
};

// Registers NOCASE_TR, like() with two and three arguments, upper() and lower().
void registerOn(sqlite3 *db);

} // namespace Collation
