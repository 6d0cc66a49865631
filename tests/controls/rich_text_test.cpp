/*
 * Checks parseRichText, which turns hint markup and parsed style rules into plain text, style runs
 * over that text and a list of links. A table pins the shown text for entities, tags, comments,
 * line breaks and broken input, and further tests look up the style at a piece of text.
 */
#include "controls/rich_text.h"

#include <gtest/gtest.h>

#include <string>

#include "windows/hint_style_sheet.h"

namespace vantelo::controls {
namespace {

using windows::kRichTextStyleSheet;

const std::vector<StyleRule>& sheet() {
  // Parsed once on first use and shared by every test here.
  static const std::vector<StyleRule> rules = parseStyleSheet(kRichTextStyleSheet);
  return rules;
}

struct TextCase {
  const char* name;
  const char* html;
  const char* text;
};

class ShownText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ShownText, Is) {
  const RichText content = parseRichText(GetParam().html, sheet());
  EXPECT_EQ(content.text, GetParam().text);
  // The runs cover the text without gaps or overlaps.
  std::size_t at = 0;
  // Each run must start where the last ended and be non-empty; at must then reach the text's end,
  // which for empty input with no runs is 0.
  for (const RichTextRun& run : content.runs) {
    EXPECT_EQ(run.start, at);
    EXPECT_LT(run.start, run.end);
    at = run.end;
  }
  EXPECT_EQ(at, content.text.size());
}

// Rejected references stay literal: a code of 0, the surrogate 0xD800, 1114112 (0x110000, one past
// the last code point) and one missing its semicolon. A lone CR is dropped while CRLF becomes LF,
// and the byte 0xFF becomes U+FFFD, encoded EF BF BD; the literal is split so the hex escape
// cannot swallow the b.
INSTANTIATE_TEST_SUITE_P(
    Table, ShownText,
    ::testing::Values(
        TextCase{"HintCrLfIsThreeLines",
                 "如果当前不是最新版本，\r\n请登录官方下载最新版本，\r\n或者加QQ:800012345获取最新版本！",
                 "如果当前不是最新版本，\n请登录官方下载最新版本，\n或者加QQ:800012345获取最新版本！"},
        TextCase{"LoneCrIgnored", "a\rb\r", "ab"},
        TextCase{"Entities", "&amp;&lt;b&gt;&quot;&nbsp;&#65;&#x4e2d;", "&<b>\"\u00a0A中"},
        TextCase{"NoEntities", "&unknown; & x &#0; &#xD800; &#1114112; &#12", "&unknown; & x &#0; &#xD800; &#1114112; &#12"},
        TextCase{"UnknownTagsKeepContent", "<blink>on</blink><foo bar=\"x > y\">z</foo>", "onz"},
        TextCase{"UnterminatedTagIsText", "a <b and more", "a <b and more"},
        TextCase{"LessThanNoTag", "1 < 2 <> 3", "1 < 2 <> 3"},
        TextCase{"NestedTags", "<b>x<i>y</b>z</i>", "xyz"},
        TextCase{"StrayClosingTag", "a</p></b>b", "ab"},
        TextCase{"LineBreaksAndBlocks", "x<br>y<br/>z<p>para</p><h1>head</h1>tail", "x\ny\nz\npara\nhead\ntail"},
        TextCase{"CommentsAndScripts", "a<!-- <b>hidden</b> -->b<script>x<y</script>c<!DOCTYPE html>", "abc"},
        TextCase{"UnclosedComment", "a<!-- forever", "a"},
        TextCase{"InvalidUtf8Repaired", "a\xff" "b", "a\xef\xbf\xbd" "b"},
        TextCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

const TextStyle& styleAt(const RichText& content, const std::string& piece) {
  // The first occurrence decides; if the piece is absent, find gives npos, no run contains it and
  // the test fails below.
  const std::size_t at = content.text.find(piece);
  for (const RichTextRun& run : content.runs) {
    if (at >= run.start && at < run.end) return run.style;
  }
  ADD_FAILURE() << "no run for " << piece;
  // Returned so the caller still holds a valid reference after the failure is recorded.
  static TextStyle none;
  return none;
}

TEST(RichTextStyles, ComeFromTheSheet) {
  const RichText content = parseRichText(
      "body<h1>one</h1><h6>six</h6><code>code</code><span class=\"comment\">note</span>"
      "<b>bold</b><pre>pre</pre><big>big</big><sub>sub</sub>",
      sheet());
  const TextStyle& body = styleAt(content, "body");
  EXPECT_EQ(body.fontFamily, "宋体,Verdana");
  EXPECT_DOUBLE_EQ(body.fontSizePt, 9);
  EXPECT_EQ(body.colour, 0x000000u);

  const TextStyle& h1 = styleAt(content, "one");
  EXPECT_DOUBLE_EQ(h1.fontSizePt, 14);
  EXPECT_TRUE(h1.bold);
  const TextStyle& h6 = styleAt(content, "six");
  EXPECT_DOUBLE_EQ(h6.fontSizePt, 9 * 0.65);  // a share of the body's size
  EXPECT_FALSE(h6.bold);
  EXPECT_EQ(h6.colour, 0x626262u);
  EXPECT_EQ(styleAt(content, "code").colour, 0x990000u);
  EXPECT_EQ(styleAt(content, "code").fontFamily, "宋体,Arial");
  EXPECT_EQ(styleAt(content, "note").colour, 0x008000u);
  EXPECT_TRUE(styleAt(content, "bold").bold);
  EXPECT_EQ(styleAt(content, "pre").background, std::optional<std::uint32_t>(0xFBEDBB));
  // 1.25 of the body's 9 pt is 11.25 pt.
  EXPECT_DOUBLE_EQ(styleAt(content, "big").fontSizePt, 9 * 1.25);
  EXPECT_EQ(styleAt(content, "sub").verticalAlign, -1);
}

TEST(RichTextStyles, WithoutASheetNothingIsSongTi) {
  // With no rules, the text keeps TextStyle's default family, not the sheet's body family.
  const RichText content = parseRichText("plain", {});
  EXPECT_NE(styleAt(content, "plain").fontFamily, "宋体,Verdana");
}

TEST(RichTextLinks, CarryTheirTextAndLook) {
  const RichText content =
      parseRichText("see <a href='msg:open'>the <b>help</b></a> or <a href=\"http://x/?a=1&amp;b=2\">web</a>", sheet());
  ASSERT_EQ(content.links.size(), 2u);
  EXPECT_EQ(content.links[0].href, "msg:open");
  EXPECT_EQ(content.links[0].text, "the help");
  EXPECT_EQ(content.links[1].href, "http://x/?a=1&b=2");
  EXPECT_EQ(content.links[1].text, "web");

  for (const RichTextRun& run : content.runs) {
    const std::string piece = content.text.substr(run.start, run.end - run.start);
    if (piece == "see " || piece == " or ") {
      EXPECT_EQ(run.link, -1);
      continue;
    }
    ASSERT_GE(run.link, 0) << piece;
    EXPECT_EQ(run.style.colour, 0x0000FFu) << piece;
    EXPECT_FALSE(run.style.underline) << piece;  // a:link: no underline
    ASSERT_TRUE(run.hovered.has_value()) << piece;
    EXPECT_TRUE(run.hovered->underline) << piece;  // a:hover: underlined
    // The hovered style keeps the inner b's weight, so only the help run is bold under hover.
    EXPECT_EQ(run.hovered->bold, piece == "help") << piece;
  }
}

}  // namespace
}  // namespace vantelo::controls
