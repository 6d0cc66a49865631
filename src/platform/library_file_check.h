#pragma once
#include <string>

namespace vantelo::platform {

// What keeps a library file from being loaded.
enum class LibraryFileProblem {
  none,
  missing,           // nothing under that name
  symbolicLink,      // the name is a link; links are not followed
  cannotOpen,        // there, but it cannot be opened (see error)
  notRegularFile,    // a directory, FIFO, device or socket
  foreignOwner,      // owned by neither this user nor root
  writableByOthers,  // group or others may write it
  truncated,         // shorter than its ELF headers say it is
};

// A library file opened for loading and checked, or the first check it failed.
struct CheckedLibraryFile {
  int fd = -1;  // open, read-only, close-on-exec, when problem is none
  LibraryFileProblem problem = LibraryFileProblem::missing;
  int error = 0;  // errno for cannotOpen

  CheckedLibraryFile() = default;
  CheckedLibraryFile(const CheckedLibraryFile&) = delete;
  CheckedLibraryFile& operator=(const CheckedLibraryFile&) = delete;
  CheckedLibraryFile(CheckedLibraryFile&& other) noexcept;
  ~CheckedLibraryFile();
};

// Opens `path` without following a link there and without blocking (a FIFO
// under the name must not hold start-up), then checks the open file itself:
// a regular file, owned by this user or root, writable by nobody else, and,
// when it is an ELF file, holding every header table and segment its ELF
// header describes (the loader maps segments without checking, and a page
// past the end of a cut-off file kills the process with SIGBUS when touched).
// A file that is not ELF at all passes: the loader reads and refuses it.
CheckedLibraryFile openCheckedLibraryFile(const std::string& path);

}  // namespace vantelo::platform
