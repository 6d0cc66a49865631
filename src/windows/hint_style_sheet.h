#pragma once
#include <string_view>

namespace vantelo::windows {

// The style sheet the update window's hint is drawn with: 17 rules, each
// ending in CR LF. It is UTF-8 here; in GBK it is 990 bytes.
extern const std::string_view kRichTextStyleSheet;

}  // namespace vantelo::windows
