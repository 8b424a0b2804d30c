#include "app/app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "utility/globals.h"
#include "engine/console.h"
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
  const auto& gl = g.game->globals();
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
  EXPECT_EQ(g.game->globals().SELECTED_FLAVOR, "rainbow");
  EXPECT_TRUE(g.driver.printed("scenes.scene_decorate"));
  EXPECT_FALSE(g.driver.printed("scenes.scene_menu"));
}

// The grown-ups' --mute: the menu's two switches show "off", nothing is
// heard, the music switch's own click included, and one tap on each switch
// brings its sound back.
TEST(AppStart, MutedStartsWithTheSoundAndTheMusicSwitchedOff) {
  game::StartOptions opt;
  opt.muted = true;
  Game g(WS_RESOURCE_DIR, opt);
  auto& d = g.driver;
  EXPECT_TRUE(g.game->globals().SOUND_MUTED);
  EXPECT_TRUE(g.game->globals().MUSIC_MUTED);
  for (int ch = 1; ch <= eng::Audio::kChannels; ++ch) EXPECT_EQ(d.audio().volume(ch), 0.0f) << ch;
  for (const auto& p : d.audio().plays()) EXPECT_EQ(p.volume, 0.0f) << p.path;
  d.advance(300);
  g.game->changeScene("scene_flavors");
  d.advance(200);
  g.game->changeScene("scene_menu");  // the menu made anew reads the switches
  d.advance(200);
  for (const char* toggle : {"sound_toggle", "music_toggle"}) {
    SCOPED_TRACE(toggle);
    std::vector<eng::ObjectPtr> offs;
    for (auto& o : d.findAll(toggle))
      if (auto* f = o->findFields<factory::Fields>(); f && f->toggleOff) offs.push_back(f->toggleOff);
    ASSERT_EQ(offs.size(), 1u);
    EXPECT_TRUE(offs[0]->isVisible);
  }
  testutil::tapObject(d, "sound_toggle");
  EXPECT_FALSE(g.game->globals().SOUND_MUTED);
  EXPECT_EQ(d.audio().volume(1), 1.0f);
  EXPECT_EQ(d.audio().volume(soundManager::kMusicChannel), 0.0f);
  testutil::tapObject(d, "music_toggle");
  EXPECT_FALSE(g.game->globals().MUSIC_MUTED);
  d.advance(600);  // past the fade back to the menu's tune
  EXPECT_EQ(g.game->sounds().currentTune(), "menu_music");
  float heard = 0;
  for (int ch : soundManager::kMusicChannels) heard = std::max(heard, d.audio().volume(ch));
  EXPECT_EQ(heard, 1.0f);
}

// The pictures decoded while the window opens are those the first frame
// shows: every picture of the menu's first frame is among them (one that
// is not would be decoded by that frame itself, after the window opened).
// The test build starts elsewhere and names none.
TEST(StartupTest, TheFirstPicturesAreThoseOfTheFirstFrame) {
  Game g;
  const std::vector<std::string> first = game::firstPictures(WS_RESOURCE_DIR);
  size_t shown = 0;
  for (const eng::DrawEntry& e : g.driver.engine().drawList().entries()) {
    if (e.kind != eng::DrawKind::Picture || e.missing) continue;
    ++shown;
    EXPECT_NE(std::find(first.begin(), first.end(), e.path), first.end()) << e.path;
  }
  EXPECT_GE(shown, 5u);
  game::StartOptions test;
  test.testMode = true;
  EXPECT_TRUE(game::firstPictures(WS_RESOURCE_DIR, test).empty());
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
  d.watchConsole([&](const std::string& line) {
    moments.push_back({line, bus.listenerCount("addEvent") > 0, bus.listenerCount("button_sound") > 0});
  });
  game::StartOptions opt;
  opt.testMode = false;
  auto running = game::startup(d.engine(), opt);
  d.watchConsole(nullptr);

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
  for (auto& r : running->registry().records())
    if (r->name == "play_hit" && r->tag == "menu") registered = true;
  EXPECT_TRUE(registered);
  d.advance(200);  // past the start-up switch's guard
  auto play = d.find("play");
  ASSERT_TRUE(play);
  d.tap(play->x, play->y);
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_flavors");
  const auto effects = testutil::effectPlays(d.audio());
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_NE(effects[0].path.find("click.wav"), std::string::npos);
}

TEST(ChangeSceneTest, GuardDropsCallsForOneHundredMilliseconds) {
  Game g;
  auto& d = g.driver;
  d.advance(200);
  g.game->changeScene("scene_flavors");
  d.advance(40);
  g.game->changeScene("scene_menu");  // 40 ms later: dropped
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
  g.game->changeScene("scene_flavors");
  d.advance(100);
  g.game->changeScene("scene_menu");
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

// ---- games side by side ------------------------------------------------------

// Nothing of a game or of an engine is reached through the process: two
// drivers, each with its game, keep their own console, generator, globals
// and scenes, and may be dropped in any order (a game before its own
// engine). Under the sanitizers a console or a game left pointing into a
// dropped one shows as a use after free.
namespace {
enum Part { GameA, GameB, DriverA, DriverB };
const char* partName(int p) {
  static const char* names[] = {"game A", "game B", "driver A", "driver B"};
  return names[p];
}
}  // namespace

TEST(SideBySide, TwoGamesOnTwoEnginesKeepToThemselvesAndDropInEveryOrder) {
  std::array<int, 4> order = {GameA, GameB, DriverA, DriverB};
  int orders = 0;
  do {
    auto before = [&](int a, int b) {
      return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
    };
    if (!before(GameA, DriverA) || !before(GameB, DriverB)) continue;  // a game goes before its engine
    ++orders;
    std::string trace;
    for (int p : order) trace += std::string(partName(p)) + ", ";
    SCOPED_TRACE("dropped in the order " + trace);

    std::array<std::unique_ptr<eng::headless::Driver>, 2> drivers;
    std::array<std::shared_ptr<game::Game>, 2> games;
    for (int i = 0; i < 2; ++i) {
      drivers[i] = std::make_unique<eng::headless::Driver>(eng::headless::DriverOptions{WS_RESOURCE_DIR, "", 5});
      game::StartOptions opt;
      opt.testMode = false;
      games[i] = game::startup(drivers[i]->engine(), opt);
    }
    auto& a = *drivers[0];
    auto& b = *drivers[1];
    EXPECT_EQ(a.countPrinted("scenes.scene_menu"), 1u);
    EXPECT_EQ(b.countPrinted("scenes.scene_menu"), 1u);

    // A switch, a chosen flavor and a draw of one game are its own.
    a.advance(200);
    b.advance(200);
    games[0]->changeScene("scene_flavors");
    games[0]->globals().SELECTED_FLAVOR = "lime";
    EXPECT_TRUE(a.printed("scenes.scene_flavors"));
    EXPECT_FALSE(b.printed("scenes.scene_flavors"));
    EXPECT_EQ(b.engine().scenes().currentName(), "scene_menu");
    EXPECT_FALSE(games[1]->globals().SELECTED_FLAVOR.has_value());
    a.engine().random().seed(9);
    b.engine().random().seed(9);
    const double firstOfA = a.engine().random().next();
    for (int i = 0; i < 5; ++i) (void)a.engine().random().next();
    EXPECT_EQ(b.engine().random().next(), firstOfA);

    // Each drop leaves the rest working, each on its own console.
    for (int p : order) {
      switch (p) {
        case GameA: games[0].reset(); break;
        case GameB: games[1].reset(); break;
        case DriverA: drivers[0].reset(); break;
        case DriverB: drivers[1].reset(); break;
      }
      for (int i = 0; i < 2; ++i) {
        if (!drivers[i]) continue;
        drivers[i]->clearConsole();
        drivers[i]->engine().print("still here");
        drivers[i]->advance(100);
        if (games[i]) {
          auto& d = *drivers[i];
          const std::string scene = d.engine().scenes().currentName();
          if (scene == "scene_menu") {
            testutil::tapObject(d, "play");
            EXPECT_TRUE(d.printed("scenes.scene_flavors"));
          }
        }
        EXPECT_EQ(drivers[i]->countPrinted("still here"), 1u) << i;
      }
    }
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(orders, 6);
}
