/*
 * Tests how the main window behaves once built, on the fixture's window whose session set-up on
 * first show does nothing. The test prompter records every question and message and answers
 * confirmations from the `confirmAnswers` queue. The fake basket reaches the window through
 * `setSeams`, and `reopen()` builds a fresh window so one case cannot leak into the next. Dialogs
 * that block in `exec()` are driven by `onNextModal`, which polls for the active modal widget
 * before the blocking call is made. The tests cover the close rules, the shutdown order, modal
 * dimming, the active clock, page switching, resizing, mouse-wheel scrolling and shortcuts.
 */
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "app/ActiveClock.h"
#include "app/PropertiesStore.h"
#include "core/TProgramUser.h"
#include "widgets/ModalDialogs.h"
#include "widgets/TFormArkaplan.h"
#include "widgets/TfrmTusBilgi.h"
#include "widgets/WidgetPrompter.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// Compared word for word with `prompter->questions()`, so any change to the window's wording must
// be made here as well.
const QString kBasketQuestion = QStringLiteral("Sepetinizde ürün bulunmaktadır. Göndermeden çıkmak istiyormusunuz.");
const QString kExitQuestion = QStringLiteral("Programdan çıkılacak eminmisiniz?.");

} // namespace

// Each case sets the session flag, the basket-question setting and the basket size, then tries to
// close. For example, "full basket, No" has an active session, the question switched on and 3
// rows, so only the basket question is asked. The answer No refuses the close and leaves the work
// area on `tabSepet`.
TEST_F(MainWindowTest, CloseQuestionRules)
{
    struct Case
    {
        const char *label;
        bool sessionActive;
        bool sepetSorgu;
        // A negative value makes the fake count throw. The expected result is that the window
        // falls back to the exit question, as if the basket were empty.
        int basketRows; // -1: reading the basket fails
        // The prompter takes one answer from the front of the queue for each confirmation it is
        // asked, so each case queues exactly as many answers as it expects questions.
        std::deque<bool> answers;
        QStringList expectedQuestions;
        bool closes;
        // The `objectName` of the work-area page that is current after the close attempt.
        const char *pageAfter;
    };
    const Case cases[] = {
        {"no session: no question", false, true, 3, {}, {}, true, "tabArama"},
        {"full basket, No: stays on the basket", true, true, 3, {false}, {kBasketQuestion}, false, "tabSepet"},
        {"full basket, Yes: closes", true, true, 3, {true}, {kBasketQuestion}, true, "tabArama"},
        {"empty basket: exit question", true, true, 0, {false}, {kExitQuestion}, false, "tabArama"},
        {"unreadable basket counts as empty", true, true, -1, {true}, {kExitQuestion}, true, "tabArama"},
        {"basket question off", true, false, 3, {true}, {kExitQuestion}, true, "tabArama"},
        {"exit question, No", true, false, 0, {false}, {kExitQuestion}, false, "tabArama"},
    };
    for (const auto &c : cases) {
        // A new window per case means a page switch or property set by the previous case cannot
        // carry over; that is why properties and seams are set again after this call.
        reopen();
        prompter->clear();
        appState().SessionActive = c.sessionActive;
        w->properties().IsSepetSorgu = c.sepetSorgu;
        const int rows = c.basketRows;
        // `rows` is captured by value because the lambda is stored in the fixture's basket, which
        // outlives this loop iteration.
        basket.count = [rows]() -> int {
            if (rows < 0)
                throw std::runtime_error("bağlantı yok");
            return rows;
        };
        // Each new window made by `reopen()` is given the fixture's seams, which carry the fake
        // basket.
        w->setSeams(&seams);
        prompter->confirmAnswers = c.answers;
        // The window is shown first so that, when a close is refused, the visibility check below
        // shows it really stayed open.
        w->show();
        const bool closed = w->close();
        EXPECT_EQ(closed, c.closes) << c.label;
        EXPECT_EQ(prompter->questions(), c.expectedQuestions) << c.label;
        EXPECT_EQ(w->pgcWorkArea->currentWidget()->objectName(), QLatin1String(c.pageAfter)) << c.label;
        if (!c.closes) {
            EXPECT_TRUE(w->isVisible()) << c.label;
        }
        w->hide();
    }
    // The last case stays on `tabArama`, so the search button must be the checked one: the toolbar
    // state follows the page the close logic chose.
    EXPECT_TRUE(w->btnArama->isChecked());
}

// Answering No to the basket question also moves the checked state from the search button to the
// basket button, not just the page.
TEST_F(MainWindowTest, BasketNoAnswerPressesBasketButton)
{
    appState().SessionActive = true;
    w->properties().IsSepetSorgu = true;
    basket.count = [] { return 3; };
    w->setSeams(&seams);
    prompter->confirmAnswers = {false};
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->btnSepet->isChecked());
    EXPECT_FALSE(w->btnArama->isChecked());
}

// The three hooks record the order in which they run. The first one also checks that `tmrReklam`
// is still running, and the last one checks that every timer has stopped, so the timers must stop
// after the connection-check hook and before the connection is closed.
TEST_F(MainWindowTest, ProgramCloseStopsTimersRunsHooksInOrderAndStoresChoices)
{
    for (QTimer *t : w->timers())
        t->start();
    std::vector<std::string> steps;
    w->shutdown.stopConnectionCheck = [&] {
        steps.push_back("kontrol");
        EXPECT_TRUE(w->tmrReklam->isActive()); // the data module's timer goes first
    };
    w->shutdown.disconnectPresence = [&] { steps.push_back("presence"); };
    w->shutdown.closeConnection = [&] {
        steps.push_back("connection");
        for (QTimer *t : w->timers())
            EXPECT_FALSE(t->isActive()) << t->objectName().toStdString();
    };

    // The box is registered with the per-user store before it is checked, so the store has to save
    // its current state at close, not the state it had when registered.
    auto *chkSes = new QCheckBox(QStringLiteral("Ses"), w->pgcSatisDestek->widget(0));
    chkSes->setObjectName(QStringLiteral("chkSes"));
    w->propertiesStore().registerCheckable(chkSes);
    chkSes->setChecked(true);

    // The fixture resets the application state, so there is no session and the window closes
    // without asking anything.
    EXPECT_TRUE(w->close()); // no session: closes without asking
    EXPECT_EQ(steps, (std::vector<std::string> {"kontrol", "presence", "connection"}));
    // The session objects are released after the three hooks have run.
    EXPECT_EQ(appState().ProgramUser, nullptr); // the session objects are freed last
    for (QTimer *t : w->timers())
        EXPECT_FALSE(t->isActive()) << t->objectName().toStdString();
    EXPECT_TRUE(prompter->questions().isEmpty());

    // The next run restores the stored state as soon as the box is registered.
    reopen();
    EXPECT_EQ(w->propertiesStore().storageName(), QStringLiteral("Norsel"));
    auto *again = new QCheckBox(w->pgcSatisDestek->widget(0));
    again->setObjectName(QStringLiteral("chkSes"));
    // A box with the same object name gets its stored state as soon as it is registered, with no
    // explicit load call.
    w->propertiesStore().registerCheckable(again);
    EXPECT_TRUE(again->isChecked());
}

TEST_F(MainWindowTest, ModalDimmingOnlyWhenServerSettingIsOn)
{
    // The real prompter lives on the stack. The pointer handed back at the end is released rather
    // than deleted, so the `unique_ptr` never frees a stack object.
    WidgetPrompter real;
    auto previous = installPrompter(std::unique_ptr<Prompter>(&real));
    for (bool dim : {false, true}) {
        w->properties().EkrarKarartma = dim;
        // The starting value is the opposite of what each pass expects, so the check fails if the
        // modal callback never runs.
        bool overlayDuringDialog = !dim;
        onNextModal([&](QWidget *dlg) {
            // Records whether the overlay is showing while the dialog is open, then presses
            // `btnTamam` so that the blocking `exec()` returns.
            overlayDuringDialog = !w->FormArkaplan->isHidden();
            QTest::mouseClick(dlg->findChild<QAbstractButton *>(QStringLiteral("btnTamam")), Qt::LeftButton);
        });
        // Blocks until the `onNextModal` timer finds the dialog and clicks its button.
        ShowMessageDialog(QStringLiteral("Kayıt tamamlandı."), MessageKind::Success);
        EXPECT_EQ(overlayDuringDialog, dim);
        // With dimming on or off, the overlay is hidden again once the dialog closes.
        EXPECT_TRUE(w->FormArkaplan->isHidden());
    }
    // Overlay covers the whole window.
    w->properties().EkrarKarartma = true;
    // With dimming on, `ModalBegin` stretches the overlay over the window's rectangle: after this
    // resize it is (0, 0, 900, 600).
    w->resize(900, 600);
    w->ModalBegin();
    EXPECT_EQ(w->FormArkaplan->geometry(), w->rect());
    // Each `ModalBegin` is paired with a `ModalEnd`, so the overlay does not stay up for later
    // tests.
    w->ModalEnd();
    (void)installPrompter(std::move(previous)).release();
}

// Activating the program sets `AppActive` and starts the clock; deactivating clears `AppActive`
// and stops the clock.
TEST_F(MainWindowTest, ActivationRunsTheActiveClock)
{
    EXPECT_FALSE(appState().AppActive);
    w->ActivePrg();
    EXPECT_TRUE(appState().AppActive);
    EXPECT_TRUE(w->activeClock().isRunning());
    w->DeactivePrg();
    EXPECT_FALSE(appState().AppActive);
    EXPECT_FALSE(w->activeClock().isRunning());

    // The elapsed time is given in milliseconds: 1 h 2 min 3 s is 3 723 000 ms. The label shows
    // "01:02:03", and the whole minutes are 3 723 s / 60 = 62.05, counted as 62.
    w->activeClock().addElapsed((1 * 3600 + 2 * 60 + 3) * 1000);
    EXPECT_EQ(w->tmrAktif->text(), QStringLiteral("01:02:03"));
    EXPECT_EQ(w->activeClock().activeMinutes(), 62);
}

// Several of these buttons start hidden, so each is made visible before it is clicked. A click
// must both switch the stacked work area and leave that button checked.
TEST_F(MainWindowTest, PageButtonsSwitchPages)
{
    const QList<QPair<QToolButton *, QWidget *>> cases = {
        {w->btnSepet, w->tabSepet},
        {w->btnSiparis, w->tabSiparis},
        {w->btnStok, w->tabStok},
        {w->btnKampanya, w->tabKampanya},
        {w->btnFinans, w->tabFinans},
        {w->btnKatalog, w->tabKatalog},
        {w->btnPlasiyer, w->tabPlasiyer},
        {w->btnSatisDestek, w->tabSatisDestek},
        {w->btnSanalPos, w->tabSanalPOS},
        {w->btnIade, w->TabIade},
        {w->btnArama, w->tabArama},
    };
    // The list ends with `btnArama`, so the window is back on the search page for the checks that
    // follow.
    for (const auto &[button, page] : cases) {
        button->setVisible(true);
        button->click();
        EXPECT_EQ(w->pgcWorkArea->currentWidget(), page) << button->objectName().toStdString();
        EXPECT_TRUE(button->isChecked()) << button->objectName().toStdString();
    }
    // The sales-support button only activates its page.
    w->pgcSatisDestek->setCurrentIndex(3);
    w->btnSatisDestek->click();
    EXPECT_EQ(w->pgcSatisDestek->currentIndex(), 3);

    // The OEM button picks `TabOemFiyatlar` while `WebOem` is off, and `tabOemWeb` once it is on.
    w->btnOemFiyatlar->click();
    EXPECT_EQ(w->pgcWorkArea->currentWidget(), w->TabOemFiyatlar);
    w->properties().WebOem = true;
    w->btnOemFiyatlar->click();
    EXPECT_EQ(w->pgcWorkArea->currentWidget(), w->tabOemWeb);

    w->ackSepet->trigger();
    EXPECT_EQ(w->pgcWorkArea->currentWidget(), w->tabSepet);
    // Index 1 is selected first so the check can show that the quick-search action resets `pgcAna`
    // to its first tab, besides showing `tabArama`.
    w->pgcAna->setCurrentIndex(1);
    w->ackHizliArama->trigger();
    EXPECT_EQ(w->pgcWorkArea->currentWidget(), w->tabArama);
    EXPECT_EQ(w->pgcAna->currentIndex(), 0);
    EXPECT_TRUE(w->btnArama->isChecked());
}

// The catalogue address is opened at most once per run, however often the button is pressed with
// other pages in between. The refresh button opens it again, adding a second log entry.
TEST_F(MainWindowTest, CatalogueAddressOpensOncePerRun)
{
    w->btnTaccat->click(); // no address yet: nothing to open
    EXPECT_TRUE(prompter->log.empty());

    w->properties().katalogAdresi = QStringLiteral("https://katalog.example.com/repxpert");
    w->btnArama->click();
    w->btnTaccat->click();
    w->btnArama->click();
    w->btnTaccat->click();
    ASSERT_EQ(prompter->log.size(), 1u);
    EXPECT_EQ(prompter->log[0].what, QStringLiteral("url"));
    EXPECT_EQ(prompter->log[0].text, QStringLiteral("https://katalog.example.com/repxpert"));

    w->btnTeccatRefresh->click();
    EXPECT_EQ(prompter->log.size(), 2u);
}

TEST_F(MainWindowTest, SmallDialogsFromToolbarsAndShortcuts)
{
    struct Case
    {
        std::function<void()> open;
        QString title;
        int width; // -1: not checked
    };
    // The first two openers run as a dealer ("H"). The third switches the user to a salesman ("E")
    // before clicking, so the key-info dialog opens at its wide width. The switch stays in place
    // for the rest of the cases.
    ProgramUser().Plasiyermi = QStringLiteral("H");
    const Case cases[] = {
        {[&] { w->btnHelp->click(); }, QStringLiteral("Dorvin Yazılım"), -1},
        {[&] { w->RzToolButton1->click(); }, QStringLiteral("Tuş Bilgisi"), TfrmTusBilgi::NarrowWidth},
        {[&] {
             ProgramUser().Plasiyermi = QStringLiteral("E");
             w->RzToolButton1->click();
         },
            QStringLiteral("Tuş Bilgisi"), TfrmTusBilgi::WideWidth},
        {[&] { w->ackCalculator->trigger(); }, QStringLiteral("Hesap Makinası"), -1},
    };
    int begins = 0;
    // The begin handler counts every modal dialog started through the shared modal path; the end
    // handler does nothing.
    ModalHooks::setHandlers([&] { ++begins; }, [] {});
    for (const auto &c : cases) {
        QString title;
        int width = -1;
        // Takes the dialog's title and width while it is open, then closes it with Escape so that
        // `c.open()` returns.
        onNextModal([&](QWidget *dlg) {
            title = dlg->windowTitle();
            width = dlg->width();
            QTest::keyClick(dlg, Qt::Key_Escape);
        });
        c.open();
        EXPECT_EQ(title, c.title);
        // A width of -1 marks a case whose width is not checked.
        if (c.width > 0) {
            EXPECT_EQ(width, c.width);
        }
    }
    // Each of the four openers must have gone through the modal hooks exactly once.
    EXPECT_EQ(begins, int(std::size(cases))); // every dialog ran through runModal
    ModalHooks::clearHandlers();
}

TEST_F(MainWindowTest, RemoteAssistanceMissingProgramIsReported)
{
    // A precondition: the remote-assistance program must not exist on the test machine, otherwise
    // the click would start it instead of reporting it missing.
    ASSERT_FALSE(QFileInfo::exists(TfrmListeMain::remoteAssistanceProgram()));
    w->btnRemoteDesktop->click();
    ASSERT_EQ(prompter->messages().size(), 1);
    EXPECT_TRUE(prompter->lastMessage().startsWith(QStringLiteral("Uzaktan yardım programı bulunamadı : ")));
    EXPECT_EQ(prompter->log.back().kind, 1);
}

// At 1280×800 the banner and the footer image are wide enough for their arrows to be placed 40 px
// (next) and 64 px (previous) from their right edges.
TEST_F(MainWindowTest, ResizePlacesBannerAndFooterArrows)
{
    w->pnlFooter->show();
    w->resize(1280, 800);
    w->show();
    QApplication::processEvents();
    ASSERT_GE(w->pnlBanner->width(), 250);
    ASSERT_GE(w->imgFooter->width(), 900);
    EXPECT_EQ(w->btnNext->x(), w->pnlBanner->width() - 40);
    EXPECT_EQ(w->btnPrior->x(), w->pnlBanner->width() - 64);
    EXPECT_EQ(w->btnFooterNext->x(), w->imgFooter->width() - 40);
    EXPECT_EQ(w->btnFooterPrior->x(), w->imgFooter->width() - 64);

    // A footer narrower than 900 pixels keeps its arrows where they are.
    const int footerNextX = w->btnFooterNext->x();
    w->imgFooter->resize(800, w->imgFooter->height());
    w->pnlBanner->resize(600, w->pnlBanner->height());
    EXPECT_EQ(w->btnFooterNext->x(), footerNextX);
    EXPECT_EQ(w->btnNext->x(), 600 - 40);
}

// Two hundred rows make sure the grid can scroll, and `maximum() > 5` confirms it before any wheel
// event is sent.
TEST_F(MainWindowTest, WheelOverGridScrollsOneRow)
{
    auto *grid = new QTableWidget(200, 3, w->tabSepet);
    w->tabSepet->layout()->addWidget(grid);
    w->ShowPage(w->tabSepet);
    w->resize(1000, 700);
    w->show();
    QApplication::processEvents();
    QScrollBar *bar = grid->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 5);

    auto wheel = [&](int dy) {
        const QPointF pos(20, 20);
        // A `dy` of ±120 is one standard wheel notch. The test expects -120 to move the scroll bar
        // down by exactly one row and +120 to move it back up by one row.
        QWheelEvent e(pos, grid->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &e);
    };
    wheel(-120);
    EXPECT_EQ(bar->value(), 1);
    wheel(-120);
    EXPECT_EQ(bar->value(), 2);
    wheel(120);
    EXPECT_EQ(bar->value(), 1);
}

namespace {

// Replaces the session set-up with a counter of how many times it runs.
class CountingMain : public TfrmListeMain
{
public:
    int shows = 0;
    void FormShow() override { ++shows; }
};

} // namespace

TEST_F(MainWindowTest, FormShowRunsOnceAfterFirstShow)
{
    CountingMain m;
    m.show();
    // The set-up is queued rather than run inside `show()`, so the count is still 0 here. A second
    // show after the event loop has run does not queue it again, so the final count is 1.
    EXPECT_EQ(m.shows, 0); // queued: the window paints before the session set-up
    QApplication::processEvents();
    m.hide();
    m.show();
    QApplication::processEvents();
    EXPECT_EQ(m.shows, 1);
    m.hide();
}

// Actions use window shortcuts, so the keys work only once the window is the active window.
TEST_F(MainWindowTest, ShortcutsWorkWhileTheWindowIsActive)
{
    w->show();
    QApplication::setActiveWindow(w.get());
    // Activation can arrive asynchronously, so the check is polled instead of made once.
    QTRY_VERIFY(w->isActiveWindow());
    QSignalSpy temizle(w->actTemizle, &QAction::triggered);
    QSignalSpy cariSecim(w->ackCariSecim, &QAction::triggered);
    // F3 reaches `actTemizle`. Ctrl+F1 is ignored because `ackCariSecim` starts disabled, and
    // Ctrl+S switches to the basket page.
    QTest::keyClick(w.get(), Qt::Key_F3);
    QTest::keyClick(w.get(), Qt::Key_F1, Qt::ControlModifier); // disabled and invisible until a salesman session
    EXPECT_EQ(temizle.count(), 1);
    EXPECT_EQ(cariSecim.count(), 0);
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(w->pgcWorkArea->currentWidget(), w->tabSepet);
}
