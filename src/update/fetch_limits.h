#pragma once
#include <cstddef>

#include "update/text.h"

namespace vantelo::update {

// The fetch blocks the user-interface thread, so a silent or endless peer
// must not hold it for long, nor fill memory.
inline constexpr long kConnectTimeoutMs = 30'000;
// A transfer slower than kStallBytesPerSecond over kStallSeconds has stalled.
inline constexpr long kStallSeconds = 30;
inline constexpr long kStallBytesPerSecond = 1;
// Upper bound for a peer that trickles just fast enough not to stall.
inline constexpr long kTotalTimeoutMs = 120'000;
// The version file is a few bytes; anything past this is cut off and the
// bytes up to it kept.
inline constexpr std::size_t kMaxBodyBytes = 16u * 1024 * 1024;
// Header lines of all responses of one fetch together.
inline constexpr std::size_t kMaxHeaderBytes = 256u * 1024;
inline constexpr long kMaxRedirects = 10;

struct FetchLimits {
  long connectTimeoutMs = kConnectTimeoutMs;
  long stallSeconds = kStallSeconds;
  long stallBytesPerSecond = kStallBytesPerSecond;
  long totalTimeoutMs = kTotalTimeoutMs;
  std::size_t maxBodyBytes = kMaxBodyBytes;
  std::size_t maxHeaderBytes = kMaxHeaderBytes;
};

// What one fetch did, for tests and diagnosis.
struct FetchReport {
  int transferResult = -1;    // libcurl's CURLcode; -1 when no transfer ran
  std::size_t chunkSize = 0;  // chosen from the final response's Content-Length
  int bodyReads = 0;          // deliveries of body bytes
};

// fetchHttpResource with other limits (tests use short ones) and an optional
// report of the fetch.
ByteBlock fetchHttpResource(const Text& address, const FetchLimits& limits,
                            FetchReport* report = nullptr);

}  // namespace vantelo::update
