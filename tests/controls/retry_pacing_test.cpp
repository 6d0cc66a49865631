/*
 * Drives a RetryPacing through scripted cases of failed loads, page-backs, network reports, wakes
 * and crashes, each at a time offset from a fixed start, and checks every answer. Each case runs
 * on a fresh pacing, so state only carries between the steps of one case, and the order of steps
 * is the order of calls.
 */
#include "controls/retry_pacing.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace vantelo::controls {
namespace {

using std::chrono::milliseconds;

// One thing that happens to a view whose page will not load, at a time in
// ms from the start, and what the pacing must answer.
struct Step {
  // kind picks which call the step makes and how expected is read; fields that kind does not use
  // keep their defaults.
  enum Kind { kFail, kBack, kNetwork, kWake, kCrash } kind;
  int at = 0;              // kFail, kBack, kCrash
  bool available = true;   // kNetwork
  long long expected = 0;  // kFail: the wait in ms; kNetwork, kWake: a try now (1); kCrash: a reload now (1)
};

Step fail(int at, long long waitMs) { return {Step::kFail, at, true, waitMs}; }
Step back(int at) { return {Step::kBack, at}; }
// The monitor's report while the view waits, as the view acts on it.
Step network(bool available, bool triesNow) { return {Step::kNetwork, 0, available, triesNow}; }
Step wake(bool triesNow) { return {Step::kWake, 0, true, triesNow}; }
Step crash(int at, bool reloads) { return {Step::kCrash, at, true, reloads}; }

struct Case {
  const char* name;
  std::vector<Step> steps;
};

// From the second case: fails at 0 and 2000 give waits of 2000 and 4000, so that wait ends at
// 6000; a network return tries early, and when that try fails at 3000 the answer is the 3000 ms
// still left. In the spread-out crash case, at 61000 only the crashes at 30000 and 59000 lie
// within the past minute, so it reloads; at 62000 three do, so it does not.
const Case kCases[] = {
    {"a change while the network stays up is no return",
     {network(true, false), fail(0, 2000), network(true, false), network(true, false), network(true, false),
      fail(2000, 4000), network(true, false), fail(6000, 8000)}},
    {"the network back tries at once; the wait still ends as planned",
     {network(true, false), fail(0, 2000), fail(2000, 4000), network(false, false), network(true, true),
      fail(3000, 3000), fail(6000, 8000)}},
    {"one early try per wait, however often the network returns",
     {network(false, false), fail(0, 2000), network(true, true), fail(100, 1900), network(false, false),
      network(true, false), wake(false), fail(2000, 4000), network(false, false), network(true, true)}},
    {"the first report only tells the state", {network(true, false), fail(0, 2000), network(true, false)}},
    {"a wake tries at once, once per wait",
     {fail(0, 2000), wake(true), wake(false), fail(500, 1500), fail(2000, 4000), wake(true)}},
    {"an early try that ends after the wait's end starts the next wait", {fail(0, 2000), wake(true), fail(2500, 4000)}},
    {"a page back starts the waits afresh",
     {fail(0, 2000), fail(2000, 4000), fail(6000, 8000), back(7000), fail(20000, 2000)}},
    {"crashes reload at once three times a minute, then wait",
     {crash(0, true), crash(1000, true), crash(2000, true), crash(3000, false), fail(3000, 2000)}},
    {"crashes spread over more than a minute always reload",
     {crash(0, true), crash(30000, true), crash(59000, true), crash(61000, true), crash(62000, false)}},
    {"a page back that crashes again goes on to longer waits",
     {crash(0, true), crash(1000, true), crash(2000, true), crash(3000, false), fail(3000, 2000), back(5000),
      crash(6000, false), fail(6000, 4000), back(10000), crash(11000, false), fail(11000, 8000)}},
    {"a page back for a minute starts afresh",
     {crash(0, true), crash(1000, true), crash(2000, true), crash(3000, false), fail(3000, 2000), back(5000),
      crash(65000, true), crash(65500, true), crash(66000, true), crash(66500, false), fail(66500, 2000)}},
};

// Lets googletest print a failing case as its sentence instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class RetryPacingCase : public testing::TestWithParam<Case> {};

TEST_P(RetryPacingCase, Answers) {
  RetryPacing pacing;
  // A default time point is the zero that every step's offset is added to.
  const RetryPacing::Clock::time_point start{};
  const std::vector<Step>& steps = GetParam().steps;
  for (std::size_t index = 0; index < steps.size(); ++index) {
    const Step& step = steps[index];
    const auto at = start + milliseconds(step.at);
    long long answer = 0;
    switch (step.kind) {
      case Step::kFail: answer = std::chrono::duration_cast<milliseconds>(pacing.failed(at)).count(); break;
      // pageBack gives no answer, so continue skips the comparison for this step.
      case Step::kBack: pacing.pageBack(at); continue;
      // The && short-circuits: mayTryEarly, which the cases show grants one early try per wait, is
      // only asked when networkReported counts the report as a return.
      case Step::kNetwork: answer = pacing.networkReported(step.available) && pacing.mayTryEarly(); break;
      case Step::kWake: answer = pacing.mayTryEarly(); break;
      case Step::kCrash: answer = pacing.crashMayReload(at); break;
    }
    // Bool answers compare as 0 or 1, and the index points at the first step that went wrong.
    EXPECT_EQ(answer, step.expected) << "step " << index;
  }
}

// Test names may hold only letters, digits and underscores, so each sentence is cut down to its
// letters and digits; the sentences differ enough for the names to stay unique.
INSTANTIATE_TEST_SUITE_P(RetryPacing, RetryPacingCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace vantelo::controls
