#pragma once
#include <gtkmm/drawingarea.h>
#include <pangomm/layout.h>

#include <string>
#include <vector>

#include "controls/control.h"
#include "controls/control_event.h"
#include "controls/rich_text.h"
#include "controls/style_sheet.h"

namespace vantelo::controls {

struct RichTextSettings {
  std::string html;
  std::string styleSheet;
};

// Draws a short marked-up text with its style sheet: no border, the whole
// area in the window's button-face colour, the text from one pixel right of
// and below the corner at its natural size, cut off where it does not fit.
// Raises linkClicked with the link's text when a "msg:" link is clicked.
class RichTextView : public ControlWith<RichTextSettings> {
 public:
  enum class Event { kLinkClicked };
  RichTextView(const RichTextSettings& settings, EventSink<Event> sink);
  Gtk::Widget& widget() override { return area_; }

  const RichText& content() const { return content_; }
  // The laid-out text as drawn (for the link under a point, and for checks).
  Glib::RefPtr<Pango::Layout> layout();
  // The link at a point in the view's coordinates, or -1.
  int linkAt(double x, double y);

  static constexpr int kTextLeft = 1, kTextTop = 1;

 private:
  bool draw(const Cairo::RefPtr<Cairo::Context>& cr);
  bool press(GdkEventButton* event);
  bool motion(GdkEventMotion* event);
  bool leave(GdkEventCrossing* event);
  void setHovered(int link);
  Gdk::RGBA buttonFace();

  EventSink<Event> sink_;
  RichText content_;
  int hovered_ = -1;
  Glib::RefPtr<Pango::Layout> layout_;
  // Last, so it goes first: its last signals still find the members above.
  Gtk::DrawingArea area_;
};

// Pango attributes for the runs; the hovered link (if any) uses its hover look.
PangoAttrList* richTextAttributes(const RichText& content, int hoveredLink);

}  // namespace vantelo::controls
