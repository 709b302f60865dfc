/*
 * Reads, writes, signs and checks the update description. The description is a [MOupdate] section
 * with one Version line and File lines of the form path|size|SHA-256 hex. ParseManifest rejects
 * unsafe or incomplete input, WriteManifest emits the same layout, and ManifestForFolder builds a
 * description from a folder on disk. The signature covers the exact description bytes.
 * SignManifest and PublicKeyOf take PEM keys, while VerifyManifestSignature takes a raw Ed25519
 * public key. CompareVersions orders dotted numeric versions.
 */
#include "update/UpdateManifest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

#ifndef BAYI_UPDATE_PUBLIC_KEY
// The release key's public half (hex); a build may set another.
#define BAYI_UPDATE_PUBLIC_KEY "6bb7484e3da3b31d138c6c798eb30e7a80e876cfc7aa99030c655704c95abba5"
#endif

namespace {

// Deleters that let unique_ptr free the OpenSSL objects on every return and throw.
struct PkeyFree
{
    void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
struct MdFree
{
    void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};
struct BioFree
{
    void operator()(BIO *b) const { BIO_free(b); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

UpdateError malformed(const QString &why)
{
    return UpdateError(QStringLiteral("Güncelleme tanım dosyası hatalı: ") + why);
}

// Accepts exactly 64 lowercase hex digits, the form toHex gives for a SHA-256 digest; the parser
// lowers upper case before this check.
bool isHexDigest(const QByteArray &s)
{
    if (s.size() != 64)
        return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

} // namespace

qint64 UpdateManifest::totalSize() const
{
    qint64 total = 0;
    for (const UpdateFile &f : files)
        total += f.size;
    return total;
}

// A safe path is relative and stays inside the target folder. "bin/app.exe" passes, while "/x",
// "C:x", "a\b", "../x", "a/./b", "a//b" and "a/" all fail.
bool IsSafeUpdatePath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u'\\') || path.contains(u':'))
        return false;
    for (const QString &part : path.split(u'/')) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    }
    return true;
}

UpdateManifest ParseManifest(const QByteArray &text)
{
    UpdateManifest m;
    bool section = false;
    QSet<QString> seen;
    const QList<QByteArray> lines = text.split('\n');
    // Trimming also drops a Windows \r. Blank lines and lines starting with ; or # are skipped.
    for (QByteArray raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line == "[MOupdate]") {
            section = true;
            continue;
        }
        // A key line before the header is an error; a later repeat of the header is accepted.
        if (!section)
            throw malformed(QStringLiteral("[MOupdate] bölümü yok"));
        const int eq = line.indexOf('=');
        if (eq <= 0)
            throw malformed(QStringLiteral("satır okunamadı: ") + QString::fromUtf8(line.left(80)));
        // Keys are case-sensitive and unknown keys are ignored; a repeated Version line keeps its
        // last value.
        const QByteArray key = line.left(eq).trimmed();
        const QString value = QString::fromUtf8(line.mid(eq + 1).trimmed());
        if (key == "Version") {
            m.version = value;
        } else if (key == "File") {
            // "File=bin/app.exe|1024|" followed by 64 hex digits gives path bin/app.exe and size
            // 1024. An unsafe path, a negative or unreadable size, a bad digest or a repeated path
            // each throw.
            const QStringList parts = value.split(u'|');
            if (parts.size() != 3)
                throw malformed(QStringLiteral("dosya satırı okunamadı: ") + value.left(80));
            UpdateFile f;
            f.path = parts[0].trimmed();
            bool ok = false;
            f.size = parts[1].trimmed().toLongLong(&ok);
            f.sha256 = parts[2].trimmed().toLatin1().toLower();
            if (!IsSafeUpdatePath(f.path))
                throw malformed(QStringLiteral("güvensiz dosya yolu: ") + f.path.left(80));
            if (!ok || f.size < 0)
                throw malformed(QStringLiteral("dosya boyu okunamadı: ") + f.path);
            if (!isHexDigest(f.sha256))
                throw malformed(QStringLiteral("SHA-256 özeti okunamadı: ") + f.path);
            if (seen.contains(f.path))
                throw malformed(QStringLiteral("dosya iki kez yazılmış: ") + f.path);
            seen.insert(f.path);
            m.files.push_back(f);
        }
    }
    // Every dot-separated part must be an unsigned number: "2.10.3" passes, while "", "2.x" and
    // "2..3" fail.
    const QStringList numbers = m.version.split(u'.');
    bool numeric = !m.version.isEmpty();
    for (const QString &n : numbers) {
        bool ok = false;
        n.toUInt(&ok);
        numeric = numeric && ok;
    }
    if (!numeric)
        throw malformed(QStringLiteral("sürüm yok"));
    if (m.files.empty())
        throw malformed(QStringLiteral("dosya listesi boş"));
    return m;
}

QByteArray WriteManifest(const UpdateManifest &manifest)
{
    // Writes the layout ParseManifest reads, so the same bytes can be signed and parsed back.
    QByteArray out = "[MOupdate]\nVersion=" + manifest.version.toUtf8() + '\n';
    for (const UpdateFile &f : manifest.files)
        out += "File=" + f.path.toUtf8() + '|' + QByteArray::number(f.size) + '|' + f.sha256 + '\n';
    return out;
}

UpdateManifest ManifestForFolder(const QString &folder, const QString &version)
{
    UpdateManifest m;
    m.version = version;
    // Absolute, so that every path comes out relative to the folder itself.
    const QDir root(QFileInfo(folder).absoluteFilePath());
    if (!root.exists())
        throw UpdateError(QStringLiteral("Klasör bulunamadı: ") + folder);
    QStringList paths;
    // Hidden files are included. The paths are sorted, so the same folder always gives the same
    // file order.
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << root.relativeFilePath(it.next());
    paths.sort();
    for (const QString &path : std::as_const(paths)) {
        // The description and signature files are skipped only at the top level, because the whole
        // relative path is compared.
        if (path == QLatin1String(kManifestName) || path == QLatin1String(kSignatureName))
            continue;
        QFile file(root.filePath(path));
        if (!file.open(QIODevice::ReadOnly))
            throw UpdateError(QStringLiteral("Dosya okunamadı: ") + path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        m.files.push_back({path, file.size(), hash.result().toHex()});
    }
    return m;
}

bool VerifyManifestSignature(const QByteArray &manifest, const QByteArray &signatureBase64, const QByteArray &publicKey)
{
    // Every failure returns false rather than throwing. An Ed25519 signature has 64 bytes and a
    // raw public key 32, so other lengths are refused before OpenSSL sees them.
    const auto decoded = QByteArray::fromBase64Encoding(signatureBase64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 64 || publicKey.size() != 32)
        return false;
    Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
        reinterpret_cast<const unsigned char *>(publicKey.constData()), size_t(publicKey.size())));
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, MdFree> ctx(EVP_MD_CTX_new());
    // Ed25519 signs the message itself in one pass, so no digest type is given and the one-shot
    // EVP_DigestVerify is used.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(decoded.decoded.constData()),
               size_t(decoded.decoded.size()), reinterpret_cast<const unsigned char *>(manifest.constData()),
               size_t(manifest.size()))
        == 1;
}

namespace {

// Tries the PEM as a private key first, then reads it as a public key from a fresh BIO that starts
// at the beginning again. isPrivate tells the caller which read succeeded.
Pkey readKey(const QByteArray &pem, bool *isPrivate)
{
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    Pkey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (key) {
        *isPrivate = true;
        return key;
    }
    std::unique_ptr<BIO, BioFree> bio2(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    *isPrivate = false;
    return Pkey(PEM_read_bio_PUBKEY(bio2.get(), nullptr, nullptr, nullptr));
}

} // namespace

QByteArray SignManifest(const QByteArray &manifest, const QByteArray &privateKeyPem)
{
    bool isPrivate = false;
    Pkey key = readKey(privateKeyPem, &isPrivate);
    // Signing needs an Ed25519 private key; a public-key PEM is refused.
    if (!key || !isPrivate || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        throw UpdateError(QStringLiteral("Ed25519 özel anahtarı okunamadı"));
    std::unique_ptr<EVP_MD_CTX, MdFree> ctx(EVP_MD_CTX_new());
    unsigned char sig[64];
    size_t len = sizeof sig;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1
        || EVP_DigestSign(ctx.get(), sig, &len, reinterpret_cast<const unsigned char *>(manifest.constData()),
               size_t(manifest.size()))
            != 1)
        throw UpdateError(QStringLiteral("İmza atılamadı"));
    return QByteArray(reinterpret_cast<const char *>(sig), int(len)).toBase64();
}

QByteArray PublicKeyOf(const QByteArray &pem)
{
    bool isPrivate = false;
    // Accepts a private or a public PEM and returns the raw public half.
    Pkey key = readKey(pem, &isPrivate);
    unsigned char raw[32];
    size_t len = sizeof raw;
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519 || EVP_PKEY_get_raw_public_key(key.get(), raw, &len) != 1)
        throw UpdateError(QStringLiteral("Ed25519 anahtarı okunamadı"));
    return QByteArray(reinterpret_cast<const char *>(raw), int(len));
}

QByteArray BuiltInUpdateKey()
{
    // Converts the compiled-in hex key into the raw bytes that VerifyManifestSignature takes.
    return QByteArray::fromHex(BAYI_UPDATE_PUBLIC_KEY);
}

int CompareVersions(const QString &a, const QString &b)
{
    // Parts compare as numbers, and missing or non-numeric parts read as 0. So "1.10" is newer
    // than "1.9" because 10 > 9, and "1.2" equals "1.2.0".
    const QStringList x = a.split(u'.');
    const QStringList y = b.split(u'.');
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        const uint u = i < x.size() ? x[i].toUInt() : 0;
        const uint v = i < y.size() ? y[i].toUInt() : 0;
        if (u != v)
            return u < v ? -1 : 1;
    }
    return 0;
}
