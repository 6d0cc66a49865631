#pragma once
#include "controls/exact_layout.h"

namespace vantelo::app {

// A fixed-size layout that puts every child at exactly its stored rectangle,
// negative positions and overhangs included, and never grows to fit them:
// controls may reach beyond the client area and are clipped by the window
// background that holds it.
class ClientArea : public controls::ExactLayout {
 public:
  ClientArea(int width, int height);
  void place(Gtk::Widget& child, int left, int top, int width, int height);
  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;

 private:
  int width_, height_;
};

}  // namespace vantelo::app
