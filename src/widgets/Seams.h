#pragma once

// What one part of the program offers another. Pages and windows receive
// these when they are built; src/app/Program.cpp connects them all. A feature
// that is not built yet is connected to a "not available yet" implementation
// (available() false): the actions leading to it are disabled, never silent.

#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QString>

class DataGrid;
class QWidget;

class Seam
{
public:
    virtual ~Seam() = default;
    // False for a feature that is not built yet.
    virtual bool available() const { return true; }
};

// ---------------------------------------------------------------- built

// The picture viewer of a stock. With a list (a grid with stok_kodu and
// stok_adi, its current row on the stock) "Geri" and "İleri" step through it.
class PictureViewer : public Seam
{
public:
    virtual void showPictures(QWidget *parent, const QString &stokKodu, const QString &stokAdi, DataGrid *list) = 0;
};

// Putting a stock into the basket through the add-to-basket dialog; origin
// "liste" (a product list) or "sepet" (the basket). True when a line was written.
class BasketEntry : public Seam
{
public:
    virtual bool addToBasket(QWidget *parent, const QString &stokKodu, const QString &origin) = 0;
};

// The catalogue search as other pages use it.
class CatalogueSearch : public Seam
{
public:
    // A search filter holds a value.
    virtual bool filtersFilled() const = 0;
    virtual void runSearch() = 0;
    virtual void clearSearch() = 0;
    // Cell hints of the stock grids: the salesman's stock locations and the
    // factory stock of a stock code.
    virtual QString salesmanStockHint(const QString &stokKodu) = 0;
    virtual QString factoryStockHint(const QString &stokKodu) = 0;
    // Hint of a stock-state code ("1VAR", "3ARA", ...) for a dealer.
    virtual QString stockStateHint(const QString &code) = 0;
    // The result grid's marks, for the stock grids of other pages: the
    // equivalents code (1 in stock, 2 none in stock; one mark for both unless
    // MUADILVARYOK separates them) with its hint, and the picture flag.
    virtual QIcon equivalentIcon(int code) = 0;
    virtual QString equivalentHint(int code) = 0;
    virtual QIcon pictureFlagIcon() = 0;
};

// The basket tab as other pages use it.
class BasketView : public Seam
{
public:
    virtual void reopen() = 0;
    // Rows of the whole basket ("Tüm Sepet"); a failure counts as empty.
    virtual int countAll() = 0;
};

// ---------------------------------------------------------------- to come

// Equivalents, complementary products, stock movements, suppliers, the web cache.
class CatalogueRelations : public Seam
{
public:
    virtual void showEquivalents(QWidget *parent, const QString &muadilKod) = 0;
    virtual void showComplementary(QWidget *parent, const QString &stokKodu) = 0;
    virtual void showSupplierList(QWidget *parent) = 0;
    virtual void showStockMovements(QWidget *parent, const QString &stokKodu) = 0;
    virtual void showCustomerStockMovements(QWidget *parent, const QString &stokKodu) = 0;
    virtual void startWebCache() = 0;
};

// Order tracking, balance operations, the equivalents order dialog and the watch list.
class OrderFollowUp : public Seam
{
public:
    // Fetches the order balances; true when there are rows.
    virtual bool fetchOrderBalances() = 0;
    virtual void showStockOrderBalances(QWidget *parent, const QString &stokKodu) = 0;
    virtual void showCustomerOrderBalances(QWidget *parent, const QString &stokKodu) = 0;
    // The equivalents' order dialog shows the stock columns as the grid it was
    // opened from shows them (null: the catalogue's result grid).
    virtual void orderEquivalents(QWidget *parent, const QString &muadilKod, const DataGrid *from = nullptr) = 0;
    virtual void addToWatchList(QWidget *parent, const QString &stokKodu, const QString &stokAdi) = 0;
    virtual void checkWatchList() = 0;
};

// Order closing, merging into delivery notes, locking.
class OrderTools : public Seam
{
public:
    // The merging window with every open order line of the customer listed
    // (after a transfer, and the double-click on "Sevke Hazır").
    virtual void mergeOrders(QWidget *parent, const QString &cariKodu) = 0;
    virtual void lockOrder(QWidget *parent, int siparisNo) = 0;
    // A balance-operations row: "IPTAL" opens order closing, "SEVK" order
    // merging, each with the balance requests of the customer already fetched.
    virtual void closeBalanceRequests(QWidget *parent, const QString &cariKodu) = 0;
    virtual void shipBalanceRequests(QWidget *parent, const QString &cariKodu) = 0;
    // "İşlemleri Kapat": asks, then marks every listed balance operation done
    // (no ERP line is touched); true when they were closed and the list should
    // be read again. An empty list does nothing and asks nothing.
    virtual bool closeBalanceOperations(QWidget *parent, const QList<qint64> &incKeyNos) = 0;
};

// Customer switch and information, account, aging and due dates.
class CustomerAccount : public Seam
{
public:
    virtual void switchCustomer(QWidget *parent) = 0;
    // The customer-information window (actMusteriBilgileri).
    virtual void showCustomerInfo(QWidget *parent) = 0;
    // The local due-date calculator (btnVade).
    virtual void dueDateCalculator(QWidget *parent) = 0;
    virtual void rebuildCustomerPanel() = 0;
    virtual void showRepresentativeBox() = 0;
    // The overdue-debt warning (does not stop what follows).
    virtual void overdueWarning(QWidget *parent) = 0;
    virtual void dueDateWarning() = 0;
    virtual void agingReport(QWidget *parent, const QString &cariKodu) = 0;
    virtual bool specialAgingHasContent(const QString &cariKodu) = 0;
};

// Invoices, collections, the virtual POS and the salesman's reports.
class FinanceTools : public Seam
{
public:
    virtual void fillSalesmanPickers() = 0;
    virtual void chequeWarning() = 0;
    virtual void setupSecondPosPage() = 0;
    // The payment page in the embedded browser.
    virtual void loadPosPage(const QString &url) = 0;
    // Before a payment redirect: shows the POS page without a request of its own.
    virtual void openPosForOrder() = 0;
    // TimerPos: announces a card payment that arrived.
    virtual void posMessageTick() = 0;
    // The returns entry (btnIade).
    virtual bool returnsAvailable() const = 0;
    virtual void showReturns(QWidget *parent) = 0;
};

// Banners, footer, messages and the program update.
class DistributorVoice : public Seam
{
public:
    virtual void bannerLeftTick() = 0;
    virtual void bannerRightTick() = 0;
    virtual void footerTick() = 0;
    // The update wizard; true when it installed a new version.
    virtual bool runUpdateWizard() = 0;
    // The update check at login; true when an update was started (no session then).
    virtual bool updateAtLogin() = 0;
    // Requests and complaints (btnIstekSikayet).
    virtual void requestsAndComplaints(QWidget *parent) = 0;
};

// A document of the ERP as the invoice window is asked for it.
struct InvoiceRef
{
    QString belgeNo; // FaturaNo
    QString cariKodu; // CariKodu
    QDateTime tarih; // fTarih: the document date
    QString cariIsim; // shown as "Cari İsim"
};

// The invoice window of a document (TFrmFaturaDetay), opened from the
// account movements, the premium report and the waiting delivery notes.
class InvoiceDetail : public Seam
{
public:
    virtual void showInvoice(QWidget *parent, const InvoiceRef &invoice) = 0;
};

// ---------------------------------------------------------------- session

// A page that learns the session when it starts (server settings, the user,
// the permission row), not when it is built.
class SessionParticipant
{
public:
    virtual ~SessionParticipant() = default;
    // The session started: read settings and user values, apply the session view.
    virtual void sessionStarted() = 0;
    // The session's customer changed (a salesman's or a linked dealer's switch).
    virtual void customerChanged() {}
};

// Every seam of the program, connected by src/app/Program.cpp.
struct ProgramSeams
{
    PictureViewer *pictures = nullptr;
    BasketEntry *basketEntry = nullptr;
    CatalogueSearch *search = nullptr;
    BasketView *basket = nullptr;
    CatalogueRelations *relations = nullptr;
    OrderFollowUp *orders = nullptr;
    OrderTools *orderTools = nullptr;
    CustomerAccount *customers = nullptr;
    FinanceTools *finance = nullptr;
    DistributorVoice *voice = nullptr;
    InvoiceDetail *invoices = nullptr;

    // By name, in the order above.
    QList<std::pair<const char *, const Seam *>> all() const
    {
        return {{"PictureViewer", pictures}, {"BasketEntry", basketEntry}, {"CatalogueSearch", search},
            {"BasketView", basket}, {"CatalogueRelations", relations}, {"OrderFollowUp", orders},
            {"OrderTools", orderTools}, {"CustomerAccount", customers}, {"FinanceTools", finance},
            {"DistributorVoice", voice}, {"InvoiceDetail", invoices}};
    }
};
