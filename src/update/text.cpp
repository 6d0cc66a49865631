#include "update/text.h"

#include <algorithm>

namespace vantelo::update {

Text bytesToText(const ByteBlock& block) {
  const auto end = std::find(block.begin(), block.end(), static_cast<unsigned char>(0));
  if (end == block.begin()) return std::nullopt;
  return std::string(block.begin(), end);
}

namespace {

// The byte at i as the C string would show it: the string's own NUL
// terminates it, and so does any embedded NUL before that.
unsigned char byteAt(const std::string& s, std::size_t i) {
  return i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
}

}  // namespace

int compareText(const Text& a, const Text& b) {
  if (!a) return (b && byteAt(*b, 0) != 0) ? -1 : 0;
  if (!b) return byteAt(*a, 0) != 0 ? 1 : 0;
  for (std::size_t i = 0;; ++i) {
    const unsigned char x = byteAt(*a, i);
    const unsigned char y = byteAt(*b, i);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

}  // namespace vantelo::update
