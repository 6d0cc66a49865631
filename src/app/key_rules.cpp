/*
 * Implements the two keyboard rules. Tab and Shift+Tab move focus among controls whose entries are
 * Tab stops, and Esc first takes a full-screen control out of full screen, then closes a window
 * whose description sets escCloses. Both look only at key presses and return true when they use
 * the key, so neither later rules nor GTK see it. The focused widget comes from the window frame
 * and is mapped to a control index with controlIndexOf.
 */
#include <gdk/gdkkeysyms.h>

#include "app/input_event.h"
#include "app/window_actions.h"

namespace vantelo::app {

namespace {

// Only Ctrl, Alt, Super and Shift count, so lock keys such as Caps Lock never stop Tab or Esc from
// matching.
guint modifiersOf(const GdkEventKey& key) {
  return key.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_SHIFT_MASK);
}

void moveFocus(OpenWindow& window, bool backwards) {
  const auto& entries = window.description->controls;
  const int count = static_cast<int>(entries.size());
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window.frame->gobj()));
  int current = focus ? window.controlIndexOf(focus) : -1;
  for (int step = 1; step <= count; ++step) {
    // With no focused control, forward starts at index 0 and backward at count - 1. Otherwise the
    // double modulo keeps backward steps in range: with count 4 and current 0, backward step 1
    // gives ((0 - 1) % 4 + 4) % 4 = 3. The last step lands on the focused control itself.
    int index = current < 0 ? (backwards ? count - step : step - 1)
                            : ((current + (backwards ? -step : step)) % count + count) % count;
    auto& control = window.controls[static_cast<std::size_t>(index)];
    // An entry is skipped when it is no Tab stop, its slot is empty, or it cannot take focus; if
    // every entry is skipped, focus stays where it was.
    if (!entries[static_cast<std::size_t>(index)].tabStop || !control || !control->canTakeFocus()) continue;
    if (!control->widget().get_visible() || !control->widget().is_sensitive()) continue;
    control->widget().grab_focus();
    return;
  }
}

}  // namespace

// Tab and Shift+Tab with no other modifier; with Ctrl or Alt held the key is
// the focused control's like any other (and the window's own focus chain
// leaves it alone, see WindowFrame).
bool walkTabStops(InputEventAt& at) {
  if (at.event->type != GDK_KEY_PRESS) return false;
  const guint modifiers = modifiersOf(at.event->key);
  const guint key = at.event->key.keyval;
  const bool tab = key == GDK_KEY_Tab || key == GDK_KEY_ISO_Left_Tab;
  if (!tab || (modifiers != 0 && modifiers != GDK_SHIFT_MASK)) return false;
  // GDK reports Shift+Tab as ISO_Left_Tab, so either sign means backwards.
  moveFocus(at.window, key == GDK_KEY_ISO_Left_Tab || modifiers == GDK_SHIFT_MASK);
  return true;
}

bool escapeLeavesOrCloses(InputEventAt& at) {
  if (at.event->type != GDK_KEY_PRESS || at.event->key.keyval != GDK_KEY_Escape || modifiersOf(at.event->key) != 0) {
    return false;
  }
  OpenWindow& window = at.window;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window.frame->gobj()));
  const int focused = focus ? window.controlIndexOf(focus) : -1;
  // Returning false passes Esc on to the later rules and to GTK, which gives it to the control
  // that claims it.
  if (focused >= 0 && window.controls[static_cast<std::size_t>(focused)]->claimsEscape()) return false;
  // A control playing full screen leaves it first.
  for (auto& control : window.controls) {
    if (control->isFullScreen()) {
      control->leaveFullScreen();
      return true;
    }
  }
  // Without escCloses the key goes on to the later rules and GTK.
  if (!window.description->escCloses) return false;
  closeWindow(*window.description);
  return true;
}

}  // namespace vantelo::app
