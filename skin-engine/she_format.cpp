/*
 * Reads and writes the .SHE block: a 20-byte little-endian header (magic at 0, version at 4,
 * header length at 6, name length at 8, stylesheet length at 12, CRC-32 at 16), then the name
 * bytes, then the stylesheet bytes. parseSkin runs its checks in a fixed order and returns the
 * first that fails, so that order decides which status a damaged block reports. It copies text out
 * only when every check passes. encodeSkin writes the same layout without checking its input, and
 * describe turns a status into a message.
 */
#include "she_format.h"

#include <cstring>

#include "she_crc32.h"
#include "she_utf8.h"

namespace vantelo::skinengine {

namespace {

// Little-endian: byte 0 is the low byte, so {0x14, 0x00} reads as 20.
std::uint16_t readU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t readU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Writes little-endian, the inverse of readU16 and readU32, so encodeSkin's output reads back with
// the same values.
void putU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

void putU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

ParseStatus parseSkin(const std::uint8_t* data, std::size_t length, SkinContent* out) {
  if (data == nullptr || length == 0) return ParseStatus::noData;
  // The magic is checked on whatever is there, so a short block of some
  // other kind is reported as foreign rather than as truncated.
  if (std::memcmp(data, kSheMagic, length < 4 ? length : 4) != 0) return ParseStatus::badMagic;
  // Only reached when the bytes present match the magic, so a 10-byte block starting ".SHE"
  // reports truncatedHeader. After this check every fixed field below offset 20 can be read.
  if (length < kSheHeaderLength) return ParseStatus::truncatedHeader;

  if (readU16(data + 4) != kSheFormatVersion) return ParseStatus::unsupportedVersion;
  if (readU16(data + 6) != kSheHeaderLength) return ParseStatus::badHeaderLength;
  const std::uint32_t nameLength = readU32(data + 8);
  const std::uint32_t cssLength = readU32(data + 12);
  const std::uint32_t storedCrc = readU32(data + 16);

  // 64-bit sum: two 32-bit lengths cannot wrap it around.
  const std::uint64_t expected = std::uint64_t{kSheHeaderLength} + nameLength + cssLength;
  // Exact equality rejects trailing bytes as well as missing ones: a 5-byte name and a 100-byte
  // stylesheet need a block of exactly 125 bytes.
  if (expected != length) return ParseStatus::lengthMismatch;

  const std::uint8_t* name = data + kSheHeaderLength;
  const std::uint8_t* css = name + nameLength;
  // Name and stylesheet lie next to each other, so one CRC covers both and leaves out the header.
  // It is checked before the UTF-8 test, so corrupted bytes report badChecksum rather than
  // invalidText.
  if (crc32(0, name, std::size_t{nameLength} + cssLength) != storedCrc) return ParseStatus::badChecksum;
  if (!isCleanUtf8(name, nameLength) || !isCleanUtf8(css, cssLength)) return ParseStatus::invalidText;

  // A null out only validates the block.
  if (out != nullptr) {
    out->name.assign(reinterpret_cast<const char*>(name), nameLength);
    out->stylesheet.assign(reinterpret_cast<const char*>(css), cssLength);
  }
  return ParseStatus::ok;
}

std::vector<std::uint8_t> encodeSkin(std::string_view name, std::string_view stylesheet) {
  std::vector<std::uint8_t> out(kSheHeaderLength + name.size() + stylesheet.size());
  std::uint8_t* p = out.data();
  std::memcpy(p, kSheMagic, sizeof kSheMagic);
  putU16(p + 4, kSheFormatVersion);
  putU16(p + 6, static_cast<std::uint16_t>(kSheHeaderLength));
  putU32(p + 8, static_cast<std::uint32_t>(name.size()));
  putU32(p + 12, static_cast<std::uint32_t>(stylesheet.size()));
  // Guarded because an empty view's data() may be null, and memcpy must not be given a null
  // pointer.
  if (!name.empty()) std::memcpy(p + kSheHeaderLength, name.data(), name.size());
  if (!stylesheet.empty()) std::memcpy(p + kSheHeaderLength + name.size(), stylesheet.data(), stylesheet.size());
  const std::size_t contentLength = name.size() + stylesheet.size();
  // The CRC is computed from the output buffer itself, so it is written only after both texts are
  // in place.
  putU32(p + 16, crc32(0, p + kSheHeaderLength, contentLength));
  return out;
}

// Returns string literals, which the caller never frees. The return after the switch covers values
// that match no enumerator.
const char* describe(ParseStatus status) {
  switch (status) {
    case ParseStatus::ok: return "well formed";
    case ParseStatus::noData: return "no data";
    case ParseStatus::badMagic: return "not a .SHE block (wrong magic)";
    case ParseStatus::truncatedHeader: return "header truncated";
    case ParseStatus::unsupportedVersion: return "unsupported format version";
    case ParseStatus::badHeaderLength: return "unexpected header length";
    case ParseStatus::lengthMismatch: return "lengths do not add up to the block length";
    case ParseStatus::badChecksum: return "CRC-32 mismatch";
    case ParseStatus::invalidText: return "name or stylesheet is not clean UTF-8";
  }
  return "unknown";
}

}  // namespace vantelo::skinengine
