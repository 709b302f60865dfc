/*
 * Construction and destruction are defaulted; every field starts at its in-class initial value.
 */
#include "core/TStokBilgi.h"

TStokBilgi::TStokBilgi() = default;

TStokBilgi::~TStokBilgi() = default;
