#pragma once

typedef struct _WebKitWebView WebKitWebView;

namespace vantelo::controls {

// Whether the engine shows a page at this address in a view's main frame:
// web pages, about:blank, and the data: and blob: pages a site makes.
// mailto:, resource: (the program's own built-in files), file: and schemes
// nobody handles are not pages of the site.
bool mainFrameShows(const char* address);

// A main-frame navigation to an address the engine cannot show keeps the
// page that is there. Left to the engine, an unknown scheme ends in an
// error page and resource: shows one of the program's own files: either
// leaves a blank view in the frame, with nothing there to go back by.
// Frames inside the page are left as they are.
void keepPageOnUnshowableAddress(WebKitWebView* view);

}  // namespace vantelo::controls
