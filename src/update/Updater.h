#pragma once

#include "update/FtpClient.h"
#include "update/UpdateManifest.h"

#include <QString>
#include <atomic>
#include <functional>

class UpdateCancelled : public UpdateError
{
public:
    using UpdateError::UpdateError;
};

// Where updates come from and go to.
struct UpdateSettings
{
    FtpClient::Options ftp;
    QString folder; // the folder named after CompanyBr on the server
    QByteArray publicKey; // raw Ed25519 key the description must be signed with
    QString installDir; // the program folder
    QString installedVersion; // the running program's version text
};

// [Guncelleme] Host, Port, Kullanici, Sifre (own base64 form), DuzFtp,
// Sertifika, ZamanAsimi of Ayarlar.ini over the built-in values; the folder
// is CompanyBr; the key is the built-in one; the program folder and version
// are the running program's.
UpdateSettings UpdateSettingsFromIni(const QString &companyBr);
// The update check runs against the maker's server, except on an embedded
// (demo) database, which has an update server only when Ayarlar.ini names one.
bool UpdateServerConfigured();

// The server's VERSIYON names a program newer than the running one
// ("1.0.0.01" is "1.0.0.1"). An empty or older value asks for nothing: the
// wizard would refuse it and the program would close at every login.
bool ServerVersionNewer(const QString &versiyon);
// Empty when `offered` is newer than `installed`; else why it is not installed.
QString NotNewerReason(const QString &offered, const QString &installed);

// A signed description downloaded and checked.
struct UpdateOffer
{
    UpdateManifest manifest;
    QByteArray text; // MOupdate.inf as signed
    QByteArray signature; // MOupdate.inf.sig
};

// The largest description and signature accepted.
inline constexpr qint64 kMaxManifestBytes = 1024 * 1024;
inline constexpr qint64 kMaxSignatureBytes = 4 * 1024;

// Downloads the description and its signature, both within the settings'
// deadline; refuses (UpdateError) one that is missing, unsigned, signed with
// another key, too large or malformed.
UpdateOffer FetchUpdateOffer(const UpdateSettings &settings, const std::atomic_bool &cancel);

// done and total in bytes; file: the one being downloaded.
using UpdateProgress = std::function<void(qint64 done, qint64 total, const QString &file)>;

// Installs an offer newer than the installed version: downloads every file
// into a staging folder inside the program folder, checks each one's size and
// SHA-256, and only then puts the files in place, every target first kept
// aside and put back on a failure, so the program folder is either the old
// one or the new one. The staging folder is gone afterwards, whatever the
// outcome. Throws UpdateError (UpdateCancelled for a cancel).
void InstallUpdate(
    const UpdateSettings &settings, const UpdateOffer &offer, const UpdateProgress &progress, const std::atomic_bool &cancel);

// Tests point the update at their own key, program folder and version; empty
// values restore the built-in key and the running program's folder and version.
void SetUpdateTargetsForTests(
    const QByteArray &publicKey, const QString &installDir, const QString &installedVersion = {});

// The staging folder of a version.
QString StagingDir(const QString &installDir, const QString &version);
