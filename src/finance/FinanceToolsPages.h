#pragma once

#include "finance/FinanceReportPage.h"
#include "widgets/Seams.h"

#include <QHash>
#include <QObject>
#include <functional>

class Db;
class QPushButton;
class QTabWidget;
class ReturnsPage;
class SanalPosPage;

// Where the finance pages go in the main window, and what they need of it.
struct FinanceTabs
{
    QTabWidget *pgcPlasiyer = nullptr;
    QTabWidget *pgcSatisDestek = nullptr;
    QTabWidget *pgcStok = nullptr;
    QTabWidget *pgcSanalPOS = nullptr;
    // Shows the "Sanal POS" work-area page.
    std::function<void()> showPosTab;
    QTabWidget *pgcFinans = nullptr; // its "BA / BS" page
    // The hidden returns page and what shows it.
    QWidget *TabIade = nullptr;
    std::function<void()> showReturnsTab;
};

// The virtual POS tab, the salesman's, sales-support and stock reports, the
// BA/BS lists, the returns entry and the collection form they open.
class FinanceToolsPages : public QObject
{
    Q_OBJECT
public:
    FinanceToolsPages(std::function<Db &()> db, const ProgramSeams &seams, const FinanceTabs &tabs,
        const FinanceReportPage::Hooks &hooks, QObject *parent);

    QList<SessionParticipant *> participants() const;
    FinanceReportPage *report(const QString &gridName) const { return m_reports.value(gridName); }

    // The visit and collection form of a customer and day.
    void openCollectionForm(const QString &cariKod, const QString &cariIsim, const QDate &date);
    // "Tahsilat Kaydet": the current customer, today.
    void collectForCurrentCustomer();
    void fillSalesmanPickers();
    void chequeWarning();
    void setupSecondPosPage();
    void loadPosPage(const QString &url);
    void openPosForOrder();
    void posMessageTick();
    // A premium row: the invoice window when the row's kind allows it.
    void premiumRowOpened(const QString &gridName, int row);
    // "İade": the returns page, which registers a request when it shows.
    void showReturns();

    SanalPosPage *sanalPos = nullptr;
    ReturnsPage *returns = nullptr;
    QPushButton *btnTahsilatKaydet = nullptr;

private:
    FinanceReportPage *addReport(QTabWidget *tabs, const char *page, FinanceReportPage::Spec spec);
    std::function<Db &()> m_db;
    const ProgramSeams &m_seams;
    FinanceTabs m_tabs;
    FinanceReportPage::Hooks m_hooks;
    QHash<QString, FinanceReportPage *> m_reports;
    SessionParticipant *m_eBelgeStandIn = nullptr;
};

// The seam the rest of the program reaches these through.
class FinanceWindows final : public FinanceTools
{
public:
    explicit FinanceWindows(FinanceToolsPages *const &pages) : m_pages(pages) {}
    void fillSalesmanPickers() override { m_pages->fillSalesmanPickers(); }
    void chequeWarning() override { m_pages->chequeWarning(); }
    void setupSecondPosPage() override { m_pages->setupSecondPosPage(); }
    void loadPosPage(const QString &url) override { m_pages->loadPosPage(url); }
    void openPosForOrder() override { m_pages->openPosForOrder(); }
    void posMessageTick() override { m_pages->posMessageTick(); }
    bool returnsAvailable() const override { return true; }
    void showReturns(QWidget *) override { m_pages->showReturns(); }

private:
    FinanceToolsPages *const &m_pages;
};
