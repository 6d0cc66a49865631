#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "shared_server.h"
#include "update/fetch_limits.h"

namespace vantelo::update {
namespace {

using testing::clearProxyEnvironment;
using testing::sharedServer;

struct ChunkFetchCase {
  const char* name;
  const char* path;
  std::size_t bodySize;
  std::size_t chunkSize;  // from the Content-Length the peer sends
  int bodyReads;          // -1: not checked (several reads expected)
};

void PrintTo(const ChunkFetchCase& c, std::ostream* os) { *os << c.name; }

class ChunkFetch : public ::testing::TestWithParam<ChunkFetchCase> {
 protected:
  void SetUp() override {
    clearProxyEnvironment();
    ASSERT_TRUE(sharedServer().running()) << "test HTTP peer did not start";
  }
};

TEST_P(ChunkFetch, ChunkFollowsAnnouncedLength) {
  const ChunkFetchCase& c = GetParam();
  FetchReport report;
  const ByteBlock body = fetchHttpResource(sharedServer().url(c.path), FetchLimits{}, &report).body;
  ASSERT_EQ(body.size(), c.bodySize);
  for (std::size_t i = 0; i < body.size() && c.bodySize > 3; ++i)
    ASSERT_EQ(body[i], static_cast<unsigned char>(i % 256)) << "at " << i;
  EXPECT_EQ(report.chunkSize, c.chunkSize);
  if (c.bodyReads >= 0) {
    EXPECT_EQ(report.bodyReads, c.bodyReads);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChunkFetch,
    ::testing::Values(
        // A body no longer than its chunk comes in one read.
        ChunkFetchCase{"VersionFileOneRead", "/version", 3, 4, 1},
        ChunkFetchCase{"MidSizeOneRead", "/sized?n=12000", 12000, 12001, 1},
        ChunkFetchCase{"NoLengthDefaultChunk", "/sized?n=5000&cl=0", 5000, 10240, 1},
        ChunkFetchCase{"EmptyBodyNoRead", "/empty", 0, 10240, 0},
        ChunkFetchCase{"LargeBodyCappedChunk", "/sized?n=300000", 300000, 102400, -1},
        ChunkFetchCase{"LargeNoLengthArrivesWhole", "/sized?n=300000&cl=0", 300000, 10240, -1},
        // The redirect's own length (5, "moved") says nothing of the final body.
        ChunkFetchCase{"LengthOfFinalResponseCounts", "/redirect", 3, 4, 1},
        // Announces 5, sends 3 and closes: chunk 6, the 3 bytes kept.
        ChunkFetchCase{"AnnouncedFive", "/length-header?v=5", 3, 6, 1},
        ChunkFetchCase{"AnnouncedWithBlanks", "/length-header?v=%20%203", 3, 4, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantelo::update
