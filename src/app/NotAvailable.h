#pragma once

// The features that are not built yet, each connected where the program
// offers it. available() is false, so the actions that lead to them are
// disabled; a call does nothing. The wiring test lists every one of them.

#include "widgets/Seams.h"

class NotAvailableOrderFollowUp final : public OrderFollowUp
{
public:
    bool available() const override { return false; }
    bool fetchOrderBalances() override { return false; }
    void showStockOrderBalances(QWidget *, const QString &) override {}
    void showCustomerOrderBalances(QWidget *, const QString &) override {}
    void orderEquivalents(QWidget *, const QString &) override {}
    void addToWatchList(QWidget *, const QString &, const QString &) override {}
    void checkWatchList() override {}
};

class NotAvailableOrderTools final : public OrderTools
{
public:
    bool available() const override { return false; }
    void mergeOrders(QWidget *, const QString &) override {}
    void lockOrder(QWidget *, int) override {}
    void closeBalanceRequests(QWidget *, const QString &) override {}
    void shipBalanceRequests(QWidget *, const QString &) override {}
};

class NotAvailableCustomerAccount final : public CustomerAccount
{
public:
    bool available() const override { return false; }
    void switchCustomer(QWidget *) override {}
    void showCustomerInfo(QWidget *) override {}
    void dueDateCalculator(QWidget *) override {}
    void rebuildCustomerPanel() override {}
    void showRepresentativeBox() override {}
    void overdueWarning(QWidget *) override {}
    void dueDateWarning() override {}
    void agingReport(QWidget *, const QString &) override {}
    bool specialAgingHasContent(const QString &) override { return false; }
};

class NotAvailableFinanceTools final : public FinanceTools
{
public:
    bool available() const override { return false; }
    void fillSalesmanPickers() override {}
    void chequeWarning() override {}
    void setupSecondPosPage() override {}
    void loadPosPage(const QString &) override {}
    void openPosForOrder() override {}
    void posMessageTick() override {}
    bool returnsAvailable() const override { return false; }
    void showReturns(QWidget *) override {}
};

class NotAvailableDistributorVoice final : public DistributorVoice
{
public:
    bool available() const override { return false; }
    void bannerLeftTick() override {}
    void bannerRightTick() override {}
    void footerTick() override {}
    void runUpdateWizard() override {}
    bool updateAtLogin() override { return false; }
    void requestsAndComplaints(QWidget *) override {}
};
