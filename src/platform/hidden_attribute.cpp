#include "platform/hidden_attribute.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace vantelo::platform {

namespace {
constexpr char kAttributeName[] = "user.DOSATTRIB";
constexpr char kHiddenOnly[] = "0x2";
}  // namespace

bool setHiddenAttribute(int fd) {
  return ::fsetxattr(fd, kAttributeName, kHiddenOnly, sizeof kHiddenOnly - 1, 0) == 0;
}

bool setHiddenAttribute(const std::string& path) {
  // O_NONBLOCK: opening a FIFO of that name must not hang; it is then
  // rejected as not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  const bool marked = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && setHiddenAttribute(fd);
  ::close(fd);
  return marked;
}

}  // namespace vantelo::platform
