#pragma once

namespace vantelo::controls {

// The waits between attempts to load a page that would not load. The first
// is short, so a page the server drops for a moment is back in a few
// seconds; each later one doubles, so a server that stays down costs one
// request a minute and no more; a page that loads starts the series afresh.
class RetrySchedule {
 public:
  static constexpr int kFirstSeconds = 2;
  static constexpr int kLongestSeconds = 60;

  // The wait before the next attempt; each call moves one step on.
  int nextDelaySeconds();
  // The page loaded (or the network came back): the next wait is the first.
  void reset() { next_ = kFirstSeconds; }

 private:
  int next_ = kFirstSeconds;
};

}  // namespace vantelo::controls
