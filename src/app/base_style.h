#pragma once

namespace vantelo::app {

// The frame geometry every window relies on (border, title bar height),
// installed below the skin so a skin recolours but never resizes it.
void installBaseStyle();

}  // namespace vantelo::app
