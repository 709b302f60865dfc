#pragma once

#include "db/RecordSet.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Db;
class TProgramUser;

// What the order follow-up writes and checks, apart from its screens.
namespace OrderLogic {

// kayit_id / KAYITID of what this session writes: the salesman code in a
// salesman session, else the customer code.
QString writerId(const TProgramUser &user);

// The refusal of a period whose start is after its end (empty when valid).
QString periodError(const QDate &from, const QDate &to);

// The default period of the order balances: 1 January of the previous year
// through 31 December of the current year.
std::pair<QDate, QDate> defaultBalancePeriod(const QDate &today);

// An earlier order put into the basket again (ap_SiparisToSepet).
struct ReorderResult
{
    int added = 0;
    QString leftOut; // codes of products no longer sold, comma separated
};
ReorderResult orderToBasket(Db &db, const TProgramUser &user, int siparisNo);
// The message after putting an order into the basket.
QString reorderMessage(const ReorderResult &r);

// A line marked in the balance-operations window.
struct BalanceMark
{
    QString stokKodu;
    QString siparisNo;
    double kalanMiktar = 0;
    double netTutar = 0;
    QString islem; // "SEVK", "IPTAL" or empty
    QString aciklama;
};
// "Seçilenlerin Tutarı : " and the sum of the net amounts of the "SEVK" lines ("0.00").
QString selectedAmountText(const QList<BalanceMark> &marks);
// The refusal of the marks (empty when they can be saved): no line with an
// operation, or the first line with an operation has no note.
QString marksError(const QList<BalanceMark> &marks);
// One request for every marked line, in one transaction.
void saveMarks(Db &db, const TProgramUser &user, const QList<BalanceMark> &marks, const QDate &today);
// Closes the listed requests (inc_key_no) in the name of the user.
void closeRequests(Db &db, const QList<qint64> &keys, const QString &closingUser);

// Basket writes of the equivalents' order dialog and the watch list.
void insertBasketLine(Db &db, const TProgramUser &user, const QString &stokKodu, double miktar);
// The customer's line of the stock gets the quantity (replacing the old one),
// or a new line is written.
void setBasketLine(Db &db, const TProgramUser &user, const QString &stokKodu, double miktar);

// The check of the equivalents' order quantity q against the minimum m:
// nullopt when it can be added, else the refusal (empty text: refused silently).
std::optional<QString> equivalentQuantityError(double q, double m);

} // namespace OrderLogic

// The watch list of the current customer.
namespace WatchList {

// A quantity typed into "Sipariş Miktarı": a whole number above 0, else the refusal.
std::optional<QString> quantityError(const QString &text);

enum class AddResult { Added, AlreadyWatched, NothingAdded };
AddResult add(Db &db, const QString &cariKodu, const QString &stokKodu, double miktar);
void remove(Db &db, qint64 key);
// The customer's entries whose item is in stock or critical (qryTakipKontrol).
RecordSet arrived(Db &db, const QString &cariKodu);
void setTick(Db &db, qint64 key, bool ticked);

struct Entry
{
    qint64 key = 0;
    QString stokKodu;
    double miktar = 0;
};
// Every entry becomes a new basket line and leaves the list, all or nothing.
void moveToBasket(Db &db, const TProgramUser &user, const QList<Entry> &entries);

} // namespace WatchList
