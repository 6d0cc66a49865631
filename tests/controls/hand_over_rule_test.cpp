/*
 * Replays key, focus, press and ask steps against HandOverRule. Each allowed ask is followed by
 * handedOver(now), so later asks see when the last start happened. The cases expect exactly one
 * start per fresh press. A held key's repeats start nothing, and starts come at least 1000 ms
 * apart, with a press that arrives too soon dropped.
 */
#include "controls/hand_over_rule.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace vantelo::controls {
namespace {

// One thing that happens to a view, at a time in ms.
struct Step {
  enum Kind { kKeyDown, kKeyUp, kFocusOut, kPress, kAsk } kind;
  unsigned key = 0;
  int at = 0;
  bool handedOver = false;  // kAsk: whether the browser starts
};

// Two distinct key values that the cases press, hold and release.
constexpr unsigned kRight = 114, kLeft = 113;

Step down(unsigned key) { return {Step::kKeyDown, key}; }
Step up(unsigned key) { return {Step::kKeyUp, key}; }
Step focusOut() { return {Step::kFocusOut}; }
Step press() { return {Step::kPress}; }
// Asks carry their time in at; the key slot stays 0 because asks involve no key.
Step starts(int at) { return {Step::kAsk, 0, at, true}; }
Step refused(int at) { return {Step::kAsk, 0, at, false}; }

struct Case {
  std::string name;
  std::vector<Step> steps;
};

const std::vector<Case> kCases = {
    {"nothing without a press", {refused(0), refused(5000)}},
    {"one start per press", {press(), starts(0), refused(10), refused(5000), press(), starts(6000), refused(6010)}},
    {"a held key's repeats are no presses",
     {down(kRight), starts(0), down(kRight), refused(1500), down(kRight), refused(3000), down(kRight), refused(9000)}},
    {"a released key presses again", {down(kRight), starts(0), up(kRight), down(kRight), starts(2000)}},
    {"another key is a press of its own while one is held",
     {down(kRight), starts(0), down(kLeft), starts(2000), down(kLeft), down(kRight), refused(4000)}},
    {"a key released elsewhere is forgotten with the focus",
     {down(kRight), starts(0), focusOut(), down(kRight), starts(2000)}},
    {"starts are a second apart at least, and a press too soon is dropped",
     {press(), starts(0), press(), refused(999), refused(1500), press(), starts(2000)}},
    {"a second after the last start is soon enough", {press(), starts(0), press(), starts(1000)}},
    {"a press waits for the page however long it takes", {press(), starts(5000)}},
};

// Lets gtest print a case by its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HandOverRuleCases : public ::testing::TestWithParam<Case> {};

// In "starts are a second apart", the start at 0 is followed by a press. The ask at 999 ms is too
// soon, so it is refused and that press is dropped. The ask at 1500 is refused too, for lack of a
// press, and only the new press lets 2000 start.
TEST_P(HandOverRuleCases, StartsTheBrowserOncePerFreshPressAndNeverTooOften) {
  HandOverRule rule;
  int index = 0;
  for (const Step& step : GetParam().steps) {
    switch (step.kind) {
      case Step::kKeyDown: rule.keyDown(step.key); break;
      case Step::kKeyUp: rule.keyUp(step.key); break;
      case Step::kFocusOut: rule.focusLost(); break;
      case Step::kPress: rule.pressed(); break;
      // Braces give now and may their own scope inside the switch. handedOver is recorded only for
      // allowed asks, as the rule's user would.
      case Step::kAsk: {
        const HandOverRule::Time now = std::chrono::milliseconds(step.at);
        const bool may = rule.mayHandOver(now);
        EXPECT_EQ(may, step.handedOver) << "step " << index << " at " << step.at << " ms";
        if (may) rule.handedOver(now);
        break;
      }
    }
    ++index;
  }
}

// gtest parameter names accept only letters, digits and underscores, so every other character
// becomes '_'.
INSTANTIATE_TEST_SUITE_P(Cases, HandOverRuleCases, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

// keyDown's result alone tells a fresh press from a repeat. It is true for a key not held, false
// for the same key again, and true again after keyUp.
TEST(HandOverRule, KeyDownTellsAFreshPressFromARepeat) {
  HandOverRule rule;
  EXPECT_TRUE(rule.keyDown(kRight));
  EXPECT_FALSE(rule.keyDown(kRight));
  EXPECT_TRUE(rule.keyDown(kLeft));
  rule.keyUp(kRight);
  EXPECT_TRUE(rule.keyDown(kRight));
}

}  // namespace
}  // namespace vantelo::controls
