// Strict UTF-8 check for skin texts: no overlong forms, no surrogates,
// nothing above U+10FFFF, and no NUL (GTK would cut the text there).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vantelo::skinengine {

bool isCleanUtf8(const std::uint8_t* data, std::size_t length);

}  // namespace vantelo::skinengine
