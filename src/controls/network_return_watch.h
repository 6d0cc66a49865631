#pragma once
#include <functional>

typedef struct _GCancellable GCancellable;
typedef struct _GDBusConnection GDBusConnection;
typedef struct _GNetworkMonitor GNetworkMonitor;

namespace vantelo::controls {

// Calls back when a page that would not load is worth trying again at once:
// the desktop's network monitor reports the network back (or changed while
// it is up), or the machine has woken from sleep (logind on the system bus,
// where there is one; without a system bus only the network is watched).
class NetworkReturnWatch {
 public:
  explicit NetworkReturnWatch(std::function<void()> onReturn);
  ~NetworkReturnWatch();
  NetworkReturnWatch(const NetworkReturnWatch&) = delete;
  NetworkReturnWatch& operator=(const NetworkReturnWatch&) = delete;

 private:
  struct Signals;
  std::function<void()> onReturn_;
  GNetworkMonitor* monitor_ = nullptr;
  GCancellable* cancellable_ = nullptr;
  GDBusConnection* systemBus_ = nullptr;
  unsigned sleepSubscription_ = 0;
};

}  // namespace vantelo::controls
