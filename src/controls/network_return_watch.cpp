#include "controls/network_return_watch.h"

#include <gio/gio.h>

namespace vantelo::controls {

struct NetworkReturnWatch::Signals {
  static NetworkReturnWatch* self(gpointer data) { return static_cast<NetworkReturnWatch*>(data); }

  // Both report what the monitor's property says: the signal's own flag
  // may come from another source than the property (NetworkManager's
  // monitor takes the property from NetworkManager, the signal from the
  // kernel's routes).
  static void networkChanged(GNetworkMonitor*, gboolean, gpointer data) { report(self(data)); }
  static void availability(GObject*, GParamSpec*, gpointer data) { report(self(data)); }
  static void report(NetworkReturnWatch* watch) { watch->onNetwork_(watch->networkAvailable()); }

  // logind says PrepareForSleep(true) before the machine sleeps and
  // PrepareForSleep(false) once it has woken.
  static void sleep(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                    gpointer data) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
    gboolean going = TRUE;
    g_variant_get(parameters, "(b)", &going);
    if (!going) self(data)->onWake_();
  }

  static void gotSystemBus(GObject*, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_finish(result, &error);
    if (bus == nullptr) {  // no system bus, or the watch is gone (cancelled)
      g_error_free(error);
      return;
    }
    NetworkReturnWatch* watch = self(data);
    watch->systemBus_ = bus;
    watch->sleepSubscription_ = g_dbus_connection_signal_subscribe(
        bus, "org.freedesktop.login1", "org.freedesktop.login1.Manager", "PrepareForSleep", "/org/freedesktop/login1",
        nullptr, G_DBUS_SIGNAL_FLAGS_NONE, sleep, watch, nullptr);
  }
};

NetworkReturnWatch::NetworkReturnWatch(std::function<void(bool)> onNetwork, std::function<void()> onWake)
    : onNetwork_(std::move(onNetwork)), onWake_(std::move(onWake)), cancellable_(g_cancellable_new()) {
  monitor_ = G_NETWORK_MONITOR(g_object_ref(g_network_monitor_get_default()));
  g_signal_connect(monitor_, "network-changed", G_CALLBACK(Signals::networkChanged), this);
  g_signal_connect(monitor_, "notify::network-available", G_CALLBACK(Signals::availability), this);
  g_bus_get(G_BUS_TYPE_SYSTEM, cancellable_, Signals::gotSystemBus, this);
}

NetworkReturnWatch::~NetworkReturnWatch() {
  g_cancellable_cancel(cancellable_);
  g_object_unref(cancellable_);
  g_signal_handlers_disconnect_by_data(monitor_, this);
  g_object_unref(monitor_);
  if (systemBus_ != nullptr) {
    g_dbus_connection_signal_unsubscribe(systemBus_, sleepSubscription_);
    g_object_unref(systemBus_);
  }
}

bool NetworkReturnWatch::networkAvailable() const { return g_network_monitor_get_network_available(monitor_); }

}  // namespace vantelo::controls
