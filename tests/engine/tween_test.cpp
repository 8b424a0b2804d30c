/*
 * Checks everything that runs on the engine's clock: tweens, waits, timers, frame listeners and
 * the frame count itself. Tests advance a headless driver by milliseconds, which runs whole frames
 * of a thirtieth of a second, and then compare positions and callback counts. Work tied to an
 * object ends without its callback once that object is removed or destroyed. Most callbacks here
 * capture locals by reference, so those locals must outlive the advance that fires them.
 */
#include <gtest/gtest.h>

#include "engine/headless/headless.h"

using namespace eng;
using eng::headless::Driver;

class TweenTest : public ::testing::Test {
 protected:
  Driver d;
  GroupPtr root = newGroup(d.engine().sceneLayer());
  Tweens& tw = d.engine().tweens();
};

TEST_F(TweenTest, MovesLinearlyAndLandsExactly) {
  auto r = newRect(root, 0, 0, 10, 10);
  bool done = false;
  TweenSpec s;
  // Only the properties set in to are driven; x and alpha run together under one time and one
  // completion callback.
  s.to.x = 300;
  s.to.alpha = 0;
  s.time = 1000;
  s.onComplete = [&] { done = true; };
  tw.to(r, s);
  d.advance(500);
  EXPECT_NEAR(r->x, 150, 1e-9);
  EXPECT_NEAR(r->alpha, 0.5, 1e-9);
  EXPECT_FALSE(done);
  d.advance(500);
  // Exact where the halfway check allowed a tolerance: the last step must land on the target
  // itself.
  EXPECT_DOUBLE_EQ(r->x, 300);
  EXPECT_DOUBLE_EQ(r->alpha, 0);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, StartValuesAreTakenWhenTheTweenStarts) {
  auto r = newRect(root, 0, 0, 10, 10);
  TweenSpec s;
  s.to.y = 100;
  s.time = 300;
  s.delay = 300;
  tw.to(r, s);
  r->y = 40;  // moved before the delay ran out
  d.advance(300);
  EXPECT_DOUBLE_EQ(r->y, 40);
  // 200 of the 300 ms have run: 40 + (100 - 40) * 2 / 3 = 80. Had the start been taken when the
  // tween was added, y would be about 67.
  d.advance(200);
  EXPECT_NEAR(r->y, 80, 1e-9);
}

TEST_F(TweenTest, ChainedCyclesDoNotDrift) {
  // A 1000 + 1500 + 100 ms cycle chained from completion callbacks, as the
  // menu title does it: after a hundred cycles it is still in phase.
  auto title = newRect(root, 0, 0, 10, 10);
  // Each link is started by the callback of the one before, and the last one calls cycle again.
  // The targets are built from the current y, so an error in one landing would carry into all
  // later cycles.
  std::function<void()> cycle = [&] {
    TweenSpec down;
    down.to.y = title->y + 30;
    down.time = 1000;
    down.tag = "menu";
    down.onComplete = [&] {
      TweenSpec up;
      up.to.y = title->y - 30;
      up.time = 1500;
      up.tag = "menu";
      up.onComplete = [&] { tw.wait(title, 100, "menu", cycle); };
      tw.to(title, up);
    };
    tw.to(title, down);
  };
  cycle();
  // A hundred cycles hold 300 links. Were each to start one frame late, the title would be about
  // ten seconds behind by now.
  d.advance(2600.0 * 100);
  EXPECT_NEAR(title->y, 0, 1e-6);
  d.advance(1000);
  EXPECT_NEAR(title->y, 30, 1e-6);
  d.advance(1500);
  EXPECT_NEAR(title->y, 0, 1e-6);
}

TEST_F(TweenTest, CancelByTagHandleAndAll) {
  auto a = newRect(root, 0, 0, 10, 10);
  auto b = newRect(root, 0, 0, 10, 10);
  auto c = newRect(root, 0, 0, 10, 10);
  int callbacks = 0;
  auto spec = [&](const std::string& tag) {
    TweenSpec s;
    s.to.x = 100;
    s.time = 100;
    s.tag = tag;
    s.onComplete = [&] { ++callbacks; };
    return s;
  };
  tw.to(a, spec("one"));
  TweenHandle hb = tw.to(b, spec("two"));
  // Shares its tag with b's tween, so the test can tell a cancel by handle from a cancel by tag.
  tw.to(c, spec("two"));
  tw.cancelTag("one");
  tw.cancel(hb);
  EXPECT_FALSE(tw.isRunning(hb));
  EXPECT_EQ(tw.countTag("two"), 1u);
  d.advance(200);
  EXPECT_EQ(a->x, 0);
  EXPECT_EQ(b->x, 0);
  EXPECT_EQ(c->x, 100);
  // The one callback is c's: cancelled tweens neither move their object nor report completion.
  EXPECT_EQ(callbacks, 1);

  tw.to(a, spec("x"));
  // A wait needs no object, but cancelAll has to reach it all the same.
  tw.wait(nullptr, 50, "y", [&] { ++callbacks; });
  tw.cancelAll();
  d.advance(200);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(tw.count(), 0u);
}

TEST_F(TweenTest, CancellingInsideACallbackStopsTheOthers) {
  auto a = newRect(root, 0, 0, 10, 10);
  auto b = newRect(root, 0, 0, 10, 10);
  bool bDone = false;
  // Both waits are due in the same step and this one was added first, so it cancels the second
  // when that is already due but has not yet run.
  tw.wait(a, 100, "scene", [&] { tw.cancelTag("scene"); });
  tw.wait(b, 100, "scene", [&] { bDone = true; });
  d.advance(200);
  EXPECT_FALSE(bDone);
}

TEST_F(TweenTest, RemovedTargetEndsWithoutCallback) {
  bool ran = false;
  {
    auto r = newRect(root, 0, 0, 10, 10);
    TweenSpec s;
    s.to.x = 50;
    s.time = 100;
    s.onComplete = [&] { ran = true; };
    tw.to(r, s);
    tw.wait(r, 100, "", [&] { ran = true; });
    // The tween and the wait are both bound to r, and both are dropped without a call.
    r->removeSelf();
  }
  d.advance(500);
  EXPECT_FALSE(ran);
  EXPECT_EQ(tw.count(), 0u);
}

TEST_F(TweenTest, ChildOfRemovedGroupEndsWithoutCallback) {
  auto g = newGroup(root);
  auto r = newRect(g, 0, 0, 10, 10);
  bool ran = false;
  tw.wait(r, 100, "", [&] { ran = true; });
  // Only the group is removed, and the test still holds r: leaving the tree with a parent is
  // enough to end the wait.
  g->removeSelf();
  d.advance(200);
  EXPECT_FALSE(ran);
}

TEST_F(TweenTest, DestroyedTargetIsNeverTouched) {
  // The object is gone altogether (no owner holds it): the tween must not
  // dereference it. Under AddressSanitizer a late access would be reported.
  bool ran = false;
  {
    // Without a parent this variable is the only owner, so the object is destroyed at the end of
    // the block, before the first frame runs.
    auto r = newRect(nullptr, 0, 0, 10, 10);
    TweenSpec s;
    s.to.x = 10;
    s.time = 100;
    s.onComplete = [&] { ran = true; };
    tw.to(r, s);
  }
  d.advance(200);
  EXPECT_FALSE(ran);
}

TEST_F(TweenTest, ZeroTimeTweenCompletesOnTheNextStep) {
  auto r = newRect(root, 0, 0, 10, 10);
  bool done = false;
  TweenSpec s;
  s.to.xScale = 2;
  s.time = 0;
  s.onComplete = [&] { done = true; };
  // Even with no time to run, completion waits for the next step and does not happen inside this
  // call.
  tw.to(r, s);
  d.frames(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(r->xScale, 2);
}

TEST(TimerTest, FiresOnceAtItsTimeAndCanBeCancelled) {
  Driver d;
  int a = 0, b = 0;
  d.engine().timers().performWithDelay(100, [&] { ++a; }, Owner::none());
  TimerHandle hb = d.engine().timers().performWithDelay(100, [&] { ++b; }, Owner::none());
  d.engine().timers().cancel(hb);
  // The second frame ends at 66.7 ms, so only one frame has run so far.
  d.advance(66);
  EXPECT_EQ(a, 0);
  d.advance(34);  // 100 ms: the third frame
  EXPECT_EQ(a, 1);
  d.advance(1000);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST(TimerTest, OwnedTimerDiesWithItsOwner) {
  Driver d;
  auto r = newRect(d.engine().sceneLayer(), 0, 0, 1, 1);
  bool ran = false;
  d.engine().timers().performWithDelay(50, [&] { ran = true; }, r);
  // The variable r still holds the object; being removed from the tree is what ends the timer.
  r->removeSelf();
  d.advance(100);
  EXPECT_FALSE(ran);
}

TEST(FrameListenerTest, RunsEveryFrameUntilRemoved) {
  Driver d;
  int n = 0;
  FrameHandle h = d.engine().frames().add([&](double) { ++n; }, Owner::none());
  d.advance(1000);
  EXPECT_EQ(n, 30);
  d.engine().frames().remove(h);
  d.advance(1000);
  EXPECT_EQ(n, 30);
}

TEST(FrameListenerTest, ListenerRemovingItselfAndOwnerRemoval) {
  Driver d;
  auto owner = newRect(d.engine().sceneLayer(), 0, 0, 1, 1);
  int self = 0, owned = 0;
  // Declared ahead of the listener so that the listener can capture it by reference. The listener
  // first runs in a later frame, when the handle has been assigned.
  FrameHandle h = 0;
  h = d.engine().frames().add([&](double) {
    ++self;
    d.engine().frames().remove(h);
  }, Owner::none());
  d.engine().frames().add([&](double) { ++owned; }, owner);
  d.frames(3);
  owner->removeSelf();
  d.frames(3);
  EXPECT_EQ(self, 1);
  // The three frames before the owner was removed, and none after. The first listener ran once
  // although it removed itself in the middle of its own call.
  EXPECT_EQ(owned, 3);
}

TEST(ClockTest, ThirtyFramesASecondWithoutDrift) {
  Driver d;
  d.advance(1000.0 * 60);
  EXPECT_EQ(d.engine().frameCount(), 1800);
  EXPECT_DOUBLE_EQ(d.now(), 60000.0);
  // Each 20 ms is less than a frame, so the remainder has to be carried over: ten of them make 200
  // ms, which is six frames on top of the 1800.
  for (int i = 0; i < 10; ++i) d.advance(20);  // asked-for time accumulates
  EXPECT_EQ(d.engine().frameCount(), 1806);
}
