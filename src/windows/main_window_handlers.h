#pragma once
#include <optional>

#include "controls/control_event.h"

namespace vantelo::windows {

// The handlers the main window binds. Each returns no value.
std::optional<bool> onMainWindowCreated(const controls::EventArgs&);
std::optional<bool> onScheduleClicked(const controls::EventArgs&);
std::optional<bool> onHomeClicked(const controls::EventArgs&);
std::optional<bool> onMovieSiteClicked(const controls::EventArgs&);
std::optional<bool> onUpdateClicked(const controls::EventArgs&);
std::optional<bool> onHelpClicked(const controls::EventArgs&);

}  // namespace vantelo::windows
