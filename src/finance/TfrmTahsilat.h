#pragma once

#include "db/RecordSet.h"

#include <QDate>
#include <QDialog>
#include <functional>

class Db;
class DataGrid;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Ziyaret / Tahsilat Formu": the visit of one customer on one day and the
// collections taken on it.
class TfrmTahsilat : public QDialog
{
    Q_OBJECT
public:
    TfrmTahsilat(Db &db, const QString &cariKod, const QString &cariIsim, const QDate &date,
        std::function<void(QWidget *, const QString &)> agingReport, QWidget *parent = nullptr);

    void kindChanged();
    void btnKaydetClick();
    void deleteCurrent();
    void loadList();
    // Saves the visit as the closing rules say; called by done().
    void saveVisit();
    void done(int r) override;

    QLineEdit *edtCariKod = nullptr, *edtCariIsim = nullptr;
    QDateTimeEdit *dtGiris = nullptr, *dtCikis = nullptr;
    QPlainTextEdit *memNotlar = nullptr;
    QComboBox *cmbTahsilatSekli = nullptr;
    QDateEdit *dtVade = nullptr;
    QDoubleSpinBox *edtMiktar = nullptr;
    QLineEdit *edtNot = nullptr;
    QPushButton *btnKaydet = nullptr, *btnYaslandirma = nullptr, *btnTamam = nullptr;
    DataGrid *grdTahsilat = nullptr;
    QLabel *lblAdet = nullptr, *lblToplam = nullptr, *lblVade = nullptr;

private:
    Db &m_db;
    QString m_cariKod;
    QDate m_date;
    bool m_newVisit = false;
    bool m_saved = false;
};
