#include "update/Updater.h"

#include "core/Ciphers.h"
#include "core/Settings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The maker's update server and account (the password in own base64 form).
const QString kDefaultHost = QStringLiteral("guncelleme.dorvin.com.tr");
const QString kDefaultUser = QStringLiteral("bayiguncelle");
const QString kDefaultPassword = QStringLiteral("Qm5yNTcrR3VuY2VsbGU=");

QByteArray &testKey()
{
    static QByteArray key;
    return key;
}

QString &testInstallDir()
{
    static QString dir;
    return dir;
}

QString ini(const QString &key, const QString &fallback = {})
{
    return ReadIni(QString::fromUtf16(kAyarlarIni), QStringLiteral("Guncelleme"), key, fallback);
}

QByteArray fetchSmall(FtpClient &ftp, const QString &name, const QString &missing)
{
    QByteArray all;
    try {
        ftp.retrieve(name, [&all](const QByteArray &chunk) {
            all += chunk;
            if (all.size() > 1024 * 1024)
                throw UpdateError(QStringLiteral("Güncelleme tanım dosyası çok büyük."));
        });
    } catch (const UpdateCancelled &) {
        throw;
    } catch (const UpdateError &e) {
        throw UpdateError(missing + QStringLiteral(" ") + e.message());
    }
    return all;
}

} // namespace

UpdateSettings UpdateSettingsFromIni(const QString &companyBr)
{
    UpdateSettings s;
    s.ftp.host = ini(QStringLiteral("Host"), kDefaultHost);
    s.ftp.port = quint16(ini(QStringLiteral("Port"), QStringLiteral("21")).toUInt());
    if (s.ftp.port == 0)
        s.ftp.port = 21;
    s.ftp.user = ini(QStringLiteral("Kullanici"), kDefaultUser);
    s.ftp.password = OwnBase64Decode(ini(QStringLiteral("Sifre"), kDefaultPassword));
    s.folder = companyBr;
    s.publicKey = testKey().isEmpty() ? BuiltInUpdateKey() : testKey();
    s.installDir = testInstallDir().isEmpty() ? QCoreApplication::applicationDirPath() : testInstallDir();
    return s;
}

void SetUpdateTargetsForTests(const QByteArray &publicKey, const QString &installDir)
{
    testKey() = publicKey;
    testInstallDir() = installDir;
}

bool UpdateServerConfigured()
{
    const bool embedded = !ReadIni(QString::fromUtf16(kAyarlarIni), QStringLiteral("Connect"),
        QStringLiteral("Veritabani"), QString())
                               .isEmpty();
    return !embedded || !ini(QStringLiteral("Host")).isEmpty();
}

UpdateOffer FetchUpdateOffer(const UpdateSettings &settings, const std::atomic_bool &cancel)
{
    FtpClient ftp(settings.ftp, &cancel);
    ftp.open();
    ftp.cwd(settings.folder);
    UpdateOffer offer;
    offer.text = fetchSmall(ftp, QLatin1String(kManifestName), QStringLiteral("Güncelleme tanım dosyası alınamadı."));
    offer.signature =
        fetchSmall(ftp, QLatin1String(kSignatureName), QStringLiteral("Güncelleme tanım dosyası imzasız."));
    if (!VerifyManifestSignature(offer.text, offer.signature, settings.publicKey))
        throw UpdateError(QStringLiteral("Güncelleme tanım dosyasının imzası geçersiz; güncelleme yapılmadı."));
    offer.manifest = ParseManifest(offer.text);
    return offer;
}

QString StagingDir(const QString &installDir, const QString &version)
{
    return QDir(installDir).filePath(QStringLiteral(".guncelleme-") + version);
}

QString StageUpdate(
    const UpdateSettings &settings, const UpdateOffer &offer, const UpdateProgress &progress, const std::atomic_bool &cancel)
{
    const QString staging = StagingDir(settings.installDir, offer.manifest.version);
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging))
        throw UpdateError(QStringLiteral("Güncelleme klasörü oluşturulamadı: ") + staging);
    try {
        FtpClient ftp(settings.ftp, &cancel);
        ftp.open();
        ftp.cwd(settings.folder);
        const qint64 total = offer.manifest.totalSize();
        qint64 done = 0;
        for (const UpdateFile &f : offer.manifest.files) {
            const QString target = QDir(staging).filePath(f.path);
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile out(target);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw UpdateError(QStringLiteral("Dosya yazılamadı: ") + target);
            QCryptographicHash hash(QCryptographicHash::Sha256);
            qint64 size = 0;
            if (progress)
                progress(done, total, f.path);
            ftp.retrieve(f.path, [&](const QByteArray &chunk) {
                size += chunk.size();
                if (size > f.size)
                    throw UpdateError(QStringLiteral("Dosya beklenenden büyük: ") + f.path);
                hash.addData(chunk);
                if (out.write(chunk) != chunk.size())
                    throw UpdateError(QStringLiteral("Dosya yazılamadı: ") + target);
                done += chunk.size();
                if (progress)
                    progress(done, total, f.path);
            });
            out.close();
            if (size != f.size)
                throw UpdateError(QStringLiteral("Dosyanın boyu tanımdakinden farklı: %1 (%2 / %3 bayt)")
                                      .arg(f.path)
                                      .arg(size)
                                      .arg(f.size));
            if (hash.result().toHex() != f.sha256)
                throw UpdateError(QStringLiteral("Dosyanın SHA-256 özeti tanımdakinden farklı: ") + f.path);
        }
    } catch (...) {
        QDir(staging).removeRecursively();
        throw;
    }
    QFile manifest(QDir(staging).filePath(QLatin1String(kManifestName)));
    if (manifest.open(QIODevice::WriteOnly))
        manifest.write(offer.text);
    return staging;
}

void InstallStaged(const QString &stagingDir, const UpdateManifest &manifest, const QString &installDir)
{
    const QDir staging(stagingDir);
    const QDir install(installDir);
    const QString aside = QStringLiteral(".eski");
    struct Done
    {
        QString target;
        bool hadOld;
    };
    std::vector<Done> done;
    const auto rollback = [&] {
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
        QFile::remove(target + aside);
        if (hadOld) {
            QFile::setPermissions(source, QFile::permissions(target));
            if (!QFile::rename(target, target + aside)) {
                rollback();
                throw UpdateError(QStringLiteral("Kurulu dosya değiştirilemedi: ") + f.path);
            }
        }
        done.push_back({target, hadOld});
        if (!QFile::rename(source, target)) {
            rollback();
            throw UpdateError(QStringLiteral("Yeni dosya yerine konamadı: ") + f.path);
        }
    }
    for (const Done &d : done)
        if (d.hadOld)
            QFile::remove(d.target + aside);
    QDir(stagingDir).removeRecursively();
}
