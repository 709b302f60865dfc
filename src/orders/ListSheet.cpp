/*
 * Builds the list sheets of the order pages and the grid columns they show. A ListSheet lays a
 * button bar over a DataGrid and opens its own context menu at the clicked point, with an optional
 * export item first. addButton and addMenuItem append to the bar and the menu afterwards. The
 * OrderColumns helpers create GridColumn values whose icon, text and hint callbacks read a cell by
 * field name through fieldText and fieldReal. Both readers tolerate a missing column or an
 * out-of-range row.
 */
#include "orders/ListSheet.h"

#include "widgets/Icons.h"
#include "widgets/StockIcons.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

QString fieldText(const RecordSet &rs, int row, QStringView field)
{
    const int c = rs.columnIndex(field);
    // A column name that is not in the record set, or a row outside 0 to recordCount minus 1,
    // yields an empty string instead of a read.
    return c < 0 || row < 0 || row >= rs.recordCount() ? QString() : rs.text(row, c);
}

double fieldReal(const RecordSet &rs, int row, QStringView field)
{
    const int c = rs.columnIndex(field);
    // Uses the same guard as fieldText, returning 0.0 in those cases.
    return c < 0 || row < 0 || row >= rs.recordCount() ? 0.0 : rs.real(row, c);
}

ListSheet::ListSheet(const QString &gridName, Export exportItem, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    bar = new QHBoxLayout;
    layout->addLayout(bar);
    grid = new DataGrid(this);
    grid->setObjectName(gridName);
    layout->addWidget(grid, 1);
    menu = new QMenu(this);
    if (exportItem == Export::Excel) {
        excel = addMenuItem("mnItemExcel", QStringLiteral("Excel'e Aktar"));
        // The object name set by addMenuItem is replaced with the grid's name plus "_Excel", so
        // each sheet's export action has a distinct name.
        excel->setObjectName(gridName + QStringLiteral("_Excel"));
        connect(excel, &QAction::triggered, this, [this] { ExportViewToExcel(*grid); });
    }
    // A custom policy lets the lambda below pop the menu at the click, mapping the point from
    // viewport to screen coordinates.
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid->view(), &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { menu->popup(grid->view()->viewport()->mapToGlobal(pos)); });
}

QToolButton *ListSheet::addButton(const char *name, const QString &caption, const QString &icon)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    // An empty icon name leaves the button text-only.
    if (!icon.isEmpty())
        b->setIcon(bayiIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
}

QAction *ListSheet::addMenuItem(const char *name, const QString &caption)
{
    auto *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

namespace OrderColumns {

GridColumn column(const QString &grid, const QString &field, const QString &caption, int width, const QString &format,
    GridColumn::Kind kind)
{
    GridColumn c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    c.displayFormat = format;
    c.kind = kind;
    // For grid "grdA" and field "STOK", the name is "grdASTOK".
    c.name = grid + field;
    return c;
}

GridColumn stockState(
    const QString &grid, const QString &field, const QString &caption, std::function<QString(const QString &)> hint)
{
    GridColumn c = column(grid, field, caption, 70);
    c.alignment = Qt::AlignCenter;
    c.icon = [field](const RecordSet &rs, int row) { return StockIcons::icon(fieldText(rs, row, field)); };
    // An empty text leaves only the picture in the cell.
    c.text = [](const RecordSet &, int) -> QString { return QString(); };
    c.hint = [field, hint](const RecordSet &rs, int row) -> QString {
        const QString code = fieldText(rs, row, field);
        // A given hint replaces the StockIcons text for every code.
        return hint ? hint(code) : StockIcons::hint(code);
    };
    return c;
}

namespace {

QIcon glyph(const QColor &color, const QString &letter)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Draws a 14-pixel filled circle inset by one pixel, then the letter centred in white on top.
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(10);
    p.setFont(f);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, letter);
    return QIcon(pm);
}

} // namespace

GridColumn equivalents(const QString &grid, const QString &field, const QString &caption,
    std::function<QIcon(int)> icon, std::function<QString(int)> hint)
{
    GridColumn c = column(grid, field, caption, 50);
    c.alignment = Qt::AlignCenter;
    // The numeric cell is truncated to int before the callbacks see it, so a missing field gives
    // code 0.
    c.icon = [field, icon](const RecordSet &rs, int row) { return icon(int(fieldReal(rs, row, field))); };
    c.text = [](const RecordSet &, int) -> QString { return QString(); };
    c.hint = [field, hint](const RecordSet &rs, int row) -> QString { return hint(int(fieldReal(rs, row, field))); };
    c.headerHint = QStringLiteral("Muadil sipariş için çift tıklayınız..");
    return c;
}

QIcon operationIcon(const QString &islem)
{
    // The glyphs are drawn once, on the first call, and reused after that.
    static const QIcon cancel = glyph(QColor(0xc6, 0x28, 0x28), QStringLiteral("X"));
    static const QIcon ship = glyph(QColor(0x2e, 0x7d, 0x32), QStringLiteral("S"));
    if (islem == u"IPTAL")
        return cancel;
    if (islem == u"SEVK")
        return ship;
    // Any other value gets a null icon.
    return {};
}

GridColumn operation(const QString &grid, const QString &field, const QString &caption)
{
    GridColumn c = column(grid, field, caption, 80);
    c.icon = [field](const RecordSet &rs, int row) { return operationIcon(fieldText(rs, row, field)); };
    c.text = [field](const RecordSet &rs, int row) -> QString {
        const QString v = fieldText(rs, row, field);
        // Values other than "IPTAL" and "SEVK" are shown as they are.
        return v == u"IPTAL" ? QStringLiteral("İptal Et") : v == u"SEVK" ? QStringLiteral("Sevk Et") : v;
    };
    return c;
}

} // namespace OrderColumns
