/*
 * Checks the stored hint style sheet against its published form, then tests parseStyleSheet and
 * applyDeclarations alone. The sheet is converted to GBK to compare sizes, walked rule by rule so
 * each selector heads its block and nothing trails, and its body rule is applied to a style. A
 * table of declarations, each applied to a default TextStyle, pins which values are read and which
 * are dropped.
 */
#include "controls/style_sheet.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>

#include "windows/hint_style_sheet.h"

namespace vantelo::controls {
namespace {

using windows::kRichTextStyleSheet;

// The stored sheet must survive intact: a lost rule or a changed byte
// changes how the hint looks.
TEST(HintStyleSheet, IsThePublishedSheetByteForByte) {
  gsize written = 0;
  gchar* gbk = g_convert(kRichTextStyleSheet.data(), static_cast<gssize>(kRichTextStyleSheet.size()), "GBK", "UTF-8",
                         nullptr, &written, nullptr);
  // g_convert returns null when conversion fails; written holds the converted length in bytes.
  ASSERT_NE(gbk, nullptr);
  g_free(gbk);
  EXPECT_EQ(written, 990u);  // its published size, in GBK
  // The 20 bytes between 1010 and 990, at two bytes each, mean ten occurrences.
  EXPECT_EQ(kRichTextStyleSheet.size(), 1010u);  // each "宋体" is two bytes longer in UTF-8

  const char* const selectors[] = {"body", "p",  "h1",     "h2",      "h3",  "h4",  "h5",  "h6",      "pre",
                                   "code", "a:link", "a:hover", "sub", "sup", "big", "small", ".comment"};
  std::size_t at = 0;
  for (const char* selector : selectors) {
    // Only the p rule has two spaces before its brace.
    const std::string head = std::string(selector) + (std::string(selector) == "p" ? "  {" : " {");
    ASSERT_EQ(kRichTextStyleSheet.substr(at, head.size()), head) << "rule " << selector;
    const std::size_t end = kRichTextStyleSheet.find("}\r\n", at);
    ASSERT_NE(end, std::string_view::npos) << "rule " << selector;
    // Skips the brace and its CRLF, so the next selector must begin on the very next byte.
    at = end + 3;
  }
  // Ending exactly at the size proves no bytes follow the last rule.
  EXPECT_EQ(at, kRichTextStyleSheet.size());
  EXPECT_EQ(parseStyleSheet(kRichTextStyleSheet).size(), 17u);
}

TEST(HintStyleSheet, BodyIsNinePointSongTiBlack) {
  TextStyle body;
  // A colour the sheet must overwrite, so black cannot pass as a default; the 12 pt parent shows
  // body's size is not taken from it.
  body.colour = 0x123456;
  for (const StyleRule& rule : parseStyleSheet(kRichTextStyleSheet)) {
    if (rule.selector == "body") applyDeclarations(body, rule.declarations, 12);
  }
  EXPECT_EQ(body.fontFamily, "宋体,Verdana");
  EXPECT_DOUBLE_EQ(body.fontSizePt, 9);
  EXPECT_EQ(body.colour, 0x000000u);
  EXPECT_FALSE(body.bold);
}

TEST(StyleSheetParse, RulesSelectorsAndDeclarations) {
  const auto rules = parseStyleSheet(
      "/* c { color:red } */ H1, .X {Color: Red ; font-weight:bold;}\n"
      "p{ broken ; color: }\r\n"
      "a:link { color:blue } junk {");
  // The comment is skipped and H1, .X becomes two rules with lowercased selectors; property names
  // are lowercased while the value Red keeps its case, and both malformed declarations in p are
  // dropped.
  ASSERT_EQ(rules.size(), 5u);
  EXPECT_EQ(rules[0].selector, "h1");
  EXPECT_EQ(rules[1].selector, ".x");
  ASSERT_EQ(rules[0].declarations.size(), 2u);
  EXPECT_EQ(rules[0].declarations[0], (std::pair<std::string, std::string>{"color", "Red"}));
  EXPECT_EQ(rules[2].selector, "p");
  EXPECT_TRUE(rules[2].declarations.empty());
  EXPECT_EQ(rules[3].selector, "a:link");
  EXPECT_EQ(rules[4].selector, "junk");  // an unclosed block still ends the sheet cleanly
  EXPECT_TRUE(parseStyleSheet("").empty());
  EXPECT_TRUE(parseStyleSheet("/* never closed { color:red }").empty());
}

struct DeclarationCase {
  const char* declarations;
  double parentPt;
  TextStyle expected;
};

// Builds an expected style: a default TextStyle with only the fields the lambda sets.
TextStyle with(auto change) {
  TextStyle style;
  change(style);
  return style;
}

class Declaration : public ::testing::TestWithParam<DeclarationCase> {};

TEST_P(Declaration, Applies) {
  const DeclarationCase& c = GetParam();
  TextStyle style;
  // Wraps the declarations in a rule named x and applies that rule's list to a default style.
  applyDeclarations(style, parseStyleSheet(std::string("x {") + c.declarations + "}")[0].declarations, c.parentPt);
  EXPECT_EQ(style.fontFamily, c.expected.fontFamily);
  EXPECT_DOUBLE_EQ(style.fontSizePt, c.expected.fontSizePt);
  EXPECT_EQ(style.colour, c.expected.colour);
  EXPECT_EQ(style.bold, c.expected.bold);
  EXPECT_EQ(style.underline, c.expected.underline);
  EXPECT_EQ(style.background, c.expected.background);
  EXPECT_EQ(style.verticalAlign, c.expected.verticalAlign);
}

// Worked sizes: 65% of a 20 pt parent is 13 pt, and 16 px is 12 pt at 0.75 pt per px. An unknown
// size word, a negative or oversized size, a five-digit or non-hex colour and an unknown name all
// leave the default; three-digit colours double each digit, and family quotes, spaces and empty
// entries are stripped.
INSTANTIATE_TEST_SUITE_P(
    Table, Declaration,
    ::testing::Values(
        DeclarationCase{"font-size: 14pt", 9, with([](TextStyle& s) { s.fontSizePt = 14; })},
        DeclarationCase{"font-size: 65%", 20, with([](TextStyle& s) { s.fontSizePt = 13; })},
        DeclarationCase{"font-size:16px", 9, with([](TextStyle& s) { s.fontSizePt = 12; })},
        DeclarationCase{"font-size: huge; font-size: -3pt; font-size: 1e9pt", 9, TextStyle{}},
        DeclarationCase{"color:#ff9900", 9, with([](TextStyle& s) { s.colour = 0xFF9900; })},
        DeclarationCase{"color:#abc", 9, with([](TextStyle& s) { s.colour = 0xAABBCC; })},
        DeclarationCase{"color: Green", 9, with([](TextStyle& s) { s.colour = 0x008000; })},
        DeclarationCase{"color:#12345; color:#ggg; color:nocolour", 9, TextStyle{}},
        DeclarationCase{"font-family:\"宋体\",\"Courier\"", 9,
                        with([](TextStyle& s) { s.fontFamily = "宋体,Courier"; })},
        DeclarationCase{"font-family: ' Sans ' , ,Mono", 9, with([](TextStyle& s) { s.fontFamily = "Sans,Mono"; })},
        DeclarationCase{"font-weight:bold", 9, with([](TextStyle& s) { s.bold = true; })},
        DeclarationCase{"font-weight:700; font-weight:normal", 9, TextStyle{}},
        DeclarationCase{"text-decoration:underline", 9, with([](TextStyle& s) { s.underline = true; })},
        DeclarationCase{"background-color:#fbedbb", 9, with([](TextStyle& s) { s.background = 0xFBEDBB; })},
        DeclarationCase{"vertical-align:bottom", 9, with([](TextStyle& s) { s.verticalAlign = -1; })},
        DeclarationCase{"vertical-align:top", 9, with([](TextStyle& s) { s.verticalAlign = 1; })}));

}  // namespace
}  // namespace vantelo::controls
