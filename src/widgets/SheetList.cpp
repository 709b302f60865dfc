/*
 * Adds a drop-down button in a QTabWidget's top-right corner that lists the visible tabs and
 * switches to the chosen one. A SheetList object, owned by the button, watches the tab widget and
 * its tab bar for resize, show and layout events. It shows the button only while the tab bar's
 * preferred width exceeds the widget's width. The menu is rebuilt each time it is about to open,
 * so it reflects the current tabs, their visibility and the current page.
 */
#include "widgets/SheetList.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

class SheetList final : public QObject
{
public:
    // Parented to the button, so it lives as long as the corner widget. Both the page control and
    // its bar are filtered, because the bar's preferred width can change while the page control
    // keeps its size.
    SheetList(QTabWidget *pages, QToolButton *button) : QObject(button), m_pages(pages), m_button(button)
    {
        pages->installEventFilter(this);
        pages->tabBar()->installEventFilter(this);
    }

    // Shown while the tabs need more room than the page control has.
    void update()
    {
        const bool overflow = m_pages->tabBar()->sizeHint().width() > m_pages->width();
        // Acts only on a change, so the posted layout request, which comes back through this same
        // filter, does not loop.
        if (overflow != !m_button->isHidden()) {
            m_button->setVisible(overflow);
            // the bar and the corner are laid out again
            QCoreApplication::postEvent(m_pages, new QEvent(QEvent::LayoutRequest));
        }
    }

    void fill(QMenu *menu)
    {
        menu->clear();
        // menu->clear() has already deleted the old actions; the old group goes too, so only one
        // group lives per menu.
        delete m_group;
        m_group = new QActionGroup(menu); // the sheet shown is marked as the one choice
        for (int i = 0; i < m_pages->count(); ++i) {
            // Hidden tabs are skipped, so the menu lists only sheets the tab bar could show.
            if (!m_pages->isTabVisible(i))
                continue;
            QAction *a = menu->addAction(m_pages->tabText(i));
            m_group->addAction(a);
            a->setCheckable(true);
            a->setChecked(i == m_pages->currentIndex());
            QWidget *sheet = m_pages->widget(i);
            // The widget is captured rather than the index, so the choice still reaches the right
            // sheet if tabs are moved or removed before it is triggered.
            connect(a, &QAction::triggered, m_pages, [pages = m_pages, sheet] { pages->setCurrentWidget(sheet); });
        }
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::LayoutRequest:
            update();
            break;
        default:
            break;
        }
        // Returning false lets every event go on to the page control and its bar.
        return false;
    }

private:
    QTabWidget *m_pages;
    QToolButton *m_button;
    QActionGroup *m_group = nullptr;
};

} // namespace

QToolButton *addSheetList(QTabWidget *pages)
{
    auto *button = new QToolButton(pages);
    button->setObjectName(pages->objectName() + QStringLiteral("Sayfalar"));
    button->setAutoRaise(true);
    button->setArrowType(Qt::DownArrow);
    button->setToolTip(QStringLiteral("Tüm sayfalar"));
    button->setAccessibleName(QStringLiteral("Tüm sayfalar"));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setFocusPolicy(Qt::NoFocus);
    auto *menu = new QMenu(button);
    menu->setObjectName(button->objectName() + QStringLiteral("Menu"));
    button->setMenu(menu);
    button->setVisible(false);
    pages->setCornerWidget(button, Qt::TopRightCorner);
    auto *list = new SheetList(pages, button);
    // Rebuilding on aboutToShow keeps the list current without tracking tab changes.
    QObject::connect(menu, &QMenu::aboutToShow, list, [list, menu] { list->fill(menu); });
    return button;
}
