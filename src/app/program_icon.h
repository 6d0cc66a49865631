#pragma once
#include <vector>

#include "app/window_description.h"

namespace vantelo::app {

// The program's own icon at 48, 32 and 16 pixels.
const std::vector<IconImage>& programIcon();

}  // namespace vantelo::app
