#pragma once

#include <QDate>
#include <QString>
#include <vector>

class Db;
class ProcedureRegistry;

// Account movements, statements, cheques, banks, points and the aging of a
// customer's open debt.
void registerAccountProcedures(ProcedureRegistry &registry);

namespace AccountAging {

// An open part of a debit movement: credits pay the debits of the account in
// the order of their due dates, what is left of each debit is open.
struct OpenItem
{
    QDate tarih;
    QDate vade;
    QString fisno;
    QString aciklama;
    double tutar = 0; // open amount
    int gun = 0; // days past the due date (negative: not yet due)
};

// The open items of one customer, oldest due date first.
std::vector<OpenItem> openItems(Db &db, const QString &cariKod, const QDate &today);
// The open items from a customer's debits (due date order) and total credit.
std::vector<OpenItem> allocate(std::vector<OpenItem> debits, double credit, const QDate &today);
// Weighted average days late: round(sum(amount x days) / sum(amount)), 0 without debt.
int averageDays(const std::vector<OpenItem> &items);
// Open amount more than `days` days past its due date.
double overdueAmount(const std::vector<OpenItem> &items, int days);
// The six day buckets of the regional list: [-60..0] [1..15] [16..30] [31..45] [46..90] [91..360];
// -1 for days outside them.
int bucket(int days);

} // namespace AccountAging
