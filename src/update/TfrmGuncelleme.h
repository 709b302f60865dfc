#pragma once

#include "update/Updater.h"

#include <QDialog>
#include <atomic>
#include <optional>
#include <thread>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// "Program Güncelleme": shows what the update will install (versions, files,
// sizes), downloads it with a progress bar into a staging folder, checks the
// signature, every size and every digest, and only then puts the files in
// place. "İptal" stops a download; a cancelled, failed or refused update
// leaves the installed program as it was, and the window says why.
class TfrmGuncelleme : public QDialog
{
    Q_OBJECT
public:
    enum class Outcome { None, UpToDate, Installed, Cancelled, Failed };

    // offer: a description fetched already (the login check); else the
    // window fetches it when shown.
    TfrmGuncelleme(UpdateSettings settings, std::optional<UpdateOffer> offer = std::nullopt, QWidget *parent = nullptr);
    ~TfrmGuncelleme() override;

    Outcome outcome() const { return m_outcome; }
    QString statusText() const;

    QLabel *lblSurum = nullptr;
    QListWidget *lstDosyalar = nullptr;
    QProgressBar *pbIndirme = nullptr;
    QLabel *lblDurum = nullptr;
    QPushButton *btnGuncelle = nullptr;
    QPushButton *btnIptal = nullptr;

    void btnGuncelleClick();
    void btnIptalClick();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void fetch();
    void showOffer();
    void finish(Outcome outcome, const QString &text);
    void runWorker(std::function<void()> work, std::function<void(std::exception_ptr)> done);
    void joinWorker();

    UpdateSettings m_settings;
    std::optional<UpdateOffer> m_offer;
    Outcome m_outcome = Outcome::None;
    std::thread m_worker;
    std::atomic_bool m_cancel {false};
    bool m_busy = false;
    bool m_started = false;
};
