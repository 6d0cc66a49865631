/*
 * Keeps the bytes sites have stored under a limit by removing the swept storage types of every
 * site that is not a page view's home. All state sits in one shared Sweep: sweepSiteStorageOver
 * must set the manager before any look does work, and watchPageViewStorage adds home hosts and
 * hooks each view's commits to look. A look measures two folders and, when over the limit, fetches
 * the site list, filters out home sites and removes the rest asynchronously; one pass runs at a
 * time, and a look asked for meanwhile runs again when it ends.
 */
#include "controls/site_storage_sweep.h"

#include <glib.h>

#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

namespace vantelo::controls {

namespace {

// What a page stores on purpose; not cookies, not the HTTP cache.
constexpr auto kSweptTypes = static_cast<WebKitWebsiteDataTypes>(
    WEBKIT_WEBSITE_DATA_LOCAL_STORAGE | WEBKIT_WEBSITE_DATA_INDEXEDDB_DATABASES | WEBKIT_WEBSITE_DATA_DOM_CACHE |
    WEBKIT_WEBSITE_DATA_SERVICE_WORKER_REGISTRATIONS | WEBKIT_WEBSITE_DATA_OFFLINE_APPLICATION_CACHE |
    WEBKIT_WEBSITE_DATA_WEBSQL_DATABASES);

struct Sweep {
  unsigned long long limit = 0;
  WebKitWebsiteDataManager* manager = nullptr;
  std::filesystem::path data, cacheStorage;
  std::set<std::string> homeHosts;
  // True from the fetch until the removal finishes; again records looks asked for in between.
  bool running = false;
  bool again = false;
};

Sweep& sweep() {
  static Sweep state;
  return state;
}

// Errors end the walk quietly with the sum so far, so a missing folder counts as 0; files whose
// size cannot be read are left out.
unsigned long long folderBytes(const std::filesystem::path& folder) {
  unsigned long long used = 0;
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code sizeError;
    if (it->is_regular_file(sizeError)) {
      const auto size = it->file_size(sizeError);
      if (!sizeError) used += size;
    }
  }
  return used;
}

// The engine names site data by the site's registrable domain (or its
// address); a home host is that name or below it.
bool isHome(const char* name) {
  const std::string site = name != nullptr ? name : "";
  for (const std::string& host : sweep().homeHosts) {
    if (host == site) return true;
    if (host.size() > site.size() && host.ends_with(site) && host[host.size() - site.size() - 1] == '.') return true;
  }
  return false;
}

void look();

void finished() {
  sweep().running = false;
  // exchange clears the flag before the new look, which may set it again.
  if (std::exchange(sweep().again, false)) look();
}

void removed(GObject* source, GAsyncResult* result, gpointer data) {
  webkit_website_data_manager_remove_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
  // The full fetched list, passed as user data, holds the references to every item, those just
  // removed included.
  g_list_free_full(static_cast<GList*>(data), reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
  finished();
}

void fetched(GObject* source, GAsyncResult* result, gpointer) {
  auto* manager = WEBKIT_WEBSITE_DATA_MANAGER(source);
  GList* all = webkit_website_data_manager_fetch_finish(manager, result, nullptr);
  GList* others = nullptr;
  for (GList* item = all; item != nullptr; item = item->next) {
    auto* site = static_cast<WebKitWebsiteData*>(item->data);
    // others only borrows items from all.
    if (!isHome(webkit_website_data_get_name(site))) others = g_list_prepend(others, site);
  }
  // Also reached when the fetch failed and returned no list.
  if (others == nullptr) {
    g_list_free_full(all, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
    return finished();
  }
  webkit_website_data_manager_remove(manager, kSweptTypes, others, nullptr, removed, all);
  // Frees only the nodes; the items stay owned by all until removed frees it.
  g_list_free(others);
}

void look() {
  Sweep& state = sweep();
  if (state.manager == nullptr) return;
  if (state.running) {
    state.again = true;
    return;
  }
  // At or under the limit nothing is fetched and running stays false.
  if (folderBytes(state.data) + folderBytes(state.cacheStorage) <= state.limit) return;
  state.running = true;
  webkit_website_data_manager_fetch(state.manager, kSweptTypes, nullptr, fetched, nullptr);
}

void loadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_COMMITTED) look();
}

}  // namespace

void sweepSiteStorageOver(unsigned long long limit, WebKitWebsiteDataManager* manager, const std::string& data,
                          const std::string& cache) {
  Sweep& state = sweep();
  state.limit = limit;
  state.manager = manager;
  state.data = data;
  // Only this subfolder of the cache folder is counted.
  state.cacheStorage = std::filesystem::path(cache) / "CacheStorage";
}

void watchPageViewStorage(WebKitWebView* view, const std::string& home) {
  if (GUri* uri = g_uri_parse(home.c_str(), G_URI_FLAGS_NONE, nullptr)) {
    if (const char* host = g_uri_get_host(uri)) {
      gchar* lowered = g_ascii_strdown(host, -1);
      // Hosts are kept lower-case and once each; a home that does not parse adds no host, but the
      // view is still watched.
      sweep().homeHosts.insert(lowered);
      g_free(lowered);
    }
    g_uri_unref(uri);
  }
  g_signal_connect(view, "load-changed", G_CALLBACK(loadChanged), nullptr);
  look();
}

}  // namespace vantelo::controls
