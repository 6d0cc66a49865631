#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace vantelo::test {

struct ChildRun {
  int exitStatus = -1;    // -1: killed by a signal or never started
  std::string output;     // everything written to stdout
  bool timedOut = false;  // still running at the deadline, and killed then
};

struct ChildOptions {
  // The child sees this directory mounted read-only (see runChild).
  std::string readOnlyDirectory;
  // RLIMIT_FSIZE for the child, in bytes; negative for none. SIGXFSZ is
  // ignored, so a write past the limit fails (EFBIG) as on a full disk
  // instead of killing the child.
  long long fileSizeLimit = -1;
  // A child still running this long is killed: a hang fails its test
  // instead of holding up the whole run.
  int deadlineSeconds = 60;
};

// A child started by startChild, to be collected with finishChild.
struct StartedChild {
  pid_t pid = -1;
  int output = -1;  // read end of its stdout
  int deadlineSeconds = 60;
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
ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, const ChildOptions& options);

// The same in two halves, for children that must run side by side.
StartedChild startChild(const std::string& program, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment, const ChildOptions& options = {});
ChildRun finishChild(StartedChild& child);

}  // namespace vantelo::test
