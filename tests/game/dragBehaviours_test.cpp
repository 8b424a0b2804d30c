// The three kinds that follow the finger: draggable, spawner and its clone,
// directional button.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "utility/events.h"
#include "utility/globals.h"
#include "engine/headless/headless.h"
#include "game_fixture.h"
#include "utility/dragBehaviours.h"
#include "utility/factory.h"

using namespace eng;
using eng::headless::Driver;
using nlohmann::json;

namespace {

using testutil::inFolder;

// Where the target of each drag event stood when the event was sent.
struct Seen {
  // The target is held by shared pointer, so a clone can still be compared after it has left the
  // screen.
  std::string name;
  ObjectPtr target;
  // Copied when the event is sent, because the object may move straight afterwards: a draggable
  // lying at 200 records 200 here, although it is at 210 by the time the test looks.
  double x, y;
  std::string horiz, vert;
};

}  // namespace

// Checks each touch from two sides: `seen` holds the drag events sent on the engine's bus,
// `floorSaw` the phases that got through to the floor. A test builds its objects from JSON
// records, moves the finger with the headless driver, then compares both lists with the object's
// position.
class DragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The remembered finger lives in the game rather than in an object, so it is cleared here to
    // start each test without one.
    g.game->drag().finger.reset();
    for (const char* name : {"began_drag", "check_collision", "stop_drag", "began_directional", "moved_directional",
                             "ended_directional"}) {
      Handler h([this](const Event& e) {
        auto t = e.target();
        const auto* dir = e.name == "moved_directional" ? e.data<game::events::Directional>() : nullptr;
        // An event without a target is still recorded, at 0, 0, so it shows up in a comparison
        // instead of crashing the handler.
        seen.push_back({e.name, t, t ? t->x : 0, t ? t->y : 0, dir ? dir->horiz : "", dir ? dir->vert : ""});
      });
      d.engine().bus().addEventListener(name, h);
    }
    // Covers the whole screen and enters the scene before anything a test makes. It therefore lies
    // beneath those objects and gets a touch only where none of them is under the finger or where
    // they pass it on.
    floor = newRect(scene, game::W / 2, game::H / 2, game::W, game::H);
    floor->addTouchListener([this](const TouchEvent& e) {
      floorSaw.push_back(phaseName(e.phase));
      return true;
    });
  }

  // A null result fails the test through EXPECT_TRUE but does not stop it, hence the check before
  // the insert; the caller then gets the null pointer. Objects made later lie above earlier ones.
  ObjectPtr make(const json& record) {
    auto obj = factory::createObject(g.game->kit(), record);
    EXPECT_TRUE(obj);
    if (obj) scene->insert(obj);
    return obj;
  }
  // A draggable of the 30 x 30 square at (x, y) in logical units.
  ObjectPtr draggable(double x, double y, const std::string& name = "cherry") {
    // The record takes positions as fractions of the screen, so logical units are divided first: x
    // 200 on a screen 768 wide is passed as about 0.2604 and comes back as 200.
    return make({{"type", "draggable"},
                 {"name", name},
                 {"filename", "assetData/images/square.png"},
                 {"xPos", x / game::W},
                 {"yPos", y / game::H}});
  }
  // The spawner's picture is centred at 384, 568. The clone's offset is a fraction of the screen
  // (0.1 of 768 is 76.8, -0.05 of 1136 is -56.8), while its hitbox is given in logical units.
  ObjectPtr spawner() {
    return make(json::parse(R"({"type": "draggable_spawner", "name": "iceSupply",
        "filename": "assetData/images/wide.png", "xPos": 0.5, "yPos": 0.5,
        "clone": {"name": "iceScoop", "filename": "assetData/images/tall.png", "xPos": 0.1, "yPos": -0.05},
        "hitbox": {"width": 30, "height": 20, "xPos": 5, "yPos": -10}})"));
  }
  std::string names() const {
    std::string out;
    for (auto& s : seen) out += (out.empty() ? "" : " ") + s.name;
    return out;
  }

  // The order of these members matters: `d` refers into `g`, and `scene` is built through `d`, so
  // `g` must be declared first. It is then also destroyed last, after the pointers to its objects.
  testutil::BareGame g{inFolder(WS_FIXTURE_DIR)};
  Driver& d = g.driver;
  GroupPtr scene = newGroup(d.engine().sceneLayer());
  ShapePtr floor;
  std::vector<std::string> floorSaw;
  std::vector<Seen> seen;
};

// ---- draggable ----------------------------------------------------------------

TEST_F(DragTest, DraggableReportsItsOldPlaceThenJumpsUnderTheFingerAndFollowsIt) {
  // The square spans 185 to 215 across and 285 to 315 down, so the press at 210, 305 hits it 10
  // right of and 5 below its centre. That gap is what makes the jump measurable.
  auto cherry = draggable(200, 300);
  d.press(210, 305);  // off its centre, inside the square
  ASSERT_EQ(names(), "began_drag");
  EXPECT_EQ(seen[0].target, cherry);
  EXPECT_DOUBLE_EQ(seen[0].x, 200);  // where it lay
  EXPECT_DOUBLE_EQ(seen[0].y, 300);
  EXPECT_DOUBLE_EQ(cherry->x, 210);  // then its centre under the finger
  EXPECT_DOUBLE_EQ(cherry->y, 305);
  EXPECT_TRUE(factory::fields(cherry).isFocus);
  EXPECT_EQ(d.engine().touch().focus(), cherry);

  // The finger travels 40 right and 10 up from its press at 210, 305, which takes the centre to
  // 250, 295.
  d.move(250, 295);  // no second jump: by the finger's travel
  EXPECT_DOUBLE_EQ(cherry->x, 250);
  EXPECT_DOUBLE_EQ(cherry->y, 295);
  d.move(600, 900);  // far away; the touch stays with it
  d.release(600, 900);
  EXPECT_EQ(names(), "began_drag check_collision check_collision stop_drag");
  EXPECT_DOUBLE_EQ(seen.back().x, 600);
  EXPECT_DOUBLE_EQ(cherry->x, 600);  // it stays where it was let go
  EXPECT_DOUBLE_EQ(cherry->y, 900);
  EXPECT_FALSE(factory::fields(cherry).isFocus);
  EXPECT_EQ(d.engine().touch().focus(), nullptr);
  EXPECT_TRUE(floorSaw.empty());
  EXPECT_EQ(d.console(),
            (std::vector<std::string>{"began", "FERSED", "moved", "FERSED", "moved", "FERSED", "ended", "FERSED"}));
  // A draggable leaves the finger remembered after the release; a directional button clears it.
  const auto finger = g.game->drag().finger;
  ASSERT_TRUE(finger);
  EXPECT_DOUBLE_EQ(finger->x, 600);

  d.frames(30);
  EXPECT_DOUBLE_EQ(cherry->x, 600);  // still there a second later
  seen.clear();
  d.press(590, 895);  // the next touch puts its centre under the finger again
  EXPECT_DOUBLE_EQ(seen[0].x, 600);
  EXPECT_DOUBLE_EQ(cherry->x, 590);
  EXPECT_DOUBLE_EQ(cherry->y, 895);
}

TEST_F(DragTest, DraggableComesToTheFrontOfItsGroup) {
  auto below = draggable(200, 300, "below");
  auto above = draggable(200, 300, "above");
  d.press(200, 300);
  EXPECT_EQ(seen.at(0).target, above);  // the top one takes the touch
  d.release(200, 300);
  d.press(600, 900);  // nothing there: the floor
  d.release(600, 900);
  above->x = 700;  // out of the way
  d.press(200, 300);
  EXPECT_EQ(seen.back().target, below);
  // The last child is the front one. `below` was inserted before `above`, so finding it last shows
  // that the press moved it within the group.
  EXPECT_EQ(scene->children().back(), below);
}

TEST_F(DragTest, DisabledDraggableNeitherMovesNorSendsAndPassesItsTouch) {
  auto cherry = draggable(200, 300);
  // The flag counts when a touch arrives, not when the object is built: set after creation it
  // blocks the press, and cleared further down it lets the next one through.
  factory::fields(cherry).disabled = true;
  d.drag(205, 300, 400, 500, 3);
  EXPECT_TRUE(seen.empty());
  EXPECT_DOUBLE_EQ(cherry->x, 200);
  EXPECT_DOUBLE_EQ(cherry->y, 300);
  EXPECT_FALSE(factory::fields(cherry).isFocus);
  EXPECT_EQ(floorSaw, (std::vector<std::string>{"began", "moved", "moved", "moved", "ended"}));
  EXPECT_EQ(d.console().front(), "began");  // its two lines still come first
  EXPECT_EQ(d.console().at(1), "FERSED");

  factory::fields(cherry).disabled = false;  // switched back on by the scene
  d.press(205, 300);
  EXPECT_EQ(names(), "began_drag");
}

TEST_F(DragTest, MovesAndEndsWithoutTheTouchAreConsumedAndIgnored) {
  auto cherry = draggable(200, 300);
  d.press(600, 300);  // begins on the floor
  d.move(200, 300);   // slides onto the draggable
  d.release(200, 300);
  // The move and the release land on the draggable, which claims them although it does not hold
  // the touch. The floor therefore never hears how its own touch ended.
  EXPECT_EQ(floorSaw, std::vector<std::string>{"began"});
  EXPECT_TRUE(seen.empty());
  EXPECT_DOUBLE_EQ(cherry->x, 200);
}

TEST_F(DragTest, CancelledTouchEndsTheDragAsAReleaseWould) {
  auto cherry = draggable(200, 300);
  d.press(200, 300);
  d.move(260, 330);
  d.cancel(260, 330);
  EXPECT_EQ(names(), "began_drag check_collision stop_drag");
  EXPECT_FALSE(factory::fields(cherry).isFocus);
  EXPECT_DOUBLE_EQ(cherry->x, 260);
  EXPECT_EQ(d.console().at(4), "cancelled");
  EXPECT_EQ(d.console().at(5), "FERSED");
}

TEST_F(DragTest, DraggableDiscardedMidDragIsLeftAlone) {
  auto cherry = draggable(200, 300);
  d.press(200, 300);
  scene->removeSelf();  // the scene's screen goes away under the finger
  d.move(260, 330);
  d.release(260, 330);
  EXPECT_EQ(names(), "began_drag");
  EXPECT_DOUBLE_EQ(cherry->x, 200);
}

// ---- spawner and clone ---------------------------------------------------------

TEST_F(DragTest, EachTouchOnASpawnerMakesOneCloneThatGoesAtTheEnd) {
  auto supply = spawner();
  const auto& top = d.engine().topLayer();
  std::vector<ObjectPtr> clones;
  for (int touch = 0; touch < 2; ++touch) {
    seen.clear();
    d.press(380, 570);
    ASSERT_EQ(top->numChildren(), 1u);
    auto clone = std::static_pointer_cast<Group>(top->child(0));
    // Both clones are kept so that the first stays alive during the second touch. If it were
    // freed, the second could get the same address and the comparison after the loop would prove
    // nothing.
    clones.push_back(clone);
    EXPECT_EQ(clone->name, "iceScoop");
    EXPECT_EQ(clone->type, "displayGroup");
    EXPECT_DOUBLE_EQ(clone->x, 380);  // its origin under the finger
    EXPECT_DOUBLE_EQ(clone->y, 570);
    EXPECT_TRUE(factory::fields(clone).isFocus);
    EXPECT_EQ(d.engine().touch().focus(), clone);
    ASSERT_EQ(names(), "began_drag");
    EXPECT_EQ(seen[0].target, clone);

    d.move(420, 600);
    d.move(500, 700);
    EXPECT_DOUBLE_EQ(clone->x, 500);
    EXPECT_DOUBLE_EQ(clone->y, 700);
    d.release(500, 700);
    EXPECT_EQ(names(), "began_drag check_collision check_collision stop_drag");
    // "stop_drag" sees the clone where it was let go, before it goes.
    EXPECT_EQ(seen.back().target, clone);
    EXPECT_DOUBLE_EQ(seen.back().x, 500);
    EXPECT_EQ(top->numChildren(), 0u);
    EXPECT_TRUE(clone->removed());
    EXPECT_FALSE(factory::fields(clone).isFocus);
    // The spawner never moves.
    EXPECT_DOUBLE_EQ(supply->x, 0);
    // The spawner is a group that stays at 0, 0 with its picture inside at 0.5 * 768 = 384. Both
    // are checked, since a drag could shift either one.
    EXPECT_DOUBLE_EQ(std::static_pointer_cast<Group>(supply)->child(0)->x, 384);
  }
  EXPECT_NE(clones[0], clones[1]);
  EXPECT_TRUE(floorSaw.empty());
}

TEST_F(DragTest, CloneHoldsItsImageOffsetFromTheFingerAndItsHitboxAbove) {
  spawner();
  d.press(384, 568);
  auto clone = std::static_pointer_cast<Group>(d.engine().topLayer()->child(0));
  ASSERT_EQ(clone->numChildren(), 2u);
  // The picture comes first and the hitbox second, so the hitbox lies above it; the clone's fields
  // point to the same hitbox object.
  const ObjectPtr image = clone->child(0), hitbox = clone->child(1);
  EXPECT_EQ(factory::fields(clone).hitbox, hitbox);
  EXPECT_EQ(std::static_pointer_cast<Image>(image)->path, "assetData/images/tall.png");
  EXPECT_NEAR(image->x, 0.1 * game::W, 1e-9);  // fractions of the screen
  EXPECT_NEAR(image->y, -0.05 * game::H, 1e-9);
  EXPECT_EQ(hitbox->kind(), Kind::Rect);
  EXPECT_DOUBLE_EQ(hitbox->x, 5);  // logical units
  EXPECT_DOUBLE_EQ(hitbox->y, -10);
  EXPECT_DOUBLE_EQ(hitbox->width, 30);
  EXPECT_DOUBLE_EQ(hitbox->height, 20);
  EXPECT_DOUBLE_EQ(hitbox->alpha, 0.6);
  EXPECT_TRUE(hitbox->isVisible);
  // On screen: the hitbox 5 right of and 10 above the finger.
  const Bounds b = hitbox->contentBounds();
  // The clone's origin is at the press, 384, 568, so the hitbox's centre must be at 384 + 5 = 389
  // and 568 - 10 = 558.
  EXPECT_NEAR((b.xMin + b.xMax) / 2, 389, 1e-9);
  EXPECT_NEAR((b.yMin + b.yMax) / 2, 558, 1e-9);
}

// The spawner reads its "clone" and "hitbox" records once, when it is
// built: the copies it keeps in its fields are for reading only.
TEST_F(DragTest, CloneIsBuiltFromTheRecordAsItWasWhenTheSpawnerWasBuilt) {
  auto supply = spawner();
  auto& f = factory::fields(supply);
  ASSERT_TRUE(f.cloneData && f.hitboxData);
  (*f.cloneData)["name"] = "bigScoop";
  (*f.cloneData)["filename"] = "assetData/images/wide.png";
  (*f.hitboxData)["width"] = 99;
  d.press(384, 568);
  auto clone = std::static_pointer_cast<Group>(d.engine().topLayer()->child(0));
  EXPECT_EQ(clone->name, "iceScoop");
  EXPECT_EQ(std::static_pointer_cast<Image>(clone->child(0))->path, "assetData/images/tall.png");
  EXPECT_DOUBLE_EQ(factory::fields(clone).hitbox->width, 30);
}

TEST_F(DragTest, CloneWithoutAnOffsetHasItsPictureUnderTheFinger) {
  make(json::parse(R"({"type": "draggable_spawner", "name": "s", "filename": "assetData/images/wide.png",
      "xPos": 0.5, "yPos": 0.5, "clone": {"name": "c", "filename": "assetData/images/tall.png"},
      "hitbox": {"width": 1, "height": 1, "xPos": 0, "yPos": 0}})"));
  d.press(384, 568);
  auto clone = std::static_pointer_cast<Group>(d.engine().topLayer()->child(0));
  // The clone's record has neither "xPos" nor "yPos"; both then count as 0 and the picture sits on
  // the clone's origin.
  EXPECT_DOUBLE_EQ(clone->child(0)->x, 0);
  EXPECT_DOUBLE_EQ(clone->child(0)->y, 0);
}

TEST_F(DragTest, CancelledTouchRemovesTheCloneAsAReleaseWould) {
  spawner();
  d.press(384, 568);
  d.move(400, 600);
  d.cancel(400, 600);
  // A cancel has to run the same ending as a release, or the clone would stay in the top layer
  // with no touch left to remove it.
  EXPECT_EQ(names(), "began_drag check_collision stop_drag");
  EXPECT_EQ(d.engine().topLayer()->numChildren(), 0u);
}

TEST_F(DragTest, CloneOutlivesTheScenesScreenUntilTheTouchEnds) {
  spawner();
  d.press(384, 568);
  // The clone hangs in the engine's top layer, not in the scene its spawner belongs to, so
  // removing the scene leaves both the clone and its touch working.
  scene->removeSelf();
  d.move(400, 600);
  d.release(400, 600);
  EXPECT_EQ(names(), "began_drag check_collision stop_drag");
  EXPECT_EQ(d.engine().topLayer()->numChildren(), 0u);
}

// ---- directional button ----------------------------------------------------------

struct PushCase {
  const char* what;
  // Limits are offsets from the button's starting place, not screen positions: -20 to 20 around a
  // button at 384 lets it travel from 364 to 404.
  double minX, maxX, minY, maxY;
  std::vector<std::pair<double, double>> moves;  // the finger, from where it pressed
  double x, y;                                   // the button, from its start
  const char* horiz;
  const char* vert;
};
// GoogleTest finds this overload by argument lookup and prints the case's description instead of
// the struct's raw bytes.
void PrintTo(const PushCase& c, std::ostream* os) { *os << c.what; }

class DirectionalLimits : public DragTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(DirectionalLimits, HoldTheButtonInItsBoxAndReportTheEdges) {
  const PushCase& c = GetParam();
  const double ox = 384, oy = 568;
  auto button = make({{"type", "directional_button"},
                      {"name", "stick"},
                      {"filename", "assetData/images/square.png"},
                      {"xPos", 0.5},
                      {"yPos", 0.5},
                      {"minX", c.minX},
                      {"maxX", c.maxX},
                      {"minY", c.minY},
                      {"maxY", c.maxY}});
  // The press is 2 right of and 3 below the centre, and the same 2 and 3 are added to each move,
  // so a case's numbers are pure travel: 5, 3 moves the finger to 391, 574 and the button by 5, 3.
  d.press(ox + 2, oy + 3);
  EXPECT_DOUBLE_EQ(button->x, ox);  // no jump to the finger
  for (auto [fx, fy] : c.moves) d.move(ox + 2 + fx, oy + 3 + fy);
  EXPECT_DOUBLE_EQ(button->x - ox, c.x);
  EXPECT_DOUBLE_EQ(button->y - oy, c.y);
  ASSERT_EQ(seen.back().name, "moved_directional");
  EXPECT_EQ(seen.back().target, button);
  EXPECT_EQ(seen.back().horiz, c.horiz);
  EXPECT_EQ(seen.back().vert, c.vert);
  // Each move sends one event, even when the button is held at an edge and does not change place.
  EXPECT_EQ(d.countEvents("moved_directional"), c.moves.size());
}

// Reaching a limit exactly already counts as touching that edge. Where both limits apply, right
// wins over left and bottom over top: with minX 10 and maxX -10 a still finger puts the button at
// -10 and reports "right". Travel is added to the held position move by move, so a finger at 30,
// 60, 59 gives 20, 20, 19.
INSTANTIATE_TEST_SUITE_P(
    Drag, DirectionalLimits,
    ::testing::Values(
        PushCase{"inside the box", -20, 20, -10, 10, {{5, 3}}, 5, 3, "", ""},
        PushCase{"beyond the right", -20, 20, -10, 10, {{30, 0}}, 20, 0, "right", ""},
        PushCase{"beyond the left", -20, 20, -10, 10, {{-30, 0}}, -20, 0, "left", ""},
        PushCase{"beyond the top", -20, 20, -10, 10, {{0, -15}}, 0, -10, "", "top"},
        PushCase{"beyond the bottom", -20, 20, -10, 10, {{0, 15}}, 0, 10, "", "bottom"},
        PushCase{"a corner", -20, 20, -10, 10, {{-50, 50}}, -20, 10, "left", "bottom"},
        PushCase{"exactly on a limit", -20, 20, -10, 10, {{20, -10}}, 20, -10, "right", "top"},
        PushCase{"a line across: right on every move", 5, 5, -10, 10, {{-100, 0}}, 5, 0, "right", ""},
        PushCase{"a line across, not moving across", 5, 5, -10, 10, {{0, 2}}, 5, 2, "right", ""},
        PushCase{"crossed limits: right wins", 10, -10, -10, 10, {{0, 0}}, -10, 0, "right", ""},
        PushCase{"a line down: bottom wins", -20, 20, 4, 4, {{0, -50}}, 0, 4, "", "bottom"},
        PushCase{"held at the right while the finger goes on", -20, 20, -10, 10, {{30, 0}, {60, 0}, {60, 5}}, 20, 5,
                 "right", ""},
        // The finger's travel counts, not the button's: one unit back, far
        // outside the box, brings the button one unit in at once.
        PushCase{"the finger, not the button, is remembered", -20, 20, -10, 10, {{30, 0}, {60, 0}, {59, 0}}, 19, 0,
                 "", ""},
        PushCase{"back from the bottom", -20, 20, -10, 10, {{0, 40}, {0, 38}}, 0, 8, "", ""}),
    [](const auto& info) { return testutil::caseName(info.param.what); });

TEST_F(DragTest, DirectionalButtonSpringsBackAtOnceWhenLetGo) {
  auto button = make({{"type", "directional_button"}, {"name", "stick"}, {"filename", "assetData/images/square.png"},
                      {"xPos", 0.5}, {"yPos", 0.5}, {"minX", -20}, {"maxX", 20}, {"minY", -10}, {"maxY", 10}});
  d.press(384, 568);
  d.move(400, 575);
  d.move(900, 1000);  // the touch stays with it off the button
  EXPECT_TRUE(factory::fields(button).isFocus);
  d.release(900, 1000);
  EXPECT_EQ(names(), "began_directional moved_directional moved_directional ended_directional");
  EXPECT_DOUBLE_EQ(seen.back().x, 384);  // "ended_directional" sees it back in place
  EXPECT_DOUBLE_EQ(seen.back().y, 568);
  EXPECT_DOUBLE_EQ(button->x, 384);
  // A spring-back by tween would still be running here, and "ended_directional" would have seen a
  // place in between.
  EXPECT_EQ(d.engine().tweens().count(), 0u);  // no tween
  EXPECT_FALSE(factory::fields(button).isFocus);
  EXPECT_FALSE(g.game->drag().finger);  // forgotten
  EXPECT_TRUE(floorSaw.empty());                     // it held the touch
}

TEST_F(DragTest, CancelledPushSpringsBackAsAReleaseWould) {
  auto button = make({{"type", "directional_button"}, {"name", "stick"}, {"filename", "assetData/images/square.png"},
                      {"xPos", 0.5}, {"yPos", 0.5}, {"minX", -20}, {"maxX", 20}, {"minY", -10}, {"maxY", 10}});
  d.press(384, 568);
  d.move(400, 575);
  d.cancel(400, 575);
  EXPECT_EQ(names(), "began_directional moved_directional ended_directional");
  EXPECT_DOUBLE_EQ(button->x, 384);
  EXPECT_DOUBLE_EQ(button->y, 568);
}

TEST_F(DragTest, DirectionalButtonPassesATouchItDoesNotHold) {
  auto button = make({{"type", "directional_button"}, {"name", "stick"}, {"filename", "assetData/images/square.png"},
                      {"xPos", 0.5}, {"yPos", 0.5}, {"minX", -20}, {"maxX", 20}, {"minY", -10}, {"maxY", 10}});
  d.press(100, 100);  // on the floor
  d.move(384, 568);   // over the button
  d.move(390, 570);
  // Unlike a draggable, which claims moves it does not hold, the button passes them on, so the
  // floor gets both moves that cross it.
  EXPECT_EQ(floorSaw, (std::vector<std::string>{"began", "moved", "moved"}));
  EXPECT_DOUBLE_EQ(button->x, 384);
  EXPECT_TRUE(seen.empty());
}

// ---- the shared finger ------------------------------------------------------------

TEST_F(DragTest, OneRememberedFingerServesEveryKind) {
  auto cherry = draggable(200, 300);
  make({{"type", "directional_button"}, {"name", "stick"}, {"filename", "assetData/images/square.png"},
        {"xPos", 0.5}, {"yPos", 0.5}, {"minX", -20}, {"maxX", 20}, {"minY", -10}, {"maxY", 10}});
  d.drag(200, 300, 250, 300, 2);
  ASSERT_TRUE(g.game->drag().finger);
  EXPECT_DOUBLE_EQ(g.game->drag().finger->x, 250);
  d.press(384, 568);  // a push starts from its own finger, not the drag's
  EXPECT_DOUBLE_EQ(g.game->drag().finger->x, 384);
  // The earlier drag left the finger at 250. Measured from there, 390 would be 140 to the right
  // and the button would be held at 404; measured from its own press at 384 the travel is 6,
  // giving 390.
  d.move(390, 568);
  EXPECT_DOUBLE_EQ(d.find("stick")->x, 390);
  d.release(390, 568);
  EXPECT_FALSE(g.game->drag().finger);
  // The first drag left the square at 250, 300, so this press hits its centre; one step of 10, 10
  // must then bring it to 260, 310.
  d.drag(250, 300, 260, 310, 1);  // and a drag after a push
  EXPECT_DOUBLE_EQ(cherry->x, 260);
  EXPECT_DOUBLE_EQ(cherry->y, 310);
}
