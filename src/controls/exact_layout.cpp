#include "controls/exact_layout.h"

#include <algorithm>

namespace vantelo::controls {

namespace {
constexpr char kRectKey[] = "vantelo-exact-rect";
}

ExactLayout::ExactLayout(bool ownWindow) { set_has_window(ownWindow); }

void ExactLayout::place(Gtk::Widget& child, int left, int top, int width, int height) {
  auto* rect = new GdkRectangle{left, top, std::max(width, 0), std::max(height, 0)};
  g_object_set_data_full(G_OBJECT(child.gobj()), kRectKey, rect,
                         [](gpointer p) { delete static_cast<GdkRectangle*>(p); });
  if (child.get_parent() == this) {
    move(child, left, top);
    queue_resize();
  } else {
    put(child, left, top);
  }
}

// The size comes from whoever places the layout, not from its children.
void ExactLayout::get_preferred_width_vfunc(int& minimum, int& natural) const { minimum = natural = 0; }

void ExactLayout::get_preferred_height_vfunc(int& minimum, int& natural) const { minimum = natural = 0; }

void ExactLayout::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  // Children sit in the layout's own window, where its origin is 0, 0, or
  // else in the window it shares with its parent.
  int originX = allocation.get_x(), originY = allocation.get_y();
  if (get_has_window()) {
    originX = originY = 0;
    if (get_realized()) {
      get_window()->move_resize(allocation.get_x(), allocation.get_y(), allocation.get_width(),
                                allocation.get_height());
    }
  }
  for (Gtk::Widget* child : get_children()) {
    if (!child->get_visible()) continue;
    auto* rect = static_cast<GdkRectangle*>(g_object_get_data(G_OBJECT(child->gobj()), kRectKey));
    if (rect == nullptr) continue;
    // GTK wants the preferred size asked before allocating; the stored
    // rectangle wins even where the content asks for more.
    int minimumWidth = 0, naturalWidth = 0, minimumHeight = 0, naturalHeight = 0;
    child->get_preferred_width(minimumWidth, naturalWidth);
    child->get_preferred_height(minimumHeight, naturalHeight);
    Gtk::Allocation placed(originX + rect->x, originY + rect->y, rect->width, rect->height);
    child->size_allocate(placed);
  }
}

}  // namespace vantelo::controls
