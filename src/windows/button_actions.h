#pragma once
#include <string>

#include "app/event_binding.h"
#include "app/window_description.h"

namespace vantelo::windows {

// What a button most often does, as a handler a window's table binds in
// place: a new button of either sort is one line of its window.

// Hands the address to the user's browser.
app::Handler opensAddress(std::string address);

// Opens the window modally; the description is fetched at the click, so
// tables may name windows described after them.
app::Handler opensModalWindow(const app::WindowDescription& (*window)());

}  // namespace vantelo::windows
