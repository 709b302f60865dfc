/*
 * Test doubles for the page seams. Each override appends a text naming the request and its
 * argument to its calls list, does nothing else, and returns a fixed or test-set value where a
 * result is asked for. A test hands these to the pages, acts, then compares calls with what it
 * expects. Bool fields such as balances and specialAging choose the answers, and supplierList lets
 * a test run code where the supplier dialog would be.
 */
#pragma once

#include "widgets/Seams.h"

#include <QStringList>
#include <functional>

// Seams that record what the pages ask of them ("name:argument"), for tests
// that watch a page reach another part of the program.
class RecordingBasketEntry final : public BasketEntry
{
public:
    QStringList calls; // "origin:code"
    // Only the stock codes, in the same order as calls, for tests that do not care about the
    // origin.
    QStringList codes;
    bool addToBasket(QWidget *, const QString &stokKodu, const QString &origin) override
    {
        calls << origin + u':' + stokKodu;
        codes << stokKodu;
        // Every item is accepted, so pages take the path that follows a successful add.
        return true;
    }
};

class RecordingPictureViewer final : public PictureViewer
{
public:
    QStringList calls;
    // The grid passed with the last request, kept only for comparison; it is not owned here.
    DataGrid *lastList = nullptr;
    void showPictures(QWidget *, const QString &stokKodu, const QString &, DataGrid *list) override
    {
        calls << stokKodu;
        lastList = list;
    }
};

class RecordingCatalogueRelations final : public CatalogueRelations
{
public:
    QStringList calls;
    void showEquivalents(QWidget *, const QString &k) override { calls << QStringLiteral("equivalents:") + k; }
    void showComplementary(QWidget *, const QString &k) override { calls << QStringLiteral("complementary:") + k; }
    // Empty by default: the request is then only recorded.
    std::function<void()> supplierList; // what the supplier dialog does
    void showSupplierList(QWidget *) override
    {
        calls << QStringLiteral("suppliers");
        // Runs after recording, so calls already holds "suppliers" when the callback looks.
        if (supplierList)
            supplierList();
    }
    void showStockMovements(QWidget *, const QString &k) override { calls << QStringLiteral("movements:") + k; }
    void showCustomerStockMovements(QWidget *, const QString &k) override
    {
        calls << QStringLiteral("customerMovements:") + k;
    }
    void startWebCache() override { calls << QStringLiteral("webCache"); }
};

class RecordingOrderFollowUp final : public OrderFollowUp
{
public:
    QStringList calls;
    // What fetchOrderBalances answers; false until a test sets it.
    bool balances = false;
    bool fetchOrderBalances() override
    {
        calls << QStringLiteral("fetchBalances");
        return balances;
    }
    void showStockOrderBalances(QWidget *, const QString &k) override { calls << QStringLiteral("stockBalances:") + k; }
    void showCustomerOrderBalances(QWidget *, const QString &k) override
    {
        calls << QStringLiteral("customerBalances:") + k;
    }
    void orderEquivalents(QWidget *, const QString &k, const DataGrid *) override
    {
        calls << QStringLiteral("orderEquivalents:") + k;
    }
    void addToWatchList(QWidget *, const QString &k, const QString &) override
    {
        calls << QStringLiteral("watch:") + k;
    }
    void checkWatchList() override { calls << QStringLiteral("checkWatch"); }
};

class RecordingOrderTools final : public OrderTools
{
public:
    QStringList calls;
    void mergeOrders(QWidget *, const QString &cari) override { calls << QStringLiteral("merge:") + cari; }
    void lockOrder(QWidget *, int no) override { calls << QStringLiteral("lock:") + QString::number(no); }
    void closeBalanceRequests(QWidget *, const QString &cari) override { calls << QStringLiteral("close:") + cari; }
    void shipBalanceRequests(QWidget *, const QString &cari) override { calls << QStringLiteral("ship:") + cari; }
    bool closeBalanceOperations(QWidget *, const QList<qint64> &keys) override
    {
        // Records only the key count: three keys give "closeOps:3" and true, no keys give
        // "closeOps:0" and false.
        calls << QStringLiteral("closeOps:%1").arg(keys.size());
        return !keys.isEmpty();
    }
};

class RecordingCustomerAccount final : public CustomerAccount
{
public:
    QStringList calls;
    // The answer of specialAgingHasContent for every customer code; that request is not recorded.
    bool specialAging = false;
    void switchCustomer(QWidget *) override { calls << QStringLiteral("switch"); }
    void showCustomerInfo(QWidget *) override { calls << QStringLiteral("info"); }
    void dueDateCalculator(QWidget *) override { calls << QStringLiteral("dueDates"); }
    void rebuildCustomerPanel() override { calls << QStringLiteral("customerPanel"); }
    void showRepresentativeBox() override { calls << QStringLiteral("representative"); }
    void overdueWarning(QWidget *) override { calls << QStringLiteral("overdue"); }
    void dueDateWarning() override { calls << QStringLiteral("dueDate"); }
    void agingReport(QWidget *, const QString &cari) override { calls << QStringLiteral("aging:") + cari; }
    bool specialAgingHasContent(const QString &) override { return specialAging; }
};

class RecordingDistributorVoice final : public DistributorVoice
{
public:
    QStringList calls;
    void bannerLeftTick() override { calls << QStringLiteral("bannerLeft"); }
    void bannerRightTick() override { calls << QStringLiteral("bannerRight"); }
    void footerTick() override { calls << QStringLiteral("footer"); }
    bool runUpdateWizard() override
    {
        calls << QStringLiteral("updateWizard");
        return false;
    }
    // Never recorded and always false, unlike runUpdateWizard, which is recorded before its false.
    bool updateAtLogin() override { return false; }
    void requestsAndComplaints(QWidget *) override { calls << QStringLiteral("request"); }
};

class RecordingInvoiceDetail final : public InvoiceDetail
{
public:
    QStringList calls;
    void showInvoice(QWidget *, const InvoiceRef &invoice) override
    {
        // One entry holds all four invoice fields joined by slashes, the date as yyyy-MM-dd, so a
        // test can check which row was opened with one string.
        calls << QStringLiteral("invoice:") + invoice.belgeNo + u'/' + invoice.cariKodu + u'/'
                + invoice.tarih.toString(QStringLiteral("yyyy-MM-dd")) + u'/' + invoice.cariIsim;
    }
};
