#pragma once

#include "db/RecordSet.h"

#include <QDialog>
#include <QString>

class DataGrid;
class Db;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTableWidget;
struct ProgramSeams;

// "Sipariş Bakiye İşlemleri": the order-balance rows, each markable "Sevk Et"
// or "İptal Et" with a note; "Kaydet" stores the marks as requests.
class TfrmSiparisBakiyeIslem : public QDialog
{
    Q_OBJECT
public:
    // balances: the order-balance list (ap_MSiparisBak); showBakiye: the
    // balance list shows its stock balance column.
    TfrmSiparisBakiyeIslem(Db &db, const RecordSet &balances, bool showBakiye, QWidget *parent = nullptr);

    enum Column {
        Tarih,
        SiparisNo,
        StokKodu,
        StokAdi,
        UreticiKodu,
        Marka,
        Durumu,
        Bakiye,
        KalanMiktar,
        Islem,
        NetTutar,
        Aciklama,
        ColumnCount
    };

    // Marks row (islem "SEVK", "IPTAL" or empty) as the user would.
    void setMark(int row, const QString &islem, const QString &aciklama = {});
    void btnKaydetClick();

    QTableWidget *grdBakiye = nullptr;
    QLabel *lblSonuc = nullptr;
    QPushButton *btnKaydet = nullptr;
    QPushButton *btnIptal = nullptr;

private:
    void updateSum();
    Db &m_db;
    RecordSet m_rows;
};

// "Müşteri Sipariş Bakiyeleri": open order lines of one item across customers.
class TfrmMusteriSiparis : public QDialog
{
    Q_OBJECT
public:
    TfrmMusteriSiparis(Db &db, const QString &stokKodu, QWidget *parent = nullptr);
    QString fStokKodu;
    DataGrid *grdMusteriSiparis = nullptr;
    QPushButton *btnTamam = nullptr;
};

// "Müşteri bazında sipariş bakiyeleri": the current customer's open lines over all time.
class TfrmMusteriSiparisCari : public QDialog
{
    Q_OBJECT
public:
    TfrmMusteriSiparisCari(Db &db, const QString &cariKodu, QWidget *parent = nullptr);
    DataGrid *grdMusteriSiparisCari = nullptr;
    QPushButton *btnTamam = nullptr;
};

// "Takip Listesine Ekle": the item and the quantity wanted.
class TfrmTakipListesiEkle : public QDialog
{
    Q_OBJECT
public:
    TfrmTakipListesiEkle(
        Db &db, const QString &cariKodu, const QString &stokKodu, const QString &stokAdi, QWidget *parent = nullptr);
    // "Takibe Ekle": refuses a quantity that is not a whole number above 0
    // (the window stays), else adds unless already watched and closes.
    void btnEkleClick();

    QLineEdit *edtStokKodu = nullptr;
    QLineEdit *edtStokAdi = nullptr;
    QLineEdit *edtMiktar = nullptr;
    QPushButton *btnEkle = nullptr;
    QPushButton *btnIptal = nullptr;

private:
    Db &m_db;
    QString m_cari;
};

// "Takip Listesi Gelenler": the watched items that came into stock; the
// ticked ones go into the basket in one step.
class TfrmTakipListesi : public QDialog
{
    Q_OBJECT
public:
    TfrmTakipListesi(Db &db, const QString &cariKodu, QWidget *parent = nullptr);
    bool hasRows() const;
    // "Sepete Ekle".
    void btnSepeteEkleClick();
    // Ticks row as the user would (written back at once).
    void setTick(int row, bool ticked);

    DataGrid *grdTakipListesi = nullptr;
    QPushButton *btnSepeteEkle = nullptr;
    QPushButton *btnVazgec = nullptr;

private:
    void reload();
    Db &m_db;
    QString m_cari;
};

// "Muadil": the equivalents of a group with stock and cost; a quantity of
// one of them goes into the basket (replacing the quantity of its line).
class TfrmMuadilSiparis : public QDialog
{
    Q_OBJECT
public:
    struct Options
    {
        int fMuadilID = 0;
        bool fStokDurumVisible = true, fStokDurum1Visible = false, fStokDurum2Visible = false;
        bool fstokDurumFVisible = false;
        bool fStokBakiyeVisible = false, fStokBakiye1Visible = false, fStokBakiye2Visible = false;
        QString fStokBakiyeCaption, fStokBakiye1Caption, fStokBakiye2Caption;
        bool koliAdetVisible = true;
        bool stokHareketVisible = false;
    };
    TfrmMuadilSiparis(Db &db, const ProgramSeams &seams, const Options &options, QWidget *parent = nullptr);

    enum Column {
        Resim,
        StokKodu,
        StokAdi,
        Marka,
        UreticiKodu,
        MinSip,
        KoliAdet,
        AlimSepet,
        StokDurum,
        Durum1,
        Durum2,
        Bakiye,
        Bakiye1,
        Bakiye2,
        NetMaliyet,
        KdvNetMaliyet,
        Miktar,
        Ekle,
        ColumnCount
    };

    void setQuantity(int row, double q);
    // The add button of a row; true when the basket was written (the window closes).
    bool addRow(int row);
    int rowCount() const;
    QString stockCode(int row) const;

    QTableWidget *grdMuadil = nullptr;
    QMenu *ppMuadil = nullptr;
    QAction *mmCariStokHareket = nullptr;
    QAction *mmStokHareket = nullptr;

private:
    Db &m_db;
    const ProgramSeams &m_seams;
    RecordSet m_rows;
};
