#pragma once

#include "widgets/Seams.h"

#include <QUrl>
#include <QWidget>
#include <functional>

class Db;
class PosStandIn;
class QLabel;
class QPushButton;

// The hidden "İade" page: each showing registers a return request and opens
// the returns web page for its number in the default browser; the page says
// so and can open it again.
class ReturnsPage : public QWidget, public SessionParticipant
{
    Q_OBJECT
public:
    ReturnsPage(std::function<Db &()> db, QWidget *TabIade);

    void TabIadeShow();
    void btnIadeTekrarClick();
    void sessionStarted() override;
    void customerChanged() override;

    int iadeNo() const { return m_no; }
    bool pageOpened() const { return m_opened; }
    QUrl address() const { return m_url; }

    QLabel *lblIade = nullptr;
    QLabel *lblIadeNo = nullptr;
    QPushButton *btnIadeTekrar = nullptr;

private:
    void showState();
    std::function<Db &()> m_db;
    int m_no = 0;
    bool m_opened = false; // a browser took the page
    QUrl m_url;
    PosStandIn *m_standIn = nullptr;
};
