#include "platform/executable_location.h"

#include <unistd.h>

#include <vector>

namespace vantelo::platform {

ExecutableLocation splitExecutablePath(std::string_view path) {
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos) return {".", std::string(path)};
  return {std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

namespace {

// The link's length is not known in advance; grow until the whole path fits
// rather than cutting it off at a fixed size.
std::string readOwnExecutablePath() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

const ExecutableLocation& executableLocation() {
  static const ExecutableLocation location = splitExecutablePath(readOwnExecutablePath());
  return location;
}

}  // namespace vantelo::platform
