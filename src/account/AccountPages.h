#pragma once

#include "account/AccountLogic.h"
#include "widgets/Seams.h"

#include <QObject>
#include <QWidget>
#include <functional>
#include <memory>

class DataGrid;
class BackgroundQuery;
class Db;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;

// The finance tab's pages (movements, special aging, waiting documents, bank
// accounts, points) and the salesman's regional aging list.
class FinancePages : public QObject, public SessionParticipant
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<Db &()> db;
        std::function<void()> showSearchTab; // leaving the finance tab for "Arama"
        // The access password window; true when it closed with OK. Unset: TfrmNetsisSifre.
        std::function<bool(QWidget *parent)> askPassword;
        std::function<void(const QString &cariKodu)> agingReport;
        // A connection of its own for the long movement list (read on a
        // worker, Esc cancels); unset: the company connection on this thread.
        std::function<std::unique_ptr<Db>()> connection;
        // The invoice window of a sales document row ("B" / "C"), by number,
        // customer and document date.
        std::function<void(const QString &belgeNo, const QString &cariKodu, const QDateTime &tarih)> showInvoice;
    };

    FinancePages(QTabWidget *pgcFinans, QTabWidget *pgcPlasiyer, QWidget *parent);

    Hooks hooks;

    void sessionStarted() override;
    void customerChanged() override {}

    // "Finans": the tab is shown anew (the password is asked again).
    void tabFinansShow();
    void tabFinansHide();
    void pgcFinansChange();

    void btnCariHesapClick();
    // The movement list's worker (tests watch it).
    BackgroundQuery *movementsQuery() const { return m_movementsQuery; }
    void btnCariPrintClick();
    void btnOncekiSeneClick();
    void btnEvrakGetirClick();
    void btnPuanGetirClick();
    void tabBankaHesaplariShow();
    void btnBolgeYenileClick();
    // Empty grid and zero totals.
    void clearStatement();
    // Prints this year's statement of a customer; nothing when it has no movements.
    void printStatement(const QString &cariKodu);
    // Fills the special aging page; true when its first row is red.
    bool runSpecialAging(const QString &cariKodu);
    void movementDoubleClick(int row, const QString &column);

    QTabWidget *pgcFinans;
    QWidget *tabCariHareket = nullptr;
    QWidget *tabYaslandirma = nullptr;
    QWidget *tabBankaHesaplari = nullptr;
    QPushButton *btnCariHesap = nullptr;
    QPushButton *btnYaslandirma = nullptr;
    QPushButton *btnOncekiSene = nullptr;
    QPushButton *btnCariPrint = nullptr;
    DataGrid *grdCarihareketView = nullptr;
    QLineEdit *numBorcToplami = nullptr;
    QLineEdit *numAlacakToplami = nullptr;
    QGroupBox *grpBakiye = nullptr;
    QLineEdit *numBakiye = nullptr;
    DataGrid *grdYaslandirmaHesapView = nullptr;
    QLabel *lblYaslandirmaPanel = nullptr;
    QPushButton *btnEvrakGetir = nullptr;
    DataGrid *grdEvrakView = nullptr;
    DataGrid *view_banka_hesap_numaralari = nullptr;
    QPushButton *btnPuanGetir = nullptr;
    DataGrid *grdPuanView = nullptr;
    QPushButton *btnBolgeYenile = nullptr;
    DataGrid *grdYaslandirmaView = nullptr;

    // 1 while a dealer has given the access password in this visit.
    int accessTag() const { return tabCariHareket->property("tag").toInt(); }

private:
    BackgroundQuery *m_movementsQuery = nullptr;
    void buildMovements();
    void buildOtherPages(QTabWidget *pgcPlasiyer);
    void setTotals(double borc, double alacak);
    bool m_inPasswordCheck = false;
};

// The quick customer panel of the basket tab (salesmen).
class CustomerPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerPanel(QWidget *parent = nullptr);

    std::function<Db &()> db;
    std::function<void(const QString &code)> cardChosen;

    void rebuild();
    void btnTumCariClick();
    void btnSepetCariClick();
    void btnOnlineCariClick();
    void btnAraCariClick();
    Account::PanelFilter filter() const;

    QPushButton *btnTumCari = nullptr;
    QPushButton *btnSepetCari = nullptr;
    QPushButton *btnOnlineCari = nullptr;
    QLineEdit *edtSepetCari = nullptr;
    QPushButton *btnAraCari = nullptr;
    QListWidget *cvPersons = nullptr;

private:
    void setFilter(QPushButton *active);
};

// CustomerAccount of the program.
class AccountSeam final : public CustomerAccount
{
public:
    struct Hooks
    {
        std::function<Db &()> db;
        std::function<QWidget *()> window;
        std::function<bool()> connectionOk;
        std::function<void()> clearSearch;
        // The lookups: rbCari (the salesman's customers), rbMusteri (the dealer's group).
        std::function<QString(QWidget *parent)> cariLookup;
        std::function<QString(QWidget *parent, const QString &ayniCari)> groupLookup;
        std::function<void(const QString &code)> loadCustomer; // MusteriYukle(code, 1)
        std::function<void()> chequeWarning;
        // The special aging page made visible, and shown when `show`.
        std::function<void(bool show)> specialAgingPage;
        QGroupBox *grpTemsilci = nullptr;
    };

    AccountSeam(Hooks hooks, FinancePages *finance, CustomerPanel *panel);

    void switchCustomer(QWidget *parent) override;
    void showCustomerInfo(QWidget *parent) override;
    void dueDateCalculator(QWidget *parent) override;
    void rebuildCustomerPanel() override;
    void showRepresentativeBox() override;
    void overdueWarning(QWidget *parent) override;
    void dueDateWarning() override;
    void agingReport(QWidget *parent, const QString &cariKodu) override;
    bool specialAgingHasContent(const QString &cariKodu) override;

    // The status message of the session's customer ("B" / "C").
    static void statusMessage();
    // A card of the panel was double-clicked.
    void panelCustomerChosen(const QString &code);

private:
    bool customerExists(const QString &code);
    Hooks m_hooks;
    FinancePages *m_finance;
    CustomerPanel *m_panel;
};
