#include "controls/overlay_label.h"

namespace vantelo::controls {

OverlayLabel::OverlayLabel(const OverlayLabelSettings&) {
  // Its input-only window has no cursor of its own, so the arrow of the
  // client area shows over it, never the page's hand.
  box_.set_visible_window(false);
  box_.set_above_child(true);
  box_.set_can_focus(false);
  box_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK | Gdk::SCROLL_MASK |
                  Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
  box_.get_style_context()->add_class("vantelo-overlay");
  // Swallow everything so that nothing propagates to containers beneath.
  box_.signal_button_press_event().connect([](GdkEventButton*) { return true; });
  box_.signal_button_release_event().connect([](GdkEventButton*) { return true; });
  box_.signal_motion_notify_event().connect([](GdkEventMotion*) { return true; });
  box_.signal_scroll_event().connect([](GdkEventScroll*) { return true; });
}

}  // namespace vantelo::controls
