#pragma once
#include <optional>
#include <string>
#include <vector>

namespace vantelo::test {

// Everything about one name in a directory that the program could change:
// what it is, its content (bytes, link target or entries), mode, times and
// the DOS attribute record. ctime moves on any write, chmod or attribute
// change, so equal snapshots mean the name was left alone.
struct PathState {
  enum class Kind { Missing, File, Directory, SymbolicLink, Other } kind = Kind::Missing;
  std::string content;
  std::vector<std::string> entries;
  unsigned mode = 0;
  long long modifiedNs = 0;
  long long changedNs = 0;
  std::optional<std::string> dosAttributes;

  bool operator==(const PathState&) const = default;
};

PathState snapshot(const std::string& path);

std::string readFile(const std::string& path);

}  // namespace vantelo::test
