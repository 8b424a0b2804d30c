#include "app/app.h"

#include <gtest/gtest.h>

#include "app/globals.h"
#include "game_fixture.h"
#include "utility/eventManager.h"

using testutil::Game;

namespace {
size_t switches(const eng::headless::Driver& d) {
  size_t n = 0;
  for (auto& l : d.console())
    if (l.rfind("scenes.", 0) == 0) ++n;
  return n;
}
}  // namespace

TEST(StartupTest, OpensTheMenuWithTheGlobalsAtTheirStartValues) {
  Game g;
  EXPECT_TRUE(g.driver.printed("scenes.scene_menu"));
  EXPECT_EQ(g.driver.engine().scenes().currentName(), "scene_menu");
  const auto& gl = game::globals();
  EXPECT_FALSE(gl.SELECTED_FLAVOR.has_value());
  EXPECT_EQ(gl.MORE_GAMES_LINK.rfind("https://", 0), 0u);
  EXPECT_EQ(gl.DEMO_GAME_URL.rfind("https://", 0), 0u);
  EXPECT_FALSE(gl.SOUND_MUTED);
  EXPECT_FALSE(gl.MUSIC_MUTED);
  EXPECT_TRUE(g.driver.backend().statusBarHidden);
}

TEST(StartupTest, TestModeSetsRainbowAndAsksForTheDecoratingScene) {
  game::StartOptions opt;
  opt.testMode = true;
  Game g(WS_RESOURCE_DIR, opt);
  EXPECT_EQ(game::globals().SELECTED_FLAVOR, "rainbow");
  EXPECT_TRUE(g.driver.printed("scenes.scene_decorate"));
  EXPECT_FALSE(g.driver.printed("scenes.scene_menu"));
}

TEST(StartupTest, RegistryAndSoundsRunBeforeTheFirstScene) {
  // The menu registers its handlers once shown and sends "menu_music":
  // both reached running services.
  Game g;
  bool registered = false;
  for (auto& r : eventManager::records())
    if (r->name == "play_hit" && r->tag == "menu") registered = true;
  EXPECT_TRUE(registered);
  g.driver.engine().bus().dispatchEvent(eng::Event("button_sound"));
  EXPECT_EQ(g.driver.audio().plays().size(), 1u);
}

TEST(ChangeSceneTest, GuardDropsCallsForOneHundredMilliseconds) {
  Game g;
  auto& d = g.driver;
  d.advance(200);
  game::changeScene("scene_flavors");
  d.advance(40);
  game::changeScene("scene_menu");  // 40 ms later: dropped
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_flavors");
  EXPECT_EQ(switches(d), 2u);
  d.advance(200);  // the guard has cleared: nothing was remembered
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_flavors");
  EXPECT_EQ(switches(d), 2u);
}

TEST(ChangeSceneTest, CallOneHundredMillisecondsLaterIsHonoured) {
  Game g;
  auto& d = g.driver;
  d.advance(200);
  game::changeScene("scene_flavors");
  d.advance(100);
  game::changeScene("scene_menu");
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_menu");
  EXPECT_TRUE(d.printed("scenes.scene_flavors"));
  EXPECT_EQ(switches(d), 3u);
}

TEST(TouchPrinterTest, ScreenCentrePrintsPositionAndFractions) {
  Game g;
  g.driver.clearConsole();
  g.driver.press(384, 568);
  ASSERT_FALSE(g.driver.console().empty());
  EXPECT_EQ(g.driver.console().front(), "384 568 PERCENT 0.5 0.5");
  g.driver.release(384, 568);
  EXPECT_EQ(g.driver.countPrinted("384 568 PERCENT 0.5 0.5"), 2u);  // each phase
}

TEST(LifecycleTest, ResumeHidesTheBusyIndicator) {
  Game g;
  g.driver.backend().busyIndicator = true;
  g.driver.engine().bus().dispatchEvent(eng::Event("system").with("type", "applicationResume"));
  EXPECT_FALSE(g.driver.backend().busyIndicator);
}
