// What createObject builds for every kind, and how each kind answers touches
// and taps: consumed, or passed on to what lies beneath.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "utility/events.h"
#include "utility/globals.h"
#include "engine/fonts.h"
#include "engine/headless/headless.h"
#include "game_fixture.h"
#include "utility/assetManager.h"
#include "utility/factory.h"

using namespace eng;
using eng::headless::Driver;
using nlohmann::json;

namespace {

using factory::fields;
using testutil::inFolder;

// A full-screen catcher beneath everything: it records what reaches it and
// consumes it.
struct Floor {
  // Kept in order of arrival: the touch phases by name and "tap" for a tap.
  std::vector<std::string> seen;
  ShapePtr rect;
  // The listeners capture this Floor, so it must not be copied or moved and has to live as long as
  // input is sent. Construct it before anything else goes into the group, since later children lie
  // above earlier ones.
  explicit Floor(const GroupPtr& group) {
    // Positions are centres, so half the width and half the height with the full size covers the
    // whole screen.
    rect = newRect(group, game::W / 2, game::H / 2, game::W, game::H);
    rect->name = "floor";
    rect->addTouchListener([this](const TouchEvent& e) {
      seen.push_back(phaseName(e.phase));
      return true;
    });
    rect->addTapListener([this](const TapEvent&) {
      seen.push_back("tap");
      return true;
    });
  }
  // Joins the entries with spaces, so a tap that passed through completely reads "began ended tap"
  // and one that was consumed above gives an empty text.
  std::string str() const {
    std::string out;
    for (auto& s : seen) out += (out.empty() ? "" : " ") + s;
    return out;
  }
};

// Names of the recorded bus events in the order they were sent, which lets a case state a whole
// sequence as one literal.
std::string eventNames(const Driver& d) {
  std::string out;
  for (auto& e : d.busEvents()) out += (out.empty() ? "" : " ") + e.name;
  return out;
}

// Joined with a bar because console lines can contain spaces themselves.
std::string consoleLines(const Driver& d) {
  std::string out;
  for (auto& l : d.console()) out += (out.empty() ? "" : "|") + l;
  return out;
}

// A record of kind "image" at the centre of the top quarter, with extra keys.
json imageRecord(const json& extra = json::object()) {
  // The position is a fraction of the screen: on 768 by 1136 units, 0.5 and 0.25 give 384 and 284.
  json r = {{"type", "image"}, {"name", "pic"}, {"filename", "assetData/images/square.png"}, {"xPos", 0.5}, {"yPos", 0.25}};
  // Merges at the top level, so a key in extra replaces the default of the same name and a new key
  // is added.
  r.update(extra);
  return r;
}

// Whether the factory field of that name is set: an optional that holds a
// value, an object, a number other than 0, a flag that is on.
bool hasField(const factory::Fields& f, const std::string& name) {
  if (name == "dispatch") return f.dispatch.has_value();
  if (name == "filename") return f.filename.has_value();
  if (name == "originalX") return f.originalX.has_value();
  if (name == "originalY") return f.originalY.has_value();
  // The four limits are plain numbers without an unset state, so 0 counts as not set. A fixture
  // record must give each a nonzero limit to be seen here.
  if (name == "minX") return f.minX != 0;
  if (name == "maxX") return f.maxX != 0;
  if (name == "minY") return f.minY != 0;
  if (name == "maxY") return f.maxY != 0;
  if (name == "loopCount") return f.loopCount.has_value();
  if (name == "numFrames") return f.numFrames.has_value();
  if (name == "toggleOn") return f.toggleOn != nullptr;
  if (name == "toggleOff") return f.toggleOff != nullptr;
  if (name == "image") return f.image != nullptr;
  if (name == "hitbox") return f.hitbox != nullptr;
  if (name == "group") return f.group != nullptr;
  if (name == "tool") return f.tool.has_value();
  if (name == "hitboxData") return f.hitboxData.has_value();
  if (name == "cloneData") return f.cloneData.has_value();
  // A misspelt field name in a case fails with its own message instead of looking like a field the
  // factory forgot to set.
  ADD_FAILURE() << "no factory field " << name;
  return false;
}

// Gives null when the event carries another payload, so callers assert on the result before
// reading the phase.
const game::events::InputNet* inputNet(const Event& e) { return e.data<game::events::InputNet>(); }

}  // namespace

// The declaration order is a dependency chain: the game owns the driver, d refers to it, and scene
// is created in that driver's engine. The game reads its layouts and images from the test fixture
// folder, not from the shipped resources.
class FactoryTest : public ::testing::Test {
 protected:
  testutil::BareGame g{inFolder(WS_FIXTURE_DIR)};
  Driver& d = g.driver;
  GroupPtr scene = newGroup(d.engine().sceneLayer());
};

// ---- one record of every kind -----------------------------------------------

struct BuiltCase {
  const char* name;
  Kind kind;
  // The object's own values, which for some kinds are not those of the picture: a group can sit at
  // 0, 0 with no size while its children hold the place.
  double x, y, width, height, alpha;
  bool visible;
  std::vector<std::string> fields;  // the factory fields it carries
};
void PrintTo(const BuiltCase& c, std::ostream* os) { *os << c.name; }

// FactoryTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class EveryKindBuilds : public FactoryTest, public ::testing::WithParamInterface<BuiltCase> {};

TEST_P(EveryKindBuilds, WithItsPlaceSizeAndFields) {
  const BuiltCase& c = GetParam();
  auto objects = assetManager::getAssets(g.game->kit(), "kinds/every_kind", scene);
  // Stops before the lookup below, which would throw for a name the layout did not produce.
  ASSERT_EQ(objects.count(c.name), 1u);
  const ObjectPtr& obj = objects.at(c.name);
  EXPECT_EQ(obj->name, c.name);
  EXPECT_EQ(obj->kind(), c.kind);
  EXPECT_NEAR(obj->x, c.x, 1e-9);
  EXPECT_NEAR(obj->y, c.y, 1e-9);
  EXPECT_NEAR(obj->width, c.width, 1e-9);
  EXPECT_NEAR(obj->height, c.height, 1e-9);
  EXPECT_NEAR(obj->alpha, c.alpha, 1e-9);
  EXPECT_EQ(obj->isVisible, c.visible);
  // A kind that lists no fields may have no Fields at all, so null is accepted for it. The
  // assertion below guards the loop, which dereferences the pointer.
  const factory::Fields* f = factory::findFields(obj);
  if (!c.fields.empty()) {
    ASSERT_NE(f, nullptr);
  }
  // Checks that the listed fields are set; a field set beyond the list is not reported.
  for (auto& key : c.fields) EXPECT_TRUE(hasField(*f, key)) << key;
  // Layout problems are reported on the console, so an empty one means the record was accepted
  // without remark.
  EXPECT_TRUE(d.console().empty()) << consoleLines(d);
}

// The types come straight from the records.
TEST_F(FactoryTest, EveryKindCarriesItsRecordsType) {
  auto objects = assetManager::getAssets(g.game->kit(), "kinds/every_kind", scene);
  const std::map<std::string, std::string> types = {
      {"pic", "image"},        {"label", "text"},
      {"box", "rect"},         {"area", "rect_area"},
      {"net", "input_net"},    {"netPic", "input_net_image"},
      {"okButton", "one_state_button"},  {"pushButton", "two_state_button"},
      {"soundToggle", "toggle_button"},  {"spinner", "animation"},
      {"hotspot", "rect_one_state_button"}, {"cherry", "draggable"},
      {"iceSupply", "draggable_spawner"},  {"stick", "directional_button"},
      {"glass", "hitbox_object"}};
  // Equal sizes, together with each expected name being looked up below, leave no object of the
  // layout unchecked when a kind is added to the fixture.
  ASSERT_EQ(objects.size(), types.size());
  for (auto& [name, type] : types) EXPECT_EQ(objects.at(name)->type, type) << name;
}

// Short names for the tables below, where positions are written as the same fractions the records
// use, such as 0.3 * W for 230.4.
const double W = game::W, H = game::H;

// The toggle, the spawner and the hitbox object are groups at 0, 0 because their images carry the
// position. The spinner stands at 691, 341 because its position is given in screen units. The nets
// and the hotspot have an opacity of 0.01: practically unseen, yet still visible to hit testing,
// unlike the rect area.
INSTANTIATE_TEST_SUITE_P(
    Factory, EveryKindBuilds,
    ::testing::Values(
        BuiltCase{"pic", Kind::Image, 0.1 * W, 0.1 * H, 40, 20, 1, true, {"originalX", "originalY", "filename", "tool"}},
        BuiltCase{"label", Kind::Text, 0.3 * W, 0.1 * H, 110, 24, 1, true, {}},
        BuiltCase{"box", Kind::Rect, 0.5 * W, 0.1 * H, 50, 30, 0.5, true, {}},
        BuiltCase{"area", Kind::Rect, 0.7 * W, 0.1 * H, 60, 60, 1, false, {}},
        BuiltCase{"net", Kind::Rect, 0.9 * W, 0.1 * H, 80, 60, 0.01, true, {}},
        BuiltCase{"netPic", Kind::Image, 0.1 * W, 0.3 * H, 30, 30, 1, true, {"originalX", "originalY", "filename"}},
        BuiltCase{"okButton", Kind::Image, 0.3 * W, 0.3 * H, 20, 40, 1, true,
                  {"dispatch", "originalX", "originalY", "filename"}},
        BuiltCase{"pushButton", Kind::Group, 0.5 * W, 0.3 * H, 0, 0, 1, true, {"dispatch"}},
        BuiltCase{"soundToggle", Kind::Group, 0, 0, 0, 0, 1, true, {"toggleOn", "toggleOff", "dispatch"}},
        BuiltCase{"spinner", Kind::Group, 691, 341, 24, 24, 1, true, {"group", "numFrames", "loopCount"}},
        BuiltCase{"hotspot", Kind::Rect, 0.1 * W, 0.5 * H, 70, 50, 0.01, true, {"dispatch"}},
        BuiltCase{"cherry", Kind::Group, 0.3 * W, 0.5 * H, 0, 0, 1, true, {"originalX", "originalY", "dispatch"}},
        BuiltCase{"iceSupply", Kind::Group, 0, 0, 0, 0, 1, true, {"dispatch", "hitboxData", "cloneData"}},
        BuiltCase{"stick", Kind::Group, 0.7 * W, 0.5 * H, 0, 0, 1, true,
                  {"originalX", "originalY", "minX", "maxX", "minY", "maxY"}},
        BuiltCase{"glass", Kind::Group, 0, 0, 0, 0, 1, true, {"image", "hitbox"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A tap (press and release in one spot) on each kind, over a floor that
// catches whatever is passed on.
struct TapCase {
  // The case's name is also the key of the record in the layout and is used directly as the test
  // name.
  const char* name;
  // The point to tap, in screen units; it lies on the drawn object even where the object's own
  // position is 0, 0.
  double x, y;
  const char* floor;    // what reached the floor
  const char* events;   // bus events, in order
  const char* console;  // console lines, in order
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class EveryKindAnswersATap : public FactoryTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(EveryKindAnswersATap, ConsumingOnlyWhatItAnswers) {
  const TapCase& c = GetParam();
  // Must come before the assets are loaded into the same group, or it would lie above them and
  // swallow every touch.
  Floor floor(scene);
  assetManager::getAssets(g.game->kit(), "kinds/every_kind", scene);
  // Loading may print, and the case lists only what the tap itself prints.
  d.clearConsole();
  d.tap(c.x, c.y);
  EXPECT_EQ(floor.str(), c.floor);
  EXPECT_EQ(eventNames(d), c.events);
  EXPECT_EQ(consoleLines(d), c.console);
}

// Touch phases and taps are answered separately. The nets and okButton take all three deliveries.
// The push button, cherry, iceSupply and stick take press and release but let the tap fall
// through, while the toggle and hotspot take the tap but let the phases through. The area has a
// size but gets nothing, being invisible.
INSTANTIATE_TEST_SUITE_P(
    Factory, EveryKindAnswersATap,
    ::testing::Values(
        TapCase{"pic", 0.1 * W, 0.1 * H, "began ended tap", "", ""},
        TapCase{"label", 0.3 * W, 0.1 * H, "began ended tap", "", ""},
        TapCase{"box", 0.5 * W, 0.1 * H, "began ended tap", "", ""},
        TapCase{"area", 0.7 * W, 0.1 * H, "began ended tap", "", ""},
        TapCase{"net", 0.9 * W, 0.1 * H, "", "inputNetTouched inputNetTouched inputNetTouched", ""},
        TapCase{"netPic", 0.1 * W, 0.3 * H, "", "inputNetTouched inputNetTouched inputNetTouched", ""},
        TapCase{"okButton", 0.3 * W, 0.3 * H, "", "inputNetTouched inputNetTouched ok_hit", "ok_hit"},
        TapCase{"pushButton", 0.5 * W, 0.3 * H, "tap", "push_hit", "push_hit"},
        TapCase{"soundToggle", 0.7 * W, 0.3 * H, "began ended", "toggle_sound", "toggle_sound"},
        TapCase{"spinner", 691, 341, "began ended tap", "", ""},
        TapCase{"hotspot", 0.1 * W, 0.5 * H, "began ended", "hotspot_hit", "hotspot_hit"},
        TapCase{"cherry", 0.3 * W, 0.5 * H, "tap", "began_drag stop_drag", "began|FERSED|ended|FERSED"},
        TapCase{"iceSupply", 0.5 * W, 0.5 * H, "tap", "began_drag stop_drag", ""},
        TapCase{"stick", 0.7 * W, 0.5 * H, "tap", "began_directional ended_directional", ""},
        TapCase{"glass", 0.9 * W, 0.5 * H, "began ended tap", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- responses --------------------------------------------------------------

TEST_F(FactoryTest, InputNetSendsEachPhaseThenTheTapWithoutPhase) {
  auto net = factory::createObject(g.game->kit(), 
      {{"type", "input_net"}, {"name", "net"}, {"width", 100}, {"height", 100}, {"xPos", 0.5}, {"yPos", 0.5}});
  // The factory returns the object without placing it in the scene, so it has to be inserted
  // before input can reach it.
  scene->insert(net);
  // The net spans 334 to 434 across and 518 to 618 down. The finger moves 6 and 2 units, stays
  // inside and goes little enough for the release to count as a tap: three phases and one tap make
  // 4 events.
  d.press(384, 568);
  d.move(390, 570);
  d.release(390, 570);
  ASSERT_EQ(d.countEvents("inputNetTouched"), 4u);
  const auto& ev = d.busEvents();
  // Checked for all four before any is dereferenced below.
  for (size_t i = 0; i < 4; ++i) ASSERT_NE(inputNet(ev[i]), nullptr) << i;
  EXPECT_EQ(inputNet(ev[0])->phase, "began");
  EXPECT_EQ(inputNet(ev[1])->phase, "moved");
  EXPECT_EQ(inputNet(ev[2])->phase, "ended");
  // The absent phase is how a receiver tells the tap from the touch phases, since all four events
  // share one name.
  EXPECT_FALSE(inputNet(ev[3])->phase.has_value());
}

TEST_F(FactoryTest, InputNetHoldsTheTouchWhereverTheFingerGoesAndPassesACancel) {
  Floor floor(scene);
  auto net = factory::createObject(g.game->kit(), 
      {{"type", "input_net"}, {"name", "net"}, {"width", 100}, {"height", 100}, {"xPos", 0.5}, {"yPos", 0.5}});
  scene->insert(net);
  // The press gives the net the touch focus; from then on the events go to it whatever lies under
  // the finger.
  d.press(384, 568);
  d.move(10, 10);  // far off the net
  d.cancel(10, 10);
  EXPECT_EQ(floor.str(), "");
  // Began, moved and cancelled. A cancelled touch produces no tap, so there is no fourth event.
  ASSERT_EQ(d.countEvents("inputNetTouched"), 3u);
  ASSERT_NE(inputNet(d.busEvents()[1]), nullptr);
  ASSERT_NE(inputNet(d.busEvents()[2]), nullptr);
  EXPECT_EQ(inputNet(d.busEvents()[1])->phase, "moved");
  EXPECT_EQ(inputNet(d.busEvents()[2])->phase, "cancelled");
  // The focus has to be given up on a cancel as well as on a release, or the net would go on
  // claiming touches.
  EXPECT_EQ(d.engine().touch().focus(), nullptr);
}

TEST_F(FactoryTest, OneStateButtonKeepsATouchThatSlidesOffFromWhatLiesBeneath) {
  Floor floor(scene);
  auto objects = assetManager::getAssets(g.game->kit(), "kinds/every_kind", scene);
  d.press(0.3 * W, 0.3 * H);
  d.move(20, 1100);
  d.release(20, 1100);
  // The point the finger slid to is covered by the floor, so an empty record shows that the button
  // held the touch to the end.
  EXPECT_EQ(floor.str(), "");
  // The three events are began, moved and ended. The button reports them like an input net does,
  // and the tap is what would have sent its own event.
  EXPECT_EQ(eventNames(d), "inputNetTouched inputNetTouched inputNetTouched");
  EXPECT_EQ(d.countEvents("ok_hit"), 0u);  // no tap: the finger went far
}

TEST_F(FactoryTest, ButtonEventCarriesTheButtonAndTheTap) {
  auto objects = assetManager::getAssets(g.game->kit(), "kinds/every_kind", scene);
  // The two buttons differ in build, an image that holds touches and a rectangle that takes only
  // taps, but must send the same payload.
  for (const char* name : {"okButton", "hotspot"}) {
    // Cleared for each button so that the event found belongs to this round.
    d.clearEvents();
    const ObjectPtr button = objects.at(name);
    // Off the centre on purpose: with 3 and -2 added, the payload can match only if it carries the
    // tap's position and not the button's.
    const double x = button->x + 3, y = button->y - 2;
    d.tap(x, y);
    const Event* e = d.lastEvent(fields(button).dispatch.value_or(""));
    ASSERT_NE(e, nullptr) << name;
    // The button travels as the event's target, not in the payload, so one listener can serve
    // several buttons.
    EXPECT_EQ(e->target(), button);
    const auto* tap = e->data<game::events::ButtonHit>();
    ASSERT_NE(tap, nullptr);
    EXPECT_DOUBLE_EQ(tap->x, x);
    EXPECT_DOUBLE_EQ(tap->y, y);
    // The tap is stamped with the driver's clock, which must not be advanced between the tap and
    // this line.
    EXPECT_DOUBLE_EQ(tap->time, d.now());
    EXPECT_EQ(tap->numTaps, 1);
  }
}

TEST_F(FactoryTest, ButtonSendsWhatItsDispatchFieldSaysAtTheTap) {
  auto objects = assetManager::getAssets(g.game->kit(), "kinds/every_kind", scene);
  // Changed after the button was built, so the name has to be read from the field at each tap. A
  // name captured at creation would still send ok_hit.
  fields(objects.at("okButton")).dispatch = "changed_hit";
  d.tap(0.3 * W, 0.3 * H);
  EXPECT_EQ(d.countEvents("changed_hit"), 1u);
  EXPECT_EQ(d.countEvents("ok_hit"), 0u);
}

TEST_F(FactoryTest, RectOneStateButtonLetsADragThroughAndTakesOnlyTaps) {
  Floor floor(scene);
  assetManager::getAssets(g.game->kit(), "kinds/every_kind", scene);
  // A drag of 100 units in two moves is too long to count as a tap. The hotspot neither takes the
  // phases nor sends anything, so something draggable beneath it can still be moved.
  d.drag(0.1 * W, 0.5 * H, 0.1 * W + 100, 0.5 * H, 2);
  EXPECT_EQ(floor.str(), "began moved moved ended");
  EXPECT_EQ(eventNames(d), "");
}

TEST_F(FactoryTest, ToggleStartsOnAndSwitchesOffThenOn) {
  auto objects = assetManager::getAssets(g.game->kit(), "kinds/every_kind", scene);
  const ObjectPtr toggle = objects.at("soundToggle");
  const ObjectPtr on = fields(toggle).toggleOn, off = fields(toggle).toggleOff;
  // Both are dereferenced below, so a missing image ends the test here.
  ASSERT_TRUE(on && off);
  EXPECT_EQ(fields(on).filename, "assetData/images/square.png");
  EXPECT_EQ(fields(off).filename, "assetData/images/wide.png");
  // Off below, on above; each at its own file's size.
  ASSERT_EQ(std::static_pointer_cast<Group>(toggle)->numChildren(), 2u);
  EXPECT_EQ(std::static_pointer_cast<Group>(toggle)->child(0), off);
  EXPECT_EQ(std::static_pointer_cast<Group>(toggle)->child(1), on);
  // Without a width in the record, each image keeps its file's width: 30 for square.png and 40 for
  // wide.png.
  EXPECT_DOUBLE_EQ(on->width, 30);
  EXPECT_DOUBLE_EQ(off->width, 40);
  EXPECT_TRUE(on->isVisible);
  EXPECT_FALSE(off->isVisible);

  // Starting from on, three taps give off, on, off. The third makes sure that switching back
  // leaves the button able to switch again.
  const std::pair<const char*, bool> expected[] = {{"off", false}, {"on", true}, {"off", false}};
  for (auto& [state, onVisible] : expected) {
    d.clearEvents();
    d.tap(0.7 * W, 0.3 * H);
    const Event* e = d.lastEvent("toggle_sound");
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->data<game::events::Toggle>(), nullptr);
    // The payload names the state after the tap, not the one before it.
    EXPECT_EQ(e->data<game::events::Toggle>()->toggle, state);
    EXPECT_EQ(e->target(), toggle);
    // One of the two images is visible at any time, so the pair is checked in both directions.
    EXPECT_EQ(on->isVisible, onVisible);
    EXPECT_EQ(off->isVisible, !onVisible);
  }
}

// The width is given and the height is not, so the two images share the width of 50 but keep the
// heights of their own files, 30 and 20. Size, rotation and position are applied to each image and
// not to the group.
TEST_F(FactoryTest, ToggleImagesShareTheRecordsSizeWhereGiven) {
  auto toggle = factory::createObject(g.game->kit(), {{"type", "toggle_button"},
                                       {"name", "t"},
                                       {"toggleOn", "assetData/images/square.png"},
                                       {"toggleOff", "assetData/images/wide.png"},
                                       {"width", 50},
                                       {"rotation", 10},
                                       {"xPos", 0.5},
                                       {"yPos", 0.5},
                                       {"dispatch", "toggle_music"}});
  ASSERT_TRUE(toggle);
  const ObjectPtr on = fields(toggle).toggleOn, off = fields(toggle).toggleOff;
  ASSERT_TRUE(on && off);
  for (const ObjectPtr& img : {on, off}) {
    EXPECT_DOUBLE_EQ(img->width, 50) << fields(img).filename.value_or("");
    EXPECT_DOUBLE_EQ(img->rotation, 10) << fields(img).filename.value_or("");
    EXPECT_DOUBLE_EQ(img->x, 384) << fields(img).filename.value_or("");
  }
  EXPECT_DOUBLE_EQ(on->height, 30);
  EXPECT_DOUBLE_EQ(off->height, 20);
}

TEST_F(FactoryTest, PushButtonShowsTouchedWhilePressedAndSendsABareEventOnRelease) {
  auto objects = assetManager::getAssets(g.game->kit(), "kinds/every_kind", scene);
  auto button = std::static_pointer_cast<Group>(objects.at("pushButton"));
  ASSERT_EQ(button->numChildren(), 2u);
  // The first child is the untouched picture and the second the touched one. Their sizes come from
  // the record and are independent of each other.
  const ObjectPtr up = button->child(0), down = button->child(1);
  EXPECT_DOUBLE_EQ(up->width, 60);
  EXPECT_DOUBLE_EQ(down->height, 40);
  EXPECT_TRUE(up->isVisible);
  EXPECT_FALSE(down->isVisible);

  const double x = 0.5 * W, y = 0.3 * H;
  d.press(x, y);
  EXPECT_FALSE(up->isVisible);
  EXPECT_TRUE(down->isVisible);
  // The button still holds the touch here, but its picture follows the finger: the touched image
  // is shown only while the finger is over the button.
  d.move(x + 100, y);  // off the button
  EXPECT_TRUE(up->isVisible);
  EXPECT_FALSE(down->isVisible);
  d.move(x + 10, y);  // back on it
  EXPECT_TRUE(down->isVisible);
  // 10 units off the centre is still inside, as the untouched image is 60 wide and reaches 30 to
  // each side.
  d.release(x + 10, y);
  EXPECT_TRUE(up->isVisible);
  EXPECT_FALSE(down->isVisible);
  const Event* e = d.lastEvent("push_hit");
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->hasPayload());  // no tap
  // With neither target nor payload, a listener can tell push buttons apart by the event name
  // alone.
  EXPECT_EQ(e->target(), nullptr);
  EXPECT_TRUE(d.printed("push_hit"));
}

TEST_F(FactoryTest, PushButtonReleasedOffItOrCancelledSendsNothing) {
  assetManager::getAssets(g.game->kit(), "kinds/every_kind", scene);
  const double x = 0.5 * W, y = 0.3 * H;
  d.press(x, y);
  // The release happens off the button, which ends the press without an event.
  d.release(x + 100, y);
  d.press(x, y);
  // Cancelled while still over the button: the position would count as a hit, so the phase itself
  // must rule it out.
  d.cancel(x, y);
  EXPECT_EQ(d.countEvents("push_hit"), 0u);
  // Both ways of ending the press have to give the focus back, though no event was sent.
  EXPECT_EQ(d.engine().touch().focus(), nullptr);
}

// The box is 100 by 20 and turned by 90 degrees, so it covers 374 to 394 across and 518 to 618
// down. Testing against the unturned box would reverse both results: 424, 568 would hit and 384,
// 608 would miss.
TEST_F(FactoryTest, TurnedPushButtonAnswersWhereItIsDrawn) {
  auto button = factory::createObject(g.game->kit(), {{"type", "two_state_button"},
                                       {"name", "b"},
                                       {"untouchedFile", "assetData/images/wide.png"},
                                       {"touchedFile", "assetData/images/tall.png"},
                                       {"width", 100},
                                       {"height", 20},
                                       {"rotation", 90},
                                       {"xPos", 0.5},
                                       {"yPos", 0.5},
                                       {"dispatch", "b_hit"}});
  scene->insert(button);
  d.tap(384 + 40, 568);  // inside the unturned box, outside the turned one
  EXPECT_EQ(d.countEvents("b_hit"), 0u);
  d.tap(384, 568 + 40);
  EXPECT_EQ(d.countEvents("b_hit"), 1u);
}

// The area covers the whole screen, so the tap cannot simply miss it. It passes through because
// hit testing skips an invisible object.
TEST_F(FactoryTest, RectAreaIsNeverDrawnNorTouched) {
  Floor floor(scene);
  auto area = factory::createObject(g.game->kit(), 
      {{"type", "rect_area"}, {"name", "a"}, {"width", 768}, {"height", 1136}, {"xPos", 0.5}, {"yPos", 0.5}});
  scene->insert(area);
  EXPECT_FALSE(area->isVisible);
  // This listener would consume the press if it were asked, so the floor's full record shows that
  // it was not.
  area->addTouchListener([](const TouchEvent&) { return true; });  // even with a listener
  d.tap(100, 100);
  EXPECT_EQ(floor.str(), "began ended tap");
}

// ---- make-up of the kinds ---------------------------------------------------

struct ScopeCase {
  const char* what;
  const char* name;
  // The scale as written, which the factory may negate; the next field is the one the built button
  // must have.
  double yScale;  // in the record
  double drawn;
};
void PrintTo(const ScopeCase& c, std::ostream* os) { *os << c.what; }

class ScopeMirror : public FactoryTest, public ::testing::WithParamInterface<ScopeCase> {};

// The record's vertical scale is negated, not replaced, so 2 becomes -2, and the horizontal scale
// is left alone. The name has to match exactly, including case and length.
TEST_P(ScopeMirror, OnlyTheButtonNamedScopeIsUpsideDown) {
  const ScopeCase& c = GetParam();
  auto button = factory::createObject(g.game->kit(), {{"type", "one_state_button"},
                                       {"name", c.name},
                                       {"filename", "assetData/images/tall.png"},
                                       {"xPos", 0.5},
                                       {"yPos", 0.5},
                                       {"yScale", c.yScale},
                                       {"dispatch", "scope_hit"}});
  ASSERT_TRUE(button);
  EXPECT_DOUBLE_EQ(button->yScale, c.drawn);
  EXPECT_DOUBLE_EQ(button->xScale, 1);
}

INSTANTIATE_TEST_SUITE_P(Factory, ScopeMirror,
                         ::testing::Values(ScopeCase{"scope is upside down", "scope", 1, -1},
                                           ScopeCase{"scope keeps its record's scale", "scope", 2, -2},
                                           ScopeCase{"a longer name is not scope", "scopes", 1, 1},
                                           ScopeCase{"a capital is not scope", "Scope", 1, 1}),
                         [](const auto& info) { return testutil::caseName(info.param.what); });

struct ImageRuleCase {
  const char* what;
  // Merged over the plain image record, whose file measures 30 by 30, so a value differing from
  // the defaults stems from these keys.
  json extra;
  double width, height, anchorX, anchorY, xScale, yScale, rotation;
};
void PrintTo(const ImageRuleCase& c, std::ostream* os) { *os << c.what; }

class SharedImageRule : public FactoryTest, public ::testing::WithParamInterface<ImageRuleCase> {};

TEST_P(SharedImageRule, AppliesTheRecordsKeysOverTheFilesOwnSize) {
  const ImageRuleCase& c = GetParam();
  auto img = factory::createObject(g.game->kit(), imageRecord(c.extra));
  ASSERT_TRUE(img) << c.what;
  EXPECT_DOUBLE_EQ(img->width, c.width);
  EXPECT_DOUBLE_EQ(img->height, c.height);
  EXPECT_DOUBLE_EQ(img->anchorX, c.anchorX);
  EXPECT_DOUBLE_EQ(img->anchorY, c.anchorY);
  EXPECT_DOUBLE_EQ(img->xScale, c.xScale);
  EXPECT_DOUBLE_EQ(img->yScale, c.yScale);
  EXPECT_DOUBLE_EQ(img->rotation, c.rotation);
  // Anchor, scale and rotation change how the image lies around its position but must not change
  // the position itself.
  EXPECT_DOUBLE_EQ(img->x, 384);
  EXPECT_DOUBLE_EQ(img->y, 284);
  // The fallback of -1 makes an unset field fail as a plain mismatch instead of throwing. The
  // original position is kept so that it is still known after the object has moved.
  EXPECT_DOUBLE_EQ(fields(img).originalX.value_or(-1), 384);
  EXPECT_DOUBLE_EQ(fields(img).originalY.value_or(-1), 284);
  EXPECT_EQ(fields(img).filename, "assetData/images/square.png");
  // Nothing inserts the image; the caller decides which group it goes into.
  EXPECT_EQ(img->parent(), nullptr);
}

// Width and height are independent: giving one leaves the other at the file's size, with no
// attempt to keep the proportions. A negative scale is accepted and mirrors the image.
INSTANTIATE_TEST_SUITE_P(
    Factory, SharedImageRule,
    ::testing::Values(ImageRuleCase{"defaults", json::object(), 30, 30, 0.5, 0.5, 1, 1, 0},
                      ImageRuleCase{"width only", {{"width", 100}}, 100, 30, 0.5, 0.5, 1, 1, 0},
                      ImageRuleCase{"height only", {{"height", 12}}, 30, 12, 0.5, 0.5, 1, 1, 0},
                      ImageRuleCase{"anchors", {{"anchorX", 0}, {"anchorY", 1}}, 30, 30, 0, 1, 1, 1, 0},
                      ImageRuleCase{"scales", {{"xScale", 2}, {"yScale", -1}}, 30, 30, 0.5, 0.5, 2, -1, 0},
                      ImageRuleCase{"rotation", {{"rotation", 45}}, 30, 30, 0.5, 0.5, 1, 1, 45}),
    [](const auto& info) { return testutil::caseName(info.param.what); });

struct ColorCase {
  const char* what;
  // A braced list of plain numbers becomes a JSON array, so {0.25} stands for [0.25] and the
  // number of elements decides how it is read.
  json color;
  Color tint;
  double alpha;
};
void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.what; }

class Colours : public FactoryTest, public ::testing::WithParamInterface<ColorCase> {};

// The opacity goes to the object's alpha while the alpha inside the tint stays 1. Setting both
// would apply it twice when drawn.
TEST_P(Colours, TintTheImageShapeAndTextAndTheirOpacity) {
  const ColorCase& c = GetParam();
  // The same colour goes through three kinds of record, so a kind that read colours in its own way
  // would show up here.
  const json records[] = {
      imageRecord({{"color", c.color}}),
      {{"type", "rect"}, {"name", "r"}, {"width", 5}, {"height", 5}, {"xPos", 0}, {"yPos", 0}, {"color", c.color}},
      {{"type", "text"}, {"name", "t"}, {"text", "x"}, {"size", 10}, {"xPos", 0}, {"yPos", 0}, {"color", c.color}}};
  for (const json& r : records) {
    auto obj = factory::createObject(g.game->kit(), r);
    ASSERT_TRUE(obj) << c.what << " " << r["type"];
    EXPECT_EQ(obj->tint, c.tint) << c.what << " " << r["type"];
    EXPECT_NEAR(obj->alpha, c.alpha, 1e-6) << c.what << " " << r["type"];
  }
}

// One number is grey, two are grey and opacity, three are red, green and blue, and four add the
// opacity. Without an opacity the object is fully opaque. Values are clamped to the range 0 to 1,
// so 2 becomes 1 and -1 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Factory, Colours,
    ::testing::Values(ColorCase{"grey", {0.25}, {0.25f, 0.25f, 0.25f, 1}, 1},
                      ColorCase{"grey and opacity", {0.25, 0.5}, {0.25f, 0.25f, 0.25f, 1}, 0.5},
                      ColorCase{"red green blue", {1, 0.5, 0}, {1, 0.5f, 0, 1}, 1},
                      ColorCase{"red green blue opacity", {1, 0.5, 0, 0.75}, {1, 0.5f, 0, 1}, 0.75},
                      ColorCase{"out of range is clamped", {2, -1, 0.5}, {1, 0, 0.5f, 1}, 1}),
    [](const auto& info) { return testutil::caseName(info.param.what); });

struct TextCase {
  const char* what;
  json extra;
  const char* font;
  double width, height;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

class Texts : public FactoryTest, public ::testing::WithParamInterface<TextCase> {};

// Without a width the text is measured: 20 characters at size 10 give 20 * 5 = 100 across and 12
// high. A width turns it into a box whose height is measured from the wrapped lines unless the
// record gives one.
TEST_P(Texts, OneLineUnlessAWidthIsGiven) {
  const TextCase& c = GetParam();
  json r = {{"type", "text"}, {"name", "t"},   {"text", "Twenty characters !!"}, {"size", 10},
            {"xPos", 0.5},   {"yPos", 0.5},   {"color", {0}}};
  r.update(c.extra);
  auto obj = factory::createObject(g.game->kit(), r);
  ASSERT_TRUE(obj) << c.what;
  // Checked before the static cast below, which would be undefined for another kind.
  ASSERT_EQ(obj->kind(), Kind::Text);
  auto text = std::static_pointer_cast<Text>(obj);
  EXPECT_EQ(text->font, c.font);
  EXPECT_DOUBLE_EQ(text->fontSize, 10);
  EXPECT_DOUBLE_EQ(text->width, c.width);
  EXPECT_DOUBLE_EQ(text->height, c.height);
  // Centred on its position.
  EXPECT_DOUBLE_EQ(text->x, 384);
  EXPECT_DOUBLE_EQ(text->y, 568);
  EXPECT_DOUBLE_EQ(text->anchorX, 0.5);
  EXPECT_DOUBLE_EQ(text->anchorY, 0.5);
}

// The headless backend measures half an em a character and 1.2 em a line:
// the text is 100 wide on one line.
INSTANTIATE_TEST_SUITE_P(
    Factory, Texts,
    ::testing::Values(TextCase{"no font", json::object(), "Arial", 100, 12},
                      TextCase{"default font", {{"font", "default"}}, "Arial", 100, 12},
                      TextCase{"a named font", {{"font", "CherryBomb"}}, "CherryBomb", 100, 12},
                      TextCase{"a height alone changes nothing", {{"height", 90}}, "Arial", 100, 12},
                      TextCase{"a box wraps", {{"width", 40}}, "Arial", 40, 36},
                      TextCase{"a box of a given height", {{"width", 40}, {"height", 90}}, "Arial", 40, 90}),
    [](const auto& info) { return testutil::caseName(info.param.what); });

TEST_F(FactoryTest, ImageCarriesItsToolUnchanged) {
  auto objects = assetManager::getAssets(g.game->kit(), "kinds/every_kind", scene);
  // A reference into the object's fields; it stays valid because objects holds the image until the
  // end of the test.
  const auto& tool = fields(objects.at("pic")).tool;
  ASSERT_TRUE(tool);
  // Compared as JSON values, so the order of the keys does not matter. The nested array shows that
  // the tool is carried whole, without being interpreted.
  EXPECT_EQ(*tool, json::parse(R"({"kind": "spoon", "sizes": [1, 2]})"));
}

TEST_F(FactoryTest, AnimationIsAnInvisibleFrameSet) {
  auto objects = assetManager::getAssets(g.game->kit(), "kinds/every_kind", scene);
  // What comes back is a handle with the frame count and loop count; the pictures live in a
  // separate group that is reached through its group field.
  const ObjectPtr set = objects.at("spinner");
  EXPECT_EQ(set->parent(), nullptr);  // the frame set itself is never drawn
  EXPECT_EQ(fields(set).numFrames, 3);
  EXPECT_EQ(fields(set).loopCount, 2);
  // A null here means the field is unset or holds something other than a group, and the assertion
  // below catches both.
  auto frames = std::dynamic_pointer_cast<Group>(fields(set).group);
  ASSERT_TRUE(frames);
  EXPECT_EQ(frames->parent(), scene.get());
  EXPECT_DOUBLE_EQ(frames->x, 691);  // logical units, not fractions
  EXPECT_DOUBLE_EQ(frames->y, 341);
  ASSERT_EQ(frames->numChildren(), 3u);
  // Children count from 0 but the files from 1, so the first child shows spin1.png.
  for (size_t i = 0; i < 3; ++i) {
    auto frame = std::static_pointer_cast<Image>(frames->child(i));
    EXPECT_EQ(frame->path, "assetData/images/frames/spin" + std::to_string(i + 1) + ".png");
    EXPECT_FALSE(frame->missing);
    EXPECT_DOUBLE_EQ(frame->width, 24);
    EXPECT_DOUBLE_EQ(frame->height, 24);
    // The two scales are reciprocals, about 0.676 and 1.479, so a frame is narrowed and stretched
    // while its width and height stay 24.
    EXPECT_DOUBLE_EQ(frame->xScale, 768.0 / 1136.0);
    EXPECT_DOUBLE_EQ(frame->yScale, 1136.0 / 768.0);
    EXPECT_DOUBLE_EQ(frame->x, 0);
    EXPECT_DOUBLE_EQ(frame->y, 0);
    // All frames start hidden, so nothing appears until something shows one.
    EXPECT_FALSE(frame->isVisible);
  }
}

TEST_F(FactoryTest, AnimationOfMoreFramesThanTheLimitBuildsTheFirstOnes) {
  // One more than the limit tests the boundary. 1e12 does not fit a 32-bit integer, so the count
  // must be capped before it is converted; afterwards would be too late.
  for (const double frames : {double(factory::kMaxFrames + 1), 1e12}) {
    d.clearConsole();
    auto set = factory::createObject(g.game->kit(), {{"type", "animation"},
                                      {"name", "a"},
                                      {"filename", "assetData/images/frames/spin"},
                                      {"frames", frames},
                                      {"width", 5},
                                      {"height", 5},
                                      {"xPos", 0},
                                      {"yPos", 0}},
                                     {"assetData/test.json", 2});
    ASSERT_TRUE(set) << frames;
    // The field gives the number built, not the number asked for, so code stepping through the
    // frames stays within the group.
    EXPECT_EQ(fields(set).numFrames, factory::kMaxFrames);
    auto group = std::dynamic_pointer_cast<Group>(fields(set).group);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->numChildren(), static_cast<size_t>(factory::kMaxFrames));
    EXPECT_TRUE(d.printed("layout fault: assetData/test.json record 2 \"a\": key \"frames\" asks for " +
                          formatNumber(frames) + " frames; the first 1000 are built"))
        << consoleLines(d);
    // The other line names the frames that are missing (all but three).
    EXPECT_EQ(d.console().size(), 2u) << consoleLines(d);
  }
}

TEST_F(FactoryTest, HitboxObjectHoldsItsImageAndAHiddenHitbox) {
  auto objects = assetManager::getAssets(g.game->kit(), "kinds/every_kind", scene);
  auto glass = std::static_pointer_cast<Group>(objects.at("glass"));
  // The fields point at the same objects as the children, which lets other code reach the parts
  // without relying on their order.
  const ObjectPtr image = fields(glass).image, hitbox = fields(glass).hitbox;
  ASSERT_TRUE(image && hitbox);
  ASSERT_EQ(glass->numChildren(), 2u);
  EXPECT_EQ(glass->child(0), image);
  EXPECT_EQ(glass->child(1), hitbox);
  // The image's position is a fraction of the screen, 0.9 * 768 = 691.2, while the hitbox below
  // uses screen units and is exactly 691.
  EXPECT_NEAR(image->x, 0.9 * W, 1e-9);
  EXPECT_EQ(hitbox->kind(), Kind::Rect);
  EXPECT_DOUBLE_EQ(hitbox->x, 691);
  EXPECT_DOUBLE_EQ(hitbox->y, 560);
  EXPECT_DOUBLE_EQ(hitbox->width, 40);
  EXPECT_DOUBLE_EQ(hitbox->height, 30);
  EXPECT_DOUBLE_EQ(hitbox->alpha, 0.4);
  // Hidden, so it takes no touches in spite of its size. The event name sits on the hitbox and not
  // on the group.
  EXPECT_FALSE(hitbox->isVisible);
  EXPECT_EQ(fields(hitbox).dispatch, "glass_hit");
}

TEST_F(FactoryTest, SpawnerKeepsItsSubRecordsAndItsImageInPlace) {
  auto objects = assetManager::getAssets(g.game->kit(), "kinds/every_kind", scene);
  auto spawner = std::static_pointer_cast<Group>(objects.at("iceSupply"));
  // The sub-records are expected just as they are written: fractions and offsets are not turned
  // into screen units, since nothing has been built from them yet.
  const json layout = json::parse(R"({"clone": {"name": "iceScoop", "filename": "assetData/images/tall.png",
      "xPos": 0.1, "yPos": -0.05}, "hitbox": {"width": 30, "height": 20, "xPos": 5, "yPos": -10}})");
  ASSERT_TRUE(fields(spawner).cloneData && fields(spawner).hitboxData);
  EXPECT_EQ(*fields(spawner).cloneData, layout["clone"]);
  EXPECT_EQ(*fields(spawner).hitboxData, layout["hitbox"]);
  EXPECT_EQ(fields(spawner).dispatch, "ice_drag");
  // One child, the supply's own picture. No clone exists after loading.
  ASSERT_EQ(spawner->numChildren(), 1u);
  const ObjectPtr img = spawner->child(0);
  EXPECT_NEAR(img->x, 0.5 * W, 1e-9);
  EXPECT_NEAR(img->y, 0.5 * H, 1e-9);
  // The picture repeats the record's name, type and event name, so code that is handed the child
  // instead of the group still finds them.
  EXPECT_EQ(img->name, "iceSupply");
  EXPECT_EQ(img->type, "draggable_spawner");
  EXPECT_EQ(fields(img).dispatch, "ice_drag");
}

TEST_F(FactoryTest, DirectionalButtonCarriesItsLimits) {
  auto objects = assetManager::getAssets(g.game->kit(), "kinds/every_kind", scene);
  const ObjectPtr stick = objects.at("stick");
  const auto& f = fields(stick);
  // The limits are carried over as the numbers in the record, with no scaling by the screen size.
  EXPECT_DOUBLE_EQ(f.minX, -20);
  EXPECT_DOUBLE_EQ(f.maxX, 20);
  EXPECT_DOUBLE_EQ(f.minY, -10);
  EXPECT_DOUBLE_EQ(f.maxY, 10);
  // The fallback of 0 cannot pass for the expected position, so an unset field fails the
  // comparison.
  EXPECT_NEAR(f.originalX.value_or(0), 0.7 * W, 1e-9);
  EXPECT_NEAR(f.originalY.value_or(0), 0.5 * H, 1e-9);
  EXPECT_FALSE(f.dispatch.has_value());  // optional, and absent here
}

// The image's centre sits at the group's origin whatever its anchor, scale
// and rotation, for both kinds whose position is their image's centre.
struct CentreCase {
  const char* what;
  const char* type;
  json extra;
};
void PrintTo(const CentreCase& c, std::ostream* os) { *os << c.what; }

class CentredImage : public FactoryTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(CentredImage, SitsWithItsCentreOnThePosition) {
  const CentreCase& c = GetParam();
  // The limits are there for the directional button. One record serves both kinds, so the two are
  // compared under the same conditions.
  json r = {{"type", c.type}, {"name", "x"}, {"filename", "assetData/images/wide.png"}, {"xPos", 0.25}, {"yPos", 0.75},
            {"minX", -5},     {"maxX", 5},   {"minY", -5},                              {"maxY", 5}};
  r.update(c.extra);
  // The cast is checked because both kinds must return a group; inserting it comes first so that
  // the bounds below are in screen coordinates.
  auto group = std::dynamic_pointer_cast<Group>(factory::createObject(g.game->kit(), r));
  ASSERT_TRUE(group);
  scene->insert(group);
  EXPECT_DOUBLE_EQ(group->x, 192);
  EXPECT_DOUBLE_EQ(group->y, 852);
  ASSERT_EQ(group->numChildren(), 1u);
  // Taken from the image and not from the group, because the group's position is right even when
  // the image is off-centre in it.
  const Bounds b = group->child(0)->contentBounds();
  // A rectangle turned about any point has the middle of its bounding box at its own centre, so
  // the midpoint is a fair test for the rotated cases too.
  EXPECT_NEAR((b.xMin + b.xMax) / 2, 192, 1e-9);
  EXPECT_NEAR((b.yMin + b.yMax) / 2, 852, 1e-9);
}

// Opposite corners, an uneven anchor, a negative scale and turns in both directions: each moves
// the picture's centre away from its anchor in another way, and the factory has to make up for it.
INSTANTIATE_TEST_SUITE_P(
    Factory, CentredImage,
    ::testing::Values(
        CentreCase{"draggable", "draggable", json::object()},
        CentreCase{"draggable anchored bottom left", "draggable", {{"anchorX", 0}, {"anchorY", 1}}},
        CentreCase{"draggable scaled and turned", "draggable",
                   {{"anchorX", 1}, {"anchorY", 0}, {"xScale", 2}, {"rotation", 30}}},
        CentreCase{"directional anchored top left", "directional_button", {{"anchorX", 0}, {"anchorY", 0}}},
        CentreCase{"directional mirrored and turned", "directional_button",
                   {{"anchorX", 0.2}, {"yScale", -3}, {"rotation", -70}}}),
    [](const auto& info) { return testutil::caseName(info.param.what); });

TEST_F(FactoryTest, DraggableImageCarriesTheRecordsNameTypeAndDispatch) {
  auto objects = assetManager::getAssets(g.game->kit(), "kinds/every_kind", scene);
  auto cherry = std::static_pointer_cast<Group>(objects.at("cherry"));
  ASSERT_EQ(cherry->numChildren(), 1u);
  // The group is what moves, but the picture is what is seen, so the record's name, type and event
  // name are placed on it as well.
  const ObjectPtr img = cherry->child(0);
  EXPECT_EQ(img->name, "cherry");
  EXPECT_EQ(img->type, "draggable");
  EXPECT_EQ(fields(img).dispatch, "cherry_drag");
  EXPECT_EQ(fields(cherry).dispatch, "cherry_drag");
}

// ---- images outside the resource folder ---------------------------------------

struct PlaceholderCase {
  const char* what;
  const char* path;
  // Size keys to merge into the record; an empty object leaves the placeholder at its own size.
  json size;
  double width, height;
};
void PrintTo(const PlaceholderCase& c, std::ostream* os) { *os << c.what; }

class Placeholder : public FactoryTest, public ::testing::WithParamInterface<PlaceholderCase> {};

TEST_P(Placeholder, IsDrawnForAPathOutsideTheResourceFolderAndReportedOnce) {
  const PlaceholderCase& c = GetParam();
  json r = imageRecord({{"filename", c.path}});
  r.update(c.size);
  // The file name and index passed here must reappear in the console line checked below.
  auto img = std::dynamic_pointer_cast<Image>(factory::createObject(g.game->kit(), r, {"assetData/test.json", 4}));
  ASSERT_TRUE(img);
  EXPECT_TRUE(img->missing);
  // An empty resolved path means that no file was chosen for drawing, including for the cases
  // whose path may exist on disk.
  EXPECT_TRUE(img->resolvedPath.empty());
  EXPECT_DOUBLE_EQ(img->width, c.width);
  EXPECT_DOUBLE_EQ(img->height, c.height);
  // Comparing the whole console, not searching it, also rules out a second line about the same
  // image.
  EXPECT_EQ(d.console(), std::vector<std::string>{std::string("layout fault: assetData/test.json record 4 \"pic\": key "
                                                              "\"filename\" names no image file inside the resource "
                                                              "folder: \"") +
                                                  c.path + "\"; drawn as a placeholder"});
}

// The placeholder is 64 by 64, and a width or height in the record replaces its own side alone,
// giving 10 by 64 in the last case. That case names a folder which does exist, so being inside the
// resource folder is not enough: it has to be a file.
INSTANTIATE_TEST_SUITE_P(
    Factory, Placeholder,
    ::testing::Values(PlaceholderCase{"absent", "assetData/images/nope.png", json::object(), 64, 64},
                      PlaceholderCase{"climbing out", "assetData/../../factory_test.cpp", json::object(), 64, 64},
                      PlaceholderCase{"absolute", "/etc/hostname", {{"width", 10}, {"height", 12}}, 10, 12},
                      PlaceholderCase{"a folder", "assetData/images", {{"width", 10}}, 10, 64}),
    [](const auto& info) { return testutil::caseName(info.param.what); });

// ---- the shadow caption -------------------------------------------------------

TEST(ShadowText, IsAWhiteCopyOverABlackOneInTheTitleFont) {
  // Uses the shipped resource folder instead of the fixtures, because the title font is looked up
  // there at the end.
  testutil::BareGame g{inFolder(WS_RESOURCE_DIR)};
  Driver& d = g.driver;
  // A different font is asked for on purpose; both copies must come out in the title font all the
  // same.
  auto caption = factory::forgeShadowText(d.engine(), "Add ingredients to the cup!", "Helvetica", 48);
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->parent(), nullptr);  // the caller inserts it
  ASSERT_EQ(caption->numChildren(), 2u);
  // Children are drawn in order, so the black copy comes first and lies beneath the white one.
  auto shadow = std::static_pointer_cast<Text>(caption->child(0));
  auto face = std::static_pointer_cast<Text>(caption->child(1));
  for (auto& t : {shadow, face}) {
    EXPECT_EQ(t->text, "Add ingredients to the cup!");
    EXPECT_EQ(t->font, "CherryBomb");
    EXPECT_DOUBLE_EQ(t->fontSize, 48);
  }
  EXPECT_EQ(shadow->tint, (Color{0, 0, 0, 1}));
  EXPECT_EQ(face->tint, (Color{1, 1, 1, 1}));
  // The difference is checked and not the positions, since both copies are shifted together to
  // centre the pair. A positive y points down.
  EXPECT_DOUBLE_EQ(shadow->x - face->x, -3);  // 3 left
  EXPECT_DOUBLE_EQ(shadow->y - face->y, 3);   // 3 down
  // The group's position is the centre of both copies together.
  const Bounds b = caption->contentBounds();
  EXPECT_NEAR((b.xMin + b.xMax) / 2, 0, 1e-9);
  EXPECT_NEAR((b.yMin + b.yMax) / 2, 0, 1e-9);
  // The title font is a file of its own in the resource folder.
  const FontTable fonts = standardFonts(d.engine().resources());
  const std::string file = fonts.fileFor(factory::kTitleFont);
  // Searched for rather than compared, because the start of the path depends on where the resource
  // folder is.
  EXPECT_NE(file.find("fonts/CherryBomb-Regular.otf"), std::string::npos) << file;
  // Makes sure the title font did not quietly fall back to the file used for ordinary text.
  EXPECT_NE(file, fonts.fileFor("Arial"));
  EXPECT_TRUE(d.console().empty());
}

// ---- no layout crashes the game -------------------------------------------------

// Every key of every kind's record, taken away or given a value of each JSON
// type in turn: the record is built, or skipped with exactly one line.
TEST_F(FactoryTest, AnyKeyOfAnyRecordMayBeBrokenWithoutACrash) {
  // Read directly from the fixture and not through the asset loader, so each record can be altered
  // before the factory sees it.
  std::ifstream in(std::string(WS_FIXTURE_DIR) + "/assetData/kinds/every_kind.json");
  const json layout = json::parse(in);
  // Eight values that cover null, true, negative and zero numbers, text, an empty and a mixed
  // array, and an empty object. With the removal, each key yields 9 altered records.
  const json others[] = {nullptr, true, -3.5, 0, "text", json::array(), json::array({1, "a"}), json::object()};
  size_t tried = 0;
  for (const json& record : layout["display_objects"]) {
    std::vector<json> broken;
    for (auto it = record.begin(); it != record.end(); ++it) {
      // Each variant starts from a fresh copy, so exactly one key is wrong at a time and a failure
      // points at it.
      json without = record;
      without.erase(it.key());
      broken.push_back(without);
      for (const json& v : others) {
        json changed = record;
        changed[it.key()] = v;
        broken.push_back(changed);
      }
    }
    for (const json& r : broken) {
      // Cleared for each variant, so the line count below belongs to this record alone.
      d.clearConsole();
      ObjectPtr obj;
      // Asserted, with the record dumped as text, so the first throwing variant ends the test and
      // can be reproduced from the output.
      ASSERT_NO_THROW(obj = factory::createObject(g.game->kit(), r, {"every_kind.json", 0})) << r.dump();
      // A record that is still built may print any number of lines, such as one about a
      // placeholder; the strict count applies to the skipped ones.
      if (!obj) {
        ASSERT_EQ(d.console().size(), 1u) << r.dump();
        EXPECT_EQ(d.console()[0].rfind("layout fault: every_kind.json record 0", 0), 0u) << d.console()[0];
      }
      ++tried;
    }
  }
  // Guards against an empty or shrunken fixture, with which the loops would pass without testing
  // anything. At 9 variants a key, more than 500 needs at least 56 keys.
  EXPECT_GT(tried, 500u);
}
