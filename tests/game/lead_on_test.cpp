// A screen whose layout lacks what it needs says so once and leads on,
// instead of leaving a child on a screen with no way out.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "game_fixture.h"

namespace fs = std::filesystem;

namespace {

// A resource folder of the game's own layouts but one, which the case gives.
class OneLayoutChanged {
 public:
  // An empty content leaves the layout out altogether; any other text takes its place. relative is
  // counted from the resource folder.
  OneLayoutChanged(const std::string& relative, const std::string& content) {
    std::string templ = (fs::temp_directory_path() / "ws_leadon_XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in templ, so the string must be writable and
    // is read only after the call.
    if (!mkdtemp(templ.data())) throw std::runtime_error("no scratch folder");
    dir_ = templ;
    // Only the layouts are copied, so the shipped tree stays untouched and anything else the game
    // looks for in this folder is absent.
    fs::copy(fs::path(WS_RESOURCE_DIR) / "assetData", dir_ / "assetData",
             fs::copy_options::recursive | fs::copy_options::skip_symlinks);
    fs::remove(dir_ / relative);
    if (!content.empty()) std::ofstream(dir_ / relative, std::ios::binary) << content;
  }
  ~OneLayoutChanged() {
    // With an error code remove_all does not throw, which a destructor must not do.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string path() const { return dir_.string(); }

 private:
  fs::path dir_;
};

// Counts lines, not occurrences: a line that holds the part twice counts once.
size_t linesWith(const eng::headless::Driver& d, const std::string& part) {
  size_t n = 0;
  for (auto& l : d.console())
    if (l.find(part) != std::string::npos) ++n;
  return n;
}

const std::string kMixLayout = "assetData/gameplay/mix.json";

// The shipped mix layout with one record changed by edit.
std::string mixWith(const std::function<void(nlohmann::json&)>& edit) {
  // Starts from the shipped file each time, so a case differs from the real layout only by its
  // edit.
  std::ifstream in(fs::path(WS_RESOURCE_DIR) / kMixLayout);
  nlohmann::json j = nlohmann::json::parse(in);
  edit(j);
  return j.dump();
}

// Returns a reference into j, so an assignment to the result changes the layout itself. A missing
// name throws, since an edit that hit nothing would leave the layout whole and the case would test
// the wrong thing.
nlohmann::json& record(nlohmann::json& j, const std::string& name) {
  for (auto& r : j["display_objects"])
    if (r.value("name", "") == name) return r;
  throw std::runtime_error("no record " + name);
}

struct MixCase {
  const char* what;
  // A function, so that the layout is built inside the test. A record that is not found then fails
  // that one case instead of stopping the program while the cases are registered.
  std::function<std::string()> layout;  // empty text: no file at all
};
void PrintTo(const MixCase& c, std::ostream* os) { *os << c.what; }
class BrokenMixLayout : public ::testing::TestWithParam<MixCase> {};

TEST_P(BrokenMixLayout, SaysSoOnceAndGoesOnToDecorating) {
  OneLayoutChanged res(kMixLayout, GetParam().layout());
  testutil::Game g(res.path());
  auto& d = g.driver;
  d.advance(200);
  // The picker is passed over here, so the flavour it would have chosen is set by hand.
  g.game->globals().SELECTED_FLAVOR = "lime";
  g.game->changeScene("scene_mix");
  // Checked on both sides of the delay: 100 ms before its end the screen must still be there, and
  // 200 ms later, 100 ms past it, the next one must show.
  d.advance(game::Game::kLeadOnMs - 100);
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_mix");
  d.advance(200);
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_decorate");
  EXPECT_EQ(linesWith(d, "going on to scene_decorate"), 1u);
}

// The cases go from a file that is absent or unreadable to one that parses but lacks a usable cup
// or button; all must end in the same way.
INSTANTIATE_TEST_SUITE_P(
    Strand, BrokenMixLayout,
    ::testing::Values(MixCase{"no file", [] { return std::string(); }},
                      MixCase{"not JSON", [] { return std::string("{ not json"); }},
                      MixCase{"no cup", [] { return mixWith([](nlohmann::json& j) { record(j, "cup")["name"] = "mug"; }); }},
                      MixCase{"a power button that sends nothing",
                              [] { return mixWith([](nlohmann::json& j) { record(j, "button_power")["type"] = "image"; }); }},
                      MixCase{"a mix button sending another event",
                              [] { return mixWith([](nlohmann::json& j) { record(j, "button_mix")["dispatch"] = "other"; }); }},
                      MixCase{"no whipped-topping button", [] {
                                // The record stays, but its position is a word instead of a
                                // number, which makes the button count as missing.
                                return mixWith([](nlohmann::json& j) { record(j, "button_whip")["xPos"] = "far"; });
                              }}),
    [](const auto& info) { return testutil::caseName(info.param.what); });

TEST(Strand, AMenuWithoutItsPlayButtonGoesOnToThePicker) {
  // The lambda is called on the spot and hands over the shipped menu without its play button.
  OneLayoutChanged res("assetData/menu/menu.json", [] {
    std::ifstream in(fs::path(WS_RESOURCE_DIR) / "assetData/menu/menu.json");
    nlohmann::json j = nlohmann::json::parse(in);
    auto& list = j["display_objects"];
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->value("dispatch", "") == "play_hit") {
        // erase makes the iterator invalid, so the loop has to stop here.
        list.erase(it);
        break;
      }
    return j.dump();
  }());
  testutil::Game g(res.path());
  auto& d = g.driver;
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_menu");
  // The menu is up from the start, so its delay is already running and no scene change comes
  // first.
  d.advance(game::Game::kLeadOnMs + 50);
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_flavors");
  EXPECT_EQ(linesWith(d, "has no play button"), 1u);
}

// The counterpart of the tests above: with whole layouts, three times the delay passes and nothing
// moves, so leading on comes from the fault and not from mere waiting.
TEST(Strand, TheShippedScreensDoNotLeadOnByThemselves) {
  testutil::Game g;
  auto& d = g.driver;
  d.advance(200);
  g.game->changeScene("scene_mix");
  d.advance(3 * game::Game::kLeadOnMs);
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_mix");
  EXPECT_EQ(linesWith(d, "going on to"), 0u);
}

}  // namespace
