/*
 * Draws a translucent black layer over a window and keeps it that window's size. showOver moves
 * the overlay onto the given window, shifts its event filter there and shows it on top. From then
 * on eventFilter resizes the overlay on each Resize of that parent, and paintEvent fills it at the
 * Alpha level. The only child is a button that hides the overlay when clicked.
 */
#include "widgets/TFormArkaplan.h"

#include "widgets/ModalDialogs.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>

TFormArkaplan::TFormArkaplan(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("FormArkaplan"));
    markNotDialogHost(this);
    // Qt does not clear the background before painting, so the translucent fill in paintEvent
    // darkens what lies beneath instead of an opaque background.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);

    btnCancel = new QPushButton(QStringLiteral("İptal"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // At y -60, the 25-pixel-high button lies wholly above the overlay's top edge, so it is never
    // drawn. Its clicked signal still hides the overlay.
    btnCancel->setGeometry(0, -60, 75, 25);
    btnCancel->setFocusPolicy(Qt::NoFocus);
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void TFormArkaplan::showOver(QWidget *window)
{
    // When moving to another window, the old parent loses the filter, so its resizes no longer
    // move the overlay.
    if (window && parentWidget() != window) {
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        setParent(window);
    }
    if (QWidget *w = parentWidget()) {
        // Removing before installing keeps a single registration when showOver is called again on
        // the same window.
        w->removeEventFilter(this);
        w->installEventFilter(this);
        setGeometry(w->rect());
    }
    raise();
    show();
}

bool TFormArkaplan::eventFilter(QObject *watched, QEvent *e)
{
    // Only the parent's Resize events are acted on. The base call's result is returned, so the
    // event is never swallowed.
    if (watched == parentWidget() && e->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, e);
}

void TFormArkaplan::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Alpha 100 of 255 gives roughly 39% black.
    p.fillRect(rect(), QColor(0, 0, 0, Alpha));
}
