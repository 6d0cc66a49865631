// The .SHE reader as a table: every way a block can be wrong, and that only a
// fully valid block fills the output.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "case_label_name.h"
#include "she_format.h"

namespace vantelo::skinengine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The stylesheet carries a non-ASCII comment, so the valid case also proves that multi-byte UTF-8
// is accepted.
const std::string kName = "Slate Evening";
const std::string kCss = "button { color: #112233; } /* 按钮 */\n";

// Nearly every broken case starts from this block and changes one byte or one length.
Bytes valid() { return encodeSkin(kName, kCss); }

// Writes little-endian, low byte first; putU32(b, 8, 0x80000000) sets bytes 8 to 11 to 00 00 00
// 80, matching the header layout checked in EncodeSkin.
void putU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

struct Case {
    const char* label;
    std::function<Bytes()> make;
    ParseStatus expected;
    // When set, the test passes nullptr with the block's real nonzero size, so noData has to come
    // from the null pointer alone.
    bool nullData = false;
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.label; }

class ParseSkinTable : public ::testing::TestWithParam<Case> {};

TEST_P(ParseSkinTable, ReportsStatusAndFillsOutputOnlyWhenValid) {
    const Case& c = GetParam();
    const Bytes block = c.make();
    // Both fields start as "untouched" so that a failing parse which writes even part of the
    // output is caught.
    SkinContent out{"untouched", "untouched"};
    const ParseStatus status = parseSkin(c.nullData ? nullptr : block.data(), block.size(), &out);
    EXPECT_EQ(status, c.expected) << describe(status);
    if (c.expected == ParseStatus::ok) {
        EXPECT_EQ(out.name, kName);
        EXPECT_EQ(out.stylesheet, kCss);
    } else {
        EXPECT_EQ(out.name, "untouched");
        EXPECT_EQ(out.stylesheet, "untouched");
    }
}

// Header offsets: magic at 0, version at 4, header length at 6, name length at 8, stylesheet
// length at 12, CRC at 16; the header ends at 20, so 19 bytes is truncated.
const Case kCases[] = {
    {"valid", valid, ParseStatus::ok},
    {"null data", valid, ParseStatus::noData, true},
    {"length zero", [] { return Bytes{}; }, ParseStatus::noData},
    {"wrong magic", [] { Bytes b = valid(); b[1] = 's'; return b; }, ParseStatus::badMagic},
    {"foreign short block", [] { return Bytes{'P', 'K'}; }, ParseStatus::badMagic},
    {"magic alone", [] { return Bytes{'.', 'S', 'H', 'E'}; }, ParseStatus::truncatedHeader},
    {"header cut at 19 bytes", [] { Bytes b = valid(); b.resize(19); return b; }, ParseStatus::truncatedHeader},
    {"version 2", [] { Bytes b = valid(); b[4] = 2; return b; }, ParseStatus::unsupportedVersion},
    {"version 0", [] { Bytes b = valid(); b[4] = 0; return b; }, ParseStatus::unsupportedVersion},
    {"header length 24", [] { Bytes b = valid(); b[6] = 24; return b; }, ParseStatus::badHeaderLength},
    {"block longer than its lengths", [] { Bytes b = valid(); b.push_back(' '); return b; }, ParseStatus::lengthMismatch},
    {"block shorter than its lengths", [] { Bytes b = valid(); b.pop_back(); return b; }, ParseStatus::lengthMismatch},
    {"name length pointing past the end", [] { Bytes b = valid(); putU32(b, 8, 0xFFFFFFF0u); return b; }, ParseStatus::lengthMismatch},
    {"lengths that wrap in 32 bits", [] {
         Bytes b = valid();
         // nameLength + cssLength overflows to the true content size in 32-bit arithmetic.
         const std::uint32_t content = static_cast<std::uint32_t>(kName.size() + kCss.size());
         // Alone, each length points far past the block, so only a reader that checks them
         // separately or in wider arithmetic reports lengthMismatch.
         putU32(b, 8, 0x80000000u);
         putU32(b, 12, content - 0x80000000u);
         return b;
     }, ParseStatus::lengthMismatch},
    {"content byte changed", [] { Bytes b = valid(); b.back() ^= 0x01; return b; }, ParseStatus::badChecksum},
    {"stored CRC changed", [] { Bytes b = valid(); b[16] ^= 0x80; return b; }, ParseStatus::badChecksum},
    {"stylesheet not UTF-8", [] { return encodeSkin(kName, "a { color: red; } \xC3\x28"); }, ParseStatus::invalidText},
    {"name not UTF-8", [] { return encodeSkin("\xFF\xFEname", kCss); }, ParseStatus::invalidText},
    {"overlong encoding", [] { return encodeSkin(kName, "\xC0\xAF"); }, ParseStatus::invalidText},
    {"UTF-16 surrogate", [] { return encodeSkin(kName, "\xED\xA0\x80"); }, ParseStatus::invalidText},
    {"sequence cut at the end", [] { return encodeSkin(kName, "\xE6\x8C"); }, ParseStatus::invalidText},
    {"embedded NUL in stylesheet", [] { return encodeSkin(kName, std::string("a {}\0 b {}", 10)); }, ParseStatus::invalidText},
    {"embedded NUL in name", [] { return encodeSkin(std::string("na\0me", 5), kCss); }, ParseStatus::invalidText},
};

// Labels become test names, for example "header cut at 19 bytes" becomes header_cut_at_19_bytes.
INSTANTIATE_TEST_SUITE_P(Blocks, ParseSkinTable, ::testing::ValuesIn(kCases), test::CaseLabelName());

TEST(EncodeSkin, WritesTheDocumentedLittleEndianHeader) {
    const Bytes b = encodeSkin("ab", "xyz");
    // Magic, version 1, header length 20, name length 2, stylesheet length 3, each little-endian;
    // then a 4-byte CRC, so 20 + 2 + 3 = 25 bytes in all.
    const Bytes expectedHeader = {'.', 'S', 'H', 'E', 1, 0, 20, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    ASSERT_EQ(b.size(), 25u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 16), expectedHeader);
    // CRC-32 (zlib) of "abxyz".
    const std::uint32_t crc = b[16] | (b[17] << 8) | (b[18] << 16) | (static_cast<std::uint32_t>(b[19]) << 24);
    EXPECT_EQ(crc, 0xE790F51Du);
}

}  // namespace
}  // namespace vantelo::skinengine
