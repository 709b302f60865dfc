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
