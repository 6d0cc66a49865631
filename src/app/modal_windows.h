#pragma once
#include <cstdint>

#include "app/open_window_state.h"

namespace vantelo::app {

// A modal window disables every other window that has no owner, and
// records how each was so that its end gives that back.
void disableOtherWindows(OpenWindow& modal);

// The windows a modal one disabled get their state back; the one that is
// enabled again takes the focus back too, as the owner of a closed dialog does.
void reenableDisabledWindows(OpenWindow& window);

// A window minimises; a modal one takes the windows it disabled along, so
// the program goes out of sight as a whole. Alone, it would leave behind a
// window that takes no input, the window manager would give that window the
// focus, and keepModalInFront would bring the modal window straight back.
// The program comes back as it went: activating the main window (its
// taskbar entry, the window list) brings the modal window back in front of
// it, as a click on a disabled window does.
void minimiseWithDisabledWindows(OpenWindow& window);

// A disabled window stays behind the modal window that disabled it. The
// window manager raises and focuses a window when it is clicked, before the
// program sees the click; the modal window, which has no taskbar entry,
// would then be hidden behind a window that takes no input, and the program
// would look hung. So the modal window is brought forward again, from the
// loop rather than inside the window manager's focus change.
void keepModalInFront(const OpenWindow& disabled);

}  // namespace vantelo::app
