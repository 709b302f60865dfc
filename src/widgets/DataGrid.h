#pragma once

#include "db/RecordSet.h"
#include "widgets/RecordSetModel.h" // GridColumn

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QTableView;
class DataGridModel;
class DataGridFooter;

enum class FooterKind { None, Sum, Count, Average };

// The program's data grid: a table view over a RecordSet configured by
// GridColumn definitions, with the shared grid colours, row styles, footer
// summaries, header-click sorting and copying of the focused cell.
//
// Every "row" argument and result is a record row of recordSet() (the index
// the column callbacks receive), whatever order the user sorted the view in.
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // Each column gets its width, or the width of its caption when wider.
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn> &columns() const;
    // nullptr if absent; valid until the next setColumns. Callbacks may be
    // replaced through it; visibility and caption go through the setters
    // below, field and format changes through setColumns.
    GridColumn *column(const QString &name);
    int columnIndex(const QString &name) const; // -1 if absent
    void setColumnVisible(const QString &name, bool visible);
    bool isColumnVisible(const QString &name) const;
    // A caption wider than its column widens the column.
    void setColumnCaption(const QString &name, const QString &caption);
    // Width that shows the column's caption (and header picture) whole.
    int captionWidth(int column) const;

    // Replaces the rows; the current row position is kept when the new result
    // is long enough (else the last row), the sort order is kept.
    void setRecordSet(RecordSet rs);
    const RecordSet &recordSet() const;
    RecordSet &recordSet();
    void clear() { setRecordSet(RecordSet()); }

    int rowCount() const;
    int currentRow() const; // -1 when empty
    void setCurrentRow(int row);
    // Current grid column name ("" when none).
    QString currentColumnName() const;
    QList<int> selectedRows() const; // ascending record rows
    void setMultiSelect(bool on);

    void setRowStyle(std::function<std::optional<QColor>(const RecordSet &, int row)> background);

    // Summary under a column; format: Delphi number format (default: the
    // column's own, or ",0." for counts).
    void setFooter(const QString &columnName, FooterKind kind, const QString &format = {});
    void setFooterVisible(bool visible);
    bool isFooterVisible() const;
    double footerValue(const QString &columnName) const;
    QString footerText(const QString &columnName) const;

    // The text of the focused cell (the field's value for icon columns).
    QString focusedCellText() const;
    void copyFocusedCell();

    QTableView *view() const;
    DataGridModel *model() const;
    // Object names in the user's column order.
    QStringList columnNames(bool visibleOnly) const;
    // Column widths, visibility and order, by column name.
    QByteArray saveLayout() const;
    void restoreLayout(const QByteArray &state);

    // Re-reads the shared grid colours (GridStyle).
    void applyStyle();

signals:
    void cellDoubleClicked(int row, const QString &columnName);
    // A double-click in the grid where there is no cell (an empty grid, or
    // below its last row).
    void emptyAreaDoubleClicked();
    void enterPressed(int row);
    void currentRowChanged(int row);
    void checkToggled(int row, const QString &columnName, bool checked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Footer
    {
        FooterKind kind = FooterKind::None;
        QString format;
        double value = 0;
    };
    void recomputeFooters();
    QString formatFooter(int column) const;
    friend class DataGridFooter;

    QTableView *m_view = nullptr;
    DataGridModel *m_model = nullptr;
    DataGridFooter *m_footer = nullptr;
    std::vector<Footer> m_footers; // per grid column
    int m_lastRow = -2;
};

#include "widgets/GridExport.h"
