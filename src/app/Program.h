#pragma once

#include "orders/OrderFollowUpService.h"
#include "widgets/Seams.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class Db;
class OrderPlacement;
class BasketPage;
class CataloguePage;
class ProductListPage;
class SearchPage;
class ApprovalQueuePage;
class OrderPages;
class TfrmListeMain;
class VoiceAreas;

struct ProgramOptions
{
    // The company connection; empty: the data module's dbSirket.
    std::function<Db &()> db;
    // A connection of the search's own, for its worker thread; empty with
    // `db` empty: one more connection like the data module's, else none (the
    // search then runs on `db`).
    std::function<std::unique_ptr<Db>()> searchConnection;
    // A connection for each banner load; empty: the search's.
    std::function<std::unique_ptr<Db>()> bannerConnection;
    // Stand-ins a test puts in place of the program's own seams (not owned);
    // null members: the program's own.
    ProgramSeams replace;
};

// The running program: every page of the main window with its seams, built
// and connected by composeProgram. A child of the main window.
class FinancePages;
class FinanceToolsPages;

class Program : public QObject
{
    Q_OBJECT
public:
    Program(TfrmListeMain &window, ProgramOptions options);
    ~Program() override;

    const ProgramSeams &seams() const { return m_seams; }
    Db &db() const { return m_db(); }

    TfrmListeMain &window;
    SearchPage *searchPage = nullptr;
    BasketPage *basketPage = nullptr;
    ApprovalQueuePage *approvalQueue = nullptr;
    // The ready-made product lists (today's arrivals, best sellers, non-moving
    // stock, changed prices, critical stock) and the web catalogues.
    QList<ProductListPage *> productLists;
    CataloguePage *cataloguePage = nullptr;
    OrderPages *orderPages = nullptr;
    FinancePages *financePages = nullptr;
    VoiceAreas *voiceAreas = nullptr;
    // The virtual POS tab and the finance reports.
    FinanceToolsPages *financeToolsPages = nullptr;
    OrderPlacement &placement() const { return *m_placement; }

    // The session started: every page reads the session and the view is applied.
    void sessionStarted();
    // The session's customer changed.
    void customerChanged();

    // Seams connected to a feature that is not built yet, by name.
    QStringList notAvailableYet() const;

private:
    void buildSeams(const ProgramSeams &replace);
    void buildSearchPage();
    void buildVoice();
    void buildBasketPage();
    void buildAccountPages(const ProgramSeams &replace);
    void buildOrderPages();
    void buildCatalogueLists();
    void buildOrderFollowUp();
    OrderFollowUpService::Hooks orderFollowUpHooks();
    void buildFinanceToolsPages();
    void connectSession();

    std::function<Db &()> m_db;
    std::function<std::unique_ptr<Db>()> m_searchConnection;
    std::function<std::unique_ptr<Db>()> m_bannerConnection;
    ProgramSeams m_seams;
    std::vector<std::unique_ptr<Seam>> m_owned;
    std::unique_ptr<OrderPlacement> m_placement;
    QList<SessionParticipant *> m_participants;
};

// Builds every page of the main window and connects them, the data module,
// the login and the central error handler to each other. main() and the
// wiring test call it; runs once per window.
Program &composeProgram(TfrmListeMain &window, ProgramOptions options = {});
// The program composed for the window; null before composeProgram.
Program *programOf(const TfrmListeMain &window);

// The desktop-alert click: the sales-support tab with its "Sipariş Onay" page.
void ShowApprovalQueue(TfrmListeMain &window);
