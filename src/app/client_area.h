#pragma once
#include <gtkmm/fixed.h>

namespace vantelo::app {

// A fixed-size layout that puts every child at exactly its stored rectangle,
// negative positions and overhangs included, and never grows to fit them:
// controls may reach beyond the client area and are clipped by it.
class ClientArea : public Gtk::Fixed {
 public:
  ClientArea(int width, int height);
  void place(Gtk::Widget& child, int left, int top, int width, int height);
  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  int width_, height_;
};

}  // namespace vantelo::app
