#pragma once
#include "update/update_check.h"

namespace vantelo::app {

// The two program-wide texts: absent at start, set by the update check,
// released by exitCleanup.
using ProgramValues = update::ProgramVersions;

ProgramValues& programValues();

// The exit routine: releases both texts. Not run after a fatal error.
void exitCleanup();

}  // namespace vantelo::app
