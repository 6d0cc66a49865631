#include "app/start_up.h"

#include <gtkmm/main.h>
#include <unistd.h>

#include "app/base_style.h"
#include "app/fatal_error.h"
#include "app/hidden_owner_window.h"
#include "app/input_rules.h"
#include "app/message_loop.h"
#include "app/open_window_state.h"
#include "app/program_values.h"
#include "app/run_state.h"
#include "app/shell.h"
#include "app/software_gl_probes.h"
#include "controls/web_process_sandbox.h"
#include "platform/executable_location.h"
#include "platform/fatal_error_hook.h"
#include "platform/font_aliases.h"
#include "platform/runtime_libraries.h"
#include "platform/xdg_dirs.h"

namespace vantelo::app {

namespace {
bool exitRoutineRegistered = false;
}

int startUp(const WindowDescription& mainWindow) {
  // 0. Before any library reads them or a thread starts.
  platform::ignoreRelativeXdgDirectories();

  // 1. The toolkit. Windows are placed by position, which only X11 honours;
  // on a Wayland session the program runs through XWayland.
  controls::startWebProcessSandboxProbe();
  gdk_set_allowed_backends("x11");
  platform::installFontAliases();
  skipSoftwareGlProbes();
  static Gtk::Main toolkit(nullptr, nullptr, false);
  restoreToolkitGlSetting();
  platform::setFatalErrorHandler([](const std::string& message, int code) { fatalError(message, code); });
  setShutdownSteps({platform::unloadAllRuntimeLibraries});

  // 2. The executable's directory becomes the current directory.
  const platform::ExecutableLocation& location = platform::executableLocation();
  if (!location.directory.empty()) {
    [[maybe_unused]] const int changed = chdir(location.directory.c_str());
  }

  // 3.
  createHiddenOwnerWindow();
  installBaseStyle();
  installInputRules();

  // 4. The descriptions are compiled in; an empty one means a broken build.
  if (mainWindow.width <= 0 || mainWindow.height <= 0) fatalError("载入窗口模板数据段出错!", 0);

  // 5.
  exitRoutineRegistered = true;

  // 6.
  if (!openWindow(mainWindow, false)) fatalError("载入启动窗口失败", 0);

  // 7.
  runState().loopStarted = true;
  if (!WindowRegistry::instance().empty()) messageLoop();

  // 8. Shutdown, in order.
  runState().ending = true;
  if (exitRoutineRegistered) exitCleanup();
  platform::unloadAllRuntimeLibraries();
  for (OpenWindow* window : WindowRegistry::instance().all()) WindowRegistry::instance().retire(*window);
  WindowRegistry::instance().releaseRetired();
  destroyHiddenOwnerWindow();
  return runState().exitCode;
}

}  // namespace vantelo::app
