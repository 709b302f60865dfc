#pragma once

#include "db/RecordSet.h"

#include <QDialog>

class Db;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RecordSetModel;

// "Sipariş Bilgi": the shipping method and the balance-tracking choice asked
// before an order is sent.
class TfrmSiparisBilgi : public QDialog
{
    Q_OBJECT
public:
    TfrmSiparisBilgi(Db &db, QWidget *parent = nullptr);

    // Loads the customer's shipping methods (salesman: TIP true).
    void FormShow(const QString &cariKodu, bool salesman, bool bakiyeTakibi);
    // "Tamam": closes with OK unless no shipping method is chosen.
    void btnTamamClick();

    // Shipping method (SEVKFIRMA) and balance tracking (SEVKTIPI, "" when hidden).
    QString SevkSekli() const;
    QString BakiyeTakibi() const;
    bool hasMethods() const { return !m_methods.isEmpty(); }

    QComboBox *cmbSevkSekli = nullptr;
    QGroupBox *grpBakiyeTakibi = nullptr;
    QComboBox *cmbBakiyeTakibi = nullptr;
    QLineEdit *txtAciklama = nullptr; // "Son sipariş": SEVK_DETAY
    QPlainTextEdit *txtDetay = nullptr; // "Açıklama": SEVK_ACIKLAMA
    QPushButton *btnTamam = nullptr;
    QPushButton *btnIptal = nullptr;

private:
    void cmbSevkSekliChange(int index);

    Db &m_db;
    RecordSet m_methods;
    RecordSetModel *m_model = nullptr;
};
