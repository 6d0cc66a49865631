#include "controls/live_media_trim.h"

#include <webkit2/webkit2.h>

extern const unsigned char live_media_trim_script_data[];

namespace vantelo::controls {

// The engine (WebKitGTK) offers no switch for this: its source buffers hold
// up to ~300 MB each before it evicts anything, the MSE_MAX_BUFFER_SIZE
// variable is read by the WPE port only, and its memory pressure handling
// acts only near a whole-process limit and releases media of a
// ManagedMediaSource only, which players here do not use. So a script of
// our own does it, in the page's world, where the page's buffers are.
void trimLiveMediaBehindPlayHead(WebKitWebView* view) {
  static WebKitUserScript* script = webkit_user_script_new(
      reinterpret_cast<const char*>(live_media_trim_script_data), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view), script);
}

}  // namespace vantelo::controls
