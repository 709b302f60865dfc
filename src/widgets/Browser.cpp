/*
 * Creates browser views through an engine kept in one function-local static, and falls back to a
 * LinkBrowser when no create function is installed. It also manages the browser's cache folder.
 * clearBrowserCache lets the engine clear its own cache, or else empties the folder through
 * std::async, and keeps that task's future in a second static. waitForBrowserCache blocks on that
 * future, and setBrowserCacheFolder calls it first so the folder cannot change while an emptying
 * runs.
 */
#include "widgets/Browser.h"

#include "core/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <future>

namespace {

BrowserEngine &engine()
{
    // A function-local static is built on first call, so installBrowserEngine, createBrowser and
    // the cache functions all share one engine whatever the order of static initialisation.
    static BrowserEngine e;
    return e;
}

// Without the web engine: the address, opened in the system browser on a click.
class LinkBrowser final : public BrowserView
{
public:
    explicit LinkBrowser(QWidget *parent) : BrowserView(parent)
    {
        setObjectName(QStringLiteral("LinkBrowser"));
        m_label = new QLabel(this);
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setWordWrap(true);
        m_label->setTextFormat(Qt::RichText);
        // The anchor's href is only a placeholder; a click opens the stored m_url, not the link
        // target.
        connect(m_label, &QLabel::linkActivated, this, [this](const QString &) { prompter().openUrl(m_url); });
        auto *l = new QVBoxLayout(this);
        l->addWidget(m_label);
    }
    void navigate(const QUrl &url) override
    {
        m_url = url;
        // The address is HTML-escaped because the label renders rich text.
        m_label->setText(QStringLiteral("Sayfa tarayıcınızda açılır.<br><a href=\"#\">%1</a>")
                             .arg(url.toDisplayString().toHtmlEscaped()));
        // Emitted at once with true because nothing loads here, so code waiting for loadFinished
        // goes on as it would with the web engine.
        emit loadFinished(true);
    }
    void reload() override { navigate(m_url); }
    QUrl url() const override { return m_url; }
    bool embedded() const override { return false; }

private:
    QLabel *m_label = nullptr;
    QUrl m_url;
};

} // namespace

void installBrowserEngine(BrowserEngine e)
{
    engine() = std::move(e);
}

bool browserEngineInstalled()
{
    return bool(engine().create);
}

BrowserView *createBrowser(QWidget *parent)
{
    if (engine().create)
        return engine().create(parent);
    return new LinkBrowser(parent);
}

namespace {

QString &cacheFolderSetting()
{
    static QString folder;
    return folder;
}

std::future<void> &cacheClearing()
{
    static std::future<void> clearing;
    return clearing;
}

// Removes what the folder holds (links are removed, never followed); only a
// folder named "webcache", so a wrong setting cannot empty another one.
void emptyCacheFolder(const QString &folder)
{
    const QFileInfo info(folder);
    // Any failed check returns without touching the disk: a relative path, a last component other
    // than "webcache", something that is not a folder, or a symbolic link.
    if (!info.isAbsolute() || info.fileName() != u"webcache" || !info.isDir() || info.isSymLink())
        return;
    const QDir dir(folder);
    for (const QFileInfo &entry :
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // A symbolic link to a folder falls through to QFile::remove, which removes the link
        // itself.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

} // namespace

QString browserCacheFolder()
{
    if (!cacheFolderSetting().isEmpty())
        return cacheFolderSetting();
    if (!engine().create)
        return {};
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/webcache");
}

void setBrowserCacheFolder(const QString &folder)
{
    waitForBrowserCache();
    cacheFolderSetting() = folder;
}

void clearBrowserCache()
{
    // A clearCache that returns true ends the step; a missing one or a false result falls through
    // to emptying the folder.
    if (engine().clearCache && engine().clearCache())
        return;
    const QString folder = browserCacheFolder();
    if (folder.isEmpty())
        return;
    // The earlier emptying must finish before its future is replaced, so two tasks never work on
    // the folder at once.
    waitForBrowserCache();
    cacheClearing() = std::async(std::launch::async, [folder] { emptyCacheFolder(folder); });
}

void waitForBrowserCache()
{
    // get() leaves the future invalid, so a second call returns at once.
    if (cacheClearing().valid())
        cacheClearing().get();
}
