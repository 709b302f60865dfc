#include "core/TextHelpers.h"

QString MapTurkishLetters(const QString &text)
{
    static const QString from = QStringLiteral("ŞşİıĞğ");
    static const QString to = QStringLiteral("þÞÝýÐð");
    QString out = text;
    for (QChar &c : out) {
        const qsizetype i = from.indexOf(c);
        if (i >= 0)
            c = to.at(i);
    }
    return out;
}

void ReplaceChar(QString &text, QChar from, QChar to)
{
    text.replace(from, to);
}

QString TurkishUpper(const QString &text)
{
    QString out = text;
    out.replace(u'i', u'İ'); // before toUpper, which would make it I; ı becomes I there
    return out.toUpper();
}

QString TurkishLower(const QString &text)
{
    QString out = text;
    out.replace(u'I', u'ı').replace(u'İ', u'i'); // toLower would make I i and İ "i̇"
    return out.toLower();
}
