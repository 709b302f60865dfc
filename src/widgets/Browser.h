#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

// The program's embedded browser as pages use it. The web engine lives in its
// own library (src/web), installed by the program's main(); without it (tests
// that do not need it) a plain stand-in shows the address and offers to open
// it in the system browser.
class BrowserView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void navigate(const QUrl &url) = 0;
    virtual void reload() = 0;
    virtual QUrl url() const = 0;
    // True for the web engine, false for the stand-in.
    virtual bool embedded() const = 0;

signals:
    // A page finished loading (ok false: the browser shows its error page).
    void loadFinished(bool ok);
};

struct BrowserEngine
{
    std::function<BrowserView *(QWidget *parent)> create;
    // Asks the running engine to clear its cache; false when the engine has
    // not started (its folder is then emptied without it).
    std::function<bool()> clearCache;
};

// Installs the engine every later createBrowser() uses.
void installBrowserEngine(BrowserEngine engine);
bool browserEngineInstalled();
BrowserView *createBrowser(QWidget *parent);

// The folder of the browser's cache and stored data: the one set, else, with
// an engine installed, "webcache" in the user's cache folder; empty: none.
QString browserCacheFolder();
void setBrowserCacheFolder(const QString &folder);
// The web-cache step after login: empties the browser's folder on a thread of
// its own, or asks the running engine to clear its cache.
void clearBrowserCache();
// Waits until an emptying started by clearBrowserCache() has ended; the
// engine starts on the folder only after it.
void waitForBrowserCache();
