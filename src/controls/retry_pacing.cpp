#include "controls/retry_pacing.h"

#include <algorithm>

namespace vantelo::controls {

RetryPacing::Clock::duration RetryPacing::failed(Clock::time_point now) {
  settle(now);
  backSince_.reset();
  // An early try that failed: the wait it cut short still ends as planned.
  if (triedEarly_ && waitEnds_ && now < *waitEnds_) return *waitEnds_ - now;
  const Clock::duration wait = std::chrono::seconds(schedule_.nextDelaySeconds());
  waitEnds_ = now + wait;
  triedEarly_ = false;
  return wait;
}

void RetryPacing::pageBack(Clock::time_point now) {
  waitEnds_.reset();
  triedEarly_ = false;
  backSince_ = now;
  // A page past the crash limit has to stay up a while before its waits
  // start again from the shortest: it may be what kills the process.
  if (!pastCrashLimit_) schedule_.reset();
}

bool RetryPacing::networkReported(bool available) {
  const bool back = available && networkAvailable_ == false;
  networkAvailable_ = available;
  return back;
}

bool RetryPacing::mayTryEarly() {
  if (triedEarly_) return false;
  triedEarly_ = true;
  return true;
}

bool RetryPacing::crashMayReload(Clock::time_point now) {
  settle(now);
  if (!pastCrashLimit_ && crashReloads_.size() < kCrashReloadsPerMinute) {
    crashReloads_.push_back(now);
    return true;
  }
  pastCrashLimit_ = true;
  return false;
}

void RetryPacing::settle(Clock::time_point now) {
  std::erase_if(crashReloads_, [now](Clock::time_point at) { return now - at >= kSettled; });
  if (pastCrashLimit_ && backSince_ && now - *backSince_ >= kSettled) {
    pastCrashLimit_ = false;
    backSince_.reset();
    crashReloads_.clear();
    schedule_.reset();
  }
}

}  // namespace vantelo::controls
