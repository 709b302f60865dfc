/*
 * The password change dialog for one user. The constructor lays out the old, new and confirm boxes
 * with OK and Cancel. Enter in a box moves focus to the next box. OK validates the input with
 * CheckPasswordInput, then calls ChangeUserPassword on the given database and user. While Zorunlu
 * is set, every way of closing is refused until a change succeeds.
 */
#include "dialogs/TfrmUserPasswordChange.h"

#include "core/ColorValue.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProperties.h"
#include "dialogs/LoginRules.h"
#include "widgets/Icons.h"
#include "widgets/ModalDialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *makeLabel(const char *name, const QString &caption, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->setBuddy(buddy);
    return l;
}

QLineEdit *makeEdit(const char *name, bool hidden, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // Only the boxes made with hidden set show asterisks. The old password box is created visible,
    // so it shows its text.
    if (hidden) {
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    }
    e->setMinimumWidth(200);
    return e;
}

} // namespace

// A tool window with a title and a close button.
TfrmUserPasswordChange::TfrmUserPasswordChange(Db &db, TProgramUser &user, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_db(db)
    , m_user(user)
{
    setObjectName(QStringLiteral("frmUserPasswordChange"));
    setWindowTitle(QStringLiteral("Şifre Değiştirme"));

    edtOldPassword = makeEdit("edtOldPassword", false, this);
    edtNewPassword = makeEdit("edtNewPassword", true, this);
    edtConfirmPassword = makeEdit("edtConfirmPassword", true, this);
    lblOldPassword = makeLabel("lblOldPassword", QStringLiteral("Eski Şifre"), edtOldPassword, this);
    lblNewPassword = makeLabel("lblNewPassword", QStringLiteral("Yeni Şifre"), edtNewPassword, this);
    lblConfirmPassword = makeLabel("lblConfirmPassword", QStringLiteral("Şifre Tekrarı"), edtConfirmPassword, this);

    btnOk = new QPushButton(QStringLiteral("Tamam"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnOk->setMinimumWidth(88);
    btnCancel = new QPushButton(QStringLiteral("İptal"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    btnCancel->setMinimumWidth(88);
    // OK runs btnOkClick, which accepts only after a successful change.
    connect(btnOk, &QPushButton::clicked, this, &TfrmUserPasswordChange::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *picture = new QLabel(this);
    picture->setPixmap(bayiPixmap(QStringLiteral("password"), QSize(40, 40)));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->addWidget(lblOldPassword, 0, 0);
    grid->addWidget(edtOldPassword, 0, 1);
    grid->addWidget(lblNewPassword, 1, 0);
    grid->addWidget(edtNewPassword, 1, 1);
    grid->addWidget(lblConfirmPassword, 2, 0);
    grid->addWidget(edtConfirmPassword, 2, 1);

    auto *top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(picture);
    top->addLayout(grid, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(18, 16, 18, 14);
    root->setSpacing(14);
    root->addLayout(top);
    root->addLayout(buttons);
    root->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(edtOldPassword, edtNewPassword);
    setTabOrder(edtNewPassword, edtConfirmPassword);
    setTabOrder(edtConfirmPassword, btnOk);
    setTabOrder(btnOk, btnCancel);
    // Only the three boxes get the Enter handling; the buttons keep their own key handling.
    for (QWidget *w : {static_cast<QWidget *>(edtOldPassword), static_cast<QWidget *>(edtNewPassword),
             static_cast<QWidget *>(edtConfirmPassword)})
        w->installEventFilter(this);
}

void TfrmUserPasswordChange::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The main window's colour.
    if (TProperties *p = sessionState().Properties) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, ToQColor(p->P_FormColor()));
        setPalette(pal);
        setAutoFillBackground(true);
    }
    centreOn(this, parentWidget());
    // Typing starts in the old password box on the first show.
    edtOldPassword->setFocus();
}

bool TfrmUserPasswordChange::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            // Enter moves to the next box; from the confirm box it reaches OK.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmUserPasswordChange::done(int r)
{
    // While Zorunlu is set, Cancel, Escape, the close box and even accept are refused with a
    // notice, so the dialog stays open.
    if (Zorunlu) {
        ShowMessageDialog(QString::fromUtf16(kIlkSifreZorunlu), MessageKind::Attention);
        return;
    }
    QDialog::done(r);
}

void TfrmUserPasswordChange::btnOkClick()
{
    const QString oldPassword = edtOldPassword->text();
    const QString newPassword = edtNewPassword->text();
    // A failed check shows its message and puts the focus on the box the check names.
    if (const auto error = CheckPasswordInput(oldPassword, newPassword, edtConfirmPassword->text())) {
        ShowMessageDialog(error->message, MessageKind::Attention);
        switch (error->focus) {
        case PasswordField::Old:
            edtOldPassword->setFocus();
            break;
        case PasswordField::New:
            edtNewPassword->setFocus();
            break;
        case PasswordField::Confirm:
            edtConfirmPassword->setFocus();
            break;
        }
        return;
    }
    // Only the wrong old password result keeps the dialog open at this step.
    if (ChangeUserPassword(m_db, m_user, oldPassword, newPassword) == PasswordChangeResult::WrongOldPassword) {
        ShowMessageDialog(QString::fromUtf16(kEskiSifreYanlis), MessageKind::Attention);
        edtOldPassword->setFocus();
        return;
    }
    ShowMessageDialog(QString::fromUtf16(kSifreDegisti), MessageKind::Success);
    // Zorunlu is cleared before accept; otherwise done would refuse to close.
    Zorunlu = false;
    accept();
}
