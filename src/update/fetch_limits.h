#pragma once
#include <cstddef>

#include "update/fetch_http_resource.h"
#include "update/text.h"

namespace vantelo::update {

// The fetch blocks the user-interface thread: while it runs the update window
// is not yet shown and no window repaints or takes input, so the program
// looks hung. What it fetches is a version file of a few bytes, which comes
// in the first packet of the answer; a server that has not connected, or
// has sent nothing at all, within 15 s is not going to answer, and the user
// is better told "failed" than kept waiting. A working but slow network still
// has ample time: the whole exchange is a few round trips.
inline constexpr long kConnectTimeoutMs = 15'000;
// A transfer slower than kStallBytesPerSecond over kStallSeconds has stalled.
inline constexpr long kStallSeconds = 15;
inline constexpr long kStallBytesPerSecond = 1;
// Upper bound for a peer that trickles just fast enough not to stall: the
// longest a frozen window is acceptable for.
inline constexpr long kTotalTimeoutMs = 30'000;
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
  long status = 0;            // the final response's status; 0 when none came
  std::size_t chunkSize = 0;  // chosen from the final response's Content-Length
  int bodyReads = 0;          // deliveries of body bytes
};

// fetchHttpResource with other limits (tests use short ones) and an optional
// report of the fetch.
FetchResult fetchHttpResource(const Text& address, const FetchLimits& limits, FetchReport* report = nullptr);

}  // namespace vantelo::update
