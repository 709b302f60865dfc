/*
 * Wraps a QTableView over a DataGridModel. A custom delegate draws check boxes and icon-only
 * columns, and a footer strip shows per-column totals. Callers name columns by name; the grid maps
 * names to the model's logical indexes, while the header's visual order may differ after moves or
 * a restored layout. Rows handed to callers are record rows from recordRow, not view rows, because
 * sorting changes the order in the view. Footer values are recomputed from the record set when
 * columns, records or a check box change. Event filters on the view and its viewport turn Enter,
 * Copy and double-clicks on empty space into signals.
 */
#include "widgets/DataGrid.h"

#include "core/DisplayFormat.h"
#include "widgets/DataGridModel.h"
#include "widgets/GridStyle.h"

#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The summary strip under the view; its cells follow the header sections.
class DataGridFooter : public QWidget
{
public:
    explicit DataGridFooter(DataGrid *grid) : QWidget(grid), m_grid(grid)
    {
        setAutoFillBackground(true);
        // The strip is four pixels taller than a row, leaving room for the 2-pixel inset above and
        // below each cell.
        setFixedHeight(grid->view()->verticalHeader()->defaultSectionSize() + 4);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QTableView *view = m_grid->view();
        const QHeaderView *header = view->horizontalHeader();
        // Footer cells start where the view's cells start: after the frame and, when it is shown,
        // the row header.
        const int left =
            view->frameWidth() + (view->verticalHeader()->isVisible() ? view->verticalHeader()->width() : 0);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        // m_footers is indexed by logical column. sectionViewportPosition already allows for moved
        // sections and horizontal scrolling, so each cell lines up with its header section.
        for (int c = 0; c < int(m_grid->m_footers.size()); ++c) {
            if (m_grid->m_footers[size_t(c)].kind == FooterKind::None || header->isSectionHidden(c))
                continue;
            const QRect cell(left + header->sectionViewportPosition(c), 2, header->sectionSize(c), height() - 4);
            // A cell scrolled entirely into the area before the first column is skipped; a partly
            // visible one is clipped below.
            if (cell.right() < left)
                continue;
            p.save();
            // Clipping keeps partly scrolled cells from painting over the area in front of the
            // data columns.
            p.setClipRect(QRect(left, 0, width() - left, height()));
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(cell.adjusted(1, 0, -2, -1));
            p.setPen(gridStyle().headerText);
            p.drawText(cell.adjusted(4, 0, -5, 0), Qt::AlignRight | Qt::AlignVCenter, m_grid->formatFooter(c));
            p.restore();
        }
    }

private:
    DataGrid *m_grid;
};

namespace {

// Check boxes and icons of icon-only columns drawn where the column's
// alignment puts them (centred by default) instead of at the cell's left.
class DataGridDelegate : public QStyledItemDelegate
{
public:
    DataGridDelegate(DataGridModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const GridColumn *gc = column(index);
        // Only check-box columns and columns with an icon but no text are drawn here; every other
        // cell uses the default painting.
        if (!gc || (!gc->checkBox && !(gc->icon && !gc->text))) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *w = opt.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        const Qt::Alignment align = alignment(index);
        const QIcon icon = opt.icon;
        const Qt::CheckState check = opt.checkState;
        const bool hasCheck = opt.features & QStyleOptionViewItem::HasCheckIndicator;
        // The style first draws background, selection and focus with the check, icon and text
        // removed. The indicator or icon is then painted alone at the place the alignment gives.
        opt.features &= ~(QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
            | QStyleOptionViewItem::HasDisplay);
        opt.icon = QIcon();
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        if (hasCheck) {
            QStyleOptionViewItem box = opt;
            box.rect = checkRect(option, index, style);
            box.state = box.state & ~QStyle::State_HasFocus;
            box.state |= check == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, w);
        } else if (!icon.isNull()) {
            const QSize size = opt.decorationSize;
            // Three pixels stay free on each side, so a left-aligned icon starts 3 pixels inside
            // the cell.
            const QRect r = QStyle::alignedRect(opt.direction, align, size, opt.rect.adjusted(3, 0, -3, 0));
            icon.paint(
                painter, r, Qt::AlignCenter, (opt.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled);
        }
    }

    bool editorEvent(
        QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index) override
    {
        const GridColumn *gc = column(index);
        if (!gc || !gc->checkBox)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        // Cells whose flags do not allow checking never toggle.
        if (!(model->flags(index) & Qt::ItemIsUserCheckable))
            return false;
        const QWidget *w = option.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            const auto *me = static_cast<QMouseEvent *>(event);
            // Only a left release inside the drawn indicator toggles, matching where paint placed
            // it rather than the style's default left position.
            if (me->button() != Qt::LeftButton || !checkRect(option, index, style).contains(me->position().toPoint()))
                return false;
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto *me = static_cast<QMouseEvent *>(event);
            // A press or double-click on the indicator is reported as handled without toggling;
            // only the release toggles, so one click changes the state once.
            return me->button() == Qt::LeftButton && checkRect(option, index, style).contains(me->position().toPoint());
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Space && key != Qt::Key_Select)
                return false;
            break;
        }
        default:
            return false;
        }
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // The flipped state goes to the model's setData, and its result tells whether the event
        // was handled.
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    const GridColumn *column(const QModelIndex &index) const
    {
        const auto &cols = m_model->columns();
        // An out-of-range column gives null, which makes paint and editorEvent fall back to the
        // default behaviour.
        return index.column() >= 0 && index.column() < int(cols.size()) ? &cols[size_t(index.column())] : nullptr;
    }
    Qt::Alignment alignment(const QModelIndex &index) const
    {
        return index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    }
    QRect checkRect(const QStyleOptionViewItem &option, const QModelIndex &index, QStyle *style) const
    {
        const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget),
            style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget));
        return QStyle::alignedRect(option.direction, alignment(index), size, option.rect.adjusted(3, 0, -3, 0));
    }

    DataGridModel *m_model;
};

} // namespace

DataGrid::DataGrid(QWidget *parent) : QWidget(parent)
{
    m_model = new DataGridModel(this);
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    // The delegate is owned by the view and shares the grid's model pointer.
    m_view->setItemDelegate(new DataGridDelegate(m_model, m_view));
    applyStyle();

    auto *header = m_view->horizontalHeader();
    header->setSectionsMovable(true);
    header->setStretchLastSection(false);
    // Section -1 means no sort column, so rows show in record order until a header is clicked.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setSortingEnabled(true);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->setIconSize(QSize(16, 16));
    // Both filters are needed: key presses reach the view, mouse events reach its viewport.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);

    m_footer = new DataGridFooter(this);
    m_footer->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);
    setFocusProxy(m_view);

    // Only a visible strip repaints; a hidden footer skips the work.
    auto repaintFooter = [this] {
        if (m_footer->isVisible())
            m_footer->update();
    };
    connect(header, &QHeaderView::sectionResized, this, repaintFooter);
    connect(header, &QHeaderView::sectionMoved, this, repaintFooter);
    connect(header, &QHeaderView::geometriesChanged, this, repaintFooter);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintFooter);

    // currentChanged also fires when only the column changes, so m_lastRow limits
    // currentRowChanged to real row changes.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        const int row = currentRow();
        if (row != m_lastRow) {
            m_lastRow = row;
            emit currentRowChanged(row);
        }
    });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!index.isValid())
            return;
        // The index's column is a logical column, the same index the model's columns vector uses.
        const GridColumn &gc = m_model->columns()[size_t(index.column())];
        emit cellDoubleClicked(m_model->recordRow(index.row()), gc.name);
    });
    connect(m_model, &DataGridModel::checkToggled, this, [this](int row, int column, bool checked) {
        recomputeFooters();
        emit checkToggled(row, m_model->columns()[size_t(column)].name, checked);
    });
}

DataGrid::~DataGrid() = default;

void DataGrid::applyStyle()
{
    applyGridStyle(m_view);
    // ExtendedSelection survives if setMultiSelect turned it on; any other mode becomes
    // SingleSelection, so restyling keeps multi-select.
    m_view->setSelectionMode(m_view->selectionMode() == QAbstractItemView::ExtendedSelection
            ? QAbstractItemView::ExtendedSelection
            : QAbstractItemView::SingleSelection);
    // Row height is the font's line height plus 6, but at least 22: a 14-pixel line gives 22, a
    // 20-pixel line gives 26.
    m_view->verticalHeader()->setDefaultSectionSize(std::max(m_view->fontMetrics().height() + 6, 22));
}

void DataGrid::setColumns(std::vector<GridColumn> columns)
{
    // Clearing the sort indicator first makes the new columns start unsorted.
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_model->setColumns(std::move(columns));
    // One Footer per column, all reset to their defaults, so earlier footer settings are dropped.
    m_footers.assign(m_model->columns().size(), Footer());
    auto *header = m_view->horizontalHeader();
    for (int c = 0; c < int(m_model->columns().size()); ++c) {
        const GridColumn &gc = m_model->columns()[size_t(c)];
        // Each logical column moves back to the visual position with its own index, undoing
        // earlier moves or a restored layout.
        header->moveSection(header->visualIndex(c), c);
        const int width = gc.width > 0 ? gc.width : header->defaultSectionSize();
        // The width is at least what the caption needs: a width of 40 with a caption needing 75
        // becomes 75.
        m_view->setColumnWidth(c, std::max(width, captionWidth(c)));
        m_view->setColumnHidden(c, !gc.visible);
    }
    recomputeFooters();
}

const std::vector<GridColumn> &DataGrid::columns() const
{
    return m_model->columns();
}

GridColumn *DataGrid::column(const QString &name)
{
    return m_model->column(m_model->columnIndex(name));
}

int DataGrid::columnIndex(const QString &name) const
{
    return m_model->columnIndex(name);
}

void DataGrid::setColumnVisible(const QString &name, bool visible)
{
    const int c = m_model->columnIndex(name);
    if (c < 0)
        return;
    m_model->column(c)->visible = visible;
    m_view->setColumnHidden(c, !visible);
    m_footer->update();
}

bool DataGrid::isColumnVisible(const QString &name) const
{
    const int c = m_model->columnIndex(name);
    return c >= 0 && !m_view->isColumnHidden(c);
}

void DataGrid::setColumnCaption(const QString &name, const QString &caption)
{
    const int c = m_model->columnIndex(name);
    m_model->setCaption(c, caption);
    // A longer caption only widens the column; it is never narrowed here.
    if (c >= 0 && m_view->columnWidth(c) < captionWidth(c))
        m_view->setColumnWidth(c, captionWidth(c));
}

int DataGrid::captionWidth(int column) const
{
    const GridColumn *gc = m_model->column(column);
    // No caption and no icon give 0, so the column's own width wins in the caller's std::max.
    if (!gc || (gc->caption.isEmpty() && gc->headerIcon.isNull()))
        return 0;
    // Measured as the header measures its sections (bold text, the style's
    // margins and padding), without the room of a sort arrow.
    const QHeaderView *header = m_view->horizontalHeader();
    QStyleOptionHeader opt;
    opt.initFrom(header);
    opt.orientation = Qt::Horizontal;
    opt.section = column;
    opt.text = gc->caption;
    opt.icon = gc->headerIcon;
    QFont bold = header->font();
    bold.setBold(true);
    opt.fontMetrics = QFontMetrics(bold);
    return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header).width();
}

void DataGrid::setRecordSet(RecordSet rs)
{
    const QModelIndex cur = m_view->currentIndex();
    // The current row and column are remembered as view positions and reused after the reload.
    const int pos = cur.isValid() ? cur.row() : 0;
    int col = cur.isValid() ? cur.column() : -1;
    m_model->setRecordSet(std::move(rs));
    recomputeFooters();

    // -2 differs from every row currentRow() can return, including -1, so the check below can tell
    // whether currentChanged already reported a row.
    m_lastRow = -2; // new content: tell listeners even when the position stays
    const int n = m_model->rowCount();
    if (n > 0) {
        // When the former column is absent or hidden, the first visible column in visual order is
        // used instead.
        if (col < 0 || m_view->isColumnHidden(col)) {
            col = 0;
            for (int v = 0; v < m_model->columnCount(); ++v)
                if (!m_view->isColumnHidden(m_view->horizontalHeader()->logicalIndex(v))) {
                    col = m_view->horizontalHeader()->logicalIndex(v);
                    break;
                }
        }
        // The row is clamped: with 10 rows and a former row of 25, row 9 becomes current.
        const QModelIndex idx = m_model->index(std::min(pos, n - 1), std::max(col, 0));
        m_view->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // m_lastRow is still -2 when no currentChanged arrived, for example on an empty record set or
    // when the index stayed the same; listeners are told once here.
    if (m_lastRow == -2) {
        m_lastRow = currentRow();
        emit currentRowChanged(m_lastRow);
    }
}

const RecordSet &DataGrid::recordSet() const
{
    return m_model->recordSet();
}

RecordSet &DataGrid::recordSet()
{
    return m_model->recordSet();
}

int DataGrid::rowCount() const
{
    return m_model->rowCount();
}

int DataGrid::currentRow() const
{
    const QModelIndex cur = m_view->currentIndex();
    // The result is a record row, so it stays right when the view is sorted; -1 when nothing is
    // current.
    return cur.isValid() ? m_model->recordRow(cur.row()) : -1;
}

void DataGrid::setCurrentRow(int row)
{
    const int v = m_model->viewRow(row);
    // A negative view row, for a record not in the view, makes the call do nothing.
    if (v < 0)
        return;
    const QModelIndex cur = m_view->currentIndex();
    const QModelIndex idx = m_model->index(v, cur.isValid() ? cur.column() : 0);
    m_view->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(idx);
}

QString DataGrid::currentColumnName() const
{
    const QModelIndex cur = m_view->currentIndex();
    return cur.isValid() ? m_model->columns()[size_t(cur.column())].name : QString();
}

QList<int> DataGrid::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &i : m_view->selectionModel()->selectedRows())
        rows.append(m_model->recordRow(i.row()));
    // Record rows come back in ascending order, whatever the order of selection or of the view's
    // sorting.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DataGrid::setMultiSelect(bool on)
{
    m_view->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void DataGrid::setRowStyle(std::function<std::optional<QColor>(const RecordSet &, int)> background)
{
    m_model->setRowStyle(std::move(background));
}

void DataGrid::setFooter(const QString &columnName, FooterKind kind, const QString &format)
{
    // Unknown column names are ignored.
    const int c = m_model->columnIndex(columnName);
    if (c < 0)
        return;
    m_footers[size_t(c)].kind = kind;
    m_footers[size_t(c)].format = format;
    recomputeFooters();
}

void DataGrid::setFooterVisible(bool visible)
{
    m_footer->setVisible(visible);
}

bool DataGrid::isFooterVisible() const
{
    // isHidden reports the strip's own setting, which is true before the grid is ever shown;
    // isVisible would also depend on the parents.
    return !m_footer->isHidden();
}

void DataGrid::recomputeFooters()
{
    const RecordSet &rs = m_model->recordSet();
    const int n = rs.recordCount();
    for (int c = 0; c < int(m_footers.size()); ++c) {
        Footer &f = m_footers[size_t(c)];
        f.value = 0;
        // Count is the number of records, not the number of non-null values in the column.
        if (f.kind == FooterKind::Count) {
            f.value = n;
            continue;
        }
        const int rc = m_model->fieldColumn(c);
        // Columns without a field in the record set keep 0.
        if (f.kind == FooterKind::None || rc < 0)
            continue;
        double sum = 0;
        int count = 0;
        for (int r = 0; r < n; ++r) {
            // Null cells are skipped, so an Average over 4, null and 8 is 6, not 4.
            if (rs.isNull(r, rc))
                continue;
            sum += rs.real(r, rc);
            ++count;
        }
        // With no non-null values an Average is 0 rather than a division by zero.
        f.value = f.kind == FooterKind::Average ? (count ? sum / count : 0) : sum;
    }
    m_footer->update();
}

double DataGrid::footerValue(const QString &columnName) const
{
    const int c = m_model->columnIndex(columnName);
    return c < 0 ? 0 : m_footers[size_t(c)].value;
}

QString DataGrid::footerText(const QString &columnName) const
{
    const int c = m_model->columnIndex(columnName);
    return c < 0 ? QString() : formatFooter(c);
}

QString DataGrid::formatFooter(int c) const
{
    const Footer &f = m_footers[size_t(c)];
    if (f.kind == FooterKind::None)
        return {};
    QString format = f.format;
    if (format.isEmpty())
        format = f.kind == FooterKind::Count ? u",0."_s : m_model->columns()[size_t(c)].displayFormat;
    // An empty format or a date format falls back to plain number text.
    if (format.isEmpty() || format.compare(u"date"_s, Qt::CaseInsensitive) == 0
        || format.compare(u"datetime"_s, Qt::CaseInsensitive) == 0)
        return FloatToStr(f.value);
    return FormatFloat(format, f.value);
}

QString DataGrid::focusedCellText() const
{
    const QModelIndex cur = m_view->currentIndex();
    if (!cur.isValid())
        return {};
    const int row = m_model->recordRow(cur.row());
    QString text = m_model->cellText(row, cur.column());
    const int rc = m_model->fieldColumn(cur.column());
    // When the model shows no text for a cell whose field is not null, the raw field text is used
    // instead.
    if (text.isEmpty() && rc >= 0 && !m_model->recordSet().isNull(row, rc))
        text = m_model->recordSet().text(row, rc);
    return text;
}

void DataGrid::copyFocusedCell()
{
    if (m_view->currentIndex().isValid())
        QApplication::clipboard()->setText(focusedCellText());
}

QTableView *DataGrid::view() const
{
    return m_view;
}

DataGridModel *DataGrid::model() const
{
    return m_model;
}

QStringList DataGrid::columnNames(bool visibleOnly) const
{
    QStringList names;
    const QHeaderView *header = m_view->horizontalHeader();
    // The loop walks visual positions, so names come in the order the user sees.
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (visibleOnly && header->isSectionHidden(c))
            continue;
        names << m_model->columns()[size_t(c)].name;
    }
    return names;
}

namespace {
constexpr quint32 kLayoutMagic = 0x44474c31; // "DGL1"
}

QByteArray DataGrid::saveLayout() const
{
    QByteArray out;
    QDataStream ds(&out, QIODevice::WriteOnly);
    // A fixed stream version keeps the saved bytes readable in the same form by later Qt versions.
    ds.setVersion(QDataStream::Qt_6_0);
    const QHeaderView *header = m_view->horizontalHeader();
    // The layout holds the magic and the count, then for each visual position the column name, the
    // section width and the hidden flag.
    ds << kLayoutMagic << qint32(header->count());
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        ds << m_model->columns()[size_t(c)].name << qint32(header->sectionSize(c)) << header->isSectionHidden(c);
    }
    return out;
}

void DataGrid::restoreLayout(const QByteArray &state)
{
    QDataStream ds(state);
    ds.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    qint32 count = 0;
    ds >> magic >> count;
    // A different magic, a negative count or a short read leaves the current layout unchanged.
    if (magic != kLayoutMagic || count < 0 || ds.status() != QDataStream::Ok)
        return;
    QHeaderView *header = m_view->horizontalHeader();
    int visual = 0;
    for (qint32 i = 0; i < count; ++i) {
        QString name;
        qint32 width = 0;
        bool hidden = false;
        ds >> name >> width >> hidden;
        // A truncated entry stops the restore; entries read before it stay applied.
        if (ds.status() != QDataStream::Ok)
            return;
        const int c = m_model->columnIndex(name);
        if (c < 0 || name.isEmpty())
            continue; // a column this version no longer has
        // visual counts only known columns, so they fill the first positions in saved order, and
        // columns missing from the saved state follow them.
        header->moveSection(header->visualIndex(c), visual++);
        if (width > 0)
            header->resizeSection(c, width);
        // The model's visible flag is kept in step with the hidden section, matching what
        // setColumnVisible does.
        m_model->column(c)->visible = !hidden;
        m_view->setColumnHidden(c, hidden);
    }
    m_footer->update();
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a left double-click outside every cell emits; the event still goes on to the view.
        if (mouse->button() == Qt::LeftButton && !m_view->indexAt(mouse->position().toPoint()).isValid())
            emit emptyAreaDoubleClicked();
        return false;
    }
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only a plain Enter is caught; with modifiers the key goes to the view's own handling.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            // consumed even on an empty grid, where it does nothing
            if (rowCount() > 0 && currentRow() >= 0)
                emit enterPressed(currentRow());
            return true;
        }
        if (key->matches(QKeySequence::Copy)) {
            copyFocusedCell();
            // Copy is consumed so the view's own copy handling does not also run.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
