#pragma once
#include <functional>

typedef struct _GCancellable GCancellable;
typedef struct _GDBusConnection GDBusConnection;
typedef struct _GNetworkMonitor GNetworkMonitor;

namespace vantelo::controls {

// Tells what may make a page that would not load worth trying again at
// once: each report of the desktop's network monitor, with whether the
// network is up (the monitor reports changes while it stays up too: a route
// of a VPN or a container that comes or goes), and the machine waking from
// sleep (logind on the system bus, where there is one; without a system bus
// only the network is watched). RetryPacing decides what they are worth.
class NetworkReturnWatch {
 public:
  NetworkReturnWatch(std::function<void(bool available)> onNetwork, std::function<void()> onWake);
  ~NetworkReturnWatch();
  NetworkReturnWatch(const NetworkReturnWatch&) = delete;
  NetworkReturnWatch& operator=(const NetworkReturnWatch&) = delete;

  bool networkAvailable() const;

 private:
  struct Signals;
  std::function<void(bool)> onNetwork_;
  std::function<void()> onWake_;
  GNetworkMonitor* monitor_ = nullptr;
  GCancellable* cancellable_ = nullptr;
  GDBusConnection* systemBus_ = nullptr;
  unsigned sleepSubscription_ = 0;
};

}  // namespace vantelo::controls
