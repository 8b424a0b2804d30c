// Reading JSON data files from the resource and documents folders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/headless/headless.h"
#include "utility/fileParsing.h"

using eng::Folder;
using eng::headless::Driver;
namespace fs = std::filesystem;

namespace {

fs::path scratchFolder(const char* stem) {
  std::string templ = (fs::temp_directory_path() / (std::string(stem) + "_XXXXXX")).string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("no scratch folder");
  return templ;
}

size_t openFiles() {
  size_t n = 0;
  for (auto it = fs::directory_iterator("/proc/self/fd"); it != fs::directory_iterator(); ++it) ++n;
  return n;
}

}  // namespace

class FileParsingTest : public ::testing::Test {
 protected:
  FileParsingTest() : resources(scratchFolder("ws_res")), documents(scratchFolder("ws_docs")) {
    write(resources / "data/layout.json", R"({"display_objects": [{"name": "a"}], "other": 1})");
    write(resources / "data/empty.json", "");
    write(resources / "data/blank.json", "  \n\t ");
    write(resources / "data/broken.json", R"({"display_objects": [)");
    write(resources / "data/trailing.json", R"({"a": 1} {"b": 2})");
    write(resources / "data/list.json", "[1, 2, 3]");
    write(documents / "notes.json", R"({"where": "documents"})");
    driver = std::make_unique<Driver>(eng::headless::DriverOptions{resources.string(), documents.string()});
  }
  ~FileParsingTest() override {
    driver.reset();
    std::error_code ec;
    fs::remove_all(resources, ec);
    fs::remove_all(documents, ec);
  }
  static void write(const fs::path& p, const std::string& content) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }

  fs::path resources, documents;
  std::unique_ptr<Driver> driver;
};

TEST_F(FileParsingTest, ReadsALayoutFromTheResourceFolder) {
  auto data = fileParsing::loadData("data/layout.json", Folder::Resource);
  ASSERT_TRUE(data);
  ASSERT_TRUE(data->is_object());
  ASSERT_TRUE((*data)["display_objects"].is_array());
  EXPECT_EQ((*data)["display_objects"][0]["name"], "a");
}

TEST_F(FileParsingTest, ReadsAnyJsonValue) {
  auto data = fileParsing::loadData("data/list.json", Folder::Resource);
  ASSERT_TRUE(data);
  EXPECT_EQ(*data, nlohmann::json({1, 2, 3}));
}

TEST_F(FileParsingTest, TwoReadsAreIndependentValues) {
  auto first = fileParsing::loadData("data/layout.json", Folder::Resource);
  ASSERT_TRUE(first);
  (*first)["display_objects"].clear();
  (*first)["added"] = true;
  auto second = fileParsing::loadData("data/layout.json", Folder::Resource);
  ASSERT_TRUE(second);
  EXPECT_EQ((*second)["display_objects"].size(), 1u);
  EXPECT_FALSE(second->contains("added"));
}

TEST_F(FileParsingTest, NothingIsCached) {
  write(documents / "notes.json", R"({"version": 1})");
  EXPECT_EQ((*fileParsing::loadData("notes.json"))["version"], 1);
  write(documents / "notes.json", R"({"version": 2})");
  EXPECT_EQ((*fileParsing::loadData("notes.json"))["version"], 2);
}

TEST_F(FileParsingTest, TheDocumentsFolderIsTheDefault) {
  auto data = fileParsing::loadData("notes.json");
  ASSERT_TRUE(data);
  EXPECT_EQ((*data)["where"], "documents");
  EXPECT_FALSE(fileParsing::loadData("notes.json", Folder::Resource));
  EXPECT_FALSE(fileParsing::loadData("data/layout.json"));
}

struct NothingCase {
  const char* what;
  const char* name;
  Folder folder;
};
void PrintTo(const NothingCase& c, std::ostream* os) { *os << c.what; }

class YieldsNothing : public FileParsingTest, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(YieldsNothing, AndLeavesNoFileOpenAndSaysNothing) {
  const NothingCase& c = GetParam();
  const size_t before = openFiles();
  EXPECT_FALSE(fileParsing::loadData(c.name, c.folder)) << c.what;
  EXPECT_EQ(openFiles(), before);
  EXPECT_TRUE(driver->console().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Data, YieldsNothing,
    ::testing::Values(NothingCase{"missing from the resources", "data/nope.json", Folder::Resource},
                      NothingCase{"missing from the documents", "nope.json", Folder::Documents},
                      NothingCase{"a folder", "data", Folder::Resource},
                      NothingCase{"a folder in the documents", "", Folder::Documents},
                      NothingCase{"empty", "data/empty.json", Folder::Resource},
                      NothingCase{"only spaces", "data/blank.json", Folder::Resource},
                      NothingCase{"cut short", "data/broken.json", Folder::Resource},
                      NothingCase{"two values", "data/trailing.json", Folder::Resource},
                      NothingCase{"climbing out", "../ws_docs/notes.json", Folder::Resource},
                      NothingCase{"an absolute path", "/etc/hostname", Folder::Resource},
                      NothingCase{"an absolute path in the documents", "/etc/hostname", Folder::Documents}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(FileParsingTest, ASuccessfulReadLeavesNoFileOpen) {
  const size_t before = openFiles();
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(fileParsing::loadData("data/layout.json", Folder::Resource));
  EXPECT_EQ(openFiles(), before);
}
