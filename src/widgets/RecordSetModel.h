#pragma once

#include "db/RecordSet.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class QTableView;

// One column of a read-only grid over a RecordSet.
struct GridColumn
{
    enum class Kind {
        Auto,     // by the cell: numbers right-aligned, dates as dates, the rest as text
        Text,
        Number,   // text cells holding numbers are shown as numbers too
        Date,     // "dd.MM.yyyy"
        DateTime, // "dd.MM.yyyy HH:mm"
    };

    GridColumn() = default;
    GridColumn(QString field_, QString caption_, int width_ = 0, QString displayFormat_ = {}, Kind kind_ = Kind::Auto)
        : field(std::move(field_)), caption(std::move(caption_)), width(width_),
          displayFormat(std::move(displayFormat_)), kind(kind_)
    {
    }

    QString field;         // column of the record set (case-insensitive)
    QString caption;       // header text
    int width = 0;         // pixels; 0 leaves it to the view
    QString displayFormat; // numbers: Delphi format (",0.00"); dates: QDateTime format; empty: default
    Kind kind = Kind::Auto;
};

// A read-only table model over a RecordSet. Cells are formatted when the view
// asks for them (nothing is copied or pre-formatted), numbers with the
// Turkish locale. Without column definitions every column of the record set is
// shown under its own name.
class RecordSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The cell's value unformatted (QVariant of the RecordSet).
    static constexpr int RawValueRole = Qt::UserRole + 1;

    explicit RecordSetModel(QObject *parent = nullptr);

    void setColumns(const QList<GridColumn> &columns);
    void addColumn(const GridColumn &column);
    const QList<GridColumn> &columns() const { return m_columns; }

    void setRecordSet(RecordSet rs);
    void clear();
    const RecordSet &recordSet() const { return m_rs; }
    bool hasRecordSet() const { return m_rs.hasColumns(); }

    // Index of the grid column showing field, or -1.
    int columnOf(QStringView field) const;
    // Display text of a cell (what the grid shows).
    QString displayText(int row, int column) const;
    // The cell of the named record-set field in row as text (empty when the
    // row or field does not exist).
    QString fieldText(int row, QStringView field) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Applies the columns' widths to a view showing this model.
    void applyWidths(QTableView *view) const;

private:
    void mapColumns();
    bool isNumeric(int row, int rsCol, GridColumn::Kind kind) const;

    QList<GridColumn> m_columns;
    bool m_explicitColumns = false;
    std::vector<int> m_rsColumn; // record-set column of each grid column, -1 when missing
    RecordSet m_rs;
};

// The shared look of the program's data grids (GridStyle): alternate row
// colours, the active row, header text colour; whole rows selected, no editing.
void applyGridStyle(QTableView *view);
