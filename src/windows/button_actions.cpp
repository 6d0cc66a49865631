/*
 * Builds click handlers that capture an address or a window-description getter; each ignores the
 * event arguments and returns nullopt.
 */
#include "windows/button_actions.h"

#include <utility>

#include "app/window_actions.h"
#include "platform/open_web_address.h"

namespace vantelo::windows {

app::Handler opensAddress(std::string address) {
  // The address is moved into the lambda, so each handler owns its own copy.
  return [address = std::move(address)](const controls::EventArgs&) -> std::optional<bool> {
    platform::openWebAddress(address);
    return std::nullopt;
  };
}

app::Handler opensModalWindow(const app::WindowDescription& (*window)()) {
  return [window](const controls::EventArgs&) -> std::optional<bool> {
    app::openWindow(window(), true);
    return std::nullopt;
  };
}

}  // namespace vantelo::windows
