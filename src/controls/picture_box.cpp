/*
 * Draws one JPEG, decoded once at construction, on a drawing area that never takes focus but still
 * receives button and motion events. Each draw paints the themed background, then the picture
 * stretched to the area, shrunk to fit and centred, or at its natural size.
 */
#include "controls/picture_box.h"

#include <algorithm>

#include "controls/jpeg_image.h"

namespace vantelo::controls {

PictureBox::PictureBox(const PictureBoxSettings& settings)
    : image_(decodeJpeg(settings.image, settings.imageSize)), display_(settings.display) {
  area_.get_style_context()->add_class("vantelo-picturebox");
  area_.set_can_focus(false);
  area_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  // Connecting with false runs this before the default handler, and returning true stops later
  // draw handlers.
  area_.signal_draw().connect(sigc::mem_fun(*this, &PictureBox::draw), false);
}

bool PictureBox::draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = area_.get_allocated_width();
  const double height = area_.get_allocated_height();
  area_.get_style_context()->render_background(cr, 0, 0, width, height);
  // With no decoded image, only the background is painted.
  if (!image_) return true;
  const double imageWidth = image_->get_width();
  const double imageHeight = image_->get_height();
  cr->save();
  switch (display_) {
    case PictureDisplay::kStretched:
      cr->scale(width / imageWidth, height / imageHeight);
      cr->set_source(image_, 0, 0);
      break;
    case PictureDisplay::kCentred: {
      // The 1.0 keeps small pictures at natural size: a 200×100 picture in a 100×100 area gets 0.5
      // and is drawn 100×50 at offset (0, 25).
      const double scale = std::min({1.0, width / imageWidth, height / imageHeight});
      cr->translate((width - imageWidth * scale) / 2, (height - imageHeight * scale) / 2);
      cr->scale(scale, scale);
      cr->set_source(image_, 0, 0);
      break;
    }
    case PictureDisplay::kNaturalSize: cr->set_source(image_, 0, 0); break;
  }
  // The rectangle is in image coordinates after the transform, so it covers exactly the placed
  // picture.
  cr->rectangle(0, 0, imageWidth, imageHeight);
  cr->fill();
  cr->restore();
  return true;
}

}  // namespace vantelo::controls
