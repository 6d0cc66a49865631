#pragma once
#include <string>

#include "app/event_binding.h"
#include "app/window_description.h"
#include "controls/control_event.h"

namespace vantelo::app {

// Opens a window from its description. With modal set, returns only once the
// window has gone, the other top-level windows disabled meanwhile.
bool openWindow(const WindowDescription& window, bool modal);

// Asks for an open window to be destroyed; carried out by the next loop
// that handles the posted message.
void requestDestroy(const WindowDescription& window);

// Closes as the close button does: closeRequested may refuse.
void closeWindow(const WindowDescription& window);

bool isWindowOpen(const WindowDescription& window);
bool isWindowEnabled(const WindowDescription& window);

// Finds the handler bound to the window's own event (empty control name) or
// to one of its controls, calls it, and reports what came back.
controls::DispatchResult dispatchEvent(const WindowDescription& window, const std::string& control, EventKey event,
                                       const controls::EventArgs& args);

}  // namespace vantelo::app
