#pragma once
#include "controls/load_failure_page.h"

namespace vantelo::windows {

struct ClientRect {
  int left = 0, top = 0, width = 0, height = 0;
};

// The part of a framed page that a window shows: the page rectangle that lies
// under `seen` (client coordinates) when the page view sits at `view`. Page
// point (x, y) shows at client point (view.left + x, view.top + y).
controls::PageRegion framedPageRegion(const ClientRect& view, const ClientRect& seen);

}  // namespace vantelo::windows
