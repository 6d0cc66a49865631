#pragma once
#include <sys/types.h>

#include <functional>
#include <span>
#include <string>

namespace vantelo::platform {

// Puts a new file at `path` holding exactly `bytes`, or nothing at all. The
// bytes go to a temporary file of the same folder, created exclusively; every
// write is checked and the file is flushed to disk; `finish`, given the open
// file, runs on the complete file; only then is it renamed to `path`. A
// partial file is therefore never seen under that name, not by a run that
// starts meanwhile nor after a full disk, a quota or a crash. Any failure
// removes the temporary file again. `mode` is masked by the user's file mask
// (userFileMask), not the program's private one.
//
// Whatever has appeared under `path` meanwhile (another run's file) is
// kept, not replaced. Returns true when this call placed the file.
bool writeNewFileWhole(const std::string& path, std::span<const unsigned char> bytes, mode_t mode,
                       const std::function<void(int fd)>& finish = {});

}  // namespace vantelo::platform
