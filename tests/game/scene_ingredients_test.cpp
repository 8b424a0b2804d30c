#include "scenes/scene_ingredients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "utility/globals.h"
#include "engine/physics.h"
#include "game_fixture.h"
#include "utility/cupContents.h"
#include "utility/flavors.h"

using testutil::centre;
using testutil::Game;

namespace {

constexpr double kFrame = 1000.0 / 30;

// Enters the ingredients scene with a flavor; returns the time of the show.
double enter(Game& g, const std::string& flavor) {
  auto& d = g.driver;
  d.advance(200);  // past the start-up switch's guard
  g.game->globals().SELECTED_FLAVOR = flavor;
  g.game->changeScene("scene_ingredients");
  return d.now();
}

// The keys of the ingredients that have come on stage, in order.
std::vector<std::string> arrivals(const eng::headless::Driver& d) {
  std::vector<std::string> out;
  for (const auto& line : d.console())
    if (line.rfind("ingredient: ", 0) == 0) out.push_back(line.substr(12));
  return out;
}

eng::Point at(const eng::ObjectPtr& o) { return centre(o); }

// The object on stage: the single ingredient of that name standing at the
// screen's centre line, or a row's piece that is still waiting to be used.
eng::ObjectPtr onStage(eng::headless::Driver& d, const std::string& key) {
  for (auto& o : d.findAll(key))
    if (!o->isGroup() && !o->fields<scene_ingredients::Ingredient>().used) return o;
  return nullptr;
}

// Drags an object from where it stands to (x, y) and lets go there.
void dragTo(eng::headless::Driver& d, const eng::ObjectPtr& o, double x, double y, bool release = true) {
  const eng::Point p = at(o);
  d.press(p.x, p.y);
  for (int i = 1; i <= 8; ++i) d.move(p.x + (x - p.x) * i / 8, p.y + (y - p.y) * i / 8);
  if (release) d.release(x, y);
}

// What marks the end of a step: the next slide-in, or the switch after
// the last.
size_t stepEnds(const eng::headless::Driver& d) {
  return d.countEvents("slide_sound") + d.countPrinted("scenes.scene_mix");
}

// Waits, frame by frame, until the ingredient of that key stands on stage
// and takes touches.
void waitArrived(eng::headless::Driver& d, const std::string& key) {
  for (int i = 0; i < 300; ++i) {
    auto o = onStage(d, key);
    if (o && o->hasTouchListeners()) return;
    d.advance(kFrame);
  }
  ADD_FAILURE() << key << " never came on stage";
}

// Plays one step by touches, as a child would, and waits for it to end.
void playStep(eng::headless::Driver& d, const std::string& key) {
  const auto& spec = *scene_ingredients::ingredientSpec(key);
  waitArrived(d, key);
  const size_t before = stepEnds(d);
  if (key == "ice" || key == "scoop") {
    d.advance(400 + kFrame);  // the source comes down
    auto scoop = onStage(d, key);
    ASSERT_TRUE(scoop) << key;
    const eng::Point p = at(scoop);
    d.press(p.x, p.y);
    for (int load = 0; load < 3; ++load) {
      d.move(300, 300);
      d.move(284, 150);  // up to the source: loaded
      d.move(330, 400);
      d.move(384, 520);  // down to the cup: emptied
    }
    d.release(384, 520);
  } else {
    const int pieces = spec.isGroup ? spec.num : 1;
    for (int i = 0; i < pieces; ++i) {
      auto o = onStage(d, key);
      ASSERT_TRUE(o) << key << " " << i;
      dragTo(d, o, at(o).x, 600);
      d.advance(kFrame);
    }
  }
  for (int i = 0; i < 300 && stepEnds(d) == before; ++i) d.advance(kFrame);
  EXPECT_EQ(stepEnds(d), before + 1) << key;
}

class Ingredients : public ::testing::Test {
 protected:
  Game g;
  eng::headless::Driver& d = g.driver;
};

}  // namespace

// Every flavor's steps, written out from the recipe cards: the four base
// steps, then the mix-ins.
struct Recipe {
  std::string flavor;
  std::vector<std::string> mixIns;
};

class EveryFlavor : public ::testing::TestWithParam<Recipe> {};

TEST_P(EveryFlavor, PlaysItsStepsInOrderByTouchesAndSwitchesToMixingOnce) {
  Game g;
  auto& d = g.driver;
  const Recipe& r = GetParam();
  enter(g, r.flavor);
  std::vector<std::string> want = {"sugar", "milk", "ice", "scoop"};
  want.insert(want.end(), r.mixIns.begin(), r.mixIns.end());
  EXPECT_EQ(scene_ingredients::ingredientList(r.flavor), want);
  for (const auto& key : want) playStep(d, key);
  d.advance(500);
  EXPECT_EQ(arrivals(d), want);
  EXPECT_EQ(d.countPrinted("scenes.scene_mix"), 1u);
  EXPECT_EQ(d.countEvents("slide_sound"), want.size());
  // One pour per use: every single ingredient once, every piece once.
  size_t pours = 0;
  for (const auto& key : want) {
    const auto& spec = *scene_ingredients::ingredientSpec(key);
    if (key != "ice" && key != "scoop") pours += spec.isGroup ? static_cast<size_t>(spec.num) : 1;
  }
  EXPECT_EQ(d.countEvents("pour_sound"), pours);
  EXPECT_EQ(d.countEvents("pop_sound"), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Flavors, EveryFlavor,
    ::testing::Values(Recipe{"rainbow", {}}, Recipe{"vanilla", {"vanilla"}}, Recipe{"strawberry", {"strawberry"}},
                      Recipe{"mintchocolatechip", {"choco_chips", "mint_truffle"}}, Recipe{"chocorainbow", {"mmbar"}},
                      Recipe{"banana", {"banana"}}, Recipe{"berry", {"blueberry"}}, Recipe{"bubblegum", {"cluster"}},
                      Recipe{"candybar", {"caramel", "caramelnutbar", "chocolatebar", "chocolatesolid"}},
                      Recipe{"cherry", {"pieces_cherry"}}, Recipe{"chocolate", {"chocolatebar"}},
                      Recipe{"chocolatestrawberry", {"chocolate", "strawberry2"}}, Recipe{"coffee", {"coffee_bag"}},
                      Recipe{"cookiedough", {"cookiecrumbles"}}, Recipe{"cottoncandy", {"cotton"}},
                      Recipe{"lime", {"lime"}}, Recipe{"rasberry", {"rasberry"}}, Recipe{"sherbert", {"orangechopped"}},
                      Recipe{"smores", {"marsh"}}),
    [](const auto& info) { return info.param.flavor; });

TEST_F(Ingredients, BuildsTheScreenWithEverythingWaitingOffTheRightEdge) {
  enter(g, "candybar");
  auto cup = d.find("mixcup");
  ASSERT_TRUE(cup);
  EXPECT_NEAR(cup->x, 384, 1e-9);
  EXPECT_NEAR(cup->y, 738.4, 1e-9);
  // The cup's contents lie behind the cup; the single ingredients in front.
  auto view = d.engine().scenes().currentView();
  auto contents = d.find("cupContents");
  EXPECT_LT(view->indexOf(contents.get()), view->indexOf(cup.get()));
  EXPECT_GT(view->indexOf(d.find("caramel").get()), view->indexOf(cup.get()));
  for (const char* key : {"sugar", "milk", "caramel", "chocolatesolid"}) {
    auto o = d.find(key);
    ASSERT_TRUE(o) << key;
    EXPECT_GE(o->x, 768) << key;
  }
  EXPECT_NEAR(d.find("ice")->y, 377.2, 1e-9);
  EXPECT_NEAR(d.find("sugar")->y, 227.2, 1e-9);
  auto prompt = d.find("prompt");
  ASSERT_TRUE(prompt);
  EXPECT_NEAR(prompt->y, 908.8, 1e-9);
}

// The blending screen's pictures, all of its layout's, are decoded while
// the cup fills, so that the switch to it stays within a frame.
TEST_F(Ingredients, AsksForTheBlendingScreensPicturesAhead) {
  enter(g, "rainbow");
  const auto& asked = d.backend().preloaded;
  for (const char* file : {"mix/mix_bg.png", "mix/machine.png", "mix/cup_filled.png", "mix/button_whip_glow.png"})
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(),
                            [&](const std::string& f) { return f.find(file) != std::string::npos; }))
        << file;
  EXPECT_EQ(asked.size(), 10u);  // the layout's ten pictures, each once
}

TEST_F(Ingredients, RowPiecesLineUpAcrossTheTopAtAHundredUnits) {
  enter(g, "banana");
  auto row = d.engine().scenes().currentView()->findByName("cupContents");
  auto pieces = d.findAll("banana");
  ASSERT_EQ(pieces.size(), 7u);  // the row and its six pieces
  std::vector<double> xs;
  for (auto& p : pieces) {
    if (p->isGroup()) {
      EXPECT_EQ(p->parent(), row.get());
      continue;
    }
    const eng::Bounds b = p->contentBounds();
    EXPECT_NEAR(std::max(b.width(), b.height()), 100, 1e-6);
    EXPECT_NEAR(p->y, 150, 1e-9);
    xs.push_back(p->x);
  }
  std::sort(xs.begin(), xs.end());
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], 100 + 115.2 * static_cast<double>(i), 1e-9);
}

TEST_F(Ingredients, SugarSlidesInThenTheHintPointsAtIt) {
  const double shown = enter(g, "vanilla");
  EXPECT_EQ(d.countEvents("slide_sound"), 1u);
  d.advance(450);
  auto sugar = d.find("sugar");
  EXPECT_GT(sugar->x, 384);
  // Still sliding in: it takes no touch.
  d.tap(sugar->x, sugar->y);
  EXPECT_EQ(d.countEvents("pickup_sound"), 0u);
  d.advance(shown + 500 + kFrame - d.now());
  EXPECT_NEAR(sugar->x, 384, 1e-9);
  auto hand = d.find("hand");
  ASSERT_TRUE(hand);
  EXPECT_NEAR(hand->x, 184, 1e-9);
  EXPECT_NEAR(hand->y, 227.2, 1e-9);
}

TEST_F(Ingredients, TheHintHandBlinksAndIsOnlyEverOne) {
  enter(g, "vanilla");
  waitArrived(d, "sugar");
  auto hand = d.find("hand");
  ASSERT_TRUE(hand);
  d.advance(300);
  EXPECT_NEAR(hand->alpha, 0, 0.12);
  d.advance(300);
  EXPECT_NEAR(hand->alpha, 1, 0.12);
  auto sugar = d.find("sugar");
  d.press(sugar->x, sugar->y);
  EXPECT_EQ(d.findAll("hand").size(), 1u);
  EXPECT_NEAR(d.find("hand")->x, 309, 1e-9);
  EXPECT_NEAR(d.find("hand")->y, 488.4, 1e-9);
  EXPECT_EQ(d.engine().tweens().countTag("pulse"), 1u);
}

TEST_F(Ingredients, UsedOnReachingTheDropLineWhereverItIsAcrossTheScreen) {
  enter(g, "vanilla");
  d.advance(600);
  auto sugar = d.find("sugar");
  d.press(sugar->x, sugar->y);
  d.move(30, 300);
  d.move(30, 488);  // just above the line
  EXPECT_EQ(d.countEvents("pour_sound"), 0u);
  d.move(30, 488.4);
  EXPECT_EQ(d.countEvents("pour_sound"), 1u);
  // The finger is still down; the sugar no longer follows it.
  d.move(700, 900);
  d.advance(100);
  EXPECT_LT(sugar->x, 400);
  d.release(700, 900);
}

TEST_F(Ingredients, ReleasedAboveTheLineItGlidesBackIgnoringTouchesThenTheHintMoves) {
  enter(g, "vanilla");
  d.advance(600);
  auto sugar = d.find("sugar");
  dragTo(d, sugar, 500, 400);
  EXPECT_FALSE(d.find("hand"));  // removed on release
  const size_t pickups = d.countEvents("pickup_sound");
  d.advance(200);
  const eng::Point mid = at(sugar);
  d.press(mid.x, mid.y);
  d.move(mid.x, 700);
  d.release(mid.x, 700);
  EXPECT_EQ(d.countEvents("pickup_sound"), pickups);  // ignored during the glide
  EXPECT_EQ(d.countEvents("pour_sound"), 0u);
  d.advance(200 + kFrame);
  EXPECT_NEAR(sugar->x, 384, 1e-9);
  EXPECT_NEAR(sugar->y, 227.2, 1e-9);
  auto hand = d.find("hand");
  ASSERT_TRUE(hand);
  EXPECT_NEAR(hand->x, 284, 1e-9);
  EXPECT_NEAR(hand->y, 227.2, 1e-9);
  // And it can be dragged again.
  dragTo(d, sugar, 384, 600);
  EXPECT_EQ(d.countEvents("pour_sound"), 1u);
}

// A touch the platform cancels ends like a release.
class TouchEnding : public ::testing::TestWithParam<bool> {};

TEST_P(TouchEnding, GlidesBackAndReleasesTheFocus) {
  Game g;
  auto& d = g.driver;
  enter(g, "vanilla");
  d.advance(600);
  auto sugar = d.find("sugar");
  d.press(384, 227.2);
  d.move(450, 350);
  if (GetParam())
    d.cancel(450, 350);
  else
    d.release(450, 350);
  EXPECT_FALSE(d.engine().touch().focus());
  EXPECT_FALSE(sugar->fields<scene_ingredients::Ingredient>().isFocus);
  d.advance(400 + kFrame);
  EXPECT_NEAR(sugar->x, 384, 1e-9);
  EXPECT_NEAR(sugar->y, 227.2, 1e-9);
  EXPECT_TRUE(d.find("hand"));
}

INSTANTIATE_TEST_SUITE_P(Ingredients, TouchEnding, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Cancelled" : "Released"; });

TEST_F(Ingredients, PressingAnywhereButTheIngredientDoesNothing) {
  enter(g, "vanilla");
  d.advance(600);
  for (const eng::Point p : {eng::Point{384, 738}, eng::Point{50, 1000}, eng::Point{700, 100}, eng::Point{384, 908}}) {
    d.press(p.x, p.y);
    d.move(p.x, 900);
    d.release(p.x, 900);
  }
  EXPECT_EQ(d.countEvents("pickup_sound"), 0u);
  EXPECT_EQ(d.countEvents("pour_sound"), 0u);
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_ingredients");
}

// How long each use takes, from the moment the ingredient reaches the drop
// line to the next ingredient's slide-in.
struct UseTiming {
  std::string flavor, key;
  int step;  // the step of the key in that flavor
  double ms;
};

class UseTakes : public ::testing::TestWithParam<UseTiming> {};

TEST_P(UseTakes, ItsTimeFromTheDropToTheNextStep) {
  Game g;
  auto& d = g.driver;
  const UseTiming& t = GetParam();
  enter(g, t.flavor);
  const auto steps = scene_ingredients::ingredientList(t.flavor);
  for (int i = 0; i + 1 < t.step; ++i) playStep(d, steps[static_cast<size_t>(i)]);
  d.advance(600);
  auto o = onStage(d, t.key);
  ASSERT_TRUE(o);
  // The step's end brings the next slide-in, or the switch after the last.
  auto ends = [&] { return d.countEvents("slide_sound") + d.countPrinted("scenes.scene_mix"); };
  const size_t before = ends(), pours = d.countEvents("pour_sound");
  dragTo(d, o, 384, 600, false);
  const double used = d.now();
  ASSERT_EQ(d.countEvents("pour_sound"), pours + 1);
  d.advance(t.ms - 2 * kFrame);
  EXPECT_EQ(ends(), before) << "ended early, at " << d.now() - used;
  d.advance(3 * kFrame);
  EXPECT_EQ(ends(), before + 1) << "not ended by " << d.now() - used;
  d.release(384, 600);
}

INSTANTIATE_TEST_SUITE_P(Ingredients, UseTakes,
                         ::testing::Values(UseTiming{"vanilla", "sugar", 1, 2500}, UseTiming{"vanilla", "milk", 2, 2300},
                                           UseTiming{"vanilla", "vanilla", 5, 2500},
                                           UseTiming{"lime", "lime", 5, 600}),
                         [](const auto& info) { return info.param.key; });

TEST_F(Ingredients, SugarShedsFiveGrainsTwoHundredMillisecondsApart) {
  enter(g, "vanilla");
  d.advance(600);
  dragTo(d, d.find("sugar"), 384, 600);
  d.advance(800 + kFrame);  // the tip
  auto grains = d.findAll("grain");
  ASSERT_EQ(grains.size(), 5u);
  for (auto& gr : grains) EXPECT_EQ(gr->parent(), d.find("cupContents").get());
  EXPECT_NEAR(grains[4]->x, 384, 1e-6);
  EXPECT_NEAR(grains[4]->y, 299, 1e-6);
  EXPECT_NEAR(grains[4]->xScale, 0.01, 1e-9);
  d.advance(250);
  // The first falls, the second has begun, the rest still wait.
  EXPECT_GT(grains[0]->y, 320);
  EXPECT_GT(grains[1]->y, 299);
  EXPECT_NEAR(grains[4]->y, 299, 1e-6);
  d.advance(1100);
  EXPECT_EQ(d.findAll("grain").size(), 0u);
}

TEST_F(Ingredients, MilkPoursItsEightFramesOneAtATime) {
  enter(g, "vanilla");
  playStep(d, "sugar");
  d.advance(600);
  auto milk = d.find("milk");
  dragTo(d, milk, 384, 600);
  const double used = d.now();
  std::vector<std::string> seen;
  for (double t = 0; t < 2000; t += kFrame) {
    d.advance(kFrame);
    auto frames = d.findAll("milkPour");
    ASSERT_LE(frames.size(), 1u) << "at " << d.now() - used;
    if (frames.empty()) continue;
    const auto& path = std::static_pointer_cast<eng::Image>(frames[0])->path;
    const std::string n = path.substr(path.size() - 5, 1);
    if (seen.empty() || seen.back() != n) seen.push_back(n);
    EXPECT_FALSE(milk->isVisible);  // the open carton stands in its place
    EXPECT_TRUE(d.find("milkOpen"));
  }
  // 3 and 4 alternate, so a frame repeated in a row would merge: the list
  // of changes shows the order.
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3", "4", "3", "4", "3", "2"}));
}

TEST_F(Ingredients, CoffeeBeansFallUnderPhysicsAndTheBagLeavesAfterTheTenth) {
  enter(g, "coffee");
  for (const char* key : {"sugar", "milk", "ice", "scoop"}) playStep(d, key);
  d.advance(600);
  auto bag = d.find("coffee_bag");
  dragTo(d, bag, 384, 600);
  d.advance(800 + kFrame);  // tipped
  EXPECT_TRUE(d.engine().physics().running());
  auto beans = d.findAll("bean");
  ASSERT_EQ(beans.size(), 10u);
  auto view = d.engine().scenes().currentView();
  EXPECT_EQ(view->indexOf(bag.get()), static_cast<int>(view->numChildren()) - 1);  // in front
  d.advance(200 - 2 * kFrame);
  EXPECT_FALSE(d.engine().physics().hasBody(beans[0].get()));
  d.advance(2 * kFrame);
  EXPECT_TRUE(d.engine().physics().hasBody(beans[0].get()));
  EXPECT_FALSE(d.engine().physics().hasBody(beans[1].get()));
  // Each bean is gone as soon as it passes y 665; the bag stays until the
  // tenth has.
  double tenthGone = -1;
  const double bagX = bag->x;
  std::set<const eng::DisplayObject*> past;
  for (int i = 0; i < 200 && tenthGone < 0; ++i) {
    d.advance(kFrame);
    // A bean that the last frame's fall took past y 665 is gone in the next.
    for (auto& b : beans) {
      EXPECT_TRUE(!past.count(b.get()) || b->removed());
      if (!b->removed() && b->y > 665) past.insert(b.get());
    }
    if (beans[9]->removed()) tenthGone = d.now();
    else EXPECT_NEAR(bag->x, bagX, 1e-9);
  }
  ASSERT_GT(tenthGone, 0);
  EXPECT_GT(beans[9]->x, 288);  // pushed to the right
  EXPECT_FALSE(d.engine().physics().running());
  d.advance(400 + kFrame);
  EXPECT_NEAR(bag->x, -384, 1e-9);
  EXPECT_EQ(d.countPrinted("scenes.scene_mix"), 1u);
}

TEST_F(Ingredients, AMixInDropsIntoTheCupAndStaysBehindItsFront) {
  enter(g, "candybar");
  for (const char* key : {"sugar", "milk", "ice", "scoop"}) playStep(d, key);
  waitArrived(d, "caramel");
  auto caramel = d.find("caramel");
  dragTo(d, caramel, 100, 600);
  EXPECT_EQ(caramel->parent(), d.find("cupContents").get());
  d.advance(400);
  EXPECT_NEAR(caramel->x, 384, 1e-9);
  EXPECT_NEAR(caramel->y, 437, 1e-9);
  d.advance(200 + kFrame);
  EXPECT_NEAR(caramel->y, 700, 1e-9);
  // More goes in; what is in the cup stays as it is.
  playStep(d, "caramelnutbar");
  playStep(d, "chocolatebar");
  EXPECT_FALSE(caramel->removed());
  EXPECT_NEAR(caramel->x, 384, 1e-9);
  EXPECT_NEAR(caramel->y, 700, 1e-9);
  auto contents = d.find("cupContents");
  auto view = d.engine().scenes().currentView();
  EXPECT_LT(view->indexOf(contents.get()), view->indexOf(d.find("mixcup").get()));
}

TEST_F(Ingredients, ASixPieceRowEndsOnceEvenWithTheLastTwoDroppedTogether) {
  enter(g, "banana");
  for (const char* key : {"sugar", "milk", "ice", "scoop"}) playStep(d, key);
  d.advance(600);
  auto hand = d.find("hand");
  ASSERT_TRUE(hand);
  // Left of the row's first piece (x 100 - 50 - 60) would put half of it
  // beyond the edge: it stands wholly on the screen, at its left edge.
  EXPECT_NEAR(hand->contentBounds().xMin, 0, 1e-6);
  EXPECT_LT(hand->contentBounds().xMax, 100 + 15);  // its fingertip on the piece
  EXPECT_NEAR(hand->y, 150, 1e-9);
  for (int i = 0; i < 4; ++i) {
    dragTo(d, onStage(d, "banana"), 384, 600);
    d.advance(700);
  }
  EXPECT_EQ(d.countPrinted("scenes.scene_mix"), 0u);
  dragTo(d, onStage(d, "banana"), 384, 600);
  d.advance(kFrame);
  dragTo(d, onStage(d, "banana"), 384, 600);
  EXPECT_EQ(d.countEvents("pour_sound"), 2u + 6u);
  d.advance(2000);
  EXPECT_EQ(d.countPrinted("scenes.scene_mix"), 1u);
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_mix");
}

TEST_F(Ingredients, ThePiecesOfARowEndInTheCup) {
  enter(g, "cottoncandy");
  for (const char* key : {"sugar", "milk", "ice", "scoop"}) playStep(d, key);
  d.advance(600);
  dragTo(d, onStage(d, "cotton"), 384, 600);
  d.advance(700);
  EXPECT_EQ(d.countPrinted("scenes.scene_mix"), 0u);
  std::vector<eng::ObjectPtr> pieces;
  for (auto& p : d.findAll("cotton"))
    if (!p->isGroup()) pieces.push_back(p);
  dragTo(d, onStage(d, "cotton"), 600, 600);
  d.advance(600 + kFrame);
  for (auto& p : pieces) {
    EXPECT_NEAR(p->x, 384, 1e-9);
    EXPECT_NEAR(p->y, 700, 1e-9);
  }
}

// The scoops: the source comes down once the scoop has slid in.
class Scoops : public ::testing::Test {
 protected:
  Game g;
  eng::headless::Driver& d = g.driver;
  eng::ObjectPtr scoop;

  void SetUp() override {
    enter(g, "lime");
    playStep(d, "sugar");
    playStep(d, "milk");
    waitArrived(d, "ice");
    scoop = onStage(d, "ice");
    ASSERT_TRUE(scoop);
  }
  eng::ObjectPtr source() { return d.find("icebucket"); }
};

TEST_F(Scoops, TheBucketComesDownAndUntilThenTheScoopTakesNoTouch) {
  auto bucket = source();
  ASSERT_TRUE(bucket);
  d.press(scoop->x, scoop->y);
  d.release(scoop->x, scoop->y);
  EXPECT_EQ(d.countEvents("pickup_sound"), 2u);  // those of sugar and milk
  d.advance(400 + kFrame);
  EXPECT_NEAR(bucket->y, 140, 1e-9);
  EXPECT_NEAR(bucket->x, 384, 1e-9);
  auto view = d.engine().scenes().currentView();
  EXPECT_GT(view->indexOf(scoop.get()), view->indexOf(bucket.get()));
  d.press(scoop->x, scoop->y);
  EXPECT_EQ(d.countEvents("pickup_sound"), 3u);
  auto hand = d.find("hand");
  EXPECT_NEAR(hand->x, 284, 1e-9);
  EXPECT_NEAR(hand->y, 140, 1e-9);
  d.release(scoop->x, scoop->y);
}

TEST_F(Scoops, AnEmptyScoopDraggedToTheCupDoesNothingAndGoesBack) {
  d.advance(500);
  dragTo(d, scoop, 384, 700);
  EXPECT_FALSE(d.find("load"));
  d.advance(400 + kFrame);
  EXPECT_NEAR(scoop->x, 384, 1e-9);
  EXPECT_NEAR(scoop->y, 377.2, 1e-9);
  EXPECT_NEAR(d.find("hand")->x, 284, 1e-9);  // 100 to its left
  EXPECT_EQ(d.countEvents("slide_sound"), 3u);
}

TEST_F(Scoops, ThreeLoadsInOneDragAndTheThirdSendsTheScoopAwayWhileTheFingerIsDown) {
  d.advance(500);
  const eng::Point p = at(scoop);
  d.press(p.x, p.y);
  for (int load = 1; load <= 3; ++load) {
    d.move(284, 190);  // at the source
    ASSERT_TRUE(d.find("load")) << load;
    EXPECT_EQ(d.countEvents("pickup_sound"), 2u + 1u + static_cast<size_t>(load));
    EXPECT_NEAR(d.find("hand")->y, 488.4, 1e-9);
    d.move(284, 300);
    d.advance(kFrame);
    auto load_ = d.find("load");
    EXPECT_NEAR(load_->x, scoop->x - 84, 1e-9);
    EXPECT_NEAR(load_->y, scoop->y + 29, 1e-9);
    d.move(284, 487);
    EXPECT_TRUE(d.find("load"));
    d.move(284, 488);  // emptied into the cup
    EXPECT_FALSE(d.find("load"));
  }
  EXPECT_FALSE(d.engine().touch().focus());
  EXPECT_FALSE(d.find("hand"));
  d.move(100, 100);  // the finger no longer moves it
  d.advance(400 + kFrame);
  EXPECT_NEAR(source()->y, -160, 1e-9);
  d.advance(400);
  EXPECT_NEAR(scoop->x, 1152, 1e-9);
  EXPECT_EQ(d.countEvents("slide_sound"), 4u);  // the ice-cream scoop comes
  d.release(100, 100);
}

TEST_F(Scoops, ALoadedScoopDraggedBackToTheSourceTakesNoSecondLoad) {
  d.advance(500);
  const eng::Point p = at(scoop);
  d.press(p.x, p.y);
  d.move(284, 150);
  d.move(284, 300);
  d.move(284, 100);
  d.move(284, 150);
  EXPECT_EQ(d.findAll("load").size(), 1u);
  EXPECT_EQ(d.countEvents("pickup_sound"), 4u);
  // Let go loaded: it glides back with its load, then a drag down empties it.
  d.release(284, 150);
  EXPECT_FALSE(d.find("hand"));
  d.advance(400 + kFrame);
  EXPECT_NEAR(scoop->x, 384, 1e-9);
  auto load = d.find("load");
  ASSERT_TRUE(load);
  EXPECT_NEAR(load->x, 300, 1e-9);
  EXPECT_NEAR(d.find("hand")->x, 184, 1e-9);  // 200 to its left
  dragTo(d, scoop, 384, 520);
  EXPECT_FALSE(d.find("load"));
  EXPECT_EQ(scoop->fields<scene_ingredients::Ingredient>().used, 1);
}

TEST_F(Scoops, TheIceCreamSupplyShowsTheFlavorsOwnPicture) {
  playStep(d, "ice");
  d.advance(1100);
  auto supply = std::dynamic_pointer_cast<eng::Image>(d.find("supply"));
  ASSERT_TRUE(supply);
  EXPECT_EQ(supply->path, "assets/images/scoops/lime/scoop_lime.png");
  EXPECT_FALSE(supply->missing);
  EXPECT_LT(source()->y, 0);  // the bucket has gone up first
  auto scoop2 = onStage(d, "scoop");
  const eng::Point p = at(scoop2);
  d.press(p.x, p.y);
  d.move(284, 150);
  auto ball = std::dynamic_pointer_cast<eng::Image>(d.find("load"));
  ASSERT_TRUE(ball);
  EXPECT_EQ(ball->path, supply->path);
  EXPECT_NEAR(ball->xScale, 0.3, 1e-9);
  EXPECT_EQ(d.countEvents("pop_sound"), 1u);
  d.release(284, 150);
}

// Leaving in the middle of anything leaves nothing running.
struct Moment {
  std::string what, flavor;
  int stepsBefore;
  double afterUse;  // ms after the use; < 0: while sliding in
};

class LeavingMidway : public ::testing::TestWithParam<Moment> {};

TEST_P(LeavingMidway, LeavesNothingRunning) {
  Game g;
  auto& d = g.driver;
  d.advance(200);
  const auto baseline = d.engine().census();
  const Moment& m = GetParam();
  enter(g, m.flavor);
  const auto steps = scene_ingredients::ingredientList(m.flavor);
  for (int i = 0; i < m.stepsBefore; ++i) playStep(d, steps[static_cast<size_t>(i)]);
  if (m.afterUse < 0) {
    d.advance(250);
  } else {
    d.advance(600);
    const std::string key = steps[static_cast<size_t>(m.stepsBefore)];
    if (key == "ice" || key == "scoop") {
      d.advance(m.afterUse);
      auto s = onStage(d, key);
      d.press(s->x, s->y);
      d.move(284, 150);  // loaded, finger down
    } else {
      dragTo(d, onStage(d, key), 384, 600, false);
      d.advance(m.afterUse);
    }
  }
  g.game->changeScene("scene_menu");
  d.advance(3000);
  EXPECT_FALSE(d.engine().physics().running());
  EXPECT_EQ(d.engine().physics().bodyCount(), 0u);
  EXPECT_EQ(d.engine().census(), baseline);
  EXPECT_EQ(d.countPrinted("scenes.scene_mix"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ingredients, LeavingMidway,
                         ::testing::Values(Moment{"sliding in", "vanilla", 0, -1},
                                           Moment{"sugar tipping", "vanilla", 0, 500},
                                           Moment{"sugar grains falling", "vanilla", 0, 1200},
                                           Moment{"milk pouring", "vanilla", 1, 1200},
                                           Moment{"bucket coming down", "vanilla", 2, 100},
                                           Moment{"scoop loaded", "vanilla", 2, 500},
                                           Moment{"beans falling", "coffee", 4, 1500},
                                           Moment{"piece dropping", "strawberry", 4, 300}),
                         [](const auto& info) { return testutil::caseName(info.param.what); });

TEST_F(Ingredients, ANewVisitStartsAgainFromTheSugarWithAnEmptyCup) {
  enter(g, "lime");
  playStep(d, "sugar");
  playStep(d, "milk");
  g.game->changeScene("scene_menu");
  d.advance(200);
  d.clearConsole();
  g.game->globals().SELECTED_FLAVOR = "lime";
  g.game->changeScene("scene_ingredients");
  d.advance(600);
  EXPECT_EQ(arrivals(d), std::vector<std::string>{"sugar"});
  auto contents = std::static_pointer_cast<eng::Group>(d.find("cupContents"));
  // Only the rows of this flavor would be in it, lime has none, and the
  // drink that shows in the cup is not there yet.
  ASSERT_EQ(contents->numChildren(), 1u);
  auto drink = contents->child(0);
  EXPECT_EQ(drink->name, cupContents::kName);
  EXPECT_EQ(cupContents::level(drink), 0);
  EXPECT_EQ(std::static_pointer_cast<eng::Group>(drink->findByName("bands"))->numChildren(), 0u);
  EXPECT_NEAR(d.find("sugar")->x, 384, 1e-9);
}

TEST(IngredientsTables, EveryFlavorNamesPicturesThatExist) {
  Game g;
  for (const auto& flavor : flavors::names())
    for (const auto& path : scene_ingredients::pictures(flavor))
      EXPECT_TRUE(g.driver.engine().resources().pathFor(path)) << flavor << ": " << path;
}

// A key is one ingredient: where two flavors share a mix-in, it is the same
// picture at the same size.
TEST(IngredientsTables, AKeySharedByFlavorsIsOneIngredient) {
  auto same = [](const scene_ingredients::IngredientSpec& a, const scene_ingredients::IngredientSpec& b) {
    return a.file == b.file && a.width == b.width && a.height == b.height && a.yMod == b.yMod &&
           a.isGroup == b.isGroup && a.num == b.num && a.ratio == b.ratio && a.xStart == b.xStart && a.use == b.use;
  };
  size_t shared = 0;
  for (const auto& flavor : flavors::all())
    for (const auto& spec : flavor.mixIns) {
      const auto* first = scene_ingredients::ingredientSpec(spec.key);
      ASSERT_TRUE(first) << spec.key;
      EXPECT_TRUE(same(*first, spec)) << flavor.name << ": " << spec.key;
      shared += first != &spec;
    }
  EXPECT_EQ(shared, 1u);  // the chocolate bar of "candybar" and "chocolate"
  for (const auto& base : scene_ingredients::baseIngredients)
    for (const auto& flavor : flavors::all())
      for (const auto& spec : flavor.mixIns) EXPECT_NE(spec.key, base.key) << flavor.name;
}

TEST_F(Ingredients, WithoutAChosenFlavorItSaysSoAndMakesRainbow) {
  d.advance(200);
  g.game->globals().SELECTED_FLAVOR.reset();
  g.game->changeScene("scene_ingredients");
  EXPECT_TRUE(d.printed("no flavor chosen: making rainbow"));
  playStep(d, "sugar");
  playStep(d, "milk");
  playStep(d, "ice");
  waitArrived(d, "scoop");
  d.advance(500);
  auto supply = std::dynamic_pointer_cast<eng::Image>(d.find("supply"));
  ASSERT_TRUE(supply);
  EXPECT_EQ(supply->path, "assets/images/scoops/rainbow/scoop_rainbow.png");
}

// ---- what the cup shows -------------------------------------------------------------

namespace {
struct CupSeen {
  double level = 0;
  size_t floating = 0, settled = 0;
  eng::Color deepest;  // the colour of the latest band
  bool inFront = false;  // in front of everything else that went into the cup
};

CupSeen seen(eng::headless::Driver& d) {
  CupSeen s;
  auto holder = std::static_pointer_cast<eng::Group>(d.find("cupContents"));
  auto contents = d.find(cupContents::kName);
  if (!holder || !contents) return s;
  auto count = [&](const char* layer) {
    return static_cast<const eng::Group&>(*contents->findByName(layer)).numChildren();
  };
  s.level = cupContents::level(contents);
  s.floating = count("floating");
  s.settled = count("settled");
  auto bands = std::static_pointer_cast<eng::Group>(contents->findByName("bands"));
  if (bands->numChildren() > 0) s.deepest = bands->child(0)->tint;
  s.inFront = holder->children().back() == contents;
  return s;
}
}  // namespace

class CupFills : public ::testing::TestWithParam<std::string> {};

// Every ingredient leaves the cup visibly fuller, in its colours: the sugar
// and the milk raise the liquid, the ice cubes float on it, each scoop of ice
// cream raises it in the flavor's colour and floats a ball, each mix-in
// settles at the bottom; and what drops in disappears into the drink. (The
// last step's result shows on the mixing screen, which follows at once.)
TEST_P(CupFills, EachIngredientLeavesItFullerInItsColours) {
  const std::string flavor = GetParam();
  Game g;
  auto& d = g.driver;
  enter(g, flavor);
  const auto keys = scene_ingredients::ingredientList(flavor);
  const auto& record = *flavors::find(flavor);
  CupSeen before = seen(d);
  EXPECT_EQ(before.level, 0);
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const std::string& key = keys[i];
    playStep(d, key);
    d.advance(800);  // what went in has come to rest
    const CupSeen now = seen(d);
    EXPECT_TRUE(now.inFront) << key;
    if (key == "sugar") {
      EXPECT_EQ(now.level, cupContents::kSugarLevels);
      EXPECT_EQ(now.deepest, cupContents::kSugar);
    } else if (key == "milk") {
      EXPECT_EQ(now.level, before.level + cupContents::kMilkLevels);
      EXPECT_EQ(now.deepest, cupContents::kMilk);
    } else if (key == "ice") {
      EXPECT_EQ(now.level, before.level);
      EXPECT_EQ(now.floating, before.floating + 3);
    } else if (key == "scoop") {
      EXPECT_EQ(now.level, before.level + 3 * cupContents::kScoopLevels);
      EXPECT_EQ(now.floating, before.floating + 3);
      EXPECT_EQ(now.deepest, record.iceCreamColor);
    } else {
      EXPECT_GT(now.settled, before.settled) << key;  // a mix-in
      EXPECT_EQ(now.level, before.level) << key;
    }
    before = now;
  }
}

INSTANTIATE_TEST_SUITE_P(Flavors, CupFills, ::testing::Values("strawberry", "candybar", "rainbow", "vanilla"),
                         [](const auto& info) { return info.param; });

// ---- the hint hand --------------------------------------------------------------------

struct HandPlace {
  const char* what;
  eng::Point at;
  bool movesIn;
};
void PrintTo(const HandPlace& c, std::ostream* os) { *os << c.what; }

class HintHandPlace : public ::testing::TestWithParam<HandPlace> {};

// The hand stands where it is asked to, or, where that would put part of it
// beyond an edge of the screen, moved in just enough to be wholly on it.
TEST_P(HintHandPlace, StandsWhollyOnTheScreen) {
  const HandPlace c = GetParam();
  eng::headless::Driver d({WS_RESOURCE_DIR, "", 1});
  auto view = eng::newGroup(d.engine().sceneLayer());
  hintHand::HintHand hand(d.engine());
  hand.show(view, c.at);
  ASSERT_TRUE(hand.object());
  const eng::Bounds b = hand.object()->contentBounds();
  EXPECT_GE(b.xMin, -1e-9);
  EXPECT_GE(b.yMin, -1e-9);
  EXPECT_LE(b.xMax, 768 + 1e-9);
  EXPECT_LE(b.yMax, 1136 + 1e-9);
  if (c.movesIn) {
    EXPECT_TRUE(std::abs(b.xMin) < 1e-6 || std::abs(b.yMin) < 1e-6 || std::abs(b.xMax - 768) < 1e-6 ||
                std::abs(b.yMax - 1136) < 1e-6);  // just enough: at the edge
  } else {
    EXPECT_DOUBLE_EQ(hand.object()->x, c.at.x);
    EXPECT_DOUBLE_EQ(hand.object()->y, c.at.y);
  }
  hand.hide();
}

INSTANTIATE_TEST_SUITE_P(Hint, HintHandPlace,
                         ::testing::Values(HandPlace{"left of a six piece row", {-10, 150}, true},
                                           HandPlace{"beyond the right edge", {760, 500}, true},
                                           HandPlace{"above the top", {400, 10}, true},
                                           HandPlace{"below the bottom", {400, 1130}, true},
                                           HandPlace{"beside the sugar", {184, 227.2}, false},
                                           HandPlace{"at the mixing cup's way out", {320, 960}, false}),
                         [](const auto& info) { return testutil::caseName(info.param.what); });
