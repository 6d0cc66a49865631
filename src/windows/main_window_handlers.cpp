/*
 * Applies the skin numbered by kStartSkin when the main window is created, then returns nullopt.
 */
#include "windows/main_window_handlers.h"

#include "skin/apply_skin.h"

namespace vantelo::windows {

namespace {
constexpr int kStartSkin = 35;
}

std::optional<bool> onMainWindowCreated(const controls::EventArgs&) {
  skin::applySkin(kStartSkin);
  return std::nullopt;
}

}  // namespace vantelo::windows
