#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/style_sheet.h"

namespace vantelo::controls {

// A stretch of the text with one look. Offsets are bytes into RichText::text.
struct RichTextRun {
  std::size_t start = 0, end = 0;
  TextStyle style;
  int link = -1;                     // index into RichText::links, or -1
  std::optional<TextStyle> hovered;  // the look while the pointer is on its link
};

struct RichTextLink {
  std::string href;
  std::string text;  // the link's text as shown
};

// Marked-up text turned into plain UTF-8 with styled runs. LF is a line
// break and CR is dropped; white space is otherwise kept as written.
struct RichText {
  std::string text;
  std::vector<RichTextRun> runs;
  std::vector<RichTextLink> links;
};

// Reads the small HTML subset the rich-text view draws: text, character
// references, p, br, div, b/strong, i/em, u, h1..h6, pre, code, a, sub, sup,
// big, small, span (with class). Unknown tags are skipped with their content
// kept; a '<' that starts no complete tag is text. Styles come from the
// sheet; the body rule sets the base look. Invalid UTF-8 is repaired.
RichText parseRichText(std::string_view html, const std::vector<StyleRule>& sheet);

}  // namespace vantelo::controls
