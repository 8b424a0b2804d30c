// Frame pacing: frame k falls due at t0 + k * step however late the frames
// before it ran.
#include "engine/sdl/frame_clock.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using eng::sdl::FrameClock;
constexpr double kStep = 1000.0 / 30;

TEST(FrameClockTest, FramesFallDueOnTheFixedStep) {
  FrameClock c(kStep, 1000);
  EXPECT_EQ(c.due(1000), 1);  // the first at once
  EXPECT_EQ(c.due(1000), 0);
  EXPECT_EQ(c.due(1000 + kStep - 0.01), 0);
  EXPECT_DOUBLE_EQ(c.nextDue(), 1000 + kStep);
  EXPECT_EQ(c.due(1000 + kStep), 1);
  EXPECT_DOUBLE_EQ(c.nextDue(), 1000 + 2 * kStep);
}

// Waking late by up to most of a step never shifts the schedule.
TEST(FrameClockTest, LateWakeUpsDoNotDrift) {
  FrameClock c(kStep, 0);
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> late(0, 0.9 * kStep);
  double now = 0;
  for (int i = 0; i < 3000; ++i) {
    c.due(now);
    now = c.nextDue() + late(rng);
  }
  EXPECT_EQ(c.stepsDone(), 3000);
  EXPECT_NEAR(c.nextDue(), 3000 * kStep, 1e-6);
}

TEST(FrameClockTest, ShortStallsAreCaughtUpLongOnesRestart) {
  FrameClock c(kStep, 0);
  EXPECT_EQ(c.due(0), 1);
  EXPECT_EQ(c.due(3.5 * kStep), 3);  // frames 1, 2 and 3 are due
  EXPECT_DOUBLE_EQ(c.nextDue(), 4 * kStep);

  const double stall = 4 * kStep + 10 * kStep;
  EXPECT_EQ(c.due(stall), 1);
  EXPECT_DOUBLE_EQ(c.nextDue(), stall + kStep);
  EXPECT_EQ(c.stepsDone(), 5);
}

}  // namespace
