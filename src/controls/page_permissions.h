#pragma once

typedef struct _WebKitWebView WebKitWebView;

namespace vantelo::controls {

// A framed page gets nothing of the machine that it would have to ask for:
// every permission request (location, notifications, camera, microphone,
// clipboard, device information, pointer lock, storage access...) is
// denied, a permission query answers "denied", and printing is refused, in
// every view whether it may show dialogs or not. A page that asked to print
// again after every answer kept the print dialog up, and the window with it,
// for good; a locked pointer leaves the user no way to the window's close
// button.
void refusePermissionsAndPrinting(WebKitWebView* view);

}  // namespace vantelo::controls
