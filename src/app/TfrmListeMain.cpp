/*
 * Builds the main window and runs the program's start and shutdown around it. The constructor
 * builds the controls, connects their signals and calls FormCreate. FormCreate creates the
 * settings, user and stock objects, publishes raw pointers to them in appState, and applies the
 * server colours. The first show queues FormShow, which hands the session set-up to SessionSetup;
 * the version timer also delegates to SessionSetup. Closing runs closeEvent, then FormCloseQuery,
 * then FormClose, then ProgramClose, and aboutToQuit also reaches ProgramClose, where m_closed
 * makes the shutdown run once.
 */
#include "app/TfrmListeMain.h"
#include "widgets/Browser.h"

#include "app/ActiveClock.h"
#include "app/AppState.h"
#include "app/PropertiesStore.h"
#include "app/SessionSetup.h"
#include "core/ColorValue.h"
#include "core/Prompter.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "core/TStokBilgi.h"
#include "data/TDataListeModul.h"
#include "dialogs/TfrmUserPasswordChange.h"
#include "widgets/Appearance.h"
#include "widgets/CollapseBar.h"
#include "widgets/GridStyle.h"
#include "widgets/ModalDialogs.h"
#include "widgets/Seams.h"
#include "widgets/TFormArkaplan.h"
#include "widgets/TfrmAbout.h"
#include "widgets/TfrmCalculator.h"
#include "widgets/TfrmTusBilgi.h"
#include "core/AddressPolicy.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

TfrmListeMain::TfrmListeMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmListeMain"));
    setWindowTitle(QStringLiteral("Bayi Sipariş"));

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlMain"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The tool area must be built before the work area, because addPage links each page to a
    // button that buildToolArea creates. In the other order every page would receive a null
    // button, and no page button would switch pages.
    buildToolArea(central);
    buildWorkArea();
    buildBottom(central);
    column->addWidget(RzPanel1);
    column->addWidget(cxSplitter1);
    column->addWidget(pnlMusteriAdi);
    // Only the work area has stretch 1, so it takes all spare height. The bars, footer and bank
    // panel keep their own heights.
    column->addWidget(pgcWorkArea, 1);
    column->addWidget(pnlFooter);
    column->addWidget(pnlBanka);
    setCentralWidget(central);

    buildStatusBar();
    buildActions();
    buildTimers();

    FormArkaplan = new TFormArkaplan(this);
    // ActiveClock is handed the tmrAktif label, which buildStatusBar creates, so this must come
    // after buildStatusBar.
    m_clock = new ActiveClock(tmrAktif, this);

    // By default each shutdown step calls the data module singleton. ProgramClose skips a step
    // that is empty, so clearing or replacing one of these changes what closing the window does.
    shutdown.stopConnectionCheck = [] { TDataListeModul::instance().tmrKontrol.stop(); };
    shutdown.disconnectPresence = [] { TDataListeModul::instance().presence().disconnectFromService(); };
    shutdown.closeConnection = [] { TDataListeModul::instance().closeConnections(); };

    // wireHandlers copies ackCariSecim's initial state into its button, so it must follow
    // buildActions. FormCreate comes last because applyAppearance styles widgets that must already
    // exist.
    wireHandlers();
    FormCreate();
}

TfrmListeMain::~TfrmListeMain()
{
    if (qApp) // a window may outlive the application object
        qApp->removeEventFilter(this);
    // The modal hooks installed by FormCreate capture this window. They are cleared here so no
    // later dialog calls into a destroyed window.
    ModalHooks::clearHandlers();
    // Running this again after ProgramClose is harmless, because both pointers are already null by
    // then.
    freeSessionObjects();
    // The settings live as long as the window, so the global pointer is cleared here. It is
    // cleared only if it still points at this window's object.
    if (appState().Properties == m_properties.get())
        appState().Properties = nullptr;
}

// Each global is cleared only when it still points at this window's object, so a pointer set
// elsewhere is kept. After that the objects are destroyed.
void TfrmListeMain::freeSessionObjects()
{
    if (appState().ProgramUser == m_programUser.get())
        appState().ProgramUser = nullptr;
    if (appState().StokBilgi == m_stokBilgi.get())
        appState().StokBilgi = nullptr;
    m_programUser.reset();
    m_stokBilgi.reset();
}

void TfrmListeMain::wireHandlers()
{
    // Wheel over grids (see wheelOverGrid) for every view of this window.
    qApp->installEventFilter(this);

    connect(actSepet, &QAction::triggered, this, [this] { ShowPage(tabSepet); });
    // Ctrl+S goes through actSepet, so the shortcut and the button share one handler.
    connect(ackSepet, &QAction::triggered, actSepet, &QAction::trigger);
    // The basket button runs the basket action instead of a plain page switch.
    disconnect(btnSepet, &QToolButton::clicked, this, nullptr);
    connect(btnSepet, &QToolButton::clicked, actSepet, &QAction::trigger);
    // Ctrl+F opens the search page and also selects its first inner tab, the stock list.
    connect(ackHizliArama, &QAction::triggered, this, [this] {
        ShowPage(tabArama);
        pgcAna->setCurrentIndex(0);
    });
    connect(ackCalculator, &QAction::triggered, this, &TfrmListeMain::ackCalculatorExecute);
    connect(btnCariRehber, &QToolButton::clicked, ackCariSecim, &QAction::trigger);
    // The button is the action's: hidden and disabled until the set-up enables it.
    const auto followCariSecim = [this] {
        btnCariRehber->setVisible(ackCariSecim->isVisible());
        btnCariRehber->setEnabled(ackCariSecim->isEnabled());
    };
    connect(ackCariSecim, &QAction::changed, this, followCariSecim);
    followCariSecim();
    connect(btnMusteriBilgi, &QToolButton::clicked, actMusteriBilgileri, &QAction::trigger);
    // The page is chosen at click time. If WebOem is set, tabOemWeb is shown; otherwise, or when
    // there are no settings, TabOemFiyatlar is shown. Both pages map to btnOemFiyatlar, so the
    // button ends up checked either way.
    connect(btnOemFiyatlar, &QToolButton::clicked, this,
        [this] { ShowPage(appState().Properties && appState().Properties->WebOem ? tabOemWeb : TabOemFiyatlar); });

    connect(btnHelp, &QToolButton::clicked, this, &TfrmListeMain::btnHelpClick);
    connect(btnRemoteDesktop, &QToolButton::clicked, this, &TfrmListeMain::btnRemoteDesktopClick);
    connect(RzToolButton1, &QToolButton::clicked, this, &TfrmListeMain::RzToolButton1Click);
    connect(btnTeccatRefresh, &QToolButton::clicked, this, &TfrmListeMain::btnTeccatRefreshClick);
    connect(btnPasswordChange, &QToolButton::clicked, this, &TfrmListeMain::btnPasswordChangeClick);
    connect(TimerVersiyonKontrol, &QTimer::timeout, this, &TfrmListeMain::TimerVersiyonKontrolTimer);

    // An application that ends without closing the window (terminated by the
    // session set-up, for example) still shuts down in order.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TfrmListeMain::ProgramClose);

    // tabTeccatShow runs on every switch to the catalogue page, but it loads the address only
    // once.
    connect(pgcWorkArea, &QStackedWidget::currentChanged, this, [this](int) {
        if (pgcWorkArea->currentWidget() == tabTeccat)
            tabTeccatShow();
    });
}

// ---------------------------------------------------------------- creation

void TfrmListeMain::FormCreate()
{
    // The window owns the session objects, and appState holds only raw pointers to them, which
    // freeSessionObjects and the destructor clear. The store is built from the settings'
    // CompanyBr, so it must come after this line.
    m_properties = std::make_unique<TProperties>();
    appState().Properties = m_properties.get();
    m_programUser = std::make_unique<TProgramUser>();
    appState().ProgramUser = m_programUser.get();
    m_stokBilgi = std::make_unique<TStokBilgi>();
    appState().StokBilgi = m_stokBilgi.get();

    m_store = std::make_unique<PropertiesStore>(m_properties->CompanyBr());
    applyAppearance();

    // ApplicationActive starts the clock and sets AppActive. Every other state (inactive, hidden
    // or suspended) stops the clock.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive)
            ActivePrg();
        else
            DeactivePrg();
    });
    // Every modal dialog after this point (messages included) passes through
    // ModalBegin/ModalEnd; they dim only when the server setting asks for it.
    ModalHooks::setHandlers([this] { ModalBegin(); }, [this] { ModalEnd(); });
}

void TfrmListeMain::applyAppearance()
{
    // applyAppearance reads every colour from the settings, so m_properties must already exist;
    // FormCreate guarantees this.
    const TProperties &p = *m_properties;

    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(p.P_FormColor()));
    pal.setColor(QPalette::WindowText, ToQColor(p.P_FormTextColor()));
    setPalette(pal);

    const QColor barStart = ToQColor(p.P_TopBarColorStart());
    const QColor barStop = ToQColor(p.P_TopBarColorStop());
    const QColor barText = ToQColor(p.P_TopBarTextColor());
    const QColor buttonStart = ToQColor(p.P_TopBarButtonColorStart());
    const QColor buttonStop = ToQColor(p.P_TopBarButtonColorStop());

    // The toolbars sit on the tool area, which carries their gradient; they let
    // it show through so the strip reads as one surface.
    QString css = Appearance::barStyle(QStringLiteral("RzPanel1"), barStart, barStop, barText);
    // Each bar gets a transparent background and the bar text colour, using its objectName as the
    // selector. Every bar except RzToolbar8 also gets the button gradient, because RzToolbar8
    // holds only the representative box.
    for (QFrame *bar : {tbrMain, RzToolbar1, RzToolbar2, RzToolbar3, RzToolbar4, RzToolbar8}) {
        css += QStringLiteral("#%1 { background: transparent; color: %2; border: none; }\n")
                   .arg(bar->objectName(), barText.name());
        if (bar != RzToolbar8)
            css += Appearance::toolButtonStyle(bar->objectName(), buttonStart, buttonStop, barText);
    }
    css += QStringLiteral("#grpTemsilci { color: %1; }").arg(ToQColor(p.P_NameBarTextColor()).name());
    RzPanel1->setStyleSheet(css);

    pnlMusteriAdi->setStyleSheet(Appearance::barStyle(QStringLiteral("pnlMusteriAdi"),
        ToQColor(p.P_NameBarColorStart()), ToQColor(p.P_NameBarColorStop()), ToQColor(p.P_NameBarTextColor())));

    // The grid colours go into the shared GridStyle object, not into a stylesheet.
    GridStyle &g = gridStyle();
    g.headerText = ToQColor(p.P_HeaderTextColor());
    g.firstRow = ToQColor(p.P_GridFirstColor());
    g.nextRow = ToQColor(p.P_GridNextColor());
    g.costColumn = ToQColor(p.P_GridCostCoulmn());
    g.campaignRow = ToQColor(p.P_GridKmpColor());
    g.activeRow = ToQColor(p.P_GridActiveColor());
    g.activeText = ToQColor(p.P_GridActiveTextColor());
    g.focusedEditor = ToQColor(p.P_ComponentsFocusColor());

    // Setting the focus colour on the work area makes it cascade to the editors inside every page.
    pgcWorkArea->setStyleSheet(
        QStringLiteral("QLineEdit:focus, QAbstractSpinBox:focus, QComboBox:editable:focus, QDateEdit:focus"
                       " { background-color: %1; }")
            .arg(g.focusedEditor.name()));
}

// ---------------------------------------------------------------- pages

void TfrmListeMain::ShowPage(QWidget *page)
{
    if (!page)
        return;
    pgcWorkArea->setCurrentWidget(page);
    // For a page added without a button, value() returns null. Checking an auto-exclusive button
    // unchecks the other page buttons in the same bar.
    if (QToolButton *b = m_pageButtons.value(page))
        b->setChecked(true);
}

void TfrmListeMain::SetStatusText(int panel, const QString &text)
{
    // Valid panels are 0 to 5, the six labels that buildStatusBar creates. Out-of-range indexes
    // are ignored here and give an empty string in StatusText.
    if (panel >= 0 && panel < m_statusPanels.size())
        m_statusPanels[panel]->setText(text);
}

QString TfrmListeMain::StatusText(int panel) const
{
    return panel >= 0 && panel < m_statusPanels.size() ? m_statusPanels[panel]->text() : QString();
}

QList<QTimer *> TfrmListeMain::timers() const
{
    // This list matches ProgramClose: the nine timers in its loop, with TimerVersiyonKontrol last.
    return {tmrTakipListesi, tmrReklam, tmrReklam2, tmrSiparisOnay, tmrYuruyenYazi, tmrBannerLeft, tmrBannerRight,
        tmrFooter, TimerPos, TimerVersiyonKontrol};
}

void TfrmListeMain::tabTeccatShow()
{
    const QString address = m_properties ? m_properties->katalogAdresi.trimmed() : QString();
    // The label shows a notice when no address is set. Otherwise it shows a link whose href is
    // "#". Activating the link calls btnTeccatRefreshClick, which opens the configured address.
    if (auto *info = WebBrowserTeccat->findChild<QLabel *>(QStringLiteral("lblTeccatAdres"))) {
        info->setText(address.isEmpty() ? QStringLiteral("Parça kataloğu adresi tanımlı değil.")
                                        : QStringLiteral("Parça kataloğu tarayıcınızda açılır.<br><a href=\"#\">%1</a>")
                                              .arg(address.toHtmlEscaped()));
    }
    // The address is loaded once per run; "Sayfayı Yenile" reloads the page.
    if (m_teccatTag == 0 && !address.isEmpty()) {
        // The flag is set only when an address exists. A catalogue address that is still empty now
        // will therefore load on a later visit to the page.
        m_teccatTag = 1;
        if (teccatBrowser)
            teccatBrowser->navigate(AddressPolicy::fromSetting(address));
        else
            prompter().openUrl(AddressPolicy::fromSetting(address));
    }
}

void TfrmListeMain::btnTeccatRefreshClick()
{
    // With an embedded browser the button only reloads, and only once a URL is loaded; it never
    // falls back to the system browser. Without one, each click opens the address again.
    if (teccatBrowser) {
        if (!teccatBrowser->url().isEmpty())
            teccatBrowser->reload();
        return;
    }
    const QString address = m_properties ? m_properties->katalogAdresi.trimmed() : QString();
    if (!address.isEmpty())
        prompter().openUrl(AddressPolicy::fromSetting(address));
}

// ---------------------------------------------------------------- small dialogs

void TfrmListeMain::btnHelpClick()
{
    TfrmAbout dlg(this);
    runModal(dlg);
}

void TfrmListeMain::RzToolButton1Click()
{
    // Without a session user, the shortcut dialog is shown in its non-salesman form.
    const bool salesman = appState().ProgramUser && appState().ProgramUser->IsSalesman();
    TfrmTusBilgi dlg(salesman, this);
    runModal(dlg);
}

void TfrmListeMain::ackCalculatorExecute()
{
    TfrmCalculator dlg(this);
    runModal(dlg);
}

QString TfrmListeMain::remoteAssistanceProgram()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("DorvinDestek.exe");
#else
    const QString name = QStringLiteral("DorvinDestek");
#endif
    // The program is looked for next to the executable, with an .exe suffix on Windows.
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

void TfrmListeMain::btnRemoteDesktopClick()
{
    const QString program = remoteAssistanceProgram();
    const QFileInfo fi(program);
    if (!fi.exists()) {
        ShowMessageDialog(QStringLiteral("Uzaktan yardım programı bulunamadı : ") + QDir::toNativeSeparators(program),
            MessageKind::Attention);
        return;
    }
    // The program is started detached, with its own folder as the working directory. A missing
    // file is reported as Attention, while a failed start is reported as Warning.
    if (!QProcess::startDetached(program, {}, fi.absolutePath()))
        ShowMessageDialog(
            QStringLiteral("Uzaktan yardım programı başlatılamadı : ") + QDir::toNativeSeparators(program),
            MessageKind::Warning);
}

// ---------------------------------------------------------------- application events

void TfrmListeMain::ActivePrg()
{
    m_clock->start();
    appState().AppActive = true;
}

void TfrmListeMain::DeactivePrg()
{
    m_clock->stop();
    appState().AppActive = false;
}

void TfrmListeMain::ModalBegin()
{
    // The overlay is used only when the server setting EkrarKarartma is on; ModalEnd checks the
    // same flag.
    if (m_properties && m_properties->EkrarKarartma)
        FormArkaplan->showOver(this);
}

void TfrmListeMain::ModalEnd()
{
    if (m_properties && m_properties->EkrarKarartma)
        FormArkaplan->hide();
}

// ---------------------------------------------------------------- show, resize, wheel

void TfrmListeMain::FormShow()
{
    // A fresh SessionSetup is bound to this window for each call, so no set-up state is kept
    // between the first show and the version polls.
    SessionSetup(*this).run();
}

void TfrmListeMain::TimerVersiyonKontrolTimer()
{
    SessionSetup(*this).TimerVersiyonKontrolTimer();
}

void TfrmListeMain::btnPasswordChangeClick()
{
    // Outside an active session, or without a user, the click does nothing.
    if (!appState().SessionActive || !m_programUser)
        return;
    TfrmUserPasswordChange dlg(TDataListeModul::instance().dbSirket(), *m_programUser, this);
    runModal(dlg);
}

void TfrmListeMain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (!m_shownOnce) {
        m_shownOnce = true;
        // The call is queued, so the set-up starts after this show event has returned to the event
        // loop. m_shownOnce keeps later shows, for example restoring a minimised window, from
        // running the set-up again.
        QMetaObject::invokeMethod(
            this, [this] { FormShow(); }, Qt::QueuedConnection);
    }
}

void TfrmListeMain::FormResize()
{
    // The arrows are pinned to the right edge: Next is placed 40 px from the right and Prior 24 px
    // further left. For a 600 px banner, Next goes to x 560 and Prior to x 536. Below 250 px for
    // the banner, or 900 px for the footer, the arrows stay where they last were.
    if (pnlBanner->width() >= 250) {
        btnNext->move(pnlBanner->width() - 40, btnNext->y());
        btnPrior->move(pnlBanner->width() - 64, btnPrior->y());
    }
    if (imgFooter->width() >= 900) {
        btnFooterNext->move(imgFooter->width() - 40, btnFooterNext->y());
        btnFooterPrior->move(imgFooter->width() - 64, btnFooterPrior->y());
    }
}

void TfrmListeMain::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    FormResize();
}

bool TfrmListeMain::wheelOverGrid(QObject *watched, QEvent *e)
{
    auto *site = qobject_cast<QWidget *>(watched);
    if (!site || site->window() != this)
        return false;
    auto *view = qobject_cast<QAbstractItemView *>(site->parentWidget());
    if (!view || view->viewport() != site)
        return false;
    const auto *we = static_cast<QWheelEvent *>(e);
    // Each wheel event scrolls exactly one step whatever its size, so a delta of 120 and a delta
    // of 240 both move one row. A purely horizontal wheel gives dy 0 and is passed on.
    const int dy = we->angleDelta().y();
    if (dy == 0)
        return false;
    view->verticalScrollBar()->triggerAction(
        dy > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
    // Returning true consumes the event, so the view does not also apply its own wheel scroll.
    return true;
}

bool TfrmListeMain::eventFilter(QObject *watched, QEvent *e)
{
    switch (e->type()) {
    case QEvent::Wheel:
        if (wheelOverGrid(watched, e))
            return true;
        break;
    case QEvent::Resize:
        // The banner and footer resize independently of the window, so their resize events are
        // caught here too; buildWorkArea and buildBottom installed the filter on them.
        if (watched == pnlBanner || watched == imgFooter)
            FormResize();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------- closing

void TfrmListeMain::FormCloseQuery(bool &canClose)
{
    // Outside an active session the window closes without asking.
    canClose = true;
    if (!appState().SessionActive)
        return;
    int basketRows = 0;
    // The basket is counted only when the IsSepetSorgu setting is on and a basket seam is
    // connected. A count that throws is treated as an empty basket.
    if (m_properties->IsSepetSorgu && m_seams && m_seams->basket) {
        try {
            basketRows = m_seams->basket->countAll();
        } catch (...) {
            basketRows = 0; // an unreadable basket counts as empty
        }
    }
    // If the basket has rows, refusing opens the basket page and cancels the close. Confirming
    // closes the window without the general question.
    if (m_properties->IsSepetSorgu && basketRows > 0) {
        if (!AskConfirmation(QStringLiteral("Sepetinizde ürün bulunmaktadır. Göndermeden çıkmak istiyormusunuz."))) {
            actSepet->trigger();
            canClose = false;
        }
        return;
    }
    canClose = AskConfirmation(QStringLiteral("Programdan çıkılacak eminmisiniz?."));
}

void TfrmListeMain::closeEvent(QCloseEvent *e)
{
    // Once ProgramClose has run, for example through aboutToQuit, any later close is accepted
    // without asking again.
    if (m_closed) {
        e->accept();
        return;
    }
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        e->ignore();
        return;
    }
    FormClose();
    e->accept();
}

void TfrmListeMain::FormClose()
{
    ProgramClose();
}

void TfrmListeMain::ProgramClose()
{
    // Both closeEvent and aboutToQuit reach this method; m_closed makes the steps run once.
    // Connection checking and presence stop first, then the timers and clock, then the connection
    // closes. The session objects are freed last, and the settings are saved.
    if (m_closed)
        return;
    m_closed = true;
    if (shutdown.stopConnectionCheck)
        shutdown.stopConnectionCheck();
    if (shutdown.disconnectPresence)
        shutdown.disconnectPresence();
    for (QTimer *t : {tmrTakipListesi, tmrReklam, tmrReklam2, tmrSiparisOnay, tmrYuruyenYazi, tmrBannerLeft,
             tmrBannerRight, tmrFooter, TimerPos})
        t->stop();
    // Stopped as well so that no version poll fires while the program ends.
    TimerVersiyonKontrol->stop();
    m_clock->stop();
    if (shutdown.closeConnection)
        shutdown.closeConnection();
    freeSessionObjects();
    // The store is not freed by freeSessionObjects, so it is still alive here.
    m_store->save();
}
