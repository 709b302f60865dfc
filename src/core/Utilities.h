#pragma once

// The shared helpers in one include.
#include "core/AmountInWords.h"
#include "core/BayiError.h"
#include "core/Ciphers.h"
#include "core/Cp1254.h"
#include "core/DisplayFormat.h"
#include "core/MachineId.h"
#include "core/Probes.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/SingleInstance.h"
#include "core/TextHelpers.h"
