#include "app/client_area.h"

namespace vantelo::app {

namespace {
constexpr char kRectKey[] = "vantelo-rect";
}

ClientArea::ClientArea(int width, int height) : width_(width), height_(height) {
  set_size_request(width, height);
}

void ClientArea::place(Gtk::Widget& child, int left, int top, int width, int height) {
  child.set_size_request(width, height);
  if (child.get_parent() == this) {
    auto* stored = static_cast<GdkRectangle*>(g_object_get_data(G_OBJECT(child.gobj()), kRectKey));
    *stored = GdkRectangle{left, top, width, height};
    queue_resize();
    return;
  }
  auto* rect = new GdkRectangle{left, top, width, height};
  g_object_set_data_full(G_OBJECT(child.gobj()), kRectKey, rect, [](gpointer p) { delete static_cast<GdkRectangle*>(p); });
  put(child, left, top);
}

void ClientArea::resize(int width, int height) {
  width_ = width;
  height_ = height;
  set_size_request(width, height);
  queue_resize();
}

void ClientArea::get_preferred_width_vfunc(int& minimum, int& natural) const { minimum = natural = width_; }

void ClientArea::get_preferred_height_vfunc(int& minimum, int& natural) const { minimum = natural = height_; }

void ClientArea::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  for (Gtk::Widget* child : get_children()) {
    if (!child->get_visible()) continue;
    auto* rect = static_cast<GdkRectangle*>(g_object_get_data(G_OBJECT(child->gobj()), kRectKey));
    if (rect == nullptr) continue;
    // GTK insists on being asked for the preferred size before allocating;
    // the stored rectangle wins even where the content asks for more.
    int minimumWidth = 0, naturalWidth = 0, minimumHeight = 0, naturalHeight = 0;
    child->get_preferred_width(minimumWidth, naturalWidth);
    child->get_preferred_height(minimumHeight, naturalHeight);
    Gtk::Allocation placed(allocation.get_x() + rect->x, allocation.get_y() + rect->y, rect->width, rect->height);
    child->size_allocate(placed);
  }
}

}  // namespace vantelo::app
