// Whatever can call back has an owner and ends with it, however the owner
// was dropped.
#include <gtest/gtest.h>

#include "engine/headless/headless.h"

using namespace eng;

// The test keeps `child` while its groups go, so the callbacks must stop because the child was
// discarded, not because its memory was freed.
TEST(Ownership, GroupDroppedWithoutRemoveSelfDiscardsItsSubtree) {
  headless::Driver d;
  auto group = newGroup();  // in no group: dropping it is the only way it goes
  auto inner = newGroup(group);
  auto child = newRect(inner, 0, 0, 10, 10);  // someone else still holds it
  int completed = 0, fired = 0, frames = 0;
  d.engine().tweens().to(child, {.x = 50}, 100, "t", [&] { ++completed; });
  d.engine().timers().performWithDelay(50, [&] { ++fired; }, child);
  d.engine().frames().add([&](double) { ++frames; }, child);
  // The outer group still holds `inner` after this. Dropping the outer handle next has to reach
  // the child through two levels.
  inner.reset();
  group.reset();
  EXPECT_TRUE(child->removed());
  EXPECT_FALSE(child->hasTouchListeners());
  // Well past the 50 ms timer and the 100 ms tween, so either would have fired if it were still
  // waiting.
  d.advance(500);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(frames, 0);
  // The tween must not have taken even one step toward 50.
  EXPECT_EQ(child->x, 0);
  EXPECT_EQ(d.engine().tweens().count(), 0u);
}

TEST(Ownership, DetachKeepsAnObjectAlive) {
  headless::Driver d;
  auto group = newGroup(d.engine().sceneLayer());
  auto child = newRect(group, 0, 0, 10, 10);
  int completed = 0;
  d.engine().tweens().to(child, {.x = 50}, 100, "t", [&] { ++completed; });
  // Detaching takes the child out without discarding it, so its tween runs on and completes at 100
  // ms. The test's own handle is what keeps the object from here on.
  group->detach(child);
  group.reset();
  EXPECT_FALSE(child->removed());
  d.advance(200);
  EXPECT_EQ(completed, 1);
}

struct WaitOwnerCase {
  const char* name;
  bool removeOwner;  // else the owner is dropped
};

class WaitEndsWithItsOwner : public ::testing::TestWithParam<WaitOwnerCase> {};

TEST_P(WaitEndsWithItsOwner, WaitsTimersAndFrameStepsAlike) {
  headless::Driver d;
  auto screen = newGroup(d.engine().sceneLayer());
  int waited = 0, timed = 0, stepped = 0;
  d.engine().tweens().wait(screen, 100, "", [&] { ++waited; });
  d.engine().timers().performWithDelay(100, [&] { ++timed; }, screen);
  d.engine().frames().add([&](double) { ++stepped; }, screen);
  // One frame first shows that the listener was live. The count still being 1 at the end then
  // means that it stopped, not that it never ran.
  d.frames(1);
  EXPECT_EQ(stepped, 1);
  if (GetParam().removeOwner) {
    screen->removeSelf();
  } else {
    // The screen has to leave the layer before the handle is reset, so that the reset really drops
    // it.
    d.engine().sceneLayer()->detach(screen);
    screen.reset();
  }
  d.advance(500);
  EXPECT_EQ(waited, 0);
  EXPECT_EQ(timed, 0);
  EXPECT_EQ(stepped, 1);
  const auto c = d.engine().census();
  // A sum of counts is zero only when each of them is. This shows that the entries are gone, not
  // merely silent.
  EXPECT_EQ(c.tweens + c.timers + c.frameListeners, 0u);
}

INSTANTIATE_TEST_SUITE_P(Engine, WaitEndsWithItsOwner,
                         ::testing::Values(WaitOwnerCase{"removed", true}, WaitOwnerCase{"dropped", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Ownership, RunLongEntriesNeedNoObject) {
  headless::Driver d;
  int waited = 0, timed = 0;
  // `Owner::none()` says outright that nothing owns the entry, whereas a null owner, as in the
  // next test, is refused.
  d.engine().tweens().wait(Owner::none(), 100, "", [&] { ++waited; });
  d.engine().timers().performWithDelay(100, [&] { ++timed; }, Owner::none());
  // Exactly the delay, so an entry that is due at 100 ms must run within an advance of 100 ms.
  d.advance(100);
  EXPECT_EQ(waited, 1);
  EXPECT_EQ(timed, 1);
}

TEST(Ownership, ANullOwnerRunsNothing) {
  headless::Driver d;
  int ran = 0;
  d.engine().tweens().to(nullptr, {.x = 1}, 10, "", [&] { ++ran; });
  d.engine().tweens().wait(nullptr, 10, "", [&] { ++ran; });
  d.engine().timers().performWithDelay(10, [&] { ++ran; }, nullptr);
  // Ten times the longest delay here. Only the tween's message is checked below; for the wait and
  // the timer it is enough that nothing runs.
  d.advance(100);
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(d.printed("tween: no object to move; nothing runs"));
}

TEST(Ownership, LeavingASceneEndsWhatItsScreenOwned) {
  headless::Driver d;
  struct Busy : Scene {
    Engine& en;
    // All four callbacks add to this one counter, so any survivor shows.
    int late = 0;
    explicit Busy(Engine& e) : en(e) {}
    void create(const GroupPtr& view, const SceneParams&) override {
      auto r = newRect(view, 0, 0, 10, 10);
      en.tweens().to(r, {.x = 100}, 1000, "busy", [this] { ++late; });
      en.tweens().wait(view, 1000, "", [this] { ++late; });
      en.timers().performWithDelay(1000, [this] { ++late; }, view);
      en.frames().add([this](double) { ++late; }, view);
    }
    void show(ScenePhase, const SceneParams&) override {}
    void hide(ScenePhase) override {}
    void destroy() override {}
  };
  struct Empty : Scene {
    void create(const GroupPtr&, const SceneParams&) override {}
    void show(ScenePhase, const SceneParams&) override {}
    void hide(ScenePhase) override {}
    void destroy() override {}
  };
  // Taken before any scene is entered, so the comparison at the end allows for entries the engine
  // may hold of its own.
  const auto baseline = d.engine().census();
  // Keeping this pointer lets the test read `late` after the scene is left, and keeps `this` valid
  // in the callbacks should one wrongly run.
  auto busy = std::make_shared<Busy>(d.engine());
  d.engine().scenes().registerScene("busy", busy);
  d.engine().scenes().registerScene("empty", std::make_shared<Empty>());
  d.engine().scenes().gotoScene("busy");
  d.engine().scenes().gotoScene("empty");
  // Read after the second switch, so frame steps that ran while the scene was up do not count
  // against it.
  const int before = busy->late;
  d.advance(2000);
  EXPECT_EQ(busy->late, before);
  auto now = d.engine().census();
  EXPECT_EQ(now.tweens, baseline.tweens);
  EXPECT_EQ(now.timers, baseline.timers);
  EXPECT_EQ(now.frameListeners, baseline.frameListeners);
}

// A tap is decided against the scene in which its touch began.
TEST(TouchAcrossScenes, AReleaseThatChangesTheSceneTapsNothingOfTheNewOne) {
  headless::Driver d;
  int newSceneTaps = 0, oldSceneTaps = 0;
  struct First : Scene {
    Engine& en;
    int* taps;
    First(Engine& e, int* t) : en(e), taps(t) {}
    void create(const GroupPtr& view, const SceneParams&) override {
      auto button = newRect(view, 100, 100, 80, 80);
      button->addTouchListener([this](const TouchEvent& e) {
        // The scene changes while the release is still being handled, before any tap is delivered.
        // Without a check on where the touch began, the tap could go to the new scene's rectangle
        // at the same point.
        if (e.phase == Phase::Ended) en.scenes().gotoScene("second");
        return true;
      });
      button->addTapListener([this](const TapEvent&) {
        ++*taps;
        return true;
      });
    }
    void show(ScenePhase, const SceneParams&) override {}
    void hide(ScenePhase) override {}
    void destroy() override {}
  };
  struct Second : Scene {
    int* taps;
    explicit Second(int* t) : taps(t) {}
    void create(const GroupPtr& view, const SceneParams&) override {
      // Same position as the button and larger, so a tap at 100, 100 lands on it too.
      auto under = newRect(view, 100, 100, 200, 200);  // right under the finger
      under->name = "under";
      under->addTapListener([this](const TapEvent&) {
        ++*taps;
        return true;
      });
    }
    void show(ScenePhase, const SceneParams&) override {}
    void hide(ScenePhase) override {}
    void destroy() override {}
  };
  d.engine().scenes().registerScene("first", std::make_shared<First>(d.engine(), &oldSceneTaps));
  d.engine().scenes().registerScene("second", std::make_shared<Second>(&newSceneTaps));
  d.engine().scenes().gotoScene("first");
  // One press and release. The release switches to "second", and neither counter may move.
  d.tap(100, 100);
  EXPECT_EQ(d.engine().scenes().currentName(), "second");
  EXPECT_EQ(newSceneTaps, 0);
  EXPECT_EQ(oldSceneTaps, 0);  // its screen is gone as well
  d.tap(100, 100);  // a touch that begins in the new scene taps as usual
  EXPECT_EQ(newSceneTaps, 1);
}

TEST(Props, ReadingAFieldAsTheWrongTypeNamesIt) {
  headless::Driver d;
  Props p(d.engine().console());
  p.set("count", 3);
  p.set("label", "cherry");
  EXPECT_EQ(p.num("count", 0), 3);
  EXPECT_EQ(p.str("count", "none"), "none");
  EXPECT_FALSE(p.flag("label"));
  EXPECT_EQ(p.num("missing", 7), 7);  // absent: the default, silently
  // The whole list is compared, in order, so the correct read of "count" and the absent field must
  // have written nothing.
  EXPECT_EQ(d.console(), (std::vector<std::string>{
                             "field \"count\" holds 3, not a text; its default is used",
                             "field \"label\" holds cherry, not a boolean; its default is used"}));
}

TEST(Console, ControlCharactersNeverBreakALine) {
  headless::Driver d;
  // The length of 13 keeps the zero byte inside the string. A newline comes out as the four
  // characters \x0a, so the console still holds one line, and the quotes stay as they are.
  d.engine().console().line(std::string("name \"a\nb\0c\x1b\"", 13));
  ASSERT_EQ(d.console().size(), 1u);
  EXPECT_EQ(d.console()[0], "name \"a\\x0ab\\x00c\\x1b\"");
}
