#include "update/update_check.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vantelo::update {
namespace {

using namespace std::string_literals;

const std::string kVersionFile = "http://publisher.test/uploads/banbenhao.txt";
// The installer's name in raw UTF-8 bytes, exactly as the desktop must get it.
const std::string kDownload = "http://publisher.test/uploads/soft/\xe5\xae\x89\xe8\xa3\x85.rar";

// Fakes that write down every call, in order.
struct Recorder {
  std::vector<std::string> calls;
  ByteBlock nextBody;

  UpdateCheckActions actions() {
    return {
        [this](const std::string& address) {
          calls.push_back("fetch " + address);
          return nextBody;
        },
        [this](const std::string& text) { calls.push_back("message " + text); },
        [this](const std::string& address) { calls.push_back("open " + address); },
        [this] { calls.push_back("destroy"); },
    };
  }
};

ByteBlock block(const std::string& bytes) { return ByteBlock(bytes.begin(), bytes.end()); }

struct VersionCase {
  const char* name;
  ByteBlock fetched;
  Text fetchedVersion;  // what the check keeps
  bool current;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class VersionDecision : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionDecision, DecidesAndActsInOrder) {
  const VersionCase& c = GetParam();
  Recorder recorder;
  recorder.nextBody = c.fetched;
  ProgramVersions versions{"stale"s, "older fetch"s};

  checkForUpdate(versions, kVersionFile, kDownload, recorder.actions());

  EXPECT_EQ(versions.currentVersion, Text("1.0"));
  EXPECT_EQ(versions.fetchedVersion, c.fetchedVersion);
  const std::vector<std::string> expected =
      c.current ? std::vector<std::string>{"fetch " + kVersionFile, "message 当前是最新版本"}
                : std::vector<std::string>{"fetch " + kVersionFile,
                                           "message 当前不是最新版，请下载最新版，谢谢！",
                                           "open " + kDownload, "destroy"};
  EXPECT_EQ(recorder.calls, expected);
}

const std::string k404Page = "<html><body>404 Not Found</body></html>";

INSTANTIATE_TEST_SUITE_P(
    Table, VersionDecision,
    ::testing::Values(
        VersionCase{"Current", block("1.0"), "1.0", true},
        VersionCase{"NulThenJunkIsCurrent", block("1.0\0junk"s), "1.0", true},
        VersionCase{"TrailingCrLf", block("1.0\r\n"), "1.0\r\n", false},
        VersionCase{"TrailingSpace", block("1.0 "), "1.0 ", false},
        VersionCase{"LongerNumber", block("1.00"), "1.00", false},
        VersionCase{"Newer", block("1.1"), "1.1", false},
        VersionCase{"Older", block("0.9"), "0.9", false},
        VersionCase{"FailedOrEmptyDownload", ByteBlock{}, std::nullopt, false},
        VersionCase{"NotFoundPage", block(k404Page), k404Page, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateCheck, SecondCheckRefetchesAndReplacesFetchedVersion) {
  Recorder recorder;
  ProgramVersions versions;
  recorder.nextBody = block("1.0");
  checkForUpdate(versions, kVersionFile, kDownload, recorder.actions());
  ASSERT_EQ(versions.fetchedVersion, Text("1.0"));

  recorder.calls.clear();
  recorder.nextBody = block("1.1");
  checkForUpdate(versions, kVersionFile, kDownload, recorder.actions());
  EXPECT_EQ(versions.currentVersion, Text("1.0"));
  EXPECT_EQ(versions.fetchedVersion, Text("1.1"));
  ASSERT_FALSE(recorder.calls.empty());
  EXPECT_EQ(recorder.calls.front(), "fetch " + kVersionFile);
  EXPECT_EQ(recorder.calls.back(), "destroy");

  // A failed fetch afterwards leaves no stale text behind.
  recorder.nextBody.clear();
  checkForUpdate(versions, kVersionFile, kDownload, recorder.actions());
  EXPECT_EQ(versions.fetchedVersion, std::nullopt);
}

TEST(UpdateCheck, UnwiredActionsAreSkipped) {
  ProgramVersions versions;
  checkForUpdate(versions, kVersionFile, kDownload, UpdateCheckActions{});
  EXPECT_EQ(versions.currentVersion, Text("1.0"));
  EXPECT_EQ(versions.fetchedVersion, std::nullopt);
}

}  // namespace
}  // namespace vantelo::update
