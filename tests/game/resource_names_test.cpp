// Every picture a screen of the game shows, and every sound it plays, is in
// the built resource folder and decodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/headless/headless.h"
#include "game_fixture.h"
#include "sound/soundManager.h"

namespace fs = std::filesystem;

namespace {
// Collects the images under root, root included, depth first and parents before children. The
// lambda is held in a std::function captured by reference so that it can call itself.
std::vector<eng::ImagePtr> images(const eng::ObjectPtr& root) {
  std::vector<eng::ImagePtr> out;
  std::function<void(const eng::ObjectPtr&)> walk = [&](const eng::ObjectPtr& o) {
    if (o->kind() == eng::Kind::Image) out.push_back(std::static_pointer_cast<eng::Image>(o));
    if (o->isGroup())
      for (auto& c : static_cast<eng::Group&>(*o).children()) walk(c);
  };
  walk(root);
  return out;
}

// Checks the stage as it stands at the call, so the caller must have brought the screen up first.
// An empty stage fails, since the loop over the images would otherwise pass without checking one.
void expectAllImagesPresent(eng::headless::Driver& d, const std::string& screen) {
  auto list = images(d.engine().stage());
  EXPECT_FALSE(list.empty()) << screen;
  for (auto& img : list) EXPECT_FALSE(img->missing) << screen << ": " << img->path;
  // A console line with "missing" anywhere in it also fails the screen, even when each image now
  // on the stage is fine.
  for (auto& line : d.console()) EXPECT_EQ(line.find("missing"), std::string::npos) << screen << ": " << line;
}
}  // namespace

TEST(ResourceNamesTest, MenuShowsOnlyPicturesThatExist) {
  game::StartOptions opt;
  opt.demoGameButton = true;
  testutil::Game g(WS_RESOURCE_DIR, opt);
  expectAllImagesPresent(g.driver, "menu");
}

TEST(ResourceNamesTest, FlavorPickerShowsOnlyPicturesThatExist) {
  testutil::Game g;
  // Past the guard of the switch to the menu, before asking for the next scene.
  g.driver.advance(200);
  g.game->changeScene("scene_flavors");
  expectAllImagesPresent(g.driver, "flavors");
}

TEST(ResourceNamesTest, EveryPictureNamedInALayoutFileExists) {
  const fs::path root = WS_RESOURCE_DIR;
  size_t named = 0;
  for (auto& entry : fs::recursive_directory_iterator(root / "assetData")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // With exceptions off, bad JSON gives a discarded value instead of throwing, so the assertion
    // can name the file.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << entry.path();
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
      if (j.is_object()) {
        for (auto& [k, v] : j.items()) {
          if (v.is_string() && (k == "filename" || k == "toggleOn" || k == "toggleOff" || k == "untouchedFile" ||
                                k == "touchedFile")) {
            ++named;
            // Names are relative to the resource root, not to the layout file's own folder.
            auto size = eng::pngSize((root / v.get<std::string>()).string());
            EXPECT_TRUE(size) << entry.path().filename() << " names " << v.get<std::string>();
          }
          // Each value is walked, whatever its key, so pictures nested at any depth are found;
          // plain values end the recursion.
          walk(v);
        }
      } else if (j.is_array()) {
        for (auto& v : j) walk(v);
      }
    };
    walk(doc);
  }
  // Without this the test would pass if no layout file named a picture.
  EXPECT_GT(named, 0u);
}

TEST(ResourceNamesTest, EverySoundOfTheTableLoads) {
  eng::headless::Driver d({WS_RESOURCE_DIR, "", 1});
  for (auto& entry : soundManager::soundTable())
    for (auto& file : entry.files) {
      auto path = d.engine().resources().pathFor("assets/sound/" + file);
      // Must be an ASSERT, because path is dereferenced next; the first failure ends the test and
      // leaves later files unchecked.
      ASSERT_TRUE(path) << file;
      auto s = d.audio().loadSound(*path);
      ASSERT_TRUE(s) << file;
      // Both limits are exclusive: a sound of exactly 50 or 3000 ms fails.
      EXPECT_GT(s->lengthMs, 50) << file;
      EXPECT_LT(s->lengthMs, 3000) << file;
    }
}

TEST(ResourceNamesTest, EveryTuneOfTheMusicTableLoads) {
  eng::headless::Driver d({WS_RESOURCE_DIR, "", 1});
  for (auto& entry : soundManager::musicTable()) {
    auto path = d.engine().resources().pathFor("assets/sound/" + entry.file);
    ASSERT_TRUE(path) << entry.file;
    auto s = d.audio().loadSound(*path);
    ASSERT_TRUE(s) << entry.file;
    // Here the limits are inclusive: a tune of exactly 30 or 60 seconds passes.
    EXPECT_GE(s->lengthMs, 30000) << entry.file;
    EXPECT_LE(s->lengthMs, 60000) << entry.file;
  }
}

TEST(ResourceNamesTest, FontsAreInTheResourceFolder) {
  eng::headless::Driver d({WS_RESOURCE_DIR, "", 1});
  // Only the lookup is tested; neither font is loaded here.
  EXPECT_TRUE(d.engine().resources().pathFor("fonts/LiberationSans-Regular.ttf"));
  EXPECT_TRUE(d.engine().resources().pathFor("fonts/CherryBomb-Regular.otf"));
}
