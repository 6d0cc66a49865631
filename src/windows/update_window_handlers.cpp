/*
 * Wires the update check to the platform: a fetch under a busy cursor, a message box of style 0,
 * the browser, and a destroy request for the main window; then runs the check on the program-wide
 * versions.
 */
#include "windows/update_window_handlers.h"

#include "app/window_actions.h"
#include "platform/busy_cursor.h"
#include "platform/message_box.h"
#include "platform/open_web_address.h"
#include "update/fetch_http_resource.h"
#include "update/program_versions.h"
#include "update/update_check.h"
#include "windows/main_window.h"
#include "windows/site.h"

namespace vantelo::windows {

std::optional<bool> checkForUpdate(const controls::EventArgs&) {
  update::UpdateCheckActions actions;
  actions.fetch = [](const std::string& address) {
    // The fetch blocks the thread; the cursor says so.
    platform::BusyCursorScope busy;
    return update::fetchHttpResource(address);
  };
  actions.showMessage = [](const std::string& text) { platform::showMessageBox(text, 0); };
  actions.openAddress = [](const std::string& address) { platform::openWebAddress(address); };
  actions.requestMainWindowDestroy = [] { app::requestDestroy(mainWindow()); };
  // The check writes currentVersion and fetchedVersion into the shared instance that
  // releaseProgramVersions later resets.
  update::checkForUpdate(update::programVersions(), site::kVersionFileAddress, site::kDownloadAddress, actions);
  return std::nullopt;
}

}  // namespace vantelo::windows
