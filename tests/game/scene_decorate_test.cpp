#include "scenes/scene_decorate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "utility/events.h"
#include "utility/globals.h"
#include "game_fixture.h"
#include "gameplay/dropdown.h"
#include "utility/eventManager.h"
#include "utility/flavors.h"

using eng::headless::Driver;
using testutil::centre;
using testutil::Game;

namespace {

// What the scene's own group holds before anything is placed.
constexpr size_t kLayers = 7;

// Enters the decorating scene with a flavor from the menu; returns the time
// of the switch.
double enterDecorate(Game& g, const std::string& flavor) {
  auto& d = g.driver;
  d.advance(200);  // past the previous switch's guard
  g.game->globals().SELECTED_FLAVOR = flavor;
  g.game->changeScene("scene_decorate");
  return d.now();
}

eng::ObjectPtr inScene(Driver& d, const std::string& name) {
  auto view = d.engine().scenes().currentView();
  return view ? view->findByName(name) : nullptr;
}

eng::ImagePtr drink(Driver& d) { return std::static_pointer_cast<eng::Image>(inScene(d, "drinkFill")); }

eng::Point at(Driver& d, const std::string& control) {
  auto o = inScene(d, control);
  EXPECT_TRUE(o) << control;
  return o ? centre(o) : eng::Point{};
}

void tapControl(Driver& d, const std::string& control) {
  const eng::Point p = at(d, control);
  d.tap(p.x, p.y);
}

eng::GroupPtr drawer(Driver& d, const std::string& category) {
  return std::static_pointer_cast<eng::Group>(d.engine().topLayer()->findByName(category + "Drawer"));
}

// Opens the category's drawer with its button and, once its items take
// taps, taps item i (in the first rows, which show without scrolling), then
// lets the drawer close.
void choose(Driver& d, const std::string& category, int i) {
  tapControl(d, category);
  auto dr = drawer(d, category);
  ASSERT_TRUE(dr && dr->isVisible) << category;
  d.advance(dropdown::kSettleMs + 40);
  auto grid = std::static_pointer_cast<eng::Group>(dr->findByName("movingGroup"));
  const eng::Point p = centre(grid->child(static_cast<size_t>(i - 1)));
  d.tap(p.x, p.y);
  d.advance(70);
  ASSERT_FALSE(dr->isVisible);
}

// The newest decoration placed on top of the scene.
eng::ObjectPtr topmost(Driver& d) { return d.engine().scenes().currentView()->children().back(); }

std::vector<std::string> sounds(const Driver& d) {
  std::vector<std::string> out;
  for (const auto& e : d.busEvents())
    if (e.name == "drink_sound" || e.name == "stop_sound") out.push_back(e.name);
  return out;
}

double longerSide(const eng::ObjectPtr& o) {
  const eng::Bounds b = o->contentBounds();
  return std::max(b.width(), b.height());
}

}  // namespace

class DecorateTest : public ::testing::Test {
 protected:
  void SetUp() override { entered = enterDecorate(g, "vanilla"); }
  // Holds the drink button for n frames, then lets go.
  void drinkFor(int frames) {
    const eng::Point p = at(d, "drink");
    d.press(p.x, p.y);
    d.frames(frames);
    d.release(p.x, p.y);
  }
  Game g;
  Driver& d = g.driver;
  double entered = 0;
};

// ---- the screen -------------------------------------------------------------

struct LookCase {
  const char* flavor;
  const char* mask;
  double drinkW, drinkH, xScale, yScale;
  double windowBottom;  // the glass's foot covers the drink from here down
};

class DecorateLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(DecorateLook, StandsInItsGlassAndRisesFromAThinLine) {
  const LookCase c = GetParam();
  Game g;
  Driver& d = g.driver;
  const double start = enterDecorate(g, c.flavor);
  EXPECT_TRUE(d.printed("creating decorate scene"));
  auto fill = drink(d);
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->path, std::string("assets/images/fill/") + c.flavor + ".png");
  EXPECT_DOUBLE_EQ(fill->width, c.drinkW);
  EXPECT_DOUBLE_EQ(fill->height, c.drinkH);
  EXPECT_DOUBLE_EQ(fill->xScale, c.xScale);
  auto mask = std::static_pointer_cast<eng::Image>(inScene(d, "bgMask"));
  EXPECT_EQ(mask->path, c.mask);
  EXPECT_DOUBLE_EQ(mask->contentBounds().width(), 768);
  EXPECT_DOUBLE_EQ(mask->contentBounds().height(), 1536);

  // Back to front: the empty glass, drink, back mask, straw layer, front
  // mask, decorate controls, drink controls.
  const auto& layers = d.engine().scenes().currentView()->children();
  ASSERT_EQ(layers.size(), kLayers);
  EXPECT_EQ(layers[0]->name, "emptyGlass");
  EXPECT_EQ(layers[1], fill);
  EXPECT_EQ(layers[2]->name, "bgMaskBack");
  EXPECT_EQ(layers[3]->name, "strawLayer");
  EXPECT_EQ(layers[4], mask);
  EXPECT_EQ(layers[5]->name, "decorateControls");
  EXPECT_EQ(layers[6]->name, "drinkControls");

  // A thin line for a second: a hundredth of the drink shows above the
  // glass's foot, its bottom resting behind the foot. Then full height 0.7 s
  // later; the bottom stays.
  const double line = fill->yScale;
  for (double t : {0.0, 500.0, 990.0}) {
    d.advance(start + t - d.now());
    EXPECT_DOUBLE_EQ(fill->yScale, line) << t;
    const eng::Bounds b = fill->contentBounds();
    EXPECT_DOUBLE_EQ(b.yMax, 1020) << t;
    EXPECT_NEAR(c.windowBottom - b.yMin, 0.01 * c.drinkH, 1e-9) << t;
    // The line is drawn, with nothing opaque over it.
    EXPECT_TRUE(d.seen("drinkFill", 384, c.windowBottom - 0.005 * c.drinkH)) << t;
    EXPECT_FALSE(d.seen("drinkFill", 384, b.yMin - 1)) << t;
  }
  d.advance(start + 1350 - d.now());
  const double part = (d.now() - start - 1000) / 700;
  EXPECT_NEAR(fill->yScale, line + (c.yScale - line) * part, 1e-9);
  EXPECT_DOUBLE_EQ(fill->contentBounds().yMax, 1020);
  d.advance(start + 1710 - d.now());
  EXPECT_DOUBLE_EQ(fill->yScale, c.yScale);
  EXPECT_DOUBLE_EQ(fill->contentBounds().yMax, 1020);
  EXPECT_DOUBLE_EQ(centre(fill).x, 384);
  EXPECT_EQ(d.engine().tweens().countTag("deco"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Flavors, DecorateLook,
    ::testing::Values(LookCase{"rainbow", "assets/images/background/bgMask_rainbow.png", 768, 1024, 0.75, 0.75, 1006},
                      LookCase{"vanilla", "assets/images/background/bgMask.png", 178, 395, 1.5, 1.4, 1008},
                      LookCase{"smores", "assets/images/background/bgMask.png", 178, 395, 1.5, 1.4, 1008}),
    [](const auto& info) { return std::string(info.param.flavor); });

TEST(DecorateTestMode, OpensHereWithTheRainbowDrink) {
  game::StartOptions opt;
  opt.testMode = true;
  Game g(WS_RESOURCE_DIR, opt);
  EXPECT_EQ(g.driver.engine().scenes().currentName(), "scene_decorate");
  EXPECT_EQ(g.game->globals().SELECTED_FLAVOR, "rainbow");
  EXPECT_EQ(drink(g.driver)->path, "assets/images/fill/rainbow.png");
}

TEST(DecorateNoFlavor, SaysSoAndShowsTheRainbowDrink) {
  Game g;
  g.driver.advance(200);
  g.game->changeScene("scene_decorate");
  EXPECT_TRUE(g.driver.printed("decorate: no flavor was chosen; showing the rainbow drink"));
  EXPECT_EQ(drink(g.driver)->path, "assets/images/fill/rainbow.png");
}

// The menu's pictures are decoded while the drink is decorated, so that
// the way home stays within a frame.
TEST_F(DecorateTest, AsksForTheMenusPicturesAhead) {
  const auto& asked = d.backend().preloaded;
  for (const char* file : {"menu/menu_bg.png", "menu/title.png", "menu/play_button.png"})
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(),
                            [&](const std::string& f) { return f.find(file) != std::string::npos; }))
        << file;
}

TEST_F(DecorateTest, ForwardDrawersAndDrinkingWorkDuringTheFillUp) {
  tapControl(d, "toppings");
  EXPECT_TRUE(drawer(d, "toppings")->isVisible);
  EXPECT_EQ(d.countEvents("button_sound"), 1u);
  d.tap(207.5, 600);  // the dim backdrop closes it
  d.advance(70);
  tapControl(d, "forward");
  EXPECT_TRUE(inScene(d, "drink")->isEffectivelyVisible());
  d.clearEvents();
  drinkFor(3);
  EXPECT_EQ(sounds(d), (std::vector<std::string>{"drink_sound", "stop_sound"}));
  EXPECT_DOUBLE_EQ(drink(d)->y, 1026);
  EXPECT_LT(d.now() - entered, 1000);
}

TEST_F(DecorateTest, EachControlWorksOnlyInItsSet) {
  auto visible = [&](const char* name) { return inScene(d, name)->isEffectivelyVisible(); };
  for (const char* name : {"straws", "whip", "waffles", "toppings", "extras", "stickers", "forward", "undo"})
    EXPECT_TRUE(visible(name)) << name;
  for (const char* name : {"back", "home", "drink", "refill"}) EXPECT_FALSE(visible(name)) << name;

  // Where home and back stand in drinking mode, the extras and stickers
  // buttons answer now.
  const eng::Point home = at(d, "home"), back = at(d, "back");
  d.tap(home.x, home.y);
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_decorate");
  EXPECT_TRUE(drawer(d, "extras")->isVisible);
  d.tap(207.5, 600);  // closed again by its backdrop
  d.advance(70);
  d.tap(back.x, back.y);
  EXPECT_TRUE(drawer(d, "stickers")->isVisible);
  d.tap(207.5, 600);
  d.advance(70);
  EXPECT_TRUE(visible("forward"));
  EXPECT_FALSE(visible("back"));

  tapControl(d, "forward");
  for (const char* name : {"back", "home", "drink", "refill"}) EXPECT_TRUE(visible(name)) << name;
  for (const char* name : {"straws", "forward", "undo", "stickers"}) EXPECT_FALSE(visible(name)) << name;
  const eng::Point forward = at(d, "forward");
  d.tap(forward.x, forward.y);  // nothing there in drinking mode
  EXPECT_TRUE(visible("back"));

  d.clearEvents();
  tapControl(d, "back");
  EXPECT_EQ(d.countEvents("button_sound"), 1u);
  EXPECT_TRUE(visible("forward"));
  EXPECT_FALSE(visible("home"));
}

// A quick second tap on a category button lands on the drawer it opened:
// for its first quarter second the drawer's items take no tap, so nothing
// is placed and the drawer stays open; a tap after that chooses.
TEST_F(DecorateTest, ADoubleTapOnACategoryButtonPlacesNothing) {
  for (const char* category : {"straws", "whip", "toppings"}) {
    d.clearEvents();
    const eng::Point b = at(d, category);
    d.tap(b.x, b.y);
    d.advance(150);
    d.tap(b.x, b.y);  // on an item of the open drawer
    d.advance(80);
    EXPECT_EQ(d.countEvents("spawnItem"), 0u) << category;
    EXPECT_TRUE(drawer(d, category)->isVisible) << category;
    d.advance(dropdown::kSettleMs + 40);
    d.tap(b.x, b.y);
    EXPECT_EQ(d.countEvents("spawnItem"), 1u) << category;
    d.advance(70);
    EXPECT_FALSE(drawer(d, category)->isVisible) << category;
  }
}

TEST_F(DecorateTest, HomeLeavesForTheMenuFromDrinkingMode) {
  d.advance(100);  // past the switch's guard
  tapControl(d, "forward");
  d.clearEvents();
  tapControl(d, "home");
  EXPECT_EQ(d.countEvents("button_sound"), 1u);
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_menu");
}

TEST_F(DecorateTest, AnOpenDrawerTakesAllInputUntilItCloses) {
  tapControl(d, "extras");
  d.advance(dropdown::kSettleMs + 40);
  const eng::Point forward = at(d, "forward"), undo = at(d, "undo");
  d.tap(forward.x, forward.y);  // lands on the extra drawn over the arrow
  EXPECT_EQ(d.lastEvent("spawnItem")->data<dropdown::SpawnItem>()->iconName, "extra24");
  d.tap(undo.x, undo.y);  // and this on another one, while the drawer closes
  EXPECT_EQ(d.lastEvent("spawnItem")->data<dropdown::SpawnItem>()->iconName, "extra20");
  EXPECT_EQ(d.countEvents("undo_sound"), 0u);
  d.advance(70);
  EXPECT_FALSE(drawer(d, "extras")->isVisible);
  EXPECT_TRUE(inScene(d, "forward")->isEffectivelyVisible());
  EXPECT_EQ(topmost(d)->name, "extra20");
  EXPECT_EQ(d.engine().scenes().currentView()->numChildren(), kLayers + 2);
}

// ---- drinking and refilling ---------------------------------------------------

class DrinkTest : public DecorateTest {
 protected:
  void SetUp() override {
    DecorateTest::SetUp();
    d.advance(1800);  // full
    tapControl(d, "forward");
    d.clearEvents();
  }
};

TEST_F(DrinkTest, HoldingSinksTheDrinkTwoUnitsAFrameDownTo1700) {
  const eng::Point p = at(d, "drink");
  d.press(p.x, p.y);
  EXPECT_EQ(sounds(d), (std::vector<std::string>{"drink_sound"}));
  EXPECT_EQ(d.lastEvent("drink_sound")->data<game::events::PlaySound>()->loops, -1);
  d.frames(339);
  EXPECT_DOUBLE_EQ(drink(d)->y, 1698);
  EXPECT_EQ(sounds(d).size(), 1u);
  EXPECT_EQ(d.countEvents("empty_sound"), 0u);
  d.frames(1);
  EXPECT_DOUBLE_EQ(drink(d)->y, 1700);
  EXPECT_EQ(sounds(d), (std::vector<std::string>{"drink_sound", "stop_sound"}));
  EXPECT_EQ(d.countEvents("empty_sound"), 1u);  // all gone, once
  d.frames(2);  // an empty glass stops the sound again on every frame
  EXPECT_DOUBLE_EQ(drink(d)->y, 1700);
  EXPECT_EQ(sounds(d).size(), 4u);
  EXPECT_EQ(d.lastEvent("stop_sound")->data<game::events::StopSound>()->sound, "drink_sound");
  d.release(p.x, p.y);
  EXPECT_EQ(sounds(d).size(), 5u);

  // Pressing on the empty glass: the sound starts, and stops on the next frame.
  d.clearEvents();
  d.press(p.x, p.y);
  EXPECT_EQ(sounds(d), (std::vector<std::string>{"drink_sound"}));
  d.frames(1);
  EXPECT_EQ(sounds(d), (std::vector<std::string>{"drink_sound", "stop_sound"}));
  EXPECT_EQ(d.countEvents("empty_sound"), 0u);  // it was empty already
  d.release(p.x, p.y);
}

TEST_F(DrinkTest, ReleasingHalfWayKeepsTheLevelAndTheNextPressGoesOn) {
  const size_t frameSteps = d.engine().frames().count();
  drinkFor(100);
  EXPECT_DOUBLE_EQ(drink(d)->y, 1220);
  EXPECT_EQ(sounds(d), (std::vector<std::string>{"drink_sound", "stop_sound"}));
  d.frames(60);
  EXPECT_DOUBLE_EQ(drink(d)->y, 1220);
  EXPECT_EQ(d.engine().frames().count(), frameSteps);  // the step runs only while held
  drinkFor(10);
  EXPECT_DOUBLE_EQ(drink(d)->y, 1240);
}

TEST_F(DrinkTest, SlidingOffTheButtonKeepsDrinkingUntilTheFingerLifts) {
  const eng::Point p = at(d, "drink");
  d.press(p.x, p.y);
  d.move(600, 800);
  d.move(100, 1000);
  d.frames(5);
  EXPECT_DOUBLE_EQ(drink(d)->y, 1030);
  d.release(100, 1000);
  EXPECT_EQ(sounds(d), (std::vector<std::string>{"drink_sound", "stop_sound"}));
  d.frames(5);
  EXPECT_DOUBLE_EQ(drink(d)->y, 1030);
}

TEST_F(DrinkTest, ACancelledTouchEndsDrinkingLikeARelease) {
  const eng::Point p = at(d, "drink");
  d.press(p.x, p.y);
  d.frames(4);
  d.cancel(p.x, p.y);
  EXPECT_EQ(sounds(d), (std::vector<std::string>{"drink_sound", "stop_sound"}));
  EXPECT_EQ(d.engine().touch().focus(), nullptr);
  d.frames(5);
  EXPECT_DOUBLE_EQ(drink(d)->y, 1028);
  tapControl(d, "back");  // the next touch goes where it lands
  EXPECT_TRUE(inScene(d, "forward")->isEffectivelyVisible());
}

TEST_F(DrinkTest, RefillRisesInASecondIgnoringRefillAndDrinkMeanwhile) {
  drinkFor(150);  // bottom at 1320
  d.clearEvents();
  const double start = d.now();
  tapControl(d, "refill");
  EXPECT_EQ(d.countEvents("button_sound"), 0u);
  EXPECT_EQ(d.countEvents("refill_sound"), 1u);  // the glass filling, not a click
  d.advance(500);
  const double half = drink(d)->y;
  EXPECT_NEAR(half, 1320 - 300 * (d.now() - start) / 1000, 1e-6);
  tapControl(d, "refill");  // ignored: the first goes on unchanged
  drinkFor(10);             // inert
  EXPECT_TRUE(sounds(d).empty());
  EXPECT_EQ(d.countEvents("refill_sound"), 1u);
  EXPECT_EQ(d.engine().tweens().countTag("deco"), 1u);
  d.advance(start + 1000 - d.now() + 1);
  EXPECT_DOUBLE_EQ(drink(d)->y, 1020);
  EXPECT_EQ(d.engine().tweens().countTag("deco"), 0u);
  drinkFor(5);  // drinking works again at once
  EXPECT_DOUBLE_EQ(drink(d)->y, 1030);
}

// The last sip makes a happy moment, once per emptying: a sound of its own
// and sparkles that burst out and are gone within a second; holding on to
// an empty glass sends "stop_sound" on every frame as before, and nothing
// more. Emptied again after a refill, it happens again.
TEST_F(DrinkTest, AnEmptiedGlassSparklesAndSaysYumOncePerEmptying) {
  auto sparkles = [&] { return d.findAll("sparkle").size(); };
  const eng::Point p = at(d, "drink");
  d.press(p.x, p.y);
  d.frames(339);
  EXPECT_EQ(d.countEvents(scene_decorate::kEmptySound), 0u);
  EXPECT_EQ(sparkles(), 0u);
  d.frames(1);  // the last sip
  EXPECT_EQ(d.countEvents(scene_decorate::kEmptySound), 1u);
  EXPECT_EQ(sparkles(), static_cast<size_t>(scene_decorate::kSparkles));
  d.frames(30);
  EXPECT_EQ(d.countEvents(scene_decorate::kEmptySound), 1u);
  EXPECT_EQ(d.countEvents("stop_sound"), 31u);  // one a frame, as before
  d.release(p.x, p.y);
  d.advance(scene_decorate::kSparkleMs + 300);
  EXPECT_EQ(sparkles(), 0u);

  tapControl(d, "refill");
  d.advance(scene_decorate::kRefillMs + 100);
  d.press(p.x, p.y);
  d.frames(340);
  d.release(p.x, p.y);
  EXPECT_EQ(d.countEvents(scene_decorate::kEmptySound), 2u);
}

TEST_F(DrinkTest, RefillOfAFullGlassStillTakesItsSecond) {
  tapControl(d, "refill");
  d.advance(900);
  drinkFor(5);
  EXPECT_DOUBLE_EQ(drink(d)->y, 1020);
  EXPECT_TRUE(sounds(d).empty());
  d.advance(200);
  drinkFor(5);
  EXPECT_DOUBLE_EQ(drink(d)->y, 1030);
}

TEST(DecorateLeaving, HomeRightAfterARefillLeavesNothingBehind) {
  Game g;
  Driver& d = g.driver;
  d.advance(2000);
  const eng::Engine::Census atMenu = d.engine().census();
  enterDecorate(g, "cherry");
  d.advance(1800);
  tapControl(d, "forward");
  const eng::Point p = at(d, "drink");
  d.press(p.x, p.y);
  d.frames(60);
  d.release(p.x, p.y);
  auto oldDrink = drink(d);
  tapControl(d, "refill");
  d.advance(300);
  tapControl(d, "home");
  ASSERT_EQ(d.engine().scenes().currentName(), "scene_menu");
  const double leftAt = oldDrink->y;
  EXPECT_GT(leftAt, 1020);
  EXPECT_EQ(d.engine().tweens().countTag("deco"), 0u);
  EXPECT_EQ(d.engine().topLayer()->numChildren(), 0u);  // the drawers are gone
  EXPECT_EQ(d.engine().bus().listenerCount("spawnItem"), 0u);
  for (const auto& rec : g.game->registry().records()) EXPECT_NE(rec->tag, "deco");
  d.advance(2000);
  EXPECT_DOUBLE_EQ(oldDrink->y, leftAt);  // nothing moved it after the switch
  EXPECT_EQ(d.engine().census(), atMenu);

  // The next visit drinks and refills at once.
  enterDecorate(g, "cherry");
  tapControl(d, "forward");
  d.clearEvents();
  d.press(p.x, p.y);
  d.frames(10);
  d.release(p.x, p.y);
  EXPECT_DOUBLE_EQ(drink(d)->y, 1040);
  tapControl(d, "refill");
  EXPECT_EQ(d.engine().tweens().countTag("deco"), 2u);  // the fill-up's rise waits, and the refill
}

TEST(DecorateLeaving, ADrawerClosingAsTheSceneIsLeftTouchesNothing) {
  Game g;
  Driver& d = g.driver;
  enterDecorate(g, "lime");
  d.advance(200);
  tapControl(d, "whip");
  d.advance(dropdown::kSettleMs + 40);
  auto held = drawer(d, "whip");
  d.tap(120, 100);  // cream1: the drawer closes in 50 ms
  ASSERT_EQ(d.countEvents("spawnItem"), 1u);
  g.game->changeScene("scene_menu");
  ASSERT_EQ(d.engine().scenes().currentName(), "scene_menu");
  EXPECT_TRUE(held->removed());
  d.advance(200);
  EXPECT_TRUE(held->isVisible);  // the closing wait died with the drawer
}

TEST(DecorateLeaving, LeavingWhileTheDrinkIsHeldStopsTheSoundAndTheStep) {
  Game g;
  Driver& d = g.driver;
  enterDecorate(g, "lime");
  d.advance(200);
  tapControl(d, "forward");
  const eng::Point p = at(d, "drink");
  d.press(p.x, p.y);
  auto oldDrink = drink(d);
  d.frames(3);
  g.game->changeScene("scene_menu");
  EXPECT_EQ(d.lastEvent("stop_sound")->data<game::events::StopSound>()->sound, "drink_sound");
  const double y = oldDrink->y;
  d.frames(10);
  EXPECT_DOUBLE_EQ(oldDrink->y, y);
  d.release(p.x, p.y);
}

// ---- placing and undo ---------------------------------------------------------

struct PlaceCase {
  const char* category;
  int item;
  double size;     // its longer side
  double offsetY;  // from the flavor's base height
};

class DecoratePlace : public ::testing::TestWithParam<std::tuple<PlaceCase, const char*>> {};

TEST_P(DecoratePlace, PutsTheItemOnTheDrinkAtItsSizeAndHeight) {
  const auto [c, flavor] = GetParam();
  Game g;
  Driver& d = g.driver;
  enterDecorate(g, flavor);
  const double base = std::string(flavor) == "rainbow" ? 420 : 440;
  choose(d, c.category, c.item);
  auto item = topmost(d);
  const auto& cat = *std::find_if(dropdown::kCatalogue.begin(), dropdown::kCatalogue.end(),
                                  [category = c.category](const auto& k) { return std::string(k.iconType) == category; });
  EXPECT_EQ(item->name, dropdown::itemName(cat, c.item));
  EXPECT_EQ(std::static_pointer_cast<eng::Image>(item)->path, dropdown::itemFile(cat, c.item));
  EXPECT_NEAR(longerSide(item), c.size, 1e-9);
  EXPECT_DOUBLE_EQ(item->xScale, item->yScale);
  EXPECT_DOUBLE_EQ(item->x, 384);
  EXPECT_DOUBLE_EQ(item->y, base + c.offsetY);
  EXPECT_EQ(d.countEvents("button_sound"), 2u);  // the button's and the drawer's
  EXPECT_EQ(d.countEvents("drawer_open_sound"), 1u);
  EXPECT_EQ(d.countEvents("place_sound"), 1u);
  EXPECT_EQ(d.countEvents("drawer_close_sound"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Items, DecoratePlace,
    ::testing::Combine(::testing::Values(PlaceCase{"whip", 1, 300, 0}, PlaceCase{"whip", 10, 300, -60},
                                         PlaceCase{"whip", 11, 300, 20}, PlaceCase{"waffles", 2, 200, 0},
                                         PlaceCase{"toppings", 5, 100, 0}, PlaceCase{"extras", 3, 100, 0},
                                         PlaceCase{"stickers", 8, 100, 0}),
                       ::testing::Values("rainbow", "vanilla")),
    [](const auto& info) {
      const PlaceCase& c = std::get<0>(info.param);
      return std::string(c.category) + std::to_string(c.item) + "_" + std::get<1>(info.param);
    });

class StrawTest : public ::testing::TestWithParam<const char*> {};

TEST_P(StrawTest, ANewStrawReplacesTheOldOneAtTheSamePlaceForEveryFlavor) {
  Game g;
  Driver& d = g.driver;
  enterDecorate(g, GetParam());
  auto layer = std::static_pointer_cast<eng::Group>(inScene(d, "strawLayer"));
  for (int i : {1, 6, 16}) {
    choose(d, "straws", i);
    ASSERT_EQ(layer->numChildren(), 1u);
    auto straw = layer->child(0);
    EXPECT_EQ(straw->name, "straw" + std::to_string(i));
    EXPECT_NEAR(straw->contentBounds().height(), 800, 1e-9);  // by its height, however wide
    EXPECT_DOUBLE_EQ(straw->xScale, straw->yScale);
    EXPECT_DOUBLE_EQ(straw->x, 403.2);
    EXPECT_DOUBLE_EQ(straw->y, 568);
  }
  EXPECT_EQ(d.engine().scenes().currentView()->numChildren(), kLayers);  // no decoration on top
}

INSTANTIATE_TEST_SUITE_P(Flavors, StrawTest, ::testing::Values("rainbow", "vanilla"));

TEST_F(DecorateTest, UndoTakesBackTheNewestAndNeverTheStraw) {
  choose(d, "waffles", 1);
  choose(d, "straws", 2);
  auto waffle = inScene(d, "waffle1");
  auto straw = inScene(d, "straw2");
  d.clearEvents();
  tapControl(d, "undo");
  EXPECT_EQ(d.countEvents("undo_sound"), 1u);
  EXPECT_EQ(d.countEvents("remove_sound"), 1u);
  EXPECT_TRUE(waffle->removed());
  EXPECT_FALSE(straw->removed());
  tapControl(d, "undo");  // nothing left but the straw: only the undo sound
  EXPECT_EQ(d.countEvents("undo_sound"), 2u);
  EXPECT_EQ(d.countEvents("remove_sound"), 1u);
  EXPECT_FALSE(straw->removed());
  EXPECT_EQ(d.engine().scenes().currentView()->numChildren(), kLayers);
}

TEST_F(DecorateTest, EveryUndoRemovesOneMoreBackToTheFirst) {
  choose(d, "whip", 2);
  choose(d, "waffles", 3);
  choose(d, "toppings", 4);
  choose(d, "stickers", 5);
  std::vector<eng::ObjectPtr> placed;
  for (const char* name : {"cream2", "waffle3", "topping4", "sticker5"}) placed.push_back(inScene(d, name));
  for (size_t undone = 1; undone <= placed.size(); ++undone) {
    tapControl(d, "undo");
    for (size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(placed[i]->removed(), i >= placed.size() - undone) << i;
  }
}

TEST_F(DecorateTest, DraggingBringsToTheFrontButUndoRemovesTheNewestPlaced) {
  choose(d, "waffles", 1);
  choose(d, "toppings", 1);
  auto waffle = inScene(d, "waffle1"), topping = inScene(d, "topping1");
  d.drag(384, 440, 200, 700);  // the topping lies on top
  EXPECT_DOUBLE_EQ(topping->x, 200);
  EXPECT_DOUBLE_EQ(topping->y, 700);
  d.drag(384, 440, 600, 650);  // now the waffle, which comes to the front
  EXPECT_DOUBLE_EQ(waffle->x, 600);
  EXPECT_EQ(topmost(d), waffle);
  tapControl(d, "undo");
  EXPECT_TRUE(topping->removed());
  EXPECT_FALSE(waffle->removed());
}

TEST_F(DecorateTest, ADecorationJumpsUnderTheFingerFollowsItAndStaysAnywhere) {
  choose(d, "extras", 2);
  auto extra = topmost(d);
  d.press(400, 450);  // off its centre
  EXPECT_DOUBLE_EQ(extra->x, 400);
  EXPECT_DOUBLE_EQ(extra->y, 450);
  EXPECT_EQ(d.engine().touch().focus(), extra);
  d.move(700, 20);
  d.move(760, 1130);  // over the controls, even off the glass
  EXPECT_DOUBLE_EQ(extra->x, 760);
  EXPECT_DOUBLE_EQ(extra->y, 1130);
  d.release(760, 1130);
  EXPECT_EQ(d.engine().touch().focus(), nullptr);
  d.frames(30);
  EXPECT_DOUBLE_EQ(extra->x, 760);
  EXPECT_FALSE(extra->removed());
}

TEST_F(DecorateTest, ATapOnADecorationOverAControlIsTheDecorations) {
  choose(d, "waffles", 4);
  choose(d, "toppings", 2);
  auto waffle = inScene(d, "waffle4"), topping = inScene(d, "topping2");
  const eng::Point undo = at(d, "undo"), forward = at(d, "forward"), home = at(d, "home");
  d.drag(384, 440, undo.x, undo.y);
  d.clearEvents();
  d.tap(undo.x + 5, undo.y + 5);
  EXPECT_EQ(d.countEvents("undo_sound"), 0u);
  EXPECT_FALSE(topping->removed());
  EXPECT_DOUBLE_EQ(topping->x, undo.x + 5);
  d.drag(undo.x + 5, undo.y + 5, forward.x, forward.y);
  d.tap(forward.x, forward.y);
  EXPECT_TRUE(inScene(d, "forward")->isEffectivelyVisible());
  EXPECT_EQ(d.countEvents("button_sound"), 0u);

  // In drinking mode the tap reaches the control beneath.
  d.drag(384, 440, home.x, home.y);
  EXPECT_DOUBLE_EQ(waffle->x, home.x);
  d.drag(forward.x, forward.y, 384, 700);  // the topping off the arrow again
  tapControl(d, "forward");
  d.tap(home.x, home.y);
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_menu");
}

TEST_F(DecorateTest, ACancelledDragLetsTheDecorationGo) {
  choose(d, "stickers", 1);
  auto sticker = topmost(d);
  d.press(384, 440);
  d.move(300, 300);
  d.cancel(300, 300);
  EXPECT_EQ(d.engine().touch().focus(), nullptr);
  EXPECT_DOUBLE_EQ(sticker->x, 300);
  tapControl(d, "forward");  // the next touch is free to go elsewhere
  EXPECT_TRUE(inScene(d, "back")->isEffectivelyVisible());
}

TEST_F(DecorateTest, InDrinkingModeATouchOnADecorationReachesTheDrinkButton) {
  choose(d, "stickers", 3);
  auto sticker = topmost(d);
  const eng::Point button = at(d, "drink");
  d.drag(384, 440, button.x, button.y);
  d.advance(1800);
  tapControl(d, "forward");
  d.clearEvents();
  d.press(button.x, button.y);
  d.move(button.x + 50, button.y + 80);
  d.frames(3);
  d.release(button.x + 50, button.y + 80);
  EXPECT_EQ(sounds(d), (std::vector<std::string>{"drink_sound", "stop_sound"}));
  EXPECT_DOUBLE_EQ(drink(d)->y, 1026);
  EXPECT_DOUBLE_EQ(sticker->x, button.x);  // it never moved
  EXPECT_DOUBLE_EQ(sticker->y, button.y);
  EXPECT_NE(topmost(d), inScene(d, "drinkControls"));
}

TEST_F(DecorateTest, DecorationsStayPutWhileTheDrinkSinksAndRefills) {
  choose(d, "whip", 1);
  auto cream = topmost(d);
  d.advance(1800);
  tapControl(d, "forward");
  drinkFor(50);
  tapControl(d, "refill");
  d.advance(1100);
  EXPECT_DOUBLE_EQ(cream->x, 384);
  EXPECT_DOUBLE_EQ(cream->y, 440);
}

TEST_F(DecorateTest, ASpawnItemWithoutAPictureIsReportedAndPlacesNothing) {
  d.engine().bus().dispatchEvent(eng::Event("spawnItem"));
  d.engine().bus().dispatchEvent(eng::Event("spawnItem", dropdown::SpawnItem{"whip", "", "cream1"}));
  EXPECT_EQ(d.countPrinted("decorate: spawnItem without an item picture; nothing placed"), 2u);
  EXPECT_EQ(d.engine().scenes().currentView()->numChildren(), kLayers);
}

TEST_F(DecorateTest, TheNextVisitStartsAfreshWithItsDrawersAtHome) {
  tapControl(d, "toppings");
  d.drag(384, 1000, 384, 200);
  d.tap(207.5, 600);
  d.advance(70);
  choose(d, "straws", 3);
  choose(d, "waffles", 1);
  tapControl(d, "forward");
  tapControl(d, "home");
  enterDecorate(g, "vanilla");
  EXPECT_EQ(std::static_pointer_cast<eng::Group>(inScene(d, "strawLayer"))->numChildren(), 0u);
  EXPECT_EQ(d.engine().scenes().currentView()->numChildren(), kLayers);
  EXPECT_EQ(d.engine().topLayer()->numChildren(), 6u);
  EXPECT_DOUBLE_EQ(drawer(d, "toppings")->findByName("movingGroup")->y, 0);
  EXPECT_TRUE(inScene(d, "forward")->isEffectivelyVisible());
  EXPECT_DOUBLE_EQ(drink(d)->yScale, scene_decorate::thinLineYScale(flavors::find("vanilla")->glass));
}

// ---- pictures -------------------------------------------------------------------

class DecoratePictures : public ::testing::TestWithParam<std::string> {};

TEST_P(DecoratePictures, EveryPictureOfTheScreenAndItsDrawersExists) {
  Game g;
  Driver& d = g.driver;
  d.clearConsole();
  enterDecorate(g, GetParam());
  size_t seen = 0;
  std::function<void(const eng::ObjectPtr&)> walk = [&](const eng::ObjectPtr& o) {
    if (o->kind() == eng::Kind::Image) {
      ++seen;
      EXPECT_FALSE(std::static_pointer_cast<eng::Image>(o)->missing) << std::static_pointer_cast<eng::Image>(o)->path;
    }
    if (o->isGroup())
      for (auto& c : static_cast<eng::Group&>(*o).children()) walk(c);
  };
  walk(d.engine().stage());
  EXPECT_GE(seen, 312u + 15u);
  // The list the scene gives for decoding ahead names them all.
  const auto listed = scene_decorate::pictures(GetParam());
  EXPECT_EQ(listed.size(), seen);
  for (const auto& path : listed) EXPECT_TRUE(d.engine().imageSize(path, nullptr)) << path;
  for (const auto& line : d.console()) EXPECT_EQ(line.find("missing"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Flavors, DecoratePictures, ::testing::ValuesIn(flavors::names()),
                         [](const auto& info) { return info.param; });

// ---- hints ------------------------------------------------------------------------

namespace {
// Whether a glow stands behind the control (in its group, at its place).
bool glows(Driver& d, const std::string& control) {
  auto c = inScene(d, control);
  if (!c) return false;
  for (const auto& o : c->parentGroup()->children())
    if (o->name == "hintGlow" && o->x == c->x && o->y == c->y)
      return c->parentGroup()->indexOf(o.get()) < c->parentGroup()->indexOf(c.get());
  return false;
}

// Whether the object rocks: its turn changes from one moment to the next.
bool rocks(Driver& d, const eng::ObjectPtr& o) {
  std::vector<double> turns;
  for (int i = 0; i < 6; ++i) {
    turns.push_back(o->rotation);
    d.advance(100);
  }
  return std::any_of(turns.begin(), turns.end(), [&](double r) { return r != turns.front(); });
}
}  // namespace

// What glows says what to do next: the category buttons until the first
// item is placed, the forward arrow once three are (until drinking mode is
// first shown), the drink button while nothing happens in drinking mode,
// with its straw and the straw in the glass rocking, and refill once the
// glass is empty; none takes a touch or a tap.
TEST_F(DecorateTest, HintsSayWhatToDoNext) {
  const std::vector<std::string> categories = {"straws", "whip", "waffles", "toppings", "extras", "stickers"};
  for (const auto& c : categories) EXPECT_TRUE(glows(d, c)) << c;
  EXPECT_FALSE(glows(d, "forward"));
  for (const auto& glow : d.findAll("hintGlow")) EXPECT_FALSE(glow->hasTouchListeners() || glow->hasTapListeners());
  choose(d, "straws", 2);
  for (const auto& c : categories) EXPECT_FALSE(glows(d, c)) << c;
  choose(d, "whip", 1);
  EXPECT_FALSE(glows(d, "forward"));
  choose(d, "toppings", 3);
  EXPECT_TRUE(glows(d, "forward"));

  tapControl(d, "forward");
  EXPECT_FALSE(glows(d, "forward"));
  EXPECT_TRUE(glows(d, "drink"));
  EXPECT_FALSE(glows(d, "refill"));
  auto button = inScene(d, "drink");
  auto straw = std::static_pointer_cast<eng::Group>(inScene(d, "strawLayer"))->child(0);
  EXPECT_TRUE(rocks(d, button));
  EXPECT_TRUE(rocks(d, straw));

  const eng::Point p = at(d, "drink");
  d.press(p.x, p.y);  // drinking: nothing glows or rocks
  EXPECT_FALSE(glows(d, "drink"));
  EXPECT_EQ(button->rotation, 0);
  EXPECT_EQ(straw->rotation, 0);
  EXPECT_FALSE(rocks(d, straw));
  d.release(p.x, p.y);
  EXPECT_TRUE(glows(d, "drink"));
  d.press(p.x, p.y);
  d.frames(400);  // drunk empty
  d.release(p.x, p.y);
  EXPECT_FALSE(glows(d, "drink"));
  EXPECT_TRUE(glows(d, "refill"));
  EXPECT_FALSE(rocks(d, button));
  tapControl(d, "refill");
  EXPECT_FALSE(glows(d, "refill"));  // refilling
  d.advance(scene_decorate::kRefillMs + 100);
  EXPECT_TRUE(glows(d, "drink"));

  tapControl(d, "back");
  EXPECT_FALSE(glows(d, "forward"));  // it has been shown the way
  for (const auto& c : categories) EXPECT_FALSE(glows(d, c)) << c;
}
