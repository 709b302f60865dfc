// Account history of the demo: last year's movements behind each customer's
// carried balance, and a few customers whose payment habits the overdue
// warning and the aging pages show (late above and below the warning limit,
// without debt, a cheque falling due today).

#include "server/demo/DemoGenerator.h"

#include "server/demo/DemoData.h"
#include "server/demo/DemoSql.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace Demo {
namespace {

// Stream number for last year's history; each customer's generator is seeded with it and the
// customer's position k, so one customer's draws do not depend on how many draws the others used.
enum Stream : uint64_t { LastYear = 60 };

// Rounds to the nearest cent, e.g. 12.3456 becomes 1234.56, rounds to 1235 and gives 12.35.
double cents(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// One opening-balance row of tblcahar: the customer, the salesman and the BORC amount the history
// must add up to.
struct Carried
{
    std::string code, salesman;
    double amount = 0;
};

// Returns the first column of the first row as text, or an empty string when there is no row or
// the value is NULL; a failed prepare goes to sqlFailure.
std::string text(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        sqlFailure(db, sql);
    std::string v;
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        v = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return v;
}

// The customer card of `from` copied under a new code and name, for the ERP too.
void copyCustomer(sqlite3 *db, const char *from, const char *code, const char *name, const std::string &salesman)
{
    for (const char *table : {"tb_carisabit", "TBLCASABIT", "TB_CARIYETKI"}) {
        std::vector<std::string> cols;
        sqlite3_stmt *st = nullptr;
        const std::string info = std::string("PRAGMA table_info(") + table + ")";
        sqlite3_prepare_v2(db, info.c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            cols.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
        std::string names, values;
        for (const std::string &c : cols) {
            // INCKEYNO is left out of both lists, so the copy does not take the source row's
            // value.
            if (c == "INCKEYNO")
                continue;
            names += (names.empty() ? "" : ", ") + c;
            // A bare column name in the SELECT list copies the source row's own value; only the
            // code, name, salesman, AYNICARI and CARI_DURUMU are replaced.
            std::string v = c;
            if (c == "CARI_KOD")
                v = "?1";
            else if (c == "CARI_ISIM")
                v = "?2";
            else if (c == "PLASIYER_KODU")
                v = "?3";
            else if (c == "AYNICARI" || c == "CARI_DURUMU")
                v = "''";
            values += (values.empty() ? "" : ", ") + v;
        }
        const std::string sql = "INSERT INTO " + std::string(table) + " (" + names + ") SELECT " + values + " FROM "
            + table + " WHERE CARI_KOD = ?4";
        Insert ins(db, sql.c_str());
        // Binds ?1 to ?4 in order: new code, new name, salesman, and the source code that the
        // WHERE clause selects.
        ins.row(code, name, salesman, from);
    }
}

} // namespace

void Generator::accounts()
{
    progress(75, "Cari geçmişi yazılıyor");
    // All movements below are written in one transaction that ends with commit() at the end of the
    // function.
    begin();
    Insert cah(m_db,
        "INSERT INTO tblcahar (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, HAREKET_TURU, BORC, ALACAK,"
        " PLASIYER_KODU, SUBE_KODU) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");

    // The opening balance of this year becomes last year's invoices and payments.
    std::vector<Carried> carried;
    {
        sqlite3_stmt *st = nullptr;
        // Rows of kind 'A' carry this year's opening balance; they are read before the DELETE
        // below removes them.
        const char *sql = "SELECT CARI_KOD, PLASIYER_KODU, BORC FROM tblcahar WHERE HAREKET_TURU = 'A'";
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
            sqlFailure(m_db, sql);
        while (sqlite3_step(st) == SQLITE_ROW)
            carried.push_back({reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                reinterpret_cast<const char *>(sqlite3_column_text(st, 1)), sqlite3_column_double(st, 2)});
        sqlite3_finalize(st);
    }
    // The balance is dropped and rebuilt from last year's invoices and payments that add up to the
    // same figure.
    exec(m_db, "DELETE FROM tblcahar WHERE HAREKET_TURU = 'A'");
    // day(n) means n days ago, so on 10 February dayOfYear is 41, thisYear is 40, day(40) is 1
    // January and day(41) is 31 December of last year.
    const int thisYear = m_today.dayOfYear() - 1; // days ago of 1 January
    const int lastYearDays = QDate(m_today.year() - 1, 1, 1).daysInYear();
    for (size_t k = 0; k < carried.size(); ++k) {
        const Carried &c = carried[k];
        Random r(m_opt.seed, LastYear, k);
        const int invoices = r.range(6, 14);
        std::vector<double> amounts;
        double debit = 0;
        for (int i = 0; i < invoices; ++i) {
            amounts.push_back(cents(r.real(800, 9000)));
            debit += amounts.back();
        }
        // payments make up the difference to the carried balance
        double toPay = cents(debit - c.amount);
        for (int i = 0; i < invoices; ++i) {
            // Spreads the invoices evenly over last year, the first invoice oldest; with 6
            // invoices and 365 days, i = 0 lands 312 days before 1 January and i = 5 lands 52 days
            // before it, and the due date is 30 days later.
            const int d = thisYear + 1 + (lastYearDays - 1) * (invoices - i) / (invoices + 1);
            char no[24];
            // Numbers are k * 20 + i and a customer has at most 14 invoices, so no two customers
            // share an invoice number.
            std::snprintf(no, sizeof no, "G%07zu", k * 20 + size_t(i));
            cah.row(c.code, day(d), day(d - 30), no, "Satış Faturası", "B", amounts[size_t(i)], 0.0, c.salesman);
        }
        const int payments = r.range(3, 8);
        // Each payment takes 20 to 45 % of what is left and the last one takes the whole
        // remainder, so the loop ends with toPay at zero unless it stops earlier under half a
        // cent.
        for (int i = 0; i < payments && std::abs(toPay) > 0.005; ++i) {
            const double amount = i == payments - 1 ? toPay : cents(toPay * r.real(0.2, 0.45));
            toPay = cents(toPay - amount);
            // Payment dates are drawn across last year independently of the invoice dates.
            const int d = thisYear + 1 + r.range(0, lastYearDays - 40);
            char no[24];
            std::snprintf(no, sizeof no, "GT%06zu", k * 10 + size_t(i));
            // A negative remainder, when the carried balance exceeds the invoices, is booked as a
            // debit price difference instead of a payment.
            if (amount > 0)
                cah.row(c.code, day(d), day(d), no, "Havale / EFT", "G", 0.0, amount, c.salesman);
            else
                cah.row(c.code, day(d), day(d), no, "Fiyat farkı", "B", -amount, 0.0, c.salesman);
        }
    }

    // Customers of the first salesman whose habits the warnings show.
    const std::string salesman =
        text(m_db, "SELECT PLASIYER_KODU FROM tb_plasiyer WHERE plasiyer_giris_kodu = 'PLS01'");
    using namespace DemoData::Users;
    // Three new customers copied from the default dealer's card, all under the salesman found
    // above.
    copyCustomer(m_db, Dealer, LatePayer, "KAYA'NIN OTO YEDEK PARÇA LTD. ŞTİ.", salesman);
    copyCustomer(m_db, Dealer, SlightlyLatePayer, "ÇINAR OTO ELEKTRİK", salesman);
    copyCustomer(m_db, Dealer, NoDebtDealer, "DOĞRU ÖDEME OTOMOTİV A.Ş.", salesman);
    struct Move
    {
        const char *code;
        int daysAgo, term;
        const char *no, *text, *kind;
        double borc, alacak;
    };
    // Each move is dated daysAgo and falls due term days later, e.g. the first one is 400 days old
    // and fell due 370 days ago; LatePayer ends with 54241.60 debit against 15000.00 credit, while
    // NoDebtDealer's payments equal its invoices.
    const Move moves[] = {
        {LatePayer, 400, 30, "G9000001", "Satış Faturası", "B", 18500.00, 0},
        {LatePayer, 300, 30, "G9000002", "Satış Faturası", "B", 12250.40, 0},
        {LatePayer, 250, 0, "GT900001", "Havale / EFT", "G", 0, 15000.00},
        {LatePayer, 150, 60, "F9000003", "Satış Faturası", "B", 9870.35, 0},
        {LatePayer, 95, 30, "F9000004", "Satış Faturası", "B", 6420.00, 0},
        {LatePayer, 40, 30, "F9000005", "Satış Faturası", "B", 4310.75, 0},
        {LatePayer, 10, 45, "F9000006", "Satış Faturası", "B", 2890.10, 0},
        {SlightlyLatePayer, 200, 30, "G9000011", "Satış Faturası", "B", 5200.00, 0},
        {SlightlyLatePayer, 120, 0, "GT900011", "Nakit tahsilat", "D", 0, 5200.00},
        {SlightlyLatePayer, 80, 30, "F9000012", "Satış Faturası", "B", 650.00, 0},
        {SlightlyLatePayer, 20, 30, "F9000013", "Satış Faturası", "B", 3100.00, 0},
        {NoDebtDealer, 380, 30, "G9000021", "Satış Faturası", "B", 7400.00, 0},
        {NoDebtDealer, 340, 0, "GT900021", "Havale / EFT", "G", 0, 7400.00},
        {NoDebtDealer, 90, 30, "F9000022", "Satış Faturası", "B", 3300.00, 0},
        {NoDebtDealer, 60, 0, "GT900022", "Kredi kartı tahsilatı", "H", 0, 3300.00},
    };
    for (const Move &m : moves)
        cah.row(m.code, day(m.daysAgo), day(m.daysAgo - m.term), m.no, m.text, m.kind, m.borc, m.alacak, salesman);

    // the default dealer and the one who pays first keep up with their payments:
    // nothing of theirs is more than a month overdue
    int receipt = 0;
    // For each of the two dealers, any debit due more than 30 days ago that their credits do not
    // cover is paid two days ago, so none of it stays overdue.
    for (const char *code : {Dealer, PosDealer}) {
        // The due date is compared with day(30) as text, so the dates must be written in a form
        // that sorts by date.
        const std::string sql = "SELECT TOTAL(CASE WHEN VADE_TARIHI < '" + day(30)
            + "' THEN BORC ELSE 0 END) - TOTAL(ALACAK) FROM tblcahar WHERE CARI_KOD = '" + code + "'";
        // An empty result converts to 0, so nothing is paid then.
        const double overdue = cents(std::atof(text(m_db, sql.c_str()).c_str()));
        char no[16];
        // The receipt number is counted for both dealers even when no payment is written.
        std::snprintf(no, sizeof no, "GT90003%d", ++receipt);
        if (overdue > 0)
            cah.row(code, day(2), day(2), no, "Havale / EFT", "G", 0.0, overdue, salesman);
    }
    // Counts the three copied customers.
    m_summary.customers += 3;

    // cheques in the portfolio: one falling due today, one later
    Insert cek(m_db,
        "INSERT INTO TB_CEKSENET (CARI_KOD, EVRAK_TIPI, EVRAKNO, SERINO, VADETARIH, ASIL_BORCLU, TUTAR,"
        " EVRAK_BILGI, DURUM, GIRIS_TARIHI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'P', ?)");
    // Arguments follow the column list: due date VADETARIH, amount TUTAR, then the entry date
    // GIRIS_TARIHI; day(0) falls due today and day(-45) lies 45 days ahead.
    cek.row(LatePayer, "ÇEK", "4411201", "312", day(0), "KAYA'NIN OTO YEDEK PARÇA LTD. ŞTİ.", 5000.0,
        "ÖRNEK BANK A.Ş. / KARTAL", day(60));
    cek.row(LatePayer, "SENET", "0000417", "", day(-45), "KAYA'NIN OTO YEDEK PARÇA LTD. ŞTİ.", 7500.0, "", day(30));
    cek.row(Dealer, "ÇEK", "5520833", "118", day(0), "ÖZKAN OTO YEDEK PARÇA LTD. ŞTİ.", 3250.0,
        "DEMO KATILIM BANKASI / İKİTELLİ", day(40));
    commit();
}

} // namespace Demo
