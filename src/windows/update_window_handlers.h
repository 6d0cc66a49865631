#pragma once
#include <optional>

#include "controls/control_event.h"

namespace vantelo::windows {

// Bound to the update window's creation: fetches the published version,
// compares it with the program's own and tells the user.
std::optional<bool> checkForUpdate(const controls::EventArgs&);

}  // namespace vantelo::windows
