#pragma once

namespace vantelo::platform {

// True when the machine has a GPU render node (/dev/dri/renderD*). Without
// one every GL context is Mesa's software rasteriser.
bool machineHasGpuRenderNode();

}  // namespace vantelo::platform
