#pragma once

#include "DialogDriver.h"

#include <memory>

class TfrmListeMain;

// Starts a session in the composed window as a demo user would: the install
// values of this terminal, then the real set-up with its login and customer
// dialogs answered by `driver` (created here and left running).
bool demoLogin(TfrmListeMain &w, std::unique_ptr<DialogDriver> &driver, const char *code, int mp,
    const QString &customer);
