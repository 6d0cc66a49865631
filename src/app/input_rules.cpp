#include "app/input_rules.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <gtk/gtk.h>

#include "app/open_window_state.h"
#include "app/shell.h"
#include "app/window_actions.h"
#include "controls/page_view.h"
#include "controls/picture_box.h"
#include "platform/message_box.h"

namespace vantelo::app {

namespace {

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
    case GDK_TOUCHPAD_PINCH:
      return true;
    default:
      return false;
  }
}

int keyState(guint state) {
  return ((state & GDK_CONTROL_MASK) ? 1 : 0) | ((state & GDK_SHIFT_MASK) ? 2 : 0) | ((state & GDK_MOD1_MASK) ? 4 : 0);
}

// Raw input over a control goes through dispatchEvent; false drops it.
bool rawInputAllowed(OpenWindow& window, int index, GdkEvent* event) {
  std::optional<controls::InputEvent> raised;
  double x = 0, y = 0;
  guint state = 0;
  switch (event->type) {
    case GDK_BUTTON_PRESS:
    case GDK_BUTTON_RELEASE: {
      const bool press = event->type == GDK_BUTTON_PRESS;
      using enum controls::InputEvent;
      if (event->button.button == 1) raised = press ? kLeftButtonDown : kLeftButtonUp;
      else if (event->button.button == 3) raised = press ? kRightButtonDown : kRightButtonUp;
      x = event->button.x, y = event->button.y, state = event->button.state;
      break;
    }
    case GDK_2BUTTON_PRESS:
      if (event->button.button != 1) return true;
      raised = controls::InputEvent::kLeftDoubleClick;
      x = event->button.x, y = event->button.y, state = event->button.state;
      break;
    case GDK_MOTION_NOTIFY:
      raised = controls::InputEvent::kMouseMove;
      x = event->motion.x, y = event->motion.y, state = event->motion.state;
      break;
    default:
      return true;
  }
  if (!raised) return true;
  const ControlEntry& entry = window.description->controls[static_cast<std::size_t>(index)];
  // Coordinates relative to the control, whichever of its windows got the event.
  int controlX = static_cast<int>(x), controlY = static_cast<int>(y);
  if (GtkWidget* eventWidget = gtk_get_event_widget(event)) {
    gtk_widget_translate_coordinates(eventWidget, window.controls[static_cast<std::size_t>(index)]->widget().gobj(),
                                     controlX, controlY, &controlX, &controlY);
  }
  return !dispatchEvent(*window.description, entry.name, *raised, {controlX, controlY, keyState(state)}).refused();
}

// Tab and Shift+Tab walk the Tab stops in list order.
void moveFocus(OpenWindow& window, bool backwards) {
  const auto& entries = window.description->controls;
  const int count = static_cast<int>(entries.size());
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window.frame->gobj()));
  int current = focus ? window.controlIndexOf(focus) : -1;
  for (int step = 1; step <= count; ++step) {
    int index = current < 0 ? (backwards ? count - step : step - 1)
                            : ((current + (backwards ? -step : step)) % count + count) % count;
    auto& control = window.controls[static_cast<std::size_t>(index)];
    if (!entries[static_cast<std::size_t>(index)].tabStop || !control || !control->canTakeFocus()) continue;
    if (!control->widget().get_visible() || !control->widget().is_sensitive()) continue;
    control->widget().grab_focus();
    return;
  }
}

// A disabled window stays behind the modal window that disabled it. The
// window manager raises and focuses a window when it is clicked, before the
// program sees the click; the modal window, which has no taskbar entry,
// would then be hidden behind a window that takes no input, and the program
// would look hung. So the modal window is brought forward again, from the
// loop rather than inside the window manager's focus change.
void keepModalInFront(const OpenWindow& disabled) {
  std::uint64_t modal = 0;
  for (OpenWindow* open : shell().windows().all()) {
    if (!open->modal || open->serial < modal) continue;
    for (const auto& [serial, wasEnabled] : open->disabledWindows) {
      if (serial == disabled.serial) modal = open->serial;
    }
  }
  if (modal == 0) return;
  Glib::signal_idle().connect_once([modal] {
    if (OpenWindow* open = shell().windows().findSerial(modal)) {
      if (open->frame && open->frame->get_visible()) open->frame->activate();
    }
  });
}

// Returns true when the event has been dealt with and must not be dispatched.
bool preTranslate(OpenWindow& window, GdkEvent* event) {
  // A message box holds the whole program: behind it no window takes a drag,
  // a key or a raw input event (the box itself is no window of the
  // registry, so its own input passes). A click brings the box back in front.
  if (platform::messageBoxShowing() && isInput(event->type)) {
    if (event->type == GDK_BUTTON_PRESS) {
      Glib::signal_idle().connect_once([] { platform::bringMessageBoxForward(); });
    }
    window.frame->endDrag();
    return true;
  }
  if (!window.enabled) {
    if ((event->type == GDK_FOCUS_CHANGE && event->focus_change.in) || event->type == GDK_BUTTON_PRESS) {
      keepModalInFront(window);
    }
    if (isInput(event->type)) return true;
  }
  GtkWidget* eventWidget = gtk_get_event_widget(event);
  const int index = eventWidget ? window.controlIndexOf(eventWidget) : -1;

  if (event->type == GDK_BUTTON_PRESS && event->button.button == 1 && window.description->moveFreely) {
    const bool onBackground = eventWidget == GTK_WIDGET(window.frame->background().gobj()) ||
                              eventWidget == GTK_WIDGET(window.frame->clientArea().gobj());
    const bool onPicture =
        index >= 0 && dynamic_cast<controls::PictureBox*>(window.controls[static_cast<std::size_t>(index)].get());
    if (onBackground || onPicture) {
      window.frame->startDrag(event->button.x_root, event->button.y_root);
      if (onPicture) return true;
    }
  }
  if (event->type == GDK_BUTTON_RELEASE && event->button.button == 1) window.frame->endDrag();
  if (event->type == GDK_MOTION_NOTIFY && window.frame->followDrag(event->motion)) return true;

  if (event->type == GDK_KEY_PRESS) {
    const guint modifiers = event->key.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_SHIFT_MASK);
    const guint key = event->key.keyval;
    // Tab and Shift+Tab with no other modifier; with Ctrl or Alt held the
    // key is the focused control's like any other (and the window's own
    // focus chain leaves it alone, see WindowFrame).
    const bool tab = key == GDK_KEY_Tab || key == GDK_KEY_ISO_Left_Tab;
    if (tab && (modifiers == 0 || modifiers == GDK_SHIFT_MASK)) {
      moveFocus(window, key == GDK_KEY_ISO_Left_Tab || modifiers == GDK_SHIFT_MASK);
      return true;
    }
    if (key == GDK_KEY_Escape && modifiers == 0) {
      GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window.frame->gobj()));
      const int focused = focus ? window.controlIndexOf(focus) : -1;
      if (focused >= 0) {
        auto& control = window.controls[static_cast<std::size_t>(focused)];
        if (control->claimsEscape()) return false;
      }
      // A page playing full screen leaves it first.
      for (auto& control : window.controls) {
        if (auto* page = dynamic_cast<controls::PageView*>(control.get()); page && page->isFullScreen()) {
          page->leaveFullScreen();
          return true;
        }
      }
      if (window.description->escCloses) {
        closeWindow(*window.description);
        return true;
      }
    }
  }

  // When the pointer moves from the page onto a pane above it, the engine
  // takes the leave event's position, inside the pane, for one last move of
  // the mouse over the page. Report it as having left the view entirely.
  if (event->type == GDK_LEAVE_NOTIFY && index >= 0 &&
      dynamic_cast<controls::PageView*>(window.controls[static_cast<std::size_t>(index)].get())) {
    event->crossing.x = -1;
    event->crossing.y = -1;
  }

  if (index >= 0 && !rawInputAllowed(window, index, event)) return true;
  return false;
}

void handleEvent(GdkEvent* event, gpointer) {
  GtkWidget* eventWidget = gtk_get_event_widget(event);
  if (eventWidget != nullptr) {
    GtkWidget* toplevel = gtk_widget_get_toplevel(eventWidget);
    if (OpenWindow* window = shell().windows().findToplevel(toplevel)) {
      // The rules may close the window; its widgets are retired, not freed.
      if (preTranslate(*window, event)) return;
    }
  }
  gtk_main_do_event(event);
}

}  // namespace

void installInputRules() { gdk_event_handler_set(handleEvent, nullptr, nullptr); }

}  // namespace vantelo::app
