#include "web/WebView.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cfenv>
#include <unistd.h>

namespace {

// Set once a page has been asked for: from then on the engine runs.
bool s_engineStarted = false;

void clearCache()
{
    // The default profile keeps its cache in memory only. Until a page has
    // loaded in this run the engine has not started and holds nothing:
    // starting it only to clear it would hold the window for most of a
    // second (its objects belong to the window thread). Once it runs, the
    // call is only a request that the engine carries out on its own threads.
    if (s_engineStarted)
        QWebEngineProfile::defaultProfile()->clearHttpCache();
}

} // namespace

WebView::WebView(QWidget *parent) : BrowserView(parent)
{
    setObjectName(QStringLiteral("WebView"));
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("WebEngineView"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_view);
    connect(m_view, &QWebEngineView::loadFinished, this, &BrowserView::loadFinished);
}

void WebView::navigate(const QUrl &url)
{
    // The engine must not see the caller's floating-point trap settings.
    std::fenv_t saved;
    std::feholdexcept(&saved);
    s_engineStarted = true;
    m_view->load(url);
    std::fesetenv(&saved);
}

void WebView::reload()
{
    m_view->reload();
}

bool WebView::engineStarted()
{
    return s_engineStarted;
}

QUrl WebView::url() const
{
    return m_view->url();
}

void WebView::prepareProcess()
{
    // Chromium refuses its sandbox as root (CI containers, the test runner);
    // only then it runs without one. Normal users keep the sandbox.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void WebView::install()
{
    Q_INIT_RESOURCE(web); // the demo catalogue pages (qrc:/katalog/...)
    installBrowserEngine(BrowserEngine {
        [](QWidget *parent) -> BrowserView * { return new WebView(parent); },
        clearCache,
    });
}
