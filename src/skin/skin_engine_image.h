#pragma once
#include <span>

namespace vantelo::skin {

// The complete file SkinH_EL.dll that the program carries and writes next to
// its executable. Never read or checked here; only written out.
std::span<const unsigned char> skinEngineImage();

}  // namespace vantelo::skin
