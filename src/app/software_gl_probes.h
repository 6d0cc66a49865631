#pragma once

namespace vantelo::app {

// On a machine without a GPU the page views paint without GL, yet two probes
// for GL would still load and start Mesa's software rasteriser in this
// process before the first page can load: GTK's check of GLX visuals when it
// opens the display, and the engine's test context for its DMA-BUF renderer.
// Together they are a large part of the time to the first painted page.
// skipSoftwareGlProbes() turns both off there (call it before the toolkit
// starts) and says whether it set GTK's switch itself;
// restoreToolkitGlSetting() takes that switch back out of the environment
// once the toolkit has read it, so that programs started later (the user's
// browser) do not inherit it. A setting the user made is kept.
bool skipSoftwareGlProbes();
void restoreToolkitGlSetting(bool settingOurs);

}  // namespace vantelo::app
