/*
 * Implements the window lookups. OpenWindow maps a GTK widget to the index of its control, and
 * WindowRegistry keeps open windows by serial plus a list of retired ones. Retiring hides a window
 * and discards its controls but keeps its objects until releaseRetired, which the message loop
 * calls only when no handler is on the stack.
 */
#include "app/open_window_state.h"

namespace vantelo::app {

int OpenWindow::controlIndexOf(const GtkWidget* widget) const {
  // Walks up from the widget through its parents, so an inner widget maps to the control that
  // holds it. The first ancestor that is a control's widget wins, so a control placed in a
  // container control maps to itself, not to the container. The result is -1 for the frame or
  // background.
  for (const GtkWidget* at = widget; at != nullptr; at = gtk_widget_get_parent(const_cast<GtkWidget*>(at))) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
      // Slots can be empty while buildControls is still filling them from the end.
      if (controls[i] && controls[i]->widget().gobj() == at) return static_cast<int>(i);
    }
  }
  return -1;
}

// A linear search; descriptions are matched by address, not by content.
OpenWindow* WindowRegistry::find(const WindowDescription& description) {
  for (auto& [serial, window] : open_) {
    if (window->description == &description) return window.get();
  }
  return nullptr;
}

OpenWindow* WindowRegistry::findSerial(std::uint64_t serial) {
  auto it = open_.find(serial);
  return it == open_.end() ? nullptr : it->second.get();
}

OpenWindow* WindowRegistry::findToplevel(const GtkWidget* toplevel) {
  for (auto& [serial, window] : open_) {
    if (window->frame && GTK_WIDGET(window->frame->gobj()) == toplevel) return window.get();
  }
  return nullptr;
}

OpenWindow& WindowRegistry::add(std::unique_ptr<OpenWindow> window) {
  OpenWindow& added = *window;
  // Assignment would replace a window with the same serial; nextSerial hands out distinct serials.
  open_[window->serial] = std::move(window);
  return added;
}

void WindowRegistry::retire(OpenWindow& window) {
  auto it = open_.find(window.serial);
  // Retiring a window that is not open, or retiring it twice, does nothing.
  if (it == open_.end()) return;
  // Gone for the user now, though freed only once no handler runs: what
  // its controls do unseen (a page's scripts and sound) stops here.
  for (auto& control : it->second->controls) {
    if (control) control->discard();
  }
  if (it->second->frame) it->second->frame->hide();
  retired_.push_back(std::move(it->second));
  open_.erase(it);
}

void WindowRegistry::releaseRetired() {
  if (retired_.empty()) return;
  // Moving out first means windows retired while these are freed land in the emptied retired_ and
  // wait for the next call.
  auto retired = std::move(retired_);
  retired_.clear();
  for (auto& window : retired) {
    // Controls go before the frame that holds them.
    window->controls.clear();
    window->frame.reset();
  }
}

std::vector<OpenWindow*> WindowRegistry::all() {
  std::vector<OpenWindow*> windows;
  for (auto& [serial, window] : open_) windows.push_back(window.get());
  return windows;
}

}  // namespace vantelo::app
