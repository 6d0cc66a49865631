#pragma once
#include <string>

namespace vantelo::app {

// Reports an unrecoverable error in the error box and ends the process with
// status 255. Of the shell's shutdown only the final steps run.
[[noreturn]] void fatalError(const std::string& message, int code);

}  // namespace vantelo::app
