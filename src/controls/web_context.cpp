#include "controls/web_context.h"

#include <glib.h>
#include <webkit2/webkit2.h>

#include <string>

#include "controls/page_downloads.h"
#include "controls/web_process_sandbox.h"

namespace vantelo::controls {

WebKitWebContext* sharedWebContext() {
  static WebKitWebContext* context = [] {
    const std::string data = std::string(g_get_user_data_dir()) + "/vantelo";
    const std::string cache = std::string(g_get_user_cache_dir()) + "/vantelo";
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                                                        "base-cache-directory", cache.c_str(), nullptr);
    WebKitWebContext* created = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    // A page's script then reaches no more of the machine than the engine
    // lets it. Only possible before the first web process starts, which is
    // why it is done here, where the context is made.
    if (webProcessSandboxWorks()) webkit_web_context_set_sandbox_enabled(created, TRUE);
    WebKitCookieManager* cookies = webkit_web_context_get_cookie_manager(created);
    const std::string cookieFile = data + "/cookies.sqlite";
    webkit_cookie_manager_set_persistent_storage(cookies, cookieFile.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    webkit_web_context_set_cache_model(created, WEBKIT_CACHE_MODEL_WEB_BROWSER);
    refuseEveryDownload(created);
    return created;
  }();
  return context;
}

}  // namespace vantelo::controls
