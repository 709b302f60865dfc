#pragma once

// The features that are not built yet, each connected where the program
// offers it. available() is false, so the actions that lead to them are
// disabled; a call does nothing. The wiring test lists every one of them.

#include "widgets/Seams.h"

// The invoice window comes with the invoice work; a row that would open it
// says so (the callers check available()).
class NotAvailableInvoiceDetail final : public InvoiceDetail
{
public:
    bool available() const override { return false; }
    void showInvoice(QWidget *, const QString &, const QString &) override {}
};
