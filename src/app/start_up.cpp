#include "app/start_up.h"

#include <gtkmm/main.h>
#include <unistd.h>

#include "app/base_style.h"
#include "app/fatal_error.h"
#include "app/input_rules.h"
#include "app/message_loop.h"
#include "app/shell.h"
#include "app/software_gl_probes.h"
#include "app/window_actions.h"
#include "controls/web_process_sandbox.h"
#include "platform/executable_location.h"
#include "platform/fatal_error_hook.h"
#include "platform/font_aliases.h"
#include "platform/private_files.h"
#include "platform/runtime_libraries.h"
#include "platform/xdg_dirs.h"

namespace vantelo::app {

namespace {

// Windows are placed by position, which only X11 honours; on a Wayland
// session the program runs through XWayland.
void startToolkit() {
  controls::startWebProcessSandboxProbe();
  gdk_set_allowed_backends("x11");
  platform::installFontAliases();
  const bool glSettingOurs = skipSoftwareGlProbes();
  static Gtk::Main toolkit(nullptr, nullptr, false);
  restoreToolkitGlSetting(glSettingOurs);
}

// What the program writes and loads beside itself (the skin library) is
// found from the current directory.
void enterExecutableDirectory() {
  const platform::ExecutableLocation& location = platform::executableLocation();
  if (!location.directory.empty()) {
    [[maybe_unused]] const int changed = chdir(location.directory.c_str());
  }
}

// The descriptions are compiled in; an empty one means a broken build.
void checkMainWindowDescription(const WindowDescription& mainWindow) {
  if (mainWindow.width <= 0 || mainWindow.height <= 0) fatalError("载入窗口模板数据段出错!", 0);
}

}  // namespace

int startUp(const WindowDescription& mainWindow, const std::vector<std::function<void()>>& exitSteps) {
  // Before any library reads them or a thread starts.
  platform::ignoreRelativeXdgDirectories();
  platform::keepNewFilesPrivate();
  startToolkit();
  platform::setFatalErrorHandler([](const std::string& message, int code) { fatalError(message, code); });
  enterExecutableDirectory();

  Shell run;
  run.addFinalStep(platform::unloadAllRuntimeLibraries);
  for (const auto& step : exitSteps) run.addExitStep(step);
  installBaseStyle();
  installInputRules();
  checkMainWindowDescription(mainWindow);
  if (!openWindow(mainWindow, false)) fatalError("载入启动窗口失败", 0);

  run.loop().loopStarted = true;
  if (!run.windows().empty()) messageLoop();
  run.shutDown();
  return run.loop().exitCode;
}

}  // namespace vantelo::app
