#include "controls/site_data_budget.h"

#include <glib.h>
#include <sys/statvfs.h>

#include <cstring>

#include "platform/private_files.h"

namespace vantelo::controls {

namespace {

constexpr std::uint64_t kEngineCapacityUnit = 1ull << 30;

// No kill threshold: the network process carries the live stream, and a
// network process killed for its size stopped the live video (tried). The
// quotas bound what pages keep; the limit makes the engine give back memory
// they freed.
WebKitMemoryPressureSettings* memorySettings(unsigned limitMiB) {
  WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(settings, limitMiB);
  return settings;
}

}  // namespace

std::optional<double> storageRatio(std::uint64_t bytes, const std::string& folder) {
  struct statvfs volume {};
  if (::statvfs(folder.c_str(), &volume) != 0) return std::nullopt;
  const std::uint64_t capacity = std::uint64_t{volume.f_blocks} * volume.f_frsize;
  const std::uint64_t units = (capacity + kEngineCapacityUnit - 1) / kEngineCapacityUnit;
  if (units == 0) return std::nullopt;
  const double ratio = static_cast<double>(bytes) / static_cast<double>(units * kEngineCapacityUnit);
  return ratio < 1.0 ? ratio : 1.0;
}

WebKitWebsiteDataManager* budgetedDataManager(const std::string& data, const std::string& cache) {
  platform::makePrivateFolder(data);
  platform::makePrivateFolder(cache);
  WebKitMemoryPressureSettings* network = memorySettings(kNetworkProcessMemoryMiB);
  webkit_website_data_manager_set_memory_pressure_settings(network);
  webkit_memory_pressure_settings_free(network);

  // Where the volume cannot be read the engine's own quotas stay (a share of
  // the disk); the folders are still private.
  const std::optional<double> origin = storageRatio(kOriginStorageBytes, data);
  const std::optional<double> total = storageRatio(kTotalStorageBytes, data);
  if (!origin || !total) g_printerr("vantelo: cannot read the size of the volume of %s\n", data.c_str());
  return WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(
      WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(),
      "origin-storage-ratio", origin.value_or(-1.0), "total-storage-ratio", total.value_or(-1.0), nullptr));
}

WebKitMemoryPressureSettings* webProcessMemorySettings() { return memorySettings(kWebProcessMemoryMiB); }

// IndexedDB of a frame from another site lives in the network process's
// memory, and the engine applies no quota there: such a frame on the live
// page took 2.6 GB and kept it until the program ended. Neither the live
// page nor its players use IndexedDB, so it goes, for every frame; cookies,
// local storage and the Cache API stay, bounded.
void refuseUnboundedStorage(WebKitSettings* settings) {
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (std::strcmp(webkit_feature_get_identifier(feature), "IndexedDBAPI") == 0) {
      webkit_settings_set_feature_enabled(settings, feature, FALSE);
    }
  }
  webkit_feature_list_unref(features);
  webkit_settings_set_enable_page_cache(settings, FALSE);
}

}  // namespace vantelo::controls
