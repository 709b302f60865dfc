/*
 * Presents a RecordSet as a Qt table model shaped by GridColumn definitions. setColumns and
 * setRecordSet both reset the model and rebuild a per-column cache (bound field index, date or
 * numeric treatment, alignment) through resolveColumns; setRecordSet also reapplies the active
 * sort. Sorting never reorders the RecordSet itself: m_order maps view rows to record rows and
 * m_inverse maps back, both left empty when unsorted, and every role handler translates the view
 * row with recordRow before reading cells or calling column callbacks. Checkbox edits are written
 * into the RecordSet and reported through checkToggled with the record row.
 */
#include "widgets/DataGridModel.h"

#include "core/Guard.h"
#include "widgets/PlainText.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <limits>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// Case-insensitive, so a displayFormat of "Date" or "DATE" also selects date rendering.
bool isDateFormat(const QString &f)
{
    return f.compare(u"date"_s, Qt::CaseInsensitive) == 0;
}

bool isDateTimeFormat(const QString &f)
{
    return f.compare(u"datetime"_s, Qt::CaseInsensitive) == 0;
}

} // namespace

DataGridModel::DataGridModel(QObject *parent) : QAbstractTableModel(parent)
{}

void DataGridModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    // The sort is dropped because the old sort index may name a different column in the new list;
    // cleared m_order and m_inverse make rows map straight through.
    m_sortColumn = -1;
    m_order.clear();
    m_inverse.clear();
    resolveColumns();
    endResetModel();
}

// Returns the first case-insensitive match, so with duplicate names the lower index wins.
int DataGridModel::columnIndex(QStringView name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (QStringView(m_columns[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void DataGridModel::setCaption(int column, const QString &caption)
{
    if (column < 0 || column >= int(m_columns.size()))
        return;
    m_columns[size_t(column)].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void DataGridModel::setRecordSet(RecordSet rs)
{
    beginResetModel();
    m_rs = std::move(rs);
    // The cache is rebuilt because field indices are looked up in the new record set and Auto
    // columns inspect its values; applySort runs after it so sort keys use the fresh cache.
    resolveColumns();
    applySort();
    endResetModel();
}

void DataGridModel::setRowStyle(RowStyle style)
{
    m_rowStyle = std::move(style);
    // The row check avoids building index(-1, ...) on an empty model; only the background role is
    // announced as changed.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

void DataGridModel::resolveColumns()
{
    // assign replaces every entry, so numeric or date flags from the previous record set cannot
    // carry over.
    m_cache.assign(m_columns.size(), ColumnCache());
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const GridColumn &gc = m_columns[i];
        ColumnCache &cc = m_cache[i];
        // An empty field yields -1, a column that shows only what its callbacks produce.
        cc.rsCol = gc.field.isEmpty() ? -1 : m_rs.columnIndex(gc.field);
        // Date checks win over kind: a Number column whose displayFormat is "date" still renders
        // as a date.
        const bool dateFmt = isDateFormat(gc.displayFormat) || gc.kind == GridColumn::Kind::Date;
        const bool dateTimeFmt = isDateTimeFormat(gc.displayFormat) || gc.kind == GridColumn::Kind::DateTime;
        if (dateFmt || dateTimeFmt) {
            cc.date = true;
            cc.dateTime = dateTimeFmt;
        } else if (gc.kind == GridColumn::Kind::Number
            || (!gc.displayFormat.isEmpty() && gc.kind != GridColumn::Kind::Text)) {
            // Reached for Kind::Number, or for any non-Text column with a format, e.g. an Auto
            // column with ",0.00".
            cc.numeric = true;
            cc.format = DisplayFormat(gc.displayFormat);
        } else if (gc.kind == GridColumn::Kind::Auto && cc.rsCol >= 0 && !gc.text && !gc.checkBox) {
            // the first value decides: the server sends one type per column
            for (int r = 0; r < m_rs.recordCount(); ++r) {
                const auto t = m_rs.cellType(r, cc.rsCol);
                // Null cells are skipped; if every cell is null the column stays neither numeric
                // nor date.
                if (t == RecordSet::CellType::Null)
                    continue;
                cc.numeric = t == RecordSet::CellType::Int || t == RecordSet::CellType::Float;
                cc.date = t == RecordSet::CellType::DateTime;
                break;
            }
        }
        // An explicit alignment wins; checkbox and icon-only columns are centred; numeric columns
        // align right, all others (dates included) left.
        if (gc.alignment)
            cc.alignment = *gc.alignment;
        else if (gc.checkBox || (gc.icon && !gc.text))
            cc.alignment = Qt::AlignCenter;
        else
            cc.alignment = (cc.numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

int DataGridModel::fieldColumn(int column) const
{
    return column >= 0 && column < int(m_cache.size()) ? m_cache[size_t(column)].rsCol : -1;
}

int DataGridModel::recordRow(int viewRow) const
{
    if (viewRow < 0 || viewRow >= m_rs.recordCount())
        return -1;
    // An empty m_order means unsorted, so view and record rows are the same.
    return m_order.empty() ? viewRow : m_order[size_t(viewRow)];
}

int DataGridModel::viewRow(int recordRow) const
{
    if (recordRow < 0 || recordRow >= m_rs.recordCount())
        return -1;
    return m_inverse.empty() ? recordRow : m_inverse[size_t(recordRow)];
}

QString DataGridModel::formatCell(int row, const GridColumn &gc, const ColumnCache &cc) const
{
    // The text callback overrides everything, including null cells and checkbox or icon columns.
    if (gc.text)
        return gc.text(m_rs, row);
    // Checkbox and icon columns show no text; their content comes through CheckStateRole and
    // DecorationRole.
    if (gc.checkBox || gc.icon || cc.rsCol < 0 || m_rs.isNull(row, cc.rsCol))
        return {};
    const int rc = cc.rsCol;
    const auto type = m_rs.cellType(row, rc);
    if (cc.date) {
        const QDateTime dt = m_rs.dateTime(row, rc);
        // A text value that does not parse as a date is shown as stored; other unparsable types
        // show blank.
        if (!dt.isValid())
            return type == RecordSet::CellType::Text ? m_rs.text(row, rc) : QString();
        const bool explicitKind = !gc.displayFormat.isEmpty() || gc.kind != GridColumn::Kind::Auto;
        // An explicit DateTime column shows minutes; an auto-detected date shows seconds only when
        // the time is not midnight, e.g. 14:05:30 gives "dd.MM.yyyy HH:mm:ss" while a Date-kind
        // column shows just the date.
        if (cc.dateTime || (!explicitKind && dt.time() != QTime(0, 0)))
            return dt.toString(cc.dateTime ? u"dd.MM.yyyy HH:mm"_s : u"dd.MM.yyyy HH:mm:ss"_s);
        return dt.toString(u"dd.MM.yyyy"_s);
    }
    if (cc.numeric) {
        double v = 0;
        if (type == RecordSet::CellType::Int || type == RecordSet::CellType::Float) {
            v = m_rs.real(row, rc);
        } else if (type == RecordSet::CellType::Text) {
            bool ok = false;
            const QString t = m_rs.text(row, rc);
            v = t.toDouble(&ok);
            // Text that is not a number is returned unchanged, e.g. "n/a" stays "n/a".
            if (!ok)
                return t;
        } else {
            return {};
        }
        if (!gc.displayFormat.isEmpty())
            return cc.format.format(v);
        // Unformatted integers are printed from integer64, so large values are not rounded through
        // a double.
        if (type == RecordSet::CellType::Int)
            return QString::number(m_rs.integer64(row, rc));
        return FloatToStr(v);
    }
    // Blobs in a plain column show nothing rather than raw bytes.
    if (type == RecordSet::CellType::Blob)
        return {};
    if (type == RecordSet::CellType::Float)
        return FloatToStr(m_rs.real(row, rc));
    return m_rs.text(row, rc);
}

QString DataGridModel::cellText(int row, int column) const
{
    // Takes a record row, not a view row, unlike data.
    if (row < 0 || row >= m_rs.recordCount() || column < 0 || column >= int(m_columns.size()))
        return {};
    return formatCell(row, m_columns[size_t(column)], m_cache[size_t(column)]);
}

int DataGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rs.recordCount();
}

int DataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataGridModel::data(const QModelIndex &index, int role) const
{
    return guardValue(QVariant(), [&] { return cellData(index, role); });
}

QVariant DataGridModel::cellData(const QModelIndex &index, int role) const
{
    // Bounds are checked on the view row before it is mapped to a record row.
    if (!index.isValid() || index.row() >= m_rs.recordCount() || index.column() >= int(m_columns.size()))
        return {};
    const int row = recordRow(index.row());
    const GridColumn &gc = m_columns[size_t(index.column())];
    const ColumnCache &cc = m_cache[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return formatCell(row, gc, cc);
    case Qt::DecorationRole:
        if (gc.icon) {
            const QIcon icon = gc.icon(m_rs, row);
            if (!icon.isNull())
                return icon;
        }
        return {};
    case Qt::CheckStateRole:
        if (!gc.checkBox)
            return {};
        return (cc.rsCol >= 0 && m_rs.boolean(row, cc.rsCol)) ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
        if (gc.hint) {
            const QString h = gc.hint(m_rs, row);
            if (!h.isEmpty())
                return PlainToolTip(h);
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(cc.alignment);
    case Qt::ForegroundRole:
        if (gc.foreground)
            if (const auto c = gc.foreground(m_rs, row))
                return *c;
        return {};
    case Qt::BackgroundRole:
        // The column's own background wins; the row style applies only when the column has no
        // callback or it returns no colour.
        if (gc.background)
            if (const auto c = gc.background(m_rs, row))
                return *c;
        if (m_rowStyle)
            if (const auto c = m_rowStyle(m_rs, row))
                return *c;
        return {};
    case RawValueRole:
        // RawValueRole exposes the unformatted stored value, RecordRowRole the record row behind a
        // view row.
        return cc.rsCol >= 0 ? m_rs.value(row, cc.rsCol) : QVariant();
    case RecordRowRole:
        return row;
    default:
        return {};
    }
}

bool DataGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only checkbox toggles are editable; every other role is refused.
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= m_rs.recordCount())
        return false;
    const GridColumn &gc = m_columns[size_t(index.column())];
    const int rc = m_cache[size_t(index.column())].rsCol;
    if (!gc.checkBox || !gc.editable || rc < 0)
        return false;
    const int row = recordRow(index.row());
    const bool checked = value.toInt() == Qt::Checked;
    // Returns early only when the value already matches and is not null, so a null cell is written
    // even if it already reads as the requested state.
    if (m_rs.boolean(row, rc) == checked && !m_rs.isNull(row, rc))
        return true;
    m_rs.setValue(row, rc, checked);
    emit dataChanged(index, index, {Qt::CheckStateRole, Qt::DisplayRole});
    // checkToggled carries the record row and the model column index.
    emit checkToggled(row, index.column(), checked);
    return true;
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Vertical headers number view positions from 1, so they stay 1, 2, 3 after sorting.
        if (role == Qt::DisplayRole && section >= 0 && section < m_rs.recordCount())
            return section + 1;
        return {};
    }
    if (section < 0 || section >= int(m_columns.size()))
        return {};
    const GridColumn &gc = m_columns[size_t(section)];
    switch (role) {
    case Qt::DisplayRole:
        return gc.caption;
    case Qt::ToolTipRole:
        // The header tooltip falls back to the caption when no hint is set.
        return gc.headerHint.isEmpty() ? (gc.caption.isEmpty() ? QVariant() : QVariant(gc.caption))
                                       : QVariant(gc.headerHint);
    case Qt::DecorationRole:
        return gc.headerIcon.isNull() ? QVariant() : QVariant(gc.headerIcon);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(gc.headerAlignment.value_or(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() < int(m_columns.size())) {
        const GridColumn &gc = m_columns[size_t(index.column())];
        // Mirrors the checks in setData, so only cells that setData would accept offer a checkbox
        // to the user.
        if (gc.checkBox && gc.editable && m_cache[size_t(index.column())].rsCol >= 0)
            f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

void DataGridModel::sort(int column, Qt::SortOrder order)
{
    // A negative column is let through; applySort treats it as unsorted, so sort(-1) restores
    // record order.
    if (column >= int(m_columns.size()))
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Record rows are captured before reordering so persistent indexes (selection, current cell)
    // follow the same records afterwards.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> records;
    records.reserve(size_t(before.size()));
    for (const QModelIndex &i : before)
        records.push_back(recordRow(i.row()));

    m_sortColumn = column;
    m_sortOrder = order;
    applySort();

    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(records[size_t(i)] < 0 ? QModelIndex() : index(viewRow(records[size_t(i)]), before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void DataGridModel::applySort()
{
    m_order.clear();
    m_inverse.clear();
    const int n = m_rs.recordCount();
    // Unsorted or empty leaves both maps empty, which recordRow and viewRow read as identity.
    if (m_sortColumn < 0 || m_sortColumn >= int(m_columns.size()) || n == 0)
        return;
    const GridColumn &gc = m_columns[size_t(m_sortColumn)];
    const ColumnCache &cc = m_cache[size_t(m_sortColumn)];
    const int rc = cc.rsCol;

    m_order.resize(size_t(n));
    std::iota(m_order.begin(), m_order.end(), 0);
    const bool desc = m_sortOrder == Qt::DescendingOrder;

    // keys once per row, then a stable sort of the row numbers
    const bool byNumber = !gc.text && rc >= 0 && (cc.numeric || cc.date || gc.checkBox);
    if (byNumber) {
        std::vector<double> keys(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r) {
            // Nulls and invalid dates take minus infinity, so they come first ascending and last
            // descending.
            double k = -std::numeric_limits<double>::infinity(); // empty values first
            if (!m_rs.isNull(r, rc)) {
                if (gc.checkBox)
                    k = m_rs.boolean(r, rc) ? 1 : 0;
                else if (cc.date) {
                    const QDateTime dt = m_rs.dateTime(r, rc);
                    // Dates compare as milliseconds since the epoch.
                    k = dt.isValid() ? double(dt.toMSecsSinceEpoch()) : k;
                } else
                    k = m_rs.real(r, rc);
            }
            keys[size_t(r)] = k;
        }
        // Descending swaps the arguments instead of reversing, so equal keys keep record order
        // both ways: records 0 and 2 with equal keys stay 0 before 2.
        std::stable_sort(m_order.begin(), m_order.end(),
            [&](int a, int b) { return desc ? keys[size_t(b)] < keys[size_t(a)] : keys[size_t(a)] < keys[size_t(b)]; });
    } else {
        // Text compares with Turkish collation, ignoring case; null or unbound cells become empty
        // strings.
        QCollator collator {QLocale(QLocale::Turkish, QLocale::Turkey)};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::vector<QCollatorSortKey> keys;
        keys.reserve(size_t(n));
        for (int r = 0; r < n; ++r) {
            QString t = gc.text ? gc.text(m_rs, r) : (rc >= 0 && !m_rs.isNull(r, rc) ? m_rs.text(r, rc) : QString());
            // Keys are built once per row so the comparisons do not re-collate strings.
            keys.push_back(collator.sortKey(t));
        }
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            return desc ? keys[size_t(b)].compare(keys[size_t(a)]) < 0 : keys[size_t(a)].compare(keys[size_t(b)]) < 0;
        });
    }
    // The inverse of m_order; for m_order [2,0,1], m_inverse becomes [1,2,0].
    m_inverse.resize(size_t(n));
    for (int v = 0; v < n; ++v)
        m_inverse[size_t(m_order[size_t(v)])] = v;
}
