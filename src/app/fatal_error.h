#pragma once
#include <string>

namespace vantelo::app {

// Reports an unrecoverable error in the error box and ends the process with
// status 255, without the exit routine.
[[noreturn]] void fatalError(const std::string& message, int code);

// Shutdown steps that also follow a fatal error; set by start-up.
struct ShutdownSteps {
  void (*unloadLibraries)() = nullptr;
};
void setShutdownSteps(const ShutdownSteps& steps);
const ShutdownSteps& shutdownSteps();

}  // namespace vantelo::app
