// Every button shows the finger's press, whatever the press leads to, and
// a press is a tap however long it is held as long as it stays in place.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "utility/touchResponses.h"

using eng::headless::Driver;
using testutil::centre;
using testutil::Game;

namespace {

constexpr double kFrameMs = 1000.0 / 30;

eng::ObjectPtr pressedObject(Driver& d, const std::string& name) {
  auto view = d.engine().scenes().currentView();
  return view ? view->findByName(name) : nullptr;
}

void toScene(Game& g, const std::string& scene, const std::string& flavor = "vanilla") {
  g.driver.advance(200);  // past the previous switch's guard
  g.game->globals().SELECTED_FLAVOR = flavor;
  g.game->changeScene(scene);
  g.driver.advance(1500);  // what slides in is in place
}

// What a press on the object squashes: the object, or what a group holds.
std::vector<eng::ObjectPtr> parts(const eng::ObjectPtr& o) {
  if (!o->isGroup()) return {o};
  return static_cast<const eng::Group&>(*o).children();
}

struct Scale {
  double x, y;
};
std::vector<Scale> scales(const eng::ObjectPtr& o) {
  std::vector<Scale> out;
  for (const auto& p : parts(o)) out.push_back({p->xScale, p->yScale});
  return out;
}
void expectScaled(const eng::ObjectPtr& o, const std::vector<Scale>& rest, double by, const std::string& when) {
  const auto now = scales(o);
  ASSERT_EQ(now.size(), rest.size());
  for (size_t i = 0; i < now.size(); ++i) {
    EXPECT_NEAR(now[i].x, rest[i].x * by, 1e-9) << when << ", part " << i;
    EXPECT_NEAR(now[i].y, rest[i].y * by, 1e-9) << when << ", part " << i;
  }
}

struct Button {
  const char* what;
  // Brings the screen up and returns the button.
  std::function<eng::ObjectPtr(Game&)> reach;
};
void PrintTo(const Button& b, std::ostream* os) { *os << b.what; }

eng::ObjectPtr onMenu(Game& g, const char* name) {
  g.driver.advance(200);
  return pressedObject(g.driver, name);
}

eng::ObjectPtr onDecorate(Game& g, const char* name) {
  toScene(g, "scene_decorate");
  auto o = pressedObject(g.driver, name);
  if (o && !o->isEffectivelyVisible()) {  // a drink control: in drinking mode
    const eng::Point f = centre(pressedObject(g.driver, "forward"));
    g.driver.tap(f.x, f.y);
    g.driver.advance(200);
  }
  return o;
}

eng::ObjectPtr inDrawer(Game& g, const char* category, size_t i) {
  toScene(g, "scene_decorate");
  const eng::Point b = centre(pressedObject(g.driver, category));
  g.driver.tap(b.x, b.y);
  g.driver.advance(400);
  auto drawer = g.driver.engine().topLayer()->findByName(std::string(category) + "Drawer");
  auto grid = std::static_pointer_cast<eng::Group>(drawer->findByName("movingGroup"));
  return grid->child(i);
}

const Button kButtons[] = {
    {"the menu's play button", [](Game& g) { return onMenu(g, "play"); }},
    {"the menu's sound switch", [](Game& g) { return onMenu(g, "sound_toggle"); }},
    {"a card of the picker",
     [](Game& g) {
       toScene(g, "scene_flavors");
       return pressedObject(g.driver, "strawberry");
     }},
    {"the picker's home button",
     [](Game& g) {
       toScene(g, "scene_flavors");
       return pressedObject(g.driver, "home");
     }},
    {"the mixing machine's power button",
     [](Game& g) {
       toScene(g, "scene_mix");
       return pressedObject(g.driver, "button_power");
     }},
    {"a category button", [](Game& g) { return onDecorate(g, "waffles"); }},
    {"the forward arrow", [](Game& g) { return onDecorate(g, "forward"); }},
    {"undo", [](Game& g) { return onDecorate(g, "undo"); }},
    {"the drink button", [](Game& g) { return onDecorate(g, "drink"); }},
    {"refill", [](Game& g) { return onDecorate(g, "refill"); }},
    {"a straw in its drawer", [](Game& g) { return inDrawer(g, "straws", 5); }},
    {"a sticker in its drawer", [](Game& g) { return inDrawer(g, "stickers", 0); }},
};

}  // namespace

class PressFeedback : public ::testing::TestWithParam<Button> {};

// Squashed from the frame after the press for as long as it is held, back at
// its size at once on release, a little past it, and at rest again after
// the spring back, with nothing left running.
TEST_P(PressFeedback, SquashesWhileHeldAndSpringsBack) {
  Game g;
  Driver& d = g.driver;
  auto button = GetParam().reach(g);
  ASSERT_TRUE(button);
  ASSERT_TRUE(touchResponses::squashesOnPress(button));
  const auto rest = scales(button);
  const eng::Point p = centre(button);
  d.press(p.x, p.y);
  expectScaled(button, rest, 1, "at the press");  // the press itself finds it whole
  d.frames(1);
  expectScaled(button, rest, touchResponses::kPressScale, "held");
  d.advance(1000);
  expectScaled(button, rest, touchResponses::kPressScale, "held a second");
  d.release(p.x, p.y);
  if (button->removed()) return;  // the press led to another screen
  expectScaled(button, rest, 1, "at the release");
  d.advance(touchResponses::kSpringBackMs / 2);
  for (size_t i = 0; i < rest.size(); ++i) EXPECT_GT(scales(button)[i].x, rest[i].x) << "springing, part " << i;
  d.advance(touchResponses::kSpringBackMs + kFrameMs);
  expectScaled(button, rest, 1, "after the spring back");
  EXPECT_EQ(d.engine().tweens().countTag(touchResponses::kPressTag), 0u);
}

INSTANTIATE_TEST_SUITE_P(Game, PressFeedback, ::testing::ValuesIn(kButtons),
                         [](const auto& info) { return testutil::caseName(info.param.what); });

class PressFeedbackTest : public ::testing::Test {
 protected:
  Game g;
  Driver& d = g.driver;
};

// A finger that slides away springs the button back at once, and lifting it
// then taps nothing.
TEST_F(PressFeedbackTest, APressThatSlidesAwaySpringsBackWithoutATap) {
  auto play = onMenu(g, "play");
  const auto rest = scales(play);
  const eng::Point p = centre(play);
  d.press(p.x, p.y);
  d.frames(2);
  expectScaled(play, rest, touchResponses::kPressScale, "held");
  d.move(p.x + eng::TouchManager::kTapSlop + 6, p.y);
  expectScaled(play, rest, 1, "slid away");
  d.frames(2);
  d.move(p.x, p.y);  // back over the button: the press is spent
  d.frames(2);
  EXPECT_GE(scales(play)[0].x, rest[0].x);
  d.clearEvents();
  d.release(p.x, p.y);
  EXPECT_EQ(d.countEvents("play_hit"), 0u);
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_menu");
}

// What a child sees: the play button drawn pressed is drawn smaller, about
// its own middle, than the one drawn released, which is drawn as at rest.
TEST_F(PressFeedbackTest, ThePressedAndTheReleasedPictureDiffer) {
  auto play = onMenu(g, "play");
  const eng::Point p = centre(play);
  auto drawn = [&] {
    const eng::DrawEntry* e = d.engine().drawList().find("play");
    return e ? e->bounds : eng::Bounds{};
  };
  d.frames(1);
  const eng::Bounds rest = drawn();
  d.press(p.x, p.y);
  d.frames(2);
  const eng::Bounds pressed = drawn();
  d.move(p.x + 60, p.y);  // slid away: it springs back, taps nothing
  d.frames(6);
  const eng::Bounds released = drawn();
  d.release(p.x + 60, p.y);
  ASSERT_TRUE(rest.valid && pressed.valid && released.valid);
  EXPECT_NEAR(pressed.width(), rest.width() * touchResponses::kPressScale, 1e-6);
  EXPECT_NEAR((pressed.xMin + pressed.xMax) / 2, (rest.xMin + rest.xMax) / 2, 1e-6);
  EXPECT_NEAR(released.width(), rest.width(), 1e-6);
  EXPECT_NEAR(released.yMin, rest.yMin, 1e-6);
}

// A button at the very edge of which a finger rests for a while is still
// tapped: the squash never makes it miss the tap.
TEST_F(PressFeedbackTest, AHeldPressOnTheEdgeOfAButtonStillTapsIt) {
  auto play = onMenu(g, "play");
  const eng::Bounds b = play->contentBounds();
  const double x = b.xMin + 3, y = (b.yMin + b.yMax) / 2;
  ASSERT_TRUE(play->coversPoint({x, y}));
  d.press(x, y);
  d.advance(600);
  d.release(x, y);
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_flavors");
}

// A child holds the play button down for a second and a half: the picker
// opens all the same.
TEST_F(PressFeedbackTest, ASlowPressOnPlayOpensThePicker) {
  auto play = onMenu(g, "play");
  const eng::Point p = centre(play);
  d.press(p.x, p.y);
  d.advance(1500);
  d.move(p.x + 5, p.y + 3);  // a small wobble
  d.advance(100);
  d.release(p.x + 5, p.y + 3);
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_flavors");
}

// Only what the press reaches squashes: a decoration dragged over a category
// button takes the press, and the button stays as it is.
TEST_F(PressFeedbackTest, AButtonUnderADecorationDoesNotSquash) {
  auto straws = onDecorate(g, "straws");
  const eng::Point s = centre(straws);
  auto toppings = pressedObject(d, "toppings");
  const eng::Point t = centre(toppings);
  d.tap(t.x, t.y);
  d.advance(400);
  auto drawer = d.engine().topLayer()->findByName("toppingsDrawer");
  auto grid = std::static_pointer_cast<eng::Group>(drawer->findByName("movingGroup"));
  const eng::Point item = centre(grid->child(0));
  d.tap(item.x, item.y);
  d.advance(100);
  auto deco = d.engine().scenes().currentView()->children().back();
  ASSERT_EQ(deco->name, "topping1");
  d.drag(deco->x, deco->y, s.x, s.y);
  d.advance(200);
  const auto rest = scales(straws);
  d.press(s.x, s.y);
  d.frames(2);
  expectScaled(straws, rest, 1, "under the decoration");
  d.release(s.x, s.y);
}
