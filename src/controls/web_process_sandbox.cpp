#include "controls/web_process_sandbox.h"

#include <glib.h>

#include <array>
#include <future>

namespace vantelo::controls {

namespace {

// The engine starts its sandboxed web processes through bwrap (and
// xdg-dbus-proxy) and, outside a few kinds of container, does not check
// whether bwrap works: where it cannot make namespaces (a container that
// forbids them, root without capabilities, user namespaces switched off)
// the first web process fails to start and the engine ends the program. So
// bwrap is run once beforehand, asked for every kind of namespace.
bool probe() {
  // With this set the engine never sandboxes, whatever it is asked.
  if (g_getenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS") != nullptr) return false;
  gchar* bwrap = g_find_program_in_path("bwrap");
  gchar* proxy = g_find_program_in_path("xdg-dbus-proxy");
  bool works = false;
  if (bwrap != nullptr && proxy != nullptr) {
    const std::array<const char*, 11> argv{bwrap,  "--ro-bind",     "/",    "/",    "--proc", "/proc", "--dev",
                                           "/dev", "--unshare-all", "true", nullptr};
    gint status = 0;
    works = g_spawn_sync(nullptr, const_cast<gchar**>(argv.data()), nullptr,
                         static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
                         nullptr, nullptr, nullptr, &status, nullptr) &&
            g_spawn_check_wait_status(status, nullptr);
  }
  if (!works) {
    g_printerr("vantelo: web pages run without a sandbox: %s\n", bwrap == nullptr ? "bwrap is missing"
                                                                 : proxy == nullptr
                                                                     ? "xdg-dbus-proxy is missing"
                                                                     : "bwrap cannot make its namespaces here");
  }
  g_free(bwrap);
  g_free(proxy);
  return works;
}

std::shared_future<bool>& probeResult() {
  static std::shared_future<bool> result = std::async(std::launch::async, probe).share();
  return result;
}

}  // namespace

void startWebProcessSandboxProbe() { probeResult(); }

bool webProcessSandboxWorks() { return probeResult().get(); }

}  // namespace vantelo::controls
