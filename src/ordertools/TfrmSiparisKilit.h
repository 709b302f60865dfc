#pragma once

#include <QDialog>

class Db;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Sipariş Kilitle" / "Sipariş Kilit Aç": a waiting order locked with a
// password and a reason so that nobody else opens it, unlocked with the same
// password. The password is stored as typed, as the other clients of the
// server store and compare it; a lock stored as its digest (by an earlier
// version of this program) opens with the password, never with the digest.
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
    // Reads the order's lock state, password and reason; sets the caption.
    void reload();
    Db &m_db;
    int m_siparisNo;
};
