#pragma once
#include <string>

namespace vantelo::platform {

// Libraries loaded while the program runs (dlopen, RTLD_NOW | RTLD_LOCAL).
// Each successful load is remembered so that shutdown can unload it.

// A path containing '/' is loaded from there; a bare name goes through the
// loader's search order (LD_LIBRARY_PATH, the cache, the system folders).
// Returns the handle, or nullptr when the library cannot be loaded.
void* loadRuntimeLibrary(const std::string& pathOrName);

// Loads the library file open as `fd`, through /proc/self/fd, so that the
// file loaded is the one that was opened (and checked), whatever its name
// names by now. Returns the handle, or nullptr when it cannot be loaded.
void* loadRuntimeLibraryFromFile(int fd);

// Unloads one handle returned by loadRuntimeLibrary and forgets it.
void unloadRuntimeLibrary(void* handle);

// Unloads every library still remembered, the most recently loaded first.
// Shutdown runs this after the exit steps, and so does a fatal error.
void unloadAllRuntimeLibraries();

}  // namespace vantelo::platform
