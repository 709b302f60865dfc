#pragma once

#include "core/Prompter.h"

#include <QStringList>
#include <deque>
#include <functional>

// Records every message and question; answers questions from a script
// (default: no). Installed for the lifetime of the object.
class TestPrompter final : public Prompter
{
public:
    struct Entry
    {
        QString what; // "message", "confirm", "system", "text", "save", "open", "url", "sound", "alert"
        QString text;
        int kind = -1;
    };

    TestPrompter();
    ~TestPrompter() override;

    std::vector<Entry> log;
    std::deque<bool> confirmAnswers; // consumed by askConfirmation
    std::deque<QString> textAnswers; // consumed by askText (empty deque: cancel)
    std::deque<QString> fileAnswers; // consumed by the file choices
    bool browserOpens = true; // false: openUrl fails as with no browser (and says so)
    // Called while a message/question is "shown" (e.g. to inspect state).
    std::function<void(const Entry &)> onPrompt;

    QStringList messages() const; // texts of showMessage calls
    QStringList questions() const; // texts of askConfirmation calls
    QString lastMessage() const;
    void clear() { log.clear(); }

    void showMessage(const QString &text, MessageKind kind) override;
    bool askConfirmation(const QString &text) override;
    void systemError(const QString &text, const QString &caption) override;
    bool askText(const QString &caption, const QString &label, QString &value, bool password) override;
    QString chooseSaveFile(const QString &caption, const QString &suggestedName, const QString &filter) override;
    QString chooseOpenFile(const QString &caption, const QString &filter) override;
    bool openUrl(const QUrl &url) override;
    void playSound(const QByteArray &wave) override;
    void desktopAlert(const QString &caption, const QString &text) override;

private:
    std::unique_ptr<Prompter> m_previous;
    void record(const QString &what, const QString &text, int kind = -1);
};
