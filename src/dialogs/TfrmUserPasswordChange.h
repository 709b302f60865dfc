#pragma once

#include <QDialog>

class Db;
class QLabel;
class QLineEdit;
class QPushButton;
class TProgramUser;

// "Şifre Değiştirme": the compulsory first change after login (Zorunlu) and
// the voluntary change from the toolbar.
class TfrmUserPasswordChange : public QDialog
{
    Q_OBJECT
public:
    // db: the session's server connection; user: the session user.
    TfrmUserPasswordChange(Db &db, TProgramUser &user, QWidget *parent = nullptr);

    // The change is compulsory: every close is refused until a change succeeded.
    bool Zorunlu = false;

    QLabel *lblOldPassword = nullptr;
    QLineEdit *edtOldPassword = nullptr;
    QLabel *lblNewPassword = nullptr;
    QLineEdit *edtNewPassword = nullptr;
    QLabel *lblConfirmPassword = nullptr;
    QLineEdit *edtConfirmPassword = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void done(int r) override;

public slots:
    void btnOkClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Db &m_db;
    TProgramUser &m_user;
    bool m_shown = false;
};
