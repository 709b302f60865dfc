/*
 * A small frameless, always-on-top tool window with a large bold "Lütfen Bekleyin..." label and a
 * hidden "İptal" button. instance() creates one shared window on first use. showCentred centres it
 * on the current dialog host and forces painting. setCancel stores a callback, moves the window
 * under the active modal widget, switches modality, button and height, and shows the window again
 * if it was visible.
 */
#include "widgets/TfrmPreloader.h"

#include "widgets/ModalDialogs.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPreloader::TfrmPreloader(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmPreloader"));
    // Showing the window does not take focus away from the window being worked in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    markNotDialogHost(this);

    lblBekleyin = new QLabel(QStringLiteral("Lütfen Bekleyin..."), this);
    lblBekleyin->setObjectName(QStringLiteral("lblBekleyin"));
    lblBekleyin->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblBekleyin->setLineWidth(1);
    lblBekleyin->setAlignment(Qt::AlignCenter);
    QFont f = lblBekleyin->font();
    // The label grows to 1.5 times its point size, for example 9 pt to 13.5 pt.
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    lblBekleyin->setFont(f);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(lblBekleyin);
    btnIptal = new QPushButton(QStringLiteral("İptal"), this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    btnIptal->hide();
    root->addWidget(btnIptal, 0, Qt::AlignHCenter);
    connect(btnIptal, &QPushButton::clicked, this, [this] {
        if (m_onCancel)
            m_onCancel();
    });
    // Without the button the window is 64 pixels tall; setCancel switches to 100 while a callback
    // is set.
    setFixedSize(240, 64);
    setAutoFillBackground(true);
}

TfrmPreloader *TfrmPreloader::instance()
{
    // QPointer turns null if the window is destroyed, so the next call builds a new one.
    static QPointer<TfrmPreloader> one;
    if (!one) {
        // Created without a parent; the lambda connected to qApp's destroyed signal deletes it.
        one = new TfrmPreloader;
        // Freed with the application.
        QObject::connect(qApp, &QObject::destroyed, [] { delete one.data(); });
    }
    return one;
}

void TfrmPreloader::showCentred()
{
    QWidget *host = dialogHost();
    // The preloader itself is never used as the host it is centred on.
    if (host == this)
        host = nullptr;
    centreOn(this, host);
    show();
    raise();
    // repaint paints at once. processEvents with ExcludeUserInputEvents then runs pending show and
    // paint work without delivering any clicks or keys.
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmPreloader::setCancel(std::function<void()> onCancel)
{
    m_onCancel = std::move(onCancel);
    const bool shown = isVisible();
    // An owner is looked for only when a callback is set, and it is the active modal widget.
    QWidget *owner = m_onCancel ? QApplication::activeModalWidget() : nullptr;
    if (owner == this)
        owner = nullptr;
    // setParent with only a parent would reset the window flags. Passing windowFlags() keeps the
    // window Tool, frameless and on top.
    if (owner != parentWidget())
        setParent(owner, windowFlags());
    // Modal while it can be cancelled: the dialog under it takes no input
    // until the wait is over.
    hide();
    // Qt ignores a modality change on a visible window, which is why the window is hidden first.
    // Reparenting hides it as well.
    setWindowModality(m_onCancel ? Qt::ApplicationModal : Qt::NonModal);
    btnIptal->setVisible(bool(m_onCancel));
    setFixedSize(240, m_onCancel ? 100 : 64);
    // The window is shown again only if it was visible before the call.
    if (shown)
        showCentred();
}
