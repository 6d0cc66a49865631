/*
 * Replays scripted timelines against DialogFloodGuard. Each case lists asks, answers, user presses
 * and page commits, with times in milliseconds, and every ask compares mayShow with the expected
 * answer. A fresh guard per case keeps the cases independent, and steps run strictly in list order
 * because the guard's answer depends on what came before.
 */
#include "controls/dialog_flood_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantelo::controls {
namespace {

using std::chrono::milliseconds;

// One thing that happens to a page view's dialogs, at a time in ms.
struct Step {
  // Helpers fill only the leading fields; presses and commits carry no time because userActed and
  // pageCommitted take none.
  enum Kind { kAsk, kAnswer, kPress, kCommit } kind;
  int at = 0;
  bool shown = false;  // kAsk: whether the dialog may be shown
};

Step show(int at) { return {Step::kAsk, at, true}; }
Step unseen(int at) { return {Step::kAsk, at, false}; }
Step answer(int at) { return {Step::kAnswer, at}; }
Step press() { return {Step::kPress}; }
Step commit() { return {Step::kCommit}; }

struct Case {
  std::string name;
  std::vector<Step> steps;
};

// Read the cases by the gap from an answer to the next ask. In the third case, answer(100) then
// show(1099) is 999 ms, back to back; answer(1200) then show(2200) is a full 1000 ms, which breaks
// the run. Asks at 3299, 4299 and 5299 are then each 999 ms after an answer, and the third of them
// is refused. The second case shows the same count: asks at 310, 610 and 910, and the one at 910
// is unseen. Once unseen, the second case keeps refusing even after 59 seconds.
const std::vector<Case> kCases = {
    {"boxes read and answered at a user's pace all show",
     {show(0), answer(2000), show(4000), answer(5000), show(6500), answer(7000), show(8100), answer(9000),
      show(10000)}},
    {"three in a row show, the third back to back is answered unseen, and so is every later one",
     {show(0), answer(300), show(310), answer(600), show(610), answer(900), unseen(910), unseen(5000),
      unseen(60000)}},
    {"back to back means less than a second after the answer",
     {show(0), answer(100), show(1099), answer(1200), show(2200), answer(2300), show(3299), answer(3300), show(4299),
      answer(4300), unseen(5299)}},
    {"a slow answer starts the run again",
     {show(0), answer(10), show(20), answer(30), show(40), answer(2000), show(3000), answer(3010), show(3020),
      answer(3030), show(3040), answer(3050), unseen(3060)}},
    {"a new page shows boxes again once the run has lapsed",
     {show(0), answer(10), show(20), answer(30), show(40), answer(50), unseen(60), commit(), show(1050),
      answer(1060), show(1070)}},
    {"a page reloaded straight after the flood carries the run on",
     {show(0), answer(10), show(20), answer(30), show(40), answer(50), unseen(60), commit(), unseen(300), commit(),
      unseen(900), commit(), show(2000)}},
    {"a committed page alone lifts nothing that was not silenced",
     {show(0), answer(10), commit(), show(20), answer(30), commit(), show(40), answer(50), commit(), unseen(60)}},
    {"dialogs that each answer a press of the user's all show, however quick",
     {show(0), answer(10), press(), show(20), answer(30), press(), show(40), answer(50), press(), show(60),
      answer(70), press(), show(80)}},
    {"a press ends the run but lifts no silence",
     {show(0), answer(10), show(20), answer(30), press(), show(40), answer(50), show(60), answer(70), show(80),
      answer(90), unseen(100), press(), unseen(110), commit(), show(120)}},
};

TEST(DialogFloodGuard, ShowsBoxesUntilThePageAsksBackToBackTooOften) {
  for (const Case& c : kCases) {
    DialogFloodGuard guard;
    // An index rather than a range loop, so a failure names the step alongside the case.
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      const DialogFloodGuard::Time at = milliseconds(step.at);
      switch (step.kind) {
        case Step::kAsk:
          // Only asks are checked; the other kinds just feed the guard.
          EXPECT_EQ(guard.mayShow(at), step.shown) << c.name << ", step " << i;
          break;
        case Step::kAnswer:
          guard.answered(at);
          break;
        case Step::kPress:
          guard.userActed();
          break;
        case Step::kCommit:
          guard.pageCommitted();
          break;
      }
    }
  }
}

}  // namespace
}  // namespace vantelo::controls
