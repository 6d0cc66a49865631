#include "windows/main_window_handlers.h"

#include "app/window_actions.h"
#include "platform/open_web_address.h"
#include "skin/apply_skin.h"
#include "windows/help_window.h"
#include "windows/schedule_window.h"
#include "windows/site.h"
#include "windows/update_window.h"

namespace vantelo::windows {

namespace {
constexpr int kStartSkin = 35;
}

std::optional<bool> onMainWindowCreated(const controls::EventArgs&) {
  skin::applySkin(kStartSkin);
  return std::nullopt;
}

std::optional<bool> onScheduleClicked(const controls::EventArgs&) {
  app::openWindow(scheduleWindow(), true);
  return std::nullopt;
}

std::optional<bool> onHomeClicked(const controls::EventArgs&) {
  platform::openWebAddress(site::kHomeAddress);
  return std::nullopt;
}

std::optional<bool> onMovieSiteClicked(const controls::EventArgs&) {
  platform::openWebAddress(site::kMovieAddress);
  return std::nullopt;
}

std::optional<bool> onUpdateClicked(const controls::EventArgs&) {
  app::openWindow(updateWindow(), true);
  return std::nullopt;
}

std::optional<bool> onHelpClicked(const controls::EventArgs&) {
  app::openWindow(helpWindow(), true);
  return std::nullopt;
}

}  // namespace vantelo::windows
