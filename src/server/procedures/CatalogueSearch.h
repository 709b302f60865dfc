#pragma once

#include "db/RecordSet.h"

#include <QString>
#include <QStringList>

class Db;

// The catalogue search behind ap_Liste / ap_ListeNew.
namespace CatalogueSearch {

struct Request
{
    QString metin; // quick text: every word must be found in a code or the name
    QString marka; // supplier brand
    QString cariKod; // customer: prices, purchase/basket icons
    QString anaGrup; // original code box: manufacturer / OEM number
    QString altGrup1; // group code box: main group "04" or sub-group "04.01"
    QString altGrup2; // quality line (KOD_2)
    QString aracMarka;
    QString aracModel;
    QString muadil; // equivalence group number
    QString tamamlayici; // " ('A','B')": codes of a complementary group
    QString stokDurum; // "S1".."S7" on the status over all warehouses; " " or "" = any
    bool kmp = false;
    bool yeni = false;
    bool plasiyer = false;
    bool withPictures = false; // ap_ListeNew: STOK_IMG
    // how campaigns are read: per row for the products a campaign names, or as
    // one ordered list of the running campaigns (Bulk)
    enum class Lookups { Auto, PerRow, Bulk };
    Lookups lookups = Lookups::Auto;
};

// Result columns in their order.
QStringList columns(bool withPictures);

// Runs the search; a request without any criterion gives no rows.
RecordSet run(Db &db, const Request &request);

// Parses a parenthesised list of SQL string literals ("('A','B''C')"), with
// blanks allowed around the items. Returns false (and nothing) for any other text.
bool parseLiteralList(QStringView text, QStringList *out);

// Status code of stock figures ("1VAR", "2KRT", "3MAL", "3YOL", "3ARA", "4SU", "5YOK").
const char *stockStatus(double bakiye, double asgari, double malKabul, double yoldaki, QByteArrayView teminTipi);

} // namespace CatalogueSearch
