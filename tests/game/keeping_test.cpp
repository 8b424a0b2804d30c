// The settings file and the photo store: what is kept between runs survives
// broken files, folders that cannot be written, a full disk and a kill at
// any moment of saving.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/user_files.h"
#include "game_fixture.h"
#include "utility/photoStore.h"
#include "utility/settings.h"

namespace fs = std::filesystem;

namespace {

// A whole 1 x 1 PNG.
const std::string kPng = [] {
  const unsigned char b[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                             0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                             0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78,
                             0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
                             0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  // The size is passed because the array holds zero bytes, and a string made from the pointer
  // alone would end at the first of them.
  return std::string(reinterpret_cast<const char*>(b), sizeof b);
}();

// A PNG of about n bytes: the small one with a text chunk of padding.
std::string pngOfSize(size_t n) {
  // For n of 100 or less the padding is a single byte, which keeps the unsigned n - 100 from
  // wrapping round to a huge size. For 256 * 1024 it is 262144 - 100 = 262044 bytes.
  std::string pad(n > 100 ? n - 100 : 1, 'p');
  const uint32_t len = static_cast<uint32_t>(pad.size() + 5);
  std::string chunk;
  // s runs through 24, 16, 8 and 0, so the length goes out with its highest byte first, the order
  // PNG uses whatever the machine's own.
  for (int s = 24; s >= 0; s -= 8) chunk += static_cast<char>((len >> s) & 0xff);
  chunk += "tEXtk" + std::string(1, '\0') + pad + "crc!";
  chunk.erase(8, 1);  // keyword "k", its NUL, then the text
  return kPng.substr(0, 33) + chunk + kPng.substr(33);
}

// Gives each test a folder of its own, named by process and test so that parallel runs do not
// meet, and gathers in lines_ what the stores say. A test counts those lines to check both that a
// fault is reported and that it is not repeated.
class Keeping : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("ws_keep_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    // The name of a parameterised test holds a slash, so the path may be two levels deep;
    // create_directories makes both.
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Each call makes a new console, but all of them add to the same lines_, so a count covers every
  // store of the test. The callback holds this, so a store must not outlive the fixture.
  eng::Console console() {
    return eng::Console([this](const std::string& l) { lines_.push_back(l); });
  }
  std::string file() const { return (dir_ / settings::kFileName).string(); }
  fs::path dir_;
  std::vector<std::string> lines_;
};

// ---- the settings file ----------------------------------------------------------

struct DecodeCase {
  const char* what;
  const char* text;
  bool ok;
  settings::Settings expected;
};
// googletest finds this by its argument's type and prints the description of a failing case
// instead of its raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.what; }
class SettingsText : public ::testing::TestWithParam<DecodeCase> {};

// decode must either return the settings or fill in problem. The ASSERT stops on a wrong verdict,
// so the branch below runs only when success or refusal was the expected one.
TEST_P(SettingsText, IsOursOrRefusedWithAReason) {
  const DecodeCase& c = GetParam();
  std::string problem;
  const auto s = settings::decode(c.text, problem);
  ASSERT_EQ(s.has_value(), c.ok) << problem;
  if (s) {
    EXPECT_EQ(*s, c.expected);
  } else {
    EXPECT_FALSE(problem.empty());
  }
}

// The fields not set here keep their defaults, so the "whole file" case below, which spells out
// every field, must agree with those defaults to equal this.
settings::Settings quiet() {
  settings::Settings s;
  s.sound = false;
  s.language = "fr";
  return s;
}

// The first two texts are accepted and the other seven refused. The line break inside the first
// raw string is part of the text, and JSON ignores white space between members.
INSTANTIATE_TEST_SUITE_P(
    Keeping, SettingsText,
    ::testing::Values(
        DecodeCase{"a whole file", R"({"app":"whirlyshake","version":1,"sound":false,"music":true,
                   "fullscreen":false,"stayInFullscreen":false,"language":"fr"})",
                   true, quiet()},
        DecodeCase{"settings left out keep their defaults", R"({"app":"whirlyshake","version":1})", true, {}},
        DecodeCase{"a switch of the wrong kind", R"({"app":"whirlyshake","version":1,"sound":"off"})", false, {}},
        DecodeCase{"a language far too long",
                   R"({"app":"whirlyshake","version":1,"language":"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"})", false,
                   {}},
        DecodeCase{"another program's file", R"({"app":"other","version":1})", false, {}},
        DecodeCase{"a later version", R"({"app":"whirlyshake","version":2})", false, {}},
        DecodeCase{"not an object", R"([1,2,3])", false, {}},
        DecodeCase{"cut off", R"({"app":"whirlyshake","vers)", false, {}},
        DecodeCase{"empty", "", false, {}}),
    [](const auto& info) { return testutil::caseName(info.param.what); });

TEST_F(Keeping, SettingsSavedAreLoadedAgainAndAMissingFileGivesTheDefaultsSilently) {
  settings::Store store(dir_.string(), console());
  EXPECT_EQ(store.load(), settings::Settings{});
  ASSERT_TRUE(store.save(quiet()));
  // A second store on the same folder has to read the file, so settings merely remembered by the
  // first one cannot pass.
  EXPECT_EQ(settings::Store(dir_.string(), console()).load(), quiet());
  EXPECT_TRUE(lines_.empty());
}

struct BrokenCase {
  const char* what;
  // A string that owns its text, since the "huge" case is built at run time and is no literal.
  std::string content;
};
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }
// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from Keeping.
class BrokenSettings : public Keeping, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSettings, GiveOneLineAndTheDefaultsAndAreSetAsideNotOverwritten) {
  // The unnamed stream is closed at the end of the statement, so the content is on disk before the
  // store loads it.
  std::ofstream(file(), std::ios::binary) << GetParam().content;
  settings::Store store(dir_.string(), console());
  EXPECT_EQ(store.load(), settings::Settings{});
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("using the defaults"), std::string::npos) << lines_[0];
  eng::ReadFault fault;
  // The limit is 1 MiB and not kMaxBytes, because the "huge" content is one byte longer than
  // kMaxBytes and must still be read back whole to be compared.
  EXPECT_EQ(eng::readFileUpTo(file() + ".broken", 1 << 20, fault), GetParam().content);
  ASSERT_TRUE(store.save(quiet()));
  EXPECT_EQ(store.load(), quiet());
  // Saving writes the normal file again; the copy set aside must still hold the player's original
  // bytes.
  EXPECT_EQ(eng::readFileUpTo(file() + ".broken", 1 << 20, fault), GetParam().content);
}

// "foreign" is sound JSON without the app mark, so it shows that parsing alone is not enough.
// "huge" is all blanks, one byte past the limit.
INSTANTIATE_TEST_SUITE_P(Keeping, BrokenSettings,
                         ::testing::Values(BrokenCase{"empty", ""}, BrokenCase{"garbage", "\x01\x02 not json"},
                                           BrokenCase{"foreign", R"({"theme":"dark"})"},
                                           BrokenCase{"huge", std::string(settings::kMaxBytes + 1, ' ')},
                                           BrokenCase{"cut off", R"({"app":"whirlyshake","version":1,"sou)"}),
                         [](const auto& info) { return testutil::caseName(info.param.what); });

TEST_F(Keeping, AFolderThatCannotBeWrittenGivesOneLineAndTheGamePlaysOn) {
  // A plain file as a parent folder makes every creation below it fail, even for root, whom
  // permission bits would not stop.
  std::ofstream(dir_ / "in-the-way") << "a file where the folder should be";
  settings::Store store((dir_ / "in-the-way" / "whirlyshake").string(), console());
  EXPECT_EQ(store.load(), settings::Settings{});
  EXPECT_FALSE(store.save(quiet()));
  EXPECT_FALSE(store.save(quiet()));
  ASSERT_EQ(lines_.size(), 1u);  // the same fault is said once
  EXPECT_NE(lines_[0].find("not saved"), std::string::npos) << lines_[0];
}

// Both the load and the save meet the missing folder, yet together they may leave only one line.
TEST_F(Keeping, NoConfigurationFolderAtAllIsSaidOnce) {
  settings::Store store("", console());
  EXPECT_EQ(store.load(), settings::Settings{});
  EXPECT_FALSE(store.save(quiet()));
  EXPECT_EQ(lines_.size(), 1u);
}

// ---- the photos -----------------------------------------------------------------

TEST_F(Keeping, PhotosComeNewestFirstAndOnlyTheNewestSixtyAreKept) {
  // The store reads this variable through the lambda each time it asks for the time, so changing
  // it moves the store's clock without waiting.
  std::int64_t clock = 1'800'000'000;
  photoStore::Store store(dir_.string(), console(), [&] { return clock; });
  std::vector<std::string> taken;
  for (size_t i = 0; i < photoStore::kKeep + 5; ++i) {
    // The clock steps at i = 0, 3, 6 and so on, so photos 0, 1 and 2 share one second. Their names
    // must still differ and keep the order in which they were taken.
    if (i % 3 == 0) ++clock;  // some photos share a second
    auto p = store.add(kPng);
    ASSERT_TRUE(p);
    taken.push_back(p->name);
  }
  const auto shelf = store.list();
  ASSERT_EQ(shelf.size(), photoStore::kKeep);
  // With sixty kept, 65 are taken: shelf[0] is taken[64] and shelf[59] is taken[5], so the five
  // oldest, taken[0] to taken[4], are gone.
  for (size_t i = 0; i < shelf.size(); ++i) EXPECT_EQ(shelf[i].name, taken[taken.size() - 1 - i]);
  EXPECT_EQ(store.read(shelf[0]), kPng);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(Keeping, AClockSetBackStillMakesTheNewPhotoTheNewest) {
  std::int64_t clock = 1'800'000'000;
  photoStore::Store store(dir_.string(), console(), [&] { return clock; });
  ASSERT_TRUE(store.add(kPng));
  // One day back, in seconds. The second photo now has an earlier time than the first and must
  // still come first in the list, so the order cannot rest on the clock alone.
  clock -= 86400;
  auto p = store.add(kPng);
  ASSERT_TRUE(p);
  EXPECT_EQ(store.list().front().name, p->name);
}

TEST_F(Keeping, BrokenAndForeignFilesInTheFolderAreSkippedWithOneLineEach) {
  photoStore::Store store(dir_.string(), console());
  ASSERT_TRUE(store.add(kPng));
  // The name has the form of the store's own photos, so the file is looked into and its content
  // decides.
  std::ofstream(dir_ / "milkshake-20260101-000000-00.png", std::ios::binary) << kPng.substr(0, 40);  // cut off
  std::ofstream(dir_ / "milkshake-20260101-000001-00.png", std::ios::binary) << "GIF89a";
  std::ofstream(dir_ / "holiday.jpg") << "a parent's own file";  // not ours: left alone, unnamed
  EXPECT_EQ(store.list().size(), 1u);
  // The second listing meets the same two bad files again; the count below stays at two, not four,
  // because each is reported once.
  EXPECT_EQ(store.list().size(), 1u);
  EXPECT_EQ(lines_.size(), 2u);
  EXPECT_TRUE(fs::exists(dir_ / "holiday.jpg"));
}

TEST_F(Keeping, APictureThatIsNotAWholePngIsNotKept) {
  photoStore::Store store(dir_.string(), console());
  // Without its last three bytes the picture lacks its full ending, although its beginning is
  // sound.
  EXPECT_FALSE(store.add(kPng.substr(0, kPng.size() - 3)));
  EXPECT_FALSE(store.add(""));
  EXPECT_TRUE(store.list().empty());
  // Two refusals in a row leave a single line.
  EXPECT_EQ(lines_.size(), 1u);
}

TEST_F(Keeping, PhotosAreRemovedOneOrAllAndCopiedWithoutOverwriting) {
  std::int64_t clock = 1'800'000'000;
  // Every reading of the clock moves it on by a second, so here no two photos share one.
  photoStore::Store store((dir_ / "photos").string(), console(), [&] { return clock++; });
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(store.add(kPng));
  const auto shelf = store.list();
  EXPECT_EQ(store.copyTo((dir_ / "Pictures").string()), 3u);
  // Nothing is copied the second time, as copyTo returns the number of files it really wrote.
  EXPECT_EQ(store.copyTo((dir_ / "Pictures").string()), 0u);  // already there
  EXPECT_TRUE(store.remove(shelf[1]));
  EXPECT_EQ(store.list().size(), 2u);
  EXPECT_EQ(store.removeAll(), 2u);
  EXPECT_TRUE(store.list().empty());
  // The copies are the player's own: removing the photos from the store leaves all three in place.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "Pictures"), fs::directory_iterator()), 3);
}

TEST_F(Keeping, AFolderThatCannotBeWrittenKeepsNoPhotoAndSaysSo) {
  std::ofstream(dir_ / "in-the-way") << "x";
  photoStore::Store store((dir_ / "in-the-way" / "photos").string(), console());
  EXPECT_FALSE(store.add(kPng));
  EXPECT_EQ(lines_.size(), 1u);
  EXPECT_TRUE(store.list().empty());
}

// ---- a full disk ------------------------------------------------------------------

// Runs body in a child process and returns its exit code (or 100 + the
// signal that ended it).
int inChild(const std::function<int()>& body) {
  // The body runs in a child because a file-size limit, an ignored signal or a new mount space
  // would otherwise stay with the whole test program. Assertions made in the child would not reach
  // the parent, so the body reports by its exit code.
  const pid_t pid = ::fork();
  // _exit ends the child at once, without exit handlers and without going back into the fixture,
  // whose TearDown would delete the folder the parent still uses.
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by SIGKILL, signal 9, gives 109, well away from the small codes the bodies
  // return.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// What a full disk must leave: whole settings (the old ones, or the new ones
// where they still fit), every old photo and no new one, and one line for
// each write refused. fill: first take up every byte left.
int fillAndSave(const fs::path& dir, bool fill) {
  // Each check that fails returns its own number, so the exit code names the step.
  std::vector<std::string> lines;
  eng::Console console([&](const std::string& l) { lines.push_back(l); });
  settings::Store s(dir.string(), console);
  photoStore::Store photos((dir / "photos").string(), console);
  // One save and one photo are made while there is still room; they are the old state that the
  // later checks look for.
  if (!s.save(quiet()) || !photos.add(kPng)) return 1;
  if (fill) {
    std::ofstream filler(dir / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    // The stream turns false once a write fails, which ends the loop when the space is used up.
    while (filler.write(block.data(), block.size())) {
    }
  }
  settings::Settings louder;
  louder.language = "de";
  const bool saved = s.save(louder);
  // With every byte taken the save has to fail. Under the file-size limit alone the small settings
  // file still fits and may succeed.
  if (fill && saved) return 2;
  // 256 KiB is more than either the 64 KiB file limit or the 128 KiB file system allows.
  if (photos.add(pngOfSize(256 * 1024))) return 3;  // does not fit
  if (s.load() != (saved ? louder : quiet())) return 4;
  if (photos.list().size() != 1) return 5;
  // The refused photo gives one line, and refused settings add a second.
  if (lines.size() != (saved ? 1u : 2u)) return 6;
  return 0;
}

TEST_F(Keeping, AFullDiskKeepsTheOldSettingsAndPhotos) {
  // A file-size limit stands for the full disk: every write past it fails.
  EXPECT_EQ(inChild([&] {
              ::signal(SIGXFSZ, SIG_IGN);
              // With SIGXFSZ ignored, a write past 64 KiB returns an error; by default the signal
              // would end the process before the store could answer.
              struct rlimit lim {64 * 1024, 64 * 1024};
              ::setrlimit(RLIMIT_FSIZE, &lim);
              return fillAndSave(dir_, false);
            }),
            0);
}

TEST_F(Keeping, ATinyFileSystemThatFillsUpKeepsTheOldSettingsAndPhotos) {
  // A real full disk: a 128 KiB tmpfs of the test's own, in a mount space of
  // its own, where the machine lets the test make one.
  const int code = inChild([&] {
    // 77 means that the machine refuses, and the test is then skipped. fillAndSave returns only 0
    // to 6, so the two cannot be mixed up.
    if (::unshare(CLONE_NEWNS) != 0) return 77;
    // Makes every mount private first, so that the tmpfs mounted next does not spread to the rest
    // of the machine.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
    // The mount hides the folder only within the child's mount space and goes when the child ends,
    // so TearDown finds the ordinary folder.
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=128k") != 0) return 77;
    return fillAndSave(dir_, true);
  });
  if (code == 77) GTEST_SKIP() << "this machine lets no test mount a file system of its own";
  EXPECT_EQ(code, 0);
}

// ---- a kill at any moment -----------------------------------------------------------

TEST_F(Keeping, AKillAtAnyMomentOfSavingNeverBreaksAFileOrLosesAnEarlierPhoto) {
  // A fixed seed repeats the same delays of 0 to 15 ms, though the step at which the kill lands
  // still depends on the machine.
  std::mt19937 rng(20261225);
  const fs::path photos = dir_ / "photos";
  // The child writes only these two, so any settings file found after a kill must equal one of
  // them; a mixture would show a torn write.
  settings::Settings a = quiet(), b;
  b.fullscreen = true;
  b.language = "pt_BR";
  const std::string big = pngOfSize(200 * 1024);
  for (int round = 0; round < 150; ++round) {
    std::vector<std::string> before;
    {
      photoStore::Store store(photos.string(), eng::Console([](const std::string&) {}));
      // Well clear of the sixty kept, so that no photo goes for its age.
      if (store.list().size() > photoStore::kKeep - 20) store.removeAll();
      for (auto& p : store.list()) before.push_back(p.name);
    }
    const pid_t pid = ::fork();
    // The child never leaves its loop and is ended by SIGKILL, which cannot be caught, so no
    // destructor or clean-up of the store gets to run.
    if (pid == 0) {
      photoStore::Store store(photos.string(), eng::Console([](const std::string&) {}));
      settings::Store s(dir_.string(), eng::Console([](const std::string&) {}));
      for (int i = 0;; ++i) {
        s.save(i % 2 ? a : b);
        // At most eight photos are added in a round. From the forty allowed above, that makes 48,
        // still below the sixty at which old ones are dropped.
        if (i < 8) store.add(i % 2 ? big : kPng);
      }
    }
    ::usleep(std::uniform_int_distribution<int>(0, 15000)(rng));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);

    std::string problem;
    eng::ReadFault fault;
    // No file at all is accepted, since an early kill can come before the first save is done.
    if (auto text = eng::readFileUpTo(file(), settings::kMaxBytes, fault)) {
      const auto s = settings::decode(*text, problem);
      ASSERT_TRUE(s) << "round " << round << ": " << problem;
      EXPECT_TRUE(*s == a || *s == b) << "round " << round;
    }
    std::vector<std::string> lines;
    photoStore::Store store(photos.string(), eng::Console([&](const std::string& l) { lines.push_back(l); }));
    std::vector<std::string> after;
    for (auto& p : store.list()) after.push_back(p.name);
    // A half-written picture under a photo's name would be reported by list(), so silence shows
    // there is none. lines.front() is evaluated only on failure, when there is a line.
    EXPECT_TRUE(lines.empty()) << "round " << round << ": " << lines.front();
    // after may hold more than before, from photos the child finished, but nothing that was there
    // may be gone.
    for (const auto& name : before)
      EXPECT_NE(std::find(after.begin(), after.end(), name), after.end()) << "round " << round << ": lost " << name;
  }
}

}  // namespace
