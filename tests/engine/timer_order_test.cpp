// Which timers fire in a step, and in what order: earliest first, creation
// order breaking ties, those started by a timer included when already due,
// whatever was cancelled or lost its owner left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/headless.h"

using namespace eng;
using eng::headless::Driver;
using Names = std::vector<std::string>;

namespace {

class TimerOrderTest : public ::testing::Test {
 protected:
  Driver d;
  Timers& timers = d.engine().timers();
  Names fired;
  // A timer that records its name when it fires, then runs then.
  TimerHandle at(double ms, const std::string& name, std::function<void()> then = {}, Owner owner = Owner::none()) {
    return timers.performWithDelay(
        ms,
        [this, name, then] {
          fired.push_back(name);
          if (then) then();
        },
        std::move(owner));
  }
};

TEST_F(TimerOrderTest, EarliestFirstAndCreationOrderBreaksTies) {
  at(30, "c30");
  at(10, "a10");
  at(30, "d30");
  at(10, "b10");
  at(20, "x20");
  d.frames(1);  // 33.3 ms: every one is due
  EXPECT_EQ(fired, (Names{"a10", "b10", "x20", "c30", "d30"}));
}

TEST_F(TimerOrderTest, TimersStartedByATimerFireInTheSameStepWhenDue) {
  // They count from the end time of the timer that started them (10 ms).
  at(10, "first", [&] {
    at(0, "zero");     // due at 10: before the one due at 12
    at(5, "five");     // due at 15
    at(100, "later");  // due at 110: the fourth frame
  });
  at(12, "twelve");
  at(30, "thirty");
  d.frames(1);
  EXPECT_EQ(fired, (Names{"first", "zero", "twelve", "five", "thirty"}));
  d.frames(2);  // 100 ms
  EXPECT_EQ(fired.size(), 5u);
  d.frames(1);  // 133 ms
  EXPECT_EQ(fired.back(), "later");
}

TEST_F(TimerOrderTest, ManyCancelledAmongThePendingLeaveTheRestInOrder) {
  // Created latest-due first; two in three cancelled, far more than a few,
  // so that the queue is rebuilt on the way.
  std::vector<TimerHandle> all;
  for (int i = 0; i < 300; ++i) all.push_back(at(300 - i, "t" + std::to_string(i)));
  for (int i = 0; i < 300; ++i)
    if (i % 3 != 0) timers.cancel(all[i]);
  EXPECT_EQ(timers.count(), 100u);
  for (int i = 0; i < 300; ++i) EXPECT_EQ(timers.isPending(all[i]), i % 3 == 0) << i;
  d.advance(400);
  Names expected;
  for (int i = 297; i >= 0; i -= 3) expected.push_back("t" + std::to_string(i));
  EXPECT_EQ(fired, expected);
  EXPECT_EQ(timers.count(), 0u);
}

TEST_F(TimerOrderTest, ClearedByATimerThenStartedAgainInTheSameStep) {
  at(10, "clear", [&] {
    timers.cancelAll();
    at(0, "after");
  });
  at(10, "gone");
  at(20, "goneToo");
  d.frames(1);
  EXPECT_EQ(fired, (Names{"clear", "after"}));
  EXPECT_EQ(timers.count(), 0u);
}

TEST_F(TimerOrderTest, TimersOfADiscardedOwnerEndUnfiredAndUncounted) {
  auto owner = newRect(d.engine().sceneLayer(), 0, 0, 1, 1);
  Names expected;
  for (int i = 0; i < 100; ++i) {
    at(10 + i, "owned", {}, owner);
    at(10 + i, "free" + std::to_string(i));
    expected.push_back("free" + std::to_string(i));
  }
  owner->removeSelf();
  EXPECT_EQ(timers.count(), 100u);
  d.advance(200);
  EXPECT_EQ(fired, expected);
  EXPECT_EQ(timers.count(), 0u);
}

TEST_F(TimerOrderTest, PastTheLimitOfAFrameTheRestWaitForTheNext) {
  // 100,000 timers fire in one frame at most; one line says the rest wait.
  const int limit = 100000;
  int ran = 0;
  for (int i = 0; i <= limit; ++i) timers.performWithDelay(10, [&ran] { ++ran; }, Owner::none());
  d.frames(1);
  EXPECT_EQ(ran, limit);
  EXPECT_EQ(d.countPrinted("timers: too many timers in one frame, the rest wait"), 1u);
  d.frames(1);
  EXPECT_EQ(ran, limit + 1);
  EXPECT_EQ(d.countPrinted("timers: too many timers in one frame, the rest wait"), 1u);
}

}  // namespace
