#pragma once
#include "app/window_description.h"

namespace vantelo::app {

// The program's entry: starts the run with the main window, runs the loop
// and shuts down. Returns the exit code.
int startUp(const WindowDescription& mainWindow);

}  // namespace vantelo::app
