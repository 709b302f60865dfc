#pragma once

#include "core/Prompter.h"

#include "widgets/DesktopAlert.h"
#include <QObject>
#include <QPointer>
#include <memory>

class QSoundEffect;
class QTemporaryFile;

// The real prompter: message windows, standard dialogs, the system browser,
// Qt Multimedia for sounds and our own desktop alert.
class WidgetPrompter : public QObject, public Prompter
{
    Q_OBJECT
public:
    explicit WidgetPrompter(QObject *parent = nullptr);
    ~WidgetPrompter() override;

    void showMessage(const QString &text, MessageKind kind) override;
    bool askConfirmation(const QString &text) override;
    void systemError(const QString &text, const QString &caption) override;
    bool askText(const QString &caption, const QString &label, QString &value, bool password) override;
    QString chooseSaveFile(const QString &caption, const QString &suggestedName, const QString &filter) override;
    QString chooseOpenFile(const QString &caption, const QString &filter) override;
    bool openUrl(const QUrl &url) override;
    void playSound(const QByteArray &wave) override;
    void desktopAlert(const QString &caption, const QString &text) override;

    // The alert shown last (while it is on screen).
    DesktopAlert *lastAlert() const { return m_lastAlert; }

signals:
    // A desktop alert was clicked.
    void desktopAlertClicked(const QString &caption, const QString &text);

private:
    std::unique_ptr<QTemporaryFile> m_soundFile;
    QSoundEffect *m_sound = nullptr;
    QPointer<DesktopAlert> m_lastAlert;
};
