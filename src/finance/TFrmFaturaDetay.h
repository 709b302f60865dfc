#pragma once

#include "finance/TFrmFaturaDetayData.h"
#include "widgets/Seams.h"

#include <QDateTime>
#include <QDialog>
#include <functional>

class DataGrid;
class Db;
class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Fatura Detay": one invoice or delivery note of the ERP with its header,
// lines, extra fields and totals, read-only; prints it and opens its
// electronic form.
class TFrmFaturaDetay : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmFaturaDetay(Db &db, QWidget *parent = nullptr);

    // Set by the caller before FormShow.
    QString FaturaNo;
    QString CariKodu;
    QDateTime fTarih;
    // "Cari İsim": the caller's text.
    QLineEdit *cxDBTextEdit4 = nullptr;

    // Reads the document and fills the window (empty when not found).
    void FormShow();
    void btnBasimClick();
    void btnEBelgeClick();
    void mnKopyalaClick();
    void mnExcelClick();

    const FaturaDetay::Document &document() const { return m_doc; }

    QTabWidget *pgcFatura = nullptr;
    // Sabit Bilgiler
    QLineEdit *edtBelgeNo = nullptr;
    QLineEdit *edtTarih = nullptr;
    QLineEdit *edtCariKodu = nullptr;
    QLineEdit *edtTipi = nullptr;
    QCheckBox *chkKdvDahil = nullptr;
    QLineEdit *edtKod1 = nullptr;
    QLineEdit *edtKod2 = nullptr;
    QLineEdit *edtAciklama = nullptr;
    QLineEdit *edtExpRefNo = nullptr;
    QLineEdit *edtKayitTarihi = nullptr;
    QLineEdit *edtKosulKodu = nullptr;
    // Extra fields (TBLFATUEK)
    QLineEdit *edtKoliAdedi = nullptr;
    QLineEdit *edtKargo = nullptr;
    QLineEdit *edtBakiyeTakip = nullptr;
    QLineEdit *edtIstenenSevk = nullptr;
    // Lines and the strip under them
    DataGrid *grdFaturaDetayView = nullptr;
    QAction *mnKopyala = nullptr;
    QAction *mnExcel = nullptr;
    QLineEdit *edtTopMik = nullptr;
    QLineEdit *edtToplamTutar = nullptr;
    QLineEdit *edtGenelToplam = nullptr;
    // Toplam Bilgileri
    QLineEdit *numBrutToplam = nullptr;
    QLineEdit *numSatirIskonto = nullptr;
    QLineEdit *numGenIskT[3] = {};
    QLineEdit *numGenIskO[3] = {};
    QLineEdit *numAltMaliyet1 = nullptr;
    QLineEdit *numAltMaliyet2 = nullptr;
    QLineEdit *numVadeGun = nullptr;
    QLineEdit *edtVadeTarih = nullptr;
    QLineEdit *numAraToplam = nullptr;
    QLineEdit *numToplamKdv = nullptr;
    QLineEdit *numGenelToplamKdv = nullptr;
    // Buttons
    QPushButton *btnTamam = nullptr;
    QPushButton *btnBasim = nullptr;
    QPushButton *btnEBelge = nullptr;

private:
    void fill();

    Db &m_db;
    FaturaDetay::Document m_doc;
};

// The InvoiceDetail seam: the window, modal, on the company connection.
class InvoiceDetailWindow final : public InvoiceDetail
{
public:
    explicit InvoiceDetailWindow(std::function<Db &()> db) : m_db(std::move(db)) {}
    void showInvoice(QWidget *parent, const InvoiceRef &invoice) override;

private:
    std::function<Db &()> m_db;
};
