#pragma once

#include "db/RecordSet.h"
#include "reports/Report.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <vector>

class Db;
class Params;
class TProgramUser;
class TProperties;

// The logic behind the customer account pages: no widgets.
namespace Account {

// ---------------------------------------------------------------- movements

struct Movements
{
    RecordSet rows;
    double borc = 0;
    double alacak = 0;
};
// ap_CariHareket of a customer.
Movements loadMovements(Db &db, const QString &cariKodu);

// The balance box under the movements: "Borç Bakiye" with the amount when
// debit exceeds credit, else "Alacak Bakiye" with the credit surplus (0 too).
struct Balance
{
    double amount = 0;
    QString caption;
};
Balance balanceOf(double borc, double alacak);

// ---------------------------------------------------------------- printed reports

// The statement of this year (ap_CariHareketDokumu) for a customer; empty
// when the customer has no movements.
std::optional<ReportDocument> statementReport(Db &db, const QString &cariKodu, const TProperties &p);
// Last year's statement of the session's customer; empty without movements.
std::optional<ReportDocument> previousYearReport(Db &db, const TProgramUser &user, const TProperties &p);
// The aging report (ap_GetYaslandirma); empty when the customer owes nothing.
// `outputError` receives the text of a failure while reading the outputs.
std::optional<ReportDocument> agingReport(
    Db &db, const QString &cariKodu, bool salesman, const TProperties &p, QString *outputError = nullptr);

// ---------------------------------------------------------------- aging

// The overdue-debt warning's text, when the warning is on and the overdue
// amount is above the limit; no call is made when it is off.
std::optional<QString> overdueWarning(Db &db, const QString &cariKodu, const TProperties &p);

struct SpecialAging
{
    RecordSet rows;
    bool red = false; // KirmiziMi of the first row
    QList<QPair<QString, QString>> panel; // caption, value
};
// ap_GetYaslandirmaRNK; rows empty when nothing is open.
SpecialAging loadSpecialAging(Db &db, const QString &cariKodu);

// ---------------------------------------------------------------- password

enum class PasswordCheck { NoCustomer, Wrong, Right };
// The typed password against the stored column of the session's terminal.
PasswordCheck checkAccountPassword(Db &db, const QString &kullaniciKodu, int terminal, const QString &typed);

// ---------------------------------------------------------------- customer panel

enum class PanelFilter { All, Basket, Online, Search };
// The panel's statement and parameters: filter lines, the salesman's
// restriction lines (each once, in order), ordered by code. The search text
// is bound as a parameter.
QString customerPanelSql(PanelFilter filter, const QStringList &restriction, const QString &searchText,
    const TProperties &p, Params &params);

// WhatsApp's "send" page for the representative's mobile number.
QUrl whatsAppUrl(const QString &mobile);

// ---------------------------------------------------------------- due-date calculator

// The rows of "Ortalama Vade Hesabı": each row holds the running total and the
// running amount-weighted average of days from the base date.
class DueDateCalculator
{
public:
    struct Row
    {
        int keyNo = 0;
        QDate vade;
        double tutar = 0;
        double toplam = 0;
        int gun = 0;
        QDate ortVade;
    };

    explicit DueDateCalculator(const QDate &base = QDate::currentDate()) : m_base(base) {}
    // Adds a row; false (nothing added) for an amount of 0 or less or an invalid date.
    bool add(const QDate &vade, double tutar);
    void remove(int index);
    void setBase(const QDate &base);
    void clear();

    QDate base() const { return m_base; }
    const std::vector<Row> &rows() const { return m_rows; }

private:
    void recompute();
    QDate m_base;
    std::vector<Row> m_rows;
    int m_counter = 0;
};

} // namespace Account
