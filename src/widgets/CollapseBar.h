#pragma once

#include <QPointer>
#include <QWidget>

// A thin bar under a panel with a small arrow; a click hides or shows the
// panel (the tool area's "Butonları Gizle" splitter).
class CollapseBar : public QWidget
{
    Q_OBJECT
public:
    explicit CollapseBar(QWidget *target, QWidget *parent = nullptr);

    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);

signals:
    void collapsedChanged(bool collapsed);

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    QPointer<QWidget> m_target;
    bool m_collapsed = false;
    bool m_hover = false;
};
