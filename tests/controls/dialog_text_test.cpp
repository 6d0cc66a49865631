/*
 * Table checks for the two text cutters. dialogTextForBox limits text to kMaxDialogChars
 * characters and kMaxDialogLines lines, and adds "…" whenever it cut something.
 * promptDefaultForBox only limits characters and adds no mark.
 */
#include "controls/dialog_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vantelo::controls {
namespace {

// 4 << 20 repeats gives 4194304 characters, far past either limit.
std::string repeat(const std::string& part, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += part;
  return out;
}

struct TextCase {
  std::string name;
  std::string message;
  std::string shown;
};

// Lets gtest name a failing parameter by its case name instead of printing megabyte strings.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class DialogText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DialogText, IsCutToWhatABoxCanShow) { EXPECT_EQ(dialogTextForBox(GetParam().message), GetParam().shown); }

const std::size_t kChars = kMaxDialogChars;
const std::size_t kLines = kMaxDialogLines;

// For "the line limit ends with a newline", the input holds kLines newlines. The expected text
// keeps kLines - 1 "l\n" lines, then the last "l" with the mark in place of its trailing newline.
// For "empty lines count", kLines + 3 bare newlines become kLines - 1 newlines plus "…".
// Wide-character rows count 节 once despite its three UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogText,
    ::testing::Values(
        TextCase{"empty", "", ""}, TextCase{"short text unchanged", "hello\nworld", "hello\nworld"},
        TextCase{"exactly the character limit", repeat("a", kChars), repeat("a", kChars)},
        TextCase{"one character over", repeat("a", kChars + 1), repeat("a", kChars) + "…"},
        TextCase{"megabytes on one line", repeat("x", 4 << 20), repeat("x", kChars) + "…"},
        // Characters, not bytes: three bytes each, and never cut in half.
        TextCase{"wide characters count once", repeat("节", kChars), repeat("节", kChars)},
        TextCase{"wide characters cut whole", repeat("节", kChars + 5), repeat("节", kChars) + "…"},
        TextCase{"exactly the line limit", repeat("l\n", kLines - 1) + "l", repeat("l\n", kLines - 1) + "l"},
        TextCase{"the line limit ends with a newline", repeat("l\n", kLines), repeat("l\n", kLines - 1) + "l…"},
        TextCase{"too many lines", repeat("line\n", 100000), repeat("line\n", kLines - 1) + "line…"},
        TextCase{"empty lines count", repeat("\n", kLines + 3), repeat("\n", kLines - 1) + "…"}));

class PromptDefault : public ::testing::TestWithParam<TextCase> {};

TEST_P(PromptDefault, IsCutToWhatAnEntryHoldsWithoutAMark) {
  EXPECT_EQ(promptDefaultForBox(GetParam().message), GetParam().shown);
}

// The same limits without a mark: kChars + 5 wide characters come back as exactly kChars.
INSTANTIATE_TEST_SUITE_P(
    Cases, PromptDefault,
    ::testing::Values(TextCase{"empty", "", ""}, TextCase{"short text unchanged", "默认", "默认"},
                      TextCase{"exactly the character limit", repeat("a", kChars), repeat("a", kChars)},
                      TextCase{"megabytes cut at the limit", repeat("x", 4 << 20), repeat("x", kChars)},
                      TextCase{"wide characters cut whole", repeat("节", kChars + 5), repeat("节", kChars)}));

}  // namespace
}  // namespace vantelo::controls
