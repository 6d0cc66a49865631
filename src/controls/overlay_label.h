#pragma once
#include <gtkmm/eventbox.h>
#include <string>

#include "controls/control.h"

namespace vantelo::controls {

struct OverlayLabelSettings {};

// An invisible pane that takes every mouse event inside its rectangle, so
// the page beneath cannot be clicked, hovered or given a hand cursor there.
// It paints nothing: the page shows through, since its window is input-only.
class OverlayLabel : public ControlWith<OverlayLabelSettings> {
 public:
  explicit OverlayLabel(const OverlayLabelSettings& settings);
  Gtk::Widget& widget() override { return box_; }

 private:
  Gtk::EventBox box_;
};

}  // namespace vantelo::controls
