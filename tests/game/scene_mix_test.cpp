#include "scenes/scene_mix.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "utility/events.h"
#include "utility/globals.h"
#include "game_fixture.h"
#include "utility/eventManager.h"
#include "utility/fields.h"
#include "utility/cupContents.h"
#include "utility/flavors.h"
#include "utility/touchResponses.h"

using testutil::Game;
namespace sm = scene_mix;

namespace {

// A screen with nothing on it: where the tests leave the mixing scene to,
// and the stand-in for the decorating scene until that one exists.
class BlankScene : public eng::Scene {
 public:
  void create(const eng::GroupPtr&, const eng::SceneParams&) override {}
  void show(eng::ScenePhase, const eng::SceneParams&) override {}
  void hide(eng::ScenePhase) override {}
  void destroy() override {}
};

void addBlankScenes(eng::headless::Driver& d) {
  auto& scenes = d.engine().scenes();
  scenes.registerScene("blank", std::make_shared<BlankScene>());
  if (!scenes.has("scene_decorate")) scenes.registerScene("scene_decorate", std::make_shared<BlankScene>());
}

// Enters the mixing scene from the menu; returns the time of the switch.
double enterMix(Game& g) {
  auto& d = g.driver;
  d.advance(200);  // past the start-up switch's guard
  g.game->changeScene("scene_mix");
  return d.now();
}

bool disabled(eng::headless::Driver& d, const std::string& button) {
  return factory::fields(d.find(button)).disabled;
}
double light(eng::headless::Driver& d, const std::string& button) { return d.find(button + "_flash")->alpha; }

// What the prompt on screen says: the picture's path, or the sentence (its
// white copy); "" when there is none.
std::string prompt(eng::headless::Driver& d) {
  auto p = d.find("prompt");
  if (!p) return "";
  if (p->kind() == eng::Kind::Image) return std::static_pointer_cast<eng::Image>(p)->path;
  auto& caption = static_cast<eng::Group&>(*p);
  if (caption.numChildren() != 2) return "?";
  return std::static_pointer_cast<eng::Text>(caption.child(1))->text;
}

bool blenderPlaying(eng::headless::Driver& d) {
  for (int ch = 1; ch <= 31; ++ch)
    if (d.audio().playingPath(ch).find("blender") != std::string::npos) return true;
  return false;
}

constexpr double kButtonY = 1005.8;  // the buttons' row in the layout
const eng::Point kPower{264, kButtonY}, kMix{384, kButtonY}, kWhip{504, kButtonY};

// The states of a visit, in order, and how a test reaches each one.
enum class State { Arriving, Placing, Powering, ReadyToMix, Blending, Topping, AddingTopping, Removing };

void reach(eng::headless::Driver& d, State s) {
  if (s == State::Arriving) return;
  d.advance(sm::kSlideMs + sm::kHelloMs);
  if (s == State::Placing) return;
  d.drag(sm::kCupArriveX, sm::kMachineY, 340, sm::kMachineY);
  d.advance(sm::kSlideMs);
  if (s == State::Powering) return;
  d.tap(kPower.x, kPower.y);
  if (s == State::ReadyToMix) return;
  d.tap(kMix.x, kMix.y);
  if (s == State::Blending) return;
  d.advance(sm::kBlendMs);
  if (s == State::Topping) return;
  d.tap(kWhip.x, kWhip.y);
  if (s == State::AddingTopping) return;
  d.advance(sm::kToppingMs);
}

}  // namespace

class MixTest : public ::testing::Test {
 protected:
  Game g;
  eng::headless::Driver& d = g.driver;
  void SetUp() override { addBlankScenes(d); }
  void enter() { enterMix(g); }
  eng::ObjectPtr cup() { return d.find("cup"); }
};

// ---- arriving and placing -----------------------------------------------------------

TEST_F(MixTest, TheCupSlidesInThenHelloThenPlaceCup) {
  enter();
  auto c = cup();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->x, -384);
  EXPECT_NEAR(c->y, sm::kMachineY, 1e-9);  // the layout's height
  for (const char* b : {"button_power", "button_mix", "button_whip"}) {
    EXPECT_TRUE(disabled(d, b)) << b;
    EXPECT_EQ(light(d, b), 0) << b;
  }
  d.advance(200);
  EXPECT_NEAR(c->x, -384 + (141.93 + 384) / 2, 0.01);
  EXPECT_EQ(prompt(d), "");
  d.advance(200);
  EXPECT_NEAR(c->x, 141.93, 0.01);
  EXPECT_EQ(prompt(d), "assets/images/prompt/hello.png");
  auto hello = d.find("prompt");
  EXPECT_NEAR(hello->x, 384, 1e-9);
  EXPECT_NEAR(hello->y, 295.36, 1e-9);
  EXPECT_EQ(hello->xScale, 0.75);
  EXPECT_FALSE(c->hasTouchListeners());  // not yet
  d.advance(999);
  EXPECT_EQ(prompt(d), "assets/images/prompt/hello.png");
  d.advance(1);
  EXPECT_EQ(prompt(d), "assets/images/prompt/placecup.png");
  EXPECT_EQ(d.findAll("prompt").size(), 1u);
  EXPECT_TRUE(c->hasTouchListeners());
}

TEST_F(MixTest, AsksForTheDecoratingScreensGlassAndDrinkAhead) {
  g.game->globals().SELECTED_FLAVOR = "lime";
  enter();
  const auto& asked = d.backend().preloaded;
  ASSERT_FALSE(asked.empty());
  EXPECT_TRUE(std::any_of(asked.begin(), asked.end(),
                          [](const std::string& f) { return f.find("fill/lime.png") != std::string::npos; }));
  EXPECT_TRUE(std::any_of(asked.begin(), asked.end(),
                          [](const std::string& f) { return f.find("background/bgMask.png") != std::string::npos; }));
  // Not the drawers' hundreds of icons: those wait for their drawer.
  EXPECT_LT(asked.size(), 20u);
}

TEST_F(MixTest, ACupLetGoShortOfTheLineJumpsBackAndCanBeTriedAgain) {
  enter();
  reach(d, State::Placing);
  auto c = cup();
  d.press(150, 700);
  EXPECT_EQ(d.countEvents("pop_sound"), 1u);
  EXPECT_EQ(d.engine().touch().focus(), c);
  EXPECT_EQ(c->x, 150);  // its centre jumps under the finger
  EXPECT_EQ(c->y, 700);
  d.move(317, 720);
  EXPECT_EQ(c->x, 317);
  d.release(317, 720);
  EXPECT_NEAR(c->x, 141.93, 0.01);  // at once, without a glide
  EXPECT_NEAR(c->y, sm::kMachineY, 1e-9);
  EXPECT_EQ(d.engine().tweens().countTag("mix"), 0u);
  EXPECT_EQ(d.engine().touch().focus(), nullptr);
  EXPECT_EQ(prompt(d), "assets/images/prompt/placecup.png");

  // A touch the platform cancels ends the same way.
  d.press(150, 700);
  d.move(250, 700);
  d.cancel(250, 700);
  EXPECT_NEAR(c->x, 141.93, 0.01);
  EXPECT_EQ(d.engine().touch().focus(), nullptr);

  // And the next try gets it in.
  d.drag(141.93, 664.56, 330, 664.56);
  d.advance(400);
  EXPECT_NEAR(c->x, 384, 1e-9);
  EXPECT_NEAR(c->y, 664.56, 1e-9);
  EXPECT_EQ(d.countEvents("pop_sound"), 3u);
}

TEST_F(MixTest, PushedToTheLineTheCupGlidesIntoTheMachineAndPowerIsNext) {
  enter();
  reach(d, State::Placing);
  auto c = cup();
  d.press(141.93, 664.56);
  d.move(250, 600);
  d.move(318, 600);  // exactly on the line counts
  EXPECT_EQ(d.engine().touch().focus(), nullptr);
  EXPECT_FALSE(c->hasTouchListeners());
  d.move(100, 900);  // the rest of the touch no longer moves it
  d.release(100, 900);
  d.advance(200);
  EXPECT_NEAR(c->x, (318 + 384) / 2.0, 0.01);
  EXPECT_NEAR(c->y, (600 + 664.56) / 2, 0.01);
  EXPECT_TRUE(disabled(d, "button_power"));
  EXPECT_EQ(prompt(d), "assets/images/prompt/placecup.png");
  d.advance(200);
  EXPECT_NEAR(c->x, 384, 1e-9);
  EXPECT_NEAR(c->y, 664.56, 1e-9);
  EXPECT_EQ(prompt(d), sm::kPowerText);
  auto caption = d.find("prompt");
  EXPECT_NEAR(caption->x, 384, 1e-9);
  EXPECT_NEAR(caption->y, 908.8, 1e-9);
  EXPECT_EQ(std::static_pointer_cast<eng::Text>(static_cast<eng::Group&>(*caption).child(1))->fontSize, 48);
  EXPECT_FALSE(disabled(d, "button_power"));
  EXPECT_TRUE(disabled(d, "button_mix"));
  EXPECT_TRUE(disabled(d, "button_whip"));
  EXPECT_EQ(d.countEvents("pop_sound"), 1u);
}

// ---- the buttons --------------------------------------------------------------------

namespace {
struct OutOfTurn {
  const char* what;
  State state;
  eng::Point at;
  const char* event;
};
}  // namespace

class MixTapOutOfTurn : public ::testing::TestWithParam<OutOfTurn> {};

TEST_P(MixTapOutOfTurn, OnlyClicks) {
  const OutOfTurn& c = GetParam();
  Game g;
  auto& d = g.driver;
  addBlankScenes(d);
  enterMix(g);
  reach(d, c.state);
  auto snapshot = [&] {
    std::vector<double> out;
    for (const char* b : {"button_power", "button_mix", "button_whip"}) {
      out.push_back(disabled(d, b));
      out.push_back(light(d, b));
    }
    out.push_back(d.find("cup")->x);
    out.push_back(d.find("cup")->y);
    // The press's own squash and spring back aside.
    eng::Tweens& tw = d.engine().tweens();
    out.push_back(static_cast<double>(tw.count() - tw.countTag(touchResponses::kPressTag)));
    return out;
  };
  const std::string before = prompt(d);
  const auto state = snapshot();
  d.clearEvents();
  d.tap(c.at.x, c.at.y);
  std::vector<std::string> sent;
  for (auto& e : d.busEvents())
    if (e.name != "inputNetTouched") sent.push_back(e.name);
  EXPECT_EQ(sent, (std::vector<std::string>{c.event, "button_sound"}));
  EXPECT_EQ(snapshot(), state);
  EXPECT_EQ(prompt(d), before);
}

INSTANTIATE_TEST_SUITE_P(
    Mix, MixTapOutOfTurn,
    ::testing::Values(OutOfTurn{"power while the cup arrives", State::Arriving, kPower, "power_hit"},
                      OutOfTurn{"power before the cup is in", State::Placing, kPower, "power_hit"},
                      OutOfTurn{"mix before power", State::Powering, kMix, "mix_hit"},
                      OutOfTurn{"whip before power", State::Powering, kWhip, "whip_hit"},
                      OutOfTurn{"power a second time", State::ReadyToMix, kPower, "power_hit"},
                      OutOfTurn{"whip before mix", State::ReadyToMix, kWhip, "whip_hit"},
                      OutOfTurn{"mix while blending", State::Blending, kMix, "mix_hit"},
                      OutOfTurn{"whip while blending", State::Blending, kWhip, "whip_hit"},
                      OutOfTurn{"mix a second time", State::Topping, kMix, "mix_hit"},
                      OutOfTurn{"whip a second time", State::AddingTopping, kWhip, "whip_hit"},
                      OutOfTurn{"power while removing", State::Removing, kPower, "power_hit"},
                      OutOfTurn{"whip while removing", State::Removing, kWhip, "whip_hit"}),
    [](const auto& info) { return testutil::caseName(info.param.what); });

TEST_F(MixTest, AButtonEventWithoutItsButtonClicksAndSaysSo) {
  enter();
  reach(d, State::Powering);
  d.clearConsole();
  d.engine().bus().dispatchEvent(eng::Event("power_hit"));
  EXPECT_EQ(d.countEvents("button_sound"), 1u);
  EXPECT_TRUE(d.printed("power_hit came without its button"));
  EXPECT_FALSE(disabled(d, "button_power"));
  EXPECT_EQ(prompt(d), sm::kPowerText);
}

TEST_F(MixTest, TheHandlersAreRegisteredThroughTheRegistryAndLeaveWithTheScreen) {
  enter();
  std::vector<std::string> names;
  for (auto& r : g.game->registry().records())
    if (r->tag == "mix") {
      names.push_back(r->name.value_or(""));
      EXPECT_TRUE(r->target && r->target->isBus());
    }
  EXPECT_EQ(names, (std::vector<std::string>{"power_hit", "mix_hit", "whip_hit"}));
  size_t sentByMix = 0;
  for (auto& e : d.busEvents())
    if (auto* add = e.name == "addEvent" ? e.data<eventManager::AddEvent>() : nullptr) sentByMix += add->data->tag == "mix";
  EXPECT_EQ(sentByMix, 3u);
  d.advance(200);
  g.game->changeScene("blank");
  for (auto& r : g.game->registry().records()) EXPECT_NE(r->tag, "mix");
  const eng::Event* e = d.lastEvent("removeAllEvents");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->data<eventManager::RemoveAllEvents>()->eventTag, "mix");
}

// ---- blending -----------------------------------------------------------------------

TEST_F(MixTest, TheCupShakesNearItsPlaceForFourSecondsAndEndsExactlyOnIt) {
  enter();
  reach(d, State::ReadyToMix);
  auto c = cup();
  d.clearEvents();
  d.tap(kMix.x, kMix.y);
  const eng::Event* start = d.lastEvent("mixer_sound");
  ASSERT_TRUE(start);
  ASSERT_TRUE(start->data<game::events::PlaySound>());
  EXPECT_EQ(start->data<game::events::PlaySound>()->loops, -1);
  EXPECT_TRUE(blenderPlaying(d));
  EXPECT_EQ(prompt(d), sm::kMixText);  // it stays during the blending

  // 4000 ms are 120 frames; every third frame ends a 100 ms step of the
  // shake on a whole-unit point.
  bool moved = false;
  for (int frame = 1; frame < 120; ++frame) {
    d.frames(1);
    ASSERT_EQ(d.countEvents("stop_sound"), 0u) << frame;
    EXPECT_LE(std::fabs(c->x - 384), 10 + 1e-9) << frame;
    EXPECT_LE(std::fabs(c->y - 664.56), 10 + 1e-9) << frame;
    if (frame % 3 == 0) {
      const double dx = c->x - 384, dy = c->y - 664.56;
      EXPECT_NEAR(dx, std::round(dx), 1e-6) << frame;
      EXPECT_NEAR(dy, std::round(dy), 1e-6) << frame;
    }
    moved = moved || std::fabs(c->x - 384) > 1e-9 || std::fabs(c->y - 664.56) > 1e-9;
  }
  EXPECT_TRUE(moved);
  EXPECT_GT(d.engine().tweens().countTag("mixeroo"), 0u);
  d.frames(1);
  const eng::Event* stop = d.lastEvent("stop_sound");
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->data<game::events::StopSound>()->sound, "mixer_sound");
  EXPECT_EQ(d.countEvents("stop_sound"), 1u);
  EXPECT_EQ(c->x, 384);
  EXPECT_DOUBLE_EQ(c->y, 664.56);
  EXPECT_EQ(d.engine().tweens().countTag("mixeroo"), 0u);
  EXPECT_FALSE(blenderPlaying(d));
  EXPECT_EQ(prompt(d), sm::kWhipText);
  EXPECT_FALSE(disabled(d, "button_whip"));
  d.advance(1000);
  EXPECT_EQ(c->x, 384);  // and it stays there
}

// ---- the lights ---------------------------------------------------------------------

TEST_F(MixTest, EachLightBlinksInItsTurnAndShinesOnlyAsLongAsItShould) {
  enter();
  reach(d, State::Placing);
  d.drag(141.93, 664.56, 330, 664.56);
  d.advance(400);
  // Powering: the power light blinks, 400 ms up and 400 ms down, again.
  const double blinks[][2] = {{200, 0.5}, {200, 1}, {200, 0.5}, {200, 0}, {400, 1}};
  for (auto& [ms, alpha] : blinks) {
    d.advance(ms);
    EXPECT_NEAR(light(d, "button_power"), alpha, 1e-6);
    EXPECT_EQ(light(d, "button_mix"), 0);
    EXPECT_EQ(light(d, "button_whip"), 0);
  }
  d.advance(200);  // half way down
  d.tap(kPower.x, kPower.y);
  // Ready to mix: the power light is on for good, the mix light blinks.
  EXPECT_EQ(light(d, "button_power"), 1);
  d.advance(200);
  EXPECT_NEAR(light(d, "button_mix"), 0.5, 1e-6);
  d.advance(500);
  EXPECT_NEAR(light(d, "button_mix"), 0.25, 1e-6);
  d.tap(kMix.x, kMix.y);
  // Blending: the mix light is on throughout, then off.
  for (int i = 0; i < 39; ++i) {
    d.advance(100);
    ASSERT_EQ(light(d, "button_mix"), 1) << i;
    ASSERT_EQ(light(d, "button_power"), 1) << i;
    ASSERT_EQ(light(d, "button_whip"), 0) << i;
  }
  d.advance(100);
  EXPECT_EQ(light(d, "button_mix"), 0);
  // Topping: the whipped-topping light blinks; tapped, it is on for 1000 ms.
  d.advance(400);
  EXPECT_NEAR(light(d, "button_whip"), 1, 1e-6);
  d.advance(100);
  d.tap(kWhip.x, kWhip.y);
  for (int i = 0; i < 9; ++i) {
    d.advance(100);
    ASSERT_EQ(light(d, "button_whip"), 1) << i;
  }
  d.advance(100);
  EXPECT_EQ(light(d, "button_whip"), 0);
  EXPECT_EQ(light(d, "button_mix"), 0);
  EXPECT_EQ(d.engine().tweens().countTag("flash"), 0u);
  // The power light stays on to the end of the visit.
  d.press(384, 664.56);
  d.move(384, 800);
  EXPECT_EQ(light(d, "button_power"), 1);
  d.move(384, 880);
  d.release(384, 880);
  d.advance(790);
  EXPECT_EQ(light(d, "button_power"), 1);
}

// ---- removing the cup ---------------------------------------------------------------

TEST_F(MixTest, PullingTheCupShowsTheHandAndLettingGoEarlyPutsItBack) {
  enter();
  reach(d, State::Removing);
  auto c = cup();
  EXPECT_EQ(prompt(d), "assets/images/prompt/removecup.png");
  EXPECT_EQ(d.find("hand"), nullptr);
  d.clearEvents();
  d.press(400, 700);
  EXPECT_EQ(d.countEvents("pop_sound"), 1u);
  EXPECT_EQ(c->x, 400);
  EXPECT_EQ(c->y, 700);
  auto hand = d.find("hand");
  ASSERT_TRUE(hand);
  EXPECT_EQ(hand->x, 320);
  EXPECT_EQ(hand->y, 960);
  EXPECT_EQ(hand->rotation, 90);
  EXPECT_EQ(hand->xScale, 0.2);
  EXPECT_EQ(hand->width, 392);
  EXPECT_EQ(hand->height, 539);
  d.advance(100);
  EXPECT_NEAR(hand->alpha, 2 / 3.0, 1e-6);
  d.advance(300);
  EXPECT_NEAR(hand->alpha, 1 / 3.0, 1e-6);  // on its way back
  d.move(380, 869);
  EXPECT_EQ(c->y, 869);
  d.release(380, 869);
  EXPECT_EQ(c->x, 384);
  EXPECT_DOUBLE_EQ(c->y, 664.56);
  EXPECT_EQ(d.find("hand"), nullptr);
  EXPECT_EQ(d.engine().tweens().countTag("pulse"), 0u);
  EXPECT_EQ(d.engine().touch().focus(), nullptr);
  // Tried again, it goes.
  d.drag(384, 664.56, 384, 900);
  EXPECT_EQ(d.find("hand"), nullptr);
  d.advance(400);
  EXPECT_DOUBLE_EQ(c->y, 1704);
}

TEST_F(MixTest, ThePulledOutCupTakesNoMoreTouchesAndTheSceneSwitchesOnce800msLater) {
  enter();
  reach(d, State::Removing);
  auto c = cup();
  d.press(384, 664.56);
  d.move(384, 800);
  d.clearConsole();
  d.move(384, 870);  // exactly on the line counts
  EXPECT_EQ(d.find("hand"), nullptr);
  EXPECT_FALSE(c->hasTouchListeners());
  EXPECT_EQ(d.engine().touch().focus(), nullptr);
  d.move(200, 1000);  // the finger goes on: the cup does not follow
  d.release(200, 1000);
  EXPECT_EQ(c->x, 384);
  d.advance(200);
  EXPECT_NEAR(c->y, (870 + 1704) / 2.0, 0.01);
  d.press(384, c->y);  // a touch on the falling cup does nothing
  d.release(384, c->y);
  d.frames(6);  // 400 ms after the cup left: it is off the screen, the prompt is gone
  EXPECT_DOUBLE_EQ(c->y, 1704);
  EXPECT_EQ(prompt(d), "");
  d.frames(11);  // 766.7 ms
  EXPECT_FALSE(d.printed("scenes.scene_decorate"));
  d.frames(1);  // 800 ms
  EXPECT_EQ(d.countPrinted("scenes.scene_decorate"), 1u);
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_decorate");
  d.advance(2000);
  EXPECT_EQ(d.countPrinted("scenes.scene_decorate"), 1u);
}

// ---- taps that end a step -----------------------------------------------------------

namespace {
struct StepEnd {
  const char* button;
  State state;  // its turn
  const char* next;  // what the next state uses, put under the finger
};
}  // namespace

class MixStepEndingTap : public ::testing::TestWithParam<StepEnd> {};

// The object of the next state is moved right under the button, as if the
// layout stacked them: one tap still ends exactly one step.
TEST_P(MixStepEndingTap, NeverReachesTheNextStatesObjectUnderTheFinger) {
  const StepEnd& c = GetParam();
  Game g;
  auto& d = g.driver;
  addBlankScenes(d);
  enterMix(g);
  reach(d, c.state);
  auto button = d.find(c.button);
  auto next = d.find(c.next);
  auto view = button->parentGroup();
  next->x = button->x;
  next->y = button->y;
  view->insert(static_cast<size_t>(view->indexOf(button.get())), next);  // just beneath the button
  // And something that hears everything, beneath all of it.
  int heard = 0;
  auto probe = eng::newRect(nullptr, 384, 568, 768, 1136);
  view->insert(0, probe);
  probe->addTouchListener([&](const eng::TouchEvent&) { return ++heard, true; });
  probe->addTapListener([&](const eng::TapEvent&) { return ++heard, true; });
  d.clearEvents();
  d.queueTap(button->x, button->y);  // as the platform delivers it
  d.frames(1);
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(d.countEvents("button_sound"), 1u);
  EXPECT_EQ(d.countEvents("mix_hit") + d.countEvents("whip_hit") + d.countEvents("power_hit"), 1u);
  EXPECT_EQ(d.countEvents("pop_sound"), 0u);
  EXPECT_TRUE(disabled(d, c.button));
  // Once the next step has come, the old tap does nothing more either.
  d.advance(4100);
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(d.countEvents("button_sound"), 1u);
  EXPECT_EQ(d.countEvents("pop_sound"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Mix, MixStepEndingTap,
                         ::testing::Values(StepEnd{"button_power", State::Powering, "button_mix"},
                                           StepEnd{"button_mix", State::ReadyToMix, "button_whip"},
                                           StepEnd{"button_whip", State::Topping, "cup"}),
                         [](const auto& info) { return testutil::caseName(info.param.button); });

// ---- leaving in the middle ----------------------------------------------------------

namespace {
struct Leaving {
  const char* what;
  std::function<void(eng::headless::Driver&)> to;
  bool blending;
};
}  // namespace

class MixLeaveMidway : public ::testing::TestWithParam<Leaving> {};

TEST_P(MixLeaveMidway, EndsEverythingTheScreenStarted) {
  const Leaving& c = GetParam();
  Game g;
  auto& d = g.driver;
  addBlankScenes(d);
  d.advance(200);
  g.game->changeScene("blank");
  d.advance(200);
  const auto baseline = d.engine().census();
  g.game->changeScene("scene_mix");
  c.to(d);
  EXPECT_EQ(blenderPlaying(d), c.blending);
  d.advance(150);
  d.clearEvents();
  g.game->changeScene("blank");
  ASSERT_EQ(d.engine().scenes().currentName(), "blank");
  EXPECT_EQ(d.engine().census(), baseline);
  for (const char* tag : {"mix", "flash", "mixeroo", "pulse"}) EXPECT_EQ(d.engine().tweens().countTag(tag), 0u) << tag;
  EXPECT_FALSE(blenderPlaying(d));
  EXPECT_EQ(d.countEvents("stop_sound"), c.blending ? 1u : 0u);
  EXPECT_EQ(d.engine().touch().focus(), nullptr);
  for (auto& r : g.game->registry().records()) EXPECT_NE(r->tag, "mix");
  // Nothing it started comes back later.
  d.release(384, 900);
  d.advance(6000);
  EXPECT_EQ(d.engine().census(), baseline);
  EXPECT_FALSE(d.printed("scenes.scene_decorate"));
  EXPECT_FALSE(blenderPlaying(d));
  // Power, mix and whip reach no handler of the scene that is gone.
  d.clearEvents();
  d.engine().bus().dispatchEvent(eng::Event("mix_hit"));
  EXPECT_EQ(d.countEvents("button_sound"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Mix, MixLeaveMidway,
    ::testing::Values(
        Leaving{"while the cup arrives", [](auto&) {}, false},
        Leaving{"while the cup is held",
                [](auto& d) {
                  reach(d, State::Placing);
                  d.press(141.93, 664.56);
                  d.move(250, 664.56);
                },
                false},
        Leaving{"while it glides in",
                [](auto& d) {
                  reach(d, State::Placing);
                  d.drag(141.93, 664.56, 330, 664.56);
                },
                false},
        Leaving{"while power blinks", [](auto& d) { reach(d, State::Powering); }, false},
        Leaving{"while blending", [](auto& d) { reach(d, State::Blending); }, true},
        Leaving{"while the topping goes on", [](auto& d) { reach(d, State::AddingTopping); }, false},
        Leaving{"while the cup is pulled with the hand showing",
                [](auto& d) {
                  reach(d, State::Removing);
                  d.press(384, 664.56);
                  d.move(384, 800);
                },
                false},
        Leaving{"while the cup drops out",
                [](auto& d) {
                  reach(d, State::Removing);
                  d.drag(384, 664.56, 384, 900);
                },
                false}),
    [](const auto& info) { return testutil::caseName(info.param.what); });

// ---- every flavor -------------------------------------------------------------------

class MixEveryFlavor : public ::testing::TestWithParam<std::string> {};

TEST_P(MixEveryFlavor, GivesTheSameScreenAndTheSameSequence) {
  auto visit = [](const std::string& flavor) {
    Game g;
    auto& d = g.driver;
    addBlankScenes(d);
    g.game->globals().SELECTED_FLAVOR = flavor;
    enterMix(g);
    std::vector<std::string> trace;
    auto note = [&] {
      if (d.engine().scenes().currentName() != "scene_mix") return trace.push_back("left");
      std::string line = prompt(d);
      for (const char* b : {"button_power", "button_mix", "button_whip"})
        line += std::string(" ") + (disabled(d, b) ? "off" : "on") + "/" + std::to_string(light(d, b));
      auto c = d.find("cup");
      line += " cup " + std::to_string(c->x) + "," + std::to_string(c->y);
      trace.push_back(line);
    };
    for (auto& o : d.engine().sceneLayer()->findByName("cup")->parentGroup()->children())
      trace.push_back(o->name + " " + std::to_string(o->x) + "," + std::to_string(o->y));
    // One visit, noting the screen every 100 ms.
    auto run = [&](double ms) {
      for (double t = 0; t < ms; t += 100) {
        d.advance(100);
        note();
      }
    };
    run(1500);
    d.drag(sm::kCupArriveX, sm::kMachineY, 340, sm::kMachineY);
    run(500);
    d.tap(kPower.x, kPower.y);
    run(300);
    d.tap(kMix.x, kMix.y);
    run(4200);
    d.tap(kWhip.x, kWhip.y);
    run(1200);
    d.drag(sm::kMachineX, sm::kMachineY, sm::kMachineX, 900);
    run(900);
    for (auto& e : d.busEvents())
      if (e.name != "inputNetTouched") trace.push_back(e.name);
    trace.push_back(d.engine().scenes().currentName());
    return trace;
  };
  static const std::vector<std::string> first = visit(flavors::all().front().name);
  const auto trace = visit(GetParam());
  EXPECT_EQ(trace, first);
  EXPECT_EQ(trace.back(), "scene_decorate");
  std::vector<std::string> sounds;
  for (auto& line : trace)
    if (line.size() > 6 && (line.ends_with("_sound") || line.ends_with("_hit"))) sounds.push_back(line);
  EXPECT_EQ(sounds, (std::vector<std::string>{"pop_sound", "lock_sound", "power_hit", "button_sound", "mix_hit",
                                              "button_sound", "mixer_sound", "stop_sound", "whip_hit", "button_sound",
                                              "pour_sound", "whip_sound", "pop_sound"}));
}

INSTANTIATE_TEST_SUITE_P(Flavors, MixEveryFlavor, ::testing::ValuesIn(flavors::names()),
                         [](const auto& info) { return info.param; });

// ---- the prompts --------------------------------------------------------------------

TEST_F(MixTest, EverySentenceStaysWholeOnTheScreen) {
  enter();
  reach(d, State::Powering);
  std::vector<std::string> seen;
  auto check = [&] {
    auto p = d.find("prompt");
    ASSERT_TRUE(p);
    seen.push_back(prompt(d));
    const eng::Bounds b = p->contentBounds();
    EXPECT_GE(b.xMin, 0) << prompt(d);
    EXPECT_LE(b.xMax, 768) << prompt(d);
    EXPECT_NEAR((b.xMin + b.xMax) / 2, 384, 1e-6);
    EXPECT_NEAR((b.yMin + b.yMax) / 2, 908.8, 1e-6);
  };
  check();
  d.tap(kPower.x, kPower.y);
  check();
  d.tap(kMix.x, kMix.y);
  d.advance(4000);
  check();
  EXPECT_EQ(seen, (std::vector<std::string>{sm::kPowerText, sm::kMixText, sm::kWhipText}));
}

// ---- a faulty layout ----------------------------------------------------------------

class MixFaultyLayout : public ::testing::TestWithParam<const char*> {};

// Without one of the objects it needs the screen says which one is missing
// and goes on with the rest.
TEST_P(MixFaultyLayout, NamesTheMissingObjectAndGoesOn) {
  const std::string missing = GetParam();
  testutil::ScratchResources res;
  std::ifstream in(std::string(WS_RESOURCE_DIR) + "/assetData/gameplay/mix.json");
  nlohmann::json layout = nlohmann::json::parse(in);
  auto& list = layout["display_objects"];
  for (auto it = list.begin(); it != list.end();)
    it = (*it)["name"] == missing ? list.erase(it) : it + 1;
  std::filesystem::create_directories(res.path() + "/assetData/gameplay");
  std::ofstream(res.path() + "/assetData/gameplay/mix.json") << layout.dump();
  Game g(res.path());
  auto& d = g.driver;
  addBlankScenes(d);
  d.clearConsole();
  enterMix(g);
  EXPECT_EQ(d.countPrinted("mix layout fault: assetData/gameplay/mix.json has no \"" + missing + "\""), 1u);
  // Play on as far as it goes.
  d.advance(1500);
  d.drag(sm::kCupArriveX, sm::kMachineY, 340, sm::kMachineY);
  d.advance(500);
  for (auto at : {kPower, kMix}) {
    d.tap(at.x, at.y);
    d.advance(4100);
  }
  d.tap(kWhip.x, kWhip.y);
  d.advance(1100);
  d.drag(sm::kMachineX, sm::kMachineY, sm::kMachineX, 900);
  d.advance(900);
  d.advance(200);
  g.game->changeScene("blank");
  EXPECT_FALSE(blenderPlaying(d));
}

INSTANTIATE_TEST_SUITE_P(Mix, MixFaultyLayout,
                         ::testing::Values("cup", "button_mix", "button_power_flash", "button_whip_flash"),
                         [](const auto& info) { return testutil::caseName(info.param); });

// ---- what the cup holds -------------------------------------------------------------

namespace {
size_t holds(const eng::ObjectPtr& contents, const char* layer) {
  auto l = contents->findByName(layer);
  return l ? static_cast<const eng::Group&>(*l).numChildren() : 0;
}
}  // namespace

struct CupOfFlavor {
  const char* flavor;
  size_t settled;  // its mix-ins, at the bottom
};
void PrintTo(const CupOfFlavor& c, std::ostream* os) { *os << c.flavor; }

class MixCup : public ::testing::TestWithParam<CupOfFlavor> {};

// The cup arrives with what the ingredients screen put in: the sugar, the
// milk and three scoops of the flavor's ice cream in bands, three ice cubes
// and three balls floating, the mix-ins settled; it all follows the cup,
// behind its glass. While the blender runs a swirl turns in it and it turns
// into the flavor's drink; during the topping's second the cream piles up
// on the rim. The shake and its times are those of every visit.
TEST_P(MixCup, ArrivesWithWhatWasPutInBlendsAndIsTopped) {
  const CupOfFlavor c = GetParam();
  Game g;
  auto& d = g.driver;
  addBlankScenes(d);
  g.game->globals().SELECTED_FLAVOR = c.flavor;
  enterMix(g);
  const auto& flavor = *flavors::find(c.flavor);
  auto cup = d.find("cup");
  auto contents = d.find(cupContents::kName);
  auto topping = d.find(cupContents::kToppingName);
  ASSERT_TRUE(cup && contents && topping);
  auto view = d.engine().scenes().currentView();
  EXPECT_EQ(view->indexOf(contents.get()) + 1, view->indexOf(cup.get()));  // just behind the glass
  EXPECT_EQ(view->indexOf(topping.get()), view->indexOf(cup.get()) + 1);   // and on it
  EXPECT_EQ(cupContents::level(contents), 11);
  EXPECT_EQ(holds(contents, "bands"), 5u);
  EXPECT_EQ(holds(contents, "floating"), 6u);
  EXPECT_EQ(holds(contents, "settled"), c.settled);
  auto bands = std::static_pointer_cast<eng::Group>(contents->findByName("bands"));
  EXPECT_EQ(bands->child(0)->tint, flavor.iceCreamColor);      // the deepest: the last scoop
  EXPECT_EQ(bands->child(4)->tint, cupContents::kSugar);       // the shallowest: the sugar
  auto follows = [&](const char* when) {
    for (const auto& o : {contents, topping}) {
      EXPECT_DOUBLE_EQ(o->x, cup->x) << when;
      EXPECT_DOUBLE_EQ(o->y, cup->y) << when;
      EXPECT_DOUBLE_EQ(o->xScale, cup->xScale) << when;
    }
  };
  d.advance(200);
  follows("sliding in");

  reach(d, State::Blending);
  d.advance(500);
  follows("shaking");
  auto swirl = contents->findByName("swirl");
  ASSERT_TRUE(swirl);
  EXPECT_GT(swirl->alpha, 0.5);
  auto arms = std::static_pointer_cast<eng::Group>(swirl)->child(0);
  const double turned = arms->rotation;
  d.advance(100);
  EXPECT_NE(arms->rotation, turned);  // it turns
  auto drink = contents->findByName("drink");
  ASSERT_TRUE(drink);
  EXPECT_GT(drink->alpha, 0.05);
  EXPECT_LT(drink->alpha, 0.5);  // on its way to the drink's colours
  d.advance(sm::kBlendMs - 600 + 1e-6);
  EXPECT_EQ(cup->x, sm::kMachineX);  // the shake ended where it always does
  EXPECT_NEAR(drink->alpha, 1, 1e-9);
  const auto& drinkBands = static_cast<const eng::Group&>(*drink);
  ASSERT_EQ(drinkBands.numChildren(), flavor.drinkColors.size());
  EXPECT_EQ(drinkBands.children().back()->tint, flavor.drinkColors.front());  // the bottom band in front
  d.advance(400);
  EXPECT_FALSE(contents->findByName("swirl"));  // the swirl stopped with the blender

  d.tap(kWhip.x, kWhip.y);
  auto cream = topping->findByName("whippedTopping");
  ASSERT_TRUE(cream);
  std::vector<double> heights;
  for (int i = 0; i < 4; ++i) {
    heights.push_back(cream->yScale);
    d.advance(sm::kToppingMs / 3);
  }
  EXPECT_TRUE(std::is_sorted(heights.begin(), heights.end()));
  EXPECT_LT(heights.front(), 0.1);
  EXPECT_NEAR(cream->yScale, 1, 1e-9);
  EXPECT_EQ(prompt(d), sm::promptPicture("removecup"));
}

INSTANTIATE_TEST_SUITE_P(Flavors, MixCup,
                         ::testing::Values(CupOfFlavor{"strawberry", 4}, CupOfFlavor{"coffee", 10},
                                           CupOfFlavor{"rainbow", 0}, CupOfFlavor{"candybar", 4},
                                           CupOfFlavor{"vanilla", 5}, CupOfFlavor{"smores", 6}),
                         [](const auto& info) { return std::string(info.param.flavor); });
