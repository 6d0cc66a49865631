#include "app/window_stacking.h"

#include <algorithm>

namespace vantelo::app {

namespace {

// The GdkWindows a widget owns: its own, or for an input-only pane, which
// keeps its window private, the one it owns among its parent's.
std::vector<GdkWindow*> ownWindows(Gtk::Widget& widget) {
  std::vector<GdkWindow*> windows;
  if (!widget.get_realized()) return windows;
  if (widget.get_has_window()) {
    windows.push_back(gtk_widget_get_window(widget.gobj()));
    return windows;
  }
  GdkWindow* parent = gtk_widget_get_window(widget.gobj());
  for (GList* child = gdk_window_peek_children(parent); child != nullptr; child = child->next) {
    gpointer owner = nullptr;
    gdk_window_get_user_data(GDK_WINDOW(child->data), &owner);
    if (owner == widget.gobj()) windows.push_back(GDK_WINDOW(child->data));
  }
  return windows;
}

void fillWhiteUntilPainted(GdkWindow* own) {
  const GdkRGBA white{1, 1, 1, 1};
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gdk_window_set_background_rgba(own, &white);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

}  // namespace

// A native window can only be covered, for drawing and for the mouse, by
// native siblings above it; so where one control needs one, every control
// window of its own becomes a real X window. Elsewhere they would only cost.
void restack(OpenWindow& window) {
  const bool native = std::ranges::any_of(window.controls, [](const auto& c) { return c && c->needsNativeWindows(); });
  for (auto it = window.controls.rbegin(); it != window.controls.rend(); ++it) {
    if (!*it) continue;
    for (GdkWindow* own : ownWindows((*it)->stackingWidget())) {
      if (native) gdk_window_ensure_native(own);
      if ((*it)->paintsLate()) fillWhiteUntilPainted(own);
      gdk_window_raise(own);
    }
  }
}

}  // namespace vantelo::app
