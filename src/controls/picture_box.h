#pragma once
#include <gtkmm/drawingarea.h>

#include "controls/control.h"
#include "controls/control_event.h"

namespace vantelo::controls {

enum class PictureDisplay {
  kNaturalSize,  // at the top-left corner
  kStretched,
  kCentred,  // shrunk to fit, never grown
};

struct PictureBoxSettings {
  const unsigned char* image = nullptr;  // a stored JPEG
  std::size_t imageSize = 0;
  PictureDisplay display = PictureDisplay::kNaturalSize;
};

// Shows one stored picture. It has a window of its own so that it stacks
// above the page view, and it never greys out or takes the focus.
class PictureBox : public ControlWith<PictureBoxSettings> {
 public:
  explicit PictureBox(const PictureBoxSettings& settings);
  Gtk::Widget& widget() override { return area_; }
  bool isDragHandle() const override { return true; }

 private:
  bool draw(const Cairo::RefPtr<Cairo::Context>& cr);

  Gtk::DrawingArea area_;
  Cairo::RefPtr<Cairo::ImageSurface> image_;
  PictureDisplay display_;
};

}  // namespace vantelo::controls
