/*
 * Finds SkinH_AttachRes once per run: the checked file beside the executable first, then the bare
 * name through the loader's search order; a refused file or a missing function ends the process
 * with a fatal error.
 */
#include "skin/skin_engine_loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/fatal_error_hook.h"
#include "platform/library_file_check.h"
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

std::string reasonFor(const platform::CheckedLibraryFile& file) {
  using Problem = platform::LibraryFileProblem;
  switch (file.problem) {
    case Problem::symbolicLink: return "它是符号链接";
    case Problem::cannotOpen: return std::string("无法打开（") + std::strerror(file.error) + "）";
    case Problem::notRegularFile: return "它不是普通文件";
    case Problem::foreignOwner: return "它不属于当前用户或 root";
    case Problem::writableByOthers: return "组或其他用户可以写入它";
    case Problem::truncated: return "它比其 ELF 头所描述的短，文件不完整";
    // Neither case is ever raised as fatal.
    case Problem::none:
    case Problem::missing: break;
  }
  return {};
}

// The library beside the executable, loaded only when it passes the checks;
// nullptr when nothing is there or the loader refuses the file.
void* loadCheckedLibrary(const std::string& path) {
  const platform::CheckedLibraryFile file = platform::openCheckedLibraryFile(path);
  // Only absence falls through silently; any failed check is fatal rather than a reason to search
  // elsewhere.
  if (file.problem == platform::LibraryFileProblem::missing) return nullptr;
  if (file.problem != platform::LibraryFileProblem::none) {
    platform::raiseFatalError("拒绝载入皮肤库文件“" + path + "”：" + reasonFor(file), 0);
  }
  return platform::loadRuntimeLibraryFromFile(file.fd);
}

AttachResFunction resolve() {
  void* library = loadCheckedLibrary(skinEnginePath());
  // Also reached when the checked file was sound but the loader refused it.
  if (!library) library = platform::loadRuntimeLibrary(kSkinEngineFileName);
  if (!library) failMissingExport();
  void* function = ::dlsym(library, kAttachResName);
  if (!function) {
    // The library without the function is unloaded before the process ends.
    platform::unloadRuntimeLibrary(library);
    failMissingExport();
  }
  return reinterpret_cast<AttachResFunction>(function);
}

}  // namespace

AttachResFunction skinAttachRes() {
  // A function-local static: resolve runs on the first call only, and later calls return the same
  // pointer.
  static const AttachResFunction function = resolve();
  return function;
}

}  // namespace vantelo::skin
