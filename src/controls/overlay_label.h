#pragma once
#include <gtkmm/eventbox.h>
#include <string>

#include "controls/control.h"

namespace vantelo::controls {

struct OverlayLabelSettings {
  std::string text;
};

// An invisible pane that takes every mouse event inside its rectangle, so
// the page beneath cannot be clicked, hovered or given a hand cursor there.
// It paints nothing: the page shows through. Its window is input-only, which
// is what keeps the page visible, so text other than blanks is not drawn.
class OverlayLabel : public Control {
 public:
  explicit OverlayLabel(const OverlayLabelSettings& settings);
  Gtk::Widget& widget() override { return box_; }

 private:
  Gtk::EventBox box_;
};

}  // namespace vantelo::controls
