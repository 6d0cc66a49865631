#pragma once
#include <cstdint>

namespace vantelo::app {

// The run's own state, kept by the shell.
struct RunState {
  bool loopStarted = false;
  bool ending = false;
  bool quitPosted = false;
  int exitCode = 0;
  std::uint64_t awaitedWindow = 0;  // 0: none
  int handlerDepth = 0;             // handlers currently on the stack
};

RunState& runState();

}  // namespace vantelo::app
