#pragma once
#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "controls/retry_schedule.h"

namespace vantelo::controls {

// When a page view tries its page again: the decisions alone, on what
// happened and when, so that they can be checked without a window, a
// network or a clock.
//
// A failed try starts the next wait of RetrySchedule. The network coming
// back (a change from none to some: a route that comes and goes while the
// network stays up is no return) or the machine waking makes a try at once,
// but once per wait: should that try fail too, the wait still ends when it
// was to end. A desktop that reports changes all day (VPNs, containers,
// Wi-Fi roaming) so costs no more requests than the schedule.
//
// The engine's web process dying under a page is reloaded at once a few
// times a minute. Past that, each death is a failed try: the view waits,
// and a page that comes back only to kill its process again goes on to the
// next, longer wait rather than starting over, until it has stayed up a
// minute.
class RetryPacing {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kCrashReloadsPerMinute = 3;
  static constexpr std::chrono::minutes kSettled{1};

  // A try, or the page, failed at `now`: the wait before the next try.
  Clock::duration failed(Clock::time_point now);
  // A try brought the page back at `now`.
  void pageBack(Clock::time_point now);

  // What the network monitor says; true when the network has just come
  // back. The first report only tells the state.
  bool networkReported(bool available);
  // The network came back or the machine woke while the view waits: true
  // when a try may be made at once, which is once per wait.
  bool mayTryEarly();

  // The web process died at `now` under a page that was showing: true when
  // the page may be reloaded at once; false when failed() is due instead.
  bool crashMayReload(Clock::time_point now);

 private:
  void settle(Clock::time_point now);

  RetrySchedule schedule_;
  std::optional<Clock::time_point> waitEnds_;
  bool triedEarly_ = false;
  std::optional<bool> networkAvailable_;
  std::vector<Clock::time_point> crashReloads_;  // within the last minute
  bool pastCrashLimit_ = false;
  std::optional<Clock::time_point> backSince_;  // the page has shown since, without failing
};

}  // namespace vantelo::controls
