#include "update/chunk_size.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vantelo::update {
namespace {

struct ChunkCase {
  const char* name;
  std::optional<std::string> header;
  std::size_t expected;
};

void PrintTo(const ChunkCase& c, std::ostream* os) { *os << c.name; }

class ChunkSizeTest : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(ChunkSizeTest, FollowsAnnouncedLength) {
  const auto& header = GetParam().header;
  const auto value = header ? std::optional<std::string_view>(*header) : std::nullopt;
  EXPECT_EQ(chunkSizeFor(value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChunkSizeTest,
    ::testing::Values(
        ChunkCase{"NoHeader", std::nullopt, 10240},
        ChunkCase{"Zero", "0", 10240},
        ChunkCase{"Five", "5", 6},
        ChunkCase{"One", "1", 2},
        ChunkCase{"JustBelowCap", "102398", 102399},
        ChunkCase{"ReachesCap", "102399", 102400},
        ChunkCase{"AboveCap", "5000000", 102400},
        ChunkCase{"NoDigits", "abc", 10240},
        ChunkCase{"EmptyValue", "", 10240},
        ChunkCase{"LeadingWhiteSpace", " \t 42", 43},
        ChunkCase{"PlusSign", "+42", 43},
        ChunkCase{"Negative", "-5", 10240},
        ChunkCase{"NegativeHuge", "-99999999999999999999999", 10240},
        ChunkCase{"DigitsThenJunk", "12abc", 13},
        ChunkCase{"SignWithoutDigits", "+", 10240},
        ChunkCase{"SpaceAfterSign", "+ 5", 10240},
        // A value that would overflow any integer type must still give the cap.
        ChunkCase{"HugeDigitRun", std::string(31, '9'), 102400},
        ChunkCase{"HugeThenSmall", "0000000000000000000000000000007", 8},
        // 32 characters do not fit the 32-byte buffer with its terminator.
        ChunkCase{"TooLongForBuffer", std::string(31, '0') + "7", 10240}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantelo::update
