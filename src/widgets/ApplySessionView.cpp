/*
 * Applies a SessionView's decisions (visible, enabled, caption, date) to Qt objects matched by
 * object name. Every named object under the root is first collected into a map from name to
 * objects; then, for each requested name, the decisions go to widgets, actions and data-grid
 * columns. A widget that is a tab page is changed through its tab instead of directly.
 */
#include "widgets/ApplySessionView.h"

#include "core/Session.h"
#include "core/SessionView.h"
#include "widgets/DataGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

QTabWidget *tabWidgetOf(QWidget *page)
{
    // A tab page's parent is the QTabWidget's internal QStackedWidget, whose parent is the
    // QTabWidget; any other layout gives null.
    auto *stack = page->parentWidget() ? qobject_cast<QStackedWidget *>(page->parentWidget()) : nullptr;
    return stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
}

void applyToWidget(QWidget *w, const QString &name, const SessionView &view)
{
    QTabWidget *tabs = tabWidgetOf(w);
    // Each decision is optional, and an absent one leaves the widget as it is.
    if (const auto v = view.visible(name)) {
        if (tabs)
            tabs->setTabVisible(tabs->indexOf(w), *v);
        else
            w->setVisible(*v);
    }
    if (const auto e = view.enabled(name)) {
        if (tabs)
            tabs->setTabEnabled(tabs->indexOf(w), *e);
        else
            w->setEnabled(*e);
    }
    // Only labels, buttons and group boxes take a caption; other widget types ignore it.
    if (const auto c = view.caption(name)) {
        if (tabs)
            tabs->setTabText(tabs->indexOf(w), *c);
        else if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(*c);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            button->setText(*c);
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            group->setTitle(*c);
    }
    if (const auto d = view.date(name)) {
        if (auto *edit = qobject_cast<QDateEdit *>(w))
            edit->setDate(*d);
    }
}

void applyToAction(QAction *a, const QString &name, const SessionView &view)
{
    if (const auto v = view.visible(name))
        a->setVisible(*v);
    if (const auto e = view.enabled(name))
        a->setEnabled(*e);
    if (const auto c = view.caption(name))
        a->setText(*c);
}

} // namespace

void ApplySessionView(QWidget *root, const SessionView &view)
{
    ApplySessionView(root, view, view.names());
}

void ApplySessionView(QWidget *root, const SessionView &view, const QStringList &names)
{
    // A null root or an empty view changes nothing.
    if (!root || view.isEmpty())
        return;
    // Several objects may share one name, so each name maps to a list of objects.
    QHash<QString, QList<QObject *>> byName;
    const auto collect = [&](QObject *o) {
        const QString n = o->objectName();
        if (!n.isEmpty())
            byName[n].append(o);
    };
    // The root is added on its own because findChildren does not return the object it is called
    // on.
    collect(root);
    for (QObject *o : root->findChildren<QObject *>())
        collect(o);
    const QList<DataGrid *> grids = root->findChildren<DataGrid *>();

    for (const QString &name : names) {
        for (QObject *o : byName.value(name)) {
            if (auto *w = qobject_cast<QWidget *>(o))
                applyToWidget(w, name, view);
            else if (auto *a = qobject_cast<QAction *>(o))
                applyToAction(a, name, view);
        }
        for (DataGrid *grid : grids) {
            // Only grids that have a column of this name are affected. An empty caption is skipped
            // for columns, whereas widgets and actions receive it as it is.
            if (!grid->column(name))
                continue;
            if (const auto v = view.visible(name))
                grid->setColumnVisible(name, *v);
            if (const auto c = view.caption(name); c && !c->isEmpty())
                grid->setColumnCaption(name, *c);
        }
    }
}

void ApplySessionView(QWidget *root)
{
    ApplySessionView(root, sessionView());
}
