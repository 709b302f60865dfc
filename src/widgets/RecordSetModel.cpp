/*
 * Serves a RecordSet to Qt views as a read-only table whose columns are either given by the caller
 * or taken from the record set's own fields. Setting columns or a record set resets the model and
 * rebuilds m_rsColumn, which maps each grid column to a record-set column so cells are reached by
 * index. data() runs cellData(), which picks the display text, the raw value or the alignment.
 * displayText() chooses between date, number and plain text formatting. applyGridStyle() gives a
 * view the shared grid look.
 */
#include "widgets/RecordSetModel.h"

#include "core/Guard.h"

#include "core/DisplayFormat.h"
#include "widgets/GridStyle.h"

#include <QHeaderView>
#include <QPalette>
#include <QTableView>

RecordSetModel::RecordSetModel(QObject *parent) : QAbstractTableModel(parent)
{}

void RecordSetModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    // An empty list returns the model to automatic columns, so the next setRecordSet() lists every
    // record-set field again.
    m_explicitColumns = !m_columns.isEmpty();
    mapColumns();
    endResetModel();
}

void RecordSetModel::addColumn(const GridColumn &column)
{
    // Columns generated from an earlier record set are dropped before the first explicit one is
    // added, so from then on only explicitly added columns are shown.
    if (!m_explicitColumns)
        m_columns.clear();
    beginResetModel();
    m_columns.append(column);
    m_explicitColumns = true;
    mapColumns();
    endResetModel();
}

void RecordSetModel::setRecordSet(RecordSet rs)
{
    beginResetModel();
    m_rs = std::move(rs);
    // With automatic columns each record-set field becomes a column captioned with its own name;
    // width 0 leaves the size to the view, and applyWidths() skips it.
    if (!m_explicitColumns) {
        m_columns.clear();
        for (int c = 0; c < m_rs.columnCount(); ++c) {
            GridColumn gc;
            gc.field = m_rs.columnName(c);
            gc.caption = gc.field;
            gc.width = 0;
            m_columns.append(gc);
        }
    }
    // Explicit columns are mapped again too, because the new record set may order its fields
    // differently; a field it lacks maps to -1 and shows as empty.
    mapColumns();
    endResetModel();
}

void RecordSetModel::clear()
{
    // Goes through setRecordSet(), so views see a full model reset.
    setRecordSet(RecordSet());
}

void RecordSetModel::mapColumns()
{
    // The map is rebuilt whole, with one entry per grid column, so displayText() and cellData()
    // can index it with any valid grid column.
    m_rsColumn.assign(size_t(m_columns.size()), -1);
    for (int i = 0; i < m_columns.size(); ++i)
        m_rsColumn[size_t(i)] = m_rs.columnIndex(m_columns[i].field);
}

int RecordSetModel::columnOf(QStringView field) const
{
    // Compared case-insensitively; when two grid columns show the same field, the first one wins.
    for (int i = 0; i < m_columns.size(); ++i)
        if (QStringView(m_columns[i].field).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int RecordSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rs.recordCount();
}

int RecordSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

bool RecordSetModel::isNumeric(int row, int rsCol, GridColumn::Kind kind) const
{
    const auto type = m_rs.cellType(row, rsCol);
    if (type == RecordSet::CellType::Int || type == RecordSet::CellType::Float)
        return true;
    if (kind == GridColumn::Kind::Number && type == RecordSet::CellType::Text) {
        bool ok = false;
        m_rs.text(row, rsCol).toDouble(&ok);
        return ok;
    }
    return false;
}

QString RecordSetModel::displayText(int row, int column) const
{
    // Rows or columns out of range, unmapped fields and null cells all show as empty text.
    if (row < 0 || row >= m_rs.recordCount() || column < 0 || column >= m_columns.size())
        return {};
    const int rc = m_rsColumn[size_t(column)];
    if (rc < 0 || m_rs.isNull(row, rc))
        return {};
    const GridColumn &gc = m_columns[column];
    const auto type = m_rs.cellType(row, rc);

    // A Date or DateTime kind, or a cell that the record set types as DateTime, takes the date
    // path, even in an Auto column.
    if (gc.kind == GridColumn::Kind::Date || gc.kind == GridColumn::Kind::DateTime
        || type == RecordSet::CellType::DateTime) {
        const QDateTime dt = m_rs.dateTime(row, rc);
        // An unparsable value shows its raw text in an Auto column but stays empty in a column of
        // any other kind.
        if (!dt.isValid())
            return gc.kind == GridColumn::Kind::Auto ? m_rs.text(row, rc) : QString();
        if (!gc.displayFormat.isEmpty())
            return dt.toString(gc.displayFormat);
        if (gc.kind == GridColumn::Kind::Date)
            return dt.toString(QStringLiteral("dd.MM.yyyy"));
        if (gc.kind == GridColumn::Kind::DateTime)
            return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        // like the toolkit's own date display: the time only when there is one
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    // A Text column never takes the number path, so even its Int and Float cells are shown through
    // m_rs.text().
    if (gc.kind != GridColumn::Kind::Text && isNumeric(row, rc, gc.kind)) {
        // A display format wins and always formats real(), so integers are formatted as doubles
        // too. Without one, Int cells print whole from integer64() and other numbers go through
        // FloatToStr().
        if (!gc.displayFormat.isEmpty())
            return FormatFloat(gc.displayFormat, m_rs.real(row, rc));
        if (type == RecordSet::CellType::Int)
            return QString::number(m_rs.integer64(row, rc));
        return FloatToStr(m_rs.real(row, rc));
    }
    // Blob cells have no text form and show empty.
    if (type == RecordSet::CellType::Blob)
        return {};
    return m_rs.text(row, rc);
}

QString RecordSetModel::fieldText(int row, QStringView field) const
{
    // Looks the field up in the record set itself, so it also works for fields that no grid column
    // shows.
    const int rc = m_rs.columnIndex(field);
    if (rc < 0 || row < 0 || row >= m_rs.recordCount() || m_rs.isNull(row, rc))
        return {};
    return m_rs.text(row, rc);
}

QVariant RecordSetModel::data(const QModelIndex &index, int role) const
{
    // cellData() runs inside guardValue(), with an empty QVariant given as the fallback value.
    return guardValue(QVariant(), [&] { return cellData(index, role); });
}

QVariant RecordSetModel::cellData(const QModelIndex &index, int role) const
{
    // isValid() already rules out negative rows and columns, so only the upper bounds need
    // checking here.
    if (!index.isValid() || index.row() >= m_rs.recordCount() || index.column() >= m_columns.size())
        return {};
    const int rc = m_rsColumn[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case RawValueRole:
        return rc < 0 ? QVariant() : m_rs.value(index.row(), rc);
    case Qt::TextAlignmentRole: {
        const GridColumn &gc = m_columns[index.column()];
        // Right alignment needs a mapped, non-null cell that isNumeric() accepts, in a column that
        // is not Text, Date or DateTime; everything else, empty cells included, is left-aligned.
        const bool right = rc >= 0 && gc.kind != GridColumn::Kind::Text && gc.kind != GridColumn::Kind::Date
            && gc.kind != GridColumn::Kind::DateTime && !m_rs.isNull(index.row(), rc)
            && isNumeric(index.row(), rc, gc.kind);
        return QVariant::fromValue(Qt::Alignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    default:
        return {};
    }
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_columns[section].caption;
        // The tooltip repeats the caption, so a caption cut short by a narrow column can still be
        // read.
        if (role == Qt::ToolTipRole)
            return m_columns[section].caption;
        return {};
    }
    // Row headers are numbered from 1: section 0 shows 1.
    if (role == Qt::DisplayRole && section >= 0 && section < m_rs.recordCount())
        return section + 1;
    return {};
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void RecordSetModel::applyWidths(QTableView *view) const
{
    // Only positive widths are set; 0 keeps the view's own sizing.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].width > 0)
            view->setColumnWidth(i, m_columns[i].width);
}

void applyGridStyle(QTableView *view)
{
    const GridStyle &g = gridStyle();
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->setTabKeyNavigation(false);
    view->verticalHeader()->hide();
    // Row height is the font's line height plus 8 pixels, e.g. a line height of 16 gives 24-pixel
    // rows.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setSectionsMovable(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->horizontalHeader()->setStretchLastSection(true);

    QPalette pal = view->palette();
    pal.setColor(QPalette::Base, g.firstRow);
    pal.setColor(QPalette::AlternateBase, g.nextRow);
    // Without a valid activeRow colour the style's own highlight stays. The highlighted text
    // colour is set either way, and the Inactive group is set too, so the selected row looks the
    // same when the view loses focus.
    if (g.activeRow.isValid()) {
        pal.setColor(QPalette::Highlight, g.activeRow);
        pal.setColor(QPalette::Inactive, QPalette::Highlight, g.activeRow);
    }
    pal.setColor(QPalette::HighlightedText, g.activeText);
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, g.activeText);
    view->setPalette(pal);
    // QColor::name() gives the header text colour as "#rrggbb" for the style sheet.
    view->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { color: %1; padding: 3px 4px; }").arg(g.headerText.name()));
}
