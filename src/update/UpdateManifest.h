#pragma once

#include "core/BayiError.h"

#include <QByteArray>
#include <QString>
#include <vector>

// A refused or failed update; the text is the user's.
class UpdateError : public BayiError
{
public:
    using BayiError::BayiError;
};

// One program file of an update: path relative to the program folder, size
// in bytes, SHA-256 in lower-case hex.
struct UpdateFile
{
    QString path;
    qint64 size = 0;
    QByteArray sha256;
};

// The description file "MOupdate.inf": the version and every file.
//
//   [MOupdate]
//   Version=1.0.0.2
//   File=bin/bayisiparis|1234567|<sha256 hex>
//
// Its detached Ed25519 signature, base64, is "MOupdate.inf.sig" beside it.
struct UpdateManifest
{
    QString version;
    std::vector<UpdateFile> files;
    qint64 totalSize() const;
};

inline constexpr char kManifestName[] = "MOupdate.inf";
inline constexpr char kSignatureName[] = "MOupdate.inf.sig";

// Parses a description file; throws UpdateError on anything malformed: no
// version, no file, a bad size or digest, or a path that is absolute, climbs
// out of the program folder ("..") or repeats.
UpdateManifest ParseManifest(const QByteArray &text);
QByteArray WriteManifest(const UpdateManifest &manifest);
// True for a relative path that stays inside its folder.
bool IsSafeUpdatePath(const QString &path);

// The description of every file under folder (recursively).
UpdateManifest ManifestForFolder(const QString &folder, const QString &version);

// Ed25519 through OpenSSL. publicKey: the 32 raw bytes. signature: base64 text.
bool VerifyManifestSignature(const QByteArray &manifest, const QByteArray &signatureBase64, const QByteArray &publicKey);
// Signs with a private key in PEM form; base64 of the signature. Throws UpdateError.
QByteArray SignManifest(const QByteArray &manifest, const QByteArray &privateKeyPem);
// The raw public key of a PEM private or public key (for the release steps).
QByteArray PublicKeyOf(const QByteArray &pem);

// The public key the program trusts for its updates (raw, 32 bytes).
QByteArray BuiltInUpdateKey();

// -1, 0, 1 comparing dotted version texts numerically ("1.0.0.10" > "1.0.0.9").
int CompareVersions(const QString &a, const QString &b);
