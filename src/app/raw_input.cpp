/*
 * Turns GDK pointer events into the controls' raw input events and dispatches them to the handlers
 * of the control under the pointer. It also provides isInput, which the other rules use to tell
 * user input from other events. Only left and right presses and releases, left double clicks and
 * motion map to raw input; anything else goes on unchanged.
 */
#include <optional>

#include "app/input_event.h"
#include "app/window_actions.h"

namespace vantelo::app {

namespace {

// Packs the modifiers into bits, with Ctrl as 1, Shift as 2 and Alt as 4; for example, Ctrl+Alt
// gives 5.
int keyState(guint state) {
  return ((state & GDK_CONTROL_MASK) ? 1 : 0) | ((state & GDK_SHIFT_MASK) ? 2 : 0) | ((state & GDK_MOD1_MASK) ? 4 : 0);
}

// The raw input event a GDK event stands for, if any, with its position and
// modifier state.
struct RawInput {
  controls::InputEvent event;
  double x, y;
  guint state;
};

std::optional<RawInput> rawInputOf(const GdkEvent& event) {
  using enum controls::InputEvent;
  switch (event.type) {
    case GDK_BUTTON_PRESS:
    case GDK_BUTTON_RELEASE: {
      const bool press = event.type == GDK_BUTTON_PRESS;
      if (event.button.button == 1)
        return RawInput{press ? kLeftButtonDown : kLeftButtonUp, event.button.x, event.button.y, event.button.state};
      if (event.button.button == 3)
        return RawInput{press ? kRightButtonDown : kRightButtonUp, event.button.x, event.button.y, event.button.state};
      // Middle and other buttons raise nothing.
      return std::nullopt;
    }
    case GDK_2BUTTON_PRESS:
      // A double click raises an event only for the left button.
      if (event.button.button != 1) return std::nullopt;
      return RawInput{kLeftDoubleClick, event.button.x, event.button.y, event.button.state};
    case GDK_MOTION_NOTIFY: return RawInput{kMouseMove, event.motion.x, event.motion.y, event.motion.state};
    default: return std::nullopt;
  }
}

}  // namespace

// Focus changes are not input, so holdDisabledWindow can still react to a focus-in while letting
// it pass.
bool isInput(GdkEventType type) {
  switch (type) {
    case GDK_MOTION_NOTIFY:
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
    case GDK_ENTER_NOTIFY:
    case GDK_LEAVE_NOTIFY:
    case GDK_SCROLL:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL:
    case GDK_TOUCHPAD_SWIPE:
    case GDK_TOUCHPAD_PINCH: return true;
    default: return false;
  }
}

bool raiseRawInput(InputEventAt& at) {
  // Events over no control, such as the background, go on to GTK.
  if (at.control < 0) return false;
  const std::optional<RawInput> raw = rawInputOf(*at.event);
  if (!raw) return false;
  // Coordinates relative to the control, whichever of its windows got the event.
  int x = static_cast<int>(raw->x), y = static_cast<int>(raw->y);
  if (at.widget != nullptr)
    gtk_widget_translate_coordinates(at.widget, at.overControl()->widget().gobj(), x, y, &x, &y);
  const ControlEntry& entry = at.window.description->controls[static_cast<std::size_t>(at.control)];
  // A refused dispatch returns true, which drops the event; an accepted one lets it go on to GTK.
  return dispatchEvent(*at.window.description, entry.name, raw->event, {x, y, keyState(raw->state)}).refused();
}

}  // namespace vantelo::app
