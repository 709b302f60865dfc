/*
 * Builds the base window for editing table rows. A fixed-width button bar with four buttons sits
 * on the left, and pnlBase fills the rest. The buttons call virtual handlers that insert, delete,
 * post or cancel on qryKayit. qryKayit's stateChanged signal re-runs dtsKayitStateChange, which
 * enables add and delete only while browsing and save and cancel only while editing. While the
 * window is shown, it holds an application-wide event filter that turns Enter into a button click
 * or a move to the next control.
 */
#include "dialogs/TBaseForm.h"

#include "core/ColorValue.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kBarWidth = 64;
// Packed in $BBGGRR order and turned into a colour by ToQColor.
constexpr int kBarColour = 7566195; // $BBGGRR

QToolButton *barButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Buttons are 4 px narrower than the bar, matching the 2 px side margins of its layout.
    b->setFixedSize(kBarWidth - 4, 48);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace

// Qt::Window makes the form a top-level window even when it has a parent.
TBaseForm::TBaseForm(Db &db, QWidget *parent) : QWidget(parent, Qt::Window), dbSirket(db)
{
    // Closing deletes the form, so no pointer to it may be kept after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowState(Qt::WindowMaximized);

    qryKayit = new KayitDataSet(db, this);
    qryKayit->setObjectName(u"qryKayit"_s);

    pnlIslemler = new QLabel(u"İşlemler"_s, this);
    pnlIslemler->setObjectName(u"pnlIslemler"_s);
    pnlIslemler->setAlignment(Qt::AlignCenter);
    pnlIslemler->setFixedSize(kBarWidth, 24);
    pnlIslemler->setStyleSheet(u"QLabel { background: #404040; color: white; font-weight: bold; }"_s);

    pnlTuslar = new QWidget(this);
    pnlTuslar->setObjectName(u"pnlTuslar"_s);
    pnlTuslar->setFixedWidth(kBarWidth);
    pnlTuslar->setAutoFillBackground(true);
    QPalette pal = pnlTuslar->palette();
    pal.setColor(QPalette::Window, ToQColor(kBarColour));
    pnlTuslar->setPalette(pal);
    pnlTuslar->setStyleSheet(
        u"QToolButton { color: white; background: #5a5a5a; border: 1px solid #4a4a4a; border-radius: 3px;"
        " font-size: 8pt; }"
        " QToolButton:hover { background: #6c6c6c; }"
        " QToolButton:pressed { background: #404040; }"
        " QToolButton:disabled { color: #a8a8a8; background: #666666; }"
        " QToolButton:focus { border-color: white; }"_s);

    btnEkle = barButton(u"btnEkle"_s, u"Kayıt Ekle"_s, pnlTuslar);
    btnSIL = barButton(u"btnSIL"_s, u"Kayıt Sil"_s, pnlTuslar);
    btnKAYDET = barButton(u"btnKAYDET"_s, u"Kaydet"_s, pnlTuslar);
    btnVAZGEC = barButton(u"btnVAZGEC"_s, u"Vazgeç"_s, pnlTuslar);
    connect(btnEkle, &QToolButton::clicked, this, [this] { btnEkleClick(); });
    connect(btnSIL, &QToolButton::clicked, this, [this] { btnSILClick(); });
    connect(btnKAYDET, &QToolButton::clicked, this, [this] { btnKAYDETClick(); });
    connect(btnVAZGEC, &QToolButton::clicked, this, [this] { btnVAZGECClick(); });

    auto *bar = new QVBoxLayout(pnlTuslar);
    bar->setContentsMargins(2, 4, 2, 4);
    bar->setSpacing(4);
    for (QToolButton *b : {btnEkle, btnSIL, btnKAYDET, btnVAZGEC})
        bar->addWidget(b);
    bar->addStretch();

    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(pnlIslemler);
    left->addWidget(pnlTuslar, 1);

    pnlBase = new QWidget(this);
    pnlBase->setObjectName(u"pnlBase"_s);

    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addLayout(left);
    root->addWidget(pnlBase, 1);

    connect(qryKayit, &KayitDataSet::stateChanged, this, [this] { dtsKayitStateChange(); });
    // Called once here so the buttons show the dataset's initial state before any signal arrives.
    dtsKayitStateChange();
}

TBaseForm::~TBaseForm()
{
    // Removes the application filter if the form is destroyed while still counted as shown.
    if (m_previewing)
        qApp->removeEventFilter(this);
}

void TBaseForm::dtsKayitStateChange()
{
    using S = KayitDataSet::State;
    const S s = qryKayit->state();
    const bool browsing = s == S::Browse;
    // In any state other than those named here, all four buttons are disabled.
    const bool editing = s == S::Edit || s == S::Insert || s == S::SetKey;
    btnEkle->setEnabled(browsing);
    btnSIL->setEnabled(browsing);
    btnKAYDET->setEnabled(editing);
    btnVAZGEC->setEnabled(editing);
}

void TBaseForm::btnEkleClick()
{
    qryKayit->insert();
}

void TBaseForm::btnSILClick()
{
    // Delete does nothing on an empty dataset.
    if (!qryKayit->isEmpty())
        qryKayit->deleteRecord();
}

void TBaseForm::btnKAYDETClick()
{
    qryKayit->post();
}

void TBaseForm::btnVAZGECClick()
{
    qryKayit->cancel();
}

void TBaseForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // the window sees every key of its controls first
    if (!m_previewing) {
        qApp->installEventFilter(this);
        m_previewing = true;
    }
}

void TBaseForm::hideEvent(QHideEvent *event)
{
    if (m_previewing) {
        qApp->removeEventFilter(this);
        m_previewing = false;
    }
    QWidget::hideEvent(event);
}

bool TBaseForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *w = qobject_cast<QWidget *>(watched);
    // Only widgets inside this window are handled. Widgets of a separate top-level window parented
    // here fail the window() test and keep their own Enter.
    if (!w || (w != this && !isAncestorOf(w)) || w->window() != this)
        return QWidget::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    // Shift, Ctrl or Alt with Enter passes through. The keypad's Enter counts because
    // KeypadModifier is masked out.
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::eventFilter(watched, event);
    // A focused button is clicked by Enter instead of passing the focus on.
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        b->click();
        return true;
    }
    // Any other widget loses the Enter and the focus moves on as with Tab, so an editor in the
    // form never receives Enter.
    focusNextChild();
    return true;
}
