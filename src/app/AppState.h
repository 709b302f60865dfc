#pragma once

#include "core/Session.h"

// The process-wide state lives in core (Session.h); this name stays for the
// program's start-up and main-window code.
using AppState = SessionState;

inline AppState &appState()
{
    return sessionState();
}
