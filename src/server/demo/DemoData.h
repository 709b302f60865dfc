#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>

struct DemoOptions
{
    int products = 20000; // 50 .. 5 000 000
    quint64 seed = 20250101; // the same seed (and date) gives the same database
    QDate today; // the data's "today"; invalid: the current date
    int pictureEvery = 10; // one product in N has a picture ...
    int maxPictures = 20000; // ... up to this many
    bool overwrite = false; // replace an existing file
};

// Builds the demo database of the embedded server: a Turkish automotive
// spare-parts distributor with its catalogue, dealers, salesmen, orders, ERP
// documents and messages.
namespace DemoData {

// Called with 0..100 and the step's caption; returning false cancels.
using Progress = std::function<bool(int percent, const QString &step)>;

struct Summary
{
    qint64 products = 0;
    qint64 customers = 0;
    qint64 salesmen = 0;
    qint64 orders = 0;
    qint64 invoices = 0;
    qint64 pictures = 0;
    qint64 fileSize = 0;
};

// Writes the demo database to `file`. The data is written to a temporary file
// next to it, which is renamed into place only when everything succeeded;
// on failure or cancellation no file is left behind. Throws DbError.
Summary generate(const QString &file, const DemoOptions &options, const Progress &progress = {});
// The file generate() builds before renaming it to `file` (beside it, named
// by the process id). Its "-journal", "-wal" and "-shm" companions may exist too.
QString temporaryFile(const QString &file);
// Throws DbError when `file` cannot become the demo database: its folder is
// missing or not writable, it is a folder, or it exists and overwrite is off.
// generate() checks this before any work.
void checkTarget(const QString &file, bool overwrite);

// The demo users (see programs/demo-db/README.md).
namespace Users {
inline constexpr char Dealer[] = "120.01.001"; // password "1234", terminal 1
inline constexpr char GroupDealer[] = "120.01.010"; // terminals 1, 2, 3: "1234", "2222", "3333"
inline constexpr char GroupLinked1[] = "120.01.011"; // same firm (AYNICARI "120.01.010"), "1234"
inline constexpr char GroupLinked2[] = "120.01.012"; // same firm, "1234"
inline constexpr char InitialDealer[] = "120.01.020"; // still the initial password
inline constexpr char InvoiceLockedDealer[] = "120.01.030"; // account state "B", "1234"
inline constexpr char LockedDealer[] = "120.01.031"; // account state "C", "1234"
inline constexpr char PosDealer[] = "120.01.040"; // pays by virtual POS before ordering, "1234"
inline constexpr char LatePayer[] = "120.99.001"; // PLS01's, overdue debt above the warning limit
inline constexpr char SlightlyLatePayer[] = "120.99.002"; // PLS01's, overdue debt below the limit
inline constexpr char NoDebtDealer[] = "120.99.003"; // PLS01's, paid everything
inline constexpr char Salesman[] = "PLS01"; // "1234"
inline constexpr char Support[] = "DESTEK"; // sales support, "1234"
inline constexpr char ErpCompany[] = "NORSEL";
inline constexpr char ErpUser[] = "NETSIS"; // "1234"
inline constexpr char Password[] = "1234";
// The fixed first password of new users.
inline constexpr char InitialPassword[] = "sifre";
} // namespace Users

} // namespace DemoData
