/*
 * Drives checkForUpdate with recording fakes for its four actions and checks both the calls it
 * makes, in order, and what it leaves in ProgramVersions. The table maps fetch results to one of
 * three outcomes, and two plain tests cover repeated checks and unset actions.
 */
#include "update/update_check.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vantelo::update {
namespace {

using namespace std::string_literals;

// Appears only in the recorded calls; the fetch is faked, so nothing is contacted.
const std::string kVersionFile = "http://publisher.test/uploads/banbenhao.txt";
// The installer's name in raw UTF-8 bytes, exactly as the desktop must get it.
const std::string kDownload = "http://publisher.test/uploads/soft/\xe5\xae\x89\xe8\xa3\x85.rar";

// Fakes that write down every call, in order.
struct Recorder {
  // Each action appends one line such as "fetch <address>", so one vector records the order across
  // all four.
  std::vector<std::string> calls;
  FetchResult nextResult;

  // The lambdas capture this, so the Recorder must outlive the returned actions; fetch returns
  // whatever nextResult holds at call time, so a test can change it between checks.
  UpdateCheckActions actions() {
    return {
        [this](const std::string& address) {
          calls.push_back("fetch " + address);
          return nextResult;
        },
        [this](const std::string& text) { calls.push_back("message " + text); },
        [this](const std::string& address) { calls.push_back("open " + address); },
        [this] { calls.push_back("destroy"); },
    };
  }
};

// Copies every byte, including one after a NUL, as answer("1.0\0junk"s) needs.
ByteBlock block(const std::string& bytes) { return ByteBlock(bytes.begin(), bytes.end()); }
// A whole 2xx answer with these bytes.
FetchResult answer(const std::string& bytes) { return {true, block(bytes)}; }
// No answer: a transport failure, or another status with this page.
FetchResult noAnswer(const std::string& bytes = "") { return {false, block(bytes)}; }

// Which call sequence a row expects after the fetch.
enum class Outcome { Current, OutOfDate, Failed };

struct VersionCase {
  const char* name;
  FetchResult fetched;
  Text fetchedVersion;  // what the check keeps
  Outcome outcome;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class VersionDecision : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionDecision, DecidesAndActsInOrder) {
  const VersionCase& c = GetParam();
  Recorder recorder;
  recorder.nextResult = c.fetched;
  // Starts from non-default values to show the check overwrites both fields: currentVersion with
  // 1.0 and fetchedVersion with the row's value.
  ProgramVersions versions{"stale"s, "older fetch"s};

  checkForUpdate(versions, kVersionFile, kDownload, recorder.actions());

  EXPECT_EQ(versions.currentVersion, Text("1.0"));
  EXPECT_EQ(versions.fetchedVersion, c.fetchedVersion);
  std::vector<std::string> expected{"fetch " + kVersionFile};
  // Current posts only a message; OutOfDate posts a message, opens the download address and then
  // destroys; Failed posts a different message with no open or destroy.
  switch (c.outcome) {
    case Outcome::Current:
      expected.push_back("message 当前是最新版本");
      break;
    case Outcome::OutOfDate:
      expected.insert(expected.end(), {"message 当前不是最新版，请下载最新版，谢谢！", "open " + kDownload, "destroy"});
      break;
    case Outcome::Failed:
      // Nothing handed to the browser, and the main window stays.
      expected.push_back("message 检查更新失败，请检查网络连接后再试。");
      break;
  }
  EXPECT_EQ(recorder.calls, expected);
}

// Used both as a 2xx body, which the check keeps as a version and so finds out of date, and as a
// non-2xx body, which it discards.
const std::string k404Page = "<html><body>404 Not Found</body></html>";

// Rows show the decision: a 2xx answer whose text before NUL is exactly 1.0 is current; trailing
// CR LF or space, other numbers, an error page and an empty body (kept as absent) are all out of
// date; a non-2xx or transport failure fails and stores no text, even when the body reads 1.0.
INSTANTIATE_TEST_SUITE_P(
    Table, VersionDecision,
    ::testing::Values(
        VersionCase{"Current", answer("1.0"), "1.0", Outcome::Current},
        VersionCase{"NulThenJunkIsCurrent", answer("1.0\0junk"s), "1.0", Outcome::Current},
        VersionCase{"TrailingCrLf", answer("1.0\r\n"), "1.0\r\n", Outcome::OutOfDate},
        VersionCase{"TrailingSpace", answer("1.0 "), "1.0 ", Outcome::OutOfDate},
        VersionCase{"LongerNumber", answer("1.00"), "1.00", Outcome::OutOfDate},
        VersionCase{"Newer", answer("1.1"), "1.1", Outcome::OutOfDate},
        VersionCase{"Older", answer("0.9"), "0.9", Outcome::OutOfDate},
        VersionCase{"EmptyAnswer", answer(""), std::nullopt, Outcome::OutOfDate},
        VersionCase{"ErrorPageAnsweredWith2xx", answer(k404Page), k404Page, Outcome::OutOfDate},
        VersionCase{"NoAnswer", noAnswer(), std::nullopt, Outcome::Failed},
        VersionCase{"NotFoundPage", noAnswer(k404Page), std::nullopt, Outcome::Failed},
        // A body that broke off or came with an error status proves nothing,
        // even when it reads "1.0".
        VersionCase{"UnansweredVersionText", noAnswer("1.0"), std::nullopt, Outcome::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateCheck, SecondCheckRefetchesAndReplacesFetchedVersion) {
  Recorder recorder;
  ProgramVersions versions;
  recorder.nextResult = answer("1.0");
  checkForUpdate(versions, kVersionFile, kDownload, recorder.actions());
  ASSERT_EQ(versions.fetchedVersion, Text("1.0"));

  recorder.calls.clear();
  recorder.nextResult = answer("1.1");
  checkForUpdate(versions, kVersionFile, kDownload, recorder.actions());
  EXPECT_EQ(versions.currentVersion, Text("1.0"));
  EXPECT_EQ(versions.fetchedVersion, Text("1.1"));
  ASSERT_FALSE(recorder.calls.empty());
  EXPECT_EQ(recorder.calls.front(), "fetch " + kVersionFile);
  EXPECT_EQ(recorder.calls.back(), "destroy");

  // A failed fetch afterwards leaves no stale text behind.
  recorder.nextResult = noAnswer();
  // This failure resets fetchedVersion to absent instead of leaving 1.1 behind.
  checkForUpdate(versions, kVersionFile, kDownload, recorder.actions());
  EXPECT_EQ(versions.fetchedVersion, std::nullopt);
}

// A default UpdateCheckActions has no callables set; the check must still set currentVersion and,
// with no fetch to call, leave fetchedVersion absent.
TEST(UpdateCheck, UnwiredActionsAreSkipped) {
  ProgramVersions versions;
  checkForUpdate(versions, kVersionFile, kDownload, UpdateCheckActions{});
  EXPECT_EQ(versions.currentVersion, Text("1.0"));
  EXPECT_EQ(versions.fetchedVersion, std::nullopt);
}

}  // namespace
}  // namespace vantelo::update
