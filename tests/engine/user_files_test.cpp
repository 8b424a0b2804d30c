/*
 * Checks which per-user folder the engine picks from environment variables and user-dirs.dirs, and
 * how it writes and reads whole files. The folder cases run as a table: the test turns a row into
 * an environment map and hands eng::userFolder a lookup over it, so the row, not the machine,
 * supplies the variables. The file tests share a fixture whose scratch folder is removed before
 * and after each test. Scratch names carry the process id, which keeps test processes running side
 * by side apart.
 */
#include "engine/user_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// An expected value of nullopt means that no folder can be named, as with neither a usable
// variable nor a usable home.
struct FolderCase {
  const char* what;
  eng::UserFolder which;
  std::map<std::string, std::string> env;
  const char* userDirs;  // the text of $config/user-dirs.dirs, or nullptr
  std::optional<std::string> expected;
};
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.what; }

class UserFolders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UserFolders, FollowTheDesktopsRules) {
  const FolderCase& c = GetParam();
  const fs::path config = fs::temp_directory_path() / ("ws_userdirs_" + std::to_string(::getpid()));
  fs::remove_all(config);
  auto env = c.env;
  if (c.userDirs) {
    fs::create_directories(config);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // userFolder looks for it.
    std::ofstream(config / "user-dirs.dirs") << c.userDirs;
    // This replaces any XDG_CONFIG_HOME in the row, so a row with userDirs cannot test a value of
    // its own for it.
    env["XDG_CONFIG_HOME"] = config.string();
  }
  // The returned pointer lies inside env's strings, so env must not change while the lookup is in
  // use.
  auto lookup = [&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  EXPECT_EQ(eng::userFolder(c.which, lookup), c.expected);
  fs::remove_all(config);
}

using UF = eng::UserFolder;
// A relative path counts as unset: "conf" gives way to /h/.config, and a home of "h" gives
// nothing. A pictures entry equal to the home folder is passed over too, so "$HOME/" yields
// /h/Pictures.
INSTANTIATE_TEST_SUITE_P(
    Engine, UserFolders,
    ::testing::Values(
        FolderCase{"config from its variable", UF::Config, {{"XDG_CONFIG_HOME", "/x/conf"}, {"HOME", "/h"}}, nullptr,
                   "/x/conf"},
        FolderCase{"config under home", UF::Config, {{"HOME", "/h"}}, nullptr, "/h/.config"},
        FolderCase{"a relative variable is ignored", UF::Config, {{"XDG_CONFIG_HOME", "conf"}, {"HOME", "/h"}},
                   nullptr, "/h/.config"},
        FolderCase{"data from its variable", UF::Data, {{"XDG_DATA_HOME", "/x/data"}}, nullptr, "/x/data"},
        FolderCase{"data under home", UF::Data, {{"HOME", "/h"}}, nullptr, "/h/.local/share"},
        FolderCase{"no home and no variable", UF::Data, {}, nullptr, std::nullopt},
        FolderCase{"a relative home", UF::Config, {{"HOME", "h"}}, nullptr, std::nullopt},
        FolderCase{"pictures named under home", UF::Pictures, {{"HOME", "/h"}},
                   "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/h/Bilder"},
        FolderCase{"pictures named absolutely", UF::Pictures, {{"HOME", "/h"}}, "XDG_PICTURES_DIR=\"/srv/pics\"\n",
                   "/srv/pics"},
        FolderCase{"pictures set to home itself", UF::Pictures, {{"HOME", "/h"}}, "XDG_PICTURES_DIR=\"$HOME/\"\n",
                   "/h/Pictures"},
        FolderCase{"pictures not named", UF::Pictures, {{"HOME", "/h"}}, "XDG_MUSIC_DIR=\"$HOME/Music\"\n",
                   "/h/Pictures"},
        FolderCase{"pictures without the file", UF::Pictures, {{"HOME", "/h"}}, nullptr, "/h/Pictures"}),
    [](const auto& info) {
      std::string n;
      bool up = true;
      // GoogleTest accepts no spaces in a case name, so each word is capitalised and joined: "a
      // relative home" becomes ARelativeHome.
      for (char ch : std::string(info.param.what)) {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
          n += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
          up = false;
        } else {
          up = true;
        }
      }
      return n;
    });

class WholeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("ws_whole_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folder is cleared but not made, so a test can see writeFileWhole create it.
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Sorted because directory_iterator promises no order; it throws if dir_ does not exist.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path dir_;
};

TEST_F(WholeFiles, WriteMakesTheFolderReplacesTheFileAndLeavesNoTemporaryFile) {
  std::string error;
  eng::ReadFault fault;
  const std::string path = (dir_ / "deep" / "a.txt").string();
  ASSERT_TRUE(eng::writeFileWhole(path, "first", error)) << error;
  ASSERT_TRUE(eng::writeFileWhole(path, "second", error)) << error;
  EXPECT_EQ(eng::readFileUpTo(path, 100, fault), "second");
  // A temporary file left beside the target would show here as a second name.
  EXPECT_EQ(std::vector<std::string>{"a.txt"}, [&] {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir_ / "deep")) out.push_back(e.path().filename().string());
    return out;
  }());
}

TEST_F(WholeFiles, AFolderThatCannotBeMadeLeavesEverythingAsItWas) {
  fs::create_directories(dir_);
  // A plain file where the path needs a folder makes the write fail whatever the user's
  // permissions are.
  std::ofstream(dir_ / "file") << "in the way";
  std::string error;
  EXPECT_FALSE(eng::writeFileWhole((dir_ / "file" / "a.txt").string(), "x", error));
  EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
  EXPECT_EQ(names(), std::vector<std::string>{"file"});
}

TEST_F(WholeFiles, ReadingTellsMissingUnreadableAndTooLargeApart) {
  fs::create_directories(dir_ / "sub");
  // One byte over the limit of 100; the last check reads the same file with a limit of 101, so the
  // limit itself is allowed.
  std::ofstream(dir_ / "big") << std::string(101, 'x');
  eng::ReadFault fault{};
  EXPECT_FALSE(eng::readFileUpTo((dir_ / "none").string(), 100, fault));
  EXPECT_EQ(fault, eng::ReadFault::Missing);
  EXPECT_FALSE(eng::readFileUpTo((dir_ / "sub").string(), 100, fault));
  EXPECT_EQ(fault, eng::ReadFault::Unreadable);
  EXPECT_FALSE(eng::readFileUpTo((dir_ / "big").string(), 100, fault));
  EXPECT_EQ(fault, eng::ReadFault::TooLarge);
  EXPECT_STREQ(eng::describe(fault), "too large");
  EXPECT_EQ(eng::readFileUpTo((dir_ / "big").string(), 101, fault), std::string(101, 'x'));
}

}  // namespace
