/*
 * Runs the menu screen in a headless game and checks what it shows, plays, opens and leaves
 * behind. A test builds a Game, moves its clock with advance, taps objects by name or sends events
 * on the bus, then reads the outcome from scene objects, event counts, console prints, opened URLs
 * and channel volumes. A scene switch within 100 ms of the previous one is dropped, start-up
 * included, so the clock moves on before a switch that has to succeed. Parameterized suites run
 * one body over both mute switches, over the ways through the parental gate, and over the demo
 * button with and without it.
 */
#include "scenes/scene_menu.h"

#include <gtest/gtest.h>

#include "utility/globals.h"
#include "game_fixture.h"
#include "gameplay/parentalGate.h"
#include "utility/eventManager.h"
#include "utility/fields.h"

#include <set>

using testutil::Game;

namespace {
constexpr double kTitleY = 0.2 * 1136;  // from the layout file

// Counts the registry's own records, not the bus listeners. The two can disagree if a handler
// leaves one and stays in the other, so the second-visit test checks both.
size_t playHandlers(Game& g) {
  size_t n = 0;
  for (auto& r : g.game->registry().records())
    if (r->name == "play_hit") ++n;
  return n;
}

using testutil::centre;
using testutil::tapObject;
}  // namespace

TEST(MenuTest, BuildsTheLayoutWithTitlePlayMoreGamesAndTheTwoSwitches) {
  Game g;
  auto& d = g.driver;
  EXPECT_TRUE(d.printed("creating menu scene"));
  for (const char* n : {"background", "title", "play", "more_games", "sound_toggle", "music_toggle"})
    EXPECT_TRUE(d.find(n)) << n;
  EXPECT_EQ(factory::fields(d.find("play")).dispatch, "play_hit");
  EXPECT_EQ(factory::fields(d.find("more_games")).dispatch, "more_games_hit");
  EXPECT_EQ(factory::fields(d.find("sound_toggle")).dispatch, "toggle_sound");
  EXPECT_EQ(factory::fields(d.find("music_toggle")).dispatch, "toggle_music");
  EXPECT_FALSE(d.find("demoGame"));  // switched off by default
  EXPECT_EQ(d.countEvents("menu_music"), 1u);
}

TEST(MenuTest, ButtonsAreBigAndAwayFromTheBottomEdge) {
  Game g;
  const std::vector<const char*> buttons = {"play", "more_games", "sound_toggle", "music_toggle"};
  for (const char* n : buttons) {
    const eng::Bounds b = g.driver.find(n)->contentBounds();
    EXPECT_GE(b.width(), 120) << n;
    EXPECT_GE(b.height(), 120) << n;
    EXPECT_LE(b.yMax, 1136 - 100) << n;
    EXPECT_GE(b.xMin, 0) << n;
    EXPECT_LE(b.xMax, 768) << n;
  }
  // Side by side, none covers another.
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const eng::Bounds a = g.driver.find(buttons[i])->contentBounds();
      const eng::Bounds b = g.driver.find(buttons[j])->contentBounds();
      // Two boxes are apart if they are separated on at least one axis. The comparison is <=, so
      // buttons that share an edge pass.
      const bool apart = a.xMax <= b.xMin || b.xMax <= a.xMin || a.yMax <= b.yMin || b.yMax <= a.yMin;
      EXPECT_TRUE(apart) << buttons[i] << " and " << buttons[j];
    }
}

// One cycle takes 2600 ms: 30 units down by 1000 ms, back by 2500 ms, then a rest of 100 ms. Any
// offset left at the end of a cycle would add up over the later ones.
TEST(MenuTest, TitleBobsThirtyUnitsWithoutDrift) {
  Game g;
  auto& d = g.driver;
  auto title = d.find("title");
  EXPECT_DOUBLE_EQ(title->y, kTitleY);
  d.advance(1000);
  EXPECT_NEAR(title->y, kTitleY + 30, 1e-9);
  d.advance(1500);
  EXPECT_NEAR(title->y, kTitleY, 1e-9);
  // Stops a thirtieth of a second short of 2600 ms, so the rest is checked just before its end and
  // again right at it.
  d.advance(100 - 100.0 / 3);  // resting until 2600 ms
  EXPECT_NEAR(title->y, kTitleY, 1e-9);
  d.advance(100.0 / 3);
  EXPECT_NEAR(title->y, kTitleY, 1e-9);
  const double x = title->x;
  // Twenty whole cycles must cancel out, which leaves 1000 ms into a cycle: the lowest point, 30
  // units down. The tolerance is wider here because rounding adds up over 52 seconds of steps.
  d.advance(2600.0 * 20 + 1000);  // twenty cycles more, then down again
  EXPECT_NEAR(title->y, kTitleY + 30, 1e-6);
  EXPECT_EQ(title->x, x);
}

TEST(MenuTest, PlayLeadsToTheFlavorPickerWithAClick) {
  Game g;
  auto& d = g.driver;
  tapObject(d, "play");  // within 100 ms of the start-up switch: dropped
  EXPECT_FALSE(d.printed("scenes.scene_flavors"));
  d.advance(100);
  tapObject(d, "play");
  EXPECT_TRUE(d.printed("scenes.scene_flavors"));
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_flavors");
  // Both taps click, including the one whose switch was dropped: the guard holds back the scene
  // change, not the sound.
  EXPECT_EQ(d.countEvents("button_sound"), 2u);
}

TEST(MenuTest, DoubleTapOnPlaySwitchesOnce) {
  Game g;
  auto& d = g.driver;
  d.advance(100);
  tapObject(d, "play");
  // Sent straight to the bus with no time passing, so the second hit comes at the same moment as
  // the first, whatever the touch code would do with another tap.
  d.engine().bus().dispatchEvent(eng::Event("play_hit"));
  EXPECT_EQ(d.countPrinted("scenes.scene_flavors"), 1u);
}

TEST(MenuTest, SecondVisitHasOneHandlerAndRebuildsTheTitle) {
  Game g;
  auto& d = g.driver;
  // At 1300 ms the title is on its way back up, away from its layout place. A second visit that
  // started from the old position would fail the exact check below.
  d.advance(1300);
  g.game->changeScene("scene_flavors");
  d.advance(200);
  g.game->changeScene("scene_menu");
  EXPECT_EQ(playHandlers(g), 1u);
  EXPECT_EQ(d.engine().bus().listenerCount("play_hit"), 1u);
  EXPECT_FALSE(d.printed("LISTENER ALREADY IN TABLE"));
  auto title = d.find("title");
  EXPECT_DOUBLE_EQ(title->y, kTitleY);  // bobbing from its layout place again
  d.advance(500);
  // Half of the 1000 ms way down gives half of the 30 units.
  EXPECT_NEAR(title->y, kTitleY + 15, 1e-9);
}

TEST(MenuTest, AfterHideAPlayHitFromElsewhereSwitchesNothing) {
  Game g;
  auto& d = g.driver;
  d.advance(200);
  g.game->changeScene("scene_flavors");
  d.advance(500);
  d.engine().bus().dispatchEvent(eng::Event("play_hit"));
  // The one print comes from the changeScene call above; the stray event must not add another.
  EXPECT_EQ(d.countPrinted("scenes.scene_flavors"), 1u);
  EXPECT_EQ(playHandlers(g), 0u);
  EXPECT_EQ(d.engine().tweens().countTag("menu"), 0u);
}

TEST(MenuTest, SoundSwitchMutesAndUnmutesTheEffects) {
  Game g;
  auto& d = g.driver;
  tapObject(d, "sound_toggle");
  EXPECT_TRUE(g.game->globals().SOUND_MUTED);
  tapObject(d, "sound_toggle");
  EXPECT_FALSE(g.game->globals().SOUND_MUTED);
}

// The pointers to members let one test body read either mute flag: muted belongs to the tapped
// switch, otherMuted must stay false.
struct SwitchCase {
  const char* name;
  const char* toggle;
  const char* other;
  bool game::Globals::*muted;
  bool game::Globals::*otherMuted;
};
// GoogleTest finds this overload by argument lookup and prints the name in failures instead of the
// struct's raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class MenuSwitch : public ::testing::TestWithParam<SwitchCase> {};

// Each switch shows its own state when the menu is made anew, and leaves the
// other switch and its state alone.
TEST_P(MenuSwitch, ShowsTheRealStateAfterAVisitElsewhere) {
  const SwitchCase& c = GetParam();
  Game g;
  auto& d = g.driver;
  tapObject(d, c.toggle);
  ASSERT_TRUE(g.game->globals().*c.muted);
  EXPECT_FALSE(g.game->globals().*c.otherMuted);
  d.advance(200);
  g.game->changeScene("scene_flavors");
  d.advance(200);
  g.game->changeScene("scene_menu");
  // Looked up after the return to the menu, so it belongs to the rebuilt switch. Being a
  // reference, it also shows the new state after the last tap.
  const factory::Fields& f = factory::fields(d.find(c.toggle));
  ASSERT_TRUE(f.toggleOn && f.toggleOff);
  EXPECT_FALSE(f.toggleOn->isVisible);
  EXPECT_TRUE(f.toggleOff->isVisible);
  const factory::Fields& other = factory::fields(d.find(c.other));
  EXPECT_TRUE(other.toggleOn->isVisible);
  tapObject(d, c.toggle);  // one tap switches it back on
  EXPECT_FALSE(g.game->globals().*c.muted);
  EXPECT_TRUE(f.toggleOn->isVisible);
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuSwitch,
                         ::testing::Values(SwitchCase{"Sound", "sound_toggle", "music_toggle", &game::Globals::SOUND_MUTED,
                                                      &game::Globals::MUSIC_MUTED},
                                           SwitchCase{"Music", "music_toggle", "sound_toggle", &game::Globals::MUSIC_MUTED,
                                                      &game::Globals::SOUND_MUTED}),
                         [](const auto& info) { return std::string(info.param.name); });

// The music switch silences the menu's tune at once, and the tune of every
// screen after it, until it is switched on again.
TEST(MenuTest, MusicSwitchSilencesEveryScreensTune) {
  Game g;
  auto& d = g.driver;
  d.advance(600);
  EXPECT_EQ(g.game->sounds().currentTune(), "menu_music");
  EXPECT_EQ(d.audio().volume(soundManager::kMusicChannel), 1.0f);
  tapObject(d, "music_toggle");
  EXPECT_EQ(d.audio().volume(soundManager::kMusicChannel), 0.0f);
  tapObject(d, "play");
  d.advance(1000);
  EXPECT_EQ(g.game->sounds().currentTune(), "picker_music");
  // Checks every music channel, so the result does not depend on which one the picker's tune plays
  // on.
  for (int ch : soundManager::kMusicChannels) EXPECT_EQ(d.audio().volume(ch), 0.0f) << ch;
}

struct LinkCase {
  // Becomes part of the test's name, where GoogleTest does not allow spaces; the free wording for
  // failure messages goes in what.
  const char* name;
  const char* what;
  bool gate;
  const char* answer;  // "right", "wrong", "close", "backdrop", or "" (no gate)
  bool opens;
  bool gateStays;  // a wrong answer keeps the check up, locked
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.what; }

class MoreGamesLink : public ::testing::TestWithParam<LinkCase> {};

// Types two digits on the check's keypad.
void typeOnGate(eng::headless::Driver& d, int number) {
  // For 47 this taps gateKey4, then gateKey7. The number must have two digits: 100 would ask for a
  // gateKey10.
  tapObject(d, "gateKey" + std::to_string(number / 10));
  tapObject(d, "gateKey" + std::to_string(number % 10));
}

// Reads the expected answer from the Question attached to the gate object, so it works for
// whatever was asked. A failed ASSERT here leaves only this helper; the calling test goes on.
void answerGate(eng::headless::Driver& d, const std::string& how) {
  auto gate = d.find("parentalGate");
  ASSERT_TRUE(gate);
  const auto* question = gate->findFields<parentalGate::Question>();
  ASSERT_TRUE(question);
  const int answer = question->answer;
  ASSERT_GE(answer, 10);
  ASSERT_LE(answer, 99);
  if (how == "close") return tapObject(d, "gateClose");
  // Left of the panel, level with more games: the menu takes none of it.
  if (how == "backdrop") return d.tap(30, d.find("more_games")->y);
  if (how == "right") return typeOnGate(d, answer);
  // Stays within two digits: 42 is answered with 43, but 99 with 98, since 100 cannot be typed
  // with two keys.
  if (how == "wrong") return typeOnGate(d, answer == 99 ? 98 : answer + 1);
  FAIL() << "no way to answer: " << how;
}

TEST_P(MoreGamesLink, OpensOnlyPastTheGrownUpsCheck) {
  const LinkCase c = GetParam();
  game::StartOptions opt;
  opt.parentalGate = c.gate;
  // The options go into the constructor, so they have to be filled in before the Game is built.
  Game g(WS_RESOURCE_DIR, opt);
  auto& d = g.driver;
  d.advance(100);
  tapObject(d, "more_games");
  EXPECT_EQ(d.countEvents("button_sound"), 1u) << c.what;
  if (c.gate) {
    // The tap alone must open nothing; a link may open only after the answer.
    EXPECT_TRUE(d.backend().urls.empty()) << c.what;
    answerGate(d, c.answer);
    EXPECT_EQ(d.find("parentalGate") != nullptr, c.gateStays) << c.what;
    EXPECT_EQ(d.countEvents("button_sound"), 1u) << c.what;  // no menu button under the check heard a tap
  }
  // Comparing the whole list also catches a link opened twice.
  if (c.opens)
    EXPECT_EQ(d.backend().urls, std::vector<std::string>{g.game->globals().MORE_GAMES_LINK}) << c.what;
  else
    EXPECT_TRUE(d.backend().urls.empty()) << c.what;
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_menu");
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MoreGamesLink,
    ::testing::Values(LinkCase{"GateOff", "gate off: straight to the link", false, "", true, false},
                      LinkCase{"RightAnswer", "right answer", true, "right", true, false},
                      LinkCase{"WrongAnswer", "wrong answer", true, "wrong", false, true},
                      LinkCase{"CloseButton", "close button", true, "close", false, false},
                      LinkCase{"Backdrop", "tap on the dim backdrop beside the panel", true, "backdrop", false,
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuTest, GateQuestionsVaryAndAlwaysHaveTwoDigitAnswers) {
  eng::Random rng;
  // A fixed seed makes the fifty questions the same on each run, so the count of distinct texts
  // below cannot fail by chance.
  rng.seed(3);
  std::set<std::string> texts;
  for (int i = 0; i < 50; ++i) {
    auto q = parentalGate::makeQuestion(rng);
    texts.insert(q.text);
    EXPECT_GE(q.answer, 10) << q.text;
    EXPECT_LE(q.answer, 99) << q.text;
    EXPECT_EQ(q.text.find_first_of("0123456789"), std::string::npos) << q.text;  // words, not digits
  }
  // The set drops duplicates, so at most nine of the fifty questions may repeat an earlier one.
  EXPECT_GT(texts.size(), 40u);
}

class DemoButton : public ::testing::TestWithParam<bool> {};

TEST_P(DemoButton, PulsesAndOpensItsLinkWithAClick) {
  const bool gate = GetParam();
  game::StartOptions opt;
  opt.demoGameButton = true;
  opt.parentalGate = gate;
  Game g(WS_RESOURCE_DIR, opt);
  auto& d = g.driver;
  auto demo = d.find("demoGame");
  ASSERT_TRUE(demo);
  EXPECT_EQ(demo->width, 180);
  const eng::Bounds b = demo->contentBounds();
  EXPECT_LT(b.xMin, 100);  // near the top-left corner
  EXPECT_LT(b.yMin, 100);
  d.advance(600);
  EXPECT_NEAR(demo->xScale, 0.85, 1e-9);
  EXPECT_NEAR(demo->yScale, 0.85, 1e-9);
  d.advance(600);
  EXPECT_NEAR(demo->xScale, 1, 1e-9);
  // Five full pulses of 1200 ms, then 300 ms, half way through the shrinking: 1 - 0.15 / 2 =
  // 0.925.
  d.advance(1200 * 5 + 300);
  EXPECT_NEAR(demo->xScale, 0.925, 1e-9);
  tapObject(d, "demoGame");
  EXPECT_EQ(d.countEvents("button_sound"), 1u);
  if (gate) answerGate(d, "right");
  EXPECT_EQ(d.backend().urls, std::vector<std::string>{g.game->globals().DEMO_GAME_URL});
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_menu");  // play unaffected
  // Shows that the menu still takes taps after the link was opened and, in the gated run, after
  // the check has closed.
  tapObject(d, "play");
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_flavors");
}

INSTANTIATE_TEST_SUITE_P(Menu, DemoButton, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "withGate" : "withoutGate"; });
