#include "app/app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/globals.h"
#include "engine/log.h"
#include "game_fixture.h"
#include "utility/assetManager.h"
#include "utility/eventManager.h"
#include "utility/factory.h"
#include "utility/fileParsing.h"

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

// The grown-ups' --mute: the menu's switch shows "off", nothing is heard,
// and one tap on the switch brings the sound back.
TEST(AppStart, MutedStartsWithTheSoundSwitchedOff) {
  game::StartOptions opt;
  opt.muted = true;
  Game g(WS_RESOURCE_DIR, opt);
  auto& d = g.driver;
  EXPECT_TRUE(game::globals().SOUND_MUTED);
  for (int ch = 1; ch <= soundManager::kEffectChannels; ++ch) EXPECT_EQ(d.audio().volume(ch), 0.0f) << ch;
  d.advance(300);
  game::changeScene("scene_flavors");
  d.advance(200);
  game::changeScene("scene_menu");  // the menu made anew reads the switch
  d.advance(200);
  std::vector<eng::ObjectPtr> offs;
  for (auto& o : d.findAll("sound_toggle"))
    if (auto* f = o->findFields<factory::Fields>(); f && f->toggleOff) offs.push_back(f->toggleOff);
  ASSERT_EQ(offs.size(), 1u);
  EXPECT_TRUE(offs[0]->isVisible);
  testutil::tapObject(d, "sound_toggle");
  EXPECT_FALSE(game::globals().SOUND_MUTED);
  EXPECT_EQ(d.audio().volume(1), 1.0f);
}

TEST(StartupTest, RegistryAndSoundsServeBeforeTheFirstScene) {
  // Every console line is seen as it is written, together with whether the
  // registry and the sound manager were listening on the bus at that moment.
  eng::headless::Driver d(testutil::inFolder(WS_RESOURCE_DIR));
  auto& bus = d.engine().bus();
  struct Moment {
    std::string line;
    bool registry, sounds;
  };
  std::vector<Moment> moments;
  eng::ConsoleSink driverSink;
  driverSink = eng::setConsoleSink([&](const std::string& line) {
    moments.push_back({line, bus.listenerCount("addEvent") > 0, bus.listenerCount("button_sound") > 0});
    driverSink(line);
  });
  game::StartOptions opt;
  opt.testMode = false;
  auto running = game::startup(d.engine(), opt);
  eng::setConsoleSink(driverSink);

  auto first = std::find_if(moments.begin(), moments.end(),
                            [](const Moment& m) { return m.line.rfind("scenes.", 0) == 0; });
  ASSERT_NE(first, moments.end());
  EXPECT_EQ(first->line, "scenes.scene_menu");
  EXPECT_TRUE(first->registry) << "the first scene was opened before the registry served";
  EXPECT_TRUE(first->sounds) << "the first scene was opened before the sound manager served";

  // The menu's handlers, attached through the registry when it was shown,
  // are still in its list (a registry started afterwards would have begun
  // with an empty one) and answer: "play" clicks through the sound manager.
  bool registered = false;
  for (auto& r : eventManager::records())
    if (r->name == "play_hit" && r->tag == "menu") registered = true;
  EXPECT_TRUE(registered);
  d.advance(200);  // past the start-up switch's guard
  auto play = d.find("play");
  ASSERT_TRUE(play);
  d.tap(play->x, play->y);
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_flavors");
  ASSERT_EQ(d.audio().plays().size(), 1u);
  EXPECT_NE(d.audio().plays()[0].path.find("click.wav"), std::string::npos);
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
  g.driver.engine().bus().dispatchEvent(eng::Event("system", eng::SystemEvent{"applicationResume"}));
  EXPECT_FALSE(g.driver.backend().busyIndicator);
}

// ---- the game object ---------------------------------------------------------

TEST(RunningGame, TheForwardersReachTheGameStartedLastThatStillRuns) {
  testutil::BareGame first, second;
  EXPECT_EQ(game::current(), second.game.get());
  game::globals().SELECTED_FLAVOR = "lime";
  EXPECT_EQ(second.game->globals().SELECTED_FLAVOR, "lime");
  EXPECT_FALSE(first.game->globals().SELECTED_FLAVOR.has_value());
  second.game.reset();
  EXPECT_EQ(game::current(), first.game.get());
  first.game.reset();
  EXPECT_EQ(game::current(), nullptr);
}

// Fails: each game keeps the game started before it as a plain pointer and
// makes it the running one again when it is dropped, even when that earlier
// game was dropped first (Game::~Game, game/app/app.cpp); current() then
// names a destroyed game. Run in a child process, so that the pointer left
// behind cannot reach the tests after this one.
namespace {
// Starts two games, drops the earlier one first, and exits with what went
// wrong: 1 when the later game was not the running one, 2 when a dropped
// game was left running.
[[noreturn]] void dropInStartOrder() {
  int faults = 0;
  {
    testutil::BareGame first;
    testutil::BareGame second;
    first.game.reset();
    if (game::current() != second.game.get()) faults |= 1;
    second.game.reset();
    if (game::current() != nullptr) faults |= 2;
  }
  std::exit(faults);
}
}  // namespace

// Fails for now, with exit code 2: each game keeps the game started before it
// as a plain pointer and makes it the running one again when it is dropped,
// even when that earlier game was dropped first (Game::~Game in app.cpp), so
// that current() then names a destroyed game. Run in a child process, so that
// the pointer left behind cannot reach the tests after this one.
TEST(RunningGameDeathTest, DroppingTheEarlierGameFirstLeavesTheLaterOneAndThenNone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(dropInStartOrder(), ::testing::ExitedWithCode(0), "");
}

TEST(RunningGame, WithoutARunningGameEachForwarderSaysSoAndGivesNothing) {
  eng::headless::Driver d;
  ASSERT_EQ(game::current(), nullptr);
  game::changeScene("scene_menu");
  EXPECT_FALSE(game::globals().SELECTED_FLAVOR.has_value());
  eventManager::addEvent("a", eng::Handler([](const eng::Event&) {}), "menu");
  EXPECT_TRUE(eventManager::records().empty());
  EXPECT_EQ(factory::createObject(nlohmann::json::object()), nullptr);
  EXPECT_TRUE(assetManager::getAssets("menu/menu", nullptr).empty());
  EXPECT_FALSE(fileParsing::loadData("notes.json"));
  EXPECT_EQ(d.console(),
            (std::vector<std::string>{"changeScene: no game is running", "globals: no game is running",
                                      "addEvent: no game is running", "eventManager: no game is running",
                                      "createObject: no game is running", "getAssets: no game is running",
                                      "loadData: no game is running"}));
}
