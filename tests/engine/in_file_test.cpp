#include "engine/in_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// splitAt must find the parts std::getline finds: the readers of
// user-dirs.dirs, the credits and resource paths relied on it before.
TEST(SplitAtTest, FindsThePartsGetlineFinds) {
  const std::vector<std::string> texts = {"", "a", "a\n", "\n", "\n\n", "a\n\nb", "a\nb\n", "ab\ncd", "\nx"};
  for (const auto& text : texts) {
    std::vector<std::string> expected;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) expected.push_back(line);
    std::vector<std::string> found;
    for (auto part : eng::splitAt(text, '\n')) found.emplace_back(part);
    EXPECT_EQ(found, expected) << "text \"" << text << "\"";
  }
}

class InFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ws_in_file_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "ten", std::ios::binary) << "0123456789";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(InFileTest, ReadsSeeksAndTellsItsSize) {
  eng::InFile in((dir_ / "ten").string());
  ASSERT_TRUE(in);
  EXPECT_EQ(in.size(), 10u);
  char buf[16] = {};
  EXPECT_EQ(in.read(buf, 4), 4u);
  EXPECT_EQ(std::string(buf, 4), "0123");
  EXPECT_FALSE(in.atEnd());
  // Telling the size leaves the place where it was.
  EXPECT_EQ(in.size(), 10u);
  EXPECT_EQ(in.read(buf, 16), 6u);
  EXPECT_EQ(std::string(buf, 6), "456789");
  EXPECT_TRUE(in.atEnd());
  EXPECT_FALSE(in.failed());
  ASSERT_TRUE(in.seek(8));
  EXPECT_EQ(in.read(buf, 16), 2u);
  EXPECT_EQ(std::string(buf, 2), "89");
}

TEST_F(InFileTest, ReadsWhatIsLeftUpToALimit) {
  // The limit cuts, the end of the file ends, and either way from where
  // the file was left.
  const struct {
    std::uint64_t from;
    std::size_t most;
    const char* got;
  } cases[] = {{0, 4, "0123"}, {0, 100, "0123456789"}, {6, 100, "6789"}, {10, 5, ""}, {3, 0, ""}};
  for (const auto& c : cases) {
    eng::InFile in((dir_ / "ten").string());
    ASSERT_TRUE(in.seek(c.from));
    EXPECT_EQ(in.readUpTo(c.most), c.got) << "from " << c.from << ", at most " << c.most;
    EXPECT_FALSE(in.failed());
  }
}

TEST_F(InFileTest, AMissingFileOrAFolderReadsNothing) {
  eng::InFile missing((dir_ / "none").string());
  EXPECT_FALSE(missing);
  char buf[4];
  EXPECT_EQ(missing.read(buf, sizeof buf), 0u);
  EXPECT_TRUE(missing.failed());
  EXPECT_FALSE(missing.size());
  // A folder may open, but reading it fails rather than ending.
  eng::InFile folder(dir_.string());
  EXPECT_EQ(folder.read(buf, sizeof buf), 0u);
  EXPECT_TRUE(folder.failed());
}

}  // namespace
