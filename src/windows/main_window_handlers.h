#pragma once
#include <optional>

#include "controls/control_event.h"

namespace vantelo::windows {

// The main window's own handler (its buttons' are in button_actions.h).
std::optional<bool> onMainWindowCreated(const controls::EventArgs&);

}  // namespace vantelo::windows
