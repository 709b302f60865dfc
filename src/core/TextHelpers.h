#pragma once

#include <QString>

// Maps the Turkish letters to the characters the ERP's tables hold for them:
// Ş→þ, ş→Þ, İ→Ý, ı→ý, Ğ→Ð, ğ→ð (capital Ş to small þ and small ş to capital Þ).
QString MapTurkishLetters(const QString &text);

// Replaces, in place, every occurrence of one character by another.
void ReplaceChar(QString &text, QChar from, QChar to);

// Upper and lower case by the Turkish rules: i↔İ and ı↔I ("filtresi" ->
// "FİLTRESİ", "ISI" -> "ısı"); every other letter as Unicode has it. For
// text users type and read; machine values (hex digits, file extensions,
// document series) keep QString::toUpper.
QString TurkishUpper(const QString &text);
QString TurkishLower(const QString &text);
