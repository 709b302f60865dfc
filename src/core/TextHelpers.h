#pragma once

#include <QString>

// Maps the Turkish letters to the characters the ERP's tables hold for them:
// Ş→þ, ş→Þ, İ→Ý, ı→ý, Ğ→Ð, ğ→ð (capital Ş to small þ and small ş to capital Þ).
QString MapTurkishLetters(const QString &text);

// Replaces, in place, every occurrence of one character by another.
void ReplaceChar(QString &text, QChar from, QChar to);
