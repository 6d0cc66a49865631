/*
 * Shows the error text with its code, lets a running shell abandon its work, flushes C stdio, then
 * ends the process at once.
 */
#include "app/fatal_error.h"

#include <unistd.h>

#include <cstdio>

#include "app/shell.h"
#include "platform/fatal_error_hook.h"
#include "platform/message_box.h"

namespace vantelo::app {

void fatalError(const std::string& message, int code) {
  platform::showErrorBox(platform::composeFatalErrorText(message, code), "错误");
  if (shellRunning()) shell().abandon();
  // _exit skips atexit handlers and stdio flushing, so buffered output is flushed here first.
  std::fflush(nullptr);
  _exit(255);
}

}  // namespace vantelo::app
