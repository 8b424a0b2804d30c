/*
 * Checks which object receives a touch or a tap, in what order, and when a press still counts as a
 * tap. Each test builds a few rectangles, plays finger actions through the headless driver and
 * compares what the listeners recorded. A touch is offered from the topmost hit object downwards
 * and from a child to its group, until a listener returns true. Focus overrides that search, and
 * hidden objects take no part in it.
 */
#include <gtest/gtest.h>

#include "engine/headless/headless.h"

using namespace eng;
using eng::headless::Driver;

namespace {
// Records which objects saw which phases.
struct Log {
  std::vector<std::string> lines;
  // The returned handler answers with consume, which decides whether the event goes on to what
  // lies beneath. It holds a pointer to this log, so the log must stay in place while touches are
  // being delivered.
  TouchHandler on(const std::string& who, bool consume) {
    return [this, who, consume](const TouchEvent& e) {
      lines.push_back(who + ":" + phaseName(e.phase));
      return consume;
    };
  }
  TapHandler tapOn(const std::string& who, bool consume) {
    return [this, who, consume](const TapEvent&) {
      lines.push_back(who + ":tap");
      return consume;
    };
  }
};
}  // namespace

class TouchTest : public ::testing::Test {
 protected:
  // Comes before root, which is made from the driver's scene layer: members are initialised in the
  // order they are declared.
  Driver d;
  GroupPtr root = newGroup(d.engine().sceneLayer());
  Log log;
};

struct HitCase {
  const char* what;
  double gx, gy, grot, gsx, gsy;  // the holding group
  double px, py;                  // the touch
  bool hit;
};
// GoogleTest finds this overload by argument type and prints the case by its description instead
// of its raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.what; }


class HitThroughGroups : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitThroughGroups, FindsTheObjectWhereItIsDrawn) {
  const HitCase c = GetParam();
  Driver d;
  auto outer = newGroup(d.engine().sceneLayer());
  outer->x = c.gx;
  outer->y = c.gy;
  outer->rotation = c.grot;
  outer->xScale = c.gsx;
  outer->yScale = c.gsy;
  auto inner = newGroup(outer);
  inner->x = 10;  // a nested offset
  auto r = newRect(inner, 40, 0, 100, 20);  // local box x 0..100 around x 10+40
  // With the anchor at the top left and the position set back to 0, the box starts exactly at the
  // inner group's origin.
  r->anchorX = 0;
  r->anchorY = 0;
  r->x = 0;
  r->y = 0;
  bool got = false;
  // The assignment is also the return value, so the listener notes the hit and consumes the touch
  // in one go.
  r->addTouchListener([&](const TouchEvent&) { return got = true; });
  d.press(c.px, c.py);
  EXPECT_EQ(got, c.hit) << c.what;
}

// The touch is taken back into the group's own coordinates and compared with the box there. For
// the rotated hit, (90, 150) lies at (-10, 50) from the group, and turning back by 90 degrees
// gives (50, 10), which is inside. For the scaled ones, (300 - 100) / 2 = 100 is inside and (325 -
// 100) / 2 = 112.5 is past the end at 110. Mirrored, (330 - 400) / -1 = 70 is inside.
INSTANTIATE_TEST_SUITE_P(
    Engine, HitThroughGroups,
    ::testing::Values(
        // rect covers group-local x 10..110, y 0..20
        HitCase{"plain inside", 100, 100, 0, 1, 1, 150, 110, true},
        HitCase{"plain left of it", 100, 100, 0, 1, 1, 105, 110, false},
        HitCase{"rotated 90 clockwise: x becomes y", 100, 100, 90, 1, 1, 90, 150, true},
        HitCase{"rotated 90: the unrotated spot misses", 100, 100, 90, 1, 1, 150, 110, false},
        HitCase{"scaled by 2", 100, 100, 0, 2, 2, 300, 139, true},
        HitCase{"scaled by 2: beyond the scaled end", 100, 100, 0, 2, 2, 325, 110, false},
        HitCase{"mirrored across", 400, 100, 0, -1, 1, 330, 110, true},
        HitCase{"mirrored: the unmirrored side misses", 400, 100, 0, -1, 1, 450, 110, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(TouchTest, ConsumedTouchNeverReachesTheObjectBeneath) {
  auto below = newRect(root, 100, 100, 50, 50);
  // Created later at the same place in the same group, so it is drawn over the first and is asked
  // first.
  auto above = newRect(root, 100, 100, 50, 50);
  below->addTouchListener(log.on("below", true));
  above->addTouchListener(log.on("above", true));
  d.press(100, 100);
  d.release(100, 100);
  // The release, too, went only to the upper object.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"above:began", "above:ended"}));
}

TEST_F(TouchTest, PassedTouchGoesToTheObjectBeneath) {
  auto below = newRect(root, 100, 100, 50, 50);
  auto above = newRect(root, 100, 100, 50, 50);
  below->addTouchListener(log.on("below", true));
  above->addTouchListener(log.on("above", false));
  d.press(100, 100);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"above:began", "below:began"}));
}

struct VisCase {
  const char* what;
  bool visible;
  double alpha;
  bool hit;
};
void PrintTo(const VisCase& c, std::ostream* os) { *os << c.what; }

class HiddenObjects : public ::testing::TestWithParam<VisCase> {};

// An object that is not drawn must not catch touches meant for what the player sees. The limit is
// alpha 0 itself: at 0.01 the object still takes them.
TEST_P(HiddenObjects, TakeTouchesOnlyWhenDrawn) {
  const VisCase c = GetParam();
  Driver d;
  auto g = newGroup(d.engine().sceneLayer());
  auto r = newRect(g, 10, 10, 20, 20);
  r->isVisible = c.visible;
  r->alpha = c.alpha;
  bool got = false;
  r->addTouchListener([&](const TouchEvent&) { return got = true; });
  d.press(10, 10);
  EXPECT_EQ(got, c.hit) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Engine, HiddenObjects,
                         ::testing::Values(VisCase{"shown", true, 1, true}, VisCase{"hidden", false, 1, false},
                                           VisCase{"alpha 0", true, 0, false},
                                           VisCase{"alpha 0.01", true, 0.01, true}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(TouchTest, HiddenGroupHidesItsChildrenFromTouches) {
  auto g = newGroup(root);
  auto r = newRect(g, 10, 10, 20, 20);
  r->addTouchListener(log.on("r", true));
  // The rectangle's own alpha and visibility are untouched; the group's alpha alone takes it out
  // of reach.
  g->alpha = 0;
  d.press(10, 10);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(TouchTest, GroupListenerHearsAfterItsChildren) {
  auto g = newGroup(root);
  auto r = newRect(g, 10, 10, 20, 20);
  // Added before the child's listener, yet heard after it: the order comes from the tree, not from
  // when listeners were added.
  g->addTouchListener(log.on("group", true));
  r->addTouchListener(log.on("child", false));
  d.press(10, 10);
  d.press(500, 500);  // a second press while one is down is ignored
  EXPECT_EQ(log.lines, (std::vector<std::string>{"child:began", "group:began"}));
}

TEST_F(TouchTest, FocusKeepsTheTouchAfterTheFingerLeaves) {
  // Centred on (384, 568), this covers x 0 to 768 and y 0 to 1136 and lies beneath r, so it would
  // catch the touch wherever r lost it.
  auto catcher = newRect(root, 384, 568, 768, 1136);
  catcher->addTouchListener(log.on("catcher", true));
  auto r = newRect(root, 100, 100, 50, 50);
  r->addTouchListener([&](const TouchEvent& e) {
    log.lines.push_back(std::string("r:") + phaseName(e.phase));
    // From here on the touch belongs to r wherever the finger goes. Giving the focus up at the end
    // matters just as much: the next press at (600, 900) is decided by position again and reaches
    // the catcher.
    if (e.phase == Phase::Began) d.engine().touch().setFocus(e.target);
    if (e.phase == Phase::Ended) d.engine().touch().setFocus(nullptr);
    return true;
  });
  d.press(100, 100);
  d.move(600, 900);
  d.release(600, 900);
  d.press(600, 900);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"r:began", "r:moved", "r:ended", "catcher:began"}));
}

TEST_F(TouchTest, FocusedObjectRemovedMidTouchEndsQuietly) {
  auto r = newRect(root, 100, 100, 50, 50);
  int n = 0;
  r->addTouchListener([&](const TouchEvent& e) {
    ++n;
    d.engine().touch().setFocus(e.target);
    return true;
  });
  d.press(100, 100);
  r->removeSelf();
  // Drops the test's own reference as well, so the touch manager has to cope with a focused object
  // that is out of the tree and that the test no longer holds.
  r.reset();
  d.move(110, 110);
  d.release(110, 110);
  // Only the press was heard; the move and the release after the removal reached nobody.
  EXPECT_EQ(n, 1);
}

TEST_F(TouchTest, TapVersusDrag) {
  auto r = newRect(root, 100, 100, 200, 200);
  r->addTapListener(log.tapOn("r", true));
  d.tap(100, 100);
  EXPECT_EQ(log.lines.size(), 1u);
  // The finger starts and ends on the same object, so it is the distance that rules the tap out.
  d.drag(50, 100, 150, 100);  // travels 100 units: a drag, no tap
  EXPECT_EQ(log.lines.size(), 1u);
  d.press(100, 100);
  d.move(110, 105);  // a small wobble still counts as a tap
  d.release(110, 105);
  EXPECT_EQ(log.lines.size(), 2u);
  // The farthest point counts, not the last one: the release happens exactly where the press was,
  // and still no tap follows.
  d.press(100, 100);
  d.move(150, 100);  // away and back again: a drag, not a tap
  d.move(100, 100);
  d.release(100, 100);
  EXPECT_EQ(log.lines.size(), 2u);
}

// A small child holds a button down: a press that stays where it began is a
// tap however long it lasts, and whether the touch is still a tap in the
// making can be asked while it lasts.
TEST_F(TouchTest, ASlowPressThatStaysIsATap) {
  auto r = newRect(root, 100, 100, 200, 200);
  r->addTapListener(log.tapOn("r", true));
  TouchManager& touch = d.engine().touch();
  // With no finger down there is no tap in the making.
  EXPECT_FALSE(touch.tapPossible());
  d.press(100, 100);
  EXPECT_TRUE(touch.tapPossible());
  d.advance(1500);
  d.move(100 + TouchManager::kTapSlop, 100);  // at the slop's edge: still a tap
  EXPECT_TRUE(touch.tapPossible());
  // More than eleven seconds pass between press and release in all, and the tap still comes: time
  // plays no part in the decision.
  d.advance(10000);
  d.release(100 + TouchManager::kTapSlop, 100);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"r:tap"}));
  EXPECT_FALSE(touch.tapPossible());

  d.press(100, 100);
  d.advance(1500);
  d.move(100 + TouchManager::kTapSlop + 1, 100);  // one unit too far
  // The answer changes during the move, before the release, and coming back to the start does not
  // restore it.
  EXPECT_FALSE(touch.tapPossible());
  d.move(100, 100);
  d.release(100, 100);
  // Still the one line from the first press.
  EXPECT_EQ(log.lines.size(), 1u);
}

// Taps follow the same rule as touches: a listener that returns false lets the tap go on to the
// object beneath.
TEST_F(TouchTest, TapPassesWhenNotConsumed) {
  auto below = newRect(root, 100, 100, 50, 50);
  auto above = newRect(root, 100, 100, 50, 50);
  below->addTapListener(log.tapOn("below", true));
  above->addTapListener(log.tapOn("above", false));
  d.tap(100, 100);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"above:tap", "below:tap"}));
}

TEST_F(TouchTest, TopLayerIsAboveEveryScene) {
  auto sceneObj = newRect(root, 100, 100, 50, 50);
  // In the same place as the scene's object but in the top layer, which is asked before the scene
  // layer.
  auto top = newRect(d.engine().topLayer(), 100, 100, 50, 50);
  sceneObj->addTouchListener(log.on("scene", true));
  top->addTouchListener(log.on("top", true));
  d.press(100, 100);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"top:began"}));
}

TEST_F(TouchTest, GlobalListenersSeeEveryPhaseWithoutConsuming) {
  std::vector<std::string> seen;
  // This listener returns nothing, so it has no way to consume: r below still receives all four
  // events of the drag.
  d.engine().touch().addGlobalListener([&](const TouchEvent& e) { seen.push_back(phaseName(e.phase)); });
  auto r = newRect(root, 100, 100, 50, 50);
  r->addTouchListener(log.on("r", true));
  d.drag(100, 100, 120, 100, 2);
  EXPECT_EQ(seen, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
  EXPECT_EQ(log.lines.size(), 4u);
}

TEST_F(TouchTest, CancelledTouchIsDeliveredAndMakesNoTap) {
  auto r = newRect(root, 100, 100, 50, 50);
  r->addTouchListener(log.on("r", true));
  r->addTapListener(log.tapOn("r", true));
  d.press(100, 100);
  // Cancelled on the spot where it was pressed, so distance is not what prevents the tap.
  d.cancel(100, 100);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"r:began", "r:cancelled"}));
}

TEST_F(TouchTest, ToFrontAndToBackChangeWhoIsHitFirst) {
  auto a = newRect(root, 100, 100, 50, 50);
  auto b = newRect(root, 100, 100, 50, 50);
  a->addTapListener(log.tapOn("a", true));
  b->addTapListener(log.tapOn("b", true));
  // Without this b would be asked first, having been created last. Each listener consumes, so each
  // tap logs just the frontmost object; sending a to the back then hands the second tap to b.
  a->toFront();
  d.tap(100, 100);
  a->toBack();
  d.tap(100, 100);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"a:tap", "b:tap"}));
}
