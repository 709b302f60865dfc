#pragma once

#include <QString>

// Turkish amount in words for printed documents, upper case, words joined
// without spaces:
//   mode 0: lira + ".TL / " + kuruş + ".KR "
//   mode 1: lira + ".TL "
//   mode 2: kuruş + ".KR "
// Kuruş are cut after the second decimal, not rounded (12.349 gives 34).
// Amounts below 10^13 are read in their 15-significant-digit form, so computed
// values such as 0.1 + 0.2 read as 0,3; larger ones, where 15 digits would not
// reach the kuruş, in the shortest form that reads back as the same double.
// Negative amounts are written by their absolute value; amounts of 10^15 and
// above, NaN and infinity raise BayiError.
// Other modes give an empty text.
QString AmountInWords(int mode, double amount);
