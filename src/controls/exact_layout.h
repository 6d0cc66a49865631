#pragma once
#include <gtkmm/fixed.h>

namespace vantelo::controls {

// Puts each child at exactly the rectangle it was placed at, in the
// layout's own coordinates, and never grows to fit them. With a window of
// its own, children that reach beyond it are cut off there, both in what
// they draw and in where they take the mouse; without one, whatever holds
// the layout clips them.
class ExactLayout : public Gtk::Fixed {
 public:
  explicit ExactLayout(bool ownWindow = true);
  void place(Gtk::Widget& child, int left, int top, int width, int height);

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
};

}  // namespace vantelo::controls
