// The shared browser widget starts offscreen (as root too: see
// WebView::prepareProcess) and loads the catalogue pages the program ships;
// an address that cannot be loaded ends in the browser's own error page.

#include "TestPrompter.h"
#include "web/WebView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// Before the shared main() makes the application object.
[[maybe_unused]] const bool kPrepared = (WebView::prepareProcess(), true);

bool loadAndWait(WebView &view, const QUrl &url, bool *ok)
{
    QSignalSpy spy(&view, &BrowserView::loadFinished);
    view.navigate(url);
    if (!spy.wait(30000))
        return false;
    *ok = spy.takeFirst().at(0).toBool();
    return true;
}

QString title(WebView &view)
{
    return view.view()->title();
}

} // namespace

TEST(WebView, LoadsAShippedCataloguePageAndSurvivesABadAddress)
{
    WebView::install();
    ASSERT_TRUE(browserEngineInstalled());
    std::unique_ptr<BrowserView> created(createBrowser(nullptr));
    auto *view = qobject_cast<WebView *>(created.get());
    ASSERT_TRUE(view);
    view->resize(800, 600);
    view->show();

    // The web-cache step after login empties what an earlier run left in the
    // browser's folder without starting the engine; once a page has loaded
    // the engine clears its cache, and the view goes on working.
    static QTemporaryDir home; // outlives the engine, which writes there until the program ends
    const QString folder = home.filePath(QStringLiteral("webcache"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/onbellek")));
    QFile stale(folder + QStringLiteral("/onbellek/eski"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    setBrowserCacheFolder(folder);
    // (an earlier test of this program may have started the engine already)
    const bool running = WebView::engineStarted();
    clearBrowserCache();
    waitForBrowserCache();
    EXPECT_EQ(WebView::engineStarted(), running) << "clearing started the engine";
    if (!running)
        EXPECT_FALSE(QFile::exists(stale.fileName()));
    bool ok = false;
    ASSERT_TRUE(loadAndWait(*view, QUrl(QStringLiteral("qrc:/katalog/fren.html")), &ok));
    EXPECT_TRUE(WebView::engineStarted());
    clearBrowserCache();
    EXPECT_TRUE(ok);
    EXPECT_EQ(title(*view), QStringLiteral("Fren Grubu Kataloğu"));

    // Nothing listens there (a port just let go; not one the engine refuses
    // outright, whose refusal it does not always report): the load fails,
    // the widget stays usable.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    {
        // the engine does not always report a refused load when the machine
        // is busy; when it does, the load failed
        QSignalSpy spy(view, &BrowserView::loadFinished);
        view->navigate(QUrl(QStringLiteral("http://127.0.0.1:%1/katalog").arg(closedPort)));
        if (spy.wait(10000))
            EXPECT_FALSE(spy.takeFirst().at(0).toBool());
    }
    // (a report of the refused load may still arrive first)
    view->navigate(QUrl(QStringLiteral("qrc:/katalog/filtre.html")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return title(*view) == u"Filtre Uygulama Listesi"; }, 30000))
        << title(*view).toStdString();
}

// Only web pages and the program's own pages open: a setting or a page that
// points at a local file or a script is refused with a message, and the page
// shown stays.
TEST(WebView, OpensOnlyWebAndOwnPages)
{
    WebView::install();
    TestPrompter prompter;
    std::unique_ptr<BrowserView> created(createBrowser(nullptr));
    auto *view = qobject_cast<WebView *>(created.get());
    ASSERT_TRUE(view);
    view->resize(800, 600);
    view->show();
    bool ok = false;
    ASSERT_TRUE(loadAndWait(*view, QUrl(QStringLiteral("qrc:/katalog/fren.html")), &ok));
    ASSERT_TRUE(ok);
    const QUrl shown = view->url();
    for (const char *address : {"file:///etc/passwd", "javascript:document.title='x'", "data:text/html,<b>x</b>"}) {
        SCOPED_TRACE(address);
        prompter.log.clear();
        view->navigate(QUrl(QString::fromLatin1(address)));
        QTest::qWait(200);
        EXPECT_EQ(view->url(), shown);
        ASSERT_FALSE(prompter.log.empty());
        EXPECT_TRUE(prompter.log.back().text.startsWith(u"Bu adres açılmaz")) << prompter.log.back().text.toStdString();
    }
    // a page cannot lead the browser to a local file either
    view->view()->page()->runJavaScript(QStringLiteral("location.href = 'file:///etc/passwd';"));
    QTest::qWait(500);
    EXPECT_EQ(view->url(), shown);
    EXPECT_EQ(title(*view), QStringLiteral("Fren Grubu Kataloğu"));
}
