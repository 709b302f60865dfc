/*
 * Holds one process-wide Prompter in a function-local static. It starts as a silent implementation
 * that writes any text it gets to the warning log and declines every question, choice or action.
 * installPrompter swaps in another implementation, and the free functions forward to whichever one
 * is installed.
 */
#include "core/Prompter.h"

#include <QDebug>

namespace {

class SilentPrompter final : public Prompter
{
public:
    void showMessage(const QString &text, MessageKind) override { qWarning().noquote() << text; }
    bool askConfirmation(const QString &text) override
    {
        qWarning().noquote() << text;
        return false;
    }
    void systemError(const QString &text, const QString &) override { qWarning().noquote() << text; }
    bool askText(const QString &, const QString &, QString &, bool) override { return false; }
    QString chooseSaveFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseOpenFile(const QString &, const QString &) override { return {}; }
    bool openUrl(const QUrl &) override { return false; }
    void playSound(const QByteArray &) override {}
    void desktopAlert(const QString &, const QString &) override {}
};

// The slot holds a SilentPrompter from first use, and installPrompter replaces a null argument
// with a new one, so the slot is never empty and prompter() can dereference it.
std::unique_ptr<Prompter> &slot()
{
    static std::unique_ptr<Prompter> p = std::make_unique<SilentPrompter>();
    return p;
}

} // namespace

Prompter &prompter()
{
    return *slot();
}

std::unique_ptr<Prompter> installPrompter(std::unique_ptr<Prompter> p)
{
    if (!p)
        p = std::make_unique<SilentPrompter>();
    // After the swap, p owns the previous prompter and is handed to the caller, and dropping it
    // destroys that prompter. References taken earlier from prompter() still refer to it.
    std::swap(slot(), p);
    return p;
}

void ShowMessageDialog(const QString &text, MessageKind kind)
{
    prompter().showMessage(text, kind);
}

bool AskConfirmation(const QString &text)
{
    return prompter().askConfirmation(text);
}

void PopupMessage(const QString &message, const QString &countText)
{
    // A countText of "3" gives the header "Uyari (3)".
    prompter().desktopAlert(QStringLiteral("%1 (%2)").arg(QStringLiteral("Uyari"), countText), message);
}
