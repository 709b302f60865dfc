#pragma once

#include <QString>

// Where the program keeps its settings files (Ayarlar.ini and friends):
// 1. the folder given by SetSettingsFolder (tests, command line);
// 2. the environment variable BAYI_CONFIG_DIR;
// 3. the program folder when Ayarlar.ini exists there (portable installation);
// 4. the user's configuration folder (QStandardPaths::AppConfigLocation).
QString SettingsFolder();
// Empty path restores the automatic choice.
void SetSettingsFolder(const QString &path);
// fileName inside SettingsFolder(); absolute names are kept.
QString SettingsFilePath(const QString &fileName);

// The settings file name.
inline constexpr char16_t kAyarlarIni[] = u"Ayarlar.ini";

// Reads one value; an absent file or key gives defaultValue. A file that exists
// but cannot be read shows "Ini dosyadan okunamadı" / "Hata" and gives "".
QString ReadIni(const QString &fileName, const QString &section, const QString &key, const QString &defaultValue);
// Writes one value (UTF-8 file); false when the file cannot be read or
// written, or is damaged (IniFile::damage: a damaged file keeps its bytes).
// *error then names the file and the reason.
bool WriteIni(const QString &fileName, const QString &section, const QString &key, const QString &value,
    QString *error = nullptr);

// Machine-wide registry value. The SQL client alias it served is not needed
// with ODBC on this platform: nothing is written and false is returned.
bool WriteMachineRegistry(const QString &subkey, const QString &valueName, const QString &value);

// "major.minor.release.build" of the running program when path names it;
// empty for any other file.
QString FileVersionText(const QString &path);
// Version text of the running program.
QString ProgramVersionText();
