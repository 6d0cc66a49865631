#pragma once
#include <string>

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

namespace vantelo::controls {

// The engine context all page views share: cookies, cache and site storage
// persist in the user's XDG data and cache folders, so a login is kept.
WebKitWebContext* sharedWebContext();

// A page view's share of the budget for what pages store (README, "What a
// page may take"): call for each view, which loads `home`, before it loads.
void keepPageStorageWithinBudget(WebKitWebView* view, const std::string& home);

}  // namespace vantelo::controls
