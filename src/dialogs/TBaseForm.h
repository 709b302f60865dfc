#pragma once

#include "dialogs/KayitDataSet.h"

#include <QWidget>

class Db;
class QLabel;
class QToolButton;

// Base window for editing the rows of one server table: a button bar
// ("Kayıt Ekle", "Kayıt Sil", "Kaydet", "Vazgeç") whose buttons follow the
// state of qryKayit, and pnlBase for the derived window's content. The derived
// window sets qryKayit's table and opens it. Enter moves to the next control.
// Opens maximised and frees itself when closed.
class TBaseForm : public QWidget
{
    Q_OBJECT
public:
    explicit TBaseForm(Db &db, QWidget *parent = nullptr);
    ~TBaseForm() override;

    KayitDataSet *qryKayit = nullptr;
    QWidget *pnlBase = nullptr;

    virtual void btnEkleClick();
    virtual void btnSILClick();
    virtual void btnKAYDETClick();
    virtual void btnVAZGECClick();

protected:
    // Re-evaluates the buttons from qryKayit's state.
    void dtsKayitStateChange();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    Db &dbSirket;
    QWidget *pnlTuslar = nullptr;
    QLabel *pnlIslemler = nullptr;
    QToolButton *btnEkle = nullptr;
    QToolButton *btnSIL = nullptr;
    QToolButton *btnKAYDET = nullptr;
    QToolButton *btnVAZGEC = nullptr;

private:
    bool m_previewing = false;
};
