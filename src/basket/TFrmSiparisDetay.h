#pragma once

#include "db/RecordSet.h"

#include <QDialog>
#include <functional>

class DataGrid;
class Db;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class RecordSetModel;
struct ProgramSeams;

// "Sipariş Detay": one waiting order with its lines, finance box, margin
// grade and totals; lines can be changed or deleted, the order approved for
// accounting, deleted, or transferred into the ERP.
class TFrmSiparisDetay : public QDialog
{
    Q_OBJECT
public:
    // The aging report and the order merging are reached through `seams`.
    TFrmSiparisDetay(Db &db, const ProgramSeams &seams, QWidget *parent = nullptr);
    ~TFrmSiparisDetay() override;

    // Set by the caller before FormShow.
    int SiparisNo = 0;
    // The order's branch.
    int fSubeKodu = 0;
    // Show the printed document after a transfer (a person at the screen).
    bool basimOnizleme = true;
    // Runs the window's own modal dialogs (the line editor); default runModal.
    std::function<int(QDialog &)> runDialog;

    void FormShow();
    void GetBakiye();
    void PuanHesapla();
    void actAltHesapExecute();
    void cxGrid1DBTableView1DblClick();
    void mnSatirSilClick();
    void actMuhasebeOnayExecute();
    void actSiparisSilExecute();
    void actTicariExecute();
    void btnRehberClick();

    const RecordSet &qrySiparis() const { return m_baslik; }
    const RecordSet &qrySiparisDetay() const { return m_kalemler; }
    // Text of a header column ("" when there is no header).
    QString baslik(QStringView field) const;
    double baslikSayi(QStringView field) const;

    // Sipariş Bilgileri
    QLineEdit *txtSiparisNo = nullptr;
    QLineEdit *txtCariKodu = nullptr;
    QLineEdit *txtCariIsim = nullptr;
    QLineEdit *txtTarih = nullptr;
    QCheckBox *chkPlasiyer = nullptr;
    QLineEdit *txtPlasiyerKodu = nullptr;
    QPlainTextEdit *memNot = nullptr;
    QComboBox *cmbSevkiyatTipi = nullptr;
    QLineEdit *txtSevk = nullptr;
    QLineEdit *txtSubeDepo = nullptr;
    // Finans
    QLineEdit *txtBorc = nullptr;
    QLineEdit *txtAlacak = nullptr;
    QLineEdit *txtBakiye = nullptr;
    QLabel *lblPuan = nullptr;
    QPushButton *btnRehber = nullptr;
    // Alt Toplamlar
    QLineEdit *txtBrutTutar = nullptr;
    QLineEdit *txtIskonto = nullptr;
    QLineEdit *txtAraToplam = nullptr;
    QLineEdit *txtKDV = nullptr;
    QLineEdit *txtGenelToplam = nullptr;
    // Netsis Bilgi Ekranı
    QLineEdit *edtSiparisNo = nullptr;
    QDateEdit *dtSipTarih = nullptr;
    QCheckBox *chkBasim = nullptr;
    QLineEdit *edtSeriNo = nullptr;
    QLabel *lblPlasiyerKodu = nullptr;
    QComboBox *cmbPlasiyerKodu = nullptr;
    // Cevap
    QLineEdit *edtCevap = nullptr;
    // lines
    DataGrid *cxGrid1 = nullptr;
    QMenu *pmKalem = nullptr;
    QAction *mnSatirSil = nullptr;
    // buttons and actions
    QPushButton *btnSiparisSil = nullptr;
    QPushButton *btnMuhasebeOnay = nullptr;
    QPushButton *btnTicari = nullptr;
    QAction *actSiparisSil = nullptr;
    QAction *actMuhasebeOnay = nullptr;
    QAction *actTicari = nullptr;
    QAction *actAltHesap = nullptr;

    // The salesman chosen in cmbPlasiyerKodu ("" when none).
    QString secilenPlasiyer() const;

private:
    void openBaslik();
    void openKalemler();
    void showBaslik();
    void fillPlasiyerler();

    Db &m_db;
    const ProgramSeams &m_seams;
    RecordSet m_baslik;
    RecordSet m_kalemler;
    RecordSet m_plasiyerler;
    RecordSetModel *m_plasiyerModel = nullptr;
    // the connection's lock-wait notice before this window took it over
    std::function<void(bool)> m_oncekiKilitBildirimi;
};

// Opens the order-detail window for an order of the approval queue. A locked
// order is refused with "Sipariş Kilitlenmiş işlem yapamazsınız..."; answers
// whether the window was shown (the queue is reopened afterwards).
bool OpenSiparisDetay(QWidget *parent, Db &db, const ProgramSeams &seams, int siparisNo);
