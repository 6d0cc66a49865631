#include "app/software_gl_probes.h"

#include <glib.h>

#include "platform/gpu_render_node.h"

namespace vantelo::app {

namespace {
constexpr char kToolkitGl[] = "GDK_GL";
constexpr char kEngineDmaBuf[] = "WEBKIT_DISABLE_DMABUF_RENDERER";
}  // namespace

bool skipSoftwareGlProbes() {
  if (platform::machineHasGpuRenderNode()) return false;
  // The engine reads this whenever it sets up a view, so it stays set.
  g_setenv(kEngineDmaBuf, "1", FALSE);
  if (g_getenv(kToolkitGl) != nullptr) return false;
  g_setenv(kToolkitGl, "disable", TRUE);
  return true;
}

void restoreToolkitGlSetting(bool settingOurs) {
  if (settingOurs) g_unsetenv(kToolkitGl);
}

}  // namespace vantelo::app
