/*
 * Counts dialogs that come quickly after the last answer and silences the page once that run
 * reaches kRunLimit.
 */
#include "controls/dialog_flood_guard.h"

namespace vantelo::controls {

bool DialogFloodGuard::mayShow(Time now) {
  if (silenced_) return false;
  const bool backToBack = lastAnswer_ && now - *lastAnswer_ < kBackToBack;
  // The first dialog scores 0, so the fourth quick dialog in a row silences.
  run_ = backToBack ? run_ + 1 : 0;
  if (run_ >= kRunLimit) silenced_ = true;
  return !silenced_;
}

void DialogFloodGuard::answered(Time now) { lastAnswer_ = now; }

}  // namespace vantelo::controls
