#pragma once

#include "core/DisplayFormat.h"
#include "db/RecordSet.h"
#include "widgets/RecordSetModel.h" // GridColumn

#include <QAbstractTableModel>
#include <functional>
#include <optional>
#include <vector>

// The model behind DataGrid: a RecordSet shown through column definitions.
// Cells are formatted when the view asks for them; per column the record-set
// column, the number format and the cell kind are resolved once per result.
// Sorting is a stable permutation of the record rows; "row" in the public API
// of DataGrid always means the record row of the RecordSet, view rows are
// mapped through recordRow()/viewRow().
class DataGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int RawValueRole = Qt::UserRole + 1; // the record-set value (QVariant)
    static constexpr int RecordRowRole = Qt::UserRole + 2;

    using RowStyle = std::function<std::optional<QColor>(const RecordSet &, int row)>;

    explicit DataGridModel(QObject *parent = nullptr);

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn> &columns() const { return m_columns; }
    GridColumn *column(int i) { return i >= 0 && i < int(m_columns.size()) ? &m_columns[size_t(i)] : nullptr; }
    int columnIndex(QStringView name) const; // by GridColumn::name, -1 when absent
    void setCaption(int column, const QString &caption);

    void setRecordSet(RecordSet rs);
    const RecordSet &recordSet() const { return m_rs; }
    RecordSet &recordSet() { return m_rs; }

    // Background of whole rows (campaign / highlight rows); a cell's own
    // background wins.
    void setRowStyle(RowStyle style);

    int recordRow(int viewRow) const;
    int viewRow(int recordRow) const;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // What the cell shows (record row, grid column).
    QString cellText(int row, int column) const;
    // The record-set column of a grid column, -1 for computed columns.
    int fieldColumn(int column) const;
    bool isNumericColumn(int column) const { return m_cache[size_t(column)].numeric; }
    bool isDateColumn(int column) const { return m_cache[size_t(column)].date; }
    bool isDateTimeColumn(int column) const { return m_cache[size_t(column)].dateTime; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void checkToggled(int row, int column, bool checked);

private:
    QVariant cellData(const QModelIndex &index, int role) const;
    struct ColumnCache
    {
        int rsCol = -1;
        DisplayFormat format;
        bool numeric = false; // right-aligned, formatted as a number
        bool date = false; // shown as a date
        bool dateTime = false; // shown with the time
        Qt::Alignment alignment;
    };
    void resolveColumns();
    void applySort();
    QString formatCell(int row, const GridColumn &gc, const ColumnCache &cc) const;

    std::vector<GridColumn> m_columns;
    std::vector<ColumnCache> m_cache;
    RecordSet m_rs;
    RowStyle m_rowStyle;
    std::vector<int> m_order; // view row -> record row (empty: identity)
    std::vector<int> m_inverse; // record row -> view row
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
