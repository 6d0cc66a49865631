#pragma once
#include <span>

namespace vantelo::skin {

inline constexpr int kFirstSkin = 1;
inline constexpr int kLastSkin = 38;

// The stored skin `number` (1 to 38): read-only data that begins with ".SHE".
// Any other number has no skin and gives an empty block.
std::span<const unsigned char> skinResource(int number);

}  // namespace vantelo::skin
