/*
 * Runs the main window's session start. SessionSetup::run calls the steps in a fixed order: login,
 * forced password change, startup message, server settings, customer choice, program-active check,
 * tab defaults, page set-up, permissions, special aging, notify sound, version check, order
 * balances and timers. Any step can end the session; after a step, a check closes the window once
 * when the object's own end flag or the shared sessionState().SessionActive says the session is
 * over. The free ProgramAktifMi functions read the server's per-user-type passive flags, and the
 * OrEnd variant also ends the session and quits. SessionSetupHooks replace the customer lookup and
 * the application quit.
 */
#include "app/SessionSetup.h"

#include "app/AppState.h"
#include "app/Program.h"
#include "app/ServerSettings.h"
#include "app/SessionSetupSql.h"
#include "app/TfrmListeMain.h"
#include "core/BayiError.h"
#include "core/DisplayFormat.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "data/TDataListeModul.h"
#include "dialogs/RehberSql.h"
#include "dialogs/TRehber.h"
#include "dialogs/TfrmGirisEkrani.h"
#include "dialogs/TfrmUserPasswordChange.h"
#include "messages/ErrorHandler.h"
#include "messages/TfrmBildirim.h"
#include "update/Updater.h"
#include "widgets/ApplySessionView.h"
#include "widgets/GridStyle.h"
#include "widgets/ModalDialogs.h"
#include "widgets/Seams.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

// Q_INIT_RESOURCE may not be used inside a namespace.
static void initSoundResources()
{
    // Makes the app_sounds resources available so that NotifySoundResource can open ":/ses_wav".
    Q_INIT_RESOURCE(app_sounds);
}

namespace {

// findChild searches all descendants of the window by object name and returns null when there is
// no match, so every caller checks the result.
template <typename T> T *child(TfrmListeMain &w, const QString &name)
{
    return w.findChild<T *>(name);
}

} // namespace

// ---------------------------------------------------------------- process-wide

SessionSetupHooks &sessionSetupHooks()
{
    // A function-local static: one hooks object for the process, built on first use with both
    // functions empty.
    static SessionSetupHooks hooks;
    return hooks;
}

bool ProgramAktifMi(Db &db, int kullaniciTipi)
{
    // User type 2 never reads the server flags.
    if (kullaniciTipi == 2)
        return true;
    RecordSet rs = db.open(SqlProgramAktif);
    // With no row, nothing is switched off.
    if (rs.isEmpty())
        return true;
    rs.first();
    // Each flag applies only to its own user type, and any other type is never stopped. Example:
    // type 1 with PROGRAMMUSTERI_ISPASSIVE true and PROGRAMPLASIYER_ISPASSIVE false gives stopped
    // false, so the result is true.
    const bool stopped = (kullaniciTipi == 0 && rs.asBool(u"PROGRAMMUSTERI_ISPASSIVE"))
        || (kullaniciTipi == 1 && rs.asBool(u"PROGRAMPLASIYER_ISPASSIVE"));
    if (!stopped)
        return true;
    ShowMessageDialog(rs.asString(u"PROGRAMPASSIVE_MESSAGE"), MessageKind::Attention);
    return false;
}

bool ProgramAktifMi(int kullaniciTipi)
{
    // Goes through the OrEnd variant on the company connection, so a stopped user also has the
    // session ended and the application quit.
    return ProgramAktifMiOrEnd(TDataListeModul::instance().dbSirket(), kullaniciTipi);
}

bool ProgramAktifMiOrEnd(Db &db, int kullaniciTipi)
{
    if (ProgramAktifMi(db, kullaniciTipi))
        return true;
    // Cleared before the hooks run, so the end-session hook and anything running before the queued
    // quit already see the session as over.
    sessionState().SessionActive = false;
    if (errorHooks().endSession)
        errorHooks().endSession();
    if (sessionSetupHooks().terminateApplication)
        sessionSetupHooks().terminateApplication();
    else
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return false;
}

// ---------------------------------------------------------------- SessionSetup

namespace {

Program &programFor(TfrmListeMain &window)
{
    Program *program = programOf(window);
    // Without the composed program, construction throws, before any step can run.
    if (!program)
        throw std::logic_error("The session set-up needs the composed program");
    return *program;
}

} // namespace

SessionSetup::SessionSetup(TfrmListeMain &window, SessionSetupHooks hooks)
    : m_w(window)
    , m_program(programFor(window))
    , m_hooks(std::move(hooks))
{}

Db &SessionSetup::db()
{
    return m_program.db();
}

bool SessionSetup::running() const
{
    // Both conditions must hold: this object has not ended the session, and no other code has
    // cleared the shared SessionActive flag.
    return !m_ended && sessionState().SessionActive;
}

void SessionSetup::endSession()
{
    // Set first so that stopHere in run does not call endSession a second time.
    m_ended = true;
    sessionState().SessionActive = false;
    m_w.close();
}

void SessionSetup::terminate()
{
    // Uses the hooks copied at construction, so later changes to sessionSetupHooks() do not reach
    // this object.
    if (m_hooks.terminateApplication)
        m_hooks.terminateApplication();
    else
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool SessionSetup::run()
{
    // A new session decides afresh; what is not built yet stays as it is.
    for (ViewLayer layer : {ViewLayer::Default, ViewLayer::ServerSettings, ViewLayer::Role, ViewLayer::TabDefaults,
             ViewLayer::ColumnSettings, ViewLayer::Permission})
        sessionView().clearLayer(layer);
    // Any step may end the session (a dialog's answer, a lost connection).
    auto stopHere = [this] {
        // Returns true once the session is over. It calls endSession only when no step has already
        // done so, so the window is closed just once.
        if (running())
            return false;
        if (!m_ended)
            endSession();
        return true;
    };

    // login closes the window itself on failure, so run returns at once.
    if (!login())
        return false;
    compulsoryPasswordChange();
    if (stopHere())
        return false;
    startupMessage();
    if (stopHere())
        return false;
    // Must come before chooseCustomer, which reads Properties().CokluCari. A DbError thrown here
    // leaves run and is not caught in this function.
    LoadServerSettings(db(), m_w);
    // A false result from chooseCustomer means it has already ended the session.
    if (!chooseCustomer() || stopHere())
        return false;
    // programActive ends the session and asks for termination itself.
    if (!programActive())
        return false;
    tabDefaults();
    const ProgramSeams &seams = m_program.seams();
    seams.finance->fillSalesmanPickers();
    TDataListeModul::instance().AppUserKontrol();
    m_w.tmrTakipListesi->start();
    // The pages learn the session: filter lists, the user's columns, the
    // company's layout of the search screen.
    m_program.sessionStarted();
    // An empty company name keeps the existing window title.
    if (!Properties().Company.isEmpty())
        m_w.setWindowTitle(Properties().Company);
    seams.customers->dueDateWarning();
    seams.finance->chequeWarning();
    seams.finance->setupSecondPosPage();
    seams.relations->startWebCache();
    if (stopHere())
        return false;
    permissions();
    ApplySessionView(&m_w);
    if (stopHere())
        return false;
    specialAging();
    if (!Properties().DorvinHost)
        TDataListeModul::instance().tmrKontrol.start();
    loadNotifySound();
    // A false result means the session has ended and the quit has been requested.
    if (!versionCheck())
        return false;
    orderBalances();
    if (stopHere())
        return false;
    // Placed after permissions and ApplySessionView, because the action's visibility must already
    // be final. It is enabled only when it is visible and the relations seam is available.
    if (QAction *a = child<QAction>(m_w, QStringLiteral("mmStokHareket")))
        a->setEnabled(a->isVisible() && seams.relations->available());
    startTimers();
    // Returns the live state rather than true, so a session cleared during the last steps still
    // reports false.
    return running();
}

bool SessionSetup::login()
{
    {
        // The dialog is scoped so that it is destroyed before the outcome is read. That outcome
        // comes from sessionState().SessionActive, not from runModal.
        TfrmGirisEkrani dlg(&m_w);
        runModal(dlg);
    }
    if (!sessionState().SessionActive) {
        endSession();
        return false;
    }
    return true;
}

void SessionSetup::compulsoryPasswordChange()
{
    if (!sessionState().FirstPasswordChangeDue)
        return;
    TfrmUserPasswordChange dlg(db(), ProgramUser(), &m_w);
    dlg.Zorunlu = true;
    runModal(dlg);
}

void SessionSetup::startupMessage()
{
    std::optional<BildirimMesaji> message;
    try {
        // Read errors are only shown and the session goes on. When there is no message, no dialog
        // opens.
        message = GetServerMessage(db(), ProgramUser(), QStringLiteral("A"));
    } catch (const std::exception &e) {
        ShowMessageDialog(QStringLiteral("Hata : ") + exceptionMessage(e), MessageKind::Attention);
        return;
    }
    if (!message)
        return;
    TfrmBildirim dlg(&db(), &ProgramUser(), &m_w);
    dlg.setMessage(*message, QStringLiteral("A"), QStringLiteral("INSERT"));
    runModal(dlg);
}

bool SessionSetup::chooseCustomer()
{
    TProgramUser &user = ProgramUser();
    // A salesman must pick a customer. The choice actions are switched on in the Role layer, which
    // run cleared at its start.
    if (user.IsSalesman()) {
        sessionView().setEnabled(ViewLayer::Role, QStringLiteral("ackCariSecim"), true);
        sessionView().setVisible(ViewLayer::Role, QStringLiteral("ackCariSecim"), true);
        sessionView().setVisible(ViewLayer::Role, QStringLiteral("mmSeciliurunleriFarkliCariyeaktar"), true);

        QString code;
        if (m_hooks.chooseCustomer) {
            // In tests the hook replaces the customer lookup. The restriction list is passed
            // unchanged.
            code = m_hooks.chooseCustomer(db(), &m_w, user.PlasiyerCariKisit);
        } else {
            TRehber rehber(db(), &m_w);
            code = rehber.RehberCreate(TRehberListType::rbCari, RehberKisit::serverLines(user.PlasiyerCariKisit));
        }
        // Cancelling the choice, which gives an empty code, ends the session.
        if (code.isEmpty()) {
            endSession();
            return false;
        }
        // Terminal 1 is passed, and MusteriYukle accepts it without using it.
        MusteriYukle(db(), m_w, code, 1);
        return true;
    }
    // For other users, the customer-choice action appears only when more than one customer shares
    // user.AyniCari. Example: a count of 2 shows it, while 1 or no row leaves it as the cleared
    // layer set it.
    if (Properties().CokluCari) {
        RecordSet rs = db().open(SqlAyniCariSayisi, {{QStringLiteral("AYNIKOD"), user.AyniCari}});
        const int count = rs.isEmpty() ? 0 : rs.integer(0, 0);
        if (count > 1) {
            sessionView().setEnabled(ViewLayer::Role, QStringLiteral("ackCariSecim"), true);
            sessionView().setVisible(ViewLayer::Role, QStringLiteral("ackCariSecim"), true);
        }
    }
    return true;
}

bool SessionSetup::programActive()
{
    if (ProgramAktifMi(db(), ProgramUser().KullaniciTipi))
        return true;
    // The window is closed first, then the queued application quit is requested.
    endSession();
    terminate();
    return false;
}

void SessionSetup::tabDefaults()
{
    const TProperties &p = Properties();
    const TProgramUser &user = ProgramUser();
    SessionView &view = sessionView();
    const auto setCaption = [&view](const QString &name, const QString &text) { view.setCaption(name, text); };
    const auto setDate = [&view](const QString &name, const QDate &date) { view.setDate(name, date); };

    // Stock-status captions.
    for (const char *base : {"grdAramaViewStokDurumu", "grdAramaViewBakiye", "grdv_Spt_stokdurum", "Grdv_Spt_Bakiye"}) {
        // Each base name gets four captions. Example: "grdAramaViewBakiye2" receives
        // StokDurumCaption2.
        const QString name = QLatin1String(base);
        setCaption(name, p.StokDurumCaption);
        setCaption(name + u'1', p.StokDurumCaption1);
        setCaption(name + u'2', p.StokDurumCaption2);
        setCaption(name + u'3', p.StokDurumCaption3);
    }

    view.setVisible(ViewLayer::TabDefaults, QStringLiteral("btnSanalPos"), p.SanalPos);

    // Date editors.
    const QDate today = QDate::currentDate();
    const QDate yearStart(today.year(), 1, 1);
    const QDate yearEnd(today.year(), 12, 31);
    // The order range runs from 1 January of last year to 31 December of this year. The other
    // ranges cover the current year or today only.
    setDate(QStringLiteral("dtSipBas"), QDate(today.year() - 1, 1, 1));
    setDate(QStringLiteral("dtSipBit"), yearEnd);
    for (const char *name : {"dtPlsPrimBas", "dtTumPlsPrimBas", "dtSorguBas"})
        setDate(QLatin1String(name), yearStart);
    for (const char *name : {"dtPlsPrimBit", "dtTumPlsPrimBit", "dtSorguBit"})
        setDate(QLatin1String(name), yearEnd);
    for (const char *name : {"dtsPlsSanalPOSBas", "dtsPlsSanalPOSBit", "dtTahsilatBas", "dtTahsilatBit", "dtBaslangic",
             "dtBitis", "dtPAnalizIlk", "dtPAnalizSon"})
        setDate(QLatin1String(name), today);

    // Active inner pages.
    const std::pair<QTabWidget *, const char *> pages[] = {{m_w.pgcFinans, "tabCariHareket"},
        {m_w.pgcPlasiyer, "tabBugunSiparis"}, {m_w.pgcSatisDestek, "tabSiparisOnay"},
        {m_w.pgcSiparis, "tab_bekleyensiparistakibi"}, {m_w.pgcStok, "tabBugunGirenler"}};
    for (const auto &[tabs, name] : pages) {
        // A page that does not exist in its tab widget is skipped, and the current page stays as
        // it was.
        if (auto *page = tabs->findChild<QWidget *>(QLatin1String(name)))
            tabs->setCurrentWidget(page);
    }

    for (const char *name :
        {"grdBugunViewAracMarka", "grdEnCokSatanAracMarka", "grdFiyatDegisenAracMarka", "grdHareketsizStokAracMarka"})
        view.setVisible(ViewLayer::TabDefaults, QLatin1String(name), p.AracMarka());

    // Discount captions.
    const QString isk[] = {p.IskKolon1, p.IskKolon2, p.IskKolon3, p.IskKolon4, p.IskKolon5, p.IskKolon6, p.IskKolon7};
    // Index-matched with isk: the sixth caption goes to grdv_spt_KmpIsk. The names differ in case,
    // so they are used exactly as the widgets are named.
    const char *basket[] = {"grdv_Spt_isk1", "grdv_spt_isk2", "grdv_spt_isk3", "grdv_spt_isk4", "grdv_spt_isk5",
        "grdv_spt_KmpIsk", "grdv_spt_isk7"};
    for (int i = 0; i < 7; ++i) {
        setCaption(QStringLiteral("grdAramaViewIsk%1").arg(i + 1), isk[i]);
        setCaption(QLatin1String(basket[i]), isk[i]);
    }
    // The first three discount captions go to lblGenel1..3.
    for (int i = 0; i < 3; ++i)
        setCaption(QStringLiteral("lblGenel%1").arg(i + 1), isk[i]);
    // Captions 4 to 7 go to lblSatir1..4. Example: lblSatir1 receives IskKolon4.
    for (int i = 0; i < 4; ++i)
        setCaption(QStringLiteral("lblSatir%1").arg(i + 1), isk[i + 3]);

    if (auto *campaign = child<QWidget>(m_w, QStringLiteral("pnlKampanya"))) {
        QPalette pal = campaign->palette();
        // Uses the grid style's campaign-row colour. setAutoFillBackground is required for the
        // Window colour to be painted.
        pal.setColor(QPalette::Window, gridStyle().campaignRow);
        campaign->setPalette(pal);
        campaign->setAutoFillBackground(true);
    }

    view.setVisible(ViewLayer::TabDefaults, QStringLiteral("grdv_spt_CepIsk"), user.IsSalesman());

    if (p.DovizVisible)
        showCurrencies();

    // Equivalents as one indicator (codes 1 and 2 share an icon) unless
    // MUADILVARYOK; the search page draws the icons from the same setting.
    view.setVisible(ViewLayer::TabDefaults, QStringLiteral("pnlMuadilT"), !p.MuadilVarYok);
    view.setVisible(ViewLayer::TabDefaults, QStringLiteral("pnlMuadilK"), p.MuadilVarYok);
    view.setVisible(ViewLayer::TabDefaults, QStringLiteral("pnlMuadilY"), p.MuadilVarYok);
    // Pushes the captions, dates and visibilities collected in the session view onto the widgets.
    ApplySessionView(&m_w);
}

void SessionSetup::showCurrencies()
{
    // The rate panels sit at the right end of the tool area.
    auto *doviz = child<QFrame>(m_w, QStringLiteral("pnlDoviz"));
    // The panel is built only once. Later calls find it by name and only refresh the rates.
    if (!doviz) {
        // Parented to RzPanel1, so Qt owns and deletes it.
        doviz = new QFrame(m_w.RzPanel1);
        doviz->setObjectName(QStringLiteral("pnlDoviz"));
        doviz->setVisible(false);
        // A light plate, readable on any tool-area colour.
        doviz->setStyleSheet(
            QStringLiteral("#pnlDoviz { background: rgba(255, 255, 255, 215); border: 1px solid #9fb6d6;"
                           " border-radius: 4px; }"
                           " QLabel { color: #1d2b3a; background: transparent; }"
                           " QLabel[rate=\"title\"] { font-weight: bold; color: #3b5f8a; }"));
        auto *grid = new QHBoxLayout(doviz);
        grid->setContentsMargins(8, 3, 8, 3);
        grid->setSpacing(6);
        auto add = [&](const QString &caption, const char *name) {
            auto *title = new QLabel(caption, doviz);
            // Title labels get the "Baslik" suffix. The value label carries the bare name that the
            // rate refresh below looks up.
            title->setObjectName(QLatin1String(name) + QStringLiteral("Baslik"));
            title->setProperty("rate", QStringLiteral("title"));
            auto *value = new QLabel(doviz);
            value->setObjectName(QLatin1String(name));
            value->setMinimumWidth(52);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(title);
            grid->addWidget(value);
        };
        add(QStringLiteral("EURO"), "pnlEuro");
        add(QStringLiteral("USD"), "pnlDolar");
        // If RzPanel1's layout is not a box layout, the panel stays a child of RzPanel1 but is not
        // placed in a layout.
        if (auto *row = qobject_cast<QBoxLayout *>(m_w.RzPanel1->layout()))
            row->addWidget(doviz, 0, Qt::AlignVCenter);
    }
    auto rate = [this](int id) {
        RecordSet rs = db().open(SqlDovizDeger, {{QStringLiteral("DOVIZ_ID"), id}});
        // A currency with no rate row shows 0.
        return rs.isEmpty() ? 0.0 : rs.real(0, 0);
    };
    const TProperties &p = Properties();
    if (auto *euro = child<QLabel>(m_w, QStringLiteral("pnlEuro")))
        euro->setText(FormatFloat(QStringLiteral("##.0000"), rate(p.EuroID)));
    if (auto *dolar = child<QLabel>(m_w, QStringLiteral("pnlDolar")))
        dolar->setText(FormatFloat(QStringLiteral("##.0000"), rate(p.DolarID)));
    doviz->setVisible(true);
}

void SessionSetup::permissions()
{
    TProgramUser &user = ProgramUser();
    const TProperties &p = Properties();
    if (!user.IsSalesman()) {
        // Non-salesmen load permissions for their customer code and terminal. The invoice-lock
        // message appears only when FaturaKilit is set and Durumu is "B".
        TDataListeModul::instance().YetkiYukle(user.CariKodu, user.TerninalNo);
        if (p.FaturaKilit && user.Durumu == u"B")
            ShowMessageDialog(p.FaturaMesaj, MessageKind::Attention);
        return;
    }
    if (p.SepetRehber_HizliCari)
        sessionView().setVisible(ViewLayer::Role, QStringLiteral("pnlCari"), true);
    // For salesmen, the customer's state "B" or "C" gives its own fixed warning. Any other state
    // shows nothing.
    if (user.Durumu == u"B")
        ShowMessageDialog(QStringLiteral("Müşteri Fatura işlemlerine kilitli"), MessageKind::Attention);
    else if (user.Durumu == u"C")
        ShowMessageDialog(QStringLiteral("Müşteri Tüm işlemlere Kilitli"), MessageKind::Attention);
}

void SessionSetup::specialAging()
{
    if (!Properties().OzelYaslandirma)
        return;
    // Applied at once so that the tab is visible before setCurrentWidget below switches to it.
    sessionView().setVisible(ViewLayer::ServerSettings, QStringLiteral("tabYaslandirma"), true);
    ApplySessionView(&m_w);
    if (m_program.seams().customers->specialAgingHasContent(ProgramUser().CariKodu)) {
        m_w.ShowPage(m_w.tabFinans);
        if (auto *page = m_w.pgcFinans->findChild<QWidget *>(QStringLiteral("tabYaslandirma")))
            m_w.pgcFinans->setCurrentWidget(page);
        m_w.btnFinans->setChecked(true);
    }
}

QByteArray SessionSetup::NotifySoundResource()
{
    initSoundResources();
    QFile file(QStringLiteral(":/ses_wav"));
    // BayiError is not caught by loadNotifySound, so it leaves run.
    if (!file.open(QIODevice::ReadOnly))
        throw BayiError(file.errorString());
    const QByteArray wave = file.readAll();
    // An empty read with no error text still gets a message of its own.
    if (wave.isEmpty())
        throw BayiError(
            file.errorString().isEmpty() ? QStringLiteral("The resource ses_wav is empty") : file.errorString());
    return wave;
}

void SessionSetup::loadNotifySound()
{
    // Only user type 2 loads the wave.
    if (ProgramUser().KullaniciTipi == 2)
        sessionState().NotifySound = NotifySoundResource();
}

bool SessionSetup::versionCheck()
{
    // No newer server version means the session goes on.
    if (!ServerVersionNewer(Properties().Versiyon))
        return true;
    // The wizard says itself what it installed; only a failed update says so here.
    if (!m_program.seams().voice->runUpdateWizard())
        ShowMessageDialog(QStringLiteral("Güncelleme başarısız.."), MessageKind::Attention);
    // Both outcomes of the wizard end the session and quit. The wizard's result only decides
    // whether the failure message is shown.
    endSession();
    terminate();
    return false;
}

void SessionSetup::orderBalances()
{
    if (!Properties().SiparisBakiyeGorunsun)
        return;
    // When the fetch fails, the order page is left as it was.
    if (!m_program.seams().orders->fetchOrderBalances())
        return;
    m_w.ShowPage(m_w.tabSiparis);
    if (auto *page = m_w.pgcSiparis->findChild<QWidget *>(QStringLiteral("tab_SiparisBakiye")))
        m_w.pgcSiparis->setCurrentWidget(page);
    m_w.btnSiparis->setChecked(true);
}

void SessionSetup::startTimers()
{
    m_w.tmrReklam->start();
    m_w.tmrReklam2->start();
    m_w.TimerVersiyonKontrol->start();
}

void SessionSetup::TimerVersiyonKontrolTimer()
{
    // Stopped first, so a slow read or the modal dialog below cannot start another poll while this
    // one is still running.
    m_w.TimerVersiyonKontrol->stop();
    bool closing = false;
    // A failed read does not end the poll: the timer runs again and the error
    // goes on to the central handler.
    const auto rearm = qScopeGuard([this, &closing] {
        // The guard runs on every exit, including an exception from db().open. It restarts the
        // timer unless an update is under way or the session has ended.
        if (!closing && sessionState().SessionActive)
            m_w.TimerVersiyonKontrol->start();
    });
    RecordSet rs = db().open(SqlVersiyon);
    // With no row, an empty version is passed to ServerVersionNewer.
    const QString versiyon = rs.isEmpty() ? QString() : rs.text(0, 0).trimmed();
    if (ServerVersionNewer(versiyon)) {
        // Set before the dialog so that the guard never restarts the timer once an update has been
        // announced.
        closing = true;
        ShowMessageDialog(QStringLiteral("Uygulamada yeni versiyon güncellemesi yapılacak.."), MessageKind::Attention);
        m_program.seams().voice->runUpdateWizard();
        endSession();
    }
}
