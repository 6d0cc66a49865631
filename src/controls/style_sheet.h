#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantelo::controls {

using Declarations = std::vector<std::pair<std::string, std::string>>;  // property, value; lower-case names

struct StyleRule {
  std::string selector;  // one simple selector, e.g. "body", "a:link", ".comment", "span.comment"
  Declarations declarations;
};

// The rules of a style sheet, in order. Selector lists ("h1, h2") become one
// rule per selector; comments and malformed parts are skipped.
std::vector<StyleRule> parseStyleSheet(std::string_view css);

// How a run of rich text looks.
struct TextStyle {
  std::string fontFamily = "Sans";  // a Pango family list, "宋体,Verdana"
  double fontSizePt = 10;
  std::uint32_t colour = 0x000000;  // 0xRRGGBB
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeThrough = false;
  std::optional<std::uint32_t> background;
  int verticalAlign = 0;  // -1 lowered (sub), +1 raised (sup)

  bool operator==(const TextStyle&) const = default;
};

// Applies declarations over a style; percentages of font-size are of the
// parent's size. Unknown properties and values that do not parse are ignored.
void applyDeclarations(TextStyle& style, const Declarations& declarations, double parentSizePt);

// "#rgb", "#rrggbb" or a colour name.
std::optional<std::uint32_t> parseColour(std::string_view value);

// A CSS family list, quotes removed: "\"宋体\",Verdana" -> "宋体,Verdana".
std::string parseFontFamily(std::string_view value);

}  // namespace vantelo::controls
