#include "skin/skin_engine_loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "platform/fatal_error_hook.h"
#include "platform/runtime_libraries.h"
#include "skin/skin_engine_path.h"

namespace vantelo::skin {

namespace {

[[noreturn]] void failMissingExport() {
  char message[256];
  std::snprintf(message, sizeof message, "无法找到指定DLL库文件“%s”中的输出命令“%s”", kSkinEngineFileName,
                kAttachResName);
  platform::raiseFatalError(message, 0);
}

AttachResFunction resolve() {
  void* library = platform::loadRuntimeLibrary(skinEnginePath());
  if (!library) library = platform::loadRuntimeLibrary(kSkinEngineFileName);
  if (!library) failMissingExport();
  void* function = ::dlsym(library, kAttachResName);
  if (!function) {
    platform::unloadRuntimeLibrary(library);
    failMissingExport();
  }
  return reinterpret_cast<AttachResFunction>(function);
}

}  // namespace

AttachResFunction skinAttachRes() {
  static const AttachResFunction function = resolve();
  return function;
}

}  // namespace vantelo::skin
