/*
 * A dialog that drives an update in two background steps. It first fetches an offer when none was
 * passed in, then installs that offer when the user clicks. runWorker runs one std::thread at a
 * time and posts its outcome back to the GUI thread. There m_busy is cleared and a completion
 * function shows the result through finish. The worker code reads m_cancel, which is set by İptal,
 * Esc, the close box or destruction. m_outcome records how the dialog ended.
 */
#include "update/TfrmGuncelleme.h"

#include "core/ErrorLogFile.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

namespace {

QString sizeText(qint64 bytes)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).formattedDataSize(bytes);
}

void logUpdate(const QString &text)
{
    appendErrorLog(
        errorLogLine(QDateTime::currentDateTime(), QStringLiteral("TfrmGuncelleme"), QStringLiteral("Update"), text));
}

} // namespace

TfrmGuncelleme::TfrmGuncelleme(UpdateSettings settings, std::optional<UpdateOffer> offer, QWidget *parent)
    : QDialog(parent)
    , m_settings(std::move(settings))
    , m_offer(std::move(offer))
{
    setObjectName(QStringLiteral("frmGuncelleme"));
    setWindowTitle(QStringLiteral("Program Güncelleme"));
    resize(520, 380);
    auto *layout = new QVBoxLayout(this);
    lblSurum = new QLabel(this);
    lblSurum->setObjectName(QStringLiteral("lblSurum"));
    lblSurum->setTextFormat(Qt::PlainText);
    lblSurum->setWordWrap(true);
    layout->addWidget(lblSurum);
    lstDosyalar = new QListWidget(this);
    lstDosyalar->setObjectName(QStringLiteral("lstDosyalar"));
    layout->addWidget(lstDosyalar, 1);
    pbIndirme = new QProgressBar(this);
    pbIndirme->setObjectName(QStringLiteral("pbIndirme"));
    pbIndirme->setRange(0, 1000);
    pbIndirme->setValue(0);
    layout->addWidget(pbIndirme);
    lblDurum = new QLabel(this);
    lblDurum->setObjectName(QStringLiteral("lblDurum"));
    lblDurum->setTextFormat(Qt::PlainText);
    lblDurum->setWordWrap(true);
    layout->addWidget(lblDurum);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnGuncelle = new QPushButton(QStringLiteral("Güncelle"), this);
    btnGuncelle->setObjectName(QStringLiteral("btnGuncelle"));
    btnGuncelle->setEnabled(false);
    btnIptal = new QPushButton(QStringLiteral("İptal"), this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    buttons->addWidget(btnGuncelle);
    buttons->addWidget(btnIptal);
    layout->addLayout(buttons);
    connect(btnGuncelle, &QPushButton::clicked, this, [this] { btnGuncelleClick(); });
    connect(btnIptal, &QPushButton::clicked, this, [this] { btnIptalClick(); });
    lblSurum->setText(QStringLiteral("Kurulu sürüm: ") + m_settings.installedVersion);
}

TfrmGuncelleme::~TfrmGuncelleme()
{
    // The flag is raised before joining so a running worker is asked to stop; the join itself
    // waits until the worker's function returns.
    m_cancel = true;
    joinWorker();
}

QString TfrmGuncelleme::statusText() const
{
    return lblDurum->text();
}

void TfrmGuncelleme::joinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

void TfrmGuncelleme::runWorker(std::function<void()> work, std::function<void(std::exception_ptr)> done)
{
    // A worker that already posted its result may still be finishing its thread function, so it is
    // joined before m_worker is replaced; assigning to a joinable std::thread would terminate the
    // program.
    joinWorker();
    m_busy = true;
    m_worker = std::thread([this, work = std::move(work), done = std::move(done)] {
        // An exception escaping a std::thread ends the program, so every exception from work is
        // caught and passed to done as an exception_ptr.
        std::exception_ptr error;
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        // The queued call runs done on the thread that owns this dialog, the GUI thread. Joining
        // there waits only for the thread function to return.
        QMetaObject::invokeMethod(
            this,
            [this, done, error] {
                joinWorker();
                m_busy = false;
                done(error);
            },
            Qt::QueuedConnection);
    });
}

void TfrmGuncelleme::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent fires again when a hidden dialog is shown again; m_started makes the fetch or the
    // offer display happen only once.
    if (m_started)
        return;
    m_started = true;
    if (m_offer)
        showOffer();
    else
        fetch();
}

void TfrmGuncelleme::fetch()
{
    lblDurum->setText(QStringLiteral("Güncelleme sunucusuna bağlanılıyor..."));
    // The worker fills this shared slot, and the completion lambda reads it on the GUI thread
    // after the worker is done.
    auto offer = std::make_shared<UpdateOffer>();
    runWorker([this, offer] { *offer = FetchUpdateOffer(m_settings, m_cancel); },
        [this, offer](std::exception_ptr error) {
            if (!error) {
                m_offer = *offer;
                showOffer();
                return;
            }
            try {
                std::rethrow_exception(error);
            } catch (const UpdateCancelled &e) {
                finish(Outcome::Cancelled, e.message());
            } catch (const std::exception &e) {
                finish(Outcome::Failed, exceptionMessage(e));
            }
        });
}

void TfrmGuncelleme::showOffer()
{
    const UpdateManifest &m = m_offer->manifest;
    lblSurum->setText(QStringLiteral("Kurulu sürüm: %1\nYeni sürüm: %2\nKurulacak dosyalar: %3 (%4)")
                          .arg(m_settings.installedVersion, m.version)
                          .arg(m.files.size())
                          .arg(sizeText(m.totalSize())));
    lstDosyalar->clear();
    for (const UpdateFile &f : m.files)
        lstDosyalar->addItem(f.path + QStringLiteral("  —  ") + sizeText(f.size));
    // A non-empty reason means the offered version is not newer. An equal version counts as up to
    // date, an older one as a failure.
    const QString refused = NotNewerReason(m.version, m_settings.installedVersion);
    if (!refused.isEmpty()) {
        const bool same = CompareVersions(m.version, m_settings.installedVersion) == 0;
        finish(same ? Outcome::UpToDate : Outcome::Failed, refused);
        return;
    }
    lblDurum->setText(QStringLiteral("İmza doğrulandı. Güncellemeyi başlatmak için \"Güncelle\" düğmesine basınız."));
    btnGuncelle->setEnabled(true);
    btnGuncelle->setDefault(true);
    btnGuncelle->setFocus();
}

void TfrmGuncelleme::btnGuncelleClick()
{
    // Ignores a click while a worker runs and a click before any offer exists.
    if (m_busy || !m_offer)
        return;
    btnGuncelle->setEnabled(false);
    lblDurum->setText(QStringLiteral("İndiriliyor..."));
    // The worker gets its own copy of the offer, so it never reads m_offer, which belongs to the
    // GUI thread.
    const UpdateOffer offer = *m_offer;
    const UpdateProgress progress = [this](qint64 done, qint64 total, const QString &file) {
        QMetaObject::invokeMethod(
            this,
            [this, done, total, file] {
                // Progress arriving after the completion has cleared m_busy is dropped, so it
                // cannot overwrite the final text.
                if (!m_busy)
                    return;
                // The bar counts per mille: 3 MiB of 12 MiB gives 3145728 * 1000 / 12582912 = 250.
                // A total of 0 shows a full bar.
                pbIndirme->setValue(total > 0 ? int(done * 1000 / total) : 1000);
                lblDurum->setText(QStringLiteral("İndiriliyor: %1 (%2 / %3)").arg(file, sizeText(done), sizeText(total)));
            },
            Qt::QueuedConnection);
    };
    runWorker(
        [this, offer, progress] { InstallUpdate(m_settings, offer, progress, m_cancel); },
        [this, offer](std::exception_ptr error) {
            if (!error) {
                pbIndirme->setValue(1000);
                finish(Outcome::Installed,
                    QStringLiteral("Sürüm %1 kuruldu: %2 dosya indirildi, imza ve SHA-256 özetleri doğrulandı. "
                                   "Program kapanacak; yeniden başlatınca yeni sürüm çalışır.")
                        .arg(offer.manifest.version)
                        .arg(offer.manifest.files.size()));
                return;
            }
            try {
                std::rethrow_exception(error);
            } catch (const UpdateCancelled &) {
                finish(Outcome::Cancelled, QStringLiteral("Güncelleme iptal edildi; kurulu program değişmedi."));
            } catch (const std::exception &e) {
                finish(Outcome::Failed, exceptionMessage(e) + QStringLiteral(" Kurulu program değişmedi."));
            }
        });
}

void TfrmGuncelleme::finish(Outcome outcome, const QString &text)
{
    m_outcome = outcome;
    lblDurum->setText(text);
    // Only cancellations and failures go to the error log.
    if (outcome != Outcome::Installed && outcome != Outcome::UpToDate)
        logUpdate(text);
    btnGuncelle->setEnabled(false);
    btnIptal->setText(QStringLiteral("Kapat"));
}

void TfrmGuncelleme::btnIptalClick()
{
    // While a worker runs, İptal only raises the flag. The dialog stays open until the worker's
    // completion calls finish.
    if (m_busy) {
        m_cancel = true;
        lblDurum->setText(QStringLiteral("İptal ediliyor..."));
        return;
    }
    // Closing with no result counts as cancelled; an earlier result is kept.
    if (m_outcome == Outcome::None)
        m_outcome = Outcome::Cancelled;
    // Calls the base reject so the overridden reject is not entered again.
    QDialog::reject();
}

void TfrmGuncelleme::reject()
{
    // Esc and the close box cancel like "İptal"; the window closes once the
    // download has stopped.
    if (m_busy) {
        btnIptalClick();
        return;
    }
    btnIptalClick();
}
