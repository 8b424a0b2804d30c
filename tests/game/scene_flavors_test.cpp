#include "scenes/scene_flavors.h"

#include <gtest/gtest.h>

#include "utility/globals.h"
#include "game_fixture.h"
#include "utility/eventManager.h"
#include "utility/fields.h"
#include "utility/flavors.h"

#include <algorithm>
#include <array>
#include <cmath>

using testutil::Game;

namespace {
// The cards from left to right, written out from the flavor list.
const std::array<const char*, 19> kOrder = {
    "rainbow", "vanilla", "strawberry", "mintchocolatechip", "chocorainbow", "banana", "berry",
    "bubblegum", "candybar", "cherry", "chocolate", "chocolatestrawberry", "coffee", "cookiedough",
    "cottoncandy", "lime", "rasberry", "sherbert", "smores"};

// Enters the flavor picker from the menu; returns the time of the show.
double enterFlavors(Game& g) {
  auto& d = g.driver;
  d.advance(200);  // past the start-up switch's guard
  g.game->changeScene("scene_flavors");
  return d.now();
}

eng::ObjectPtr strip(eng::headless::Driver& d) { return d.find("strip"); }

// Drags on the empty lower part of the screen, where only the catcher is,
// in strokes that stay on the screen.
void dragStrip(eng::headless::Driver& d, double dx) {
  while (std::fabs(dx) > 1e-9) {
    const double stroke = std::clamp(dx, -600.0, 600.0);
    const double from = stroke < 0 ? 700 : 68;
    d.drag(from, 900, from + stroke, 900, 10);
    dx -= stroke;
  }
}
}  // namespace

class FlavorsTest : public ::testing::Test {
 protected:
  Game g;
  eng::headless::Driver& d = g.driver;
  double shown = enterFlavors(g);
};

TEST(FlavorTable, HoldsTheNineteenFlavorsInThePickersOrder) {
  EXPECT_EQ(flavors::names(), std::vector<std::string>(kOrder.begin(), kOrder.end()));
}

TEST_F(FlavorsTest, BuildsNineteenCardsInPlaceWithTheFirstFiveOffScreen) {
  EXPECT_TRUE(d.printed("creating select scene"));
  for (int i = 1; i <= 19; ++i) {
    auto card = d.find(kOrder[static_cast<size_t>(i - 1)]);
    ASSERT_TRUE(card) << i;
    const double place = 138.24 + 153.6 * (i - 1);
    const factory::Fields* f = factory::findFields(card);
    ASSERT_TRUE(f && f->originalX) << i;
    EXPECT_NEAR(*f->originalX, place, 1e-9);
    EXPECT_NEAR(card->y, 340.8, 1e-9);
    EXPECT_NEAR(card->x, i <= 5 ? place + 768 : place, 1e-9) << i;
    const eng::Bounds b = card->contentBounds();
    EXPECT_NEAR(b.width(), 167.4, 1e-6);
    EXPECT_NEAR(b.height(), 341.4, 1e-6);
  }
  auto home = d.find("home");
  EXPECT_NEAR(home->x, 691.2, 1e-9);
  EXPECT_NEAR(home->y, 113.6, 1e-9);
}

TEST_F(FlavorsTest, CardsSlideInOneAfterAnotherAndStandAt1300) {
  auto card1 = d.find("rainbow");
  auto card5 = d.find("chocorainbow");
  d.advance(200 + 100);  // card 1 is a third of the way in
  EXPECT_NEAR(card1->x, 138.24 + 768 * 2 / 3.0, 1e-6);
  d.advance(1300 - 300);
  EXPECT_NEAR(card1->x, 138.24, 1e-9);
  EXPECT_NEAR(card5->x, 138.24 + 4 * 153.6, 1e-9);
}

TEST_F(FlavorsTest, CardsIgnoreTapsUntil1300WhileHomeWorksAtOnce) {
  d.advance(600);  // card 1 stands in place but the slide-in goes on
  d.tap(138.24, 340.8);
  EXPECT_FALSE(g.game->globals().SELECTED_FLAVOR.has_value());
  EXPECT_EQ(d.countEvents("button_sound"), 0u);
  dragStrip(d, -300);  // nor does the strip scroll yet
  EXPECT_EQ(strip(d)->x, 0);
  d.tap(691.2, 113.6);
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_menu");
  EXPECT_EQ(d.countEvents("button_sound"), 1u);
}

TEST_F(FlavorsTest, HomeRightAfterTheSwitchGuard) {
  d.advance(100);
  d.tap(691.2, 113.6);
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_menu");
}

TEST_F(FlavorsTest, DragIsBoundedAtZeroAndMinus2300AndReversesAtOnce) {
  d.advance(1300);
  dragStrip(d, 300);
  EXPECT_EQ(strip(d)->x, 0);
  dragStrip(d, -200);
  EXPECT_NEAR(strip(d)->x, -200, 1e-9);
  dragStrip(d, -2000);
  EXPECT_NEAR(strip(d)->x, -2200, 1e-9);
  d.press(700, 900);
  d.move(100, 900);
  EXPECT_EQ(strip(d)->x, -2300);
  d.move(110, 900);  // the finger turns back: the strip follows at once
  EXPECT_NEAR(strip(d)->x, -2290, 1e-9);
  d.release(110, 900);
  EXPECT_NEAR(strip(d)->x, -2290, 1e-9);  // no momentum, no snap
  auto last = d.find("smores");
  dragStrip(d, -600);
  EXPECT_NEAR(last->contentBounds().xMin + 167.4 / 2, 603.04, 1e-6);
}

TEST_F(FlavorsTest, ADragThatStartsOnACardScrollsAndChoosesNothing) {
  d.advance(1300);
  d.drag(291.84, 340.8, 191.84, 340.8, 10);
  EXPECT_NEAR(strip(d)->x, -100, 1e-9);
  EXPECT_FALSE(g.game->globals().SELECTED_FLAVOR.has_value());
}

// A slow press is a tap now, but a slow drag is still a drag: a finger that
// rests on a card, then drags the strip and rests again before lifting,
// chooses nothing; one that rests on a card and lifts chooses it.
TEST_F(FlavorsTest, ASlowDragChoosesNothingAndASlowPressChooses) {
  d.advance(1300);
  d.press(291.84, 340.8);
  d.advance(1500);
  for (int i = 1; i <= 10; ++i) {
    d.move(291.84 - 10 * i, 340.8);
    d.advance(200);
  }
  d.advance(1500);
  d.release(191.84, 340.8);
  EXPECT_NEAR(strip(d)->x, -100, 1e-9);
  EXPECT_FALSE(g.game->globals().SELECTED_FLAVOR.has_value());
  d.press(191.84, 340.8);
  d.advance(1500);
  d.release(193, 341);
  EXPECT_EQ(g.game->globals().SELECTED_FLAVOR, "vanilla");  // the card the strip brought under it
}

TEST_F(FlavorsTest, LeavingDuringTheSlideInAndComingBackSlidesInAfresh) {
  d.advance(400);
  d.tap(691.2, 113.6);  // card 1 is sliding, cards 2 to 5 wait
  ASSERT_EQ(d.engine().scenes().currentName(), "scene_menu");
  EXPECT_EQ(d.engine().tweens().countTag("slect"), 0u);
  d.advance(200);
  g.game->changeScene("scene_flavors");
  auto card1 = d.find("rainbow");
  EXPECT_NEAR(card1->x, 138.24 + 768, 1e-9);
  EXPECT_EQ(d.findAll("rainbow").size(), 1u);
  d.advance(500);
  EXPECT_NEAR(card1->x, 138.24, 1e-9);
  d.advance(800);
  d.tap(138.24, 340.8);
  EXPECT_EQ(g.game->globals().SELECTED_FLAVOR, "rainbow");
}

TEST_F(FlavorsTest, LeavingStopsTheSlideAndDetachesTheTag) {
  d.advance(250);  // card 1 is sliding, cards 2 to 5 wait
  // Held here so that they can still be looked at once the screen is gone.
  std::vector<eng::ObjectPtr> cards;
  for (const char* flavor : kOrder) cards.push_back(d.find(flavor));
  auto catcher = d.find("touchCatcher");
  ASSERT_TRUE(catcher);
  ASSERT_GT(d.engine().tweens().countTag("slect"), 0u);
  d.clearEvents();
  d.tap(691.2, 113.6);
  ASSERT_EQ(d.engine().scenes().currentName(), "scene_menu");
  const eng::Event* e = d.lastEvent("removeAllEvents");
  ASSERT_TRUE(e);
  ASSERT_NE(e->data<eventManager::RemoveAllEvents>(), nullptr);
  EXPECT_EQ(e->data<eventManager::RemoveAllEvents>()->eventTag, "slect");
  EXPECT_EQ(d.engine().tweens().countTag("slect"), 0u);

  // Nothing of the slide moves or calls back afterwards: the cards stay
  // where they were left, and the last slide never switches the choice on.
  std::vector<double> left;
  for (auto& card : cards) left.push_back(card->x);
  EXPECT_GT(left[0], scene_flavors::cardX(1));  // card 1 was on its way
  d.advance(2000);
  for (size_t i = 0; i < cards.size(); ++i) EXPECT_DOUBLE_EQ(cards[i]->x, left[i]) << cards[i]->name;
  EXPECT_FALSE(catcher->hasTouchListeners());
  for (auto& card : cards) EXPECT_FALSE(card->hasTapListeners()) << card->name;
  EXPECT_EQ(d.engine().tweens().countTag("slect"), 0u);
}

class ChooseEveryFlavor : public ::testing::TestWithParam<int> {};

TEST_P(ChooseEveryFlavor, StoresExactlyTheCardsName) {
  const int place = GetParam();
  const std::string flavor = kOrder[static_cast<size_t>(place - 1)];
  Game g;
  auto& d = g.driver;
  enterFlavors(g);
  d.advance(1300);
  // Scroll so that the card stands near the middle of the screen.
  const double want = std::clamp(384 - scene_flavors::cardX(place), -2300.0, 0.0);
  if (want != 0) dragStrip(d, want);
  ASSERT_NEAR(d.find("strip")->x, want, 1e-9);
  d.tap(scene_flavors::cardX(place) + want, 340.8);
  EXPECT_EQ(g.game->globals().SELECTED_FLAVOR, flavor);
  EXPECT_EQ(d.countEvents("button_sound"), 1u);
  EXPECT_TRUE(d.printed("scenes.scene_ingredients"));
}

INSTANTIATE_TEST_SUITE_P(Flavors, ChooseEveryFlavor, ::testing::Range(1, 20), [](const auto& info) {
  return std::string(kOrder[static_cast<size_t>(info.param - 1)]);
});
