// Makes and signs the update description of a folder of program files:
//   bayisiparis-update-sign --key release.pem --version 1.0.0.2 FOLDER
// writes FOLDER/MOupdate.inf and FOLDER/MOupdate.inf.sig; the folder's
// contents then go to the update server's company folder as they are.
// --public-key prints the hex public key of a key file (for the build).

#include "update/UpdateManifest.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

namespace {

// Throws UpdateError instead of returning, so main's single catch reports the failure with exit 1.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw UpdateError(QStringLiteral("Dosya okunamadı: ") + path);
    return f.readAll();
}

// QSaveFile replaces the target only on commit, so a failed or short write leaves any existing
// file unchanged.
void writeFile(const QString &path, const QByteArray &data)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        throw UpdateError(QStringLiteral("Dosya yazılamadı: ") + path);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Güncelleme tanım dosyasını oluşturur ve imzalar."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("key"), QStringLiteral("Ed25519 private key (PEM)."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("version"), QStringLiteral("Version of the files."), QStringLiteral("text")});
    parser.addOption({QStringLiteral("public-key"), QStringLiteral("Print the key's public half in hex and exit.")});
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Folder of program files."));
    parser.process(app);
    try {
        // --key is needed even with --public-key, because both paths read the key file first.
        if (!parser.isSet(QStringLiteral("key")))
            throw UpdateError(QStringLiteral("--key gerekli"));
        const QByteArray pem = readFile(parser.value(QStringLiteral("key")));
        // Returns before the folder and --version are checked, so those may be absent here.
        if (parser.isSet(QStringLiteral("public-key"))) {
            std::printf("%s\n", PublicKeyOf(pem).toHex().constData());
            return 0;
        }
        const QStringList args = parser.positionalArguments();
        const QString version = parser.value(QStringLiteral("version"));
        // Exactly one folder and a non-empty version are required.
        if (args.size() != 1 || version.isEmpty())
            throw UpdateError(QStringLiteral("Kullanım: --key FILE --version X.Y.Z.W FOLDER"));
        const QDir folder(QFileInfo(args[0]).absoluteFilePath());
        const UpdateManifest manifest = ManifestForFolder(folder.path(), version);
        const QByteArray text = WriteManifest(manifest);
        // The parse result is thrown away. A manifest the program itself would reject throws here,
        // before either file is written.
        ParseManifest(text); // the same checks the program makes
        writeFile(folder.filePath(QLatin1String(kManifestName)), text);
        // The signature covers exactly the bytes just written to the manifest; a newline is added
        // only to the signature file.
        writeFile(folder.filePath(QLatin1String(kSignatureName)), SignManifest(text, pem) + '\n');
        std::printf("%s: %zu dosya, %lld bayt, sürüm %s\n", kManifestName, manifest.files.size(),
            static_cast<long long>(manifest.totalSize()), qPrintable(version));
        return 0;
    } catch (const std::exception &e) {
        // exceptionMessage(e) gives the text for both UpdateError and other standard exceptions.
        std::fprintf(stderr, "%s\n", qPrintable(exceptionMessage(e)));
        return 1;
    }
}
