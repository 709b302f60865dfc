#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;
class QVariantAnimation;

// A small always-on-top notice at the bottom right of the screen: fades in,
// stays, fades out and frees itself. A click emits clicked() and closes it.
// While the pointer rests on it, it does not fade out.
class DesktopAlert : public QWidget
{
    Q_OBJECT
public:
    struct Timing
    {
        int fadeInSteps = 10;
        int fadeInStepMs = 25;
        int showMs = 3000;
        int fadeOutSteps = 10;
        int fadeOutStepMs = 50;
    };

    DesktopAlert(const QString &caption, const QString &text, const QPixmap &picture = {}, QWidget *parent = nullptr);

    void setTiming(const Timing &t) { m_timing = t; }
    // Shows the alert (stacked above alerts that are still visible).
    void popup();

    QString caption() const;
    QString text() const;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void startFadeOut();
    void placeOnScreen();

    QLabel *m_picture = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_text = nullptr;
    QTimer *m_hold = nullptr;
    QVariantAnimation *m_fade = nullptr;
    Timing m_timing;
    bool m_hovered = false;
    bool m_fadingOut = false;

    static QList<QPointer<DesktopAlert>> &visibleAlerts();
};
