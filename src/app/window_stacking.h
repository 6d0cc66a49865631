#pragma once
#include "app/open_window_state.h"

namespace vantelo::app {

// Puts the controls' windows in list order, the first entry on top.
void restack(OpenWindow& window);

}  // namespace vantelo::app
