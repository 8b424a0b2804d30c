// Reading JSON data files from the resource and documents folders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/headless/headless.h"
#include "game_fixture.h"
#include "utility/fileParsing.h"

using eng::Folder;
using eng::headless::Driver;
using FaultKind = loadFault::Kind;
namespace fs = std::filesystem;

namespace {

// mkdtemp rewrites the six X characters in place and creates the directory, so templ must be a
// writable buffer and holds the real path afterwards. The name is unique on each call, so fixtures
// running side by side do not touch each other's files.
fs::path scratchFolder(const char* stem) {
  std::string templ = (fs::temp_directory_path() / (std::string(stem) + "_XXXXXX")).string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("no scratch folder");
  return templ;
}

// Counts this process's open descriptors through /proc. Walking the directory holds a descriptor
// of its own, which is counted too, so the number only means something when compared with another
// call.
size_t openFiles() {
  size_t n = 0;
  for (auto it = fs::directory_iterator("/proc/self/fd"); it != fs::directory_iterator(); ++it) ++n;
  return n;
}

}  // namespace

// A scratch area holding the resource folder, the documents folder and,
// beside them, a valid data file that neither folder holds.
class FileParsingTest : public ::testing::Test {
 protected:
  // The order matters: write() creates the parent folders that the symlinks are then placed in,
  // and the driver comes last, when both of its folders are already filled.
  FileParsingTest()
      : root(scratchFolder("ws_data")), resources(root / "res"), documents(root / "docs"), outside(root / "outside.json") {
    write(resources / "data/layout.json", R"({"display_objects": [{"name": "a"}], "other": 1})");
    write(resources / "data/empty.json", "");
    write(resources / "data/blank.json", "  \n\t ");
    write(resources / "data/broken.json", R"({"display_objects": [)");
    write(resources / "data/trailing.json", R"({"a": 1} {"b": 2})");
    write(resources / "data/list.json", "[1, 2, 3]");
    write(documents / "notes.json", R"({"where": "documents"})");
    write(outside, R"({"where": "outside"})");
    fs::create_symlink(outside, resources / "data/link.json");
    fs::create_symlink(outside, documents / "link.json");
    driver = std::make_unique<Driver>(eng::headless::DriverOptions{resources.string(), documents.string()});
  }
  ~FileParsingTest() override {
    // The driver goes before its folders do; left to member destruction, it would outlive them.
    driver.reset();
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem_error, which must not
    // escape a destructor. Symlinks are removed themselves, not followed.
    fs::remove_all(root, ec);
  }
  // Creates missing parent folders and replaces any earlier content. The stream is a temporary, so
  // it is flushed and closed by the end of its statement: a test can read the file at once, and no
  // descriptor is left to disturb openFiles().
  static void write(const fs::path& p, const std::string& content) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
  std::optional<nlohmann::json> load(const std::string& name, Folder folder = Folder::Documents) {
    return fileParsing::loadData(driver->engine(), name, folder);
  }

  // root must stay declared first, because members are initialised in declaration order and the
  // other three paths are built from it.
  fs::path root, resources, documents, outside;
  std::unique_ptr<Driver> driver;
};

TEST_F(FileParsingTest, ReadsALayoutFromTheResourceFolder) {
  auto data = load("data/layout.json", Folder::Resource);
  ASSERT_TRUE(data);
  ASSERT_TRUE(data->is_object());
  ASSERT_TRUE((*data)["display_objects"].is_array());
  EXPECT_EQ((*data)["display_objects"][0]["name"], "a");
}

TEST_F(FileParsingTest, ReadsAnyJsonValue) {
  auto data = load("data/list.json", Folder::Resource);
  ASSERT_TRUE(data);
  EXPECT_EQ(*data, nlohmann::json({1, 2, 3}));
}

TEST_F(FileParsingTest, TwoReadsAreIndependentValues) {
  auto first = load("data/layout.json", Folder::Resource);
  ASSERT_TRUE(first);
  (*first)["display_objects"].clear();
  (*first)["added"] = true;
  // Read while the altered first value is still alive, so storage shared between the two would
  // show up as an empty array or an "added" key.
  auto second = load("data/layout.json", Folder::Resource);
  ASSERT_TRUE(second);
  EXPECT_EQ((*second)["display_objects"].size(), 1u);
  EXPECT_FALSE(second->contains("added"));
}

TEST_F(FileParsingTest, NothingIsCached) {
  write(documents / "notes.json", R"({"version": 1})");
  EXPECT_EQ((*load("notes.json"))["version"], 1);
  // Both versions have the same length, so a cache that compared only file sizes would be caught
  // as well.
  write(documents / "notes.json", R"({"version": 2})");
  EXPECT_EQ((*load("notes.json"))["version"], 2);
}

TEST_F(FileParsingTest, TheDocumentsFolderIsTheDefault) {
  auto data = load("notes.json");
  ASSERT_TRUE(data);
  EXPECT_EQ((*data)["where"], "documents");
  // Each file exists in just one of the two folders, so these two checks show that a miss in one
  // does not fall back to the other.
  EXPECT_FALSE(load("notes.json", Folder::Resource));
  EXPECT_FALSE(load("data/layout.json"));
}

// kOutside in a name stands for the full path of the data file beside the
// folders.
constexpr const char* kOutside = "<outside>";

struct NothingCase {
  const char* what;
  const char* name;
  Folder folder;
  FaultKind fault;  // what the caller is told
  // The name leads to a readable data file: only the path check keeps it out.
  bool leadsToAFile = false;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's description in failure
// messages in place of raw bytes.
void PrintTo(const NothingCase& c, std::ostream* os) { *os << c.what; }

class YieldsNothing : public FileParsingTest, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(YieldsNothing, AndLeavesNoFileOpenAndSaysNothing) {
  const NothingCase& c = GetParam();
  std::string name = c.name;
  // The scratch path exists only once the fixture is built, whereas the case table is made
  // earlier, so the placeholder is swapped for the real path here.
  if (name == kOutside) name = outside.string();
  if (c.leadsToAFile) {
    // For example, "../outside.json" under root/res reaches root/outside.json, and is_regular_file
    // follows links, so the link cases arrive at the same file.
    const fs::path reached = fs::path(name).is_absolute() ? fs::path(name)
                                                          : (c.folder == Folder::Resource ? resources : documents) / name;
    ASSERT_TRUE(fs::is_regular_file(reached)) << reached;
    loadFault::Fault none;
    // Proves that the content itself decodes, so the refusals below cannot be due to bad JSON.
    ASSERT_TRUE(fileParsing::decode(*eng::readTextFile(reached.string()), none)) << reached;
  }
  // Taken after the check above, which reads a file itself, so the comparison covers just the two
  // loads that follow.
  const size_t before = openFiles();
  EXPECT_FALSE(load(name, c.folder)) << c.what;
  loadFault::Fault fault;
  // The same request again through the overload that takes the resources and fills in a fault,
  // since the first form yields only an empty optional.
  EXPECT_FALSE(fileParsing::loadData(driver->engine().resources(), name, c.folder, fault));
  EXPECT_EQ(fault.kind, c.fault) << loadFault::line(fault);
  // The fault carries the name as the caller gave it, not a resolved path.
  EXPECT_EQ(fault.file, name);
  EXPECT_EQ(openFiles(), before);
  EXPECT_TRUE(driver->console().empty());
}

// The lambda turns each description into part of the test's name, and GoogleTest requires those
// names to be unique within the suite, so a new row needs its own wording.
INSTANTIATE_TEST_SUITE_P(
    Data, YieldsNothing,
    ::testing::Values(
        NothingCase{"missing from the resources", "data/nope.json", Folder::Resource, FaultKind::NoSuchFile},
        // The documents folder names any file in it: one not there cannot be read.
        NothingCase{"missing from the documents", "nope.json", Folder::Documents, FaultKind::Unreadable},
        NothingCase{"a folder", "data", Folder::Resource, FaultKind::NoSuchFile},
        NothingCase{"a folder in the documents", "", Folder::Documents, FaultKind::NoSuchFile},
        NothingCase{"empty", "data/empty.json", Folder::Resource, FaultKind::Empty},
        NothingCase{"only spaces", "data/blank.json", Folder::Resource, FaultKind::NotJson},
        NothingCase{"cut short", "data/broken.json", Folder::Resource, FaultKind::NotJson},
        NothingCase{"two values", "data/trailing.json", Folder::Resource, FaultKind::NotJson},
        NothingCase{"climbing out", "../outside.json", Folder::Resource, FaultKind::NoSuchFile, true},
        NothingCase{"climbing out of the documents", "../outside.json", Folder::Documents, FaultKind::NoSuchFile, true},
        NothingCase{"a link leading out", "data/link.json", Folder::Resource, FaultKind::NoSuchFile, true},
        NothingCase{"a link in the documents leading out", "link.json", Folder::Documents, FaultKind::NoSuchFile, true},
        NothingCase{"an absolute path", kOutside, Folder::Resource, FaultKind::NoSuchFile, true},
        NothingCase{"an absolute path in the documents", kOutside, Folder::Documents, FaultKind::NoSuchFile, true}),
    [](const auto& info) { return testutil::caseName(info.param.what); });

// Tests both sides of the limit: with a limit of 64, 64 nested arrays load and 65 are refused. The
// expected message spells out 64, so changing kMaxDepth means changing that text too.
TEST_F(FileParsingTest, NestingDeeperThanTheLimitIsRefusedWithOneLine) {
  const int depth = fileParsing::kMaxDepth;
  write(resources / "data/deepest.json", std::string(depth, '[') + std::string(depth, ']'));
  write(resources / "data/deeper.json", std::string(depth + 1, '[') + std::string(depth + 1, ']'));
  // Brackets inside texts are no nesting.
  write(resources / "data/brackets.json", "[\"" + std::string(200, '[') + "\"]");
  EXPECT_TRUE(load("data/deepest.json", Folder::Resource));
  EXPECT_TRUE(load("data/brackets.json", Folder::Resource));
  // Must come before the refused load, which adds the line; the comparison with a one-element
  // vector then also rules out a second line.
  EXPECT_TRUE(driver->console().empty());
  EXPECT_FALSE(load("data/deeper.json", Folder::Resource));
  EXPECT_EQ(driver->console(),
            std::vector<std::string>{"data file data/deeper.json nests deeper than 64 levels; not read"});
}


TEST_F(FileParsingTest, ASuccessfulReadLeavesNoFileOpen) {
  const size_t before = openFiles();
  // Repeated so that even a leak on only some of the reads would raise the count; one on every
  // read would add 20.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(load("data/layout.json", Folder::Resource));
  EXPECT_EQ(openFiles(), before);
}
