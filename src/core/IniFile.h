#pragma once

#include <QString>
#include <QStringList>

// An INI file as Windows profile functions see it: sections and keys match
// ignoring case, values are trimmed and one pair of surrounding quotes is
// dropped, comments and unknown lines are kept as they are when saving.
// Reads UTF-8 (with or without BOM) and, for older files, Windows-1254;
// writes UTF-8.
class IniFile
{
public:
    // An absent file loads as empty. False when the file exists but cannot be read.
    bool load(const QString &path);
    // Writes atomically, creating the folder when needed.
    bool save(const QString &path) const;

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
};
