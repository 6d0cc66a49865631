/*
 * Feeds a widget's button, key and focus-out events into a HandOverRule, and stamps each hand-over
 * question and answer with GLib's monotonic clock. Signals holds the static callbacks, each
 * recovering the UserPresses from the pointer given at connection. The constructor keeps a
 * reference to the widget, and the destructor disconnects every handler carrying this pointer
 * before dropping it, so no callback reaches a destroyed object. Each handler returns FALSE, so
 * the widget still handles the event itself.
 */
#include "controls/user_presses.h"

#include <gtk/gtk.h>

#include <utility>

namespace vantelo::controls {

namespace {

// g_get_monotonic_time counts microseconds, and Time is made straight from that count.
HandOverRule::Time now() { return HandOverRule::Time(g_get_monotonic_time()); }

}  // namespace

struct UserPresses::Signals {
  static UserPresses* self(gpointer data) { return static_cast<UserPresses*>(data); }

  // A double click also reports its second press as a 2BUTTON_PRESS: the
  // same press, seen twice.
  static gboolean button(GtkWidget*, GdkEventButton* event, gpointer data) {
    if (event->type != GDK_BUTTON_PRESS) return FALSE;
    self(data)->rule_.pressed();
    if (self(data)->freshPress_) self(data)->freshPress_();
    return FALSE;
  }

  static gboolean keyDown(GtkWidget*, GdkEventKey* event, gpointer data) {
    // freshPress_ is called only when the rule counts this key-down as fresh, so a held key's
    // repeats are not reported.
    if (self(data)->rule_.keyDown(event->hardware_keycode) && self(data)->freshPress_) self(data)->freshPress_();
    return FALSE;
  }

  static gboolean keyUp(GtkWidget*, GdkEventKey* event, gpointer data) {
    self(data)->rule_.keyUp(event->hardware_keycode);
    return FALSE;
  }

  static gboolean focusOut(GtkWidget*, GdkEvent*, gpointer data) {
    self(data)->rule_.focusLost();
    return FALSE;
  }
};

UserPresses::UserPresses(GtkWidget* widget, std::function<void()> freshPress)
    : widget_(widget), freshPress_(std::move(freshPress)) {
  g_object_ref(widget_);
  g_signal_connect(widget_, "button-press-event", G_CALLBACK(Signals::button), this);
  g_signal_connect(widget_, "key-press-event", G_CALLBACK(Signals::keyDown), this);
  g_signal_connect(widget_, "key-release-event", G_CALLBACK(Signals::keyUp), this);
  g_signal_connect(widget_, "focus-out-event", G_CALLBACK(Signals::focusOut), this);
}

UserPresses::~UserPresses() {
  g_signal_handlers_disconnect_by_data(widget_, this);
  g_object_unref(widget_);
}

bool UserPresses::mayHandOver() { return rule_.mayHandOver(now()); }

void UserPresses::handedOver() { rule_.handedOver(now()); }

}  // namespace vantelo::controls
