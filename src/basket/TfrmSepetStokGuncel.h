#pragma once

#include <QDialog>

class Db;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

// "Stok Güncelleme": quantity and the six discount steps of one line of a
// waiting order.
class TfrmSepetStokGuncel : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSepetStokGuncel(Db &db, QWidget *parent = nullptr);

    // The line's key (tb_siparisdetay.inckeyno); set before the window is shown.
    int fIncKeyNo = 0;

    struct Satir
    {
        QString stokKodu;
        QString stokAdi;
        double brutFiyat = 0;
        double stokBakiye = 0;
        double koliMiktari = 0; // br1_payda
        double miktar = 0;
        double isk[6] = {};
    };
    void setSatir(int incKeyNo, const Satir &s);
    // The discount steps cannot be changed.
    void setIskontoKilitli(bool kilitli);

    // "Güncelle": writes the line in a transaction and closes with OK;
    // "İşlem Tamamlanamadı.." when it fails.
    void btnGuncelleClick();

    QLineEdit *edtStokKodu = nullptr;
    QLineEdit *edtStokAdi = nullptr;
    QLineEdit *edtBrutFiyat = nullptr;
    QLineEdit *edtStokBakiye = nullptr;
    QLineEdit *edtKoliMiktari = nullptr;
    QDoubleSpinBox *edtMiktar = nullptr;
    QDoubleSpinBox *edtIsk[6] = {};
    QPushButton *btnGuncelle = nullptr;
    QPushButton *btnIptal = nullptr;

private:
    Db &m_db;
};
