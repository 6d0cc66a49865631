/*
 * Looks once for a /dev/dri entry whose name starts with renderD and keeps the answer for the
 * process.
 */
#include "platform/gpu_render_node.h"

#include <glib.h>

namespace vantelo::platform {

bool machineHasGpuRenderNode() {
  // Static, so later calls reuse it; a /dev/dri that cannot be opened means false.
  static const bool found = [] {
    GDir* devices = g_dir_open("/dev/dri", 0, nullptr);
    if (devices == nullptr) return false;
    bool any = false;
    while (const char* name = g_dir_read_name(devices)) {
      if (g_str_has_prefix(name, "renderD")) any = true;
    }
    g_dir_close(devices);
    return any;
  }();
  return found;
}

}  // namespace vantelo::platform
