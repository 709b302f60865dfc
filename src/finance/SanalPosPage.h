#pragma once

#include "widgets/Seams.h"

#include <QUrl>
#include <QWidget>
#include <functional>

class BrowserView;
class DataGrid;
class Db;
class QLabel;
class QTabWidget;
class QToolButton;

// The "Sanal POS" tab: the announcement, the payment page in the embedded
// browser (or the default browser), the second payment page and the receipts.
class SanalPosPage : public QObject, public SessionParticipant
{
    Q_OBJECT
public:
    // Builds into the inner pages of pgcSanalPOS.
    SanalPosPage(std::function<Db &()> db, QTabWidget *pgcSanalPOS);

    // tabPos shown or "Sayfayı Yenile": a new payment request, unless the
    // order placement has just made one.
    void tabPosShow();
    void tabPos2Show();
    void tabPosMakbuzShow();
    // After a payment redirect: the next showing of tabPos makes no request.
    void markOpenedByOrder() { m_openedByOrder = true; }
    bool openedByOrder() const { return m_openedByOrder; }
    void openPaymentPage(const QUrl &url);
    void showReceipt();
    void sessionStarted() override;
    void customerChanged() override;

    static QUrl paymentAddress(const QString &base, int odemeNo);
    static QUrl secondPaymentAddress(const QString &base, const QString &kullId, const QString &cariKod);

    QTabWidget *pgcSanalPOS = nullptr;
    QWidget *tabPosDuyuru = nullptr, *tabPos = nullptr, *tabPos2 = nullptr, *tabPosMakbuz = nullptr;
    QLabel *imgPosDuyuru = nullptr;
    BrowserView *WebBrowserPos = nullptr, *WebBrowserPos2 = nullptr;
    QToolButton *btnPos = nullptr, *btnPos2 = nullptr;
    DataGrid *grdPosMakbuz = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<Db &()> m_db;
    bool m_openedByOrder = false;
    class PosStandIn *m_standIn = nullptr;
};
