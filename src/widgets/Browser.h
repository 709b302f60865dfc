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
    // Clears the web cache (the web-cache step after login).
    std::function<void()> clearCache;
};

// Installs the engine every later createBrowser() uses.
void installBrowserEngine(BrowserEngine engine);
bool browserEngineInstalled();
BrowserView *createBrowser(QWidget *parent);
void clearBrowserCache();
