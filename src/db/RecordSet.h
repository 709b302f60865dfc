#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

// A static, client-side result: the whole result in memory, read by column name
// (case-insensitive) or position. NULL reads as empty text, 0, false, an invalid
// date or an empty blob.
//
// Storage is by column: one 8-byte slot per row (integer, double, date as
// milliseconds, or a text reference) and a type byte per row only for columns
// whose cells differ in type or hold NULLs; a column that is NULL throughout
// holds nothing. Texts of up to 7 bytes live in their slot, longer ones in a
// text arena, and a text equal to the one above it in its column is stored
// once. All of it sits in fixed blocks that a destroyed result hands on to
// the next one, so a large result neither asks the system for fresh pages
// nor copies itself while growing.
class RecordSet
{
public:
    enum class CellType : uint8_t { Null, Int, Float, Text, Blob, DateTime };

    RecordSet() = default;
    RecordSet(const RecordSet &other);
    RecordSet(RecordSet &&other) noexcept;
    RecordSet &operator=(const RecordSet &other);
    RecordSet &operator=(RecordSet &&other) noexcept;
    ~RecordSet();

    // --- shape
    int recordCount() const { return m_rows; }
    int columnCount() const { return int(m_columns.size()); }
    bool isEmpty() const { return m_rows == 0; }
    bool hasColumns() const { return !m_columns.empty(); }
    const QString &columnName(int col) const { return m_columns[size_t(col)]; }
    QStringList columnNames() const;
    // -1 when absent
    int columnIndex(QStringView name) const;
    bool hasColumn(QStringView name) const { return columnIndex(name) >= 0; }
    // throws DbError "Field 'NAME' not found" when absent
    int col(QStringView name) const;

    // --- cursor (ADO-style), for code that walks a result once
    void first() { m_pos = 0; }
    void next() { ++m_pos; }
    bool eof() const { return m_pos >= m_rows; }
    int recNo() const { return m_pos; }
    void setRecNo(int row) { m_pos = row; }

    QString asString(QStringView name) const { return text(m_pos, col(name)); }
    int asInt(QStringView name) const { return integer(m_pos, col(name)); }
    qint64 asInt64(QStringView name) const { return integer64(m_pos, col(name)); }
    double asFloat(QStringView name) const { return real(m_pos, col(name)); }
    bool asBool(QStringView name) const { return boolean(m_pos, col(name)); }
    QDateTime asDate(QStringView name) const { return dateTime(m_pos, col(name)); }
    QByteArray asBlob(QStringView name) const { return blob(m_pos, col(name)); }
    bool isNull(QStringView name) const { return isNull(m_pos, col(name)); }
    QVariant asVariant(QStringView name) const { return value(m_pos, col(name)); }

    // --- random access
    CellType cellType(int row, int col) const;
    bool isNull(int row, int col) const { return cellType(row, col) == CellType::Null; }
    QString text(int row, int col) const;
    qint64 integer64(int row, int col) const;
    int integer(int row, int col) const { return int(integer64(row, col)); }
    double real(int row, int col) const;
    bool boolean(int row, int col) const;
    QDateTime dateTime(int row, int col) const;
    QByteArray blob(int row, int col) const;
    QVariant value(int row, int col) const;

    // --- building (backends)
    void setColumns(const QStringList &names);
    // Hints of the expected size; storage grows block by block either way.
    void reserveRows(int rows);
    void reserveText(qsizetype bytes);
    void addNull() { put(nextColumn(), uint32_t(m_rows), CellType::Null, 0); }
    void addInt(qint64 v)
    {
        put(nextColumn(), uint32_t(m_rows), CellType::Int, uint64_t(v));
        m_valueBytes += 8;
    }
    void addFloat(double v);
    void addText(const char *utf8, int len);
    void addText(const QString &s);
    void addBlob(const char *data, int len);
    void addDateTime(const QDateTime &dt);
    void addVariant(const QVariant &v);
    // call after the last cell of a row; cells not given are NULL
    void endRow();
    // in-place update of one cell (editable results)
    void setValue(int row, int col, const QVariant &v);

    // --- size
    // bytes the result holds (storage blocks and their bookkeeping)
    qint64 memoryBytes() const;
    // bytes of the values themselves: 8 per number or date, the length of
    // each text and blob, nothing for NULL
    qint64 valueBytes() const { return m_valueBytes; }

    static QDateTime parseDateTime(QStringView text);

private:
    // Blocks of one element type: 64 KiB blocks from a pool shared by every
    // result, the first one smaller while the column is short (it grows up to
    // the block size, so a small result stays small).
    template <typename T> class Chunks
    {
    public:
        static_assert(sizeof(T) == 8 || sizeof(T) == 1);
        static constexpr int Shift = sizeof(T) == 8 ? 13 : 16;
        static constexpr uint32_t Mask = (1u << Shift) - 1;
        Chunks() = default;
        Chunks(const Chunks &other);
        Chunks(Chunks &&other) noexcept
            : m_blocks(std::move(other.m_blocks))
            , m_limit(other.m_limit)
            , m_first(other.m_first)
        {
            other.m_blocks.clear();
            other.m_limit = other.m_first = 0;
        }
        Chunks &operator=(const Chunks &) = delete;
        Chunks &operator=(Chunks &&other) noexcept;
        ~Chunks() { release(); }
        bool isEmpty() const { return m_blocks.empty(); }
        T get(uint32_t i) const { return m_blocks[i >> Shift][i & Mask]; }
        const T *ptr(uint32_t i) const { return &m_blocks[i >> Shift][i & Mask]; }
        void set(uint32_t i, T v)
        {
            if (i >= m_limit)
                grow(i, nullptr);
            m_blocks[i >> Shift][i & Mask] = v;
        }
        // every element up to i exists; new ones hold v
        void fillTo(uint32_t i, T v) { grow(i, &v); }
        void reserve(uint32_t n) { m_blocks.reserve((n >> Shift) + 1); }
        qint64 bytes() const;
        void release();

    private:
        void grow(uint32_t i, const T *fill);
        std::vector<T *> m_blocks;
        uint64_t m_limit = 0; // elements there is room for
        uint32_t m_first = 0; // elements of the first block
    };

    struct Column
    {
        CellType kind = CellType::Null; // type of every cell when not mixed
        bool mixed = false; // per-row types in `types`
        Chunks<uint64_t> cells; // absent while every cell is NULL
        Chunks<uint8_t> types;
        uint64_t lastText = 0; // reference of the column's last text in the arena (0: none)
    };

    // The text arena: texts over 7 bytes, back to back in blocks (the first
    // one growing like a column's); very long ones (pictures) apart.
    class Arena
    {
    public:
        Arena() = default;
        Arena(const Arena &other);
        Arena(Arena &&other) noexcept;
        Arena &operator=(const Arena &) = delete;
        Arena &operator=(Arena &&other) noexcept;
        ~Arena() { release(); }
        // position of the stored copy
        uint64_t store(const char *data, uint32_t len);
        const char *at(uint64_t pos) const { return m_blocks[size_t(pos >> 16)] + (pos & 0xFFFF); }
        uint32_t storeBig(const char *data, uint32_t len);
        const QByteArray &big(uint32_t i) const { return m_big[i]; }
        qint64 bytes() const;
        void release();

    private:
        std::vector<char *> m_blocks;
        uint32_t m_used = 0; // bytes used of the last block
        uint32_t m_first = 0; // bytes of the first block
        std::vector<QByteArray> m_big;
    };

    uint64_t slot(int row, int col) const { return m_data[size_t(col)].cells.get(uint32_t(row)); }
    QByteArrayView bytesAt(const Column &c, uint32_t row) const;
    uint64_t textRef(Column &c, const char *data, int len);
    Column &nextColumn()
    {
        if (size_t(m_cur) >= m_data.size())
            tooManyValues();
        return m_data[size_t(m_cur++)];
    }
    [[noreturn]] static void tooManyValues();
    void put(Column &c, uint32_t row, CellType t, uint64_t bits)
    {
        if (t == c.kind && !c.mixed) {
            if (t != CellType::Null)
                c.cells.set(row, bits);
            return;
        }
        putOther(c, row, t, bits);
    }
    void putOther(Column &c, uint32_t row, CellType t, uint64_t bits);
    void store(Column &c, uint32_t row, const QVariant &v, qint64 *bytes);
    void makeMixed(Column &c, uint32_t row);

    std::vector<QString> m_columns;
    QHash<QString, int> m_index; // lower-case name -> first column of that name
    std::vector<Column> m_data;
    Arena m_arena;
    int m_rows = 0;
    int m_pos = 0;
    int m_cur = 0; // next column of the row being added
    qint64 m_valueBytes = 0;
};
