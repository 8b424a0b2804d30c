// The grown-ups' command line, and where the game finds its resource folder
// from the folder of its executable.
#include "app/commandLine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/console.h"

namespace {

namespace fs = std::filesystem;
using commandLine::Action;

// One command line and what it should give. The two flags are compared only when the action is
// Run. The name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
struct ParseCase {
  const char* name;
  std::vector<std::string> args;
  Action action;
  bool fullscreen;
  bool mute;
};

class CommandLineParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParse, GivesTheActionAndOptions) {
  const ParseCase& c = GetParam();
  const commandLine::Parsed p = commandLine::parse(c.args);
  EXPECT_EQ(p.action, c.action);
  // The rows for the other actions carry false in both flags just to fill them.
  if (c.action == Action::Run) {
    EXPECT_EQ(p.options.fullscreen, c.fullscreen);
    EXPECT_EQ(p.options.mute, c.mute);
  }
  // The error text is there exactly when the action is Error, so a caller may go by either.
  EXPECT_EQ(p.error.empty(), c.action != Action::Error) << p.error;
}

// Of --fullscreen and --window the later one counts. --help wins even after an unknown option,
// whereas one bad argument spoils good ones before it.
const ParseCase kParseCases[] = {
    {"Nothing", {}, Action::Run, false, false},
    {"Fullscreen", {"--fullscreen"}, Action::Run, true, false},
    {"WindowIsTheDefault", {"--window"}, Action::Run, false, false},
    {"LastOfFullscreenAndWindowWins", {"--fullscreen", "--window"}, Action::Run, false, false},
    {"WindowThenFullscreen", {"--window", "--fullscreen"}, Action::Run, true, false},
    {"Mute", {"--mute"}, Action::Run, false, true},
    {"MuteAndFullscreen", {"--mute", "--fullscreen"}, Action::Run, true, true},
    {"Help", {"--help"}, Action::Help, false, false},
    {"ShortHelp", {"-h"}, Action::Help, false, false},
    {"Version", {"--version"}, Action::Version, false, false},
    {"HelpWinsOverAnUnknownOption", {"--bogus", "--help"}, Action::Help, false, false},
    {"UnknownOption", {"--fulscreen"}, Action::Error, false, false},
    {"UnknownShortOption", {"-f"}, Action::Error, false, false},
    {"AFileName", {"picture.png"}, Action::Error, false, false},
    {"AnEmptyArgument", {""}, Action::Error, false, false},
    {"OptionsAreWholeWords", {"--mute=yes"}, Action::Error, false, false},
    {"AGoodOptionThenABadOne", {"--mute", "--loud"}, Action::Error, false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineParse, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, ErrorNamesTheArgument) {
  // A leading dash makes an argument an option; anything else is called unexpected.
  EXPECT_EQ(commandLine::parse({"--loud"}).error, "unknown option: --loud");
  EXPECT_EQ(commandLine::parse({"song.mp3"}).error, "unexpected argument: song.mp3");
}

TEST(CommandLine, HelpNamesEveryOption) {
  const std::string help = commandLine::helpText();
  // F11 is a key, not an option, but the help has to name it too.
  for (const char* option : {"--fullscreen", "--window", "--mute", "--help", "--version", "F11"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  EXPECT_EQ(help.back(), '\n');
  EXPECT_EQ(commandLine::versionText("1.2.3"), "whirlyshake 1.2.3\n");
}

// A made-up prefix with a build-style and an installed-style layout.
class ResourceDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs at the same time out of each other's folders.
    root_ = fs::temp_directory_path() / ("ws_resource_dir_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "bin");
  }
  void TearDown() override {
    fs::remove_all(root_);
  }
  // A folder counts as the resource folder by having assetData in it, so this is all a layout
  // needs.
  void layouts(const fs::path& dir) { fs::create_directories(dir / "assetData"); }
  std::string bin() const { return (root_ / "bin").string(); }
  fs::path root_;
  std::vector<std::string> console_;
  // Collects the lines in this fixture's console_, so a test can check that nothing was said.
  const eng::Console console{[this](const std::string& l) { console_.push_back(l); }};
};

TEST_F(ResourceDir, BesideTheExecutableFirst) {
  layouts(root_ / "bin" / "resources");
  layouts(root_ / "share" / "whirlyshake");
  // Both places would do here, so the order alone decides.
  EXPECT_EQ(commandLine::findResourceDir(bin(), console), (root_ / "bin" / "resources").string());
  EXPECT_TRUE(console_.empty());
}

TEST_F(ResourceDir, ThenTheInstallPrefixOfTheExecutable) {
  layouts(root_ / "share" / "whirlyshake");
  // The paths are compared as text, so the result must not keep a ".." from stepping out of bin.
  EXPECT_EQ(commandLine::findResourceDir(bin(), console), (root_ / "share" / "whirlyshake").string());
  EXPECT_TRUE(console_.empty());
}

TEST_F(ResourceDir, AFolderWithoutLayoutsDoesNotCount) {
  // The folder beside the executable exists but has no assetData, so the search has to go on.
  fs::create_directories(root_ / "bin" / "resources" / "fonts");
  layouts(root_ / "share" / "whirlyshake");
  EXPECT_EQ(commandLine::findResourceDir(bin(), console), (root_ / "share" / "whirlyshake").string());
}

TEST_F(ResourceDir, NeitherGivesTheFirstAndSaysSoOnce) {
  // Even without a find a path comes back, the one beside the executable, and the single console
  // line tells of the failure.
  EXPECT_EQ(commandLine::findResourceDir(bin(), console), (root_ / "bin" / "resources").string());
  ASSERT_EQ(console_.size(), 1u);
  EXPECT_NE(console_[0].find("no resource folder"), std::string::npos) << console_[0];
  EXPECT_NE(console_[0].find("share/whirlyshake"), std::string::npos) << console_[0];
}

}  // namespace
