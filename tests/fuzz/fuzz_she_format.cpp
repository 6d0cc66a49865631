// libFuzzer target for the .SHE reader. The input is read twice:
//  - as a block: the reader's verdict must be the one FORMAT.md's rules give
//    (worked out here independently, with a bitwise CRC-32 and GLib's UTF-8
//    check), the output is filled only for a valid block, and whatever the
//    reader accepts the writer reproduces byte for byte;
//  - as a name, a LF and a stylesheet written into a block with the right
//    lengths and checksum, so the text checks are reached at all: it must
//    be accepted exactly when both texts are clean UTF-8, and read back as
//    written.
#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fuzz_check.h"
#include "she_format.h"

namespace {

namespace se = vantelo::skinengine;

std::uint32_t bitwiseCrc32(const std::uint8_t* data, std::size_t length) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < length; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::uint32_t little(const std::uint8_t* p, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

// Strict UTF-8 without NUL: GLib refuses a NUL inside a given length.
bool cleanText(const std::uint8_t* text, std::size_t length) {
  return g_utf8_validate_len(reinterpret_cast<const char*>(text), length, nullptr);
}

se::ParseStatus expectedStatus(const std::uint8_t* data, std::size_t size) {
  using S = se::ParseStatus;
  if (size == 0) return S::noData;
  if (std::memcmp(data, ".SHE", size < 4 ? size : 4) != 0) return S::badMagic;
  if (size < 20) return S::truncatedHeader;
  if (little(data + 4, 2) != 1) return S::unsupportedVersion;
  if (little(data + 6, 2) != 20) return S::badHeaderLength;
  const std::uint64_t nameLength = little(data + 8, 4);
  const std::uint64_t cssLength = little(data + 12, 4);
  if (20 + nameLength + cssLength != size) return S::lengthMismatch;
  if (bitwiseCrc32(data + 20, size - 20) != little(data + 16, 4)) return S::badChecksum;
  if (!cleanText(data + 20, nameLength) || !cleanText(data + 20 + nameLength, cssLength))
    return S::invalidText;
  return S::ok;
}

void readAsBlock(const std::uint8_t* data, std::size_t size) {
  se::SkinContent content{"untouched", "untouched"};
  const se::ParseStatus status = se::parseSkin(data, size, &content);
  FUZZ_CHECK(status == expectedStatus(data, size));
  if (status != se::ParseStatus::ok) {
    FUZZ_CHECK(content.name == "untouched" && content.stylesheet == "untouched");
    return;
  }
  const auto again = se::encodeSkin(content.name, content.stylesheet);
  FUZZ_CHECK(again.size() == size && std::memcmp(again.data(), data, size) == 0);
}

void readAsTexts(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\n');
  const std::string_view name = input.substr(0, split);
  const std::string_view css = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  const auto block = se::encodeSkin(name, css);
  se::SkinContent content;
  const se::ParseStatus status = se::parseSkin(block.data(), block.size(), &content);
  const bool clean = cleanText(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()) &&
                     cleanText(reinterpret_cast<const std::uint8_t*>(css.data()), css.size());
  FUZZ_CHECK(status == (clean ? se::ParseStatus::ok : se::ParseStatus::invalidText));
  if (clean) FUZZ_CHECK(content.name == name && content.stylesheet == css);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  readAsBlock(data, size);
  readAsTexts(data, size);
  return 0;
}
