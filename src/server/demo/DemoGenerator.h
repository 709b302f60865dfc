#pragma once

#include "server/demo/DemoCatalogue.h"
#include "server/demo/DemoData.h"
#include "server/demo/DemoRandom.h"

#include <QByteArray>

#include <map>
#include <string>
#include <vector>

struct sqlite3;

namespace Demo {

// A price-condition code with its general steps and per-brand line steps.
struct Condition
{
    std::string code;
    std::string caption;
    double isk1 = 0, isk2 = 0, isk3 = 0;
    int termDays = 0;
    double defaultLine = 0;
    std::vector<double> brandLine; // ISK4 per brand index
    std::vector<double> brandExtra; // ISK6 per brand index
};

struct Customer
{
    std::string code, name, address, city, district, phone, taxOffice, taxNo, email;
    std::string salesman, condition, group;
    int region = 0;
    int condIndex = 0;
    int termDays = 30;
    std::string state; // "", "B", "C"
    bool posRequired = false;
    bool company = true;
};

struct Salesman
{
    std::string login, code, name, phone, email;
    int type = 1; // 1 salesman, 2 sales support
};

// One order line as the documents phase builds it.
struct Line
{
    int product = 0;
    double qty = 0, gross = 0, net = 0, vat = 20;
    double isk[6] = {0, 0, 0, 0, 0, 0};
};

// Builds the demo database phase by phase on an open, empty connection.
class Generator
{
public:
    Generator(sqlite3 *db, const DemoOptions &options, const DemoData::Progress &progress);
    DemoData::Summary run();

private:
    // phases
    void settings();
    void referenceTables();
    void products();
    void pictures(std::vector<QByteArray> &blobs);
    void people();
    void documents();
    void accounts();
    void orderTools();
    void messages();
    // Ledger years, arrivals, price changes and relations for the product lists (DemoRelations.cpp).
    void relations();
    void orderFollowUp();
    void voice(); // DemoVoice.cpp
    // The demo's payment pages (DemoFinance.cpp).
    void finance();
    // The returns page and a return for the BA form (DemoBabs.cpp).
    void babs();
    // The demo dealer's documents for the invoice window (DemoInvoices.cpp).
    void invoices();

    // helpers
    void progress(int percent, const char *step);
    void begin();
    void commit();
    // "YYYY-MM-DD 00:00:00" of today minus `daysAgo` (negative: the future)
    const std::string &day(int daysAgo) const;
    std::string at(int daysAgo, int hour, int minute, int second = 0) const;
    int year() const;
    std::string nextNumber(const char *kind, const char *series);
    Line priceLine(const Customer &c, int productIndex, double qty, Random &r) const;
    std::string uuid(Random &r) const;

    sqlite3 *m_db;
    DemoOptions m_opt;
    DemoData::Progress m_progress;
    Catalogue m_cat;
    QDate m_today;
    std::vector<std::string> m_days; // index daysAgo + DayOffset
    std::vector<Condition> m_conditions;
    std::vector<Customer> m_customers;
    std::vector<Salesman> m_salesmen;
    std::map<std::string, long long> m_series; // "<kind>/<series>" -> last number
    DemoData::Summary m_summary;
    int m_lastPercent = -1;
};

// Number of customers and salesmen for a catalogue size.
int customerCount(int products);
int salesmanCount(int customers);

} // namespace Demo
