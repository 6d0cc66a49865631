#pragma once
#include <string>
#include <string_view>

namespace vantelo::skin {

// `directory` (no trailing slash, "" for "/") + "/SkinH_EL.dll".
std::string skinEnginePathIn(std::string_view directory);

// The library's path next to the running executable, built anew per call.
std::string skinEnginePath();

}  // namespace vantelo::skin
