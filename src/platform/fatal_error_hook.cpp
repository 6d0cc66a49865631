#include "platform/fatal_error_hook.h"

#include "platform/message_box.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace vantelo::platform {
namespace {

std::atomic<FatalErrorHandler> installedHandler{nullptr};
// How far the report of a fatal error has got; a fatal error raised while
// an earlier one is being reported continues from there instead of looping.
enum class Stage { idle, inHandler, showingBox };
std::atomic<Stage> stage{Stage::idle};

[[noreturn]] void exitWithFatalStatus() {
  // _exit: the registered exit routines must not run after a fatal error.
  _exit(255);
}

}  // namespace

void setFatalErrorHandler(FatalErrorHandler handler) { installedHandler.store(handler); }

std::string composeFatalErrorText(const std::string& message, int code) {
  std::string text = "运行时出错!\r\n\r\n";
  if (code != 0) text += "错误代码：" + std::to_string(code) + "\r\n\r\n";
  if (!message.empty()) text += "错误信息：" + message + "\r\n";
  return text;
}

[[noreturn]] void raiseFatalError(const std::string& message, int code) {
  const Stage reached = stage.load();
  if (reached == Stage::showingBox) {
    // The box itself failed: standard error is all that is left.
    const std::string text = composeFatalErrorText(message, code);
    (void)!write(STDERR_FILENO, text.data(), text.size());
    exitWithFatalStatus();
  }

  FatalErrorHandler handler = installedHandler.load();
  if (reached == Stage::idle && handler != nullptr) {
    stage.store(Stage::inHandler);
    handler(message, code);
  }
  // No handler, or it came back (or raised again): report the error here.
  // Without a display the box falls back to standard error.
  stage.store(Stage::showingBox);
  showErrorBox(composeFatalErrorText(message, code), "错误");
  std::fflush(stderr);
  exitWithFatalStatus();
}

}  // namespace vantelo::platform
