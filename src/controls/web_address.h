#pragma once
#include <glib.h>

namespace vantelo::controls {

// An http or https address: the only kind a page may have the user's
// browser open.
inline bool isWebAddress(const char* uri) {
  return uri != nullptr &&
         (g_ascii_strncasecmp(uri, "http://", 7) == 0 || g_ascii_strncasecmp(uri, "https://", 8) == 0);
}

}  // namespace vantelo::controls
