#pragma once

#include "db/RecordSet.h"

class Db;
class TProgramUser;

// Which lines of the customer's basket: "Kullanıcı Sepeti" (this user and
// terminal) or "Tüm Sepet" (every line of the customer); TUMU of ap_Sepet.
enum class BasketScope { User, All };

// Totals of the ticked lines as ap_Sepet returns them.
struct BasketTotals
{
    double brut = 0; // BRUTTUTAR
    double satirIsk = 0; // SATIRISK
    double toplamIsk = 0; // TOPLAMISK
    double kdv = 0; // KDV

    double araToplam() const { return brut - toplamIsk; }
    double genelToplam() const { return brut - toplamIsk + kdv; }
};

// The server basket of the session's customer in one scope: the ap_Sepet call
// with its parameters, the lines and the totals. No widgets; shared by the
// basket tab and order placement.
class BasketModel
{
public:
    BasketScope scope() const { return m_scope; }
    void setScope(BasketScope scope) { m_scope = scope; }

    // Runs ap_Sepet for `user` in the current scope. The lines are handed to
    // the caller (the grid shows them); the model keeps their count and the totals.
    RecordSet open(Db &db, const TProgramUser &user);
    // Forgets the last result (an empty basket).
    void clear();

    bool isOpen() const { return m_open; }
    int rowCount() const { return m_rows; }
    const BasketTotals &totals() const { return m_totals; }

    // One ap_Sepet call; `totals` receives the output parameters.
    static RecordSet query(Db &db, const TProgramUser &user, BasketScope scope, BasketTotals &totals);

private:
    BasketScope m_scope = BasketScope::User;
    BasketTotals m_totals;
    int m_rows = 0;
    bool m_open = false;
};
