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
};

// [Guncelleme] Host, Port, Kullanici, Sifre (own base64 form) of Ayarlar.ini
// over the built-in values; the folder is CompanyBr; the key is the built-in
// one; the program folder is the running program's.
UpdateSettings UpdateSettingsFromIni(const QString &companyBr);
// The update check runs against the maker's server, except on an embedded
// (demo) database, which has an update server only when Ayarlar.ini names one.
bool UpdateServerConfigured();

// A signed description downloaded and checked.
struct UpdateOffer
{
    UpdateManifest manifest;
    QByteArray text; // MOupdate.inf as signed
    QByteArray signature; // MOupdate.inf.sig
};

// Downloads the description and its signature; refuses (UpdateError) one
// that is missing, unsigned, signed with another key or malformed.
UpdateOffer FetchUpdateOffer(const UpdateSettings &settings, const std::atomic_bool &cancel);

// done and total in bytes; file: the one being downloaded.
using UpdateProgress = std::function<void(qint64 done, qint64 total, const QString &file)>;

// Downloads every file of the offer into a staging folder inside the program
// folder and checks each one's size and SHA-256. Returns the staging folder;
// on any failure or a cancel the folder is removed and UpdateError thrown.
QString StageUpdate(
    const UpdateSettings &settings, const UpdateOffer &offer, const UpdateProgress &progress, const std::atomic_bool &cancel);

// Puts the checked files in place: every target is first kept aside, and a
// failure puts every one back, so the program folder is either the old one
// or the new one. Removes the staging folder afterwards.
void InstallStaged(const QString &stagingDir, const UpdateManifest &manifest, const QString &installDir);

// Tests point the update at their own key and program folder; empty values
// restore the built-in key and the running program's folder.
void SetUpdateTargetsForTests(const QByteArray &publicKey, const QString &installDir);

// The staging folder of a version.
QString StagingDir(const QString &installDir, const QString &version);
