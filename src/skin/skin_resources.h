#pragma once
#include <span>

#include "skin_count.h"

namespace vantelo::skin {

inline constexpr int kFirstSkin = 1;
inline constexpr int kLastSkin = kFirstSkin - 1 + skinengine::kSkinCount;

// The stored skin `number` (kFirstSkin to kLastSkin): read-only data that begins with ".SHE".
// Any other number has no skin and gives an empty block.
std::span<const unsigned char> skinResource(int number);

}  // namespace vantelo::skin
