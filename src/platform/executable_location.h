#pragma once
#include <string>
#include <string_view>

namespace vantelo::platform {

// Where the running executable lives. `directory` has no trailing slash; for
// an executable in "/" it is "", so that directory + "/name" still yields a
// single slash.
struct ExecutableLocation {
  std::string directory;
  std::string fileName;
};

// Cuts a path at its last '/'. A path without any '/' lies in the current
// directory, ".". ('/' never occurs inside a multi-byte UTF-8 character, so a
// plain byte search is exact.)
ExecutableLocation splitExecutablePath(std::string_view path);

// Read from /proc/self/exe on first use and kept for the rest of the run.
const ExecutableLocation& executableLocation();

}  // namespace vantelo::platform
