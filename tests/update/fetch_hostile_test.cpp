#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>

#include "shared_server.h"
#include "update/fetch_limits.h"

namespace vantelo::update {
namespace {

using testing::clearProxyEnvironment;
using testing::sharedServer;

// Short bounds so that each hostile peer is given up on within seconds.
FetchLimits quickLimits() {
  FetchLimits limits;
  limits.connectTimeoutMs = 5'000;
  limits.stallSeconds = 1;
  limits.stallBytesPerSecond = 1;
  limits.totalTimeoutMs = 60'000;
  limits.maxBodyBytes = 256 * 1024;
  return limits;
}

class HostilePeer : public ::testing::Test {
 protected:
  void SetUp() override {
    clearProxyEnvironment();
    ASSERT_TRUE(sharedServer().running()) << "test HTTP peer did not start";
  }
  ByteBlock fetch(const std::string& path, const FetchLimits& limits) {
    FetchResult result = fetchHttpResource(sharedServer().url(path), limits, &report);
    answered = result.answered;
    return std::move(result.body);
  }
  FetchReport report;
  bool answered = false;
};

TEST_F(HostilePeer, SilentPeerEndsByStallTimeout) {
  EXPECT_TRUE(fetch("/silent", quickLimits()).empty());
  EXPECT_EQ(report.transferResult, CURLE_OPERATION_TIMEDOUT);
  EXPECT_FALSE(answered);
}

TEST_F(HostilePeer, EndlessBodyStopsAtLimitKeepingBytes) {
  const FetchLimits limits = quickLimits();
  const ByteBlock body = fetch("/endless", limits);
  ASSERT_EQ(body.size(), limits.maxBodyBytes);
  // The peer sends bytes 0..255 over and over; the kept prefix is intact.
  for (std::size_t i = 0; i < body.size(); ++i)
    ASSERT_EQ(body[i], static_cast<unsigned char>(i % 256)) << "at " << i;
  EXPECT_EQ(report.transferResult, CURLE_WRITE_ERROR);
  // The peer did answer; only the program stopped reading.
  EXPECT_TRUE(answered);
}

TEST_F(HostilePeer, TricklingPeerEndsByTotalTimeoutKeepingBytes) {
  // Fast enough never to count as stalled; only the overall bound ends it.
  FetchLimits limits = quickLimits();
  limits.totalTimeoutMs = 2'000;
  const ByteBlock body = fetch("/trickle", limits);
  EXPECT_EQ(report.transferResult, CURLE_OPERATION_TIMEDOUT);
  EXPECT_FALSE(body.empty());
  EXPECT_EQ(std::string(body.begin(), body.end()), std::string(body.size(), 'x'));
  EXPECT_FALSE(answered);
}

TEST_F(HostilePeer, EndlessHeadersAreCutOff) {
  EXPECT_TRUE(fetch("/endless-headers", quickLimits()).empty());
  EXPECT_NE(report.transferResult, CURLE_OK);
  EXPECT_NE(report.transferResult, CURLE_OPERATION_TIMEDOUT);
}

}  // namespace
}  // namespace vantelo::update
