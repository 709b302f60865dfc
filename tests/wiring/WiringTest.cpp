// The program as main() builds it: every seam connected to a real
// implementation or to one of the "not available yet" features, for each kind
// of user, and no hook the program relies on left empty.

#include "DemoSession.h"
#include "ProgramHarness.h"
#include "account/AccountPages.h"
#include "app/AppState.h"
#include "app/Program.h"
#include "app/SessionSetup.h"
#include "app/TfrmListeMain.h"
#include "basket/BasketPage.h"
#include "catalogue/ProductLists.h"
#include "catalogue/SearchPage.h"
#include "data/TDataListeModul.h"
#include "dialogs/TfrmGirisEkrani.h"
#include "finance/FinanceToolsPages.h"
#include "finance/ReturnsPage.h"
#include "messages/ErrorHandler.h"
#include "messages/VoiceAreas.h"
#include "orders/OrderPages.h"
#include "ordertools/OrderToolsPages.h"
#include "server/demo/DemoData.h"
#include "widgets/DataGrid.h"
#include <QToolButton>

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The features still to come. Each later piece of work takes its names off;
// the list is empty when the program is complete.
const QStringList kNotAvailableYet = {};

struct UserKind
{
    const char *name;
    const char *code;
    int mp;
    QString customer;
};

class WiringTest : public ::testing::TestWithParam<UserKind>, protected ProgramHarness
{
protected:
    void SetUp() override { ASSERT_TRUE(start()); }
    void TearDown() override { stop(); }

    bool startSession(const UserKind &u) { return login(QLatin1String(u.code), u.mp, u.customer); }
};

} // namespace

TEST_P(WiringTest, EverySeamIsConnected)
{
    const UserKind &u = GetParam();
    ASSERT_TRUE(startSession(u)) << u.name;

    QStringList missing;
    for (const auto &[name, seam] : program->seams().all())
        if (!seam)
            missing << QLatin1String(name);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();

    const QStringList notYet = program->notAvailableYet();
    std::printf("Not available yet (%s): %s\n", u.name, qPrintable(notYet.join(QStringLiteral(", "))));
    EXPECT_EQ(notYet, kNotAvailableYet);

    // The window reaches the program's seams.
    EXPECT_EQ(w->seams(), &program->seams());

    // Hooks the pages and the session rely on are all set by the program.
    const SearchPage::Hooks &s = program->searchPage->hooks;
    for (bool set : {bool(s.db), bool(s.searchTabActive), bool(s.activateSearchTab), bool(s.connectionCheck),
             bool(s.activeMinutes), bool(s.hideWaitWindow), bool(s.copyGrid)})
        EXPECT_TRUE(set);
    const BasketPage::Hooks &b = program->basketPage->hooks;
    for (bool set :
        {bool(b.db), bool(b.openBasketLookup), bool(b.cariLookup), bool(b.loadCustomer), bool(b.programAktifMi)})
        EXPECT_TRUE(set);
    const FinancePages::Hooks &f = program->financePages->hooks;
    EXPECT_TRUE(f.db && f.showSearchTab && f.agingReport);
    ASSERT_NE(program->voiceAreas, nullptr);
    for (const BannerRotation *area :
        {program->voiceAreas->left, program->voiceAreas->right, program->voiceAreas->footer})
        EXPECT_TRUE(area->hooks.search && area->hooks.clearSearchBoxes && area->hooks.openLink);
    const ErrorHooks &e = errorHooks();
    for (bool set : {bool(e.mainWindow), bool(e.reconnect), bool(e.endSession), bool(e.company), bool(e.customerCode),
             bool(e.customerName), bool(e.emailPass)})
        EXPECT_TRUE(set);
    const LoginHooks &l = loginHooks();
    EXPECT_TRUE(l.musteriYukle && l.updateStarted && l.kullaniciGirisTest && l.installationValue);
    EXPECT_TRUE(TDataListeModul::instance().endSession);
    EXPECT_TRUE(w->shutdown.stopConnectionCheck && w->shutdown.disconnectPresence && w->shutdown.closeConnection);

    // The product lists, the catalogue page and the parts-catalogue browser.
    ASSERT_EQ(program->productLists.size(), 5);
    for (const ProductListPage *list : program->productLists)
        EXPECT_TRUE(list->hooks.db && list->hooks.sessionActive);
    EXPECT_TRUE(program->cataloguePage);
    EXPECT_TRUE(w->teccatBrowser);
    EXPECT_TRUE(w->findChild<QPushButton *>(QStringLiteral("btnMuadil")));
    EXPECT_TRUE(program->searchPage->mmMuadilleriniGoster->isEnabled());
    // The order tools' pages and their hooks.
    auto *notes = w->findChild<BekleyenIrsaliyelerPage *>();
    ASSERT_TRUE(notes && w->findChild<IslemlerPage *>());
    EXPECT_TRUE(notes->hooks.db && notes->hooks.sessionActive && notes->hooks.showNote);
    EXPECT_TRUE(program->seams().orderTools->available());
    // The BA/BS lists and the returns entry.
    FinanceToolsPages *finance = program->financeToolsPages;
    for (const char *grid : {"grdBABS", "grdBABSFull"}) {
        FinanceReportPage *page = finance->report(QLatin1String(grid));
        ASSERT_TRUE(page) << grid;
        EXPECT_TRUE(page->hooks.db && page->hooks.sessionActive && page->hooks.searchConnection) << grid;
    }
    ASSERT_TRUE(finance->returns);
    EXPECT_TRUE(w->TabIade->isAncestorOf(finance->returns));
    EXPECT_TRUE(w->btnIade->isEnabled());
    // The invoice window is reached from the movements, the premium rows and the delivery notes.
    EXPECT_TRUE(f.showInvoice);
    EXPECT_TRUE(program->seams().invoices->available());

    // Actions of features not built yet are disabled, not silent.
    // The order follow-up is built: its actions are enabled and its pages have their hooks.
    EXPECT_TRUE(program->searchPage->mmTakipListesineEkle->isEnabled());
    EXPECT_TRUE(w->btnTakipDenetle->isEnabled());
    ASSERT_TRUE(program->orderPages);
    const OrderPages::Hooks &o = program->orderPages->hooks;
    EXPECT_TRUE(o.db && o.addBalanceToBasket && o.balanceColumnVisible);
    for (const char *tab : {"tab_bekleyensiparistakibi", "tab_onaylanmissiparistakibi", "tab_stoktakibi",
             "tab_SiparisBakiye", "tabMusteriSiparisBakiye", "tabTakipListesiKontrol", "tabSevkeHazir",
             "tabSevkEdilemeyen", "tabSiparisBakiyeIslem"}) {
        QWidget *page = w->findChild<QWidget *>(QLatin1String(tab));
        ASSERT_TRUE(page) << tab;
        EXPECT_TRUE(page->findChild<DataGrid *>()) << tab;
    }
}

INSTANTIATE_TEST_SUITE_P(Users, WiringTest,
    ::testing::Values(UserKind {"dealer", DemoData::Users::Dealer, 1, QString()},
        UserKind {"salesman", DemoData::Users::Salesman, 0, QStringLiteral("*")},
        UserKind {"support", DemoData::Users::Support, 0, QStringLiteral("*")}),
    [](const ::testing::TestParamInfo<UserKind> &info) { return std::string(info.param.name); });
