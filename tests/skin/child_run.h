#pragma once
#include <string>
#include <vector>

namespace vantelo::test {

struct ChildRun {
  int exitStatus = -1;  // -1: killed by a signal or never started
  std::string output;   // everything written to stdout
};

// Runs `program` with exactly `environment` (plus the sanitizer settings of a
// sanitizer build), from "/" as current directory, so that nothing it writes
// can land next to it by accident.
// When `readOnlyDirectory` is given the child sees it mounted read-only: the
// tests run as root, which ignores permission bits, so the child gets a mount
// namespace of its own with that directory bind-mounted read-only (writes
// fail with EROFS, and no mount outlives the child). Without root, the
// directory's 0555 mode already keeps the child out.
ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, const std::string& readOnlyDirectory = "");

}  // namespace vantelo::test
