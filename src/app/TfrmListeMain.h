#pragma once

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class ActiveClock;
class BrowserView;
class CollapseBar;
class PropertiesStore;
struct ProgramSeams;
class QAction;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolButton;
class TFormArkaplan;
class TProgramUser;
class TProperties;
class TStokBilgi;

// The main window: tool area, work-area pages, footer and status bar, the
// actions and timers, and the program's start, close and shutdown handling.
// The pages' own content is built by their subsystems.
class TfrmListeMain : public QMainWindow
{
    Q_OBJECT
public:
    // Shutdown steps, in the order they run; by default the data module's.
    // Tests observe the order through them.
    struct ShutdownSteps
    {
        std::function<void()> stopConnectionCheck; // data module's tmrKontrol
        std::function<void()> disconnectPresence;
        std::function<void()> closeConnection;
    };

    explicit TfrmListeMain(QWidget *parent = nullptr);
    ~TfrmListeMain() override;

    ShutdownSteps shutdown;

    // The program's seams (src/app/Program.cpp); null until connected.
    void setSeams(const ProgramSeams *seams) { m_seams = seams; }
    const ProgramSeams *seams() const { return m_seams; }

    TProperties &properties() const { return *m_properties; }
    PropertiesStore &propertiesStore() const { return *m_store; }
    ActiveClock &activeClock() const { return *m_clock; }

    // Makes page the current work-area page and presses its toolbar button.
    void ShowPage(QWidget *page);
    // Status bar panel i (0..5).
    void SetStatusText(int panel, const QString &text);
    QString StatusText(int panel) const;
    // Every timer of the window, in the order shutdown stops them.
    QList<QTimer *> timers() const;

    // Handlers
    void FormCreate();
    void FormCloseQuery(bool &canClose);
    void FormClose();
    void ProgramClose();
    void FormResize();
    void ActivePrg();
    void DeactivePrg();
    void ModalBegin();
    void ModalEnd();
    // Session set-up when the window is first shown (runs once, queued after
    // the first show).
    virtual void FormShow();

    void btnHelpClick();
    void RzToolButton1Click();
    void ackCalculatorExecute();
    void btnRemoteDesktopClick();
    void tabTeccatShow();
    void btnTeccatRefreshClick();
    // The voluntary password change.
    void btnPasswordChangeClick();
    // The ten-minute version poll.
    void TimerVersiyonKontrolTimer();

signals:
    // MusteriYukle made another customer the session's customer.
    void customerLoaded();

public:
    // File name of the remote-assistance program in the program folder.
    static QString remoteAssistanceProgram();

    // ---- Tool area
    QFrame *RzPanel1 = nullptr;
    QFrame *tbrMain = nullptr;
    QToolButton *btnArama = nullptr;
    QToolButton *btnSepet = nullptr;
    QToolButton *btnSiparis = nullptr;
    QToolButton *btnStok = nullptr;
    QToolButton *btnKampanya = nullptr;
    QToolButton *btnFinans = nullptr;
    QToolButton *btnTaccat = nullptr;
    QToolButton *btnKatalog = nullptr;
    QToolButton *btnPlasiyer = nullptr;
    QToolButton *btnSatisDestek = nullptr;
    QToolButton *btnOemFiyatlar = nullptr;
    QToolButton *btnSanalPos = nullptr;
    QToolButton *btnIade = nullptr;
    QToolButton *btnIstekSikayet = nullptr;
    QFrame *RzToolbar1 = nullptr;
    QToolButton *btnHelp = nullptr;
    QToolButton *btnRemoteDesktop = nullptr;
    QFrame *RzToolbar2 = nullptr;
    QToolButton *btnPasswordChange = nullptr;
    QToolButton *btnTakipDenetle = nullptr;
    QFrame *RzToolbar3 = nullptr;
    QToolButton *RzToolButton1 = nullptr;
    QToolButton *btnCariRehber = nullptr;
    QFrame *RzToolbar4 = nullptr;
    QToolButton *btnVade = nullptr;
    QToolButton *btnMusteriBilgi = nullptr;
    QFrame *RzToolbar8 = nullptr;
    QGroupBox *grpTemsilci = nullptr;
    CollapseBar *cxSplitter1 = nullptr;
    QLabel *pnlMusteriAdi = nullptr;

    // ---- Work area
    QStackedWidget *pgcWorkArea = nullptr;
    QWidget *tabArama = nullptr;
    QWidget *pnlAramaUst = nullptr; // filter panel and banner strip
    QFrame *pnlBanner = nullptr;
    QToolButton *btnPrior = nullptr;
    QToolButton *btnNext = nullptr;
    QTabWidget *pgcAna = nullptr;
    QWidget *tabSepet = nullptr;
    QWidget *tabSiparis = nullptr;
    QTabWidget *pgcSiparis = nullptr;
    QWidget *tabStok = nullptr;
    QTabWidget *pgcStok = nullptr;
    QWidget *tabKampanya = nullptr;
    QTabWidget *pcgKampanya = nullptr;
    QWidget *tabFinans = nullptr;
    QTabWidget *pgcFinans = nullptr;
    QWidget *tabTeccat = nullptr;
    QToolButton *btnTeccatRefresh = nullptr;
    QFrame *WebBrowserTeccat = nullptr;
    // The embedded browser inside WebBrowserTeccat, set by the program.
    BrowserView *teccatBrowser = nullptr;
    QWidget *tabKatalog = nullptr;
    QWidget *tabPlasiyer = nullptr;
    QTabWidget *pgcPlasiyer = nullptr;
    QWidget *tabSatisDestek = nullptr;
    QTabWidget *pgcSatisDestek = nullptr;
    QWidget *TabOemFiyatlar = nullptr;
    QWidget *tabOemWeb = nullptr;
    QWidget *tabSanalPOS = nullptr;
    QTabWidget *pgcSanalPOS = nullptr;
    QWidget *TabIade = nullptr;

    // ---- Bottom
    QFrame *pnlFooter = nullptr;
    QLabel *imgFooter = nullptr;
    QToolButton *btnFooterPrior = nullptr;
    QToolButton *btnFooterNext = nullptr;
    QFrame *pnlBanka = nullptr;
    QStatusBar *StBarMain = nullptr;
    QLabel *tmrAktif = nullptr;

    // ---- Actions
    QAction *actSepet = nullptr;
    QAction *ackCariSecim = nullptr;
    QAction *actBul = nullptr;
    QAction *actTemizle = nullptr;
    QAction *actSepetOpen = nullptr;
    QAction *actSepetSil = nullptr;
    QAction *actHemenSiparis = nullptr;
    QAction *ackSepet = nullptr;
    QAction *ackHizliArama = nullptr;
    QAction *ackResim = nullptr;
    QAction *ackIskonto = nullptr;
    QAction *ackSepetSecim = nullptr;
    QAction *ackCalculator = nullptr;
    QAction *ackOdemeSecim = nullptr;
    QAction *actSepetAltBosalt = nullptr;
    QAction *actKatalog = nullptr;
    QAction *actTedarikciLoad = nullptr;
    QAction *actMarkaLoad = nullptr;
    QAction *actModelLoad = nullptr;
    QAction *actAnaKategoriLoad = nullptr;
    QAction *actAltKategoriLoad = nullptr;
    QAction *actAltKategori2Load = nullptr;
    QAction *ackTumSepetSecim = nullptr;
    QAction *ackMusteriSepetSecim = nullptr;
    QAction *actFooter = nullptr;
    QAction *actMusteriBilgileri = nullptr;
    QAction *actCariHareketAltToplam = nullptr;
    QAction *actGunSonuSiparis = nullptr;

    // ---- Timers (all stopped until the session set-up starts them)
    QTimer *tmrTakipListesi = nullptr;
    QTimer *tmrReklam = nullptr;
    QTimer *tmrReklam2 = nullptr;
    QTimer *TimerVersiyonKontrol = nullptr;
    QTimer *tmrSiparisOnay = nullptr;
    QTimer *TimerPos = nullptr;
    QTimer *tmrYuruyenYazi = nullptr;
    QTimer *tmrBannerLeft = nullptr;
    QTimer *tmrBannerRight = nullptr;
    QTimer *tmrFooter = nullptr;

    TFormArkaplan *FormArkaplan = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void buildToolArea(QWidget *host);
    void buildWorkArea();
    void buildBottom(QWidget *host);
    void buildStatusBar();
    void buildActions();
    void buildTimers();
    void wireHandlers();
    void applyAppearance();
    QToolButton *addPageButton(QFrame *bar, const char *name, const QString &caption, const QString &icon);
    QToolButton *addSmallButton(QFrame *bar, const char *name, const QString &hint, const QString &icon);
    QAction *addAction(const char *name, const QString &caption, const QKeySequence &shortcut);
    QTimer *addTimer(const char *name, int intervalMs);
    QWidget *addPage(const char *name, QToolButton *button);
    QTabWidget *addInnerPages(QWidget *page, const char *name, const QList<QPair<const char *, QString>> &tabs);
    bool wheelOverGrid(QObject *watched, QEvent *e);
    void freeSessionObjects();

    // Session objects, created by FormCreate; the user and the selected stock
    // are freed at close, the settings with the window.
    std::unique_ptr<TProperties> m_properties;
    std::unique_ptr<TProgramUser> m_programUser;
    std::unique_ptr<TStokBilgi> m_stokBilgi;
    std::unique_ptr<PropertiesStore> m_store;
    ActiveClock *m_clock = nullptr;
    QList<QLabel *> m_statusPanels;
    QHash<QWidget *, QToolButton *> m_pageButtons;
    int m_teccatTag = 0;
    bool m_shownOnce = false;
    bool m_closed = false;
    const ProgramSeams *m_seams = nullptr;
};
