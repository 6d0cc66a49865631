#pragma once
#include <gtkmm/widget.h>

namespace vantelo::controls {

// What the shell needs from every control it places.
class Control {
 public:
  virtual ~Control() = default;
  virtual Gtk::Widget& widget() = 0;
  // The widget whose GdkWindow must be restacked (may differ from widget()).
  virtual Gtk::Widget& stackingWidget() { return widget(); }
  virtual bool canTakeFocus() const { return false; }
  // Keys the control keeps for itself before the window's key rules run.
  virtual bool claimsEscape() const { return false; }
};

}  // namespace vantelo::controls
