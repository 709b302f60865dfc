#pragma once

// The features that are not built yet, each connected where the program
// offers it. available() is false, so the actions that lead to them are
// disabled; a call does nothing. The wiring test lists every one of them.

#include "widgets/Seams.h"
