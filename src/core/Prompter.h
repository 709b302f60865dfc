#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

// Every point where the program waits for a person or the outside world goes
// through the installed Prompter. The widgets layer installs the real one; tests
// install a recording one that answers from a script.
enum class MessageKind { Success = 0, Attention = 1, Warning = 2 };

class Prompter
{
public:
    virtual ~Prompter() = default;

    virtual void showMessage(const QString &text, MessageKind kind) = 0;
    virtual bool askConfirmation(const QString &text) = 0;
    // Plain system message box ("Ini dosyadan okunamadı" / "Hata").
    virtual void systemError(const QString &text, const QString &caption) = 0;
    // Text entry; returns false when cancelled.
    virtual bool askText(const QString &caption, const QString &label, QString &value, bool password) = 0;
    // File choice; empty when cancelled.
    virtual QString chooseSaveFile(const QString &caption, const QString &suggestedName, const QString &filter) = 0;
    virtual QString chooseOpenFile(const QString &caption, const QString &filter) = 0;
    // Opens the address in the default browser; false (the user told) when none could.
    virtual bool openUrl(const QUrl &url) = 0;
    virtual void playSound(const QByteArray &wave) = 0;
    virtual void desktopAlert(const QString &caption, const QString &text) = 0;
};

// The installed prompter (never null: a silent default answers "no").
Prompter &prompter();
// Installs p and returns the previous one (ownership moves in and out).
std::unique_ptr<Prompter> installPrompter(std::unique_ptr<Prompter> p);

// The program's message window.
void ShowMessageDialog(const QString &text, MessageKind kind);
// The program's yes/no window: true only for "Evet".
bool AskConfirmation(const QString &text);
// The desktop alert of a watched event: the header "Uyari (<count text>)"
// over the message.
void PopupMessage(const QString &message, const QString &countText);
