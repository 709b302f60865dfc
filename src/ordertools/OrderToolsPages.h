#pragma once

#include "widgets/Seams.h"

#include <QWidget>
#include <functional>

class Db;
class DataGrid;
class QToolButton;

// The order tools as the rest of the program reaches them: the windows, the
// buttons of the sales-support sheet "İşlemler", the salesman's sheet of
// waiting delivery notes, and the OrderTools seam.
namespace OrderToolsWindows {
// Each window is modal except the robot words (a window of its own).
void siparisKapatma(QWidget *parent, Db &db, const QString &cariKodu = {}, bool bakiyeIslem = false);
void markaSiparisKapatma(QWidget *parent, Db &db);
// With a customer: prefilled and "Stokları Getir" already run. No dimming
// backdrop while it is open.
void siparisBirlestirme(QWidget *parent, Db &db, const QString &cariKodu = {}, bool bakiyeIslem = false);
void siparisKilit(QWidget *parent, Db &db, int siparisNo);
QWidget *robot(QWidget *parent, Db &db);
} // namespace OrderToolsWindows

class OrderToolsSeam final : public OrderTools
{
public:
    explicit OrderToolsSeam(std::function<Db &()> db) : m_db(std::move(db)) {}
    void mergeOrders(QWidget *parent, const QString &cariKodu) override;
    void lockOrder(QWidget *parent, int siparisNo) override;
    void closeBalanceRequests(QWidget *parent, const QString &cariKodu) override;
    void shipBalanceRequests(QWidget *parent, const QString &cariKodu) override;
    bool closeBalanceOperations(QWidget *parent, const QList<qint64> &incKeyNos) override;

private:
    std::function<Db &()> m_db;
};

// Buttons of the sales-support sheet "İşlemler".
class IslemlerPage : public QWidget
{
    Q_OBJECT
public:
    explicit IslemlerPage(QWidget *parent = nullptr);
    QToolButton *btnSiparisKapatma = nullptr;
    QToolButton *btnMarkaSiparisKapatma = nullptr;
    QToolButton *btnSipToIrs = nullptr;
    QToolButton *btnRobot = nullptr;
};

// The salesman's sheet "Bekleyen İrsaliyeler": his delivery notes from the
// server, read on "Yenile" only.
class BekleyenIrsaliyelerPage : public QWidget, public SessionParticipant
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<Db &()> db;
        // A completed login.
        std::function<bool()> sessionActive;
        // Shows the delivery note of the focused row in the invoice window.
        std::function<void(const InvoiceRef &note)> showNote;
    };

    explicit BekleyenIrsaliyelerPage(QWidget *parent = nullptr);
    Hooks hooks;
    QToolButton *btnPlasiyerIrsaliye = nullptr;
    DataGrid *grdIrsaliyeView = nullptr;

    void btnPlasiyerIrsaliyeClick();
    void grdIrsaliyeViewDblClick();
    void sessionStarted() override {}
};
