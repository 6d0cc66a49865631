/*
 * Reads a small CSS subset into rules and applies their declarations to a TextStyle.
 * parseStyleSheet drops comments, cuts the text at braces, and gives each selector of a comma list
 * its own copy of the block's declarations, with selectors and property names lower-cased and
 * values kept as written. applyDeclarations walks the declarations in order, so a later one
 * overrides an earlier; font sizes resolve against the parent's size, and a value that does not
 * parse leaves its field unchanged. Colours come as #rgb, #rrggbb or one of a fixed list of names.
 */
#include "controls/style_sheet.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace vantelo::controls {

namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::string lower(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

std::string withoutComments(std::string_view css) {
  std::string result;
  result.reserve(css.size());
  for (std::size_t i = 0; i < css.size(); ++i) {
    if (css[i] == '/' && i + 1 < css.size() && css[i + 1] == '*') {
      const std::size_t end = css.find("*/", i + 2);
      // An unclosed comment runs to the end, so the rest of the text goes.
      if (end == std::string_view::npos) break;
      i = end + 1;
      result += ' ';
    } else {
      result += css[i];
    }
  }
  return result;
}

Declarations parseDeclarations(std::string_view block) {
  Declarations declarations;
  std::size_t start = 0;
  // Using <= lets the last item, which has no ';' after it, be read; empty items, items without a
  // colon and items with an empty side are skipped.
  while (start <= block.size()) {
    std::size_t end = block.find(';', start);
    if (end == std::string_view::npos) end = block.size();
    const std::string_view item = block.substr(start, end - start);
    // Only the first colon splits, so a value may hold colons of its own.
    const std::size_t colon = item.find(':');
    if (colon != std::string_view::npos) {
      const std::string_view name = trim(item.substr(0, colon));
      const std::string_view value = trim(item.substr(colon + 1));
      if (!name.empty() && !value.empty()) declarations.emplace_back(lower(name), std::string(value));
    }
    start = end + 1;
  }
  return declarations;
}

// A number with an optional unit; false when there is no number.
bool parseLength(std::string_view value, double& number, std::string& unit) {
  value = trim(value);
  std::size_t digits = 0;
  while (digits < value.size() && (std::isdigit(static_cast<unsigned char>(value[digits])) || value[digits] == '.' ||
                                   (digits == 0 && (value[0] == '-' || value[0] == '+')))) {
    ++digits;
  }
  if (digits == 0) return false;
  const std::string numberText(value.substr(0, digits));
  char* end = nullptr;
  number = std::strtod(numberText.c_str(), &end);
  // A sign alone, or dots alone, give no number.
  if (end == numberText.c_str()) return false;
  // The unit is the rest after the number, trimmed, so "12 px" reads as 12 and "px".
  unit = lower(trim(value.substr(digits)));
  return true;
}

std::optional<double> parseFontSize(std::string_view value, double parentSizePt) {
  const std::string keyword = lower(trim(value));
  // Keywords step by a factor of 1.2: from 12 pt, smaller gives 10 and larger 14.4.
  if (keyword == "smaller") return parentSizePt / 1.2;
  if (keyword == "larger") return parentSizePt * 1.2;
  double number = 0;
  std::string unit;
  if (!parseLength(value, number, unit)) return std::nullopt;
  double size;
  if (unit == "pt") {
    size = number;
  } else if (unit == "%") {
    size = parentSizePt * number / 100.0;
  } else if (unit == "px") {
    // At 96 pixels to 72 points, 16px is 12 pt; likewise 150% of 10 pt is 15 pt.
    size = number * 72.0 / 96.0;
  } else if (unit == "em") {
    size = parentSizePt * number;
  } else {
    // A bare number with no unit is refused too.
    return std::nullopt;
  }
  // Nothing sensible is drawn below a point or above a few hundred.
  if (!(size >= 1.0 && size <= 500.0)) return std::nullopt;
  return size;
}

struct NamedColour {
  const char* name;
  std::uint32_t rgb;
};

constexpr NamedColour kColours[] = {
    {"black", 0x000000},  {"white", 0xFFFFFF},  {"red", 0xFF0000},     {"green", 0x008000},   {"blue", 0x0000FF},
    {"yellow", 0xFFFF00}, {"gray", 0x808080},   {"grey", 0x808080},    {"silver", 0xC0C0C0},  {"maroon", 0x800000},
    {"navy", 0x000080},   {"purple", 0x800080}, {"teal", 0x008080},    {"olive", 0x808000},   {"lime", 0x00FF00},
    {"aqua", 0x00FFFF},   {"cyan", 0x00FFFF},   {"fuchsia", 0xFF00FF}, {"magenta", 0xFF00FF}, {"orange", 0xFFA500},
};

}  // namespace

std::optional<std::uint32_t> parseColour(std::string_view value) {
  const std::string text = lower(trim(value));
  if (!text.empty() && text[0] == '#') {
    const std::string_view hex = std::string_view(text).substr(1);
    if (hex.size() != 3 && hex.size() != 6) return std::nullopt;
    if (!std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); })) return std::nullopt;
    std::uint32_t rgb = 0;
    // Every digit has been checked as hex, so from_chars reads all of them, at most six.
    std::from_chars(hex.data(), hex.data() + hex.size(), rgb, 16);
    if (hex.size() == 3) {
      const std::uint32_t r = (rgb >> 8) & 0xF, g = (rgb >> 4) & 0xF, b = rgb & 0xF;
      // Each short digit is doubled: #abc gives 0xAABBCC, since 0xA × 0x11 = 0xAA.
      rgb = (r * 0x11) << 16 | (g * 0x11) << 8 | (b * 0x11);
    }
    return rgb;
  }
  for (const auto& colour : kColours) {
    // Names match exactly after lower-casing; anything else, rgb() included, gives none.
    if (text == colour.name) return colour.rgb;
  }
  return std::nullopt;
}

std::string parseFontFamily(std::string_view value) {
  std::string result;
  std::size_t start = 0;
  while (start <= value.size()) {
    std::size_t end = value.find(',', start);
    if (end == std::string_view::npos) end = value.size();
    std::string_view name = trim(value.substr(start, end - start));
    // Quotes are stripped only when both ends carry the same one.
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front()) {
      name = trim(name.substr(1, name.size() - 2));
    }
    if (!name.empty()) {
      if (!result.empty()) result += ',';
      // Names are joined with bare commas: "DejaVu Sans", serif gives DejaVu Sans,serif.
      result += name;
    }
    start = end + 1;
  }
  return result;
}

std::vector<StyleRule> parseStyleSheet(std::string_view css) {
  const std::string text = withoutComments(css);
  std::vector<StyleRule> rules;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    // Text after the last block, or with no block at all, is ignored.
    if (open == std::string::npos) break;
    const std::size_t close = text.find('}', open + 1);
    // A block missing its '}' runs to the end of the text and is the last.
    const std::size_t blockEnd = close == std::string::npos ? text.size() : close;
    const Declarations declarations = parseDeclarations(std::string_view(text).substr(open + 1, blockEnd - open - 1));
    const std::string_view selectors = std::string_view(text).substr(at, open - at);
    std::size_t start = 0;
    while (start <= selectors.size()) {
      std::size_t end = selectors.find(',', start);
      if (end == std::string_view::npos) end = selectors.size();
      const std::string_view selector = trim(selectors.substr(start, end - start));
      // Empty selectors, as in "a,,b", are dropped.
      if (!selector.empty()) rules.push_back({lower(selector), declarations});
      start = end + 1;
    }
    if (close == std::string::npos) break;
    at = close + 1;
  }
  return rules;
}

void applyDeclarations(TextStyle& style, const Declarations& declarations, double parentSizePt) {
  for (const auto& [name, value] : declarations) {
    // Lower-cased once for the keyword tests; the value parsers get the raw value and trim it
    // themselves.
    const std::string keyword = lower(trim(value));
    if (name == "font-size") {
      if (auto size = parseFontSize(value, parentSizePt)) style.fontSizePt = *size;
    } else if (name == "color") {
      if (auto colour = parseColour(value)) style.colour = *colour;
    } else if (name == "background-color") {
      // transparent removes the background; any other unreadable value keeps the old one.
      if (keyword == "transparent") {
        style.background.reset();
      } else if (auto colour = parseColour(value)) {
        style.background = *colour;
      }
    } else if (name == "font-family") {
      std::string family = parseFontFamily(value);
      if (!family.empty()) style.fontFamily = std::move(family);
    } else if (name == "font-weight") {
      if (keyword == "bold" || keyword == "bolder") {
        style.bold = true;
      } else if (keyword == "normal" || keyword == "lighter") {
        style.bold = false;
      } else if (int weight = std::atoi(keyword.c_str()); weight > 0) {
        style.bold = weight >= 600;
      }
    } else if (name == "font-style") {
      // Any other value, normal included, turns italic off.
      style.italic = keyword == "italic" || keyword == "oblique";
    } else if (name == "text-decoration") {
      // Both are searched as substrings, so "underline line-through" sets both and "none" clears
      // both.
      style.underline = keyword.find("underline") != std::string::npos;
      style.strikeThrough = keyword.find("line-through") != std::string::npos;
    } else if (name == "vertical-align") {
      // Values outside these lists leave the alignment as it was.
      if (keyword == "sub" || keyword == "bottom" || keyword == "text-bottom") {
        style.verticalAlign = -1;
      } else if (keyword == "super" || keyword == "top" || keyword == "text-top") {
        style.verticalAlign = 1;
      } else if (keyword == "baseline") {
        style.verticalAlign = 0;
      }
    }
  }
}

}  // namespace vantelo::controls
