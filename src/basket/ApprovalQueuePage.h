#pragma once

#include <QWidget>
#include <functional>

class DataGrid;
class Db;
class QAction;
class QCheckBox;
class QMenu;
class QToolButton;

// The "Sipariş Onay" page of sales support: the orders waiting for approval,
// refreshed every minute, new orders announced by sound and desktop alert.
class ApprovalQueuePage : public QWidget
{
    Q_OBJECT
public:
    explicit ApprovalQueuePage(std::function<Db &()> db, QWidget *parent = nullptr);

    // Refresh (the minute timer and "Yenile"); errors are swallowed.
    void tmrSiparisOnayTimer();
    // After each refresh: announce the queue unless the user is looking at it.
    void qrySiparisKontrolAfterOpen();
    // "Hata  Göster": the transfer error of a failed order, with "Tekrar Dene".
    void HataGster1Click();

    // True while the user sees this page (default: the page is visible in a
    // window that is not minimised).
    std::function<bool()> lookingAtPage;

    // Uses option boxes the main window already has instead of the page's own.
    void useOptionBoxes(QCheckBox *kilit, QCheckBox *mesaj, QCheckBox *ses);

    DataGrid *grdSiparisOnay = nullptr;
    QToolButton *btnSiparisOnayYenile = nullptr;
    QToolButton *btnSiparisAc = nullptr;
    QToolButton *btnKilitle = nullptr;
    QCheckBox *chkKilit = nullptr;
    QCheckBox *chkMesaj = nullptr;
    QCheckBox *chkSes = nullptr;
    QMenu *ppHata = nullptr;
    QAction *HataGster1 = nullptr;

    // The current row's order number (0 when the list is empty).
    int currentSiparisNo() const;

signals:
    // "Sipariş Aç" or a double-click; "Kilitle / Aç".
    void openOrderRequested(int siparisNo);
    void lockRequested(int siparisNo);

private:
    void open();
    std::function<Db &()> m_db;
};
