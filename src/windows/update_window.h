#pragma once
#include "app/window_description.h"

namespace vantelo::windows {

// Opening it runs the update check; it then shows how to get the latest version.
const app::WindowDescription& updateWindow();

extern const char kUpdateHint[];

}  // namespace vantelo::windows
