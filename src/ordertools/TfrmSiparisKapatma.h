#pragma once

#include "ordertools/OrderLinesWindow.h"

class QPushButton;

// "Sipariş Kapatma": open ERP order lines that will not be delivered are
// closed, by order number, by customer or from the customer's cancellation
// requests (which are then marked done).
class TfrmSiparisKapatma : public OrderLinesWindow
{
    Q_OBJECT
public:
    explicit TfrmSiparisKapatma(Db &db, QWidget *parent = nullptr);

    QPushButton *btnEvet = nullptr;

    bool edtBelgeNoExit() override;
    void btnStokGetirClick() override;
    void btnEvetClick();

    // Prefilled by callers: customer, balance requests or not, list fetched.
    void prefill(const QString &cariKodu, bool bakiyeIslem);

protected:
    // The brand window shares the list, the close command and the messages.
    TfrmSiparisKapatma(Db &db, QWidget *parent, bool brand);
    virtual QWidget *firstBox() const;
    virtual QString noSelectionMessage() const;
    virtual bool bakiyeIslem() const;
    virtual void afterClose();
    void setupColumns();
};

// "Sipariş Kapatma" by brand: every customer's open lines of one brand.
class TfrmMarkaSiparisKapatma : public TfrmSiparisKapatma
{
    Q_OBJECT
public:
    explicit TfrmMarkaSiparisKapatma(Db &db, QWidget *parent = nullptr);

    QLineEdit *edtMarka = nullptr;

    bool edtMarkaExit();
    void btnStokGetirClick() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QWidget *firstBox() const override;
    QString noSelectionMessage() const override;
    bool bakiyeIslem() const override { return false; }
    void afterClose() override;
};
