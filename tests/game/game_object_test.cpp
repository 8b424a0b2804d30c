// The game as one object: the switch and its guard, scene parameters, the
// services started once, and nothing left behind when the game is dropped.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/app.h"
#include "utility/events.h"
#include "engine/headless/headless.h"
#include "game_fixture.h"
#include "utility/eventManager.h"

namespace {

using Running = testutil::Game;

using testutil::centre;

}  // namespace

// Play is tapped at every frame of a second; home is tapped three frames
// (100 ms) later, as the platform delivers taps: at the start of a frame,
// before its timers. The second switch is honoured every time.
class SwitchAfterTheGuard : public ::testing::TestWithParam<int> {};

TEST_P(SwitchAfterTheGuard, ARealTapThreeFramesLaterIsHonoured) {
  Running r;
  auto& d = r.driver;
  d.advance(200);
  d.frames(GetParam());
  const eng::Point play = centre(d.find("play"));
  d.queueTap(play.x, play.y);
  d.frames(1);
  ASSERT_EQ(d.engine().scenes().currentName(), "scene_flavors");
  const eng::Point home = centre(d.find("home"));
  d.frames(2);
  d.queueTap(home.x, home.y);
  d.frames(1);
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_menu") << "start frame " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Game, SwitchAfterTheGuard, ::testing::Range(0, 30),
                         [](const auto& info) { return "frame" + std::to_string(info.param); });

TEST(GameSwitch, TheGuardCoversTheWholeHundredMillisecondsAfterAnEarlySwitch) {
  // A switch honoured at the guard's end restarts it in full: the old
  // guard's timer must not clear the new one.
  Running r;
  auto& d = r.driver;
  d.advance(200);
  r.game->changeScene("scene_flavors");
  d.advance(100);
  r.game->changeScene("scene_menu");
  d.frames(1);  // the first guard's timer has run by now
  r.game->changeScene("scene_flavors");  // 33 ms after the last switch: dropped
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_menu");
}

namespace {
struct ParamScene : eng::Scene {
  std::vector<std::string> seen;
  void create(const eng::GroupPtr&, const eng::SceneParams& p) override { seen.push_back("create " + p.str("level")); }
  void show(eng::ScenePhase, const eng::SceneParams& p) override { seen.push_back("show " + p.str("level")); }
  void hide(eng::ScenePhase) override {}
  void destroy() override {}
};
}  // namespace

TEST(GameSwitch, ParametersReachTheNewSceneUnchanged) {
  Running r;
  auto scene = std::make_shared<ParamScene>();
  r.driver.engine().scenes().registerScene("scene_params", scene);
  r.driver.advance(200);
  eng::SceneParams p;
  p.set("level", "three");
  r.game->changeScene("scene_params", p);
  EXPECT_EQ(scene->seen, (std::vector<std::string>{"create three", "show three", "show three"}));
}

TEST(GameServices, StartingThemAgainAttachesNothingTwice) {
  Running r;
  auto& bus = r.driver.engine().bus();
  const size_t before = bus.listenerCount();
  r.game->registry().initialize();
  r.game->sounds().initialize();
  r.game->registry().initialize();
  EXPECT_EQ(bus.listenerCount("addEvent"), 1u);
  EXPECT_EQ(bus.listenerCount("removeAllEvents"), 1u);
  EXPECT_EQ(bus.listenerCount("button_sound"), 1u);
  EXPECT_EQ(bus.listenerCount("toggle_sound"), 1u);
  // The menu's own records went with the registry's fresh start.
  EXPECT_LE(bus.listenerCount(), before);
  r.driver.engine().bus().dispatchEvent(eng::Event("button_sound"));
  EXPECT_EQ(testutil::effectPlays(r.driver.audio()).size(), 1u);
}

TEST(GameServices, DroppingTheGameLeavesTheEngineAsItWas) {
  eng::headless::Driver d(eng::headless::DriverOptions{WS_RESOURCE_DIR, "", 1});
  const auto before = d.engine().census();
  {
    auto g = game::startup(d.engine());
    d.advance(300);
    const eng::Point play = centre(d.find("play"));
    d.tap(play.x, play.y);  // on to the picker, mid-slide
    d.advance(250);
    EXPECT_GT(d.engine().census().tweens, 0u);
  }
  d.advance(2000);  // nothing of the game calls back
  EXPECT_EQ(d.engine().census(), before);
  EXPECT_EQ(d.engine().scenes().currentName(), "");
}

TEST(GameServices, RecordsAndTheBusLogKeepNoObjectAlive) {
  Running r;
  auto& d = r.driver;
  std::weak_ptr<eng::DisplayObject> weakPlay = d.find("play");
  // A record aimed at an object of the menu's screen.
  eventManager::addEvent(d.engine().bus(), "poke", eng::Handler([](const eng::Event&) {}), "menu",
                         eventManager::Target::of(weakPlay.lock()));
  d.advance(200);
  const eng::Point play = centre(weakPlay.lock());
  d.tap(play.x, play.y);  // "play_hit" names the button as its target
  ASSERT_NE(d.lastEvent("play_hit"), nullptr);
  ASSERT_EQ(d.engine().scenes().currentName(), "scene_flavors");
  EXPECT_TRUE(weakPlay.expired());
  EXPECT_EQ(d.lastEvent("play_hit")->target(), nullptr);
}

TEST(GameServices, TheMenuAsksForThePickersPicturesAhead) {
  Running r;
  const auto& asked = r.driver.backend().preloaded;
  ASSERT_EQ(asked.size(), 21u);  // the background, nineteen cards, home
  EXPECT_NE(asked.front().find("background/bg.png"), std::string::npos);
  EXPECT_NE(asked[1].find("buttons/rainbow.png"), std::string::npos);
  EXPECT_NE(asked.back().find("button_home.png"), std::string::npos);
  for (const auto& file : asked) EXPECT_TRUE(std::filesystem::exists(file)) << file;
}
