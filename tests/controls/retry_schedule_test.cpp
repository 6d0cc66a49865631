/*
 * Checks that RetrySchedule hands out doubling delays capped at a minute and that reset starts the
 * doubling over.
 */
#include "controls/retry_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantelo::controls {
namespace {

std::vector<int> next(RetrySchedule& schedule, int count) {
  std::vector<int> delays;
  for (int i = 0; i < count; ++i) delays.push_back(schedule.nextDelaySeconds());
  return delays;
}

TEST(RetrySchedule, DoublesFromTwoSecondsAndStaysAtAMinute) {
  RetrySchedule schedule;
  // 32 doubles to 64, which the cap turns into 60, and every later delay stays at 60.
  EXPECT_EQ(next(schedule, 9), (std::vector<int>{2, 4, 8, 16, 32, 60, 60, 60, 60}));
}

TEST(RetrySchedule, StartsAfreshAfterAReset) {
  RetrySchedule schedule;
  next(schedule, 7);
  schedule.reset();
  EXPECT_EQ(next(schedule, 3), (std::vector<int>{2, 4, 8}));
  schedule.reset();
  schedule.reset();
  EXPECT_EQ(schedule.nextDelaySeconds(), 2);
}

}  // namespace
}  // namespace vantelo::controls
