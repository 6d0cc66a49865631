#pragma once
#include "update/update_check.h"

namespace vantelo::update {

// The two program-wide version texts: absent at start, set by the update
// check, released when the run ends normally (not after a fatal error).
ProgramVersions& programVersions();
void releaseProgramVersions();

}  // namespace vantelo::update
