// Building screens from layout files, and what a faulty layout does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "utility/globals.h"
#include "engine/headless/headless.h"
#include "game_fixture.h"
#include "utility/assetManager.h"
#include "utility/dragBehaviours.h"
#include "utility/factory.h"

using namespace eng;
using eng::headless::Driver;
namespace fs = std::filesystem;

namespace {

using testutil::inFolder;

// Names in child order, with an empty string for an unnamed child, so a comparison checks order
// and count together.
std::vector<std::string> childNames(const GroupPtr& g) {
  std::vector<std::string> out;
  for (auto& c : g->children()) out.push_back(c->name);
  return out;
}

// Keeps only the lines that start with the prefix; rfind with position 0 can match nowhere but at
// the start. Tests that expect no other output compare the whole console instead.
std::vector<std::string> faultLines(const Driver& d) {
  std::vector<std::string> out;
  for (auto& l : d.console())
    if (l.rfind("layout fault:", 0) == 0) out.push_back(l);
  return out;
}

// A scratch resource folder holding the fixture pictures and one layout.
class ScratchLayout {
 public:
  // mkdtemp writes the unique ending over the X's in place, so it needs the string's own writable
  // buffer, and it creates the folder as well.
  ScratchLayout() {
    std::string templ = (fs::temp_directory_path() / "ws_layout_XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("no scratch folder");
    dir_ = templ;
    // The recursive copy makes the last folder of its target but not the parents, so assetData has
    // to exist first.
    fs::create_directories(dir_ / "assetData");
    fs::copy(fs::path(WS_FIXTURE_DIR) / "assetData/images", dir_ / "assetData/images", fs::copy_options::recursive);
  }
  ~ScratchLayout() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The parent folder must exist already, since opening a stream makes none. Binary mode keeps the
  // bytes as given, and the file is closed when the statement ends, so a game started next reads
  // all of it.
  void write(const std::string& relative, const std::string& content) const {
    std::ofstream(dir_ / relative, std::ios::binary) << content;
  }
  std::string path() const { return dir_.string(); }

 private:
  fs::path dir_;
};

}  // namespace

class AssetTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse: d refers into g, and scene is made
  // from d's engine, so g has to stay first.
  testutil::BareGame g{inFolder(WS_FIXTURE_DIR)};
  Driver& d = g.driver;
  GroupPtr scene = newGroup(d.engine().sceneLayer());
};

TEST_F(AssetTest, EveryRecordGoesIntoTheGroupInRecordOrder) {
  // getAssets gives its result in two ways: it adds the objects to the group, and returns them in
  // a map by name. The checks below compare the two.
  auto objects = assetManager::getAssets(g.game->kit(), "kinds/every_kind", scene);
  EXPECT_EQ(objects.size(), 15u);
  // The animation puts its frame group (unnamed) in its place.
  EXPECT_EQ(childNames(scene),
            (std::vector<std::string>{"pic", "label", "box", "area", "net", "netPic", "okButton", "pushButton",
                                      "soundToggle", "", "hotspot", "cherry", "iceSupply", "stick", "glass"}));
  // An animation is the one kind here whose entry in the map is not itself the child of the scene.
  // Index 9 is the empty name in the list above, and the group found there is the one kept in the
  // spinner's fields.
  EXPECT_EQ(scene->child(9), factory::fields(objects.at("spinner")).group);
  // The spinner is left out because its frame group, checked above, is what stands in the scene.
  for (auto& [name, obj] : objects)
    if (name != "spinner") {
      EXPECT_EQ(obj->parent(), scene.get()) << name;
    }
  // A layout without faults prints nothing.
  EXPECT_TRUE(d.console().empty());
}

TEST_F(AssetTest, LaterRecordOfTheSameNameWinsTheResultAndBothAreDrawn) {
  auto objects = assetManager::getAssets(g.game->kit(), "layouts/same_name", scene);
  // Three records give two map entries, because both twins share one key, while the group keeps
  // three children.
  EXPECT_EQ(objects.size(), 2u);
  EXPECT_EQ(childNames(scene), (std::vector<std::string>{"twin", "other", "twin"}));
  EXPECT_EQ(objects.at("twin"), scene->child(2));
  // The widths tell the twins apart: the first record's is 10 wide and stays in the scene, the
  // third's is 20 wide and is the one the map returns.
  EXPECT_DOUBLE_EQ(objects.at("twin")->width, 20);
  EXPECT_DOUBLE_EQ(scene->child(0)->width, 10);
  // One line says so, however many repeat.
  EXPECT_EQ(faultLines(d), std::vector<std::string>{
                               "layout fault: assetData/layouts/same_name.json: 1 record repeats the name of an "
                               "earlier one; each is drawn, and the later is the one the screen uses"});
}

// Positions are fractions of the screen and are not clamped to 0..1. On a screen 768 by 1136,
// 153.6 is a fifth of the width, so farRight lies at 1.2 of it; -192 is minus a quarter of the
// width and -113.6 minus a tenth of the height. These products are not exact in binary, hence the
// tolerance.
TEST_F(AssetTest, PositionsOutsideTheScreenPlaceObjectsBeyondItsEdges) {
  auto objects = assetManager::getAssets(g.game->kit(), "layouts/positions", scene);
  EXPECT_NEAR(objects.at("farRight")->x, game::W + 153.6, 1e-9);
  EXPECT_NEAR(objects.at("farLeft")->x, -192, 1e-9);
  EXPECT_NEAR(objects.at("aboveTop")->y, -113.6, 1e-9);
  EXPECT_DOUBLE_EQ(objects.at("corner")->x, game::W);
  EXPECT_DOUBLE_EQ(objects.at("corner")->y, game::H);
}

// An empty list is a valid layout, unlike a missing one, so it leaves no line on the console.
TEST_F(AssetTest, EmptyListBuildsNothing) {
  auto objects = assetManager::getAssets(g.game->kit(), "layouts/empty", scene);
  EXPECT_TRUE(objects.empty());
  EXPECT_EQ(scene->numChildren(), 0u);
  EXPECT_TRUE(d.console().empty());
}

// Objects are not shared between calls, and a second call adds to the group without clearing it: 3
// children and 3 more make 6.
TEST_F(AssetTest, EachCallBuildsAfresh) {
  auto first = assetManager::getAssets(g.game->kit(), "layouts/same_name", scene);
  auto second = assetManager::getAssets(g.game->kit(), "layouts/same_name", scene);
  EXPECT_NE(first.at("other"), second.at("other"));
  EXPECT_EQ(scene->numChildren(), 6u);
}

// ---- faulty layouts --------------------------------------------------------------

struct FileFault {
  const char* what;
  const char* content;  // nullptr: no file at all
  // The complete console line, compared for equality, so a change to the wording of a fault has to
  // be made here as well.
  const char* line;
};
void PrintTo(const FileFault& c, std::ostream* os) { *os << c.what; }

class FaultyLayoutFile : public ::testing::TestWithParam<FileFault> {};

TEST_P(FaultyLayoutFile, BuildsNothingAndSaysWhy) {
  const FileFault& c = GetParam();
  // Declared before the game so that it is destroyed after it: the folder stays on disk as long as
  // the game may read from it.
  ScratchLayout res;
  // A null content and an empty one are different cases: the first writes no file, the second a
  // file of zero bytes, and each has its own message.
  if (c.content) res.write("assetData/broken.json", c.content);
  testutil::BareGame g{inFolder(res.path())};
  Driver& d = g.driver;
  auto scene = newGroup(d.engine().sceneLayer());
  auto objects = assetManager::getAssets(g.game->kit(), "broken", scene);
  EXPECT_TRUE(objects.empty());
  EXPECT_EQ(scene->numChildren(), 0u);
  // Comparing the whole console also proves that the fault is told once and that nothing else is
  // printed.
  EXPECT_EQ(d.console(), std::vector<std::string>{c.line});
}

// The rows follow the order in which a file can fail: not found, empty, not parsable, wrong type
// at the top, list missing, list of the wrong type. A fault at this level leaves no record to fall
// back on, so nothing is built, whereas a faulty record costs only itself.
INSTANTIATE_TEST_SUITE_P(
    Layout, FaultyLayoutFile,
    ::testing::Values(
        FileFault{"missing", nullptr, "layout fault: assetData/broken.json: no such file in the resource folder; nothing built"},
        FileFault{"empty", "", "layout fault: assetData/broken.json: empty; nothing built"},
        FileFault{"not JSON", "{\"display_objects\": [", "layout fault: assetData/broken.json: not valid JSON; nothing built"},
        FileFault{"a list at the top", "[]",
                  "layout fault: assetData/broken.json: the top level must be a JSON object, not array; nothing built"},
        FileFault{"no list", "{\"objects\": []}",
                  "layout fault: assetData/broken.json: key \"display_objects\" is missing; nothing built"},
        FileFault{"a list that is not one", "{\"display_objects\": {}}",
                  "layout fault: assetData/broken.json: key \"display_objects\" must be an array, not object; nothing "
                  "built"}),
    [](const auto& info) { return testutil::caseName(info.param.what); });

TEST(FaultyLayoutName, OutsideTheResourceFolderIsNoFile) {
  testutil::BareGame g{inFolder(WS_FIXTURE_DIR)};
  Driver& d = g.driver;
  auto scene = newGroup(d.engine().sceneLayer());
  // The name is put between "assetData/" and ".json" as it stands. The resulting path leads back
  // to the empty layout that another test loads without a fault, so it is the ".." that gets it
  // refused, not the lack of a file.
  EXPECT_TRUE(assetManager::getAssets(g.game->kit(), "../assetData/layouts/empty", scene).empty());
  EXPECT_EQ(d.console(), std::vector<std::string>{"layout fault: assetData/../assetData/layouts/empty.json: no such "
                                                  "file in the resource folder; nothing built"});
}

// A faulty record first, a sound one after it: the faulty one is skipped with
// one line, the rest of the screen is built.
struct RecordFault {
  const char* what;
  // Raw JSON text, placed in the list unchanged; it need not be an object, as the row with 42
  // shows.
  const char* record;
  const char* line;  // after "layout fault: assetData/broken.json record 0 "
  bool built;        // a placeholder picture: reported, and built all the same
};
void PrintTo(const RecordFault& c, std::ostream* os) { *os << c.what; }

class FaultyRecord : public ::testing::TestWithParam<RecordFault> {};

// The record under test is number 0 and a valid rect named "after" is number 1. If a fault ended
// the build instead of skipping one record, "after" would be missing.
TEST_P(FaultyRecord, IsReportedOnceAndTheRestIsBuilt) {
  const RecordFault& c = GetParam();
  ScratchLayout res;
  res.write("assetData/broken.json", std::string("{\"display_objects\": [") + c.record +
                                         ", {\"type\": \"rect\", \"name\": \"after\", \"width\": 5, \"height\": 5, "
                                         "\"xPos\": 0.5, \"yPos\": 0.5, \"color\": [1]}]}");
  testutil::BareGame g{inFolder(res.path())};
  Driver& d = g.driver;
  auto scene = newGroup(d.engine().sceneLayer());
  auto objects = assetManager::getAssets(g.game->kit(), "broken", scene);
  // Equality with a single line means that a record is reported once, and that "after" adds no
  // line of its own.
  EXPECT_EQ(d.console(), std::vector<std::string>{std::string("layout fault: assetData/broken.json record 0 ") + c.line});
  EXPECT_EQ(objects.count("after"), 1u);
  // A skipped record leaves only "after", 1 object; one drawn with a placeholder still counts,
  // giving 2. The map and the group must agree, so a skipped record may not leave a half-built
  // object in the scene.
  EXPECT_EQ(objects.size(), c.built ? 2u : 1u);
  EXPECT_EQ(scene->numChildren(), c.built ? 2u : 1u);
  // Holds in both cases, because a placeholder takes its record's place ahead of "after".
  EXPECT_EQ(scene->children().back()->name, "after");
}

// The valid picture keys most rows share, so that the key under test is the only fault. It has no
// leading comma and no closing brace: a row writes ", " before it and "}" after it, and the
// compiler joins the adjacent literals.
#define IMG R"("filename": "assetData/images/square.png", "xPos": 0.5, "yPos": 0.5)"

// Keys of a nested object are reported with a dotted path, such as clone.filename. A control
// character in a name is escaped, so a line break appears as \x0a and the report stays on one
// line. Wrong or missing keys skip the record, but a picture that cannot be used is drawn as a
// placeholder. In the last row frames are numbered from 1: of 5 frames, 2 are missing and the
// first of them is spin4, so spin4 and spin5 are the missing ones.
INSTANTIATE_TEST_SUITE_P(
    Layout, FaultyRecord,
    ::testing::Values(
        RecordFault{"not an object", "42", "(no name): must be a JSON object, not number; record skipped", false},
        RecordFault{"no name", R"({"type": "image", )" IMG "}",
                    "(no name): key \"name\" is missing; record skipped", false},
        RecordFault{"a name that is not text", R"({"type": "image", "name": 7, )" IMG "}",
                    "(no name): key \"name\" must be a string, not number; record skipped", false},
        RecordFault{"no type", R"({"name": "pic", )" IMG "}", "\"pic\": key \"type\" is missing; record skipped", false},
        RecordFault{"an unknown type", R"({"type": "sprite", "name": "pic", )" IMG "}",
                    "\"pic\": key \"type\" names no known kind: \"sprite\"; record skipped", false},
        RecordFault{"no position", R"({"type": "image", "name": "pic", "filename": "assetData/images/square.png"})",
                    "\"pic\": key \"xPos\" is missing; record skipped", false},
        RecordFault{"a position in text", R"({"type": "rect", "name": "r", "width": 5, "height": 5, "color": [1],
                    "xPos": "0.5", "yPos": 0.5})",
                    "\"r\": key \"xPos\" must be a number, not string; record skipped", false},
        RecordFault{"a position beyond any screen", R"({"type": "rect", "name": "r", "width": 5, "height": 5,
                    "color": [1], "xPos": 1e30, "yPos": 0.5})",
                    "\"r\": key \"xPos\" is 1e+30, beyond any screen (at most 100000 either way); record skipped",
                    false},
        RecordFault{"a size beyond any screen", R"({"type": "image", "name": "pic", "height": -1e30, )" IMG "}",
                    "\"pic\": key \"height\" is -1e+30, beyond any screen (at most 100000 either way); record "
                    "skipped",
                    false},
        RecordFault{"no filename", R"({"type": "image", "name": "pic", "xPos": 0, "yPos": 0})",
                    "\"pic\": key \"filename\" is missing; record skipped", false},
        RecordFault{"an optional key of the wrong type", R"({"type": "image", "name": "pic", "width": "big", )" IMG "}",
                    "\"pic\": key \"width\" must be a number, not string; record skipped", false},
        RecordFault{"a button without dispatch", R"({"type": "one_state_button", "name": "play", )" IMG "}",
                    "\"play\": key \"dispatch\" is missing; record skipped", false},
        RecordFault{"a dispatch that is not text", R"({"type": "rect_one_state_button", "name": "hot", "width": 5,
                    "height": 5, "xPos": 0, "yPos": 0, "dispatch": true})",
                    "\"hot\": key \"dispatch\" must be a string, not boolean; record skipped", false},
        RecordFault{"a text without colour", R"({"type": "text", "name": "t", "text": "hi", "size": 10, "xPos": 0,
                    "yPos": 0})", "\"t\": key \"color\" is missing; record skipped", false},
        RecordFault{"a colour of five channels", R"({"type": "rect", "name": "r", "width": 5, "height": 5,
                    "xPos": 0, "yPos": 0, "color": [1, 1, 1, 1, 1]})",
                    "\"r\": key \"color\" must be an array of 1 to 4 numbers; record skipped", false},
        RecordFault{"a colour by name", R"({"type": "rect", "name": "r", "width": 5, "height": 5,
                    "xPos": 0, "yPos": 0, "color": "red"})",
                    "\"r\": key \"color\" must be an array of 1 to 4 numbers; record skipped", false},
        RecordFault{"a rect without height", R"({"type": "rect", "name": "r", "width": 5, "xPos": 0, "yPos": 0,
                    "color": [1]})", "\"r\": key \"height\" is missing; record skipped", false},
        RecordFault{"a toggle without its off image", R"({"type": "toggle_button", "name": "tg",
                    "toggleOn": "assetData/images/square.png", "xPos": 0, "yPos": 0, "dispatch": "toggle_sound"})",
                    "\"tg\": key \"toggleOff\" is missing; record skipped", false},
        RecordFault{"a push button without its pressed image", R"({"type": "two_state_button", "name": "pb",
                    "untouchedFile": "assetData/images/square.png", "width": 5, "height": 5, "xPos": 0, "yPos": 0,
                    "dispatch": "pb_hit"})", "\"pb\": key \"touchedFile\" is missing; record skipped", false},
        RecordFault{"frames in text", R"({"type": "animation", "name": "a", "filename": "assetData/images/frames/spin",
                    "frames": "3", "width": 5, "height": 5, "xPos": 0, "yPos": 0})",
                    "\"a\": key \"frames\" must be a number, not string; record skipped", false},
        RecordFault{"half a frame", R"({"type": "animation", "name": "a", "filename": "assetData/images/frames/spin",
                    "frames": 2.5, "width": 5, "height": 5, "xPos": 0, "yPos": 0})",
                    "\"a\": key \"frames\" must be a whole number from 0 up; record skipped", false},
        RecordFault{"a name with a line break", R"({"type": "sprite", "name": "pic\nture", )" IMG "}",
                    "\"pic\\x0ature\": key \"type\" names no known kind: \"sprite\"; record skipped", false},
        RecordFault{"a spawner without a clone", R"({"type": "draggable_spawner", "name": "sp", )" IMG R"(,
                    "hitbox": {"width": 1, "height": 1, "xPos": 0, "yPos": 0}})",
                    "\"sp\": key \"clone\" is missing; record skipped", false},
        RecordFault{"a clone without its picture", R"({"type": "draggable_spawner", "name": "sp", )" IMG R"(,
                    "clone": {"name": "c", "xPos": 0, "yPos": 0},
                    "hitbox": {"width": 1, "height": 1, "xPos": 0, "yPos": 0}})",
                    "\"sp\": key \"clone.filename\" is missing; record skipped", false},
        RecordFault{"a spawner's hitbox without width", R"({"type": "draggable_spawner", "name": "sp", )" IMG R"(,
                    "clone": {"name": "c", )" IMG R"(}, "hitbox": {"height": 1, "xPos": 0, "yPos": 0}})",
                    "\"sp\": key \"hitbox.width\" is missing; record skipped", false},
        RecordFault{"a hitbox that is a list", R"({"type": "hitbox_object", "name": "hb", )" IMG R"(,
                    "hitbox": [1, 2]})", "\"hb\": key \"hitbox\" must be an object, not array; record skipped", false},
        RecordFault{"a directional button without maxY", R"({"type": "directional_button", "name": "st", )" IMG R"(,
                    "minX": -1, "maxX": 1, "minY": -1})", "\"st\": key \"maxY\" is missing; record skipped", false},
        RecordFault{"a picture outside the resource folder", R"({"type": "image", "name": "pic",
                    "filename": "../../etc/passwd", "xPos": 0, "yPos": 0})",
                    "\"pic\": key \"filename\" names no image file inside the resource folder: \"../../etc/passwd\"; "
                    "drawn as a placeholder", true},
        RecordFault{"an absolute picture path", R"({"type": "image", "name": "pic", "filename": "/etc/passwd",
                    "xPos": 0, "yPos": 0})",
                    "\"pic\": key \"filename\" names no image file inside the resource folder: \"/etc/passwd\"; drawn "
                    "as a placeholder", true},
        RecordFault{"missing frames", R"({"type": "animation", "name": "a", "filename": "assetData/images/frames/spin",
                    "frames": 5, "width": 5, "height": 5, "xPos": 0, "yPos": 0})",
                    "\"a\": key \"filename\" names 2 of 5 frames that are no image files inside the resource folder, "
                    "the first \"assetData/images/frames/spin4.png\"; drawn as placeholders", true}),
    [](const auto& info) { return testutil::caseName(info.param.what); });

#undef IMG

// ---- the layouts the game ships ------------------------------------------------------

struct ShippedCase {
  // The name as getAssets takes it, relative to assetData and without ".json".
  const char* layout;
  const char* scene;  // the screen built from it
};
void PrintTo(const ShippedCase& c, std::ostream* os) { *os << c.layout; }

class ShippedLayout : public ::testing::TestWithParam<ShippedCase> {};

// Runs the full game rather than the bare one, since the scene list is checked too. Both ASSERTs
// come before the build, so a missing screen or file is named as such and does not show up merely
// as an empty result.
TEST_P(ShippedLayout, IsShippedWithItsScreenAndBuildsWithoutAFault) {
  const ShippedCase& c = GetParam();
  testutil::Game g;
  auto& d = g.driver;
  const std::string file = std::string("assetData/") + c.layout + ".json";
  ASSERT_TRUE(d.engine().scenes().has(c.scene)) << c.scene << " is not a screen of the game";
  ASSERT_TRUE(d.engine().resources().pathFor(file)) << c.scene << " is a screen of the game, but " << file
                                                    << " is not in the resource folder";
  // Starting the game has already printed lines, such as the switch to the menu; dropping them
  // leaves only what this build prints.
  d.clearConsole();
  auto scene = newGroup(d.engine().sceneLayer());
  auto objects = assetManager::getAssets(g.game->kit(), c.layout, scene);
  // Without this check a layout with an empty list would pass, since it reports no fault.
  EXPECT_FALSE(objects.empty());
  EXPECT_EQ(faultLines(d), std::vector<std::string>{});
  // A line about a missing image need not start with the fault prefix, so faultLines alone would
  // not be enough.
  for (auto& line : d.console()) EXPECT_EQ(line.find("image missing"), std::string::npos) << line;
}

// The cases are named after the scene because a layout name contains a slash, which GoogleTest
// does not accept in a case name.
INSTANTIATE_TEST_SUITE_P(Layout, ShippedLayout,
                         ::testing::Values(ShippedCase{"menu/menu", "scene_menu"},
                                           ShippedCase{"gameplay/mix", "scene_mix"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// ---- limits ------------------------------------------------------------------------

TEST(LayoutLimits, ALongerListBuildsItsFirstRecordsWithOneLine) {
  ScratchLayout res;
  std::string list;
  // The bound is inclusive on purpose: with a limit of 2000, i runs from 0 to 2000 and makes 2001
  // records, one too many. The names carry the index, so the test can tell which record was
  // dropped.
  for (int i = 0; i <= assetManager::kMaxRecords; ++i)
    list += std::string(i ? ", " : "") + R"({"type": "rect_area", "name": "r)" + std::to_string(i) +
            R"(", "width": 1, "height": 1, "xPos": 0, "yPos": 0})";
  res.write("assetData/broken.json", "{\"display_objects\": [" + list + "]}");
  testutil::BareGame g{inFolder(res.path())};
  auto scene = newGroup(g.driver.engine().sceneLayer());
  auto objects = assetManager::getAssets(g.game->kit(), "broken", scene);
  EXPECT_EQ(objects.size(), static_cast<size_t>(assetManager::kMaxRecords));
  EXPECT_EQ(scene->numChildren(), static_cast<size_t>(assetManager::kMaxRecords));
  // The first records are kept and the surplus is cut from the end: r1999 is the 2000th and last
  // one built, r2000 the first left out. These names and the message below hold the number itself,
  // so they must change along with kMaxRecords.
  EXPECT_EQ(objects.count("r1999"), 1u);
  EXPECT_EQ(objects.count("r2000"), 0u);
  EXPECT_EQ(g.driver.console(),
            std::vector<std::string>{"layout fault: assetData/broken.json: 2001 records; the first 2000 are built"});
}

TEST(LayoutLimits, AFileNestedTooDeepBuildsNothing) {
  ScratchLayout res;
  const int depth = 1000;
  // The brackets are balanced, so the text is valid JSON and only its depth, far beyond the 64
  // levels allowed, can be the reason for refusing it. The whole file is given up, not just the
  // deep record.
  res.write("assetData/broken.json", R"({"display_objects": [)" + std::string(depth, '[') + std::string(depth, ']') +
                                         "]}");
  testutil::BareGame g{inFolder(res.path())};
  auto scene = newGroup(g.driver.engine().sceneLayer());
  EXPECT_TRUE(assetManager::getAssets(g.game->kit(), "broken", scene).empty());
  EXPECT_EQ(scene->numChildren(), 0u);
  // One line, naming the file and why.
  EXPECT_EQ(g.driver.console(),
            std::vector<std::string>{"layout fault: assetData/broken.json: nested deeper than 64 levels; nothing built"});
}
