#include "app/fatal_error.h"

#include <unistd.h>

#include <cstdio>

#include "app/hidden_owner_window.h"
#include "app/run_state.h"
#include "platform/fatal_error_hook.h"
#include "platform/message_box.h"

namespace vantelo::app {

namespace {
ShutdownSteps& steps() {
  static ShutdownSteps value;
  return value;
}
}  // namespace

void setShutdownSteps(const ShutdownSteps& value) { steps() = value; }
const ShutdownSteps& shutdownSteps() { return steps(); }

void fatalError(const std::string& message, int code) {
  platform::showErrorBox(platform::composeFatalErrorText(message, code), "错误");
  // Shutdown steps 1, 3 and 4; the exit routine is dropped.
  runState().ending = true;
  if (steps().unloadLibraries) steps().unloadLibraries();
  destroyHiddenOwnerWindow();
  std::fflush(nullptr);
  _exit(255);
}

}  // namespace vantelo::app
