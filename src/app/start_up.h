#pragma once
#include <functional>
#include <vector>

#include "app/window_description.h"

namespace vantelo::app {

// The program's entry: starts the run with the main window, runs the loop
// and shuts down. exitSteps run when the run ends normally (not after a
// fatal error), in order. Returns the exit code.
int startUp(const WindowDescription& mainWindow, const std::vector<std::function<void()>>& exitSteps);

}  // namespace vantelo::app
