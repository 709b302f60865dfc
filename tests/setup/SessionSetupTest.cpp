/*
 * End-to-end session setup tests run through the fixture's runSession. It takes a user, a
 * password, two numbers and an optional lookup answer, and reports whether the session became
 * active. The tests cover dealer, salesman and sales-support roles, customer selection, the
 * disabled program, version checks and polling, the compulsory password change, start-up messages,
 * tab defaults from tb_ayarlar and dealer permissions from TB_CARIYETKI. Server rows are changed
 * with serverExec before runSession, so the setup reads the changed values.
 */
#include "SetupFixture.h"
#include "basket/BasketPage.h"
#include "catalogue/SearchPage.h"
#include "widgets/DataGrid.h"
#include <QAction>

#include "core/Prompter.h"
#include "db/Db.h"
#include "server/Procedures.h"
#include "server/procedures/MessageProcedures.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace Users = DemoData::Users;

// ---------------------------------------------------------------- user kinds

TEST_F(SetupTest, DealerReachesRunningSession)
{
    ASSERT_TRUE(runSession(QString::fromLatin1(Users::Dealer), QString::fromLatin1(Users::Password), 1, 1));

    EXPECT_TRUE(appState().SessionActive);
    EXPECT_EQ(ProgramUser().CariKodu, QString::fromLatin1(Users::Dealer));
    EXPECT_FALSE(shown(w->btnPlasiyer));
    EXPECT_FALSE(shown(w->btnSatisDestek));
    EXPECT_FALSE(w->ackCariSecim->isEnabled()); // single account
    EXPECT_EQ(w->windowTitle(), Properties().Company);
    // The start-up message meant for dealers was shown.
    ASSERT_EQ(driver->notifications.size(), 1);
    EXPECT_TRUE(driver->notifications.first().startsWith(QStringLiteral("Değerli iş ortağımız")));
    // Timers of the end of the set-up run; the login message wrote no acknowledgement.
    for (QTimer *t : {w->tmrTakipListesi, w->tmrReklam, w->tmrReklam2, w->TimerVersiyonKontrol})
        EXPECT_TRUE(t->isActive()) << t->objectName().toStdString();
    EXPECT_FALSE(w->tmrSiparisOnay->isActive());
    // Read through the data module's company connection. Zero rows, because the login message
    // writes no acknowledgement.
    RecordSet acks = TDataListeModul::instance().dbSirket().open(QStringLiteral("SELECT COUNT(*) FROM tb_reklamdetay"));
    EXPECT_EQ(acks.integer(0, 0), 0);
    // No alert sound for a dealer.
    EXPECT_TRUE(appState().NotifySound.isEmpty());
}

TEST_F(SetupTest, SalesmanChoosesCustomerAndGetsSalesmanControls)
{
    // The "*" answer lets the salesman pick a customer from the lookup; lookupRows > 0 shows the
    // lookup had rows.
    ASSERT_TRUE(runSession(
        QString::fromLatin1(Users::Salesman), QString::fromLatin1(Users::Password), 1, 0, QStringLiteral("*")));

    EXPECT_TRUE(appState().SessionActive);
    EXPECT_TRUE(ProgramUser().IsSalesman());
    EXPECT_GT(driver->lookupRows, 0);
    EXPECT_FALSE(ProgramUser().CariKodu.isEmpty());
    EXPECT_TRUE(shown(w->btnPlasiyer));
    EXPECT_FALSE(shown(w->btnSatisDestek));
    EXPECT_TRUE(w->ackCariSecim->isEnabled());
    EXPECT_TRUE(w->ackCariSecim->isVisible());
    auto *move = w->findChild<QAction *>(QStringLiteral("mmSeciliurunleriFarkliCariyeaktar"));
    ASSERT_NE(move, nullptr);
    EXPECT_TRUE(move->isVisible());
    // The salesman's CEP discount column.
    EXPECT_TRUE(sessionView().isVisible(QStringLiteral("grdv_spt_CepIsk"), false));
    EXPECT_TRUE(driver->seen.contains(QStringLiteral("BaseRehberForm")));
}

TEST_F(SetupTest, SalesSupportGetsApprovalAreaSoundAndQueueTimer)
{
    ASSERT_TRUE(runSession(
        QString::fromLatin1(Users::Support), QString::fromLatin1(Users::Password), 1, 0, QStringLiteral("*")));

    EXPECT_TRUE(appState().SessionActive);
    EXPECT_EQ(ProgramUser().KullaniciTipi, 2);
    EXPECT_TRUE(shown(w->btnSatisDestek));
    // The queue timer follows the user's SiparisMessage flag.
    EXPECT_EQ(w->tmrSiparisOnay->isActive(), ProgramUser().SiparisMessage);
    // A RIFF wave from the resource.
    EXPECT_TRUE(appState().NotifySound.startsWith("RIFF"));
    EXPECT_EQ(appState().NotifySound, SessionSetup::NotifySoundResource());
}

TEST_F(SetupTest, SalesmanWhoCancelsTheLookupEndsTheProgram)
{
    // An empty lookup answer cancels: the session never starts, the window closes and the timers
    // are never started.
    EXPECT_FALSE(
        runSession(QString::fromLatin1(Users::Salesman), QString::fromLatin1(Users::Password), 1, 0, QString()));
    EXPECT_FALSE(appState().SessionActive);
    EXPECT_TRUE(windowClosed());
    EXPECT_FALSE(w->TimerVersiyonKontrol->isActive());
    EXPECT_FALSE(w->tmrReklam->isActive());
}

TEST_F(SetupTest, RefusedLoginClosesTheWindow)
{
    EXPECT_FALSE(runSession(QString::fromLatin1(Users::Dealer), QStringLiteral("yanlis"), 1, 1));
    EXPECT_FALSE(appState().SessionActive);
    EXPECT_TRUE(windowClosed());
    EXPECT_FALSE(w->tmrReklam->isActive());
}

// ---------------------------------------------------------------- several accounts

TEST_F(SetupTest, CustomerSelectionOnlyForDealerGroupsOfSeveralAccounts)
{
    ASSERT_TRUE(runSession(QString::fromLatin1(Users::GroupDealer), QString::fromLatin1(Users::Password), 1, 1));
    EXPECT_TRUE(w->ackCariSecim->isEnabled());
    EXPECT_TRUE(w->ackCariSecim->isVisible());
}

TEST_F(SetupTest, CokluCariOffGivesNoCustomerSelection)
{
    // With COKLUCARI = 0 even the group dealer gets no customer selection.
    serverExec(QStringLiteral("UPDATE tb_ayarlar SET COKLUCARI = 0"));
    ASSERT_TRUE(runSession(QString::fromLatin1(Users::GroupDealer), QString::fromLatin1(Users::Password), 1, 1));
    EXPECT_FALSE(w->ackCariSecim->isEnabled());
}

// ---------------------------------------------------------------- program disabled

TEST_F(SetupTest, DisabledProgramStopsDealerWithTheMessage)
{
    serverExec(QStringLiteral("UPDATE tb_ayarlar SET PROGRAMMUSTERI_ISPASSIVE = 1"));
    EXPECT_FALSE(runSession(QString::fromLatin1(Users::Dealer), QString::fromLatin1(Users::Password), 1, 1));
    EXPECT_FALSE(appState().SessionActive);
    EXPECT_TRUE(windowClosed());
    // Counts how many times the program was stopped.
    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(
        prompter->messages().contains(QStringLiteral("Program bakım nedeniyle geçici olarak kullanıma kapalıdır.")));
    EXPECT_FALSE(w->TimerVersiyonKontrol->isActive());
}

TEST_F(SetupTest, DisabledProgramNeverStopsSalesSupport)
{
    // Both passive flags are set, and the support user still runs.
    serverExec(QStringLiteral("UPDATE tb_ayarlar SET PROGRAMMUSTERI_ISPASSIVE = 1, PROGRAMPLASIYER_ISPASSIVE = 1"));
    ASSERT_TRUE(runSession(
        QString::fromLatin1(Users::Support), QString::fromLatin1(Users::Password), 1, 0, QStringLiteral("*")));
    EXPECT_EQ(terminated, 0);
}

TEST_F(SetupTest, ProgramAktifMiByUserType)
{
    // A direct call with the customer flag passive: only type 0 is stopped, and the message
    // appears only for an inactive type.
    serverExec(QStringLiteral("UPDATE tb_ayarlar SET PROGRAMMUSTERI_ISPASSIVE = 1, PROGRAMPLASIYER_ISPASSIVE = 0,"
                              " PROGRAMPASSIVE_MESSAGE = 'Kapalı'"));
    EmbeddedDb db(dbFile(), QStringLiteral("test"));
    const struct
    {
        int type;
        bool active;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}};
    for (const auto &c : cases) {
        prompter->clear();
        EXPECT_EQ(ProgramAktifMi(db, c.type), c.active) << c.type;
        EXPECT_EQ(prompter->messages().contains(QStringLiteral("Kapalı")), !c.active) << c.type;
    }
    // Flags swapped: type 0 runs and type 1 is stopped.
    db.execute(QStringLiteral("UPDATE tb_ayarlar SET PROGRAMMUSTERI_ISPASSIVE = 0, PROGRAMPLASIYER_ISPASSIVE = 1"));
    EXPECT_TRUE(ProgramAktifMi(db, 0));
    EXPECT_FALSE(ProgramAktifMi(db, 1));
}

// ---------------------------------------------------------------- version

TEST_F(SetupTest, DifferentServerVersionNeverGivesAUsableWindow)
{
    // A different server version runs the update wizard once, reports the failed update and stops
    // the program.
    serverExec(QStringLiteral("UPDATE tb_ayarlar SET VERSIYON = '0.9.0.0'"));
    EXPECT_FALSE(runSession(QString::fromLatin1(Users::Dealer), QString::fromLatin1(Users::Password), 1, 1));
    EXPECT_FALSE(appState().SessionActive);
    EXPECT_TRUE(windowClosed());
    EXPECT_EQ(wizardRuns(), 1);
    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(prompter->messages().contains(QStringLiteral("Güncelleme başarısız..")));
    EXPECT_FALSE(w->TimerVersiyonKontrol->isActive());
    EXPECT_FALSE(w->tmrReklam->isActive());
}

// The poll on a running session with the server's version set to `versiyon`.
static void poll(SessionSetupHooks &hooks, TfrmListeMain &w, const QString &versiyon)
{
    // Writes VERSIYON through the session's connection, then fires one tick of the version timer
    // on a SessionSetup built over the running window.
    TDataListeModul::instance().dbSirket().execute(
        QStringLiteral("UPDATE tb_ayarlar SET VERSIYON = :V"), {{QStringLiteral("V"), versiyon}});
    SessionSetup(w, hooks).TimerVersiyonKontrolTimer();
}

TEST_F(SetupTest, VersionPollRearmsOnEqualThenClosesOnEmpty)
{
    ASSERT_TRUE(runSession(QString::fromLatin1(Users::Dealer), QString::fromLatin1(Users::Password), 1, 1));
    // Same version as the program: the timer is armed again with no wizard and no message.
    poll(hooks, *w, ProgramVersionText());
    EXPECT_TRUE(w->TimerVersiyonKontrol->isActive());
    EXPECT_TRUE(appState().SessionActive);
    EXPECT_EQ(wizardRuns(), 0);
    EXPECT_FALSE(prompter->messages().contains(QStringLiteral("Uygulamada yeni versiyon güncellemesi yapılacak..")));

    // An empty version counts as a change: the window closes and the wizard runs once.
    poll(hooks, *w, QString());
    EXPECT_FALSE(w->TimerVersiyonKontrol->isActive());
    EXPECT_FALSE(appState().SessionActive);
    EXPECT_TRUE(windowClosed());
    EXPECT_EQ(wizardRuns(), 1);
    EXPECT_TRUE(prompter->messages().contains(QStringLiteral("Uygulamada yeni versiyon güncellemesi yapılacak..")));
}

TEST_F(SetupTest, VersionPollClosesOnDifferentVersion)
{
    ASSERT_TRUE(runSession(QString::fromLatin1(Users::Dealer), QString::fromLatin1(Users::Password), 1, 1));
    poll(hooks, *w, QStringLiteral("2.0.0.0"));
    EXPECT_FALSE(w->TimerVersiyonKontrol->isActive());
    EXPECT_TRUE(windowClosed());
    EXPECT_EQ(wizardRuns(), 1);
}

// ---------------------------------------------------------------- password, messages, locks

TEST_F(SetupTest, InitialPasswordUserGetsTheCompulsoryChange)
{
    ASSERT_TRUE(
        runSession(QString::fromLatin1(Users::InitialDealer), QString::fromLatin1(Users::InitialPassword), 1, 1));
    EXPECT_TRUE(driver->compulsoryChange);
    // The change comes right after the login, before the start-up message.
    ASSERT_GE(driver->seen.size(), 2);
    EXPECT_EQ(driver->seen.at(0), QStringLiteral("frmGirisEkrani"));
    EXPECT_EQ(driver->seen.at(1), QStringLiteral("frmUserPasswordChange"));
    EXPECT_TRUE(appState().SessionActive);
}

TEST_F(SetupTest, StartupMessageErrorIsShownAndTheSetupGoesOn)
{
    // Replaces the message procedure with one that throws.
    ProcedureRegistry::global().registerProc(QStringLiteral("ap_GetMessage"),
        [](ProcContext &) -> RecordSet { throw DbError(QStringLiteral("mesaj okunamadı")); });
    const bool ok = runSession(QString::fromLatin1(Users::Dealer), QString::fromLatin1(Users::Password), 1, 1);
    // The real procedures are registered again before the ASSERT, so a failure cannot leave the
    // throwing one for later tests.
    registerMessageProcedures(ProcedureRegistry::global());
    ASSERT_TRUE(ok);
    // The error is shown with the "Hata : " prefix, setup continues, and no notification is shown.
    EXPECT_TRUE(prompter->messages().contains(QStringLiteral("Hata : mesaj okunamadı")));
    EXPECT_TRUE(driver->notifications.isEmpty());
}

TEST_F(SetupTest, InvoiceLockedDealerSeesTheServerMessage)
{
    ASSERT_TRUE(
        runSession(QString::fromLatin1(Users::InvoiceLockedDealer), QString::fromLatin1(Users::Password), 1, 1));
    // This dealer's state is "B", and the server's FaturaMesaj is shown.
    EXPECT_EQ(ProgramUser().Durumu, QStringLiteral("B"));
    EXPECT_TRUE(prompter->messages().contains(Properties().FaturaMesaj));
}

// ---------------------------------------------------------------- tab defaults

TEST_F(SetupTest, TabDefaultsFromServerSettings)
{
    // ISK1NAME becomes the caption of three controls; DOVIZ_ISVISIBLE shows the currency panel.
    serverExec(QStringLiteral("UPDATE tb_ayarlar SET ISK1NAME = 'BAYİ', DOVIZ_ISVISIBLE = 1"));
    ASSERT_TRUE(runSession(QString::fromLatin1(Users::Dealer), QString::fromLatin1(Users::Password), 1, 1));

    const SessionView &view = sessionView();
    EXPECT_EQ(view.caption(QStringLiteral("grdAramaViewIsk1")), QStringLiteral("BAYİ"));
    EXPECT_EQ(view.caption(QStringLiteral("grdv_Spt_isk1")), QStringLiteral("BAYİ"));
    EXPECT_EQ(view.caption(QStringLiteral("lblGenel1")), QStringLiteral("BAYİ"));
    EXPECT_EQ(view.caption(QStringLiteral("grdv_spt_KmpIsk")), Properties().IskKolon6);
    EXPECT_EQ(view.caption(QStringLiteral("grdAramaViewStokDurumu")), Properties().StokDurumCaption);
    EXPECT_FALSE(view.isVisible(QStringLiteral("grdv_spt_CepIsk"), true));
    // ... and they are on the screen: the search grid's column and the detail label.
    DataGrid *grid = program->searchPage->grdArama;
    EXPECT_EQ(grid->column(QStringLiteral("grdAramaViewIsk1"))->caption, QStringLiteral("BAYİ"));
    EXPECT_FALSE(program->basketPage->GridSepet->isColumnVisible(QStringLiteral("grdv_spt_CepIsk")));

    const QDate today = QDate::currentDate();
    // Order start is 1 January of last year, query end is 31 December of this year, and collection
    // start is today.
    EXPECT_EQ(view.date(QStringLiteral("dtSipBas")), QDate(today.year() - 1, 1, 1));
    EXPECT_EQ(view.date(QStringLiteral("dtSorguBit")), QDate(today.year(), 12, 31));
    EXPECT_EQ(view.date(QStringLiteral("dtTahsilatBas")), today);

    EXPECT_EQ(w->pgcFinans->currentWidget()->objectName(), QStringLiteral("tabCariHareket"));
    EXPECT_EQ(w->pgcSatisDestek->currentWidget()->objectName(), QStringLiteral("tabSiparisOnay"));

    // Currency panels: the rates of TB_DOVIZ in "##.0000".
    RecordSet euro = TDataListeModul::instance().dbSirket().open(
        QStringLiteral("SELECT DOVIZ_DEGER FROM TB_DOVIZ WHERE DOVIZ_ID = :ID"),
        {{QStringLiteral("ID"), Properties().EuroID}});
    auto *pnlEuro = w->findChild<QLabel *>(QStringLiteral("pnlEuro"));
    auto *pnlDoviz = w->findChild<QWidget *>(QStringLiteral("pnlDoviz"));
    ASSERT_NE(pnlEuro, nullptr);
    ASSERT_NE(pnlDoviz, nullptr);
    EXPECT_TRUE(shown(pnlDoviz));
    const QString text = pnlEuro->text();
    // Exactly four digits after the comma, and the value lies within half of the last digit of the
    // TB_DOVIZ rate.
    EXPECT_EQ(text.size() - text.indexOf(u',') - 1, 4) << text.toStdString();
    EXPECT_NEAR(QString(text).replace(u',', u'.').toDouble(), euro.real(0, 0), 0.00005);
}

TEST_F(SetupTest, DealerPermissionsReachTheWindow)
{
    // The dealer's permission row is replaced with one that has HAREKET_GORME = 0.
    serverExec(QStringLiteral("DELETE FROM TB_CARIYETKI WHERE CARI_KOD = '120.01.001'"));
    serverExec(
        QStringLiteral("INSERT INTO TB_CARIYETKI (CARI_KOD, TERMINAL_NO, HAREKET_GORME) VALUES ('120.01.001', 0, 0)"));
    ASSERT_TRUE(runSession(QString::fromLatin1(Users::Dealer), QString::fromLatin1(Users::Password), 1, 1));
    const int index = w->pgcFinans->indexOf(w->pgcFinans->findChild<QWidget *>(QStringLiteral("tabCariHareket")));
    // The tab is hidden both on the tab widget and in the session view.
    EXPECT_FALSE(w->pgcFinans->isTabVisible(index));
    EXPECT_FALSE(sessionView().isVisible(QStringLiteral("tabCariHareket"), true));
}

// A dealer whose permission row hides quantities and pictures sees neither
// column, in the search grid nor in the basket, also after the column
// settings are applied again.
TEST_F(SetupTest, PermissionThatHidesColumnsWinsOnScreen)
{
    serverExec(QStringLiteral("DELETE FROM TB_CARIYETKI WHERE CARI_KOD = '120.01.001'"));
    // The test expects this row, with the tb_carisabit update, to hide the bakiye, picture and
    // muadil columns.
    serverExec(QStringLiteral("INSERT INTO TB_CARIYETKI (CARI_KOD, TERMINAL_NO, HAREKET_GORME, RESIM_GOSTER,"
                              " MUADIL_GOSTER, MIKTAR_GOSTERME, ARAMA_YAPSIN, SIPARIS_GECME)"
                              " VALUES ('120.01.001', 0, 1, 0, 0, 1, 1, 1)"));
    serverExec(QStringLiteral("UPDATE tb_carisabit SET kl_bakiye = 1, kl_resim = 1 WHERE CARI_KOD = '120.01.001'"));
    ASSERT_TRUE(runSession(QString::fromLatin1(Users::Dealer), QString::fromLatin1(Users::Password), 1, 1));
    DataGrid *search = program->searchPage->grdArama;
    DataGrid *basket = program->basketPage->GridSepet;
    EXPECT_FALSE(search->isColumnVisible(QStringLiteral("grdAramaViewBakiye")));
    EXPECT_FALSE(basket->isColumnVisible(QStringLiteral("Grdv_Spt_Bakiye")));
    EXPECT_FALSE(search->isColumnVisible(QStringLiteral("grdAramaViewResim")));
    EXPECT_FALSE(search->isColumnVisible(QStringLiteral("grdAramaViewmuadil")));
    auto *menu = program->searchPage->mmMuadilleriniGoster;
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(menu->isEnabled());
    program->searchPage->GetGridValues(); // the column layout saved again
    EXPECT_FALSE(search->isColumnVisible(QStringLiteral("grdAramaViewBakiye")));
    EXPECT_FALSE(basket->isColumnVisible(QStringLiteral("Grdv_Spt_Bakiye")));
}

// ---------------------------------------------------------------- wiring

TEST_F(SetupTest, DataModuleEndOfSessionClosesTheWindow)
{
    ASSERT_TRUE(runSession(QString::fromLatin1(Users::Dealer), QString::fromLatin1(Users::Password), 1, 1));
    // Setup installs the end-of-session callback. Calling it ends the session, closes the window
    // and drops the connection.
    ASSERT_TRUE(TDataListeModul::instance().endSession);
    TDataListeModul::instance().endSession();
    EXPECT_FALSE(appState().SessionActive);
    EXPECT_TRUE(windowClosed());
    // The shutdown closed the connection.
    EXPECT_FALSE(TDataListeModul::instance().isConnected());
}
