#pragma once
#include <string>

namespace vantelo::platform {

// Lower layers cannot reach the shell, yet some of their failures end the
// process the shell's way. The shell installs its fatalError here at start-up.
using FatalErrorHandler = void (*)(const std::string& message, int code);

void setFatalErrorHandler(FatalErrorHandler handler);

// Runs the installed handler; without one, shows the error box and exits 255.
[[noreturn]] void raiseFatalError(const std::string& message, int code);

// "运行时出错!\r\n\r\n", then the code and the message parts when present.
std::string composeFatalErrorText(const std::string& message, int code);

}  // namespace vantelo::platform
