#include "controls/web_context.h"

#include <glib.h>
#include <webkit2/webkit2.h>

#include <string>

#include "controls/page_downloads.h"
#include "controls/site_data_budget.h"
#include "controls/site_storage_sweep.h"
#include "controls/web_process_sandbox.h"

namespace vantelo::controls {

WebKitWebContext* sharedWebContext() {
  static WebKitWebContext* context = [] {
    const std::string data = std::string(g_get_user_data_dir()) + "/vantelo";
    const std::string cache = std::string(g_get_user_cache_dir()) + "/vantelo";
    WebKitWebsiteDataManager* manager = budgetedDataManager(data, cache);
    sweepSiteStorageOver(kTotalStorageBytes, manager, data, cache);
    WebKitMemoryPressureSettings* memory = webProcessMemorySettings();
    auto* created = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager,
                                                    "memory-pressure-settings", memory, nullptr));
    webkit_memory_pressure_settings_free(memory);
    g_object_unref(manager);
    // A page's script then reaches no more of the machine than the engine
    // lets it. Only possible before the first web process starts, which is
    // why it is done here, where the context is made.
    if (webProcessSandboxWorks()) webkit_web_context_set_sandbox_enabled(created, TRUE);
    WebKitCookieManager* cookies = webkit_web_context_get_cookie_manager(created);
    const std::string cookieFile = data + "/cookies.sqlite";
    webkit_cookie_manager_set_persistent_storage(cookies, cookieFile.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    // Frames of other sites keep no cookies (the engine's default, stated
    // here because the budget counts on it).
    webkit_cookie_manager_set_accept_policy(cookies, WEBKIT_COOKIE_POLICY_ACCEPT_NO_THIRD_PARTY);
    webkit_web_context_set_cache_model(created, WEBKIT_CACHE_MODEL_WEB_BROWSER);
    refuseEveryDownload(created);
    return created;
  }();
  return context;
}

void keepPageStorageWithinBudget(WebKitWebView* view, const std::string& home) {
  refuseUnboundedStorage(webkit_web_view_get_settings(view));
  watchPageViewStorage(view, home);
}

}  // namespace vantelo::controls
