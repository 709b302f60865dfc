// The map of the program: what each page offers and takes, connected in one
// place. Read top to bottom: the features still to come, the seams the
// program offers, the pages of the main window, then the session.

#include "app/Program.h"

#include "account/AccountPages.h"
#include "app/ActiveClock.h"
#include "app/AppState.h"
#include "app/BayiApplication.h"
#include "app/NotAvailable.h"
#include "app/PropertiesStore.h"
#include "app/ServerSettings.h"
#include "app/SessionSetup.h"
#include "app/TfrmListeMain.h"
#include "basket/ApprovalQueuePage.h"
#include "basket/BasketPage.h"
#include "basket/OrderPlacement.h"
#include "basket/SiparisEkle.h"
#include "basket/TFrmSiparisDetay.h"
#include "basket/TStokBilgiOps.h"
#include "catalogue/CatalogueIcons.h"
#include "catalogue/CatalogueRelationsWindows.h"
#include "catalogue/ProductLists.h"
#include "catalogue/SearchPage.h"
#include "catalogue/TfrmResim.h"
#include "core/ErrorLogFile.h"
#include "core/AddressPolicy.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "data/DbFactory.h"
#include "data/TDataListeModul.h"
#include "dialogs/RehberSql.h"
#include "dialogs/TRehber.h"
#include "dialogs/TfrmGirisEkrani.h"
#include "erp/ErpInterface.h"
#include "finance/FinanceToolsPages.h"
#include "finance/ReturnsPage.h"
#include "finance/SanalPosPage.h"
#include "finance/TFrmFaturaDetay.h"
#include "messages/ErrorHandler.h"
#include "messages/TfrmBildirim.h"
#include "messages/TfrmIstekSikayet.h"
#include "messages/VoiceAreas.h"
#include "orders/OrderFollowUpService.h"
#include "orders/OrderPages.h"
#include "ordertools/OrderToolsPages.h"
#include "update/TfrmGuncelleme.h"
#include "update/Updater.h"
#include "widgets/ApplySessionView.h"
#include "widgets/Browser.h"
#include "widgets/DataGrid.h"
#include "widgets/ModalDialogs.h"
#include "widgets/TfrmPreloader.h"
#include "widgets/WaitCursor.h"
#include "widgets/WidgetPrompter.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <thread>

namespace {

// ---------------------------------------------------------------- seams the program offers

// Pictures of a stock in TfrmResim, stepping through the list it came from.
class ResimViewer final : public PictureViewer
{
public:
    // The getter is stored, not the connection, so each showing uses the connection current then.
    explicit ResimViewer(std::function<Db &()> db) : m_db(std::move(db)) {}
    void showPictures(QWidget *parent, const QString &stokKodu, const QString &stokAdi, DataGrid *list) override
    {
        // With no parent the shared dialog host owns the dialog.
        TfrmResim dlg(m_db(), stokKodu, stokAdi, list, parent ? parent : dialogHost());
        runModal(dlg);
    }

private:
    std::function<Db &()> m_db;
};

// The add-to-basket dialog, showing the catalogue grid's columns as the user
// sees them, with the picture viewer of the program.
class SiparisEkleEntry final : public BasketEntry
{
public:
    // seams and search are references to the Program's members. searchPage is still null while
    // seams are built and is read only at call time.
    SiparisEkleEntry(std::function<Db &()> db, const ProgramSeams &seams, SearchPage *const &search)
        : m_db(std::move(db))
        , m_seams(seams)
        , m_search(search)
    {}
    bool addToBasket(QWidget *parent, const QString &stokKodu, const QString &origin) override
    {
        SiparisEkleOptions options;
        options.parent = parent;
        SearchPage *const &search = m_search;
        // Reads the search page pointer when called, so before the search page exists every column
        // follows the session view.
        options.view.columnVisible = [&search](const QString &name) {
            DataGrid *grid = search ? search->grdArama : nullptr;
            // The grid decides only for columns it has; any other column is visible unless the
            // session view hides it.
            if (grid && grid->columnIndex(name) >= 0)
                return grid->isColumnVisible(name);
            return sessionView().isVisible(name, true);
        };
        options.view.columnCaption = [&search](const QString &name) {
            DataGrid *grid = search ? search->grdArama : nullptr;
            if (grid) {
                if (const GridColumn *c = grid->column(name))
                    return c->caption;
            }
            // Falls back to the session view's caption, and to an empty string when neither the
            // grid nor the session has one.
            return sessionView().caption(name).value_or(QString());
        };
        const ProgramSeams &seams = m_seams;
        // Pictures go through the seam, so a replacement picture viewer given to the Program is
        // used here as well.
        options.view.showPicture = [&seams](const QString &kod, const QString &adi) {
            seams.pictures->showPictures(dialogHost(), kod, adi, nullptr);
        };
        return SiparisEkle(m_db(), stokKodu, origin, options);
    }

private:
    std::function<Db &()> m_db;
    const ProgramSeams &m_seams;
    SearchPage *const &m_search;
};

// The search page as other pages use it.
class SearchPageSeam final : public CatalogueSearch
{
public:
    explicit SearchPageSeam(SearchPage *const &page) : m_page(page) {}
    // Every call forwards to the search page at call time; the page must exist by then.
    bool filtersFilled() const override { return m_page->vrtkontrol(); }
    void runSearch() override { m_page->actBulExecute(); }
    void clearSearch() override { m_page->actTemizleExecute(); }
    QString salesmanStockHint(const QString &stokKodu) override { return m_page->salesmanStockHint(stokKodu); }
    QString factoryStockHint(const QString &stokKodu) override { return m_page->factoryStockHint(stokKodu); }
    QString stockStateHint(const QString &code) override { return m_page->dealerStockHint(code); }
    QIcon equivalentIcon(int code) override
    {
        // Codes of zero or below have no icon.
        return code > 0 ? ::equivalentIcon(code, separateEquivalents()) : QIcon();
    }
    QString equivalentHint(int code) override
    {
        // Only codes 1 and 2 have a hint. Without the separate-equivalents setting both give
        // "Muadili var"; with it, 1 means in stock and 2 means out of stock.
        if (code != 1 && code != 2)
            return {};
        if (!separateEquivalents())
            return QStringLiteral("Muadili var");
        return code == 1 ? QStringLiteral("Muadili var, stokta mevcut")
                         : QStringLiteral("Muadili var, stokta mevcut değil");
    }
    QIcon pictureFlagIcon() override { return ::pictureFlagIcon(); }

private:
    static bool separateEquivalents()
    {
        // False before login, while no Properties exist.
        const TProperties *p = sessionState().Properties;
        return p && p->MuadilVarYok;
    }
    SearchPage *const &m_page;
};

// The basket page as other pages use it.
class BasketPageSeam final : public BasketView
{
public:
    explicit BasketPageSeam(BasketPage *const &page) : m_page(page) {}
    void reopen() override { m_page->reopen(); }
    int countAll() override
    {
        // The count is always over all baskets, and the page keeps that scope afterwards.
        m_page->setScopeAll(true);
        m_page->reopen();
        return m_page->rowCount();
    }

private:
    BasketPage *const &m_page;
};

// Banners, footer, messages, requests and the program update.
class VoiceSeam final : public DistributorVoice
{
public:
    VoiceSeam(std::function<Db &()> db, VoiceAreas *const &areas) : m_db(std::move(db)), m_areas(areas) {}
    void bannerLeftTick() override { m_areas->bannerLeftTick(); }
    void bannerRightTick() override { m_areas->bannerRightTick(); }
    void footerTick() override { m_areas->footerTick(); }
    bool runUpdateWizard() override { return wizard(std::nullopt); }
    bool updateAtLogin() override
    {
        // A newer signed version on the update server: the wizard, and no
        // session. An unreachable, slow or hostile server does not keep
        // anyone out: the check has a deadline, and "İptal" on the wait
        // window skips it.
        if (!UpdateServerConfigured())
            return false;
        // Read once so the fetch and the version comparison use the same settings.
        const UpdateSettings settings = settingsNow();
        std::optional<UpdateOffer> offer;
        // Shared by the wait window's cancel button and the fetch; it lives on this stack frame,
        // and the thread is joined before the frame ends.
        std::atomic_bool cancel {false};
        QEventLoop loop;
        TfrmPreloader::instance()->setCancel([&cancel] { cancel = true; });
        // The fetch runs on its own thread while the local event loop keeps the wait window live.
        // The thread asks the loop to quit through a queued call, so the quit runs in the GUI
        // thread.
        std::thread check([&] {
            try {
                offer = FetchUpdateOffer(settings, cancel);
            } catch (const std::exception &e) {
                // A failure is written to the error log and offer stays empty, so login goes on
                // without the wizard.
                appendErrorLog(errorLogLine(QDateTime::currentDateTime(), QStringLiteral("TfrmGirisEkrani"),
                    QStringLiteral("Update"), exceptionMessage(e)));
            }
            QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        });
        loop.exec();
        // Joined after the loop ends, so offer is fully written before it is read below.
        check.join();
        // The callback captures the local flag and must not outlive this call.
        TfrmPreloader::instance()->setCancel({});
        // The wizard runs only when NotNewerReason gives an empty text, which means the offered
        // version counts as newer than the installed one.
        if (!offer || !NotNewerReason(offer->manifest.version, settings.installedVersion).isEmpty())
            return false;
        // True whatever the wizard's outcome: an offered update means no session starts.
        wizard(std::move(offer));
        return true;
    }
    void requestsAndComplaints(QWidget *parent) override
    {
        TfrmIstekSikayet dlg(m_db(), ProgramUser(), parent);
        runModal(dlg);
    }

private:
    static UpdateSettings settingsNow()
    {
        const TProperties *p = sessionState().Properties;
        // Before login there are no Properties, and the settings are read under a fixed company
        // name.
        return UpdateSettingsFromIni(p ? p->CompanyBr() : QStringLiteral("Norsel"));
    }
    static bool wizard(std::optional<UpdateOffer> offer)
    {
        // The login's wait window would cover the wizard.
        if (TfrmPreloader *p = TfrmPreloader::instance())
            p->hide();
        TfrmGuncelleme dlg(settingsNow(), std::move(offer), dialogHost());
        runModal(dlg);
        // True only when the wizard reports an installed update.
        return dlg.outcome() == TfrmGuncelleme::Outcome::Installed;
    }

    std::function<Db &()> m_db;
    VoiceAreas *const &m_areas;
};

// The test's stand-in when there is one, else the program's own (kept alive by `owned`).
template <typename T, typename Own>
T *pick(T *replacement, std::vector<std::unique_ptr<Seam>> &owned, std::unique_ptr<Own> own)
{
    // Example: with a test's pictures seam that seam is returned, and own is destroyed when this
    // function returns; otherwise own moves into owned and its raw pointer is returned.
    if (replacement)
        return replacement;
    T *p = own.get();
    owned.push_back(std::move(own));
    return p;
}

QWidget *innerPage(QTabWidget *tabs, const char *name)
{
    // A recursive search by object name; null when the sheet is absent.
    return tabs->findChild<QWidget *>(QLatin1String(name));
}

// The look-ups of the complementary-groups screen.
TfrmTamamlayici::Lookups relationLookups(const std::function<Db &()> &db)
{
    // The first look-up lists complementary groups and the second lists stocks; each opens a new
    // lookup dialog on the shared dialog host.
    return {
        [db] { return TRehber(db(), dialogHost()).RehberCreate(TRehberListType::rbTamamlayici); },
        [db] { return TRehber(db(), dialogHost()).RehberCreate(TRehberListType::rbStok); },
    };
}

QBoxLayout *pageLayout(QWidget *page)
{
    if (!page->layout()) {
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // Null when the page already has a layout that is not a box layout.
    return qobject_cast<QBoxLayout *>(page->layout());
}

} // namespace

// ---------------------------------------------------------------- the program

Program::Program(TfrmListeMain &w, ProgramOptions options)
    : QObject(&w)
    , window(w)
    , m_db(std::move(options.db))
    , m_searchConnection(std::move(options.searchConnection))
    , m_bannerConnection(std::move(options.bannerConnection))
{
    // programOf finds the Program by this name among the window's direct children.
    setObjectName(QStringLiteral("Program"));
    // The default search connection is filled in only with the default connection; a caller that
    // gives db keeps its own search connection, even an empty one.
    if (!m_db) {
        m_db = []() -> Db & { return TDataListeModul::instance().dbSirket(); };
        if (!m_searchConnection)
            m_searchConnection = [] { return openDatabase(TDataListeModul::instance().BannerSettings()); };
    }
    // Seams come first because every page takes m_seams, and they see the page pointers that later
    // steps fill in. Accounts need basketPage, orders need m_seams.customers, and connectSession
    // needs all of them.
    buildSeams(options.replace);
    buildSearchPage();
    buildVoice();
    buildBasketPage();
    buildAccountPages(options.replace);
    buildOrderPages();
    buildCatalogueLists();
    buildOrderFollowUp();
    buildFinanceToolsPages();
    connectSession();
    // The window gets the seams only once everything they point to is built.
    w.setSeams(&m_seams);
}

Program::~Program()
{
    // Cleared only if the window still holds this Program's seams.
    if (window.seams() == &m_seams)
        window.setSeams(nullptr);
}

void Program::buildSeams(const ProgramSeams &r)
{
    // Features still to come: "not available yet", their actions disabled.

    // Built: pictures, adding to the basket, the search and basket pages.
    m_seams.pictures = pick(r.pictures, m_owned, std::make_unique<ResimViewer>(m_db));
    // searchPage is passed as a reference to the member, still null here and set by
    // buildSearchPage.
    m_seams.basketEntry = pick(r.basketEntry, m_owned, std::make_unique<SiparisEkleEntry>(m_db, m_seams, searchPage));
    m_seams.search = pick(r.search, m_owned, std::make_unique<SearchPageSeam>(searchPage));
    m_seams.basket = pick(r.basket, m_owned, std::make_unique<BasketPageSeam>(basketPage));
    auto relations = std::make_unique<CatalogueRelationsWindows>(m_db, m_seams, searchPage, relationLookups(m_db));
    relations->connection = m_searchConnection;
    m_seams.relations = pick(r.relations, m_owned, std::move(relations));
    // orderPages is filled later by buildOrderFollowUp; the service sees it through the member.
    m_seams.orders =
        pick(r.orders, m_owned, std::make_unique<OrderFollowUpService>(m_seams, orderPages, orderFollowUpHooks()));
    // voiceAreas is set by buildVoice, which runs after this.
    m_seams.voice = pick(r.voice, m_owned, std::make_unique<VoiceSeam>(m_db, voiceAreas));
    m_seams.orderTools = pick(r.orderTools, m_owned, std::make_unique<OrderToolsSeam>(m_db));
    // financeToolsPages is set by buildFinanceToolsPages, the last page step.
    m_seams.finance = pick(r.finance, m_owned, std::make_unique<FinanceWindows>(financeToolsPages));
    m_seams.invoices = pick(r.invoices, m_owned, std::make_unique<InvoiceDetailWindow>(m_db));
}

// ---------------------------------------------------------------- search page

void Program::buildSearchPage()
{
    TfrmListeMain &w = window;
    QPointer<TfrmListeMain> win(&w);
    auto *page = new SearchPage(m_seams, w.tabArama);
    searchPage = page;
    // Participants get sessionStarted and customerChanged in the order they are added.
    m_participants << page;

    // Filter panel above the result pages, left of the banner strip; detail
    // panel below; the grid and the OEM numbers on their sheets.
    auto *tabLayout = qobject_cast<QBoxLayout *>(w.tabArama->layout());
    // The filter panel goes first in the upper panel, aligned to the top.
    qobject_cast<QBoxLayout *>(w.pnlAramaUst->layout())->insertWidget(0, page, 0, Qt::AlignTop);
    // The discount panel goes directly after pgcAna in the search tab's layout.
    tabLayout->insertWidget(tabLayout->indexOf(w.pgcAna) + 1, page->pnlIskonto);
    QWidget *tabStokListesi = w.pgcAna->findChild<QWidget *>(QStringLiteral("tabStokListesi"));
    QWidget *tabOem = w.pgcAna->findChild<QWidget *>(QStringLiteral("tabOemNumaralari"));
    tabStokListesi->layout()->addWidget(page->pnlStokListesi);
    page->pnlStokListesi->setVisible(true);
    tabOem->layout()->addWidget(page->pnlOem);
    page->pnlOem->setVisible(true);
    page->pgcAna = w.pgcAna;
    page->tabStokListesi = tabStokListesi;
    page->tabOemNumaralari = tabOem;

    SearchPage::Hooks &h = page->hooks;
    h.db = m_db;
    // Counts as active only while the window exists and the search tab is the work area's current
    // page.
    h.searchTabActive = [win] { return win && win->pgcWorkArea->currentWidget() == win->tabArama; };
    h.activateSearchTab = [win] {
        if (win)
            win->ShowPage(win->tabArama);
    };
    h.connectionCheck = [] { TDataListeModul::instance().BaglantiKontrol(); };
    // Zero once the window is gone.
    h.activeMinutes = [win] { return win ? win->activeClock().activeMinutes() : 0; };
    h.hideWaitWindow = [] {
        if (TfrmPreloader *p = TfrmPreloader::instance())
            p->hide();
    };
    h.searchConnection = m_searchConnection;
    // A grid to copy from is offered only while the basket tab is current.
    h.copyGrid = [this, win]() -> DataGrid * {
        if (!win || win->pgcWorkArea->currentWidget() != win->tabSepet)
            return nullptr;
        return basketPage ? basketPage->GridSepet : nullptr;
    };

    QObject::connect(w.actBul, &QAction::triggered, page, [page] { page->actBulExecute(); });
    QObject::connect(w.actTemizle, &QAction::triggered, page, [page] { page->actTemizleExecute(); });
    QObject::connect(w.ackHizliArama, &QAction::triggered, page, [page] { page->edtHizliArama->setFocus(); });
    QObject::connect(w.ackIskonto, &QAction::triggered, page, [page] { page->ackIskontoExecute(); });
    QObject::connect(w.ackResim, &QAction::triggered, page, [page] { page->ackResimExecute(); });
    QObject::connect(w.actTedarikciLoad, &QAction::triggered, page, [page] { page->actTedarikciLoadExecute(); });
    QObject::connect(w.actMarkaLoad, &QAction::triggered, page, [page] { page->actMarkaLoadExecute(); });
    QObject::connect(w.actModelLoad, &QAction::triggered, page, [page] { page->actModelLoadExecute(); });
    QObject::connect(w.actAnaKategoriLoad, &QAction::triggered, page, [page] { page->actAnaKategoriLoadExecute(); });
    QObject::connect(w.actAltKategoriLoad, &QAction::triggered, page, [page] { page->actAltKategoriLoadExecute(); });
    QObject::connect(w.actAltKategori2Load, &QAction::triggered, page, [page] { page->actAltKategori2LoadExecute(); });

    const std::function<Db &()> db = m_db;
    // Runs on every change of the work area but acts only when the search tab becomes current. The
    // user's program check runs only in an active session with a logged-in user.
    QObject::connect(w.pgcWorkArea, &QStackedWidget::currentChanged, page, [win, page, db](int) {
        if (!win || win->pgcWorkArea->currentWidget() != win->tabArama)
            return;
        page->tabAramaShow();
        if (sessionState().SessionActive && sessionState().ProgramUser)
            ProgramAktifMiOrEnd(db(), ProgramUser().KullaniciTipi);
    });
    // The OEM sheet loads its content only when it becomes the current sheet.
    QObject::connect(w.pgcAna, &QTabWidget::currentChanged, page, [page, tabOem](int) {
        if (page->pgcAna->currentWidget() == tabOem)
            page->tabOemShow();
    });

    // The result grid's column widths, kept per user.
    PropertiesStore &store = w.propertiesStore();
    QPointer<DataGrid> grid(page->grdArama);
    // Saved and restored under this key per user; once the grid is gone, saving gives an empty
    // variant and restoring does nothing.
    store.registerValue(
        QStringLiteral("grdAramaView/Layout"),
        [grid]() -> QVariant { return grid ? QVariant(grid->saveLayout()) : QVariant(); },
        [grid](const QVariant &v) {
            if (grid)
                grid->restoreLayout(v.toByteArray());
        });
}

// ---------------------------------------------------------------- basket page

void Program::buildBasketPage()
{
    TfrmListeMain &w = window;
    QPointer<TfrmListeMain> win(&w);
    auto *page = new BasketPage(m_seams, w.tabSepet);
    basketPage = page;
    // Registered after the search page, so it is told of a session or customer change second.
    m_participants << page;
    w.tabSepet->layout()->addWidget(page);

    BasketPage::Hooks &h = page->hooks;
    h.db = m_db;
    const std::function<Db &()> db = m_db;
    // Plasiyer restricts to the user's own code, Tum is unrestricted, and Musteri uses the
    // salesman's customer restriction lines; any other value gives an empty code.
    h.openBasketLookup = [win, db](AcikSepetRehber kind) {
        const TProgramUser &user = ProgramUser();
        TRehber rehber(db(), win);
        switch (kind) {
        case AcikSepetRehber::Plasiyer:
            return rehber.RehberCreate(TRehberListType::rbPlsAcikSepet, RehberKisit::plasiyer(user.KullaniciKodu));
        case AcikSepetRehber::Tum:
            return rehber.RehberCreate(TRehberListType::rbTumAcikSepet);
        case AcikSepetRehber::Musteri:
            return rehber.RehberCreate(
                TRehberListType::rbMusteriAcikSepet, RehberKisit::serverLines(user.PlasiyerCariKisit));
        }
        return QString();
    };
    h.cariLookup = [win, db] {
        TRehber rehber(db(), win);
        return rehber.RehberCreate(TRehberListType::rbCari, RehberKisit::serverLines(ProgramUser().PlasiyerCariKisit));
    };
    h.loadCustomer = [win, db](const QString &code) {
        // Loads the chosen customer with terminal number 1.
        if (win)
            MusteriYukle(db(), *win, code, 1);
    };
    // Unlike the search page's check, this one returns the outcome to the page as well as ending
    // the session when the check fails.
    h.programAktifMi = [db] { return ProgramAktifMiOrEnd(db(), ProgramUser().KullaniciTipi); };

    QObject::connect(w.actSepetOpen, &QAction::triggered, page, [page] { page->actSepetOpenExecute(); });
    QObject::connect(w.actSepetSil, &QAction::triggered, page, [page] { page->actSepetSilExecute(); });
    QObject::connect(w.actSepetAltBosalt, &QAction::triggered, page, [page] { page->actSepetAltBosaltExecute(); });
    QObject::connect(w.ackSepetSecim, &QAction::triggered, page, [page] { page->ackSepetSecimExecute(); });
    QObject::connect(w.ackTumSepetSecim, &QAction::triggered, page, [page] { page->ackTumSepetSecimExecute(); });
    QObject::connect(
        w.ackMusteriSepetSecim, &QAction::triggered, page, [page] { page->ackMusteriSepetSecimExecute(); });
    QObject::connect(page->btnHemenGonder, &QPushButton::clicked, w.actHemenSiparis, &QAction::trigger);
    // Quick order from anywhere in the window: the basket tab, then its dialog.
    auto *quickOrder = new QAction(QStringLiteral("Hızlı Sipariş"), &w);
    quickOrder->setObjectName(QStringLiteral("actHizliSiparis"));
    quickOrder->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    quickOrder->setShortcutContext(Qt::WindowShortcut);
    // A shortcut fires only for an action added to a widget, so the action is added to the window.
    w.QWidget::addAction(quickOrder);
    QObject::connect(quickOrder, &QAction::triggered, page, [win, page] {
        if (!win)
            return;
        // The basket tab is shown before the quick-order dialog opens.
        win->ShowPage(win->tabSepet);
        page->openQuickOrder();
    });
    QObject::connect(page->btnSepetSil, &QPushButton::clicked, w.actSepetSil, &QAction::trigger);
    // The buttons are enabled as their actions are.
    for (auto [action, button] :
        {std::pair {w.actHemenSiparis, page->btnHemenGonder}, std::pair {w.actSepetSil, page->btnSepetSil}}) {
        // QAction::changed fires only on later changes, so the current state is copied once here.
        button->setEnabled(action->isEnabled());
        QObject::connect(
            action, &QAction::changed, button, [action, button] { button->setEnabled(action->isEnabled()); });
    }

    // tabSepetShow / tabSepetHide follow the work area's current page.
    auto previous = std::make_shared<QPointer<QWidget>>(w.pgcWorkArea->currentWidget());
    // Example: tabSepet to tabStok calls only tabSepetHide, and tabStok to tabSepet calls only
    // tabSepetShow; the shared pointer remembers the page between calls.
    QObject::connect(w.pgcWorkArea, &QStackedWidget::currentChanged, page, [win, page, previous](int) {
        if (!win)
            return;
        QWidget *current = win->pgcWorkArea->currentWidget();
        QWidget *before = *previous;
        *previous = current;
        if (before == win->tabSepet && current != win->tabSepet)
            page->tabSepetHide();
        if (current == win->tabSepet && before != win->tabSepet)
            page->tabSepetShow();
    });
}

// ---------------------------------------------------------------- customer account

void Program::buildAccountPages(const ProgramSeams &r)
{
    TfrmListeMain &w = window;
    QPointer<TfrmListeMain> win(&w);
    const std::function<Db &()> db = m_db;

    // The finance tab's pages and the salesman's regional aging list.
    auto *finance = new FinancePages(w.pgcFinans, w.pgcPlasiyer, &w);
    financePages = finance;
    // Registered third, after the search and basket pages.
    m_participants << finance;
    finance->hooks.db = db;
    finance->hooks.connection = m_searchConnection;
    // Uses the invoices seam picked in buildSeams, so a replacement given in the options is called
    // here.
    InvoiceDetail *invoices = m_seams.invoices;
    finance->hooks.showInvoice = [invoices, win](
                                     const QString &belgeNo, const QString &cariKodu, const QDateTime &tarih) {
        // Shows a message instead of the window when the invoice seam is not available. The
        // invoice carries the customer name shown in pnlMusteriAdi, or empty without a window.
        if (!invoices->available()) {
            ShowMessageDialog(QStringLiteral("Fatura detay ekranı henüz kullanılamıyor."), MessageKind::Attention);
            return;
        }
        // "Cari İsim": the customer name the main window shows
        invoices->showInvoice(win, {belgeNo, cariKodu, tarih, win ? win->pnlMusteriAdi->text() : QString()});
    };
    finance->hooks.showSearchTab = [win] {
        if (win)
            win->ShowPage(win->tabArama);
    };
    auto previous = std::make_shared<QPointer<QWidget>>(w.pgcWorkArea->currentWidget());
    // Same tracking as the basket tab: tabFinansHide when leaving the finance tab and
    // tabFinansShow when entering it.
    QObject::connect(w.pgcWorkArea, &QStackedWidget::currentChanged, finance, [win, finance, previous](int) {
        QWidget *current = win->pgcWorkArea->currentWidget();
        QWidget *before = *previous;
        *previous = current;
        if (before == win->tabFinans && current != win->tabFinans)
            finance->tabFinansHide();
        if (current == win->tabFinans && before != win->tabFinans)
            finance->tabFinansShow();
    });

    // The quick customer panel on the basket tab.
    auto *panel = new CustomerPanel(basketPage->pnlCari);
    panel->db = db;
    basketPage->pnlCari->layout()->addWidget(panel);

    AccountSeam::Hooks h;
    h.db = db;
    h.window = [win]() -> QWidget * { return win; };
    h.connectionOk = [] { return TDataListeModul::instance().BaglantiKontrol(); };
    const ProgramSeams &seams = m_seams;
    // seams is a reference to the member; the search seam is read when the hook runs.
    h.clearSearch = [&seams] { seams.search->clearSearch(); };
    h.cariLookup = [db](QWidget *parent) {
        TRehber rehber(db(), parent);
        return rehber.RehberCreate(TRehberListType::rbCari, RehberKisit::serverLines(ProgramUser().PlasiyerCariKisit));
    };
    h.groupLookup = [db](QWidget *parent, const QString &ayniCari) {
        TRehber rehber(db(), parent);
        return rehber.RehberCreate(TRehberListType::rbMusteri, RehberKisit::ayniCari(ayniCari));
    };
    h.loadCustomer = [win, db](const QString &code) {
        if (win)
            MusteriYukle(db(), *win, code, 1);
    };
    // Uses the finance seam, picked in buildSeams.
    h.chequeWarning = [&seams] { seams.finance->chequeWarning(); };
    h.specialAgingPage = [win](bool show) {
        // Marks the aging sheet visible in the server-settings layer and on the tab bar. With show
        // false the sheet is only made visible; with true the finance tab opens on it and its
        // button is checked.
        QWidget *page = win->pgcFinans->findChild<QWidget *>(QStringLiteral("tabYaslandirma"));
        sessionView().setVisible(ViewLayer::ServerSettings, QStringLiteral("tabYaslandirma"), true);
        win->pgcFinans->setTabVisible(win->pgcFinans->indexOf(page), true);
        if (!show)
            return;
        win->ShowPage(win->tabFinans);
        win->pgcFinans->setCurrentWidget(page);
        win->btnFinans->setChecked(true);
    };
    h.grpTemsilci = w.grpTemsilci;
    // When r.customers is set, pick destroys this AccountSeam and the replacement is used.
    auto own = std::make_unique<AccountSeam>(std::move(h), finance, panel);
    m_seams.customers = pick(r.customers, m_owned, std::move(own));
    CustomerAccount *customers = m_seams.customers;
    // Set only after the customer seam is chosen, because the report goes through it.
    finance->hooks.agingReport = [customers, win](const QString &code) { customers->agingReport(win, code); };
}

// ---------------------------------------------------------------- orders

void Program::buildOrderPages()
{
    TfrmListeMain &w = window;
    TfrmListeMain *win = &w;
    BasketPage *basket = basketPage;

    OrderEnvironment env;
    env.db = m_db;
    // The placement reads the basket model through the page at each call.
    env.basket = [basket]() -> const BasketModel & { return basket->model(); };
    env.postTicks = [basket] { basket->postTicks(); };
    env.note = [basket] { return basket->orderNote(); };
    env.clearNote = [basket] { basket->edtNot->clear(); };
    env.reopenBasket = [basket] { basket->reopen(); };
    const std::function<Db &()> db = m_db;
    env.reloadCustomer = [win, db] {
        const TProgramUser &user = ProgramUser();
        MusteriYukle(db(), *win, user.CariKodu, user.TerninalNo);
    };
    env.shippingLocation = [basket]() -> std::optional<ShippingLocation> {
        const auto yer = SelectedSevkiyatYeri(basket->rdoSevkiyatYeri);
        if (!yer)
            return std::nullopt;
        return ShippingLocation {yer->caption, yer->value, yer->tag};
    };
    CustomerAccount *customers = m_seams.customers;
    // m_seams.customers is set in buildAccountPages, so this step must run after it.
    env.overdueWarning = [customers, win] { customers->overdueWarning(win); };
    // The POS page skips its own payment request once; without the finance
    // pages the payment page opens in the system browser.
    FinanceTools *finance = m_seams.finance;
    env.showPosPage = [finance] { finance->openPosForOrder(); };
    // loadPosPage is set only when the finance seam is available.
    if (finance->available())
        env.loadPosPage = [finance](const QString &url) { finance->loadPosPage(url); };
    // The Program owns the placement; connecting with this as context ties the action to its
    // lifetime.
    m_placement = std::make_unique<OrderPlacement>(std::move(env));
    OrderPlacement *placement = m_placement.get();
    QObject::connect(
        w.actHemenSiparis, &QAction::triggered, this, [placement] { placement->actHemenSiparisExecute(); });

    // The approval queue on "Sipariş Onay".
    QWidget *tab = innerPage(w.pgcSatisDestek, "tabSiparisOnay");
    auto *page = new ApprovalQueuePage(m_db, tab);
    approvalQueue = page;
    if (!tab->layout()) {
        auto *layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    tab->layout()->addWidget(page);
    // The queue's options are kept per user.
    for (QCheckBox *box : {page->chkKilit, page->chkMesaj, page->chkSes})
        w.propertiesStore().registerCheckable(box);
    QObject::connect(w.tmrSiparisOnay, &QTimer::timeout, page, &ApprovalQueuePage::tmrSiparisOnayTimer);
    // "Sipariş Aç" / double-click: the order detail window; the list follows what it changed.
    const ProgramSeams &seams = m_seams;
    // The detail window gets the seams as well; the list is refreshed only when the window reports
    // a change.
    QObject::connect(page, &ApprovalQueuePage::openOrderRequested, page, [page, db, &seams](int siparisNo) {
        if (OpenSiparisDetay(page->window(), db(), seams, siparisNo))
            page->tmrSiparisOnayTimer();
    });
    // "Kilitle / Aç": the lock window.
    page->btnKilitle->setEnabled(m_seams.orderTools->available());
    if (!m_seams.orderTools->available())
        page->btnKilitle->setToolTip(QStringLiteral("Sipariş kilitleme henüz kullanılamıyor"));
    QObject::connect(page, &ApprovalQueuePage::lockRequested, page, [page, &seams](int siparisNo) {
        // The list is refreshed after the lock window in every case.
        seams.orderTools->lockOrder(page->window(), siparisNo);
        page->tmrSiparisOnayTimer();
    });
    if (auto *widgets = dynamic_cast<WidgetPrompter *>(&prompter()))
        QObject::connect(widgets, &WidgetPrompter::desktopAlertClicked, page, [win] { ShowApprovalQueue(*win); });

    // Order tools on "İşlemler": closing, closing by brand, merging into a
    // delivery note (no dimming while it is open), robot words.
    QWidget *islemler = innerPage(w.pgcSatisDestek, "tabIslemler");
    // IslemlerPage goes on "İşlemler" first; buildCatalogueLists later adds its buttons below it
    // on the same layout.
    auto *tools = new IslemlerPage(islemler);
    if (!islemler->layout())
        new QVBoxLayout(islemler);
    islemler->layout()->addWidget(tools);
    QObject::connect(tools->btnSiparisKapatma, &QToolButton::clicked, tools,
        [win, db] { OrderToolsWindows::siparisKapatma(win, db()); });
    QObject::connect(tools->btnMarkaSiparisKapatma, &QToolButton::clicked, tools,
        [win, db] { OrderToolsWindows::markaSiparisKapatma(win, db()); });
    QObject::connect(tools->btnSipToIrs, &QToolButton::clicked, tools,
        [win, db] { OrderToolsWindows::siparisBirlestirme(win, db()); });
    QObject::connect(tools->btnRobot, &QToolButton::clicked, tools, [win, db] { OrderToolsWindows::robot(win, db()); });

    // The salesman's waiting delivery notes, each opened in the invoice window.
    QWidget *bekleyen = innerPage(w.pgcPlasiyer, "tabBekleyenIrsaliyeler");
    auto *notes = new BekleyenIrsaliyelerPage(bekleyen);
    if (!bekleyen->layout())
        new QVBoxLayout(bekleyen);
    bekleyen->layout()->addWidget(notes);
    // Registered after the finance pages, so it follows session and customer changes after them.
    m_participants << notes;
    notes->hooks.db = m_db;
    notes->hooks.sessionActive = [] { return sessionState().SessionActive; };
    InvoiceDetail *invoices = m_seams.invoices;
    // Each waiting delivery note opens through the invoice seam.
    notes->hooks.showNote = [invoices, win](const InvoiceRef &note) { invoices->showInvoice(win, note); };
}

// ---------------------------------------------------------------- product lists, catalogues

void Program::buildCatalogueLists()
{
    TfrmListeMain &w = window;
    QPointer<TfrmListeMain> win(&w);
    const std::function<Db &()> db = m_db;

    // The five lists on their sheets.
    using Kind = ProductListPage::Kind;
    // Five lists on three tab widgets; the order of this array is the order of productLists, and
    // the first entry must stay BugunGiren.
    const std::pair<QTabWidget *, std::pair<const char *, Kind>> sheets[] = {
        {w.pgcStok, {"tabBugunGirenler", Kind::BugunGiren}}, {w.pgcStok, {"tabEnCokSatan", Kind::EnCokSatan}},
        {w.pgcPlasiyer, {"tabHareketsizStok", Kind::HareketsizStok}},
        {w.pgcPlasiyer, {"tabFiyatDegisenler", Kind::FiyatDegisen}},
        {w.pgcSatisDestek, {"tabKritikStok", Kind::KritikStok}}};
    for (const auto &[tabs, sheet] : sheets) {
        QWidget *tab = innerPage(tabs, sheet.first);
        auto *page = new ProductListPage(sheet.second, m_seams, tab);
        page->hooks.db = db;
        // Each list reads the session state at call time.
        page->hooks.sessionActive = [] { return sessionState().SessionActive; };
        pageLayout(tab)->addWidget(page);
        productLists << page;
        m_participants << page;
    }
    // Showing the "Stok" page queries today's arrivals again.
    ProductListPage *bugun = productLists.first();
    QObject::connect(w.pgcWorkArea, &QStackedWidget::currentChanged, bugun, [win, bugun](int) {
        // Only while the session is active, each time the Stok page becomes current.
        if (win && win->pgcWorkArea->currentWidget() == win->tabStok && sessionState().SessionActive)
            bugun->Getir();
    });

    // "Kataloglar": the page, then its list.
    auto *katalog = new CataloguePage(db, w.tabKatalog);
    cataloguePage = katalog;
    pageLayout(w.tabKatalog)->addWidget(katalog);
    // The catalogue list is loaded again each time its tab becomes current in an active session.
    QObject::connect(w.pgcWorkArea, &QStackedWidget::currentChanged, katalog, [win, katalog](int) {
        if (win && win->pgcWorkArea->currentWidget() == win->tabKatalog && sessionState().SessionActive)
            katalog->Load();
    });
    QObject::connect(w.actKatalog, &QAction::triggered, katalog, [win] {
        if (win)
            win->ShowPage(win->tabKatalog);
    });
    QPointer<DataGrid> katalogGrid(katalog->grdKatalog);
    // Stored per user under this key; once the grid is gone nothing is saved or restored.
    w.propertiesStore().registerValue(
        QStringLiteral("grdKatalog/Layout"),
        [katalogGrid]() -> QVariant { return katalogGrid ? QVariant(katalogGrid->saveLayout()) : QVariant(); },
        [katalogGrid](const QVariant &v) {
            if (katalogGrid)
                katalogGrid->restoreLayout(v.toByteArray());
        });

    // The parts catalogue (Repxpert) in the same browser widget.
    BrowserView *teccat = createBrowser(w.WebBrowserTeccat);
    teccat->setObjectName(QStringLiteral("WebBrowserTeccatView"));
    // The address label is hidden when present; the browser view takes its place.
    if (auto *info = w.WebBrowserTeccat->findChild<QWidget *>(QStringLiteral("lblTeccatAdres")))
        info->hide();
    w.WebBrowserTeccat->layout()->addWidget(teccat);
    w.teccatBrowser = teccat;

    // Sales support's maintenance screens on "İşlemler".
    QWidget *islemler = innerPage(w.pgcSatisDestek, "tabIslemler");
    // This runs after buildOrderPages, so these buttons come below the order tools, and the
    // stretch keeps them at the top.
    auto *bar = new QHBoxLayout;
    auto *btnMuadil = new QPushButton(QStringLiteral("Muadil Ürün Tanımlama"), islemler);
    btnMuadil->setObjectName(QStringLiteral("btnMuadil"));
    auto *btnTamamlayici = new QPushButton(QStringLiteral("Tamamlayıcı Ürün Tanımlama"), islemler);
    btnTamamlayici->setObjectName(QStringLiteral("btnTamamlayici"));
    bar->addWidget(btnMuadil);
    bar->addWidget(btnTamamlayici);
    bar->addStretch();
    pageLayout(islemler)->addLayout(bar);
    pageLayout(islemler)->addStretch();
    QObject::connect(btnMuadil, &QPushButton::clicked, this, [db, win] {
        TfrmStokMuadil dlg(db(), win);
        runModal(dlg);
    });
    QObject::connect(btnTamamlayici, &QPushButton::clicked, this, [db, win] {
        // The complementary-groups window gets the same two look-ups as the relations seam.
        TfrmTamamlayici dlg(db(), relationLookups(db), win);
        runModal(dlg);
    });
}

// ---------------------------------------------------------------- order follow-up

OrderFollowUpService::Hooks Program::orderFollowUpHooks()
{
    // The hooks guard against a destroyed window before touching its watch-list timer.
    QPointer<TfrmListeMain> win(&window);
    OrderFollowUpService::Hooks h;
    h.db = m_db;
    h.stopTimer = [win] {
        if (win)
            win->tmrTakipListesi->stop();
    };
    h.startTimer = [win] {
        if (win)
            win->tmrTakipListesi->start();
    };
    // The equivalents' dialog shows the stock columns as the grid that opens
    // it does (its columns found by field), the box quantity and "Stok
    // Hareket" as the catalogue does.
    SearchPage *const &search = searchPage;
    // Reads searchPage at call time through the reference. A null from means the catalogue grid is
    // used.
    h.equivalentsView = [&search](const DataGrid *from) {
        TfrmMuadilSiparis::Options o;
        const DataGrid *catalogue = search ? search->grdArama : nullptr;
        const DataGrid *g = from ? from : catalogue;
        // Matches a grid column by its field name, ignoring case; the first match is returned, and
        // a null grid gives null.
        const auto byField = [](const DataGrid *grid, const char *field) -> const GridColumn * {
            if (!grid)
                return nullptr;
            for (const GridColumn &c : grid->columns())
                if (c.field.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                    return &c;
            return nullptr;
        };
        const auto shown = [&byField](const DataGrid *grid, const char *field) {
            const GridColumn *c = byField(grid, field);
            // A column counts as shown only when it exists and the grid shows it.
            return c && grid->isColumnVisible(c->name);
        };
        const auto caption = [&byField, g](const char *field) {
            const GridColumn *c = byField(g, field);
            return c ? c->caption : QString();
        };
        // Stock state and balance columns follow the opening grid g.
        o.fStokDurumVisible = shown(g, "stok_durum");
        o.fStokDurum1Visible = shown(g, "stok_durum1");
        o.fStokDurum2Visible = shown(g, "stok_durum2");
        o.fstokDurumFVisible = shown(g, "TSTOKDURUM");
        o.fStokBakiyeVisible = shown(g, "stok_bakiye");
        o.fStokBakiye1Visible = shown(g, "stok_bakiye1");
        o.fStokBakiye2Visible = shown(g, "stok_bakiye2");
        o.fStokBakiyeCaption = caption("stok_bakiye");
        o.fStokBakiye1Caption = caption("stok_bakiye1");
        o.fStokBakiye2Caption = caption("stok_bakiye2");
        // The box quantity always follows the catalogue grid, not g.
        o.koliAdetVisible = shown(catalogue, "br2_payda");
        // False before the search page exists.
        o.stokHareketVisible = search && search->mmStokHareket->isVisible();
        return o;
    };
    return h;
}

void Program::buildOrderFollowUp()
{
    TfrmListeMain &w = window;
    QPointer<TfrmListeMain> win(&w);
    auto *pages = new OrderPages(m_seams, w.pgcSiparis, w.pgcPlasiyer, w.pgcSatisDestek, this);
    orderPages = pages;
    m_participants << pages;
    OrderPages::Hooks &h = pages->hooks;
    h.db = m_db;
    const std::function<Db &()> db = m_db;
    // The parent widget is not used; the balance is added for the current user.
    h.addBalanceToBasket = [db](QWidget *, const QString &stok, const QString &fisNo, double kalan, bool rows) {
        SiparisBakiyeSepeteEkle(db(), ProgramUser(), stok, fisNo, kalan, rows);
    };
    SearchPage *const &search = searchPage;
    // False before the search page exists.
    h.balanceColumnVisible = [&search] {
        return search && search->grdArama->isColumnVisible(QStringLiteral("grdAramaViewBakiye"));
    };
    // The orders tab's sheets: each list is read when its sheet or the tab is shown.
    QObject::connect(w.pgcSiparis, &QTabWidget::currentChanged, pages, [win, pages](int) {
        if (win && win->pgcWorkArea->currentWidget() == win->tabSiparis)
            pages->showCurrentSheet();
    });
    QObject::connect(w.pgcWorkArea, &QStackedWidget::currentChanged, pages, [win, pages](int) {
        if (win && win->pgcWorkArea->currentWidget() == win->tabSiparis)
            pages->showCurrentSheet();
    });
}

// ---------------------------------------------------------------- distributor's voice

void Program::buildVoice()
{
    TfrmListeMain &w = window;
    VoiceAreas::Place place;
    place.pnlBanner = w.pnlBanner;
    place.imgFooter = w.imgFooter;
    place.tmrBannerLeft = w.tmrBannerLeft;
    place.tmrBannerRight = w.tmrBannerRight;
    place.tmrFooter = w.tmrFooter;
    place.tmrYuruyenYazi = w.tmrYuruyenYazi;
    place.tabPlasiyerBildirim = innerPage(w.pgcPlasiyer, "tabPlasiyerBildirim");
    VoiceAreas::Hooks hooks;
    hooks.db = m_db;
    // Banners use their own connection when one is given, and the search connection otherwise.
    hooks.bannerConnection = m_bannerConnection ? m_bannerConnection : m_searchConnection;
    // A picture's search fills the quick-search and supplier boxes of the
    // search page and runs it.
    hooks.picture.search = [this](const QString &text, const QString &marka) {
        // searchPage is built before buildVoice runs. The search runs through the seam, so a
        // replacement search is used.
        searchPage->edtHizliArama->setText(text);
        searchPage->cmbMarka->setEditText(marka);
        m_seams.search->runSearch();
    };
    hooks.picture.clearSearchBoxes = [this] {
        searchPage->edtHizliArama->clear();
        searchPage->cmbMarka->setEditText(QString());
    };
    // banner links go through the one address policy like every other address
    hooks.picture.openLink = [](const QString &link) { prompter().openUrl(AddressPolicy::fromSetting(link)); };
    auto *areas = new VoiceAreas(place, hooks, this);
    voiceAreas = areas;
    // The scrolling text sits between the banner strip and the result pages.
    auto *tabLayout = qobject_cast<QBoxLayout *>(w.tabArama->layout());
    // The scrolling text goes at pgcAna's index, so it sits just before pgcAna; the discount panel
    // was put after it.
    tabLayout->insertWidget(tabLayout->indexOf(w.pgcAna), areas->ledHaber);

    QObject::connect(w.btnNext, &QToolButton::clicked, areas, &VoiceAreas::bannerNext);
    QObject::connect(w.btnPrior, &QToolButton::clicked, areas, &VoiceAreas::bannerPrior);
    QObject::connect(w.btnFooterNext, &QToolButton::clicked, areas, &VoiceAreas::footerNext);
    QObject::connect(w.btnFooterPrior, &QToolButton::clicked, areas, &VoiceAreas::footerPrior);
    QObject::connect(w.tmrYuruyenYazi, &QTimer::timeout, areas, &VoiceAreas::yuruyenYaziTick);
    QObject::connect(w.actFooter, &QAction::triggered, areas, [win = &w] {
        // Toggles the footer only while the properties exist and the footer is active in them.
        if (sessionState().Properties && Properties().FooterIsActive)
            win->pnlFooter->setVisible(!win->pnlFooter->isVisibleTo(win));
    });
    // Periodic messages: the window of one timer does not stop the other.
    const std::function<Db &()> db = m_db;
    // Each timer is passed to its own message run.
    QObject::connect(w.tmrReklam, &QTimer::timeout, areas,
        [db, win = &w] { RunPeriodicMessage(PeriodicMessage::Reklam, win->tmrReklam, db(), ProgramUser(), win); });
    QObject::connect(w.tmrReklam2, &QTimer::timeout, areas,
        [db, win = &w] { RunPeriodicMessage(PeriodicMessage::Reklam2, win->tmrReklam2, db(), ProgramUser(), win); });
}

// ---------------------------------------------------------------- finance

void Program::buildFinanceToolsPages()
{
    TfrmListeMain &w = window;
    QPointer<TfrmListeMain> win(&w);
    // The fifth member is the lambda that shows the virtual POS tab.
    FinanceTabs tabs {w.pgcPlasiyer, w.pgcSatisDestek, w.pgcStok, w.pgcSanalPOS, [win] {
                          if (win)
                              win->ShowPage(win->tabSanalPOS);
                      }};
    tabs.pgcFinans = w.pgcFinans;
    tabs.TabIade = w.TabIade;
    tabs.showReturnsTab = [win] {
        if (win)
            win->ShowPage(win->TabIade);
    };
    FinanceReportPage::Hooks hooks;
    hooks.db = m_db;
    hooks.sessionActive = [] { return sessionState().SessionActive; };
    hooks.searchConnection = m_searchConnection;
    auto *pages = new FinanceToolsPages(m_db, m_seams, tabs, hooks, this);
    financeToolsPages = pages;
    // The tools pages register several participants of their own.
    m_participants << pages->participants();

    // "Sanal Pos": the receipts page; the payment announcement for sales managers.
    QObject::connect(w.btnSanalPos, &QToolButton::clicked, pages, [win, pages] {
        if (!win)
            return;
        win->ShowPage(win->tabSanalPOS);
        // If the receipts sheet is already current, setCurrentWidget would emit no change, so its
        // show is called directly.
        if (win->pgcSanalPOS->currentWidget() == pages->sanalPos->tabPosMakbuz)
            pages->sanalPos->tabPosMakbuzShow();
        else
            win->pgcSanalPOS->setCurrentWidget(pages->sanalPos->tabPosMakbuz);
    });
    FinanceTools *finance = m_seams.finance;
    // Each timeout asks the finance seam for a payment message.
    QObject::connect(w.TimerPos, &QTimer::timeout, pages, [finance] { finance->posMessageTick(); });
    // The returns page registers a return request each time it is shown.
    QObject::connect(w.pgcWorkArea, &QStackedWidget::currentChanged, pages, [win, pages](int) {
        // The returns page's show runs each time TabIade becomes current.
        if (win && win->pgcWorkArea->currentWidget() == win->TabIade)
            pages->returns->TabIadeShow();
    });
}

// ---------------------------------------------------------------- session

void Program::connectSession()
{
    TfrmListeMain &w = window;
    QPointer<TfrmListeMain> win(&w);
    TDataListeModul &dm = TDataListeModul::instance();

    // Central error handler: dialog owner, end of session, report values; a
    // lost connection is reopened by the data module.
    BayiApplication::installErrorHooks(&w);
    installGuardHandlers();
    // After a connection error the handler asks the data module to check the connection.
    errorHooks().reconnect = [] { TDataListeModul::instance().BaglantiKontrol(); };
    // The data module ends a session through the same error-hook path as the central handler.
    dm.endSession = [] { errorHooks().endSession(); };

    // Login: the dealer's customer is loaded by the login dialog; the update
    // check at login belongs to the distributor's update.
    const std::function<Db &()> db = m_db;
    // The login dialog loads the customer through the window, with its terminal number.
    loginHooks().musteriYukle = [win, db](const QString &code, int terminal) {
        if (win)
            MusteriYukle(db(), *win, code, terminal);
    };
    DistributorVoice *voice = m_seams.voice;
    // The login asks the voice seam, so its deadline and cancel apply.
    loginHooks().updateStarted = [voice] { return voice->updateAtLogin(); };

    // Customer switch (ackCariSecim), customer information, the due-date
    // calculator, and the pages that follow a new customer.
    CustomerAccount *customers = m_seams.customers;
    QObject::connect(w.ackCariSecim, &QAction::triggered, this, [customers, win] { customers->switchCustomer(win); });
    QObject::connect(
        w.actMusteriBilgileri, &QAction::triggered, this, [customers, win] { customers->showCustomerInfo(win); });
    QObject::connect(w.btnVade, &QToolButton::clicked, this, [customers, win] { customers->dueDateCalculator(win); });
    // Each customer loaded by the window reaches every participant.
    QObject::connect(&w, &TfrmListeMain::customerLoaded, this, &Program::customerChanged);

    // Watch-list check: the toolbar button and the hourly timer.
    OrderFollowUp *orders = m_seams.orders;
    QObject::connect(w.btnTakipDenetle, &QToolButton::clicked, this, [orders] { orders->checkWatchList(); });
    // The toolbar button and the timer use the same check.
    QObject::connect(w.tmrTakipListesi, &QTimer::timeout, this, [orders] { orders->checkWatchList(); });

    // Returns, requests and complaints.
    FinanceTools *finance = m_seams.finance;
    QObject::connect(w.btnIade, &QToolButton::clicked, this, [finance, win] { finance->showReturns(win); });
    QObject::connect(
        w.btnIstekSikayet, &QToolButton::clicked, this, [voice, win] { voice->requestsAndComplaints(win); });

    // What leads to a feature not built yet stays disabled whatever the session decides.
    SessionView &view = sessionView();
    // A name is disabled in the feature layer only when the seam is not available; an available
    // seam leaves the names to the other layers.
    const auto feature = [&view](const Seam *seam, std::initializer_list<const char *> names) {
        for (const char *name : names)
            if (!seam->available())
                view.setEnabled(ViewLayer::Feature, QLatin1String(name), false);
    };
    feature(customers, {"ackCariSecim", "actMusteriBilgileri", "btnMusteriBilgi", "btnCariRehber", "btnVade"});
    feature(orders, {"btnTakipDenetle"});
    // Returns follow returnsAvailable, not the finance seam's available().
    if (!finance->returnsAvailable())
        view.setEnabled(ViewLayer::Feature, QStringLiteral("btnIade"), false);
    feature(voice, {"btnIstekSikayet"});
    // Applied after the feature layer is set, so the disabled names take effect at once.
    ApplySessionView(&w);

    // Banner and footer rotation.
    QObject::connect(w.tmrBannerLeft, &QTimer::timeout, this, [voice] { voice->bannerLeftTick(); });
    QObject::connect(w.tmrBannerRight, &QTimer::timeout, this, [voice] { voice->bannerRightTick(); });
    QObject::connect(w.tmrFooter, &QTimer::timeout, this, [voice] { voice->footerTick(); });
}

void Program::sessionStarted()
{
    // Any statement of the session that waits for another client's lock shows the wait window.
    db().setLockWaitNotice(ShowLockWait);
    // The participants are told in registration order: search, basket, finance, waiting notes, the
    // five lists, order pages, then the finance tools.
    for (SessionParticipant *p : std::as_const(m_participants))
        p->sessionStarted();
    // The view is applied again after the participants have reacted.
    ApplySessionView(&window);
}

void Program::customerChanged()
{
    for (SessionParticipant *p : std::as_const(m_participants))
        p->customerChanged();
}

QStringList Program::notAvailableYet() const
{
    QStringList names;
    // A missing seam or one that is not available is listed under its name.
    for (const auto &[name, seam] : m_seams.all())
        if (!seam || !seam->available())
            names << QLatin1String(name);
    return names;
}

Program &composeProgram(TfrmListeMain &window, ProgramOptions options)
{
    // Returns the existing Program, so a window is composed only once.
    if (Program *existing = programOf(window))
        return *existing;
    // The window is the parent, so it owns and deletes the Program.
    return *new Program(window, std::move(options));
}

Program *programOf(const TfrmListeMain &window)
{
    // Only direct children are searched, matching the constructor's parent and object name.
    return window.findChild<Program *>(QStringLiteral("Program"), Qt::FindDirectChildrenOnly);
}

void ShowApprovalQueue(TfrmListeMain &w)
{
    w.ShowPage(w.tabSatisDestek);
    // The order approval sheet is made current only when it is found.
    if (auto *page = innerPage(w.pgcSatisDestek, "tabSiparisOnay"))
        w.pgcSatisDestek->setCurrentWidget(page);
}
