#pragma once

#include "account/AccountLogic.h"

#include <QDialog>
#include <functional>

class DataGrid;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Şifrenizi giriniz..": the dealer's account password. The typed text lives
// only in the box and is cleared when the window closes.
class TfrmNetsisSifre : public QDialog
{
    Q_OBJECT
public:
    // check: the typed password's verdict (database access stays with the caller).
    TfrmNetsisSifre(const QString &kullaniciKodu, std::function<Account::PasswordCheck(const QString &)> check,
        QWidget *parent = nullptr);
    ~TfrmNetsisSifre() override;

    QLineEdit *edtKullaniciAdi = nullptr;
    QLineEdit *edtSifre = nullptr;
    QPushButton *btnTamam = nullptr;

    void btnTamamClick();

protected:
    void done(int r) override;

private:
    std::function<Account::PasswordCheck(const QString &)> m_check;
};

// "Müşteri Bilgileri": the session customer's name, address, city and telephone.
class TfrmMusteriBilgi : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmMusteriBilgi(QWidget *parent = nullptr);
    // Fills the boxes from the session user.
    void FormShow();

    QPlainTextEdit *memUnvan = nullptr;
    QPlainTextEdit *memAdres = nullptr;
    QPlainTextEdit *memILILCE = nullptr;
    QPlainTextEdit *memTel = nullptr;
};

// "Vade Tarihi Hesaplama": the amount-weighted average due date of entered rows.
class TFrmVade : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmVade(QWidget *parent = nullptr);

    QDateEdit *dtBAZ = nullptr;
    QDateEdit *dtVade = nullptr;
    QLineEdit *numTutar = nullptr;
    QLineEdit *numToplam = nullptr;
    QLineEdit *numOrtGun = nullptr;
    QDateEdit *dtOrtVade = nullptr;
    QPushButton *btnBazDegistir = nullptr;
    QPushButton *btnTemizle = nullptr;
    QPushButton *btnKapat = nullptr;
    DataGrid *grdVade = nullptr;

    // Leaving "Tutar": the row is added (an amount of 0 adds nothing).
    void numTutarExit();
    void btnBazDegistirClick();
    void dtBAZExit();
    void SatirSilClick();
    void btnTemizleClick();
    const Account::DueDateCalculator &calculator() const { return m_calc; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRows();
    void resetEntry();
    Account::DueDateCalculator m_calc;
    bool m_baseUnlocked = false;
};
