#pragma once

#include "ordertools/OrderLinesWindow.h"

class QDateEdit;
class QLabel;

// "Sipariş Birleştirme": open ERP order lines of one customer (one order, all
// of the customer's orders, or the lines the customer asked to ship) turned
// into one ERP delivery note, printed by the ERP or as the control sheet.
class TfrmSiparisBirlestirme : public OrderLinesWindow
{
    Q_OBJECT
public:
    explicit TfrmSiparisBirlestirme(Db &db, QWidget *parent = nullptr);

    QLabel *lblSonuc = nullptr;
    QLineEdit *edtIrsaliyeNo = nullptr;
    QDateEdit *dtIrsTarih = nullptr;
    QCheckBox *chkBasim = nullptr;
    QLineEdit *edtSeriNo = nullptr;
    QPushButton *btnIrsaliye = nullptr;

    // Where the control sheet's PDF goes (empty: the temporary folder) and
    // whether the print dialog's preview is shown.
    QString pdfDir;
    bool previewSheet = true;
    // The last printed control sheet or ERP print (empty when none).
    QString lastPdf;

    bool edtBelgeNoExit() override;
    bool edtCariKoduExit() override;
    void btnStokGetirClick() override;
    void btnIrsaliyeClick();

    // Prefilled by callers: customer, balance requests or not, list fetched.
    void prefill(const QString &cariKodu, bool bakiyeIslem);

private:
    void updateTotal();
    void print(const QString &belgeNo, const QString &cari);
    void reset();

    RecordSet m_cari; // qryCari
    RecordSet m_ek; // the ERP order's extra fields
};
