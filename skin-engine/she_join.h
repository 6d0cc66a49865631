// Joins the stylesheet every skin shares with one skin's palette: each
// ${key} in the stylesheet is replaced by the palette's entry of that name.
// Pure text in, text out, so the build tool and the tests share it. See
// FORMAT.md for the palette format.
#pragma once

#include <string>
#include <string_view>

namespace vantelo::skinengine {

struct JoinSource {
  std::string_view fileName;  // for messages only
  std::string_view text;
};

struct JoinResult {
  std::string stylesheet;  // the joined stylesheet when error is empty
  std::string error;       // names the file, the line and the key at fault
};

// `number` is the skin's number as its palette's file name spells it ("07");
// it fills ${number} and is not a palette entry. Every placeholder must have
// an entry, and every entry must be used.
JoinResult joinSkin(const JoinSource& stylesheet, const JoinSource& palette, std::string_view number);

}  // namespace vantelo::skinengine
