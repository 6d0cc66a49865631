#pragma once
#include "app/window_description.h"

namespace vantelo::windows {

// The start window: five buttons, the black band, the framed live page.
const app::WindowDescription& mainWindow();

}  // namespace vantelo::windows
