#pragma once

// Quick order: a pasted or imported list of codes and quantities turned into
// a preview of products for the current customer, then written into the
// basket in one transaction with the rules of adding one item.

#include "core/QuickOrderText.h"

#include <QList>
#include <QString>

class Db;
class TProgramUser;

// A product a typed code found (or an equivalent in stock offered for it).
struct QuickOrderProduct
{
    QString eslesme; // STOK, URETICI, OEM, MUADIL
    QString stokKodu, stokAdi, marka, ureticiKodu;
    double listeFiat = 0, netFiat = 0, kdvliNetFiat = 0;
    QString stokDurum; // "1VAR", "5YOK", ...
    int minSiparis = 1, koliAdedi = 1;
    QString birim, uyari;
    double sepette = 0; // already in the customer's basket
    double acikSiparis = 0; // open order balance, read when the open-order question is on
};

struct QuickOrderRow
{
    QuickOrderItem item;
    QList<QuickOrderProduct> matches; // by stock, manufacturer or OEM code
    QList<QuickOrderProduct> equivalents; // in stock, for a product out of stock
    QString chosen; // stock code to add: one of matches or equivalents; empty none
    double quantity = 0; // after the rules
    QString change; // what the rules changed and why
    QString refusal; // why the row cannot be added; empty when it can
    QString notice; // the product's warning, the basket's quantity
    bool accepted = false; // to be added
    const QuickOrderProduct *product() const;
};

class QuickOrder
{
public:
    QuickOrder(Db &db, const TProgramUser &user);

    // Looks up every item (ap_HizliSiparisBul) and applies the rules.
    QList<QuickOrderRow> preview(const QuickOrderList &list, bool completeBoxes) const;
    // Recomputes quantity, change, refusal, notice and accepted for the chosen product.
    static void applyRules(QuickOrderRow &row, bool completeBoxes);
    // Tells rows that reach the same product (a stock code and its OEM
    // number, an equivalent chosen) that their quantities are added.
    static void markSameProducts(QList<QuickOrderRow> &rows);

    // Writes every accepted row into the customer's basket in one
    // transaction (a second add of a stock updates its line, as adding one
    // item does); rows of the same product add their quantities. All or
    // none. Returns the basket lines written; throws on failure.
    int addToBasket(const QList<QuickOrderRow> &rows) const;

    // Rows that were not added, as text to fix and paste again, with the
    // line number and the reason.
    static QString refusedText(const QList<QuickOrderRow> &rows, const QList<QuickOrderProblem> &problems);

private:
    Db &m_db;
    const TProgramUser &m_user;
};
