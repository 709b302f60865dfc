#pragma once

#include <QDialog>
#include <QPoint>
#include <functional>

class Db;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class TProgramUser;
class TProperties;
class TStokBilgi;

// What the add-to-basket dialog takes from the catalogue grid and the rest of
// the program. Unset members: every column visible, no captions, no picture viewer.
struct SiparisEkleView
{
    // Visibility and caption of a catalogue grid column, by object name.
    std::function<bool(const QString &column)> columnVisible;
    std::function<QString(const QString &column)> columnCaption;
    // The picture viewer for a stock code and name.
    std::function<void(const QString &stokKodu, const QString &stokAdi)> showPicture;

    bool visible(const QString &column) const { return !columnVisible || columnVisible(column); }
    QString caption(const QString &column) const { return columnCaption ? columnCaption(column) : QString(); }
};

// "Sipariş Ekle": quantity, discount, note and special price of one stock for
// the session's customer. Writes the basket line itself when confirmed.
class TfrmSiparisEkle : public QDialog
{
    Q_OBJECT
public:
    TfrmSiparisEkle(Db &db, TStokBilgi &stok, const TProgramUser &user, const TProperties &properties,
        SiparisEkleView view, QWidget *parent = nullptr);
    ~TfrmSiparisEkle() override;

    // The values the caller hands over before showing; state boxes select
    // their item by value.
    void setStock(const QString &stokKodu, double listeFiyat, double netFiyat, double kdvliNetFiyat,
        const QString &durum, const QString &durum1, const QString &durum2, int fabrikaDurum);

    // On-show rules (runs once, from the first show).
    void FormShow();
    // Confirm button: checks, box question and the write. Closes with OK when written.
    void btnTamamClick();
    // Linked discount fields.
    void numCepIskExit();
    void numIskontoluFiyatExit();

    int fKoliAdedi = 0;
    QString fBirim;

    QFrame *pnlBaslik = nullptr;
    QLabel *lblBaslik = nullptr;
    QLabel *lblStokKodu = nullptr;
    QLineEdit *edtStokKodu = nullptr;
    QLineEdit *edtStokAdi = nullptr;
    QLabel *lblListeFiyati = nullptr;
    QLineEdit *numListeFiyati = nullptr;
    QLabel *lblNetFiyat = nullptr;
    QLineEdit *numNetFiyat = nullptr;
    QLabel *lblKdvliNetFiyat = nullptr;
    QLineEdit *numKdvliNetFiyat = nullptr;
    QLabel *pnlDepo = nullptr;
    QComboBox *cmbDurum = nullptr;
    QLabel *pnlDepo1 = nullptr;
    QComboBox *cmbDurum1 = nullptr;
    QLabel *pnlDepo2 = nullptr;
    QComboBox *cmbDurum2 = nullptr;
    QLabel *pnlFabrika = nullptr;
    QComboBox *cmbFabrika = nullptr;
    QLineEdit *numMinSiparis = nullptr;
    QFrame *pnlKoli = nullptr;
    QLineEdit *numKoliAdedi = nullptr;
    QSpinBox *edtMiktar = nullptr;
    QLabel *lblBirim = nullptr;
    QLabel *lblCepIsk = nullptr;
    QDoubleSpinBox *numCepIsk = nullptr;
    QLabel *lblIskontoluFiyat = nullptr;
    QDoubleSpinBox *numIskontoluFiyat = nullptr;
    QLabel *lblNot = nullptr;
    QLineEdit *edtNot = nullptr;
    QLabel *lblOzelFiyat = nullptr;
    QDoubleSpinBox *numOzelFiyat = nullptr;
    QFrame *pnlResim = nullptr;
    QToolButton *imgResim = nullptr;
    QPushButton *btnTamam = nullptr;
    QPushButton *btnIptal = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void build();
    bool writeLine(double miktar);

    Db &m_db;
    TStokBilgi &m_stok;
    const TProgramUser &m_user;
    const TProperties &m_properties;
    SiparisEkleView m_view;
    double m_netFiyat = 0;
    bool m_shown = false;
    QPoint m_dragOffset;
};
