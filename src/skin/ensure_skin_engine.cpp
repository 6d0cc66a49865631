#include "skin/ensure_skin_engine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/hidden_attribute.h"
#include "skin/skin_engine_image.h"
#include "skin/skin_engine_path.h"

namespace vantelo::skin {

namespace {

bool somethingIsNamed(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

void writeAll(int fd, std::span<const unsigned char> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
}

}  // namespace

void ensureSkinEngine() {
  if (somethingIsNamed(skinEnginePath())) return;

  // O_NOFOLLOW: a link planted under that name since the test must not send
  // the write elsewhere. A file that appeared meanwhile is emptied and taken.
  const int fd = ::open(skinEnginePath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                        0755);
  if (fd < 0) return;
  writeAll(fd, skinEngineImage());
  // Marked through the descriptor, so that exactly the file just written gets
  // the attribute, also when the write broke off part-way.
  platform::setHiddenAttribute(fd);
  ::close(fd);
}

}  // namespace vantelo::skin
