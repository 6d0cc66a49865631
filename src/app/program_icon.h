#pragma once
#include <gdkmm/pixbuf.h>

#include <vector>

#include "app/window_description.h"

namespace vantelo::app {

// The program's own icon at 48, 32 and 16 pixels.
const std::vector<IconImage>& programIcon();

// A window's icon at each size it carries (the program's own where it
// carries none). A broken image leaves the window without that size.
std::vector<Glib::RefPtr<Gdk::Pixbuf>> iconsFor(const WindowDescription& description);

}  // namespace vantelo::app
