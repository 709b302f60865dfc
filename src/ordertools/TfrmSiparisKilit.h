#pragma once

#include <QDialog>

class Db;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Sipariş Kilitle" / "Sipariş Kilit Aç": a waiting order locked with a
// password and a reason so that nobody else opens it, unlocked with the same
// password. The password is kept as its digest; a lock written as plain text
// (by an older client) still opens with its password.
class TfrmSiparisKilit : public QDialog
{
    Q_OBJECT
public:
    TfrmSiparisKilit(Db &db, int siparisNo, QWidget *parent = nullptr);

    // The order's lock state when the window opened ("E" locked, "H" open) and its stored password.
    QString fkilit;
    QString fsifre;

    QLineEdit *edtSiparisNo = nullptr;
    QPlainTextEdit *mmSebep = nullptr;
    QLineEdit *edtSifre = nullptr;
    QPushButton *btnTamam = nullptr;
    QPushButton *btnIptal = nullptr;

    void btnTamamClick();

    // True when the typed password opens the stored one.
    static bool sifreUyar(const QString &stored, const QString &typed);

private:
    Db &m_db;
    int m_siparisNo;
};
