#pragma once

typedef struct _WebKitWebView WebKitWebView;

namespace vantelo::controls {

// Lets the view's pages play live media for hours in bounded memory: what a
// live stream (infinite or growing duration) played more than a minute ago
// is released from its source buffers. Finite videos are left alone.
void trimLiveMediaBehindPlayHead(WebKitWebView* view);

}  // namespace vantelo::controls
