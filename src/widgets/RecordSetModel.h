#pragma once

#include "db/RecordSet.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QTableView;

// One column of a grid over a RecordSet: used by RecordSetModel (lookup
// dialogs) and by DataGrid. An aggregate, so both positional
// {field, caption, width, format, kind} and designated initialisers (in
// member order) work.
struct GridColumn
{
    enum class Kind {
        Auto, // by the cell: numbers right-aligned, dates as dates, the rest as text
        Text,
        Number, // text cells holding numbers are shown as numbers too
        Date, // "dd.MM.yyyy"
        DateTime, // "dd.MM.yyyy HH:mm"
    };

    QString field; // column of the record set (case-insensitive); empty for computed columns
    QString caption; // header text
    int width = 80; // pixels; 0 leaves it to the view
    // numbers: Delphi format (",0.00;-,0.00"); DataGrid also takes "date" / "datetime";
    // RecordSetModel takes a QDateTime format for dates; empty: default
    QString displayFormat;
    Kind kind = Kind::Auto;

    // --- DataGrid only
    QString name; // object name, e.g. "grdAramaViewStokKodu"
    std::optional<Qt::Alignment> alignment; // empty: numbers right, the rest left
    bool visible = true;
    bool checkBox = false; // boolean column shown as a check box
    bool editable = false; // check box can be toggled by the user
    std::optional<Qt::Alignment> headerAlignment; // empty: left, centred vertically
    QString headerHint; // header tooltip
    QIcon headerIcon; // header picture (caption may be empty)
    // Callbacks get the record row. Give text lambdas an explicit "-> QString":
    // with QT_USE_QSTRINGBUILDER a deduced return type dangles.
    std::function<QIcon(const RecordSet &, int row)> icon; // icon column
    std::function<QString(const RecordSet &, int row)> text; // computed text
    std::function<QString(const RecordSet &, int row)> hint; // tooltip, computed on hover
    std::function<std::optional<QColor>(const RecordSet &, int row)> foreground;
    std::function<std::optional<QColor>(const RecordSet &, int row)> background;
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
    QVariant cellData(const QModelIndex &index, int role) const;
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
