#pragma once

#include "widgets/Browser.h"

class QWebEngineView;

// The shared embedded browser: catalogue pages, the parts catalogue and the
// payment pages.
class WebView final : public BrowserView
{
    Q_OBJECT
public:
    explicit WebView(QWidget *parent = nullptr);
    void navigate(const QUrl &url) override;
    void reload() override;
    QUrl url() const override;
    bool embedded() const override { return true; }
    QWebEngineView *view() const { return m_view; }

    // Before the application object exists: the engine's process settings.
    static void prepareProcess();
    // After it exists: makes createBrowser() give web views.
    static void install();
    // True once a page has been asked for in this run.
    static bool engineStarted();

private:
    QWebEngineView *m_view = nullptr;
    bool m_ownPage = false; // the view shows a page of the program's profile
};
