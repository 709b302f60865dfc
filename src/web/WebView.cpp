#include "web/WebView.h"

#include "core/AddressPolicy.h"
#include "core/Prompter.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cfenv>
#include <unistd.h>

namespace {

// Set once a page has been asked for: from then on the engine runs.
bool s_engineStarted = false;

// The program's browser profile: its HTTP cache and stored data on disk in
// the browser's folder, which the start-up empties; no cookie outlives a run.
// Made with the first page: making it starts the engine.
QWebEngineProfile *profile()
{
    static QWebEngineProfile *p = [] {
        waitForBrowserCache();
        auto *made = new QWebEngineProfile(QStringLiteral("bayisiparis"), qApp);
        const QString folder = browserCacheFolder();
        if (!folder.isEmpty()) {
            made->setCachePath(folder + QStringLiteral("/onbellek"));
            made->setPersistentStoragePath(folder + QStringLiteral("/veri"));
        }
        made->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        made->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        return made;
    }();
    return p;
}

// A page that follows links only to addresses the program opens itself.
class GuardedPage final : public QWebEnginePage
{
public:
    GuardedPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent)
    {
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (AddressPolicy::allowed(url) || url.scheme() == u"about")
            return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
        qWarning("refused navigation: %s", qPrintable(url.toDisplayString(QUrl::RemovePassword)));
        return false;
    }
};

bool clearCache()
{
    // Before the engine runs its folder is emptied without starting it
    // (starting it holds the window for most of a second); once it runs, the
    // call is only a request that it carries out on its own threads.
    if (!s_engineStarted)
        return false;
    profile()->clearHttpCache();
    return true;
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
    if (!AddressPolicy::allowed(url)) {
        qWarning("refused address: %s", qPrintable(url.toDisplayString(QUrl::RemovePassword)));
        ShowMessageDialog(AddressPolicy::refusal(url), MessageKind::Attention);
        return;
    }
    // The engine must not see the caller's floating-point trap settings.
    std::fenv_t saved;
    std::feholdexcept(&saved);
    if (!m_ownPage) {
        m_ownPage = true;
        m_view->setPage(new GuardedPage(profile(), m_view));
    }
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
