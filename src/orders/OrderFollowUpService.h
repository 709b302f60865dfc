#pragma once

#include "orders/OrderWindows.h"
#include "widgets/Seams.h"

#include <functional>

class Db;
class OrderPages;

// The order follow-up as the rest of the program uses it: the order
// balances, the balance windows, the equivalents' order dialog and the watch
// list with its hourly check.
class OrderFollowUpService final : public OrderFollowUp
{
public:
    struct Hooks
    {
        std::function<Db &()> db;
        // The hourly check's timer, stopped while a check runs.
        std::function<void()> stopTimer;
        std::function<void()> startTimer;
        // The stock columns of the grid that opens the equivalents' dialog
        // (null: the catalogue's result grid); the group id is filled in here.
        std::function<TfrmMuadilSiparis::Options(const DataGrid *from)> equivalentsView;
        // Shows a dialog (tests answer it); unset: runModal.
        std::function<int(QDialog &)> run;
    };

    OrderFollowUpService(const ProgramSeams &seams, OrderPages *const &pages, Hooks hooks);

    bool fetchOrderBalances() override;
    void showStockOrderBalances(QWidget *parent, const QString &stokKodu) override;
    void showCustomerOrderBalances(QWidget *parent, const QString &stokKodu) override;
    void orderEquivalents(QWidget *parent, const QString &muadilKod, const DataGrid *from = nullptr) override;
    void addToWatchList(QWidget *parent, const QString &stokKodu, const QString &stokAdi) override;
    // Shows the arrived items when there are any; an error ends the check
    // silently and leaves the timer stopped until a check succeeds.
    void checkWatchList() override;

private:
    int run(QDialog &dlg);
    const ProgramSeams &m_seams;
    OrderPages *const &m_pages;
    Hooks m_hooks;
};
