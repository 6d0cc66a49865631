/*
 * Stores its own width and height and reports them as both minimum and natural size, so the layout
 * always asks for exactly what was set, whatever its children need. resize updates the stored size
 * and queues a new size negotiation.
 */
#include "app/client_area.h"

namespace vantelo::app {

ClientArea::ClientArea(int width, int height) : controls::ExactLayout(false), width_(width), height_(height) {
  set_size_request(width, height);
}

void ClientArea::place(Gtk::Widget& child, int left, int top, int width, int height) {
  // Requesting the rectangle's own size makes the child get exactly that allocation.
  child.set_size_request(width, height);
  controls::ExactLayout::place(child, left, top, width, height);
}

void ClientArea::resize(int width, int height) {
  width_ = width;
  height_ = height;
  set_size_request(width, height);
  queue_resize();
}

void ClientArea::get_preferred_width_vfunc(int& minimum, int& natural) const { minimum = natural = width_; }

void ClientArea::get_preferred_height_vfunc(int& minimum, int& natural) const { minimum = natural = height_; }

}  // namespace vantelo::app
