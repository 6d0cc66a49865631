#pragma once
#include <gtkmm/drawingarea.h>

#include "controls/control.h"
#include "controls/control_event.h"

namespace vantelo::controls {

struct PictureBoxSettings {
  const unsigned char* image = nullptr;  // a stored JPEG
  std::size_t imageSize = 0;
  // 0: natural size at the top-left corner; 1: stretched; 2: centred, shrunk to fit.
  int displayMode = 0;
};

// Shows one stored picture. It has a window of its own so that it stacks
// above the page view, and it never greys out or takes the focus.
class PictureBox : public Control {
 public:
  explicit PictureBox(const PictureBoxSettings& settings);
  Gtk::Widget& widget() override { return area_; }

 private:
  bool draw(const Cairo::RefPtr<Cairo::Context>& cr);

  Gtk::DrawingArea area_;
  Cairo::RefPtr<Cairo::ImageSurface> image_;
  int displayMode_;
};

}  // namespace vantelo::controls
