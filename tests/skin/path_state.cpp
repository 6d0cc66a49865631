/*
 * Records a PathState for one path without following a final symbolic link: lstat supplies the
 * permission bits and the change and modification times in nanoseconds, then each kind adds its
 * content, and the user.DOSATTRIB attribute is read if present. A path lstat cannot see gives the
 * default state, kind Missing with everything else empty.
 */
#include "path_state.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vantelo::test {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PathState snapshot(const std::string& path) {
  PathState state;
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return state;
  state.mode = status.st_mode & 07777;
  // tv_sec 2 with tv_nsec 5 gives 2000000005.
  state.modifiedNs = status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec;
  state.changedNs = status.st_ctim.tv_sec * 1'000'000'000LL + status.st_ctim.tv_nsec;
  if (S_ISREG(status.st_mode)) {
    state.kind = PathState::Kind::File;
    state.content = readFile(path);
  } else if (S_ISDIR(status.st_mode)) {
    state.kind = PathState::Kind::Directory;
    for (const auto& entry : std::filesystem::directory_iterator(path))
      state.entries.push_back(entry.path().filename());
    // Sorted because directory_iterator order is unspecified, so equal listings compare equal.
    std::sort(state.entries.begin(), state.entries.end());
  } else if (S_ISLNK(status.st_mode)) {
    state.kind = PathState::Kind::SymbolicLink;
    state.content = std::filesystem::read_symlink(path);
  } else {
    state.kind = PathState::Kind::Other;
  }
  char value[256];
  // lgetxattr reads the attribute of the link itself; any failure, such as no attribute or a value
  // over 256 bytes, leaves dosAttributes empty.
  const ssize_t length = ::lgetxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value);
  if (length >= 0) state.dosAttributes = std::string(value, static_cast<std::size_t>(length));
  return state;
}

}  // namespace vantelo::test
