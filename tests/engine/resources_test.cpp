/*
 * Checks how relative names become file paths, and a few small engine services beside that:
 * opening links, standing in for a missing image, and seeded random numbers. The path tests share
 * a fixture that builds a small tree on disk, with a file inside the resource folder, one outside
 * it and a link between the two, and then judge the answers of pathFor. The link and image tests
 * run a headless driver and read back what its backend and its printed lines recorded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/headless/headless.h"

using namespace eng;
namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side out of each other's tree. Tests
  // within one process reuse the name, so each relies on the removal in TearDown.
  fs::path dir = fs::temp_directory_path() / ("ws_res_" + std::to_string(::getpid()));
  Resources res;
  void SetUp() override {
    fs::create_directories(dir / "res/assetData/menu");
    fs::create_directories(dir / "outside");
    std::ofstream(dir / "res/assetData/menu/menu.json") << "{}";
    std::ofstream(dir / "outside/secret.txt") << "x";
    // The link itself lies inside the resource folder but its target does not, so judging the text
    // of a name alone would let link/secret.txt through.
    fs::create_symlink(dir / "outside", dir / "res/link");
    res.setResourceDir((dir / "res").string());
    res.setDocumentsDir((dir / "docs").string());
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(ResourcesTest, ResolvesExistingFilesInside) {
  auto p = res.pathFor("assetData/menu/menu.json");
  ASSERT_TRUE(p);
  EXPECT_TRUE(fs::exists(*p));
  EXPECT_FALSE(res.pathFor("assetData/menu/missing.json"));
}

TEST_F(ResourcesTest, RefusesPathsLeadingOut) {
  // Two of these names, ../outside/secret.txt and link/secret.txt, lead to a file that exists, so
  // the refusal cannot come from a missing file. Doubled and trailing slashes are refused as well,
  // even where the name stays inside.
  for (const char* bad : {"../outside/secret.txt", "/etc/passwd", "assetData/../../outside/secret.txt",
                          "link/secret.txt", "", "assetData//menu/menu.json", "assetData\\menu\\menu.json",
                          "assetData/menu/", "assetData/menu/..", "..", "/", "assetData/menu/menu.json/"}) {
    EXPECT_FALSE(res.pathFor(bad)) << bad;
  }
}

TEST_F(ResourcesTest, DocumentsFolderGivesAPathForFilesNotYetThere) {
  auto p = res.pathFor("notes.json", Folder::Documents);
  ASSERT_TRUE(p);
  EXPECT_FALSE(fs::exists(*p));
  EXPECT_FALSE(res.pathFor("../notes.json", Folder::Documents));
}

TEST_F(ResourcesTest, AnswersStayTheSameWhenAskedAgain) {
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(res.pathFor("assetData/menu/menu.json")) << round;
    EXPECT_FALSE(res.pathFor("assetData/menu/missing.json")) << round;
    // A refusal must hold on the second round too, when the answer may be a remembered one.
    EXPECT_FALSE(res.pathFor("link/secret.txt")) << round;
    EXPECT_FALSE(res.pathFor("../outside/secret.txt")) << round;
  }
}

TEST_F(ResourcesTest, AnotherFolderForgetsTheAnswersOfTheFirst) {
  ASSERT_TRUE(res.pathFor("assetData/menu/menu.json"));
  // Asked before the switch on purpose: a remembered refusal would make the same question fail
  // below, where the file is inside the new folder.
  ASSERT_FALSE(res.pathFor("secret.txt"));
  res.setResourceDir((dir / "outside").string());
  EXPECT_FALSE(res.pathFor("assetData/menu/menu.json"));
  auto p = res.pathFor("secret.txt");
  ASSERT_TRUE(p);
  EXPECT_EQ(fs::path(*p), dir / "outside/secret.txt");
}

TEST_F(ResourcesTest, TheDocumentsFolderIsCheckedOnEveryAsk) {
  // It can change while the game runs: a link made there later that leads
  // out is refused, though the same path was fine before.
  fs::create_directories(dir / "docs");
  ASSERT_TRUE(res.pathFor("saved/notes.json", Folder::Documents));
  // The name saved/notes.json now leads through the link to the outside folder.
  fs::create_symlink(dir / "outside", dir / "docs/saved");
  EXPECT_FALSE(res.pathFor("saved/notes.json", Folder::Documents));
}

TEST(LinksTest, OnlyWebLinksOpen) {
  headless::Driver d;
  EXPECT_TRUE(d.engine().openURL("https://example.org/games"));
  EXPECT_TRUE(d.engine().openURL("http://example.org"));
  EXPECT_FALSE(d.engine().openURL("file:///etc/passwd"));
  EXPECT_FALSE(d.engine().openURL("javascript:alert(1)"));
  EXPECT_FALSE(d.engine().openURL("https://example.org/a b"));
  EXPECT_EQ(d.backend().urls, (std::vector<std::string>{"https://example.org/games", "http://example.org"}));
}

TEST(ImageTest, MissingImageGetsPlaceholderAndOneLine) {
  headless::Driver d;
  auto a = d.engine().newImageRect(d.engine().sceneLayer(), "assets/images/none.png", 100, 50);
  // The same missing file again, this time without a size: the placeholder must bring a width of
  // its own, and the second request must not print a second line.
  auto b = d.engine().newImage(d.engine().sceneLayer(), "assets/images/none.png");
  EXPECT_TRUE(a->missing);
  EXPECT_EQ(a->width, 100);
  EXPECT_EQ(a->height, 50);
  EXPECT_GT(b->width, 0);
  EXPECT_EQ(d.countPrinted("image missing or unreadable: assets/images/none.png"), 1u);
}

TEST(RandomTest, SeededGeneratorRepeats) {
  Random rng;
  rng.seed(7);
  std::vector<int> a, b;
  for (int i = 0; i < 5; ++i) a.push_back(rng.nextInt(1, 100));
  rng.seed(7);
  for (int i = 0; i < 5; ++i) b.push_back(rng.nextInt(1, 100));
  EXPECT_EQ(a, b);
  // Both bounds belong to the range. Only the range is checked here, not that each of the three
  // values turns up.
  for (int i = 0; i < 1000; ++i) {
    int v = rng.nextInt(1, 3);
    ASSERT_TRUE(v >= 1 && v <= 3);
  }
}
