#pragma once
#include <webkit2/webkit2.h>

#include <cstdint>
#include <optional>
#include <string>

namespace vantelo::controls {

// What pages may keep (README, "What a page may take"). A live page needs
// its cookies and a little local storage; anything near these figures is a
// page filling the disk, not watching TV.
inline constexpr std::uint64_t kOriginStorageBytes = 20ull << 20;  // the engine gives a framed site a tenth
inline constexpr std::uint64_t kTotalStorageBytes = 100ull << 20;  // least recently used sites go first
// The engine's processes release their caches as they near these.
inline constexpr unsigned kNetworkProcessMemoryMiB = 256;
inline constexpr unsigned kWebProcessMemoryMiB = 1024;

// The engine takes storage quotas as fractions of the capacity of the volume
// holding `folder`, counted in whole GiB rounded up; the fraction that gives
// `bytes` there. None when the volume cannot be read.
std::optional<double> storageRatio(std::uint64_t bytes, const std::string& folder);

// A data manager for `data` and `cache` (made private first) within the
// budget; the network process's memory limit goes with it. Call before the
// first page loads: the engine reads both when its network process starts.
WebKitWebsiteDataManager* budgetedDataManager(const std::string& data, const std::string& cache);

// Settings for the web processes of a new context (free with
// webkit_memory_pressure_settings_free).
WebKitMemoryPressureSettings* webProcessMemorySettings();

// Turns off, in a view's settings, the storage the engine does not bound.
void refuseUnboundedStorage(WebKitSettings* settings);

}  // namespace vantelo::controls
