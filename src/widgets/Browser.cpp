#include "widgets/Browser.h"

#include "core/Prompter.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

BrowserEngine &engine()
{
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
        connect(m_label, &QLabel::linkActivated, this, [this](const QString &) { prompter().openUrl(m_url); });
        auto *l = new QVBoxLayout(this);
        l->addWidget(m_label);
    }
    void navigate(const QUrl &url) override
    {
        m_url = url;
        m_label->setText(QStringLiteral("Sayfa tarayıcınızda açılır.<br><a href=\"#\">%1</a>")
                             .arg(url.toDisplayString().toHtmlEscaped()));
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

void clearBrowserCache()
{
    if (engine().clearCache)
        engine().clearCache();
}
