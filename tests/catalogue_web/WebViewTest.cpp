// The shared browser widget starts offscreen (as root too: see
// WebView::prepareProcess) and loads the catalogue pages the program ships;
// an address that cannot be loaded ends in the browser's own error page.

#include "web/WebView.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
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

    // The web-cache step after login does not start the engine for nothing;
    // once a page has loaded it clears, and the view goes on working.
    clearBrowserCache();
    EXPECT_FALSE(WebView::engineStarted());
    bool ok = false;
    ASSERT_TRUE(loadAndWait(*view, QUrl(QStringLiteral("qrc:/katalog/fren.html")), &ok));
    EXPECT_TRUE(WebView::engineStarted());
    clearBrowserCache();
    EXPECT_TRUE(ok);
    EXPECT_EQ(title(*view), QStringLiteral("Fren Grubu Kataloğu"));

    // Nothing listens there: the load fails, the widget stays usable.
    ASSERT_TRUE(loadAndWait(*view, QUrl(QStringLiteral("http://127.0.0.1:9/katalog")), &ok));
    EXPECT_FALSE(ok);
    ASSERT_TRUE(loadAndWait(*view, QUrl(QStringLiteral("qrc:/katalog/filtre.html")), &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(title(*view), QStringLiteral("Filtre Uygulama Listesi"));
}
