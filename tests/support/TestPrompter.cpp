/*
 * Logs every prompt through record(), which also hands the new entry to onPrompt, and answers each
 * question by taking the front of its scripted deque. When a deque is empty the answer is no,
 * cancel or an empty file name. The constructor makes this object the current prompter and keeps
 * the one it replaced; the destructor puts that one back. messages() and questions() filter the
 * log by its kind tag.
 */
#include "TestPrompter.h"

TestPrompter::TestPrompter()
{
    // installPrompter takes ownership; keep a non-owning handle by swapping back in the destructor.
    m_previous = installPrompter(std::unique_ptr<Prompter>(this));
}

TestPrompter::~TestPrompter()
{
    // The handle returned is whatever is installed now, normally this object, so it is released
    // rather than deleted a second time.
    auto self = installPrompter(std::move(m_previous));
    (void)self.release(); // this object is being destroyed by its owner
}

void TestPrompter::record(const QString &what, const QString &text, int kind)
{
    log.push_back({what, text, kind});
    // The entry is appended before the callback runs, so onPrompt sees a log that already holds
    // the prompt being shown.
    if (onPrompt)
        onPrompt(log.back());
}

QStringList TestPrompter::messages() const
{
    QStringList r;
    for (const auto &e : log)
        if (e.what == QLatin1String("message"))
            r << e.text;
    return r;
}

QStringList TestPrompter::questions() const
{
    QStringList r;
    for (const auto &e : log)
        if (e.what == QLatin1String("confirm"))
            r << e.text;
    return r;
}

QString TestPrompter::lastMessage() const
{
    const auto m = messages();
    return m.isEmpty() ? QString() : m.last();
}

void TestPrompter::showMessage(const QString &text, MessageKind kind)
{
    record(QStringLiteral("message"), text, int(kind));
}

// Each call uses up one answer: with confirmAnswers {true}, the first call returns true and the
// second returns false.
bool TestPrompter::askConfirmation(const QString &text)
{
    record(QStringLiteral("confirm"), text);
    if (confirmAnswers.empty())
        return false;
    const bool a = confirmAnswers.front();
    confirmAnswers.pop_front();
    return a;
}

void TestPrompter::systemError(const QString &text, const QString &)
{
    record(QStringLiteral("system"), text);
}

// On cancel, value is left as the caller passed it.
bool TestPrompter::askText(const QString &caption, const QString &, QString &value, bool)
{
    record(QStringLiteral("text"), caption);
    if (textAnswers.empty())
        return false;
    value = textAnswers.front();
    textAnswers.pop_front();
    return true;
}

// Save and open choices draw from the same fileAnswers queue, so queued names are used in call
// order across both.
QString TestPrompter::chooseSaveFile(const QString &caption, const QString &, const QString &)
{
    record(QStringLiteral("save"), caption);
    if (fileAnswers.empty())
        return {};
    QString f = fileAnswers.front();
    fileAnswers.pop_front();
    return f;
}

QString TestPrompter::chooseOpenFile(const QString &caption, const QString &)
{
    record(QStringLiteral("open"), caption);
    if (fileAnswers.empty())
        return {};
    QString f = fileAnswers.front();
    fileAnswers.pop_front();
    return f;
}

// When browserOpens is false, a "url" entry and then an Attention message entry are logged, so
// messages() reports the failure.
bool TestPrompter::openUrl(const QUrl &url)
{
    record(QStringLiteral("url"), url.toString());
    if (!browserOpens)
        record(QStringLiteral("message"), QStringLiteral("Sayfa açılamadı : ") + url.toString(), int(MessageKind::Attention));
    return browserOpens;
}
void TestPrompter::playSound(const QByteArray &)
{
    record(QStringLiteral("sound"), QString());
}
void TestPrompter::desktopAlert(const QString &caption, const QString &text)
{
    record(QStringLiteral("alert"), caption + QLatin1Char('\n') + text);
}
