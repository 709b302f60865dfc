#pragma once

#include <QString>
#include <QStringList>

// An INI file as Windows profile functions see it: sections and keys match
// ignoring case, values are trimmed and one pair of surrounding quotes is
// dropped, comments and unknown lines are kept as they are when saving.
// Reads line by line: UTF-8 (with or without BOM) and, for lines that are not
// UTF-8, Windows-1254; writes UTF-8. A file that mixes both kinds of lines or
// holds lines that are not INI lines is damaged: it is read as far as it goes
// but never saved, so that it keeps its bytes.
class IniFile
{
public:
    // An absent file loads as empty. False when the file exists but cannot be read.
    bool load(const QString &path);
    // Writes atomically, creating the folder when needed. False (with the
    // reason in *error) when writing fails or the loaded file was damaged.
    bool save(const QString &path, QString *error = nullptr) const;
    // Why the loaded file is damaged; empty when it decoded cleanly and parsed.
    const QString &damage() const { return m_damage; }

    bool contains(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    void remove(const QString &section, const QString &key);

private:
    // Line index of the section header, -1 when absent.
    int findSection(const QString &section) const;
    // Line index of key inside the section starting at header, -1 when absent.
    int findKey(int header, const QString &key) const;
    int sectionEnd(int header) const;

    QStringList m_lines;
    bool m_crlf = false;
    QString m_damage;
};
