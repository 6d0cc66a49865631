#pragma once
#include <gtkmm/fixed.h>

namespace vantelo::controls {

// Puts each child at exactly the rectangle it was placed at, in the
// layout's own coordinates, and never grows to fit them. The layout has a
// window of its own, so children that reach beyond it are cut off there,
// both in what they draw and in where they take the mouse.
class ExactLayout : public Gtk::Fixed {
 public:
  ExactLayout();
  void place(Gtk::Widget& child, int left, int top, int width, int height);

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
};

}  // namespace vantelo::controls
