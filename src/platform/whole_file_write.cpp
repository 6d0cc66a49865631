#include "platform/whole_file_write.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "platform/private_files.h"

namespace vantelo::platform {

namespace {

// A name beside `path`, hidden by its leading dot, unique by chance.
std::string temporaryNameFor(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::uint64_t random = 0;
  if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != sizeof random) {
    random = static_cast<std::uint64_t>(::getpid()) << 32 ^ static_cast<std::uint64_t>(::time(nullptr));
  }
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(random));
  return folder + "." + name + suffix;
}

int createExclusively(const std::string& path, mode_t mode, std::string& temporary) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporary = temporaryNameFor(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool writeAll(int fd, std::span<const unsigned char> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;  // a full disk, a quota, a file size limit
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

bool syncToDisk(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Renames without replacing: a file another run placed meanwhile stays.
bool placeWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without that rename: a hard link does not replace either.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

bool writeNewFileWhole(const std::string& path, std::span<const unsigned char> bytes, mode_t mode,
                       const std::function<void(int fd)>& finish) {
  std::string temporary;
  const int fd = createExclusively(path, mode, temporary);
  if (fd < 0) return false;
  // The program's own mask keeps the engine's files private; a file written
  // here for everyone gets the mode the user's mask allows.
  bool complete = ::fchmod(fd, mode & ~userFileMask()) == 0;
  complete = complete && writeAll(fd, bytes);
  if (complete && finish) finish(fd);
  complete = complete && syncToDisk(fd);
  // close reports late write errors on some file systems.
  complete = ::close(fd) == 0 && complete;
  if (complete && placeWithoutReplacing(temporary, path)) return true;
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace vantelo::platform
