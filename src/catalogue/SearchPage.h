#pragma once

#include "catalogue/SearchHistory.h"
#include "catalogue/SearchLog.h"
#include "widgets/Seams.h"

#include <QFrame>
#include <QHash>
#include <QIcon>
#include <functional>
#include <memory>
#include <optional>

class BackgroundQuery;
class DataGrid;
class Db;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class RecordSet;
class Params;
struct SqlStatement;

// The discount chain hint of the list-price cell: "İskonto : %r1+r2+r3+r4+r5+r6+r7",
// two line breaks, the net and VAT-inclusive net cost.
QString ListeFiyatHint(const RecordSet &rs, int row);
// Background and text colour of a balance cell; none for an empty value.
struct CellColours
{
    QColor background;
    QColor text;
};
std::optional<CellColours> BakiyeColours(const RecordSet &rs, int row, const QString &field);
// Row background: campaign, then RENK1, then RENK2 (a later match wins).
std::optional<QColor> SearchRowColour(const RecordSet &rs, int row);

// The search page of the main window: the filter panel (this widget,
// pnlSearchNew), the result grid with its legend (pnlStokListesi, for the
// "Stok Listesi" sheet), the OEM numbers (pnlOem, for "OEM Numaraları") and
// the product-detail panel pnlIskonto. The main window's parts are reached
// through hooks.
class SearchPage : public QFrame, public SessionParticipant
{
    Q_OBJECT
public:
    // What the window offers the page (set by the program's composition).
    struct Hooks
    {
        std::function<Db &()> db;
        // The search tab is the active work-area page (unset: true).
        std::function<bool()> searchTabActive;
        // Brings the search tab to front with its toolbar button pressed.
        std::function<void()> activateSearchTab;
        // The data module's connection check (BaglantiKontrol).
        std::function<void()> connectionCheck;
        // Active minutes of the program (hours × 60 + minutes).
        std::function<int()> activeMinutes;
        std::function<void()> hideWaitWindow;
        // The grid to copy from instead of the result grid (the basket's, when
        // the basket tab is the active page); null otherwise.
        std::function<DataGrid *()> copyGrid;
        // A connection of its own for the search, used on a worker thread
        // while the window keeps painting; unset or null: the search runs on
        // `db` in the window's thread.
        std::function<std::unique_ptr<Db>()> searchConnection;
    } hooks;

    SearchPage(const ProgramSeams &seams, QWidget *parent = nullptr);

    ~SearchPage() override;

    // Filter panel.
    QLineEdit *edtHizliArama = nullptr;
    QLabel *lblTedarikci = nullptr;
    QComboBox *cmbMarka = nullptr;
    QComboBox *cmbAracMarka = nullptr;
    QComboBox *cmbModel = nullptr;
    QComboBox *cmbDurum = nullptr;
    QComboBox *cmbAna = nullptr;
    QComboBox *cmbAlt1 = nullptr;
    QComboBox *cmbAlt2 = nullptr;
    QLabel *lblAna = nullptr;
    QLabel *lblAlt1 = nullptr;
    QLabel *lblAlt2 = nullptr;
    QLineEdit *edtOrjinalKodu = nullptr;
    QLineEdit *edtGrupKodu = nullptr;
    QLineEdit *edtMuadil = nullptr;
    QLineEdit *edtTamamlayici = nullptr;
    QCheckBox *chkKmp = nullptr;
    QCheckBox *chkYeni = nullptr;
    QPushButton *btnBul = nullptr;
    QPushButton *btnTemizle = nullptr;
    QPushButton *btnOnceki = nullptr;
    QToolButton *btnGorunum = nullptr;

    // Results.
    QWidget *pnlStokListesi = nullptr;
    QWidget *pnlLegend = nullptr;
    DataGrid *grdArama = nullptr;
    QMenu *pmArama = nullptr;
    QAction *mmTakipListesineEkle = nullptr;
    QAction *mmAlanAyarlari = nullptr;
    QAction *mmResimGoster = nullptr;
    QAction *mmMuadilleriniGoster = nullptr;
    QAction *mmTamamlayiciUrunler = nullptr;
    QAction *mnItemArama_Excel = nullptr;
    QAction *mmCariStokHareket = nullptr;
    QAction *mmStokHareket = nullptr;
    QAction *mmStokKoduKopyala = nullptr;
    QAction *mmSiparisBakiye = nullptr;
    QAction *mmSiparisBakiyeCari = nullptr;

    // OEM numbers.
    QWidget *pnlOem = nullptr;
    QLabel *pnlStokKodu = nullptr;
    QLabel *pnlStokAdi = nullptr;
    DataGrid *grdOEM = nullptr;

    // Product detail.
    QGroupBox *pnlIskonto = nullptr;
    QPlainTextEdit *mmBilgi = nullptr;

    // Set by the installer: the result page control and its sheets.
    QTabWidget *pgcAna = nullptr;
    QWidget *tabStokListesi = nullptr;
    QWidget *tabOemNumaralari = nullptr;

    QString searchProcName() const;
    SearchHistory &history() { return m_history; }
    SearchCriteria criteria() const;
    bool vrtkontrol() const;

    // Actions.
    void actBulExecute();
    // Stops a search that runs on its worker (Esc); the grid stays empty.
    void cancelSearch();
    bool searching() const;
    void actTemizleExecute();
    void btnOncekiClick();
    void btnGorunumClick();
    void lblTedarikciClick();
    void actTedarikciLoadExecute();
    void actMarkaLoadExecute();
    void actModelLoadExecute();
    void actAnaKategoriLoadExecute();
    void actAltKategoriLoadExecute();
    void actAltKategori2LoadExecute();
    // Start-up: supplier, vehicle-brand and main-category lists.
    void LoadFilterLists();
    // The panel layout of this configuration: code boxes in place of the
    // category boxes, the view switch shown.
    void ApplyPanelLayout();
    // The user's column settings (GetGridValues), applied through the session view.
    void GetGridValues();
    // Session start: settings, filter lists, column settings, panel layout.
    void sessionStarted() override;
    void customerChanged() override;
    // Hints shared with the basket grid.
    QString salesmanStockHint(const QString &stokKodu);
    QString dealerStockHint(const QString &code) const;
    QString factoryStockHint(const QString &stokKodu);
    // Icons, legend, points columns, colours and the catalogue-view state from the settings.
    void ApplySettings();
    void ackIskontoExecute();
    void ackResimExecute();
    void mmStokKoduKopyalaClick();
    void mmAlanAyarlariClick();
    void tabOemShow();
    void grdAramaCellDblClick(int row, const QString &column);
    void grdAramaEnter(int row);
    void tabAramaShow();

    // Shows the product-information memo of the current row.
    void LoadStokBilgi();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFilterPanel();
    void buildGrid();
    void buildLegend();
    void buildOem();
    void buildDetail();
    void buildMenu();
    void setCatalogueView(bool on);
    void fillDetail();
    void openPictures(int row);
    void search(const SearchCriteria &c);
    // The search statement; on the worker when there is a search connection.
    // Empty when the search was cancelled.
    std::optional<RecordSet> runSearch(const SqlStatement &statement, const Params &params);
    QIcon pictureIcon(const RecordSet &rs, int row);
    Db &db();

    const ProgramSeams &m_seams;
    bool m_muadilVarYok = false;
    BackgroundQuery *m_query = nullptr; // the search's own connection and worker
    std::optional<SearchCriteria> m_searchAgain; // a new search asked for while one ran
    SearchHistory m_history;
    QString m_searchProcName = QStringLiteral("ap_Liste");
    bool m_catalogueView = false;
    bool m_opening = false;
    QHash<int, QIcon> m_pictureCache;
    QHash<QString, QLabel *> m_detailValues;
};
