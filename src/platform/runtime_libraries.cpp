#include "platform/runtime_libraries.h"

#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vantelo::platform {

namespace {

// One entry per successful load: loading the same file twice raises the
// loader's reference count twice, so it must be released twice.
std::vector<void*>& loadedLibraries() {
  static std::vector<void*> libraries;
  return libraries;
}

}  // namespace

void* loadRuntimeLibrary(const std::string& pathOrName) {
  void* handle = ::dlopen(pathOrName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle) loadedLibraries().push_back(handle);
  return handle;
}

void* loadRuntimeLibraryFromFile(int fd) { return loadRuntimeLibrary("/proc/self/fd/" + std::to_string(fd)); }

void unloadRuntimeLibrary(void* handle) {
  auto& libraries = loadedLibraries();
  const auto it = std::find(libraries.rbegin(), libraries.rend(), handle);
  if (it == libraries.rend()) return;
  libraries.erase(std::next(it).base());
  ::dlclose(handle);
}

void unloadAllRuntimeLibraries() {
  auto& libraries = loadedLibraries();
  while (!libraries.empty()) {
    void* handle = libraries.back();
    libraries.pop_back();
    ::dlclose(handle);
  }
}

}  // namespace vantelo::platform
