/*
 * Applies a stored skin: the skin library is written out if absent, the chosen skin is copied into
 * heap memory, and that copy goes to the library's attach function.
 */
#include "skin/apply_skin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/fatal_error_hook.h"
#include "skin/ensure_skin_engine.h"
#include "skin/skin_engine_loader.h"
#include "skin/skin_resources.h"

namespace vantelo::skin {

namespace {

struct FreeMemory {
  void operator()(unsigned char* p) const { std::free(p); }
};
using SkinCopy = std::unique_ptr<unsigned char[], FreeMemory>;

// The library gets writable memory of its own, never the stored constant data.
SkinCopy copySkin(std::span<const unsigned char> skin) {
  if (skin.empty()) return nullptr;
  SkinCopy copy(static_cast<unsigned char*>(std::malloc(skin.size())));
  if (!copy) {
    char message[64];
    // The fatal error names how many bytes could not be allocated.
    std::snprintf(message, sizeof message, "分配 %d 字节内存失败!", static_cast<int>(skin.size()));
    platform::raiseFatalError(message, 0);
  }
  std::memcpy(copy.get(), skin.data(), skin.size());
  return copy;
}

}  // namespace

void applySkin(int number) {
  ensureSkinEngine();
  const auto skin = skinResource(number);
  const SkinCopy copy = copySkin(skin);
  // An out-of-range number passes null with length 0; the copy is freed on return.
  skinAttachRes()(copy.get(), static_cast<int>(skin.size()), "", 0, 0, 0);
}

}  // namespace vantelo::skin
