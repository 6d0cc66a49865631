#include "skin/ensure_skin_engine.h"

#include <sys/stat.h>

#include <string>

#include "platform/hidden_attribute.h"
#include "platform/whole_file_write.h"
#include "skin/skin_engine_image.h"
#include "skin/skin_engine_path.h"

namespace vantelo::skin {

namespace {

bool somethingIsNamed(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace

void ensureSkinEngine() {
  const std::string path = skinEnginePath();
  if (somethingIsNamed(path)) return;
  // Marked hidden before it gets its name, so that the name only ever shows
  // the finished file. A run that starts meanwhile finds either nothing (and
  // writes its own copy) or a complete library.
  platform::writeNewFileWhole(path, skinEngineImage(), 0755, [](int fd) { platform::setHiddenAttribute(fd); });
}

}  // namespace vantelo::skin
