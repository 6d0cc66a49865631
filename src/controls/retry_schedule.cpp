/*
 * Hands out waits of 2, 4, 8, 16, 32, then 60 seconds repeatedly.
 */
#include "controls/retry_schedule.h"

#include <algorithm>

namespace vantelo::controls {

int RetrySchedule::nextDelaySeconds() {
  const int delay = next_;
  next_ = std::min(next_ * 2, kLongestSeconds);
  return delay;
}

}  // namespace vantelo::controls
