#include "app/software_gl_probes.h"

#include <glib.h>

#include "platform/gpu_render_node.h"

namespace vantelo::app {

namespace {
constexpr char kToolkitGl[] = "GDK_GL";
constexpr char kEngineDmaBuf[] = "WEBKIT_DISABLE_DMABUF_RENDERER";
bool toolkitSettingOurs = false;
}  // namespace

void skipSoftwareGlProbes() {
  if (platform::machineHasGpuRenderNode()) return;
  if (g_getenv(kToolkitGl) == nullptr) {
    g_setenv(kToolkitGl, "disable", TRUE);
    toolkitSettingOurs = true;
  }
  // The engine reads this whenever it sets up a view, so it stays set.
  g_setenv(kEngineDmaBuf, "1", FALSE);
}

void restoreToolkitGlSetting() {
  if (toolkitSettingOurs) g_unsetenv(kToolkitGl);
  toolkitSettingOurs = false;
}

}  // namespace vantelo::app
