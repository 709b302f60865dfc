#pragma once

#include "widgets/DataGrid.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

// A real double-click on a cell of a grid (its record row and column name).
inline void doubleClickCell(DataGrid *grid, int row, const QString &column)
{
    QTableView *view = grid->view();
    const QModelIndex index = view->model()->index(row, grid->columnIndex(column));
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// The window shown and active, so that its shortcuts and focus changes work
// as a user's keys and clicks make them.
inline bool activateWindow(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitFor([w] { return w->isActiveWindow(); }, 3000);
}
