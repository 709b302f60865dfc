#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

// A static, client-side result: the whole result in memory, read by column name
// (case-insensitive) or position. Cells are 16-byte values; text (UTF-8) and
// blobs live in one shared byte pool, so a big result costs no heap object per cell.
// NULL reads as empty text, 0, false, an invalid date or an empty blob.
class RecordSet
{
public:
    enum class CellType : uint8_t { Null, Int, Float, Text, Blob, DateTime };

    RecordSet() = default;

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
    CellType cellType(int row, int col) const { return cell(row, col).type; }
    bool isNull(int row, int col) const { return cell(row, col).type == CellType::Null; }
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
    void reserveRows(int rows) { m_cells.reserve(size_t(rows) * m_columns.size()); }
    // Room for this many bytes of text and blobs.
    void reserveText(qsizetype bytes) { m_pool.reserve(bytes); }
    void addNull();
    void addInt(qint64 v);
    void addFloat(double v);
    void addText(const char *utf8, int len);
    void addText(const QString &s);
    void addBlob(const char *data, int len);
    void addDateTime(const QDateTime &dt);
    void addVariant(const QVariant &v);
    // call after the last cell of a row
    void endRow() { ++m_rows; }
    // in-place update of one cell (editable results)
    void setValue(int row, int col, const QVariant &v);

    static QDateTime parseDateTime(QStringView text);

private:
    struct Cell
    {
        CellType type = CellType::Null;
        uint32_t len = 0;
        union {
            qint64 i;
            double d;
            uint64_t off;
        };
        Cell() : i(0) {}
    };
    static_assert(sizeof(Cell) == 16);

    const Cell &cell(int row, int col) const { return m_cells[size_t(row) * m_columns.size() + size_t(col)]; }
    Cell makeText(const char *utf8, int len);

    std::vector<QString> m_columns;
    QHash<QString, int> m_index; // lower-case name -> first column of that name
    std::vector<Cell> m_cells;
    QByteArray m_pool;
    int m_rows = 0;
    int m_pos = 0;
};
