#pragma once

#include "db/RecordSet.h"
#include "widgets/Seams.h"

#include <QObject>
#include <functional>

class DataGrid;
class Db;
class ListSheet;
class QAction;
class QDateEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QWidget;

// The order follow-up sheets: on the orders tab the waiting and approved
// orders with their lines, the watch list and the order balances; on the
// salesman's page his customers' balances and watch lists; on the sales
// support page the lines ready to ship, those that cannot be shipped and the
// balance-operation requests. Each list is a fresh query when its sheet is
// shown or its button pressed.
class OrderPages : public QObject, public SessionParticipant
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<Db &()> db;
        // "Sepet'e ekle (Sipariş İptal Kaydı da oluşturur)" on a balance row
        // (the basket's command); listHasRows: the balance list is not empty.
        std::function<void(
            QWidget *parent, const QString &stokKodu, const QString &fisNo, double kalan, bool listHasRows)>
            addBalanceToBasket;
        // The balance list's stock column is shown (column settings of the catalogue).
        std::function<bool()> balanceColumnVisible;
    };

    // Puts the sheets into the named tabs of the three page controls.
    OrderPages(const ProgramSeams &seams, QTabWidget *pgcSiparis, QTabWidget *pgcPlasiyer, QTabWidget *pgcSatisDestek,
        QObject *parent = nullptr);

    Hooks hooks;

    void sessionStarted() override;
    void customerChanged() override;

    // The orders tab or one of its sheets was shown: the current sheet's list.
    void showCurrentSheet();
    // Sheets shown (the page control's current tab).
    void tab_bekleyensiparistakibiShow();
    void tab_onaylanmissiparistakibiShow();
    void tab_stoktakibiShow();
    void tab_SiparisBakiyeShow();
    // "Getir": the order balances of the period; false when refused or empty.
    bool btnSiparisGetirClick();
    // "Sipariş İşlemleri": the balance-operations window.
    void btnSiparisIslemClick();
    // "Sipariş içeriğini sepete ekle" on the order sheet shown last.
    void mmOncekiSiparisClick();
    // Watch list "Satır Sil".
    void mmTakipSilClick();
    // Salesman: his customers' balances ("Yenile") and watch lists.
    void btnSiparisBakiyeClick();
    void btnTakipListesiKontrolClick();
    // Sales support.
    void btnSevkHazirClick();
    // A double-click on "Sevke Hazır": a row (-1: none) opens order merging;
    // the list is read again in every case.
    void grdSHSLViewDblClick(int row);
    void btnSevkEdilemeyenClick();
    void btnBakiyeIslemClick();
    void btnIslemKapatClick();
    void grdSipBakiyeViewDblClick();

    // Orders tab
    ListSheet *shtBekleyen = nullptr;
    DataGrid *view_bekleyen_siparisler_detay = nullptr;
    ListSheet *shtOnaylanmis = nullptr;
    DataGrid *view_onaylanmis_siparisler_detay = nullptr;
    QPlainTextEdit *memYanit = nullptr;
    QAction *mmOncekiSiparisBekleyen = nullptr;
    QAction *mmOncekiSiparisOnaylanmis = nullptr;
    ListSheet *shtTakip = nullptr;
    QAction *mmTakipSil = nullptr;
    ListSheet *shtBakiye = nullptr;
    QDateEdit *dtSipBas = nullptr;
    QDateEdit *dtSipBit = nullptr;
    QToolButton *btnSiparisGetir = nullptr;
    QToolButton *btnSiparisIslem = nullptr;
    QAction *mmBakiyeTakip = nullptr;
    QAction *mmBakiyeSepet = nullptr;
    // Salesman
    ListSheet *shtMusteriBakiye = nullptr;
    QToolButton *btnSiparisBakiye = nullptr;
    ListSheet *shtTakipKontrol = nullptr;
    QToolButton *btnTakipKontrol = nullptr;
    // Sales support
    ListSheet *shtSevkHazir = nullptr;
    QToolButton *btnSevkHazir = nullptr;
    ListSheet *shtSevkEdilemeyen = nullptr;
    QToolButton *btnSevkEdilemeyen = nullptr;
    ListSheet *shtBakiyeIslem = nullptr;
    QToolButton *btnBakiyeIslem = nullptr;
    QToolButton *btnIslemKapat = nullptr;

    DataGrid *grdSiparisBakiye() const;
    DataGrid *grdSipBakiyeView() const;

private:
    void buildOrderSheets();
    void buildBalanceSheet();
    void buildSalesmanSheets();
    void buildSupportSheets();
    void showOrders(bool approved);
    void showLines(bool approved);
    Db &db() const { return hooks.db(); }
    QString stockStateHint(const QString &code) const;

    const ProgramSeams &m_seams;
    QTabWidget *m_pgcSiparis;
    RecordSet m_lines[2]; // lines of the waiting / approved orders
    bool m_lastApproved = false; // the order sheet shown last
};
