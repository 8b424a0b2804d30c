// The game's fonts by name: the files of the resource folder (or its links
// to Debian's files of the same fonts), and a font the system has, with one
// line naming the missing file, where one is not there.
#include "engine/fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/console.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;

// Checks which file standardFonts settles on for each name in kFonts when the resource folder
// holds the font, lacks it, or has a symbolic link in its place. Each of the two fixtures builds a
// temporary folder in SetUp, changes it as the case says and then points files_ at it. The test
// body calls standardFonts with a console that appends to console_, then compares fileFor's
// answers and the collected lines with the case. The last test fills a FontTable by hand, with
// paths that are never opened, to check which names fall back to Arial.
struct StandardFont {
  const char* name;
  const char* file;  // in the resource folder's fonts/
};
// The file names double as keys: the cases name fonts by them and the tests match them by exact
// string, so a spelling changed here must change in the cases too.
const StandardFont kFonts[] = {{"Arial", "LiberationSans-Regular.ttf"},
                               {"ArialBold", "LiberationSans-Bold.ttf"},
                               {"CherryBomb", "CherryBomb-Regular.otf"}};

struct MissingCase {
  const char* name;
  // Its size is also the number of console lines expected. A misspelt name removes nothing and
  // raises no error in SetUp, but the test then fails on the count.
  std::set<std::string> removed;  // font files taken out of the folder
};

// googletest finds this by the argument's namespace, so it has to stay in the same namespace as
// the type; a failing case then prints its name, not its raw bytes.
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class StandardFontsTest : public ::testing::TestWithParam<MissingCase> {
 protected:
  void SetUp() override {
    sdltest::copyFonts(dir_.path());
    for (const std::string& f : GetParam().removed) fs::remove(dir_.path() / "fonts" / f);
    files_.setResourceDir(dir_.path().string());
  }

  sdltest::TempDir dir_;
  eng::Resources files_;
  std::vector<std::string> console_;
};

TEST_P(StandardFontsTest, FolderFilesOrASystemFontWithOneLineEach) {
  const eng::FontTable table = eng::standardFonts(files_, eng::Console([this](const std::string& l) { console_.push_back(l); }));
  const std::string folder = (dir_.path() / "fonts").string();
  for (const StandardFont& f : kFonts) {
    const std::string file = table.fileFor(f.name);
    const bool missing = GetParam().removed.count(f.file) > 0;
    if (missing) {
      // rfind from position 0 can match only at the start, so npos means the path doesn't begin
      // with the folder: the font came from elsewhere.
      EXPECT_EQ(file.rfind(folder, 0), std::string::npos) << f.name << ": " << file;
      EXPECT_TRUE(fs::is_regular_file(file)) << f.name << ": " << file;
    } else {
      EXPECT_EQ(file, folder + "/" + f.file) << f.name;
    }
    // Counts the lines naming this file. In BoldMissing that is one for LiberationSans-Bold.ttf
    // and none for the other two.
    int lines = 0;
    for (const std::string& l : console_)
      if (l.find(std::string("fonts/") + f.file) != std::string::npos) ++lines;
    EXPECT_EQ(lines, missing ? 1 : 0) << f.name;
  }
  // Together with the counts per font this rules out lines about anything else: three for
  // NoneInTheFolder, none for AllInTheFolder.
  EXPECT_EQ(console_.size(), GetParam().removed.size());
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, StandardFontsTest,
    ::testing::Values(MissingCase{"AllInTheFolder", {}}, MissingCase{"TitleFontMissing", {"CherryBomb-Regular.otf"}},
                      MissingCase{"BoldMissing", {"LiberationSans-Bold.ttf"}},
                      MissingCase{"NoneInTheFolder",
                                  {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "CherryBomb-Regular.otf"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The installed game's folder links its fonts to Debian's files of them.
// A link is taken only when it leads to that very font's Debian file.
struct LinkCase {
  const char* name;
  const char* file;    // in the folder's fonts/, made a link
  std::string target;  // where the link leads; "copy" for a copy outside the folder
  bool taken;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

// Ends in a slash because the cases append a file name to it. The cases with taken set need these
// Debian files installed, since fs::canonical throws on a path that doesn't exist.
const std::string kLiberation = "/usr/share/fonts/truetype/liberation2/";
const std::string kCherryBomb = "/usr/share/fonts/opentype/cherrybomb/CherryBomb-Regular.otf";

class FontLinksTest : public ::testing::TestWithParam<LinkCase> {
 protected:
  void SetUp() override {
    sdltest::copyFonts(dir_.path() / "res");
    const LinkCase& c = GetParam();
    const fs::path link = dir_.path() / "res/fonts" / c.file;
    std::string target = c.target;
    // The copy has to be made while link is still the ordinary font file. It lands beside res,
    // with the same bytes as the font but in another place.
    if (target == "copy") {
      target = (dir_.path() / c.file).string();
      fs::copy_file(link, target);
    }
    // create_symlink fails if the name is taken, so the file goes first. The target need not
    // exist, which BoldToNothing relies on.
    fs::remove(link);
    fs::create_symlink(target, link);
    files_.setResourceDir((dir_.path() / "res").string());
  }

  sdltest::TempDir dir_;
  eng::Resources files_;
  std::vector<std::string> console_;
};

TEST_P(FontLinksTest, OnlyALinkToThatFontsDebianFileIsTaken) {
  const LinkCase& c = GetParam();
  const eng::FontTable table = eng::standardFonts(files_, eng::Console([this](const std::string& l) { console_.push_back(l); }));
  const StandardFont* font = nullptr;
  for (const StandardFont& f : kFonts)
    if (std::string(f.file) == c.file) font = &f;
  ASSERT_NE(font, nullptr);
  const std::string file = table.fileFor(font->name);
  if (c.taken) {
    // Both sides are compared with links resolved, so the test also holds where the Debian path
    // itself passes through a link.
    EXPECT_EQ(fs::path(file), fs::canonical(c.target)) << file;
    EXPECT_TRUE(console_.empty()) << console_.front();
  } else {
    // Stops here on any other count, so console_[0] below is never read from an empty vector.
    ASSERT_EQ(console_.size(), 1u);
    EXPECT_NE(console_[0].find(std::string("font missing: fonts/") + c.file), std::string::npos) << console_[0];
    // Tests against the whole temporary folder, not just res/fonts, so neither the link nor the
    // copy beside res may be the answer.
    EXPECT_EQ(file.rfind(dir_.path().string(), 0), std::string::npos) << file;
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
  }
  // The other fonts are the folder's own.
  for (const StandardFont& f : kFonts) {
    if (&f == font) continue;
    EXPECT_EQ(table.fileFor(f.name), (dir_.path() / "res/fonts" / f.file).string()) << f.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, FontLinksTest,
    ::testing::Values(LinkCase{"RegularToDebian", "LiberationSans-Regular.ttf", kLiberation + "LiberationSans-Regular.ttf", true},
                      LinkCase{"TitleToDebian", "CherryBomb-Regular.otf", kCherryBomb, true},
                      LinkCase{"TitleToAnotherFont", "CherryBomb-Regular.otf", kLiberation + "LiberationSans-Bold.ttf", false},
                      LinkCase{"BoldToACopyOutside", "LiberationSans-Bold.ttf", "copy", false},
                      LinkCase{"BoldToNothing", "LiberationSans-Bold.ttf", "/nonexistent/LiberationSans-Bold.ttf", false}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty table gives an empty string. Once Arial is set, the empty name, "default" and the
// unknown "Comic" all give Arial's file, while a name set for itself keeps its own.
TEST(FontTableTest, DefaultAndUnknownNamesMeanArial) {
  eng::FontTable table;
  EXPECT_EQ(table.fileFor("Arial"), "");  // no font at all
  table.set("Arial", "/fonts/a.ttf");
  table.set("CherryBomb", "/fonts/c.otf");
  for (const char* name : {"", "default", "Arial", "Comic"}) EXPECT_EQ(table.fileFor(name), "/fonts/a.ttf") << name;
  EXPECT_EQ(table.fileFor("CherryBomb"), "/fonts/c.otf");
}

}  // namespace
