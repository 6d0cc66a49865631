/*
 * Tracks whether a fresh press awaits an answer and when the browser last started. mayHandOver
 * checks both, and handedOver consumes the press.
 */
#include "controls/hand_over_rule.h"

namespace vantelo::controls {

bool HandOverRule::keyDown(unsigned keycode) {
  if (!heldKeys_.insert(keycode).second) return false;
  unanswered_ = true;
  return true;
}

bool HandOverRule::mayHandOver(Time now) {
  if (!unanswered_) return false;
  if (lastHandOver_ && now - *lastHandOver_ < kMinGap) {
    unanswered_ = false;
    return false;
  }
  return true;
}

void HandOverRule::handedOver(Time now) {
  unanswered_ = false;
  lastHandOver_ = now;
}

}  // namespace vantelo::controls
