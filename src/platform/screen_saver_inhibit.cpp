#include "platform/screen_saver_inhibit.h"

#include <X11/extensions/scrnsaver.h>
#include <gdk/gdkx.h>
#include <gio/gio.h>

namespace vantelo::platform {

namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
constexpr int kCallTimeoutMs = 2000;

Display* xDisplay() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return nullptr;
  return gdk_x11_display_get_xdisplay(display);
}

bool xScreenSaverSuspend(bool on) {
  Display* display = xDisplay();
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (display == nullptr || !XScreenSaverQueryExtension(display, &event, &error) ||
      !XScreenSaverQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 1)) {
    return false;
  }
  XScreenSaverSuspend(display, on ? True : False);
  XFlush(display);
  return true;
}

// The desktop's session bus, or null. Never GLib's fallback of launching a
// bus of its own for the X display: a bus made that way has no screen saver
// on it, and it would outlive the program.
GDBusConnection* sessionBus() {
  std::string address;
  if (const char* given = g_getenv("DBUS_SESSION_BUS_ADDRESS"); given != nullptr && *given != '\0') {
    address = given;
  } else {
    gchar* path = g_build_filename(g_get_user_runtime_dir(), "bus", nullptr);
    const bool exists = g_file_test(path, G_FILE_TEST_EXISTS);
    if (exists) {
      gchar* escaped = g_dbus_address_escape_value(path);
      address = std::string("unix:path=") + escaped;
      g_free(escaped);
    }
    g_free(path);
    if (!exists) return nullptr;
  }
  return g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
}

}  // namespace

struct ScreenSaverInhibit::State {
  std::string reason;
  bool wanted = false;   // what the owner last asked for
  bool pending = false;  // an Inhibit call awaits its answer
  guint32 cookie = 0;    // the service's hold, when busHeld
  bool busHeld = false;
  bool xSuspended = false;
  bool busLooked = false;
  GDBusConnection* bus = nullptr;  // referenced; null without a session bus

  ~State() {
    if (bus != nullptr) g_object_unref(bus);
  }
  void apply(const std::shared_ptr<State>& self);
  void releaseBus(bool wait);
};

namespace {

struct InhibitCall {
  std::shared_ptr<ScreenSaverInhibit::State> state;
};

void inhibitAnswered(GObject* source, GAsyncResult* result, gpointer data) {
  auto* call = static_cast<InhibitCall*>(data);
  auto state = call->state;
  delete call;
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  state->pending = false;
  if (reply != nullptr) {
    g_variant_get(reply, "(u)", &state->cookie);
    g_variant_unref(reply);
    state->busHeld = true;
  } else {
    g_error_free(error);
    // No desktop service: the X server's own screen saver is all there is.
    if (state->wanted && !state->xSuspended) state->xSuspended = xScreenSaverSuspend(true);
  }
  state->apply(state);
}

}  // namespace

void ScreenSaverInhibit::State::releaseBus(bool wait) {
  if (!busHeld) return;
  busHeld = false;
  GVariant* args = g_variant_new("(u)", cookie);
  if (wait) {
    // The program may be ending: the release must leave before it does.
    GVariant* reply = g_dbus_connection_call_sync(bus, kService, kPath, kService, "UnInhibit", args, nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr);
    if (reply != nullptr) g_variant_unref(reply);
  } else {
    g_dbus_connection_call(bus, kService, kPath, kService, "UnInhibit", args, nullptr, G_DBUS_CALL_FLAGS_NONE,
                           kCallTimeoutMs, nullptr, nullptr, nullptr);
  }
}

void ScreenSaverInhibit::State::apply(const std::shared_ptr<State>& self) {
  if (pending) return;  // decided again once the service answers
  if (!wanted) {
    releaseBus(false);
    if (xSuspended) xScreenSaverSuspend(false);
    xSuspended = false;
    return;
  }
  if (busHeld || xSuspended) return;
  if (!busLooked) {  // only once something plays, so a page alone never starts a bus
    busLooked = true;
    bus = sessionBus();
  }
  if (bus == nullptr) {
    xSuspended = xScreenSaverSuspend(true);
    return;
  }
  pending = true;
  g_dbus_connection_call(bus, kService, kPath, kService, "Inhibit",
                         g_variant_new("(ss)", g_get_prgname() ? g_get_prgname() : "vantelo", reason.c_str()),
                         G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr,
                         inhibitAnswered, new InhibitCall{self});
}

ScreenSaverInhibit::ScreenSaverInhibit(std::string reason) : state_(std::make_shared<State>()) {
  state_->reason = std::move(reason);
}

ScreenSaverInhibit::~ScreenSaverInhibit() {
  // A pending Inhibit still holds the state; its answer finds nothing wanted
  // and releases what it got.
  state_->wanted = false;
  if (!state_->pending) {
    state_->releaseBus(true);
    if (state_->xSuspended) xScreenSaverSuspend(false);
    state_->xSuspended = false;
  }
}

void ScreenSaverInhibit::hold(bool on) {
  if (state_->wanted == on) return;
  state_->wanted = on;
  state_->apply(state_);
}

bool ScreenSaverInhibit::held() const { return state_->busHeld || state_->xSuspended; }

}  // namespace vantelo::platform
