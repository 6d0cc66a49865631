// CRC-32 as used by zlib and PNG (reflected polynomial 0xEDB88320).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vantelo::skinengine {

// Continues a running CRC: pass 0 to start, the previous result to go on.
std::uint32_t crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t length);

}  // namespace vantelo::skinengine
