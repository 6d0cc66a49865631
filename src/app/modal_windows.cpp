/*
 * Keeps the modal state of windows. Opening a modal window disables every other window that has no
 * owner and records whether each was enabled; ending it restores those flags, minimising it takes
 * those windows along, and input on a disabled window brings the modal one forward. Windows are
 * found again by serial in the shell's registry, since a recorded window may have closed.
 */
#include "app/modal_windows.h"

#include <glibmm/main.h>

#include "app/shell.h"

namespace vantelo::app {

void disableOtherWindows(OpenWindow& modal) {
  modal.modal = true;
  for (OpenWindow* other : shell().windows().all()) {
    // A window that was already disabled is recorded as false, so re-enabling leaves it disabled.
    if (other == &modal || other->owned) continue;
    modal.disabledWindows.emplace_back(other->serial, other->enabled);
    other->enabled = false;
  }
}

void reenableDisabledWindows(OpenWindow& window) {
  for (const auto& [serial, wasEnabled] : window.disabledWindows) {
    OpenWindow* other = shell().windows().findSerial(serial);
    // A recorded window that closed in the meantime is no longer found by its serial and is
    // skipped.
    if (other == nullptr) continue;
    other->enabled = wasEnabled;
    if (wasEnabled && other->frame && other->frame->get_visible()) other->frame->activate();
  }
  window.disabledWindows.clear();
}

void minimiseWithDisabledWindows(OpenWindow& window) {
  // The others first: going last, the modal window holds the focus until
  // nothing of the program is left for the window manager to give it to.
  for (const auto& [serial, wasEnabled] : window.disabledWindows) {
    OpenWindow* other = shell().windows().findSerial(serial);
    if (other != nullptr && other->frame && other->frame->get_visible()) other->frame->iconify();
  }
  window.frame->iconify();
}

void keepModalInFront(const OpenWindow& disabled) {
  std::uint64_t modal = 0;
  for (OpenWindow* open : shell().windows().all()) {
    // With nested modal windows, the one with the largest serial that lists this window wins;
    // serials only grow, so that is the latest opened.
    if (!open->modal || open->serial < modal) continue;
    for (const auto& [serial, wasEnabled] : open->disabledWindows) {
      if (serial == disabled.serial) modal = open->serial;
    }
  }
  // 0 means no modal window lists this one; serials start at 1, so no window has serial 0.
  if (modal == 0) return;
  // The serial is captured rather than a pointer because the window may be retired before the idle
  // callback runs.
  Glib::signal_idle().connect_once([modal] {
    if (OpenWindow* open = shell().windows().findSerial(modal)) {
      if (open->frame && open->frame->get_visible()) open->frame->activate();
    }
  });
}

}  // namespace vantelo::app
