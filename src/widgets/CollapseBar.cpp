/*
 * Draws a thin clickable bar that shows or hides a target widget, with a grip arrow that points
 * according to the state. Clicks, hover changes and setCollapsed all repaint the bar. setCollapsed
 * is the only place that changes the target's visibility and emits collapsedChanged.
 */
#include "widgets/CollapseBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

// m_target is a QPointer, so after the target is deleted setCollapsed only repaints and emits the
// signal.
CollapseBar::CollapseBar(QWidget *target, QWidget *parent) : QWidget(parent), m_target(target)
{
    setFixedHeight(8);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CollapseBar::setCollapsed(bool collapsed)
{
    // An unchanged state returns early, so collapsedChanged fires only on a real change.
    if (m_collapsed == collapsed)
        return;
    m_collapsed = collapsed;
    if (m_target)
        m_target->setVisible(!collapsed);
    update();
    emit collapsedChanged(collapsed);
}

void CollapseBar::mouseReleaseEvent(QMouseEvent *e)
{
    // Only a left-button release toggles the bar; other buttons are ignored.
    if (e->button() == Qt::LeftButton)
        setCollapsed(!m_collapsed);
}

void CollapseBar::enterEvent(QEnterEvent *e)
{
    m_hover = true;
    update();
    QWidget::enterEvent(e);
}

void CollapseBar::leaveEvent(QEvent *e)
{
    m_hover = false;
    update();
    QWidget::leaveEvent(e);
}

void CollapseBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor base = palette().color(QPalette::Window);
    p.fillRect(rect(), m_hover ? base.lighter(110) : base);
    p.setPen(base.darker(130));
    p.drawLine(rect().bottomLeft(), rect().bottomRight());

    // The grip: a small arrow in a pill, pointing up when the panel shows.
    const int w = 60;
    // The grip is 60 pixels wide and centred; on a bar 200 pixels wide it spans x 70 to 130.
    const QRect grip((width() - w) / 2, 0, w, height());
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(base.darker(m_hover ? 125 : 112));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(grip.adjusted(0, 1, 0, -1), 3, 3);
    QPainterPath arrow;
    const QPointF c = QRectF(grip).center();
    // When collapsed, the triangle's base lies above the centre and its tip below, so it points
    // down; when shown, it points up.
    if (m_collapsed) {
        arrow.moveTo(c.x() - 5, c.y() - 2);
        arrow.lineTo(c.x() + 5, c.y() - 2);
        arrow.lineTo(c.x(), c.y() + 2.5);
    } else {
        arrow.moveTo(c.x() - 5, c.y() + 2);
        arrow.lineTo(c.x() + 5, c.y() + 2);
        arrow.lineTo(c.x(), c.y() - 2.5);
    }
    p.setBrush(QColor(0x34, 0x49, 0x5e));
    p.drawPath(arrow);
}
