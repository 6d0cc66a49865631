#pragma once
#include <webkit2/webkit2.h>

#include <string>

namespace vantelo::controls {

// The engine's total quota evicts only sites no page holds open, and the one
// web process that serves every page keeps them held: a page moving from
// site to site kept 20 MiB of each until the disk filled. So the program
// keeps the total itself. When what sites stored (the data folder and the
// Cache API's folder) passes `limit` bytes, the storage of every site but the
// page views' own goes: cookies and the HTTP cache stay. It looks when a
// page view comes (what an earlier run left) and whenever a view's page
// commits, since only a top-level page writes storage to disk (a framed
// site's is kept in memory).
void sweepSiteStorageOver(unsigned long long limit, WebKitWebsiteDataManager* manager, const std::string& data,
                          const std::string& cache);

// A page view that loads `home`: its site's storage stays, and each page it
// commits is a moment to look.
void watchPageViewStorage(WebKitWebView* view, const std::string& home);

}  // namespace vantelo::controls
