#pragma once

#include <QIcon>
#include <QString>

// Icons and hint texts of the coded stock columns shared by every stock grid.
namespace StockIcons {

// Stock status "1VAR", "2KRT", "3YOL", "3ARA", "3MAL", "4SU", "5YOK"
// (surrounding blanks ignored); a null icon / empty hint for any other code.
QIcon icon(const QString &code);
QString hint(const QString &code);

// Purchase/basket code (STOKICON): digits of "1" bought this year, "2" bought
// last year, "3" in the basket now ("1", "2", "3", "12", "13", "23", "123").
QIcon basketIcon(const QString &code);
QString basketHint(const QString &code);

// Every stock-status code, in legend order.
QStringList codes();

} // namespace StockIcons
