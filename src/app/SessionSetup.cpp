#include "app/SessionSetup.h"

#include "app/AppState.h"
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
#include "widgets/GridStyle.h"
#include "widgets/ModalDialogs.h"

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
    Q_INIT_RESOURCE(app_sounds);
}

namespace {

void call(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

// The tab widget a page belongs to, or null.
QTabWidget *tabWidgetOf(QWidget *page)
{
    auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
    return stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
}

template <typename T>
T *child(TfrmListeMain &w, const QString &name)
{
    return w.findChild<T *>(name);
}

// The widget of that name, or a new hidden one of type T placed in `layout`.
template <typename T>
T *ensureWidget(TfrmListeMain &w, QWidget *host, const QString &name)
{
    if (auto *existing = child<T>(w, name))
        return existing;
    auto *widget = new T(host);
    widget->setObjectName(name);
    widget->setVisible(false);
    if (host->layout())
        host->layout()->addWidget(widget);
    return widget;
}

QAction *ensureAction(TfrmListeMain &w, const QString &name)
{
    if (auto *existing = child<QAction>(w, name))
        return existing;
    auto *a = new QAction(&w);
    a->setObjectName(name);
    a->setVisible(false);
    return a;
}

} // namespace

// ---------------------------------------------------------------- process-wide

SessionSetupHooks &sessionSetupHooks()
{
    static SessionSetupHooks hooks;
    return hooks;
}

QHash<QString, QString> &sessionCaptions()
{
    static QHash<QString, QString> captions;
    return captions;
}

QHash<QString, QDate> &sessionDateDefaults()
{
    static QHash<QString, QDate> dates;
    return dates;
}

void ApplyControlVisible(TfrmListeMain &window, const QString &name, bool visible)
{
    sessionState().View.Visible.insert(name, visible);
    if (QWidget *w = child<QWidget>(window, name)) {
        if (QTabWidget *tabs = tabWidgetOf(w))
            tabs->setTabVisible(tabs->indexOf(w), visible);
        else
            w->setVisible(visible);
        return;
    }
    if (QAction *a = child<QAction>(window, name))
        a->setVisible(visible);
}

void ApplyControlEnabled(TfrmListeMain &window, const QString &name, bool enabled)
{
    if (QWidget *w = child<QWidget>(window, name)) {
        if (QTabWidget *tabs = tabWidgetOf(w))
            tabs->setTabEnabled(tabs->indexOf(w), enabled);
        else
            w->setEnabled(enabled);
        return;
    }
    if (QAction *a = child<QAction>(window, name))
        a->setEnabled(enabled);
}

void WireSession(TfrmListeMain &window)
{
    QPointer<TfrmListeMain> w(&window);
    TDataListeModul &dm = TDataListeModul::instance();

    errorHooks().reconnect = [] { TDataListeModul::instance().BaglantiKontrol(); };
    dm.endSession = [w] {
        sessionState().SessionActive = false;
        if (w)
            w->close();
    };
    dm.applyVisibility = [w](const QString &name, bool visible) {
        if (w)
            ApplyControlVisible(*w, name, visible);
    };
    dm.applyEnabled = [w](const QString &name, bool enabled) {
        if (w)
            ApplyControlEnabled(*w, name, enabled);
    };
    loginHooks().musteriYukle = [w](const QString &code, int terminal) {
        if (w)
            MusteriYukle(TDataListeModul::instance().dbSirket(), *w, code, terminal);
    };

    window.hooks.stopConnectionCheck = [] { TDataListeModul::instance().tmrKontrol.stop(); };
    window.hooks.disconnectPresence = [] { TDataListeModul::instance().presence().disconnectFromService(); };
    window.hooks.closeConnection = [] { TDataListeModul::instance().closeConnections(); };
    window.hooks.salesmanSession = [] { return sessionState().ProgramUser && sessionState().ProgramUser->IsSalesman(); };
}

bool ProgramAktifMi(Db &db, int kullaniciTipi)
{
    if (kullaniciTipi == 2)
        return true;
    RecordSet rs = db.open(SqlProgramAktif);
    if (rs.isEmpty())
        return true;
    rs.first();
    const bool stopped = (kullaniciTipi == 0 && rs.asBool(u"PROGRAMMUSTERI_ISPASSIVE"))
                         || (kullaniciTipi == 1 && rs.asBool(u"PROGRAMPLASIYER_ISPASSIVE"));
    if (!stopped)
        return true;
    ShowMessageDialog(rs.asString(u"PROGRAMPASSIVE_MESSAGE"), 1);
    return false;
}

bool ProgramAktifMi(int kullaniciTipi)
{
    if (ProgramAktifMi(TDataListeModul::instance().dbSirket(), kullaniciTipi))
        return true;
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

SessionSetup::SessionSetup(TfrmListeMain &window, SessionSetupHooks hooks)
    : m_w(window)
    , m_hooks(std::move(hooks))
{
}

Db &SessionSetup::db()
{
    return TDataListeModul::instance().dbSirket();
}

bool SessionSetup::running() const
{
    return !m_ended && sessionState().SessionActive;
}

void SessionSetup::endSession()
{
    m_ended = true;
    sessionState().SessionActive = false;
    m_w.close();
}

void SessionSetup::terminate()
{
    if (m_hooks.terminateApplication)
        m_hooks.terminateApplication();
    else
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool SessionSetup::run()
{
    WireSession(m_w);
    // Any step may end the session (a dialog's answer, a lost connection).
    auto stopHere = [this] {
        if (running())
            return false;
        if (!m_ended)
            endSession();
        return true;
    };

    if (!login())
        return false;
    compulsoryPasswordChange();
    if (stopHere())
        return false;
    startupMessage();
    if (stopHere())
        return false;
    LoadServerSettings(db(), m_w);
    if (!chooseCustomer() || stopHere())
        return false;
    if (!programActive())
        return false;
    tabDefaults();
    call(m_hooks.fillSalesmanPickers);
    TDataListeModul::instance().AppUserKontrol();
    call(m_hooks.loadFilterLists);
    m_w.tmrTakipListesi->start();
    call(m_hooks.applyGridValues);
    if (!Properties().Company.isEmpty())
        m_w.setWindowTitle(Properties().Company);
    call(m_hooks.companyAdjustments);
    call(m_hooks.dueDateWarning);
    call(m_hooks.chequeWarning);
    call(m_hooks.setupSecondPosPage);
    call(m_hooks.startWebCache);
    if (stopHere())
        return false;
    permissions();
    if (stopHere())
        return false;
    specialAging();
    if (!Properties().DorvinHost)
        TDataListeModul::instance().tmrKontrol.start();
    loadNotifySound();
    if (!versionCheck())
        return false;
    orderBalances();
    if (stopHere())
        return false;
    if (QAction *a = child<QAction>(m_w, QStringLiteral("mmStokHareket")))
        a->setEnabled(a->isVisible());
    ModalHooks::setHandlers([w = &m_w] { w->ModalBegin(); }, [w = &m_w] { w->ModalEnd(); });
    startTimers();
    return running();
}

bool SessionSetup::login()
{
    {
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
        message = GetServerMessage(db(), ProgramUser(), QStringLiteral("A"));
    } catch (const std::exception &e) {
        ShowMessageDialog(QStringLiteral("Hata : ") + exceptionMessage(e), 1);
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
    if (user.IsSalesman()) {
        m_w.ackCariSecim->setEnabled(true);
        m_w.ackCariSecim->setVisible(true);
        ensureAction(m_w, QStringLiteral("mmSeciliurunleriFarkliCariyeaktar"));
        ApplyControlVisible(m_w, QStringLiteral("mmSeciliurunleriFarkliCariyeaktar"), true);

        QString code;
        if (m_hooks.chooseCustomer) {
            code = m_hooks.chooseCustomer(db(), &m_w, user.PlasiyerCariKisit);
        } else {
            TRehber rehber(db(), &m_w);
            code = rehber.RehberCreate(TRehberListType::rbCari, RehberKisit::serverLines(user.PlasiyerCariKisit));
        }
        if (code.isEmpty()) {
            endSession();
            return false;
        }
        MusteriYukle(db(), m_w, code, 1);
        return true;
    }
    if (Properties().CokluCari) {
        RecordSet rs = db().open(SqlAyniCariSayisi, {{QStringLiteral("AYNIKOD"), user.AyniCari}});
        const int count = rs.isEmpty() ? 0 : rs.integer(0, 0);
        if (count > 1) {
            m_w.ackCariSecim->setEnabled(true);
            m_w.ackCariSecim->setVisible(true);
        }
    }
    return true;
}

bool SessionSetup::programActive()
{
    if (ProgramAktifMi(db(), ProgramUser().KullaniciTipi))
        return true;
    endSession();
    terminate();
    return false;
}

void SessionSetup::setCaption(const QString &name, const QString &text)
{
    sessionCaptions().insert(name, text);
    if (auto *label = child<QLabel>(m_w, name))
        label->setText(text);
    else if (auto *button = child<QAbstractButton>(m_w, name))
        button->setText(text);
}

void SessionSetup::setDate(const QString &name, const QDate &date)
{
    sessionDateDefaults().insert(name, date);
    if (auto *edit = child<QDateEdit>(m_w, name))
        edit->setDate(date);
}

void SessionSetup::tabDefaults()
{
    const TProperties &p = Properties();
    const TProgramUser &user = ProgramUser();

    // Stock-status captions.
    for (const char *base : {"grdAramaViewStokDurumu", "grdAramaViewBakiye", "grdv_Spt_stokdurum", "Grdv_Spt_Bakiye"}) {
        const QString name = QLatin1String(base);
        setCaption(name, p.StokDurumCaption);
        setCaption(name + u'1', p.StokDurumCaption1);
        setCaption(name + u'2', p.StokDurumCaption2);
        setCaption(name + u'3', p.StokDurumCaption3);
    }

    m_w.btnSanalPos->setVisible(p.SanalPos);

    // Date editors.
    const QDate today = QDate::currentDate();
    const QDate yearStart(today.year(), 1, 1);
    const QDate yearEnd(today.year(), 12, 31);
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
                                                           {m_w.pgcPlasiyer, "tabBugunSiparis"},
                                                           {m_w.pgcSatisDestek, "tabSiparisOnay"},
                                                           {m_w.pgcSiparis, "tab_bekleyensiparistakibi"},
                                                           {m_w.pgcStok, "tabBugunGirenler"}};
    for (const auto &[tabs, name] : pages) {
        if (auto *page = tabs->findChild<QWidget *>(QLatin1String(name)))
            tabs->setCurrentWidget(page);
    }

    for (const char *name : {"grdBugunViewAracMarka", "grdEnCokSatanAracMarka", "grdFiyatDegisenAracMarka",
                             "grdHareketsizStokAracMarka"})
        ApplyControlVisible(m_w, QLatin1String(name), p.AracMarka());

    // Discount captions.
    const QString isk[] = {p.IskKolon1, p.IskKolon2, p.IskKolon3, p.IskKolon4, p.IskKolon5, p.IskKolon6, p.IskKolon7};
    const char *basket[] = {"grdv_Spt_isk1", "grdv_spt_isk2", "grdv_spt_isk3", "grdv_spt_isk4",
                            "grdv_spt_isk5", "grdv_spt_KmpIsk", "grdv_spt_isk7"};
    for (int i = 0; i < 7; ++i) {
        setCaption(QStringLiteral("grdAramaViewIsk%1").arg(i + 1), isk[i]);
        setCaption(QLatin1String(basket[i]), isk[i]);
    }
    for (int i = 0; i < 3; ++i)
        setCaption(QStringLiteral("lblGenel%1").arg(i + 1), isk[i]);
    for (int i = 0; i < 4; ++i)
        setCaption(QStringLiteral("lblSatir%1").arg(i + 1), isk[i + 3]);

    if (auto *campaign = child<QWidget>(m_w, QStringLiteral("pnlKampanya"))) {
        QPalette pal = campaign->palette();
        pal.setColor(QPalette::Window, gridStyle().campaignRow);
        campaign->setPalette(pal);
        campaign->setAutoFillBackground(true);
    }

    ApplyControlVisible(m_w, QStringLiteral("grdv_spt_CepIsk"), user.IsSalesman());

    if (p.DovizVisible)
        showCurrencies();

    if (!p.MuadilVarYok) {
        ApplyControlVisible(m_w, QStringLiteral("pnlMuadilT"), true);
        ApplyControlVisible(m_w, QStringLiteral("pnlMuadilK"), false);
        ApplyControlVisible(m_w, QStringLiteral("pnlMuadilY"), false);
        call(m_hooks.equivalentIndicatorIcons);
    }
}

void SessionSetup::showCurrencies()
{
    // The rate panels sit at the right end of the tool area.
    auto *doviz = child<QFrame>(m_w, QStringLiteral("pnlDoviz"));
    if (!doviz) {
        doviz = new QFrame(m_w.RzPanel1);
        doviz->setObjectName(QStringLiteral("pnlDoviz"));
        doviz->setVisible(false);
        // A light plate, readable on any tool-area colour.
        doviz->setStyleSheet(QStringLiteral("#pnlDoviz { background: rgba(255, 255, 255, 215); border: 1px solid #9fb6d6;"
                                            " border-radius: 4px; }"
                                            " QLabel { color: #1d2b3a; background: transparent; }"
                                            " QLabel[rate=\"title\"] { font-weight: bold; color: #3b5f8a; }"));
        auto *grid = new QHBoxLayout(doviz);
        grid->setContentsMargins(8, 3, 8, 3);
        grid->setSpacing(6);
        auto add = [&](const QString &caption, const char *name) {
            auto *title = new QLabel(caption, doviz);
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
        if (auto *row = qobject_cast<QBoxLayout *>(m_w.RzPanel1->layout()))
            row->addWidget(doviz, 0, Qt::AlignVCenter);
    }
    auto rate = [this](int id) {
        RecordSet rs = db().open(SqlDovizDeger, {{QStringLiteral("DOVIZ_ID"), id}});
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
        TDataListeModul::instance().YetkiYukle(user.CariKodu, user.TerninalNo);
        if (p.FaturaKilit && user.Durumu == u"B")
            ShowMessageDialog(p.FaturaMesaj, 1);
        return;
    }
    if (p.SepetRehber_HizliCari) {
        ensureWidget<QFrame>(m_w, m_w.tabSepet, QStringLiteral("pnlCari"));
        ApplyControlVisible(m_w, QStringLiteral("pnlCari"), true);
    }
    if (user.Durumu == u"B")
        ShowMessageDialog(QStringLiteral("Müşteri Fatura işlemlerine kilitli"), 1);
    else if (user.Durumu == u"C")
        ShowMessageDialog(QStringLiteral("Müşteri Tüm işlemlere Kilitli"), 1);
}

void SessionSetup::specialAging()
{
    if (!Properties().OzelYaslandirma)
        return;
    ApplyControlVisible(m_w, QStringLiteral("tabYaslandirma"), true);
    if (m_hooks.specialAgingHasContent && m_hooks.specialAgingHasContent(ProgramUser().CariKodu)) {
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
    if (!file.open(QIODevice::ReadOnly))
        throw BayiError(file.errorString());
    const QByteArray wave = file.readAll();
    if (wave.isEmpty())
        throw BayiError(file.errorString().isEmpty() ? QStringLiteral("The resource ses_wav is empty")
                                                     : file.errorString());
    return wave;
}

void SessionSetup::loadNotifySound()
{
    if (ProgramUser().KullaniciTipi == 2)
        sessionState().NotifySound = NotifySoundResource();
}

bool SessionSetup::versionCheck()
{
    if (Properties().Versiyon.trimmed() == ProgramVersionText())
        return true;
    call(m_hooks.runUpdateWizard);
    ShowMessageDialog(QStringLiteral("Güncelleme başarısız.."), 1);
    endSession();
    terminate();
    return false;
}

void SessionSetup::orderBalances()
{
    if (!Properties().SiparisBakiyeGorunsun || !m_hooks.fetchOrderBalances)
        return;
    if (!m_hooks.fetchOrderBalances())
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
    m_w.TimerVersiyonKontrol->stop();
    bool closing = false;
    // A failed read does not end the poll: the timer runs again and the error
    // goes on to the central handler.
    const auto rearm = qScopeGuard([this, &closing] {
        if (!closing && sessionState().SessionActive)
            m_w.TimerVersiyonKontrol->start();
    });
    RecordSet rs = db().open(SqlVersiyon);
    const QString versiyon = rs.isEmpty() ? QString() : rs.text(0, 0).trimmed();
    if (versiyon.isEmpty() || versiyon != ProgramVersionText()) {
        closing = true;
        ShowMessageDialog(QStringLiteral("Uygulamada yeni versiyon güncellemesi yapılacak.."), 1);
        call(m_hooks.runUpdateWizard);
        endSession();
    }
}
