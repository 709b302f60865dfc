#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class Db;
class TProgramUser;

// The user's column settings row (tb_carisabit for dealers, tb_plasiyer for
// salesmen). A missing row reads every flag as 0 and the caption as empty.
struct GridValues
{
    bool found = false;
    QString baslik;
    double carpan = 0;
    double iskCarpan = 0;
    QHash<QString, int> flags; // by lower-case flag name ("kl_stok_kodu")

    int flag(const QString &name) const { return flags.value(name.toLower(), 0); }
};

// The flag names in the order of the settings row.
const QStringList &GridValueFlagNames();

// Reads the row of the session user; the key is bound, not spliced into the text.
GridValues ReadGridValues(Db &db, const TProgramUser &user);

// What the settings show and hide, by object name: columns of the result
// grid, the matching basket-grid columns and the detail panel's discount
// labels and boxes. stokDurum: number of stock locations (1..3).
QHash<QString, bool> GridValueVisibility(const GridValues &v, int stokDurum);
