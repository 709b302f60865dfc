/*
 * Resolves the folder that holds the settings files, reads or writes single INI values there, and
 * gives the running program's version text. SettingsFolder checks four places in turn: an override
 * set by SetSettingsFolder, the BAYI_CONFIG_DIR environment variable, the program folder when it
 * already holds Ayarlar.ini, and the writable application config location. SettingsFilePath joins
 * a relative name onto that folder. ReadIni and WriteIni load the whole file through IniFile on
 * every call.
 */
#include "core/Settings.h"

#include "core/IniFile.h"
#include "core/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A function-local static, so the override exists before its first use; an empty value means no
// override.
QString &folderOverride()
{
    static QString folder;
    return folder;
}

QString programFolder()
{
    // Falls back to the current directory when no QCoreApplication exists yet, because
    // applicationDirPath needs one.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

} // namespace

QString SettingsFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    const QString env = qEnvironmentVariable("BAYI_CONFIG_DIR");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    const QString program = programFolder();
    if (QFileInfo::exists(QDir(program).filePath(QString::fromUtf16(kAyarlarIni))))
        return program;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return config.isEmpty() ? program : config;
}

void SetSettingsFolder(const QString &path)
{
    // Stored as an absolute path, so a later change of working directory does not move it; for
    // example "conf" becomes "<cwd>/conf".
    folderOverride() = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

QString SettingsFilePath(const QString &fileName)
{
    if (QDir::isAbsolutePath(fileName))
        return fileName;
    return QDir(SettingsFolder()).filePath(fileName);
}

QString ReadIni(const QString &fileName, const QString &section, const QString &key, const QString &defaultValue)
{
    IniFile ini;
    // A load failure returns an empty string after the prompt, not defaultValue.
    if (!ini.load(SettingsFilePath(fileName))) {
        prompter().systemError(QStringLiteral("Ini dosyadan okunamadı"), QStringLiteral("Hata"));
        return {};
    }
    return ini.value(section, key, defaultValue);
}

bool WriteIni(const QString &fileName, const QString &section, const QString &key, const QString &value, QString *error)
{
    const QString path = SettingsFilePath(fileName);
    IniFile ini;
    // The file is loaded first so that writing one key keeps every other section and key; if
    // loading fails, nothing is written.
    if (!ini.load(path)) {
        if (error)
            *error = QStringLiteral("%1 okunamadı; dosyaya yazılmadı.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    ini.setValue(section, key, value);
    return ini.save(path, error);
}

bool WriteMachineRegistry(const QString &, const QString &, const QString &)
{
    // The alias only forced the TCP/IP library of the old SQL client; the ODBC
    // connection text names host and port itself.
    return false;
}

QString ProgramVersionText()
{
    return QString::asprintf(
        "%d.%d.%d.%d", BAYI_VERSION_MAJOR, BAYI_VERSION_MINOR, BAYI_VERSION_PATCH, BAYI_VERSION_TWEAK);
}

QString FileVersionText(const QString &path)
{
    if (path.isEmpty() || !QCoreApplication::instance())
        return {};
    const QString wanted = QFileInfo(path).canonicalFilePath();
    // Both sides are canonicalised, so relative or linked forms compare equal; a file that does
    // not exist has an empty canonical path and gets no version.
    if (wanted.isEmpty() || wanted != QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
        return {};
    return ProgramVersionText();
}
