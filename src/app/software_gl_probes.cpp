#include "app/software_gl_probes.h"

#include <glib.h>

#include "platform/gpu_render_node.h"
#include "platform/own_environment.h"

namespace vantelo::app {

namespace {
constexpr char kToolkitGl[] = "GDK_GL";
constexpr char kEngineDmaBuf[] = "WEBKIT_DISABLE_DMABUF_RENDERER";
}  // namespace

bool skipSoftwareGlProbes() {
  if (platform::machineHasGpuRenderNode()) return false;
  // The engine reads this whenever it sets up a view, so it stays set (for
  // this process: programs started for the user do not get it).
  if (g_getenv(kEngineDmaBuf) == nullptr) platform::setOwnVariable(kEngineDmaBuf, "1");
  if (g_getenv(kToolkitGl) != nullptr) return false;
  platform::setOwnVariable(kToolkitGl, "disable");
  return true;
}

void restoreToolkitGlSetting(bool settingOurs) {
  if (settingOurs) platform::restoreStartValue(kToolkitGl);
}

}  // namespace vantelo::app
