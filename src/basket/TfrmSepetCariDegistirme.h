#pragma once

#include <QDialog>
#include <functional>

class Db;
class QLineEdit;
class QPushButton;
class QToolButton;
class TProgramUser;

// "Sepette seçili ürünleri Farklı Cariye Aktarma": moves the ticked basket
// lines of the current customer to another customer (ap_SepetCariDegisim).
class TfrmSepetCariDegistirme : public QDialog
{
    Q_OBJECT
public:
    TfrmSepetCariDegistirme(Db &db, const TProgramUser &user, QWidget *parent = nullptr);

    // Set by the caller before showing.
    QString fCariKod;
    QString fCariIsim;
    bool fTumSepet = false;

    // The customer lookup; returns the chosen code (empty: none).
    std::function<QString()> cariLookup;

    // Leaving the code box: fills the name of a known customer. False when
    // the focus stays in the box (empty or unknown code).
    bool txtyeniCariKodExit();
    void btnRehberClick();
    void btnDegistirClick();

    QLineEdit *txtCariKod = nullptr;
    QLineEdit *txtCariIsim = nullptr;
    QLineEdit *txtyeniCariKod = nullptr;
    QLineEdit *txtyeniCariisim = nullptr;
    QToolButton *btnRehber = nullptr;
    QPushButton *btnDegistir = nullptr;
    QPushButton *btnIptal = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    Db &m_db;
    const TProgramUser &m_user;
};
