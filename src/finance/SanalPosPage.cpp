/*
 * Wires the inner pages of the virtual POS tab widget, each loaded when the program shows it. The
 * announcement page holds a picture. The payment page registers a request through
 * ap_OdemeIstekKaydet and opens its address in the embedded or the default browser. A second
 * payment page uses a fixed-parameter address, and a receipts grid is filled from ap_BankaMakbuz.
 * An event filter on three pages runs each page's loader, and m_openedByOrder lets the order flow
 * suppress one request. Session start loads the announcement picture; session start and customer
 * changes clear the receipts.
 */
#include "finance/SanalPosPage.h"

#include "core/DisplayFormat.h"
#include "core/Guard.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "finance/PosStandIn.h"
#include "finance/FinanceReportPage.h"
#include "finance/TfrmPosMakbuz.h"
#include "widgets/Browser.h"
#include "widgets/DataGrid.h"
#include "widgets/ModalDialogs.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// Gives a page a vertical layout with 2-pixel margins when it has none, and returns it. Pages are
// expected to have either no layout or a vertical one, since the cast returns null for any other
// kind.
QVBoxLayout *pageLayout(QWidget *page)
{
    if (!page->layout()) {
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(2, 2, 2, 2);
    }
    return qobject_cast<QVBoxLayout *>(page->layout());
}

QToolButton *refreshButton(const char *name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("Sayfayı Yenile"));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

SanalPosPage::SanalPosPage(std::function<Db &()> db, QTabWidget *tabs)
    : QObject(tabs)
    , pgcSanalPOS(tabs)
    , m_db(std::move(db))
{
    setObjectName(QStringLiteral("SanalPosPage"));
    // The four pages are found by object name anywhere under the tab widget. All the widget and
    // layout calls below need each of them to exist.
    tabPosDuyuru = tabs->findChild<QWidget *>(QStringLiteral("tabPosDuyuru"));
    tabPos = tabs->findChild<QWidget *>(QStringLiteral("tabPos"));
    tabPos2 = tabs->findChild<QWidget *>(QStringLiteral("tabPos2"));
    tabPosMakbuz = tabs->findChild<QWidget *>(QStringLiteral("tabPosMakbuz"));

    imgPosDuyuru = new QLabel(tabPosDuyuru);
    imgPosDuyuru->setObjectName(QStringLiteral("imgPosDuyuru"));
    imgPosDuyuru->setAlignment(Qt::AlignCenter);
    pageLayout(tabPosDuyuru)->addWidget(imgPosDuyuru);

    auto *bar = new QHBoxLayout;
    btnPos = refreshButton("btnPos", tabPos);
    auto *note =
        new QLabel(QStringLiteral("Ödeme işlemine  tarayıcıdan devam edilecektir, Lütfen bekleyiniz.."), tabPos);
    note->setObjectName(QStringLiteral("lblPosNot"));
    bar->addWidget(btnPos);
    bar->addWidget(note, 1);
    pageLayout(tabPos)->addLayout(bar);
    WebBrowserPos = createBrowser(tabPos);
    WebBrowserPos->setObjectName(QStringLiteral("WebBrowserPos"));
    pageLayout(tabPos)->addWidget(WebBrowserPos, 1);

    btnPos2 = refreshButton("btnPos2", tabPos2);
    auto *bar2 = new QHBoxLayout;
    bar2->addWidget(btnPos2);
    bar2->addStretch();
    pageLayout(tabPos2)->addLayout(bar2);
    WebBrowserPos2 = createBrowser(tabPos2);
    WebBrowserPos2->setObjectName(QStringLiteral("WebBrowserPos2"));
    pageLayout(tabPos2)->addWidget(WebBrowserPos2, 1);

    grdPosMakbuz = new DataGrid(tabPosMakbuz);
    grdPosMakbuz->setObjectName(QStringLiteral("grdPosMakbuz"));
    const QString g = QStringLiteral("grdPosMakbuz");
    // The lambda only fixes the grid name passed to reportColumn for each receipt column.
    auto col = [&g](const char *f, const QString &t, int w, const QString &fmt = {}) {
        return reportColumn(g, f, t, w, fmt);
    };
    grdPosMakbuz->setColumns({col("ISLEMTARIHI", QStringLiteral("İşlem Tarihi"), 130, QStringLiteral("datetime")),
        col("BANKAADI", QStringLiteral("Banka Adı"), 140), col("TAKSITSAYISI", QStringLiteral("Taksit Sayısı"), 80),
        col("KARTUZERINDEKIISIM", QStringLiteral("Kart Sahibi"), 160),
        col("ONAYKODU", QStringLiteral("Provizyon No"), 100), col("ISLEMNO", QStringLiteral("İşlem No"), 80),
        col("KOMISYONLUTUTAR", QStringLiteral("Tutar"), 100, kMoney)});
    pageLayout(tabPosMakbuz)->addWidget(grdPosMakbuz);
    auto *menu = new QMenu(grdPosMakbuz);
    QAction *makbuz = menu->addAction(QStringLiteral("Sanal Pos Makbuz"));
    makbuz->setObjectName(QStringLiteral("mnSanalPosMakbuz"));
    connect(makbuz, &QAction::triggered, this, &SanalPosPage::showReceipt);
    // The menu opens at the right-clicked point, mapped to screen coordinates. A double-click on
    // any cell opens the same receipt.
    grdPosMakbuz->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdPosMakbuz->view(), &QWidget::customContextMenuRequested, this,
        [this, menu](const QPoint &p) { menu->exec(grdPosMakbuz->view()->mapToGlobal(p)); });
    connect(grdPosMakbuz, &DataGrid::cellDoubleClicked, this, [this](int, const QString &) { showReceipt(); });

    connect(btnPos, &QToolButton::clicked, this, &SanalPosPage::tabPosShow);
    // The second page's button runs the first page's request.
    connect(btnPos2, &QToolButton::clicked, this, &SanalPosPage::tabPosShow);
    // Each page does its work when it is shown (its tab chosen or the work area
    // switched to it), not when the window system shows it again (a restored window).
    for (QWidget *page : {tabPos, tabPos2, tabPosMakbuz})
        page->installEventFilter(this);
}

bool SanalPosPage::eventFilter(QObject *watched, QEvent *event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They are ignored so that restoring does not register another payment request. The
    // event is always passed on, so the page still shows normally.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        guardSlot(this, [this, watched] {
            if (watched == tabPos)
                tabPosShow();
            else if (watched == tabPos2)
                tabPos2Show();
            else if (watched == tabPosMakbuz)
                tabPosMakbuzShow();
        });
    }
    return QObject::eventFilter(watched, event);
}

QUrl SanalPosPage::paymentAddress(const QString &base, int odemeNo)
{
    return QUrl(base + QStringLiteral("Home/IndexNewLite?SiparisOnNo=") + QString::number(odemeNo));
}

QUrl SanalPosPage::secondPaymentAddress(const QString &base, const QString &kullId, const QString &cariKod)
{
    // The same concatenation rule applies to "sanalpos3". Amount and order number are fixed at 0
    // and the amount is not fixed, so only the two codes vary.
    QUrl url(base + QStringLiteral("sanalpos3"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("Tutar"), QStringLiteral("0"));
    q.addQueryItem(QStringLiteral("SabitTutar"), QStringLiteral("false"));
    // The codes are percent-encoded before they are added to the query.
    q.addQueryItem(QStringLiteral("KullId"), QString::fromLatin1(QUrl::toPercentEncoding(kullId)));
    q.addQueryItem(QStringLiteral("CariKod"), QString::fromLatin1(QUrl::toPercentEncoding(cariKod)));
    q.addQueryItem(QStringLiteral("SiparisNo"), QStringLiteral("0"));
    url.setQuery(q);
    return url;
}

void SanalPosPage::sessionStarted()
{
    const TProperties *p = sessionState().Properties;
    // The demo's payment pages are served by the program itself.
    if (p && !m_standIn && m_db().backendName() == u"embedded")
        m_standIn = PosStandIn::serveFor(Properties().SanalPosUrl, this);
    QPixmap pic;
    // An empty PosResim leaves a null pixmap, which clears the previous session's picture.
    if (p && !p->PosResim.isEmpty())
        pic.loadFromData(p->PosResim);
    imgPosDuyuru->setPixmap(pic);
    grdPosMakbuz->clear();
}

void SanalPosPage::customerChanged()
{
    grdPosMakbuz->clear();
}

void SanalPosPage::openPaymentPage(const QUrl &url)
{
    const TProperties *p = sessionState().Properties;
    // With PosExternal the page goes to the default browser and the embedded browser keeps what it
    // showed. Otherwise the embedded browser navigates.
    if (p && p->PosExternal)
        prompter().openUrl(url);
    else
        WebBrowserPos->navigate(url);
}

void SanalPosPage::tabPosShow()
{
    // This is a one-shot flag. The order flow set it after opening its own payment page, so this
    // showing consumes it and leaves that page in place instead of registering a new request.
    if (m_openedByOrder) {
        m_openedByOrder = false;
        return;
    }
    // Both session objects are required. Without them no request is made and the browser keeps its
    // page.
    if (!sessionState().ProgramUser || !sessionState().Properties)
        return;
    const TProgramUser &user = ProgramUser();
    // The request is a "DIREK POS" payment with zero amount and freight, and with empty salesman,
    // branch, warehouse and shipping fields. The sender is the salesman code for a salesman and
    // the customer code otherwise.
    ProcParams params;
    params.addIn(QStringLiteral("@CARIKOD"), user.CariKodu, QMetaType::QString)
        .addIn(QStringLiteral("@PLASIYERMI"), user.Plasiyermi, QMetaType::QString)
        .addIn(QStringLiteral("@PLASIYERKODU"), QString(), QMetaType::QString)
        .addIn(QStringLiteral("@TERMINALNO"), user.TerninalNo, QMetaType::Int)
        .addIn(QStringLiteral("@TUMU"), false, QMetaType::Bool)
        .addIn(QStringLiteral("@SIPARISNOT"), QStringLiteral("DIREK POS"), QMetaType::QString)
        .addIn(QStringLiteral("@SEVKTIPI"), QString(), QMetaType::QString)
        .addIn(QStringLiteral("@SEVKFIRMA"), QString(), QMetaType::QString)
        .addIn(QStringLiteral("@GONDERENID"), user.IsSalesman() ? user.PlasiyerKodu : user.CariKodu, QMetaType::QString)
        .addIn(QStringLiteral("@NAKLIYE"), 0.0, QMetaType::Double)
        .addIn(QStringLiteral("@SUBEKODU"), QString(), QMetaType::QString)
        .addIn(QStringLiteral("@DEPOKODU"), QString(), QMetaType::QString)
        .addIn(QStringLiteral("@TUTAR"), 0.0, QMetaType::Double)
        .addOut(QStringLiteral("@ODEMENO"), QMetaType::Int);
    m_db().callProc(QStringLiteral("ap_OdemeIstekKaydet"), params);
    const int odemeNo = params.value(u"ODEMENO").toInt();
    // A zero number means the procedure created no request.
    if (odemeNo == 0) {
        // No request to pay on: nothing opens, and no earlier request's page stays in view.
        WebBrowserPos->navigate(QUrl(QStringLiteral("about:blank")));
        ShowMessageDialog(QStringLiteral("Ödeme isteği oluşturulamadı."), MessageKind::Attention);
        return;
    }
    openPaymentPage(paymentAddress(Properties().SanalPosUrl, odemeNo));
}

void SanalPosPage::tabPos2Show()
{
    const TProperties *p = sessionState().Properties;
    const TProgramUser *u = sessionState().ProgramUser;
    // With no second address configured the page is left unchanged.
    if (!p || !u || p->SanalPOsUrl2.isEmpty())
        return;
    WebBrowserPos2->navigate(
        secondPaymentAddress(p->SanalPOsUrl2, u->IsSalesman() ? u->PlasiyerKodu : u->CariKodu, u->CariKodu));
}

void SanalPosPage::tabPosMakbuzShow()
{
    const TProgramUser *u = sessionState().ProgramUser;
    if (!u)
        return;
    // The grid reloads on every showing for the session user's customer code. The last listed row
    // becomes current, so the receipt action targets it by default.
    grdPosMakbuz->setRecordSet(
        m_db().open(QStringLiteral("EXEC ap_BankaMakbuz :KOD"), {{QStringLiteral("KOD"), u->CariKodu}}));
    if (grdPosMakbuz->rowCount() > 0)
        grdPosMakbuz->setCurrentRow(grdPosMakbuz->rowCount() - 1);
}

void SanalPosPage::showReceipt()
{
    const int row = grdPosMakbuz->currentRow();
    // A receipt needs rows and a current row. The dialog receives the whole record set and the row
    // index, and is parented to the tab widget's window.
    if (grdPosMakbuz->rowCount() == 0 || row < 0)
        return;
    TfrmPosMakbuz dlg(grdPosMakbuz->recordSet(), row, pgcSanalPOS->window());
    runModal(dlg);
}
