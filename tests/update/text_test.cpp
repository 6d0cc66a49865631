/*
 * Table tests for the byte-to-text helpers. bytesToText keeps every byte before the first NUL,
 * including CR LF, spaces and high bytes, and gives no text when that prefix is empty. compareText
 * orders texts bytewise as unsigned values up to a NUL, and each compare row is also checked
 * reversed, so one expected sign covers both directions.
 */
#include "update/text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vantelo::update {
namespace {

// Built from std::string with an explicit length where needed, so embedded NULs survive that a
// plain literal would cut off.
ByteBlock block(const std::string& bytes) { return ByteBlock(bytes.begin(), bytes.end()); }

struct BytesToTextCase {
  const char* name;
  ByteBlock input;
  Text expected;
};

void PrintTo(const BytesToTextCase& c, std::ostream* os) { *os << c.name; }

class BytesToTextTest : public ::testing::TestWithParam<BytesToTextCase> {};

TEST_P(BytesToTextTest, TakesBytesBeforeFirstNul) {
  EXPECT_EQ(bytesToText(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BytesToTextTest,
    ::testing::Values(
        BytesToTextCase{"Plain", block("1.0"), "1.0"},
        BytesToTextCase{"KeepsCrLf", block("1.0\r\n"), "1.0\r\n"},
        BytesToTextCase{"KeepsSpaces", block(" 1.0 "), " 1.0 "},
        BytesToTextCase{"StopsAtNul", block(std::string("1.0\0junk", 8)), "1.0"},
        BytesToTextCase{"LeadingNulIsAbsent", block(std::string("\0" "1.0", 4)), std::nullopt},
        BytesToTextCase{"EmptyIsAbsent", ByteBlock{}, std::nullopt},
        BytesToTextCase{"HighBytesKept", block("\xef\xbb\xbf" "1.0\xff"), "\xef\xbb\xbf" "1.0\xff"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CompareCase {
  const char* name;
  Text a;
  Text b;
  int expected;
};

void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

class CompareTextTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareTextTest, ComparesBytewiseUpToNul) {
  const CompareCase& c = GetParam();
  EXPECT_EQ(compareText(c.a, c.b), c.expected);
  // The order is antisymmetric in every case.
  EXPECT_EQ(compareText(c.b, c.a), -c.expected);
}

// Absent text; the rows show it equals empty text and text that starts with NUL, and sorts before
// any nonempty text.
const Text kAbsent = std::nullopt;

// Worked rows: "1.0" against "1.00" gives -1 because the shorter prefix sorts first; "\x80"
// against "\x7f" gives 1, so bytes compare unsigned; "abc" after "ABC" because lower-case bytes
// are larger.
INSTANTIATE_TEST_SUITE_P(
    Table, CompareTextTest,
    ::testing::Values(
        CompareCase{"Equal", "1.0", "1.0", 0},
        CompareCase{"BothAbsent", kAbsent, kAbsent, 0},
        CompareCase{"AbsentEqualsEmpty", kAbsent, "", 0},
        CompareCase{"AbsentEqualsLeadingNul", kAbsent, std::string("\0x", 2), 0},
        CompareCase{"AbsentBeforeText", kAbsent, "1.0", -1},
        CompareCase{"EmptyBeforeText", "", "1.0", -1},
        CompareCase{"TrailingCrLfDiffers", "1.0", "1.0\r\n", -1},
        CompareCase{"TrailingSpaceDiffers", "1.0", "1.0 ", -1},
        CompareCase{"LongerDiffers", "1.0", "1.00", -1},
        CompareCase{"Newer", "1.0", "1.1", -1},
        CompareCase{"Older", "1.0", "0.9", 1},
        CompareCase{"CaseSensitive", "abc", "ABC", 1},
        CompareCase{"StopsAtEmbeddedNul", "1.0", std::string("1.0\0junk", 8), 0},
        CompareCase{"UnsignedBytes", "\x80", "\x7f", 1},
        CompareCase{"HighByteAfterPrefix", "1.0", "1.0\xff", -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantelo::update
