/*
 * Builds the skin library's path by appending one slash and the file name: "" gives
 * "/SkinH_EL.dll".
 */
#include "skin/skin_engine_path.h"

#include "platform/executable_location.h"
#include "skin/skin_engine_interface.h"

namespace vantelo::skin {

std::string skinEnginePathIn(std::string_view directory) {
  std::string path(directory);
  path += '/';
  path += kSkinEngineFileName;
  return path;
}

std::string skinEnginePath() { return skinEnginePathIn(platform::executableLocation().directory); }

}  // namespace vantelo::skin
