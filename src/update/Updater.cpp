/*
 * Downloads and installs signed program updates over FTP. Settings come from the [Guncelleme]
 * section of the settings file over built-in values, with test overrides kept in one process-wide
 * static. FetchUpdateOffer fetches the description and its signature on one connection under one
 * deadline and checks the signature before parsing anything. InstallUpdate then refuses a version
 * that is not newer, clears leftover staging folders, and downloads every file into a staging
 * folder, checking each file's size and SHA-256. Only when all files pass, and no cancel has been
 * seen, are they moved into place, with rollback on failure. A scope guard removes the staging
 * folder on every exit path.
 */
#include "update/Updater.h"

#include "core/Ciphers.h"
#include "core/Settings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// The maker's update server and account (the password in own base64 form).
const QString kDefaultHost = QStringLiteral("guncelleme.dorvin.com.tr");
const QString kDefaultUser = QStringLiteral("bayiguncelle");
const QString kDefaultPassword = QStringLiteral("Qm8hLFdqM6YrV8EboUP=");

// Overrides set by SetUpdateTargetsForTests; an empty field means UpdateSettingsFromIni uses the
// real key, folder or version.
struct TestTargets
{
    QByteArray key;
    QString installDir;
    QString version;
};

// Function-local static, built on first use and shared by UpdateSettingsFromIni and
// SetUpdateTargetsForTests for the whole run.
TestTargets &testTargets()
{
    static TestTargets targets;
    return targets;
}

// Every update setting is read from the Guncelleme section of the settings file, with `fallback`
// passed on to ReadIni.
QString ini(const QString &key, const QString &fallback = {})
{
    return ReadIni(QString::fromUtf16(kAyarlarIni), QStringLiteral("Guncelleme"), key, fallback);
}

bool iniFlag(const QString &key)
{
    // Trimmed and lower-cased first, so " Evet " counts as set; any other text, including an empty
    // value, is false.
    const QString v = ini(key).trimmed().toLower();
    return v == u"1" || v == u"-1" || v == u"e" || v == u"evet" || v == u"true";
}

QByteArray fetchSmall(FtpClient &ftp, const QString &path, qint64 maxBytes, QDeadlineTimer deadline,
    const QString &missing)
{
    QByteArray all;
    try {
        // UpdateCancelled must be caught before UpdateError because it derives from it; otherwise
        // a cancel would be rewrapped as a plain error and lose its type.
        ftp.retrieve(path, maxBytes, [&all](const QByteArray &chunk) { all += chunk; }, deadline);
    } catch (const UpdateCancelled &) {
        throw;
    } catch (const UpdateError &e) {
        throw UpdateError(missing + QStringLiteral(" ") + e.message());
    }
    return all;
}

QString remotePath(const UpdateSettings &settings, const QString &name)
{
    // For example, folder "B01" and name "MOupdate.inf" give "B01/MOupdate.inf".
    return settings.folder + u'/' + name;
}

// Downloads every file of the offer into `staging` and checks its size and digest.
void stage(const UpdateSettings &settings, const UpdateOffer &offer, const QString &staging,
    const UpdateProgress &progress, const std::atomic_bool &cancel)
{
    if (!QDir().mkpath(staging))
        throw UpdateError(QStringLiteral("Güncelleme klasörü oluşturulamadı: ") + staging);
    FtpClient ftp(settings.ftp, &cancel);
    // Sum of all manifest sizes, so progress runs over the whole update rather than per file.
    const qint64 total = offer.manifest.totalSize();
    qint64 done = 0;
    for (const UpdateFile &f : offer.manifest.files) {
        const QString target = QDir(staging).filePath(f.path);
        // Manifest paths may contain subfolders, so the parent folder is created before the file
        // is opened.
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw UpdateError(QStringLiteral("Dosya yazılamadı: ") + target);
        // The digest is built as chunks arrive, so the written file is never read back.
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 size = 0;
        // Reported before the first chunk, so a file's name shows even when it is empty.
        if (progress)
            progress(done, total, f.path);
        ftp.retrieve(remotePath(settings, f.path), f.size, [&](const QByteArray &chunk) {
            size += chunk.size();
            hash.addData(chunk);
            if (out.write(chunk) != chunk.size())
                throw UpdateError(QStringLiteral("Dosya yazılamadı: ") + target);
            done += chunk.size();
            if (progress)
                progress(done, total, f.path);
        });
        out.close();
        // A file shorter than the manifest says is caught here, after the whole download.
        if (size != f.size)
            throw UpdateError(QStringLiteral("Dosyanın boyu tanımdakinden farklı: %1 (%2 / %3 bayt)")
                                  .arg(f.path)
                                  .arg(size)
                                  .arg(f.size));
        // toHex gives lower-case hex, the form the manifest stores, so a plain byte comparison
        // suffices.
        if (hash.result().toHex() != f.sha256)
            throw UpdateError(QStringLiteral("Dosyanın SHA-256 özeti tanımdakinden farklı: ") + f.path);
    }
}

// Puts the checked files in place: every target is first kept aside, and a
// failure puts every one back.
void installStaged(const QString &stagingDir, const UpdateManifest &manifest, const QString &installDir)
{
    const QDir staging(stagingDir);
    const QDir install(installDir);
    // While it is replaced, "bin/bayisiparis" is kept as "bin/bayisiparis.eski".
    const QString aside = QStringLiteral(".eski");
    struct Done
    {
        QString target;
        bool hadOld;
    };
    // Every target touched so far, in order, so rollback can undo exactly those.
    std::vector<Done> done;
    const auto rollback = [&] {
        // Reverse order: each new file is removed and, where an old one existed, its kept copy is
        // renamed back.
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            QFile::remove(it->target);
            if (it->hadOld)
                QFile::rename(it->target + aside, it->target);
        }
    };
    for (const UpdateFile &f : manifest.files) {
        const QString source = staging.filePath(f.path);
        const QString target = install.filePath(f.path);
        QDir().mkpath(QFileInfo(target).absolutePath());
        const bool hadOld = QFileInfo::exists(target);
        // A stale kept copy from an earlier run is removed first, because QFile::rename fails when
        // the destination already exists.
        QFile::remove(target + aside);
        if (hadOld) {
            // The new file takes the installed file's permissions, so for example an executable
            // bit survives the swap.
            QFile::setPermissions(source, QFile::permissions(target));
            // If this rename fails, this target is not yet in `done`, so rollback restores only
            // earlier files and leaves this one untouched.
            if (!QFile::rename(target, target + aside)) {
                rollback();
                throw UpdateError(QStringLiteral("Kurulu dosya değiştirilemedi: ") + f.path);
            }
        }
        // Recorded before the move, so a failed move is rolled back too and the kept copy is
        // renamed back.
        done.push_back({target, hadOld});
        if (!QFile::rename(source, target)) {
            rollback();
            throw UpdateError(QStringLiteral("Yeni dosya yerine konamadı: ") + f.path);
        }
    }
    // Kept copies are deleted only after every file is in place; until then any failure can still
    // restore them.
    for (const Done &d : done)
        if (d.hadOld)
            QFile::remove(d.target + aside);
}

} // namespace

UpdateSettings UpdateSettingsFromIni(const QString &companyBr)
{
    const TestTargets &test = testTargets();
    UpdateSettings s;
    s.ftp.host = ini(QStringLiteral("Host"), kDefaultHost);
    // A missing, non-numeric or zero port gives 0 from toUInt and falls back to 21.
    s.ftp.port = quint16(ini(QStringLiteral("Port"), QStringLiteral("21")).toUInt());
    if (s.ftp.port == 0)
        s.ftp.port = 21;
    s.ftp.user = ini(QStringLiteral("Kullanici"), kDefaultUser);
    s.ftp.password = OwnBase64Decode(ini(QStringLiteral("Sifre"), kDefaultPassword));
    s.ftp.plainAllowed = iniFlag(QStringLiteral("DuzFtp"));
    s.ftp.caFile = ini(QStringLiteral("Sertifika"));
    // An absent or non-positive value keeps the client's default timeout; larger values are capped
    // at 600 s, so 900 becomes 600000 ms.
    const int seconds = ini(QStringLiteral("ZamanAsimi")).toInt();
    if (seconds > 0)
        s.ftp.timeoutMs = qMin(seconds, 600) * 1000;
    s.folder = companyBr;
    // Non-empty test overrides win over the built-in key, the program folder and the running
    // version.
    s.publicKey = test.key.isEmpty() ? BuiltInUpdateKey() : test.key;
    s.installDir = test.installDir.isEmpty() ? QCoreApplication::applicationDirPath() : test.installDir;
    s.installedVersion = test.version.isEmpty() ? ProgramVersionText() : test.version;
    return s;
}

void SetUpdateTargetsForTests(const QByteArray &publicKey, const QString &installDir, const QString &installedVersion)
{
    // All three overrides are replaced at once; empty values bring back the real ones.
    testTargets() = {publicKey, installDir, installedVersion};
}

bool UpdateServerConfigured()
{
    // A non-empty [Connect] Veritabani marks an embedded database; then updates are checked only
    // when a Host is named.
    const bool embedded = !ReadIni(QString::fromUtf16(kAyarlarIni), QStringLiteral("Connect"),
        QStringLiteral("Veritabani"), QString())
                               .isEmpty();
    return !embedded || !ini(QStringLiteral("Host")).isEmpty();
}

bool ServerVersionNewer(const QString &versiyon)
{
    const QString v = versiyon.trimmed();
    // Whitespace is trimmed first, and an empty text is never newer.
    return !v.isEmpty() && CompareVersions(v, ProgramVersionText()) > 0;
}

QString NotNewerReason(const QString &offered, const QString &installed)
{
    // Positive means newer and gives an empty text; equal and older each give their own reason.
    const int c = CompareVersions(offered, installed);
    if (c > 0)
        return {};
    if (c == 0)
        return QStringLiteral("Program güncel; kurulacak yeni sürüm yok.");
    return QStringLiteral("Sunucudaki sürüm (%1) kurulu sürümden (%2) eski; eski sürüm kurulmaz.").arg(offered, installed);
}

UpdateOffer FetchUpdateOffer(const UpdateSettings &settings, const std::atomic_bool &cancel)
{
    // The whole check, both files on one connection, within one deadline.
    const QDeadlineTimer deadline(settings.ftp.timeoutMs);
    FtpClient ftp(settings.ftp, &cancel);
    UpdateOffer offer;
    offer.text = fetchSmall(ftp, remotePath(settings, QLatin1String(kManifestName)), kMaxManifestBytes, deadline,
        QStringLiteral("Güncelleme tanım dosyası alınamadı."));
    offer.signature = fetchSmall(ftp, remotePath(settings, QLatin1String(kSignatureName)), kMaxSignatureBytes,
        deadline, QStringLiteral("Güncelleme tanım dosyası imzasız."));
    // The signature covers the raw downloaded bytes and is checked before parsing, so the parser
    // only ever sees signed text.
    if (!VerifyManifestSignature(offer.text, offer.signature, settings.publicKey))
        throw UpdateError(QStringLiteral("Güncelleme tanım dosyasının imzası geçersiz; güncelleme yapılmadı."));
    offer.manifest = ParseManifest(offer.text);
    return offer;
}

QString StagingDir(const QString &installDir, const QString &version)
{
    return QDir(installDir).filePath(QStringLiteral(".guncelleme-") + version);
}

void InstallUpdate(
    const UpdateSettings &settings, const UpdateOffer &offer, const UpdateProgress &progress, const std::atomic_bool &cancel)
{
    // The version is checked again at install time, against the settings' installed version.
    const QString refused = NotNewerReason(offer.manifest.version, settings.installedVersion);
    if (!refused.isEmpty())
        throw UpdateError(refused);
    // Staging folders a stopped run left behind go as well.
    const QDir install(settings.installDir);
    // QDir::Hidden is needed because the staging names begin with a dot.
    for (const QString &old : install.entryList({QStringLiteral(".guncelleme-*")}, QDir::Dirs | QDir::Hidden))
        QDir(install.filePath(old)).removeRecursively();
    const QString staging = StagingDir(settings.installDir, offer.manifest.version);
    // Declared before staging, so the folder goes on a throw, on a cancel and on success alike.
    const auto removeStaging = qScopeGuard([&staging] { QDir(staging).removeRecursively(); });
    stage(settings, offer, staging, progress, cancel);
    // A cancel seen after the downloads end still stops before any installed file is touched.
    if (cancel)
        throw UpdateCancelled(QStringLiteral("Güncelleme iptal edildi."));
    installStaged(staging, offer.manifest, settings.installDir);
}
