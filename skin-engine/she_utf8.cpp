/*
 * Walks the bytes one encoded character at a time. Each multi-byte sequence is decoded from its
 * lead byte so that its continuation bytes, its shortest form and its range can be checked. The
 * walk stops with false at the first fault and returns true for empty input.
 */
#include "she_utf8.h"

namespace vantelo::skinengine {

bool isCleanUtf8(const std::uint8_t* data, std::size_t length) {
  std::size_t i = 0;
  while (i < length) {
    const std::uint8_t lead = data[i];
    if (lead == 0) return false;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra;
    std::uint32_t cp;
    std::uint32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07u, minimum = 0x10000;
    } else {
      // Catches stray continuation bytes (10xxxxxx) and lead bytes 0xF8 and above.
      return false;
    }
    // A lead byte needs `extra` bytes after it: a 2-byte lead in the last position leaves length -
    // i == 1, which is rejected.
    if (length - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const std::uint8_t cont = data[i + k];
      if ((cont & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cont & 0x3Fu);
    }
    // minimum rejects overlong forms: C0 80 decodes to 0, below 0x80. That also rejects a NUL
    // hidden in two bytes.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace vantelo::skinengine
