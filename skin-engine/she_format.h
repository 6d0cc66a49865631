// The .SHE skin block: a versioned container for one skin's name and
// stylesheet. Reading is a pure function over bytes, so it can be tested and
// fuzzed without a display. See FORMAT.md for the byte layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantelo::skinengine {

inline constexpr std::uint8_t kSheMagic[4] = {'.', 'S', 'H', 'E'};
inline constexpr std::uint16_t kSheFormatVersion = 1;
inline constexpr std::size_t kSheHeaderLength = 20;

struct SkinContent {
  std::string name;        // UTF-8, no NUL
  std::string stylesheet;  // UTF-8 GTK CSS, no NUL
};

enum class ParseStatus {
  ok,
  noData,              // null pointer or zero length: not a skin at all
  badMagic,            // does not start with ".SHE"
  truncatedHeader,     // shorter than the fixed header
  unsupportedVersion,  // format version other than 1
  badHeaderLength,     // header length field is not 20
  lengthMismatch,      // header + name + stylesheet != block length
  badChecksum,         // CRC-32 of name + stylesheet does not match
  invalidText,         // name or stylesheet is not UTF-8, or holds a NUL
};

// Checks the block and, only when it is well formed, copies name and
// stylesheet into *out (which is left untouched otherwise).
ParseStatus parseSkin(const std::uint8_t* data, std::size_t length, SkinContent* out);

// Builds a block from raw bytes without validating them, so callers (and
// tests) can also produce blocks that the reader must reject.
std::vector<std::uint8_t> encodeSkin(std::string_view name, std::string_view stylesheet);

const char* describe(ParseStatus status);

}  // namespace vantelo::skinengine
