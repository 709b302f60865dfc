/*
 * Implements Prompter with Qt widgets. Messages and confirmations go to the execute functions of
 * TfrmUyari and TfrmSorgu. Errors, text input and file choice build standard Qt dialogs on
 * dialogHost and run them through runModal. Addresses pass AddressPolicy before QDesktopServices
 * opens them. Sounds are written to a temporary file that a reused QSoundEffect plays. Desktop
 * alerts are DesktopAlert popups whose clicks are re-emitted as desktopAlertClicked.
 */
#include "widgets/WidgetPrompter.h"

#include "widgets/DesktopAlert.h"
#include "widgets/ModalDialogs.h"
#include "widgets/TfrmSorgu.h"
#include "widgets/TfrmUyari.h"
#include "core/AddressPolicy.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QTemporaryFile>

WidgetPrompter::WidgetPrompter(QObject *parent) : QObject(parent)
{}

WidgetPrompter::~WidgetPrompter() = default;

void WidgetPrompter::showMessage(const QString &text, MessageKind kind)
{
    TfrmUyari::execute(text, int(kind));
}

bool WidgetPrompter::askConfirmation(const QString &text)
{
    return TfrmSorgu::execute(text);
}

void WidgetPrompter::systemError(const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, dialogHost());
    runModal(box);
}

bool WidgetPrompter::askText(const QString &caption, const QString &label, QString &value, bool password)
{
    QInputDialog dlg(dialogHost());
    dlg.setWindowTitle(caption);
    dlg.setLabelText(label);
    dlg.setTextValue(value);
    dlg.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dlg.setOkButtonText(QStringLiteral("Tamam"));
    dlg.setCancelButtonText(QStringLiteral("İptal"));
    // On cancel, value keeps what the caller passed in.
    if (runModal(dlg) != QDialog::Accepted)
        return false;
    // value is both the starting text and the result.
    value = dlg.textValue();
    return true;
}

QString WidgetPrompter::chooseSaveFile(const QString &caption, const QString &suggestedName, const QString &filter)
{
    QString start = suggestedName;
    // A relative name is placed in the Documents folder, for example "rapor.pdf" becomes
    // Documents/rapor.pdf; an absolute path is used as given.
    if (QDir::isRelativePath(start))
        start = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(start);
    QFileDialog dlg(dialogHost(), caption, start, filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // An empty selection or a cancel both give an empty string.
    return runModal(dlg) == QDialog::Accepted ? dlg.selectedFiles().value(0) : QString();
}

QString WidgetPrompter::chooseOpenFile(const QString &caption, const QString &filter)
{
    QFileDialog dlg(dialogHost(), caption, QString(), filter);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    return runModal(dlg) == QDialog::Accepted ? dlg.selectedFiles().value(0) : QString();
}

bool WidgetPrompter::openUrl(const QUrl &url)
{
    // An empty address is refused without a message.
    if (url.isEmpty())
        return false;
    if (!AddressPolicy::allowed(url)) {
        // The password is removed before the address goes to the log.
        qWarning("refused address: %s", qPrintable(url.toDisplayString(QUrl::RemovePassword)));
        showMessage(AddressPolicy::refusal(url), MessageKind::Attention);
        return false;
    }
    if (QDesktopServices::openUrl(url))
        return true;
    // The desktop could not open the address: the user gets a message with the full address and
    // false is returned.
    showMessage(QStringLiteral("Sayfa açılamadı : ") + url.toString(), MessageKind::Attention);
    return false;
}

void WidgetPrompter::playSound(const QByteArray &wave)
{
    // An empty wave does nothing, and any sound already playing goes on.
    if (wave.isEmpty())
        return;
    // QSoundEffect plays from a file: keep the wave in a temporary file for as
    // long as it may be playing (until the next sound or the end of the run).
    if (m_sound)
        m_sound->stop();
    // QTemporaryFile replaces XXXXXX with unique characters and keeps the .wav ending.
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/bayisiparis-XXXXXX.wav"));
    // On a failed open or short write, m_soundFile is left unchanged and nothing plays; the
    // previous sound has already been stopped.
    if (!file->open() || file->write(wave) != wave.size())
        return;
    // Flushing makes the whole wave readable from the file before QSoundEffect loads it.
    file->flush();
    if (!m_sound)
        m_sound = new QSoundEffect(this);
    // The new source is set before m_soundFile is replaced, so the old file is deleted only after
    // the player has switched away from it.
    m_sound->setSource(QUrl::fromLocalFile(file->fileName()));
    m_soundFile = std::move(file);
    if (m_sound->status() == QSoundEffect::Ready) {
        m_sound->play();
    } else {
        auto *effect = m_sound;
        // The connection is kept in a shared_ptr captured by the lambda, so the lambda can
        // disconnect itself.
        auto conn = std::make_shared<QMetaObject::Connection>();
        *conn = connect(effect, &QSoundEffect::statusChanged, this, [effect, conn] {
            if (effect->status() == QSoundEffect::Ready)
                effect->play();
            // Once loading ends, either Ready (already played) or an error (not played), the
            // handler disconnects so later status changes do not play the sound again.
            if (effect->status() != QSoundEffect::Loading)
                QObject::disconnect(*conn);
        });
    }
}

void WidgetPrompter::desktopAlert(const QString &caption, const QString &text)
{
    // Created without a parent. m_lastAlert is a QPointer and turns null once the alert is
    // destroyed.
    auto *alert = new DesktopAlert(caption, text);
    // Caption and text are captured by value for the re-emitted signal.
    connect(alert, &DesktopAlert::clicked, this, [this, caption, text] { emit desktopAlertClicked(caption, text); });
    m_lastAlert = alert;
    alert->popup();
}
