#include "app/input_rules.h"

#include <glibmm/main.h>

#include "app/input_event.h"
#include "app/modal_windows.h"
#include "app/shell.h"
#include "platform/message_box.h"

namespace vantelo::app {

namespace {

// A message box holds the whole program: behind it no window takes a drag,
// a key or a raw input event (the box itself is no window of the registry,
// so its own input passes). A click brings the box back in front.
bool holdBehindMessageBox(InputEventAt& at) {
  if (!platform::messageBoxShowing() || !isInput(at.event->type)) return false;
  if (at.event->type == GDK_BUTTON_PRESS) {
    Glib::signal_idle().connect_once([] { platform::bringMessageBoxForward(); });
  }
  at.window.frame->endDrag();
  return true;
}

// A disabled window takes no input, and sends the user back to the modal
// window that disabled it.
bool holdDisabledWindow(InputEventAt& at) {
  if (at.window.enabled) return false;
  const GdkEvent& event = *at.event;
  if ((event.type == GDK_FOCUS_CHANGE && event.focus_change.in) || event.type == GDK_BUTTON_PRESS) {
    keepModalInFront(at.window);
  }
  return isInput(event.type);
}

// A window that moves freely follows a left press on its background or on
// a drag handle; the handle itself never sees the press.
bool startDragOnPress(InputEventAt& at) {
  const GdkEvent& event = *at.event;
  if (event.type != GDK_BUTTON_PRESS || event.button.button != 1 || !at.window.description->moveFreely) return false;
  WindowFrame& frame = *at.window.frame;
  const bool onBackground =
      at.widget == GTK_WIDGET(frame.background().gobj()) || at.widget == GTK_WIDGET(frame.clientArea().gobj());
  const bool onHandle = at.overControl() != nullptr && at.overControl()->isDragHandle();
  if (onBackground || onHandle) frame.startDrag(event.button.x_root, event.button.y_root);
  return onHandle;
}

bool followDrag(InputEventAt& at) {
  if (at.event->type == GDK_BUTTON_RELEASE && at.event->button.button == 1) at.window.frame->endDrag();
  return at.event->type == GDK_MOTION_NOTIFY && at.window.frame->followDrag(at.event->motion);
}

bool reportLeaveOutside(InputEventAt& at) {
  if (at.event->type == GDK_LEAVE_NOTIFY && at.overControl() != nullptr &&
      at.overControl()->wantsLeaveReportedOutside()) {
    at.event->crossing.x = -1;
    at.event->crossing.y = -1;
  }
  return false;
}

// In order: holds first, then the window's own moves and keys, then the
// control's handlers.
constexpr InputRule kInputRules[] = {holdBehindMessageBox, holdDisabledWindow,   startDragOnPress,   followDrag,
                                     walkTabStops,         escapeLeavesOrCloses, reportLeaveOutside, raiseRawInput};

void handleEvent(GdkEvent* event, gpointer) {
  GtkWidget* eventWidget = gtk_get_event_widget(event);
  if (eventWidget != nullptr) {
    GtkWidget* toplevel = gtk_widget_get_toplevel(eventWidget);
    // The rules may close the window; its widgets are retired, not freed.
    if (OpenWindow* window = shell().windows().findToplevel(toplevel)) {
      InputEventAt at{*window, event, eventWidget, window->controlIndexOf(eventWidget)};
      for (InputRule rule : kInputRules) {
        if (rule(at)) return;
      }
    }
  }
  gtk_main_do_event(event);
}

}  // namespace

void installInputRules() { gdk_event_handler_set(handleEvent, nullptr, nullptr); }

}  // namespace vantelo::app
