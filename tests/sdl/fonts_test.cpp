// The game's fonts by name: the files of the resource folder, and a font
// the system has, with one line naming the missing file, where one is not
// there.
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

struct StandardFont {
  const char* name;
  const char* file;  // in the resource folder's fonts/
};
const StandardFont kFonts[] = {{"Arial", "LiberationSans-Regular.ttf"},
                               {"ArialBold", "LiberationSans-Bold.ttf"},
                               {"CherryBomb", "CherryBomb-Regular.otf"}};

struct MissingCase {
  const char* name;
  std::set<std::string> removed;  // font files taken out of the folder
};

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
      EXPECT_EQ(file.rfind(folder, 0), std::string::npos) << f.name << ": " << file;
      EXPECT_TRUE(fs::is_regular_file(file)) << f.name << ": " << file;
    } else {
      EXPECT_EQ(file, folder + "/" + f.file) << f.name;
    }
    int lines = 0;
    for (const std::string& l : console_)
      if (l.find(std::string("fonts/") + f.file) != std::string::npos) ++lines;
    EXPECT_EQ(lines, missing ? 1 : 0) << f.name;
  }
  EXPECT_EQ(console_.size(), GetParam().removed.size());
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, StandardFontsTest,
    ::testing::Values(MissingCase{"AllInTheFolder", {}}, MissingCase{"TitleFontMissing", {"CherryBomb-Regular.otf"}},
                      MissingCase{"BoldMissing", {"LiberationSans-Bold.ttf"}},
                      MissingCase{"NoneInTheFolder",
                                  {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "CherryBomb-Regular.otf"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FontTableTest, DefaultAndUnknownNamesMeanArial) {
  eng::FontTable table;
  EXPECT_EQ(table.fileFor("Arial"), "");  // no font at all
  table.set("Arial", "/fonts/a.ttf");
  table.set("CherryBomb", "/fonts/c.otf");
  for (const char* name : {"", "default", "Arial", "Comic"}) EXPECT_EQ(table.fileFor(name), "/fonts/a.ttf") << name;
  EXPECT_EQ(table.fileFor("CherryBomb"), "/fonts/c.otf");
}

}  // namespace
