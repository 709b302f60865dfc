/*
 * Implements the NOCASE_TR text order and the LIKE operator for SQLite by turning each code point
 * into a 32-bit key: equal keys are equal letters, the high bits order the letters and the low 8
 * bits hold an accent. compare, keysOf and Pattern all read keys through key(). ASCII keys come
 * from a table built at compile time, code points below 0x250 from a table built on first use, and
 * all others are computed on every call. registerOn installs the collation and the like, upper and
 * lower functions on one connection, so it must run on each connection before any statement that
 * names the collation is prepared.
 */
#include "server/Collation.h"

#include <QChar>
#include <QString>

#include <sqlite3.h>

#include <array>
#include <memory>
#include <string_view>

namespace Collation {

namespace {

// A key is primary weight << 8 | accent. Primary weights: code point x 2 for
// everything but letters; the 29 Turkish letters and q, w, x in the order of
// the Turkish alphabet (ç, ğ, ö, ş, ü right after c, g, o, s, u; ı and its
// capital I right after h, before i and its capital İ). The accent (0 none)
// is the combining mark of a letter such as â = a + U+0302, counted only when
// the letters are otherwise equal, so kâr < kaz and a < â < b.
constexpr uint32_t AccentBits = 8;
// This is the combining diacritical marks block. A mark's offset from FirstMark plus 1 becomes the
// accent byte, so U+0302 gives 3 and every mark fits in the 8 accent bits.
constexpr uint32_t FirstMark = 0x300, LastMark = 0x36F;

constexpr uint32_t primaryKey(uint32_t primary)
{
    return primary << AccentBits;
}

// Small ASCII letters fold onto capitals, and the weight is the code times 2, which leaves the odd
// weight after each letter free for a Turkish letter. Example: 'a' and 'A' both give 130 << 8.
// 'I', the capital of ı, takes 'H'*2+1, just after H. 'i' takes 'I'*2, a weight that İ shares.
constexpr uint32_t asciiKey(uint32_t c)
{
    if (c == 'I')
        return primaryKey('H' * 2 + 1);
    if (c == 'i')
        return primaryKey('I' * 2);
    if (c >= 'a' && c <= 'z')
        c -= 32;
    return primaryKey(c * 2);
}

// Handles ASCII first. The five Turkish letters ç ğ ö ş ü, in both cases, take the odd weight
// after their base letter, and ı and İ borrow the keys of ASCII 'I' and 'i'. Any other capital
// recurses on its small letter. A letter that decomposes into a base and a mark takes the base's
// key with the mark as its accent. Everything else is ordered by its code point.
uint32_t computeKey(uint32_t cp)
{
    if (cp < 0x80)
        return asciiKey(cp);
    switch (cp) {
    case 0xE7:
    case 0xC7: // ç Ç
        return primaryKey('C' * 2 + 1);
    case 0x11F:
    case 0x11E: // ğ Ğ
        return primaryKey('G' * 2 + 1);
    case 0xF6:
    case 0xD6: // ö Ö
        return primaryKey('O' * 2 + 1);
    case 0x15F:
    case 0x15E: // ş Ş
        return primaryKey('S' * 2 + 1);
    case 0xFC:
    case 0xDC: // ü Ü
        return primaryKey('U' * 2 + 1);
    case 0x131: // ı
        return asciiKey('I');
    case 0x130: // İ
        return asciiKey('i');
    default:
        break;
    }
    // a capital decomposes as its small letter does (Î, î = i + U+0302)
    const uint32_t lower = QChar::toLower(char32_t(cp));
    if (lower != cp)
        return computeKey(lower);
    // Only canonical decompositions of exactly two code points whose second one is a combining
    // mark count. Ligatures and compatibility forms fall through to code point order.
    if (QChar::decompositionTag(char32_t(cp)) == QChar::Canonical) {
        const QString d = QChar::decomposition(char32_t(cp));
        if (d.size() == 2 && d.at(1).unicode() >= FirstMark && d.at(1).unicode() <= LastMark) {
            // The shift pair clears any accent the base carries. Example: â becomes a + U+0302, so
            // the base is 130 << 8, the accent is 0x302 - 0x300 + 1 = 3, and the key is (130 << 8)
            // | 3. That sits between a (130 << 8) and b (132 << 8).
            const uint32_t base = computeKey(d.at(0).unicode()) >> AccentBits << AccentBits;
            return base | (d.at(1).unicode() - FirstMark + 1);
        }
    }
    // Even the largest code point, 0x10FFFF, times 2 and shifted by 8 still fits in 32 bits.
    return primaryKey(cp * 2);
}

// Keys of the code points that occur in practice, computed once.
constexpr uint32_t TableSize = 0x250; // up to the end of Latin Extended-B
const std::array<uint32_t, TableSize> &keyTable()
{
    // The lambda runs once, on first use. C++ makes the initialisation of a function-local static
    // thread-safe.
    static const std::array<uint32_t, TableSize> table = [] {
        std::array<uint32_t, TableSize> t {};
        for (uint32_t c = 0; c < TableSize; ++c)
            t[c] = computeKey(c);
        return t;
    }();
    return table;
}

constexpr std::array<uint32_t, 128> makeAsciiKeys()
{
    std::array<uint32_t, 128> t {};
    for (uint32_t c = 0; c < 128; ++c)
        t[c] = asciiKey(c);
    return t;
}
// Because this table is built at compile time, the ASCII fast paths in compare and keysOf never
// touch keyTable.
constexpr std::array<uint32_t, 128> AsciiKeys = makeAsciiKeys();

// Only U+0020 is dropped. Tabs and other spaces still count as characters.
inline int trimmedLength(const char *s, int len)
{
    while (len > 0 && s[len - 1] == ' ')
        --len;
    return len;
}

// Keys of a text, in a buffer reused by the thread.
const std::vector<uint32_t> &keysOf(const char *s, int len)
{
    // The returned reference stays valid only until the next keysOf call on the same thread.
    // matches and position use it at once.
    thread_local std::vector<uint32_t> buf;
    buf.clear();
    const auto *p = reinterpret_cast<const unsigned char *>(s);
    const auto *end = p + len;
    while (p < end) {
        if (*p < 0x80)
            buf.push_back(AsciiKeys[*p++]);
        else
            buf.push_back(key(nextCodePoint(p, end)));
    }
    return buf;
}

} // namespace

// Standard UTF-8 encoding: 1 byte below 0x80, 2 below 0x800, 3 below 0x10000, 4 otherwise.
// Example: ş, U+015F, gives 0xC5 0x9F.
void appendUtf8(std::string &out, uint32_t cp)
{
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

uint32_t key(uint32_t cp)
{
    return cp < TableSize ? keyTable()[cp] : computeKey(cp);
}

// Drops trailing blanks, then walks both texts one code point at a time. The first difference in
// primary weight decides. An accent-only difference is remembered and returned only when the
// shared length matches throughout and neither text is longer. Example: "abc  " against "ABC"
// gives 0, and "kâr" against "kaz" gives -1, because r < z outweighs a < â.
int compare(const char *a, int alen, const char *b, int blen)
{
    alen = trimmedLength(a, alen);
    blen = trimmedLength(b, blen);
    const auto *pa = reinterpret_cast<const unsigned char *>(a);
    const auto *pb = reinterpret_cast<const unsigned char *>(b);
    const auto *ea = pa + alen;
    const auto *eb = pb + blen;
    int accent = 0; // the first accent difference, if the letters are all equal
    while (pa < ea && pb < eb) {
        uint32_t ka, kb;
        // When both bytes are ASCII, each side costs one table lookup and no UTF-8 decoding.
        if (*pa < 0x80 && *pb < 0x80) {
            ka = AsciiKeys[*pa++];
            kb = AsciiKeys[*pb++];
        } else {
            ka = *pa < 0x80 ? AsciiKeys[*pa++] : key(nextCodePoint(pa, ea));
            kb = *pb < 0x80 ? AsciiKeys[*pb++] : key(nextCodePoint(pb, eb));
        }
        if (ka == kb)
            continue;
        if ((ka >> AccentBits) != (kb >> AccentBits))
            return ka < kb ? -1 : 1;
        if (accent == 0)
            accent = ka < kb ? -1 : 1;
    }
    // A text that still has code points after the other one has ended sorts after it: "ab" > "a".
    if (pa < ea)
        return 1;
    if (pb < eb)
        return -1;
    return accent;
}

std::string upper(const char *s, int len)
{
    std::string out;
    out.reserve(size_t(len));
    const auto *p = reinterpret_cast<const unsigned char *>(s);
    const auto *end = p + len;
    while (p < end) {
        if (*p < 0x80) {
            const char c = char(*p++);
            out.push_back(c >= 'a' && c <= 'z' ? char(c - 32) : c);
            continue;
        }
        const uint32_t cp = nextCodePoint(p, end);
        appendUtf8(out, cp == 0x131 ? uint32_t('I') : uint32_t(QChar::toUpper(char32_t(cp))));
    }
    return out;
}

// Mirrors upper: A–Z become a–z, İ becomes i explicitly, and the rest goes through Qt's mapping.
std::string lower(const char *s, int len)
{
    std::string out;
    out.reserve(size_t(len));
    const auto *p = reinterpret_cast<const unsigned char *>(s);
    const auto *end = p + len;
    while (p < end) {
        if (*p < 0x80) {
            const char c = char(*p++);
            out.push_back(c >= 'A' && c <= 'Z' ? char(c + 32) : c);
            continue;
        }
        const uint32_t cp = nextCodePoint(p, end);
        appendUtf8(out, cp == 0x130 ? uint32_t('i') : uint32_t(QChar::toLower(char32_t(cp))));
    }
    return out;
}

// ---------------------------------------------------------------- patterns

Pattern::Pattern(const char *pattern, int len, uint32_t escape, bool trimTrailingBlanks)
    : m_source(pattern, size_t(len))
    , m_escape(escape)
    , m_trim(trimTrailingBlanks)
{
    // The whole pattern is decoded first, so the escape and bracket handling can look ahead by
    // code points rather than bytes.
    std::vector<uint32_t> cps;
    {
        const auto *p = reinterpret_cast<const unsigned char *>(pattern);
        const auto *end = p + len;
        while (p < end)
            cps.push_back(nextCodePoint(p, end));
    }
    const size_t n = cps.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = cps[i];
        // An escape character in last position has nothing to escape. It falls through to the
        // branches below and is treated as itself.
        if (escape != 0 && c == escape && i + 1 < n) {
            m_elems.push_back({Literal, key(cps[++i]), 0});
        } else if (c == '%') {
            // Runs of % collapse into a single AnyRun, so "a%%b" compiles exactly like "a%b".
            if (m_elems.empty() || m_elems.back().kind != AnyRun)
                m_elems.push_back({AnyRun, 0, 0});
        } else if (c == '_') {
            m_elems.push_back({AnyOne, 0, 0});
        } else if (c == '[') {
            // find the closing bracket; without one the '[' is a plain character
            size_t j = i + 1;
            // "[^" negates the class. A ']' right after "[" or "[^" is taken as a member, because
            // the search requires close > j. Example: "[]a]" holds ']' and 'a'.
            const bool negated = j < n && cps[j] == '^';
            if (negated)
                ++j;
            size_t close = j;
            while (close < n && !(cps[close] == ']' && close > j))
                ++close;
            if (close >= n) {
                m_elems.push_back({Literal, key('['), 0});
                continue;
            }
            const auto first = uint32_t(m_ranges.size());
            for (size_t k = j; k < close; ++k) {
                uint32_t lo = key(cps[k]);
                uint32_t hi = lo;
                // "a-f" becomes one range of keys, so ranges follow the Turkish order: [c-d] holds
                // ç. A '-' with no code point after it inside the brackets is a plain member.
                // Example: "[a-]" holds 'a' and '-'.
                if (k + 2 < close && cps[k + 1] == '-') {
                    hi = key(cps[k + 2]);
                    k += 2;
                }
                m_ranges.push_back({lo, hi});
            }
            // For a class, value is the index of its first range in m_ranges and count is how many
            // ranges follow.
            m_elems.push_back({negated ? NotClass : Class, first, uint32_t(m_ranges.size()) - first});
            i = close;
        } else {
            m_elems.push_back({Literal, key(c), 0});
        }
    }
    // Trailing blank literals are dropped from the pattern, so a pattern "abc  " matches the text
    // "abc" once the text's own trailing blanks are trimmed.
    if (m_trim) {
        while (!m_elems.empty() && m_elems.back().kind == Literal && m_elems.back().value == key(' '))
            m_elems.pop_back();
    }
}

// AnyRun never matches a single key on its own; matchFrom deals with it before calling this.
bool Pattern::matchOne(const Elem &e, uint32_t k) const
{
    switch (e.kind) {
    case Literal:
        return e.value == k;
    case AnyOne:
        return true;
    case Class:
    case NotClass: {
        bool in = false;
        for (uint32_t r = e.value; r < e.value + e.count; ++r) {
            if (k >= m_ranges[r].lo && k <= m_ranges[r].hi) {
                in = true;
                break;
            }
        }
        return e.kind == Class ? in : !in;
    }
    case AnyRun:
        break;
    }
    return false;
}

// Matches with one backtrack point. On a %, it records the element after it and the current text
// position. On a mismatch it returns there and lets the % swallow one more key. Only the latest %
// is kept, because the rest of the text must match to its end. Example: "a%c" against "abbc"
// retries at b, then b, then matches c.
bool Pattern::matchFrom(size_t first, const uint32_t *t, size_t n) const
{
    const size_t m = m_elems.size();
    size_t p = first, i = 0;
    size_t starP = SIZE_MAX, starI = 0;
    while (i < n) {
        if (p < m && m_elems[p].kind == AnyRun) {
            starP = ++p;
            starI = i;
            continue;
        }
        if (p < m && matchOne(m_elems[p], t[i])) {
            ++p;
            ++i;
            continue;
        }
        if (starP != SIZE_MAX) {
            p = starP;
            i = ++starI;
            continue;
        }
        return false;
    }
    // Once the text is used up, the only elements left may be %, so "ab%" matches "ab".
    while (p < m && m_elems[p].kind == AnyRun)
        ++p;
    return p == m;
}

bool Pattern::matches(const char *text, int len) const
{
    if (m_trim)
        len = trimmedLength(text, len);
    const auto &t = keysOf(text, len);
    return matchFrom(0, t.data(), t.size());
}

// The text is not trimmed here, and an empty pattern gives 0.
int Pattern::position(const char *text, int len) const
{
    if (m_elems.empty())
        return 0;
    const auto &t = keysOf(text, len);
    // Without a leading %, the match is anchored at the first code point, so the result can only
    // be 1 or 0.
    if (m_elems.front().kind != AnyRun)
        return matchFrom(0, t.data(), t.size()) ? 1 : 0;
    size_t k = 0;
    while (k < m_elems.size() && m_elems[k].kind == AnyRun)
        ++k;
    // Tries every start, including the empty tail. Example: "%bc%" on "abcd" compiles to b, c, %
    // after k = 1; s = 1 matches, so the result is 2.
    for (size_t s = 0; s <= t.size(); ++s) {
        if (matchFrom(k, t.data() + s, t.size() - s))
            return int(s) + 1;
    }
    return 0;
}

// ---------------------------------------------------------------- SQLite glue

namespace {

int collate(void *, int alen, const void *a, int blen, const void *b)
{
    return compare(static_cast<const char *>(a), alen, static_cast<const char *>(b), blen);
}

void deletePattern(void *p)
{
    delete static_cast<Pattern *>(p);
}

void likeFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // like(pattern, text [, escape]) implements "text LIKE pattern [ESCAPE escape]"
    for (int i = 0; i < argc; ++i) {
        // Returning without setting a result makes SQLite return NULL.
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return; // NULL result
    }
    uint32_t esc = 0;
    if (argc == 3) {
        const auto *e = sqlite3_value_text(argv[2]);
        const int elen = sqlite3_value_bytes(argv[2]);
        const auto *end = e + elen;
        const auto *p = e;
        if (elen > 0)
            esc = nextCodePoint(p, end);
        // The escape must be exactly one code point. Both an empty string and trailing bytes are
        // rejected.
        if (elen == 0 || p != end) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    try {
        const char *pat = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        const int plen = sqlite3_value_bytes(argv[0]);
        const char *txt = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
        const int tlen = sqlite3_value_bytes(argv[1]);
        // Auxdata on argument 0 keeps the compiled pattern across rows while the pattern argument
        // stays constant. Comparing the source and the escape prevents reusing it for a different
        // pattern.
        const auto *cached = static_cast<const Pattern *>(sqlite3_get_auxdata(ctx, 0));
        std::unique_ptr<Pattern> fresh;
        if (!cached || cached->escape() != esc
            || std::string_view(cached->source()) != std::string_view(pat, size_t(plen))) {
            fresh = std::make_unique<Pattern>(pat, plen, esc);
            cached = fresh.get();
        }
        // The result is computed before ownership passes to SQLite, since sqlite3_set_auxdata may
        // destroy the object at once. From then on deletePattern frees it.
        sqlite3_result_int(ctx, cached->matches(txt, tlen) ? 1 : 0);
        if (fresh)
            sqlite3_set_auxdata(ctx, 0, fresh.release(), deletePattern);
    } catch (const std::exception &e) {
        // Exceptions must not cross SQLite's C frames, so they are reported as an SQL error
        // instead.
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void caseFn(sqlite3_context *ctx, sqlite3_value *v, bool toUpper)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return;
    try {
        const char *s = reinterpret_cast<const char *>(sqlite3_value_text(v));
        const int len = sqlite3_value_bytes(v);
        const std::string r = toUpper ? upper(s, len) : lower(s, len);
        // SQLITE_TRANSIENT makes SQLite copy the text before r goes out of scope.
        sqlite3_result_text(ctx, r.data(), int(r.size()), SQLITE_TRANSIENT);
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void upperFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    caseFn(ctx, argv[0], true);
}
void lowerFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    caseFn(ctx, argv[0], false);
}

} // namespace

// Replaces SQLite's built-in like, upper and lower on this connection only. SQLITE_DETERMINISTIC
// allows them in index expressions and CHECK constraints.
void registerOn(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // SQLite passes the collation callback byte lengths of text that is not null-terminated, and
    // compare works on those lengths.
    sqlite3_create_collation_v2(db, Name, SQLITE_UTF8, nullptr, collate, nullptr);
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "upper", 1, flags, nullptr, upperFn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "lower", 1, flags, nullptr, lowerFn, nullptr, nullptr, nullptr);
}

} // namespace Collation
