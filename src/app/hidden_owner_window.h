#pragma once
#include <gtkmm/window.h>

namespace vantelo::app {

// The invisible owner of modally opened windows: they get no taskbar entry
// and are not owned by the main window. Never shown.
Gtk::Window& hiddenOwnerWindow();
void createHiddenOwnerWindow();
void destroyHiddenOwnerWindow();

}  // namespace vantelo::app
