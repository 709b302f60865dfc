#pragma once

#include "core/DisplayFormat.h"
#include "widgets/DataGrid.h"

#include <QWidget>
#include <functional>

class QAction;
class QHBoxLayout;
class QMenu;
class QToolButton;

// A sheet of the order pages: a button bar over a grid with a menu, which
// starts with "Excel'e Aktar" unless the sheet's menu has no export.
class ListSheet : public QWidget
{
    Q_OBJECT
public:
    enum class Export { Excel, None };
    explicit ListSheet(const QString &gridName, Export exportItem = Export::Excel, QWidget *parent = nullptr);

    QToolButton *addButton(const char *name, const QString &caption, const QString &icon = {});
    QAction *addMenuItem(const char *name, const QString &caption);

    QHBoxLayout *bar = nullptr;
    DataGrid *grid = nullptr;
    QMenu *menu = nullptr;
    QAction *excel = nullptr;
};

// Grid columns of the order lists; the column's object name is the grid's
// name followed by the field.
namespace OrderColumns {

inline const QString kWhole = QStringLiteral(",0.;-,0.");

GridColumn column(const QString &grid, const QString &field, const QString &caption, int width,
    const QString &format = {}, GridColumn::Kind kind = GridColumn::Kind::Auto);
// Stock state as its picture, the state's hint on hover (the catalogue's
// hint when given, e.g. the company's text for "3ARA").
GridColumn stockState(const QString &grid, const QString &field, const QString &caption,
    std::function<QString(const QString &code)> hint = {});
// Equivalents code (1 in stock, 2 none in stock) as the given picture and hint.
GridColumn equivalents(const QString &grid, const QString &field, const QString &caption,
    std::function<QIcon(int code)> icon, std::function<QString(int code)> hint);
// Operation "IPTAL" / "SEVK" as its picture with the text.
GridColumn operation(const QString &grid, const QString &field, const QString &caption);
QIcon operationIcon(const QString &islem);

} // namespace OrderColumns

// A cell of the named field as text / number; empty / 0 when missing.
QString fieldText(const RecordSet &rs, int row, QStringView field);
double fieldReal(const RecordSet &rs, int row, QStringView field);
