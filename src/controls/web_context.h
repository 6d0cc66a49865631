#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

namespace vantelo::controls {

// The engine context all page views share: cookies, cache and site storage
// persist in the user's XDG data and cache folders, so a login is kept.
WebKitWebContext* sharedWebContext();

}  // namespace vantelo::controls
