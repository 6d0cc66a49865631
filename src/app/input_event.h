#pragma once
#include <gtk/gtk.h>

#include "app/open_window_state.h"

namespace vantelo::app {

// An input event on its way to one of the shell's windows, before GTK
// dispatches it, with the control it is over.
struct InputEventAt {
  OpenWindow& window;
  GdkEvent* event;
  GtkWidget* widget;  // the widget GTK would hand it to
  int control;        // index of the control it is over, or -1

  controls::Control* overControl() const {
    return control < 0 ? nullptr : window.controls[static_cast<std::size_t>(control)].get();
  }
};

// A rule of the program's own for input. True when it has dealt with the
// event, which then goes no further: neither to later rules nor to GTK.
using InputRule = bool (*)(InputEventAt& at);

bool isInput(GdkEventType type);

// Tab and Shift+Tab walk the Tab stops in list order.
bool walkTabStops(InputEventAt& at);
// Esc leaves a page's full screen, else closes a window that Esc closes,
// unless the focused control keeps the key.
bool escapeLeavesOrCloses(InputEventAt& at);
// Raw input over a control goes to its handlers first; a refusal drops it.
bool raiseRawInput(InputEventAt& at);

}  // namespace vantelo::app
