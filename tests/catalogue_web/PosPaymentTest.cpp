// A dealer who pays before ordering, through the real windows: the order
// leads to a payment request and the POS tab's embedded browser opens the
// payment page, served here by the demo's stand-in, showing that number.

#include "ProgramHarness.h"
#include "DemoSession.h"
#include "app/Program.h"
#include "app/TfrmListeMain.h"
#include "basket/OrderPlacement.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "web/WebView.h"

#include <QSignalSpy>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// Asks the system for a free local port by listening on port 0. The probe closes when the function
// returns, so the port is left unused for the payment address below.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// toPlainText answers through a callback run by the event loop, so this waits up to 10 s for it.
// On timeout the expectation fails and the empty text is returned.
QString pageText(QWebEngineView *view)
{
    QString text;
    bool done = false;
    view->page()->toPlainText([&](const QString &t) {
        text = t;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    return text;
}

} // namespace

TEST(PosPayment, DealerPaysAnOrderByCardInTheEmbeddedBrowser)
{
    WebView::install();
    DemoSession session {{.ini = true, .passwordStore = true, .dataModule = true}};
    ASSERT_TRUE(session.start());
    const QString dealer = QString::fromLatin1(DemoData::Users::PosDealer);
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(freePort());
    {
        EmbeddedDb db(session.dbFile(), QStringLiteral("setup"));
        db.execute(QStringLiteral("UPDATE tb_ayarlar SET SANALPOS_WEB_ADRESYENI = :U, SANALPOS_EXTERNAL = 0,"
                                  " SANALPOS_ISACTIVE = 1, IS_SIPARISLIMIT = 0, IS_KARGOLIMIT = 0, IS_COKLUSUBE = 0"),
            {{QStringLiteral("U"), base}});
        db.execute(QStringLiteral("UPDATE tb_carisabit SET CARI_DURUMU = '', IS_KARGOLIMIT = 0 WHERE CARI_KOD = :C"),
            {{QStringLiteral("C"), dealer}});
        db.execute(QStringLiteral("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu,"
                                  " terminal_no, kayit_id, sp_onay) SELECT :C, STOK_KODU, 3, 'H', '', 1, :C, 1"
                                  " FROM TB_STOKSABIT ORDER BY STOK_KODU LIMIT 2"),
            {{QStringLiteral("C"), dealer}});
    }

    auto w = std::make_unique<TfrmListeMain>();
    Program &program = composeProgram(*w);
    std::unique_ptr<DialogDriver> driver;
    ASSERT_TRUE(ProgramHarness::login(*w, driver, QLatin1String(DemoData::Users::PosDealer), 1, QString()));
    // The dialog driver is only needed for the login.
    driver.reset();

    auto *browser = w->findChild<WebView *>(QStringLiteral("WebBrowserPos"));
    ASSERT_TRUE(browser) << "the POS page has no embedded browser";
    // The spy is made before the order is placed, so a load that finishes while the order runs is
    // not missed.
    QSignalSpy loaded(browser, &BrowserView::loadFinished);
    w->ShowPage(w->tabSepet);
    // The order is placed from the basket tab, and its outcome must be the payment path.
    ASSERT_EQ(program.placement().actHemenSiparisExecute(), OrderOutcome::Payment);

    EmbeddedDb look(session.dbFile(), QStringLiteral("look"));
    // The newest payment request for the dealer is the one this order just made, and its number
    // must appear on the page.
    const RecordSet req = look.open(QStringLiteral("SELECT ODEMENO FROM TB_ODEMEISTEK WHERE CARI_KOD = :C"
                                                   " ORDER BY ODEMENO DESC LIMIT 1"),
        {{QStringLiteral("C"), dealer}});
    ASSERT_EQ(req.recordCount(), 1);
    const QString no = QString::number(req.integer(0, 0));
    // A last prompt of kind "url" would mean the address went to the system's default browser
    // instead of the tab.
    EXPECT_TRUE(session.prompter->log.empty() || session.prompter->log.back().what != u"url")
        << "the default browser was opened";

    // The load may already have finished while the order ran; otherwise this waits up to 30 s.
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(30000));
    // The first argument of loadFinished tells whether the load succeeded.
    EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
    EXPECT_EQ(w->pgcWorkArea->currentWidget(), w->tabSanalPOS);
    const QString text = pageText(browser->view());
    EXPECT_TRUE(text.contains(QStringLiteral("Ödeme isteği no: ") + no)) << text.toStdString();

    // The window is destroyed before the session it was built on is stopped.
    w.reset();
    session.stop();
}
