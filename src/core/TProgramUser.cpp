/*
 * Construction and destruction are defaulted; every field takes its in-class initial value.
 */
#include "core/TProgramUser.h"

TProgramUser::TProgramUser() = default;

TProgramUser::~TProgramUser() = default;
