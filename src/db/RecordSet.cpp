/*
 * Implements the column store behind RecordSet. Backends call setColumns, then add a row's values
 * cell by cell and call endRow, and readers fetch cells by row and column with type conversion.
 * Each column keeps one 8-byte slot per row in Chunks<uint64_t>, plus a type byte per row in
 * Chunks<uint8_t> once its cells stop sharing one type. Texts over 7 bytes go to the Arena, and
 * those of BigText bytes or more go to separate QByteArrays. Full 64 KiB blocks come from one
 * process-wide BlockPool guarded by a mutex, smaller first blocks from malloc, and a block's size
 * alone decides where it is returned.
 */
#include "db/RecordSet.h"

#include "db/DbError.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// Chunk blocks and arena blocks share this size. It keeps an in-block arena offset within the low
// 16 bits of a position, and it makes one Chunks<uint64_t> block hold 8192 slots (Shift 13).
constexpr size_t BlockSize = 64 * 1024;
// Texts of this length or more go to Arena::storeBig. Anything shorter always fits one arena
// block, since 16 KiB is below BlockSize.
constexpr uint32_t BigText = 16 * 1024; // longer texts are kept apart from the arena

// Storage blocks of every result, carved out of 2 MiB slabs. Blocks of a
// destroyed result wait here for the next one, up to KeepBytes: a search
// result of 100 000 rows then reuses pages that are already mapped instead of
// faulting in fresh ones. On Linux a slab is one aligned mapping marked for
// transparent huge pages, so a fresh result of 50 MB takes a few dozen page
// faults rather than twelve thousand; a slab whose blocks are all free goes
// back to the system once more than KeepBytes wait.
class BlockPool
{
public:
    // 96 MiB equals 1536 free blocks; an entirely free slab is unmapped only while more than that
    // many blocks wait.
    static constexpr size_t KeepBytes = 96 * 1024 * 1024;
    static constexpr size_t SlabSize = 2 * 1024 * 1024;
    // 32 blocks per slab, so one uint32_t bit mask covers a slab exactly and ~0u means all free.
    static constexpr uint32_t PerSlab = uint32_t(SlabSize / BlockSize);
    static_assert(PerSlab == 32);

    // Returns one 64 KiB block. When m_freeBlocks says some are free, slabs are scanned newest
    // first and the lowest set bit of the first slab with one is taken. Otherwise a new slab is
    // made, its block 0 is handed out and its other 31 blocks are counted as free.
    void *take()
    {
        std::lock_guard lock(m_mutex);
        for (size_t i = m_freeBlocks ? m_slabs.size() : 0; i-- > 0;) {
            Slab &s = m_slabs[i];
            if (s.free) {
                // Lowest free block: a mask ending in ...1100 gives b = 2, the block at base + 128
                // KiB.
                const int b = std::countr_zero(s.free);
                s.free &= ~(1u << b);
                m_freeBlocks--;
                return s.base + size_t(b) * BlockSize;
            }
        }
        Slab s {newSlab(), ~0u};
        s.free &= ~1u;
        m_freeBlocks += PerSlab - 1;
        m_slabs.push_back(s);
        return s.base;
    }
    // Takes back a block that take() handed out; p must be a block start inside one of this pool's
    // slabs.
    void give(void *p)
    {
        std::lock_guard lock(m_mutex);
        // Slab bases are SlabSize-aligned, so clearing the low 21 bits of any address inside a
        // slab yields its base. For example, block 5 at base + 320 KiB maps to base and bit 5.
        char *base = reinterpret_cast<char *>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(SlabSize - 1));
        const auto it = std::find_if(m_slabs.begin(), m_slabs.end(), [base](const Slab &s) { return s.base == base; });
        if (it == m_slabs.end())
            std::abort(); // not a block of ours
        it->free |= 1u << uint32_t((static_cast<char *>(p) - base) / BlockSize);
        m_freeBlocks++;
        // A slab is released only when all 32 of its bits are set and the pool-wide count exceeds
        // KeepBytes. The count then drops by 32, since those blocks leave the pool.
        if (it->free == ~0u && m_freeBlocks * BlockSize > KeepBytes) {
            freeSlab(it->base);
            m_freeBlocks -= PerSlab;
            m_slabs.erase(it);
        }
    }

private:
    // One 2 MiB region and which of its 32 blocks are free.
    struct Slab
    {
        char *base;
        uint32_t free; // one bit per free block
    };

    // Returns a SlabSize-aligned 2 MiB region or throws std::bad_alloc. The base is the first 2
    // MiB multiple at or after the 4 MiB mapping's start, so a full slab always lies inside it.
    // For example, a mapping starting 1.5 MiB past a boundary gives a base 0.5 MiB in; that 0.5
    // MiB head and the 1.5 MiB tail are unmapped.
    static char *newSlab()
    {
#ifdef __linux__
        // map twice the size and keep the aligned middle
        void *m = mmap(nullptr, 2 * SlabSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED)
            throw std::bad_alloc();
        char *raw = static_cast<char *>(m);
        char *base = reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(raw) + SlabSize - 1) & ~uintptr_t(SlabSize - 1));
        if (base > raw)
            munmap(raw, size_t(base - raw));
        if (char *tail = base + SlabSize; tail < raw + 2 * SlabSize)
            munmap(tail, size_t(raw + 2 * SlabSize - tail));
        // Only a hint: the kernel may back the slab with one huge page, and the result is not
        // checked.
        madvise(base, SlabSize, MADV_HUGEPAGE);
        return base;
#else
        // aligned_alloc gives the same alignment that give() relies on when it masks addresses.
        void *p = std::aligned_alloc(SlabSize, SlabSize);
        if (!p)
            throw std::bad_alloc();
        return static_cast<char *>(p);
#endif
    }
    // Must match newSlab: munmap for mappings, free for aligned_alloc.
    static void freeSlab(char *base)
    {
#ifdef __linux__
        munmap(base, SlabSize);
#else
        std::free(base);
#endif
    }

    // Serialises take and give, which every result in the process reaches through pool().
    std::mutex m_mutex;
    std::vector<Slab> m_slabs;
    // Free blocks over all slabs; take() skips its scan when this is zero.
    size_t m_freeBlocks = 0;
};

// A function-local static is initialised once, even when the first calls are concurrent.
BlockPool &pool()
{
    static BlockPool *p = new BlockPool; // outlives results destroyed at exit
    return *p;
}

// Text references (8 bytes, by byte): [0] 0..7 the length of a text held in
// the reference itself, in [1..7]; [0] ArenaTag: [1..3] length, [4..7]
// arena position; [0] BigTag: [4..7] index of a long text.
constexpr unsigned char ArenaTag = 0x80;
// Tags 0..7 are inline lengths, so a tag from 0x80 up cannot be mistaken for one.
constexpr unsigned char BigTag = 0x81;
constexpr int InlineMax = 7;

// Packs up to 7 bytes behind a length byte, and the unused bytes stay zero. bytesAt reads the text
// straight from byte 1 of the stored slot, so the byte order here is the in-memory order, which
// memcpy preserves.
uint64_t inlineRef(const char *data, int len)
{
    unsigned char b[8] = {};
    b[0] = static_cast<unsigned char>(len);
    for (int i = 0; i < len; ++i)
        b[i + 1] = static_cast<unsigned char>(data[i]);
    uint64_t r;
    std::memcpy(&r, b, 8);
    return r;
}

// The length goes into bytes 1..3, lowest byte first (up to 16 777 215), and pos goes into bytes
// 4..7 in native order, exactly as lenOf and posOf read them. The tag byte is nonzero, so such a
// reference is never 0, the value Column::lastText uses for none.
uint64_t outsideRef(unsigned char tag, uint32_t len, uint32_t pos)
{
    unsigned char b[8];
    b[0] = tag;
    b[1] = static_cast<unsigned char>(len);
    b[2] = static_cast<unsigned char>(len >> 8);
    b[3] = static_cast<unsigned char>(len >> 16);
    std::memcpy(b + 4, &pos, 4);
    uint64_t r;
    std::memcpy(&r, b, 8);
    return r;
}

unsigned char tagOf(uint64_t ref)
{
    unsigned char b[8];
    std::memcpy(b, &ref, 8);
    return b[0];
}

uint32_t lenOf(uint64_t ref)
{
    unsigned char b[8];
    std::memcpy(b, &ref, 8);
    return uint32_t(b[1]) | uint32_t(b[2]) << 8 | uint32_t(b[3]) << 16;
}

uint32_t posOf(uint64_t ref)
{
    uint32_t p;
    std::memcpy(&p, reinterpret_cast<const char *>(&ref) + 4, 4);
    return p;
}

// bitsOf and doubleOf copy the bit pattern, so a double can sit in a uint64_t slot and come back
// unchanged.
uint64_t bitsOf(double d)
{
    uint64_t b;
    std::memcpy(&b, &d, 8);
    return b;
}

double doubleOf(uint64_t b)
{
    double d;
    std::memcpy(&d, &b, 8);
    return d;
}

} // namespace

// ------------------------------------------------------------------ blocks

namespace {

// 256 bytes gives a first block of 32 slots for Chunks<uint64_t> and 256 type bytes for
// Chunks<uint8_t>; it is also the arena's starting size.
constexpr uint32_t FirstBytes = 256; // first size of a column's first block

// A first block of `bytes` (taken from the pool when full-sized).
void *allocFirst(size_t bytes)
{
    // A block of exactly BlockSize comes from the pool and any other size from malloc. freeBlock
    // applies the same test, so it must get the size the block currently has.
    if (bytes == BlockSize)
        return pool().take();
    void *p = std::malloc(bytes);
    if (!p)
        throw std::bad_alloc();
    return p;
}

// The first block grown from `had` to `want` bytes, its content kept.
void *growFirst(void *p, size_t had, size_t want)
{
    // On reaching full size the content moves into a pool block, so that it can later go back to
    // the pool; smaller sizes use realloc. If realloc fails, the old block stays valid and
    // std::bad_alloc is thrown.
    if (want == BlockSize) {
        void *n = pool().take();
        std::memcpy(n, p, had);
        std::free(p);
        return n;
    }
    void *n = std::realloc(p, want);
    if (!n)
        throw std::bad_alloc();
    return n;
}

// Same size rule as allocFirst.
void freeBlock(void *p, size_t bytes)
{
    if (bytes == BlockSize)
        pool().give(p);
    else
        std::free(p);
}

} // namespace

// Copies each block whole, the first at its own smaller size, with full blocks taken from the
// pool; unset slots are copied as they are.
template <typename T> RecordSet::Chunks<T>::Chunks(const Chunks &other) : m_limit(other.m_limit), m_first(other.m_first)
{
    m_blocks.reserve(other.m_blocks.size());
    for (size_t b = 0; b < other.m_blocks.size(); ++b) {
        const size_t bytes = b == 0 ? m_first * sizeof(T) : BlockSize;
        T *n = static_cast<T *>(allocFirst(bytes));
        std::memcpy(n, other.m_blocks[b], bytes);
        m_blocks.push_back(n);
    }
}

// Frees its own blocks before taking other's, and leaves other empty so that other's destructor
// returns nothing.
template <typename T> RecordSet::Chunks<T> &RecordSet::Chunks<T>::operator=(Chunks &&other) noexcept
{
    if (this != &other) {
        release();
        m_blocks = std::move(other.m_blocks);
        m_limit = other.m_limit;
        m_first = other.m_first;
        other.m_blocks.clear();
        other.m_limit = other.m_first = 0;
    }
    return *this;
}

// Grows until index i has room, doubling the first block up to full block size before adding pool
// blocks. Example for an empty Chunks<uint64_t> and i = 100: m_first starts at 32 and doubles to
// 64, then 128, giving one 1 KiB malloc block. Once m_first reaches 8192 slots (64 KiB), each
// further block adds 8192 slots, so m_limit equals the block count << Shift from then on.
template <typename T> void RecordSet::Chunks<T>::grow(uint32_t i, const T *fill)
{
    // Elements per full block: 8192 for uint64_t, 65536 for uint8_t.
    constexpr uint32_t full = Mask + 1;
    const uint64_t had = m_limit;
    while (i >= m_limit) {
        if (m_blocks.empty()) {
            m_first = std::min<uint32_t>(full, FirstBytes / sizeof(T));
            // Doubling stops once i fits or the block is full-sized; the outer loop adds blocks if
            // i is still beyond.
            while (m_first <= i && m_first < full)
                m_first *= 2;
            m_blocks.push_back(static_cast<T *>(allocFirst(m_first * sizeof(T))));
            m_limit = m_first;
        } else if (m_first < full) {
            uint32_t want = m_first * 2;
            while (want <= i && want < full)
                want *= 2;
            m_blocks[0] = static_cast<T *>(growFirst(m_blocks[0], m_first * sizeof(T), want * sizeof(T)));
            m_first = want;
            m_limit = want;
        } else {
            m_blocks.push_back(static_cast<T *>(pool().take()));
            m_limit = uint64_t(m_blocks.size()) << Shift;
        }
    }
    // Every element from the old limit to the new one gets *fill, not only those up to i. Without
    // fill, the new elements are left unset.
    if (fill)
        for (uint64_t k = had; k < m_limit; ++k)
            m_blocks[k >> Shift][k & Mask] = *fill;
}

// Counts allocated block sizes rather than elements in use, plus the pointer vector's capacity.
template <typename T> qint64 RecordSet::Chunks<T>::bytes() const
{
    const size_t blocks = m_blocks.empty() ? 0 : (m_blocks.size() - 1) * BlockSize + m_first * sizeof(T);
    return qint64(blocks + m_blocks.capacity() * sizeof(T *));
}

// Each block goes back by the same size rule it was allocated with; the object is left empty and
// reusable.
template <typename T> void RecordSet::Chunks<T>::release()
{
    for (size_t b = 0; b < m_blocks.size(); ++b)
        freeBlock(m_blocks[b], b == 0 ? m_first * sizeof(T) : BlockSize);
    m_blocks.clear();
    m_limit = m_first = 0;
}

// Keeps the source's block sizes and layout, so positions stored in the copied references stay
// valid in the copy.
RecordSet::Arena::Arena(const Arena &other) : m_used(other.m_used), m_first(other.m_first), m_big(other.m_big)
{
    m_blocks.reserve(other.m_blocks.size());
    for (size_t i = 0; i < other.m_blocks.size(); ++i) {
        const size_t bytes = i == 0 ? m_first : BlockSize;
        char *n = static_cast<char *>(allocFirst(bytes));
        // only the last block is partly used
        std::memcpy(n, other.m_blocks[i], i + 1 == other.m_blocks.size() ? m_used : bytes);
        m_blocks.push_back(n);
    }
}

// Leaves other empty, so its destructor frees nothing.
RecordSet::Arena::Arena(Arena &&other) noexcept
    : m_blocks(std::move(other.m_blocks))
    , m_used(other.m_used)
    , m_first(other.m_first)
    , m_big(std::move(other.m_big))
{
    other.m_blocks.clear();
    other.m_big.clear();
    other.m_used = other.m_first = 0;
}

RecordSet::Arena &RecordSet::Arena::operator=(Arena &&other) noexcept
{
    if (this != &other) {
        release();
        m_blocks = std::move(other.m_blocks);
        m_big = std::move(other.m_big);
        m_used = other.m_used;
        m_first = other.m_first;
        other.m_blocks.clear();
        other.m_big.clear();
        other.m_used = other.m_first = 0;
    }
    return *this;
}

// Appends len bytes and returns (block index << 16) | offset, which at() decodes. textRef passes
// only lengths below BigText, so a text never spans blocks. Example: for an empty arena and len
// 300, the first block doubles from 256 to 512 and the text lands at position 0. A second 300-byte
// text needs 600 bytes, so the block grows to 1024 and the text sits at 300.
uint64_t RecordSet::Arena::store(const char *data, uint32_t len)
{
    if (m_blocks.empty()) {
        m_first = FirstBytes;
        while (m_first < len)
            m_first *= 2;
        m_blocks.push_back(static_cast<char *>(allocFirst(m_first)));
        m_used = 0;
    } else if (m_used + len > (m_blocks.size() == 1 ? m_first : BlockSize)) {
        if (m_blocks.size() == 1 && m_first < BlockSize) {
            uint32_t want = m_first * 2;
            while (want < m_used + len && want < BlockSize)
                want *= 2;
            // want stops at BlockSize, so this fails only when the text would not fit even a
            // full-sized first block at its current fill. The first block then keeps its size
            // m_first, which release and the copy constructor rely on.
            if (m_used + len <= want) {
                m_blocks[0] = static_cast<char *>(growFirst(m_blocks[0], m_used, want));
                m_first = want;
            } else {
                // the first block stays as it is; the text starts a full one
                m_blocks.push_back(static_cast<char *>(pool().take()));
                m_used = 0;
            }
        } else {
            m_blocks.push_back(static_cast<char *>(pool().take()));
            m_used = 0;
        }
    }
    // For the lengths textRef passes, the offset stays below 65536 and fits the low 16 bits.
    const uint64_t pos = uint64_t(m_blocks.size() - 1) << 16 | m_used;
    std::memcpy(m_blocks.back() + m_used, data, len);
    m_used += len;
    return pos;
}

// Returns the index into m_big, which goes into bytes 4..7 of a BigTag reference.
uint32_t RecordSet::Arena::storeBig(const char *data, uint32_t len)
{
    m_big.emplace_back(data, qsizetype(len));
    return uint32_t(m_big.size() - 1);
}

// Counts allocated sizes, including each long text's capacity.
qint64 RecordSet::Arena::bytes() const
{
    qint64 n = qint64(m_blocks.capacity() * sizeof(char *) + m_big.capacity() * sizeof(QByteArray));
    if (!m_blocks.empty())
        n += qint64((m_blocks.size() - 1) * BlockSize + m_first);
    for (const QByteArray &b : m_big)
        n += b.capacity();
    return n;
}

// Also drops long texts; references made before no longer resolve.
void RecordSet::Arena::release()
{
    for (size_t i = 0; i < m_blocks.size(); ++i)
        freeBlock(m_blocks[i], i == 0 ? m_first : BlockSize);
    m_blocks.clear();
    m_big.clear();
    m_used = m_first = 0;
}

// ------------------------------------------------------------- the result

RecordSet::RecordSet(const RecordSet &other) = default;

// other is left with no columns, data, rows or cursor position.
RecordSet::RecordSet(RecordSet &&other) noexcept
    : m_columns(std::move(other.m_columns))
    , m_index(std::move(other.m_index))
    , m_data(std::move(other.m_data))
    , m_arena(std::move(other.m_arena))
    , m_rows(other.m_rows)
    , m_pos(other.m_pos)
    , m_cur(other.m_cur)
    , m_valueBytes(other.m_valueBytes)
{
    other.m_columns.clear();
    other.m_data.clear();
    other.m_rows = other.m_pos = other.m_cur = 0;
    other.m_valueBytes = 0;
}

// Copies first and then moves in, so if the copy throws, *this is unchanged.
RecordSet &RecordSet::operator=(const RecordSet &other)
{
    if (this != &other) {
        RecordSet copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RecordSet &RecordSet::operator=(RecordSet &&other) noexcept
{
    if (this != &other) {
        m_columns = std::move(other.m_columns);
        m_index = std::move(other.m_index);
        m_data = std::move(other.m_data);
        m_arena = std::move(other.m_arena);
        m_rows = other.m_rows;
        m_pos = other.m_pos;
        m_cur = other.m_cur;
        m_valueBytes = other.m_valueBytes;
        other.m_columns.clear();
        other.m_data.clear();
        other.m_rows = other.m_pos = other.m_cur = 0;
        other.m_valueBytes = 0;
    }
    return *this;
}

RecordSet::~RecordSet() = default;

QStringList RecordSet::columnNames() const
{
    QStringList r;
    for (const auto &c : m_columns)
        r << c;
    return r;
}

// Lower-cases the name to match the keys set by setColumns; with duplicate names the first column
// wins.
int RecordSet::columnIndex(QStringView name) const
{
    auto it = m_index.constFind(name.toString().toLower());
    return it == m_index.constEnd() ? -1 : it.value();
}

// The name is checked before the cursor, so a missing field is reported even on an empty result.
int RecordSet::col(QStringView name) const
{
    const int c = columnIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(name));
    if (m_pos < 0 || m_pos >= m_rows)
        throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    return c;
}

// Replaces the shape and drops every row, text and the cursor position. The old Column objects are
// destroyed, so their blocks go back to the pool or heap.
void RecordSet::setColumns(const QStringList &names)
{
    m_columns.assign(names.begin(), names.end());
    m_index.clear();
    for (int i = 0; i < names.size(); ++i) {
        const QString key = names[i].toLower();
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
    m_data.clear();
    m_data.resize(m_columns.size());
    m_arena.release();
    m_rows = 0;
    m_pos = 0;
    m_cur = 0;
    m_valueBytes = 0;
}

// Only reserves block-pointer capacity for each column's slots; type bytes are not reserved and no
// blocks are allocated. For example, 100 000 rows reserve (100000 >> 13) + 1 = 13 pointers per
// column.
void RecordSet::reserveRows(int rows)
{
    if (rows <= 0)
        return;
    for (Column &c : m_data)
        c.cells.reserve(uint32_t(rows));
}

// Accepted and ignored; the arena grows block by block.
void RecordSet::reserveText(qsizetype)
{}

// Sums the allocated storage of the arena and of every column, including unused room in blocks.
qint64 RecordSet::memoryBytes() const
{
    qint64 n = m_arena.bytes() + qint64(m_data.capacity() * sizeof(Column));
    for (const Column &c : m_data)
        n += c.cells.bytes() + c.types.bytes();
    return n;
}

// ---------------------------------------------------------------- building

void RecordSet::tooManyValues()
{
    // Reached from nextColumn when a row gets more cells than setColumns named.
    throw DbError(QStringLiteral("A row has more values than the result has columns."));
}

// Types for rows before row are filled with the column's kind. fillTo also sets every further
// element of newly grown blocks to kind. Example: with kind Int and row 40 on empty types, the
// whole 256-byte first block becomes Int. When row is 0, nothing is filled.
void RecordSet::makeMixed(Column &c, uint32_t row)
{
    // the rows so far all had the column's one type
    if (row > 0)
        c.types.fillTo(row - 1, uint8_t(c.kind));
    c.mixed = true;
}

// A cell whose type is not its column's one so far.
void RecordSet::putOther(Column &c, uint32_t row, CellType t, uint64_t bits)
{
    // While an unmixed column is still all NULL at row 0 with no cells, the first value's type
    // becomes its kind, so a column of one type never needs type bytes. A NULL at row 0 never gets
    // here, because put handles it while kind is Null. NULLs before the first value, e.g. Int at
    // row 3 after rows 0..2, make the column mixed with types 0..2 set to Null.
    if (!c.mixed) {
        if (row == 0 && c.kind == CellType::Null && c.cells.isEmpty()) {
            c.kind = t;
            c.cells.set(row, bits);
            return;
        }
        makeMixed(c, row);
    }
    c.types.set(row, uint8_t(t));
    // A NULL cell writes no slot; its slot, if any, keeps what it had and is not read, because the
    // type byte says Null.
    if (t != CellType::Null)
        c.cells.set(row, bits);
}

// Picks the reference form by length: up to 7 bytes inline, under BigText in the arena, and
// otherwise as a long text. Only the column's last arena text is compared, so a text is shared
// only when it repeats that one.
uint64_t RecordSet::textRef(Column &c, const char *data, int len)
{
    if (len <= InlineMax)
        return inlineRef(data, len);
    const uint32_t n = uint32_t(len);
    if (n < BigText) {
        // the same text as the column's previous one is kept once
        if (c.lastText && lenOf(c.lastText) == n && std::memcmp(m_arena.at(posOf(c.lastText)), data, n) == 0)
            return c.lastText;
        const uint64_t pos = m_arena.store(data, n);
        // Positions exceed 32 bits from arena block 65536 on, past 4 GiB; such a text goes to
        // m_big, and lastText keeps its old value.
        if (pos <= 0xFFFFFFFFu) {
            c.lastText = outsideRef(ArenaTag, n, uint32_t(pos));
            return c.lastText;
        }
    }
    return outsideRef(BigTag, 0, m_arena.storeBig(data, n));
}

void RecordSet::addFloat(double v)
{
    put(nextColumn(), uint32_t(m_rows), CellType::Float, bitsOf(v));
    m_valueBytes += 8;
}

void RecordSet::addText(const char *utf8, int len)
{
    Column &c = nextColumn();
    put(c, uint32_t(m_rows), CellType::Text, textRef(c, utf8, len));
    m_valueBytes += len;
}

void RecordSet::addText(const QString &s)
{
    // Converts to UTF-8, which text() decodes back with fromUtf8.
    const QByteArray b = s.toUtf8();
    addText(b.constData(), int(b.size()));
}

void RecordSet::addBlob(const char *data, int len)
{
    Column &c = nextColumn();
    // Blobs go through textRef, so they are inlined, shared and stored like texts; only the cell
    // type differs.
    put(c, uint32_t(m_rows), CellType::Blob, textRef(c, data, len));
    m_valueBytes += len;
}

void RecordSet::addDateTime(const QDateTime &dt)
{
    // An invalid date is stored as NULL and adds nothing to valueBytes.
    if (!dt.isValid()) {
        addNull();
        return;
    }
    // Stored as milliseconds since the epoch; text(), dateTime() and value() read it back as local
    // time.
    put(nextColumn(), uint32_t(m_rows), CellType::DateTime, uint64_t(dt.toMSecsSinceEpoch()));
    m_valueBytes += 8;
}

// Pads the row with NULLs, so a short row is allowed, and the next add starts column 0 of a new
// row. Must follow each row's cells, since every add writes to row m_rows.
void RecordSet::endRow()
{
    while (size_t(m_cur) < m_data.size())
        addNull();
    m_cur = 0;
    ++m_rows;
}

// One value into one cell; *bytes gets the value's size.
void RecordSet::store(Column &c, uint32_t row, const QVariant &v, qint64 *bytes)
{
    *bytes = 0;
    // Both an invalid QVariant and a typed null become NULL.
    if (!v.isValid() || v.isNull()) {
        put(c, row, CellType::Null, 0);
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Char:
        // Every listed integer type, Bool included, becomes Int through toLongLong, so true is
        // stored as 1.
        put(c, row, CellType::Int, uint64_t(v.toLongLong()));
        *bytes = 8;
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        put(c, row, CellType::Float, bitsOf(v.toDouble()));
        *bytes = 8;
        return;
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        // A QDate becomes the start of that day in local time.
        const QDateTime dt = v.metaType().id() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        if (dt.isValid()) {
            put(c, row, CellType::DateTime, uint64_t(dt.toMSecsSinceEpoch()));
            *bytes = 8;
        } else {
            put(c, row, CellType::Null, 0);
        }
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        put(c, row, CellType::Blob, textRef(c, b.constData(), int(b.size())));
        *bytes = b.size();
        return;
    }
    // Any other type, QString included, is stored as the UTF-8 text of its toString().
    default: {
        const QByteArray b = v.toString().toUtf8();
        put(c, row, CellType::Text, textRef(c, b.constData(), int(b.size())));
        *bytes = b.size();
    }
    }
}

// Uses store's conversion rules for the next cell of the row being added.
void RecordSet::addVariant(const QVariant &v)
{
    qint64 bytes = 0;
    store(nextColumn(), uint32_t(m_rows), v, &bytes);
    m_valueBytes += bytes;
}

// Adjusts valueBytes by the old and new sizes, then writes the cell; row must be below
// recordCount() and col below columnCount().
void RecordSet::setValue(int row, int col, const QVariant &v)
{
    Column &c = m_data[size_t(col)];
    const CellType old = cellType(row, col);
    if (old == CellType::Int || old == CellType::Float || old == CellType::DateTime)
        m_valueBytes -= 8;
    else if (old == CellType::Text || old == CellType::Blob)
        m_valueBytes -= bytesAt(c, uint32_t(row)).size();
    // the cell may take another type than the rest of its column
    if (!c.mixed)
        makeMixed(c, uint32_t(m_rows));
    // the old text stays unused in the arena
    qint64 bytes = 0;
    // makeMixed above covers all m_rows rows, because converting at row alone, as putOther would,
    // fills types only for the rows before it.
    store(c, uint32_t(row), v, &bytes);
    m_valueBytes += bytes;
}

// ----------------------------------------------------------------- reading

RecordSet::CellType RecordSet::cellType(int row, int col) const
{
    // An unmixed column answers from kind without touching cells, so an all-NULL column with no
    // blocks reads as Null.
    const Column &c = m_data[size_t(col)];
    return c.mixed ? CellType(c.types.get(uint32_t(row))) : c.kind;
}

QByteArrayView RecordSet::bytesAt(const Column &c, uint32_t row) const
{
    // Points into the slot itself, since an inline text is read from bytes 1..7 of the stored
    // slot.
    const uint64_t *p = c.cells.ptr(row);
    const uint64_t ref = *p;
    const unsigned char tag = tagOf(ref);
    if (tag <= InlineMax)
        return {reinterpret_cast<const char *>(p) + 1, qsizetype(tag)};
    if (tag == ArenaTag)
        return {m_arena.at(posOf(ref)), qsizetype(lenOf(ref))};
    // BigTag: the length comes from the QByteArray, because the reference's length bytes are 0.
    const QByteArray &b = m_arena.big(posOf(ref));
    return {b.constData(), b.size()};
}

// Tries an ISO date-time with milliseconds, then the same with each space turned into 'T', then a
// bare ISO date taken as the start of its day. Returns an invalid QDateTime for empty or
// unparsable text.
QDateTime RecordSet::parseDateTime(QStringView t)
{
    if (t.isEmpty())
        return {};
    QDateTime dt = QDateTime::fromString(t.toString(), Qt::ISODateWithMs);
    if (!dt.isValid()) {
        QString s = t.toString();
        s.replace(u' ', u'T');
        dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    }
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t.toString(), Qt::ISODate);
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}

QString RecordSet::text(int row, int col) const
{
    switch (cellType(row, col)) {
    case CellType::Null:
        return {};
    case CellType::Int:
        return QString::number(qint64(slot(row, col)));
    case CellType::Float:
        // 15 significant digits in 'g' form, so 0.1 prints as 0.1 and 1e20 as 1e+20.
        return QString::number(doubleOf(slot(row, col)), 'g', 15);
    case CellType::Text: {
        const QByteArrayView b = bytesAt(m_data[size_t(col)], uint32_t(row));
        return QString::fromUtf8(b.data(), b.size());
    }
    case CellType::Blob: {
        const QByteArrayView b = bytesAt(m_data[size_t(col)], uint32_t(row));
        // Each byte becomes one character, so the string has the blob's length.
        return QString::fromLatin1(b.data(), b.size());
    }
    case CellType::DateTime:
        // Local time, to the second; milliseconds are dropped.
        return QDateTime::fromMSecsSinceEpoch(qint64(slot(row, col))).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return {};
}

// Text is trimmed and read as an integer, else as a double truncated toward zero: " 12.9 " gives
// 12 and "abc" gives 0. Blob, DateTime and NULL give 0.
qint64 RecordSet::integer64(int row, int col) const
{
    switch (cellType(row, col)) {
    case CellType::Int:
        return qint64(slot(row, col));
    case CellType::Float:
        return qint64(doubleOf(slot(row, col)));
    case CellType::Text: {
        const QByteArray b = bytesAt(m_data[size_t(col)], uint32_t(row)).toByteArray().trimmed();
        bool ok = false;
        const qint64 v = b.toLongLong(&ok);
        if (ok)
            return v;
        const double d = b.toDouble(&ok);
        return ok ? qint64(d) : 0;
    }
    default:
        return 0;
    }
}

// Follows the same text rules as integer64, without truncation; Blob, DateTime and NULL give 0.0.
double RecordSet::real(int row, int col) const
{
    switch (cellType(row, col)) {
    case CellType::Int:
        return double(qint64(slot(row, col)));
    case CellType::Float:
        return doubleOf(slot(row, col));
    case CellType::Text: {
        const QByteArray b = bytesAt(m_data[size_t(col)], uint32_t(row)).toByteArray().trimmed();
        bool ok = false;
        const double d = b.toDouble(&ok);
        return ok ? d : 0.0;
    }
    default:
        return 0.0;
    }
}

// Text is true only for "1", "true" or "-1" after trimming, in any case, so "yes" or "2" read
// false. Blob, DateTime and NULL read false.
bool RecordSet::boolean(int row, int col) const
{
    switch (cellType(row, col)) {
    case CellType::Int:
        return slot(row, col) != 0;
    case CellType::Float:
        return doubleOf(slot(row, col)) != 0.0;
    case CellType::Text: {
        const QByteArray b = bytesAt(m_data[size_t(col)], uint32_t(row)).toByteArray().trimmed().toLower();
        return b == "1" || b == "true" || b == "-1";
    }
    default:
        return false;
    }
}

// Text goes through parseDateTime; Int, Float, Blob and NULL give an invalid QDateTime.
QDateTime RecordSet::dateTime(int row, int col) const
{
    switch (cellType(row, col)) {
    case CellType::DateTime:
        return QDateTime::fromMSecsSinceEpoch(qint64(slot(row, col)));
    case CellType::Text:
        return parseDateTime(text(row, col));
    default:
        return {};
    }
}

// Raw stored bytes for Text (its UTF-8) and Blob; other types give an empty array.
QByteArray RecordSet::blob(int row, int col) const
{
    const CellType t = cellType(row, col);
    if (t == CellType::Text || t == CellType::Blob)
        return bytesAt(m_data[size_t(col)], uint32_t(row)).toByteArray();
    return {};
}

// Int always comes back as qint64, Text as QString and Blob as QByteArray, whatever was added.
QVariant RecordSet::value(int row, int col) const
{
    switch (cellType(row, col)) {
    case CellType::Null:
        return {};
    case CellType::Int:
        return QVariant(qint64(slot(row, col)));
    case CellType::Float:
        return QVariant(doubleOf(slot(row, col)));
    case CellType::Text:
        return QVariant(text(row, col));
    case CellType::Blob:
        return QVariant(blob(row, col));
    case CellType::DateTime:
        return QVariant(QDateTime::fromMSecsSinceEpoch(qint64(slot(row, col))));
    }
    return {};
}

// The template's members are defined in this file, so its two element types, slots and type bytes,
// are instantiated here.
template class RecordSet::Chunks<uint64_t>;
template class RecordSet::Chunks<uint8_t>;
