/*
 * Shows a frameless, non-activating notice and runs its life on one fade animation and one hold
 * timer. popup() stacks it above alerts still showing and fades it in. The end of that fade starts
 * the hold; when the hold ends with the pointer outside, startFadeOut() fades it to zero and
 * closes it, which deletes it. Hovering cancels a fade-out, leaving starts a short hold, and a
 * left click emits clicked() and closes it.
 */
#include "widgets/DesktopAlert.h"

#include "widgets/Icons.h"
#include "widgets/ModalDialogs.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

DesktopAlert::DesktopAlert(const QString &caption, const QString &text, const QPixmap &picture, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("DesktopAlert"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Keeps dialogHost() from choosing this alert as the parent of modal dialogs.
    markNotDialogHost(this);
    setCursor(Qt::PointingHandCursor);
    setFixedWidth(320);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgAlert"));
    m_picture->setPixmap(picture.isNull() ? bayiPixmap(QStringLiteral("alert"), QSize(32, 32)) : picture);
    m_picture->setFixedSize(36, 36);
    m_picture->setAlignment(Qt::AlignCenter);

    m_caption = new QLabel(caption, this);
    m_caption->setObjectName(QStringLiteral("lblBaslik"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_caption->setTextFormat(Qt::PlainText);

    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("lblMesaj"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(m_caption);
    texts->addWidget(m_text, 1);

    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 12);
    root->setSpacing(10);
    root->addWidget(m_picture, 0, Qt::AlignTop);
    root->addLayout(texts, 1);

    m_hold = new QTimer(this);
    m_hold->setSingleShot(true);
    // If the pointer is over the alert when the hold ends, nothing happens here; leaveEvent()
    // starts a new hold instead.
    connect(m_hold, &QTimer::timeout, this, [this] {
        if (!m_hovered)
            startFadeOut();
    });

    m_fade = new QVariantAnimation(this);
}

QString DesktopAlert::caption() const
{
    return m_caption->text();
}

QString DesktopAlert::text() const
{
    return m_text->text();
}

QList<QPointer<DesktopAlert>> &DesktopAlert::visibleAlerts()
{
    // Shared by all alerts; an entry goes null when its alert is deleted.
    static QList<QPointer<DesktopAlert>> list;
    return list;
}

void DesktopAlert::placeOnScreen()
{
    adjustSize();
    QScreen *s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    int bottom = area.bottom() - 10;
    auto &list = visibleAlerts();
    list.removeAll(nullptr);
    // Each other visible alert lifts the bottom edge to 8 px above its top: an available bottom of
    // 1039 gives 1029, an alert at y 900 lowers it to 892, so an 80 px tall alert lands at y 812.
    for (const auto &other : std::as_const(list))
        if (other && other != this && other->isVisible())
            bottom = qMin(bottom, other->y() - 8);
    move(area.right() - 10 - width(), bottom - height());
}

void DesktopAlert::popup()
{
    placeOnScreen();
    visibleAlerts().append(this);
    // Set before show() so the window never appears at full opacity first.
    setWindowOpacity(0.0);
    show();
    m_fade->stop();
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    // The default 10 steps of 25 ms give 250 ms; qMax keeps the duration positive when a setting
    // is zero.
    m_fade->setDuration(qMax(1, m_timing.fadeInSteps * m_timing.fadeInStepMs));
    // Drops earlier handlers so each signal runs one lambda, even when popup() is called again.
    disconnect(m_fade, nullptr, this, nullptr);
    connect(
        m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setWindowOpacity(v.toDouble()); });
    connect(m_fade, &QVariantAnimation::finished, this, [this] { m_hold->start(m_timing.showMs); });
    m_fade->start();
}

void DesktopAlert::startFadeOut()
{
    if (m_fadingOut)
        return;
    m_fadingOut = true;
    m_fade->stop();
    disconnect(m_fade, nullptr, this, nullptr);
    m_fade->setStartValue(windowOpacity());
    m_fade->setEndValue(0.0);
    m_fade->setDuration(qMax(1, m_timing.fadeOutSteps * m_timing.fadeOutStepMs));
    connect(
        m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setWindowOpacity(v.toDouble()); });
    // close() deletes the alert through WA_DeleteOnClose.
    connect(m_fade, &QVariantAnimation::finished, this, &QWidget::close);
    m_fade->start();
}

void DesktopAlert::mouseReleaseEvent(QMouseEvent *e)
{
    // Only a release inside the alert counts, so dragging off it cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        emit clicked();
        close();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

void DesktopAlert::enterEvent(QEnterEvent *e)
{
    m_hovered = true;
    if (m_fadingOut) {
        // Bring it back while the user is looking at it.
        m_fadingOut = false;
        m_fade->stop();
        // Once disconnected, the stopped fade can no longer close the window; the hold is
        // restarted only on leave.
        disconnect(m_fade, nullptr, this, nullptr);
        setWindowOpacity(1.0);
    }
    QWidget::enterEvent(e);
}

void DesktopAlert::leaveEvent(QEvent *e)
{
    m_hovered = false;
    // Starts only when nothing is pending, because a running fade-in starts its own hold when it
    // ends.
    if (!m_hold->isActive() && m_fade->state() != QAbstractAnimation::Running)
        m_hold->start(1000);
    QWidget::leaveEvent(e);
}

void DesktopAlert::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Shrunk by one pixel so the one-pixel outline of drawRect stays inside the widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    g.setColorAt(1, QColor(0xE4, 0xEC, 0xF5));
    p.fillRect(r, g);
    p.fillRect(QRect(r.left(), r.top(), r.width() + 1, 4), QColor(0x00, 0x4A, 0x92));
    p.setPen(QColor(0x6A, 0x7F, 0x96));
    p.drawRect(r);
}
