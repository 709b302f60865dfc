#pragma once

// The features that are not built yet, each connected where the program
// offers it. available() is false, so the actions that lead to them are
// disabled; a call does nothing. The wiring test lists every one of them.

#include "widgets/Seams.h"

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

