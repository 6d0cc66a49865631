#pragma once
#include "app/window_description.h"

namespace vantelo::windows {

// The framed TV schedule page, most of it shielded from clicks.
const app::WindowDescription& scheduleWindow();

}  // namespace vantelo::windows
