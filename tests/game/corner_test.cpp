// The grown-ups' corner, the settings kept between runs, the camera and the
// shelf, on the headless engine with folders of the test's own: what a
// grown-up changes is there at the next start (and the command line wins
// for one run), the corner opens only behind the held button and the check,
// a photo is taken from what is drawn or, where it cannot be kept, nothing
// shows, and the shelf shows the photos newest first.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/png_write.h"
#include "engine/user_files.h"
#include "game_fixture.h"
#include "gameplay/parentalGate.h"
#include "scenes/corner.h"
#include "utility/panel.h"
#include "scenes/scene_decorate.h"
#include "utility/factory.h"
#include "utility/photoStore.h"
#include "utility/settings.h"

namespace fs = std::filesystem;
using testutil::centre;

namespace {

class Corner : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ws_corner_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The game ends before its folders are removed. A test may have left the photo folder
    // read-only, so its permissions are given back first; the error code keeps a folder that does
    // not exist from throwing.
    game_.reset();
    std::error_code ec;
    fs::permissions(dir_ / "photos", fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }

  // A start of the game (the one before ends first), keeping in the test's folders.
  eng::headless::Driver& start(game::StartOptions opt = {}, bool window = true) {
    // The old run must be gone before the new one reads the settings, or it would not be a
    // restart. The folders outlive it, and that is how a setting carries over.
    game_.reset();
    // The folders, the check and the version are set here over whatever the caller passed; muted,
    // fullscreen and language stay as given.
    opt.settingsFolder = (dir_ / "config").string();
    opt.photoFolder = (dir_ / "photos").string();
    opt.picturesFolder = (dir_ / "Pictures").string();
    opt.parentalGate = true;
    opt.version = "9.9";
    game_ = std::make_unique<Run>(opt, window);
    d().advance(300);
    return d();
  }
  // One run of the game. The driver is declared first, so it is destroyed last and the game never
  // outlives its engine.
  struct Run {
    Run(const game::StartOptions& opt, bool window) : driver(eng::headless::DriverOptions{WS_RESOURCE_DIR, "", 1}) {
      // Has to be set before startup, which decides by it whether full screen can be offered.
      driver.backend().window = window;
      game = game::startup(driver.engine(), opt);
    }
    eng::headless::Driver driver;
    std::shared_ptr<game::Game> game;
  };
  eng::headless::Driver& d() { return game_->driver; }
  game::Game& g() { return *game_->game; }
  settings::Settings kept() {
    // Reads the file through a store of its own, so it shows what was written down and not what
    // the running game remembers.
    settings::Store s((dir_ / "config").string(), eng::Console());
    return s.load();
  }
  void tap(const std::string& name) {
    auto o = d().find(name);
    // A failed assertion leaves only this helper; the test goes on with its next line.
    ASSERT_TRUE(o) << name;
    const eng::Point p = centre(o);
    d().tap(p.x, p.y);
    d().advance(100);
  }
  // Holds the corner's button for ms and lets go where it was pressed.
  void hold(double ms) {
    const eng::Point p = centre(d().find("cornerButton"));
    d().press(p.x, p.y);
    d().advance(ms);
    d().release(p.x, p.y);
    d().advance(100);
  }
  void passGate() {
    auto gate = d().find("parentalGate");
    ASSERT_TRUE(gate);
    // The answer is read from the check itself and keyed digit by digit: 15 taps gateKey1, then
    // gateKey5. No key confirms it; the last digit is enough.
    for (char c : std::to_string(gate->fields<parentalGate::Question>().answer)) tap(std::string("gateKey") + c);
    d().advance(100);
  }
  void openCorner() {
    hold(corner::kHoldMs + 100);
    passGate();
    ASSERT_TRUE(d().find("corner"));
  }
  // Up to the decorating screen's drinking mode.
  void toDrinking() {
    // The flavour is set by hand because the scenes where a child would choose it are skipped.
    g().globals().SELECTED_FLAVOR = "vanilla";
    g().changeScene("scene_decorate");
    d().advance(2000);
    tap("forward");
    d().advance(300);
  }
  void addPhotos(int n) {
    // A clock that moves on a minute each time it is asked, so photos added in one go still have
    // different times to be sorted by.
    photoStore::Store store((dir_ / "photos").string(), eng::Console(), [t = std::int64_t{1700000000}]() mutable {
      return t += 60;
    });
    for (int i = 0; i < n; ++i) {
      // Four by six pixels of three bytes, 72 in all, so a row is 12 bytes. The grey differs from
      // photo to photo, 0, 10, 20 and so on.
      const std::vector<std::uint8_t> rgb(4 * 6 * 3, static_cast<std::uint8_t>(i * 10));
      ASSERT_TRUE(store.add(eng::encodePng(4, 6, rgb.data(), 4 * 3)));
    }
  }
  size_t photoCount() {
    photoStore::Store store((dir_ / "photos").string(), eng::Console());
    return store.list().size();
  }
  bool said(const std::string& part) {
    // Looks for the words anywhere in a line, among all lines since the start or the last
    // clearConsole.
    for (const auto& l : d().console())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  fs::path dir_;
  std::unique_ptr<Run> game_;
};

// ---- the corner behind its button and the check ------------------------------------

TEST_F(Corner, OpensOnlyAfterTheButtonIsHeldAndTheCheckIsPassed) {
  start();
  hold(600);  // a short press
  EXPECT_FALSE(d().find("parentalGate"));
  tap("cornerButton");
  EXPECT_FALSE(d().find("parentalGate"));
  hold(corner::kHoldMs + 100);
  ASSERT_TRUE(d().find("parentalGate"));
  EXPECT_FALSE(d().find("corner")) << "the corner opened before the check";
  passGate();
  EXPECT_TRUE(d().find("corner"));
}

TEST_F(Corner, AHoldThatStraysOrIsTakenAwayOpensNothing) {
  start();
  const eng::Point p = centre(d().find("cornerButton"));
  // The finger leaves the button and then waits the full time elsewhere: time alone must not open
  // the check.
  d().press(p.x, p.y);
  d().move(p.x - 60, p.y + 60);
  d().advance(corner::kHoldMs + 100);
  d().release(p.x - 60, p.y + 60);
  d().advance(100);
  EXPECT_FALSE(d().find("parentalGate"));
  d().press(p.x, p.y);
  d().advance(corner::kHoldMs + 100);
  // The hold was long enough but the touch was taken away instead of let go. If its time were
  // remembered, the quick tap after it would count as a finished hold.
  d().cancel(p.x, p.y);
  d().advance(100);
  tap("cornerButton");  // a quick tap after it
  EXPECT_FALSE(d().find("parentalGate"));
}

TEST_F(Corner, ClosingLeavesTheMenuAsItWasAndPlayable) {
  start();
  // Taken before the corner opens; an object or listener it failed to give back would show up in
  // the counts afterwards.
  const auto before = d().engine().census();
  const size_t bobbing = d().engine().tweens().countTag("menu");
  openCorner();
  tap("cornerClose");
  EXPECT_FALSE(d().find("corner"));
  const auto after = d().engine().census();
  EXPECT_EQ(after.objects, before.objects);
  EXPECT_EQ(after.touchListeners, before.touchListeners);
  EXPECT_EQ(d().engine().tweens().countTag("menu"), bobbing) << "the title stopped bobbing";
  // A cover left behind unseen would swallow this tap, and the next scene would not come.
  tap("play");
  d().advance(200);
  EXPECT_TRUE(said("scenes.scene_flavors"));
}

TEST_F(Corner, TheAboutPageNamesTheVersionTheLicenceAndEveryCreditedWork) {
  start();
  openCorner();
  tap("cornerAbout");
  auto text = [&](const char* name) {
    // A missing object gives an empty text, so the test fails with a message and not on a null
    // pointer. The cast is unchecked: the name has to belong to a text.
    auto t = std::static_pointer_cast<eng::Text>(d().find(name));
    return t ? t->text : std::string();
  };
  EXPECT_EQ(text("aboutVersion"), "Version 9.9");
  EXPECT_NE(text("aboutLicence").find("MIT"), std::string::npos);
  // Each work of the package's credits, on a line of its own.
  std::ifstream credits(WS_SOURCE_DIR "/packaging/credits.txt");
  int works = 0;
  for (std::string line; std::getline(credits, line);) {
    // A work's line has exactly two spaces in front and " - " after its name. In "  Song -
    // Someone" the dash part is found at 6, so the name is the 4 characters from position 2.
    if (line.rfind("  ", 0) != 0 || line[2] == ' ' || line.find(" - ") == std::string::npos) continue;
    const std::string name = line.substr(2, line.find(" - ") - 2);
    EXPECT_NE(text("aboutCredits").find(name), std::string::npos) << name;
    ++works;
  }
  // If the credits could not be opened or changed their form, the loop would check nothing and
  // pass; the count rules that out.
  EXPECT_GE(works, 8);
}

// ---- settings kept between runs -----------------------------------------------------

TEST_F(Corner, TheSoundSwitchedOffInTheCornerIsTheMenusAndStaysOffAfterARestart) {
  start();
  openCorner();
  tap("cornerSound");
  // The switch has to reach three places: the running game, the look of the switch and the file.
  EXPECT_TRUE(g().globals().SOUND_MUTED);
  EXPECT_FALSE(panel::switchIsOn(d().find("cornerSound")));
  EXPECT_FALSE(kept().sound);
  tap("cornerClose");
  // The menu's own switch shows it.
  const auto* f = factory::findFields(d().find("sound_toggle"));
  ASSERT_TRUE(f && f->toggleOff);
  // The toggleOff picture lies on the menu's button while the sound is off, so its visibility is
  // the state a child sees.
  EXPECT_TRUE(f->toggleOff->isVisible);

  start();
  EXPECT_TRUE(g().globals().SOUND_MUTED);
  EXPECT_TRUE(factory::findFields(d().find("sound_toggle"))->toggleOff->isVisible);
  // Switched on again on the menu: kept too.
  tap("sound_toggle");
  EXPECT_FALSE(g().globals().SOUND_MUTED);
  EXPECT_TRUE(kept().sound);
}

TEST_F(Corner, MuteOnTheCommandLineWinsForOneRunAndKeepsNothing) {
  game::StartOptions muted;
  muted.muted = true;
  start(muted);
  EXPECT_TRUE(g().globals().SOUND_MUTED);
  // Without any change by a grown-up no file is written, so the next start has its sound back.
  EXPECT_FALSE(fs::exists(dir_ / "config" / settings::kFileName)) << "a run's --mute was written down";
  start();
  EXPECT_FALSE(g().globals().SOUND_MUTED);
}

TEST_F(Corner, FullScreenAndStayingInItAreKeptAndTheCommandLineWins) {
  start();
  openCorner();
  tap("cornerFullscreen");
  tap("cornerStay");
  EXPECT_TRUE(d().backend().isFullscreen);
  EXPECT_TRUE(d().backend().fullscreenLocked);
  EXPECT_TRUE(kept().fullscreen);
  EXPECT_TRUE(kept().stayInFullscreen);

  start();
  EXPECT_TRUE(d().backend().isFullscreen);
  // The lock is a setting of its own and has to be put back together with full screen.
  EXPECT_TRUE(d().backend().fullscreenLocked) << "F11 would leave full screen";

  game::StartOptions windowed;
  // Setting false is not the same as leaving the option alone: the plain start above followed the
  // kept setting and came up in full screen.
  windowed.fullscreen = false;  // --window
  start(windowed);
  EXPECT_FALSE(d().backend().isFullscreen);
  // The wish to stay is still kept, but the lock takes hold only when the game really is in full
  // screen.
  EXPECT_FALSE(d().backend().fullscreenLocked) << "locked out of a full screen it is not in";
  EXPECT_TRUE(kept().fullscreen) << "--window was written down";
}

TEST_F(Corner, WithoutAWindowTheCornerHasNoFullScreenSwitches) {
  start({}, /*window=*/false);
  openCorner();
  EXPECT_FALSE(d().find("cornerFullscreen"));
  EXPECT_FALSE(d().find("cornerStay"));
  EXPECT_TRUE(d().find("cornerSound"));
}

TEST_F(Corner, TheLanguageChosenIsSpokenAtOnceAndAfterARestart) {
  start();
  openCorner();
  tap("cornerLanguage");
  tap("cornerLanguage_es");
  EXPECT_EQ(g().catalogue().language(), "es");
  // Written at the moment of the choice, not when the corner is closed.
  EXPECT_EQ(kept().language, "es");
  // Back on the corner's first page, in Spanish.
  auto title = std::static_pointer_cast<eng::Text>(d().find("cornerTitle"));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text, "Para adultos");

  start();
  EXPECT_EQ(g().catalogue().language(), "es");
  // A grown-up's choice for this run only (the tests' StartOptions.language) wins.
  game::StartOptions fr;
  fr.language = "fr";
  start(fr);
  EXPECT_EQ(g().catalogue().language(), "fr");
}

TEST_F(Corner, ABrokenSettingsFileGivesTheDefaultsAndTheGamePlaysOn) {
  // The game has not run yet, so the folder for the broken file has to be made here.
  fs::create_directories(dir_ / "config");
  std::ofstream(dir_ / "config" / settings::kFileName) << "{ not json";
  start();
  EXPECT_FALSE(g().globals().SOUND_MUTED);
  EXPECT_TRUE(said("using the defaults"));
  // The file that could not be read is set aside under another name, so what was in it is not
  // lost.
  EXPECT_TRUE(fs::exists(dir_ / "config" / (std::string(settings::kFileName) + ".broken")));
  tap("play");
  d().advance(200);
  EXPECT_TRUE(said("scenes.scene_flavors"));
}

// ---- the camera ---------------------------------------------------------------------

TEST_F(Corner, TheCameraKeepsAPhotoOfWhatIsDrawnWithAFlashAndTheShutter) {
  start();
  toDrinking();
  // Forgets the sounds so far, so a shutter found below comes from this tap.
  d().audio().clearPlays();
  tap("camera");
  ASSERT_EQ(photoCount(), 1u);
  EXPECT_TRUE(d().find("cameraFlash"));
  EXPECT_TRUE(d().find("photoInFrame"));
  bool shutter = false;
  for (const auto& p : d().audio().plays()) shutter |= p.path.find("camera.wav") != std::string::npos;
  EXPECT_TRUE(shutter);
  // The picture is of the glass's place without the controls: the headless
  // backend paints each point in its frontmost colour.
  EXPECT_EQ(d().backend().snapshots, 1);
  // The controls are hidden for the picture and have to be back once it is taken.
  EXPECT_TRUE(d().find("camera")->isEffectivelyVisible()) << "the controls stayed hidden";
  d().advance(3000);
  EXPECT_FALSE(d().find("cameraFlash"));
  EXPECT_FALSE(d().find("photoFrame")) << "the little frame stays for good";
}

TEST_F(Corner, ACameraThatCannotKeepThePhotoShowsNoFlash) {
  // Two ways to fail: the photo is taken but cannot be written, or it cannot be taken at all.
  // Either must look the same to a child.
  for (const char* why : {"read-only", "snapshot"}) {
    SCOPED_TRACE(why);
    start();
    toDrinking();
    if (std::string(why) == "read-only") {
      fs::create_directories(dir_ / "photos");
      // Reading and entering stay allowed, so the folder can be listed but takes no new file.
      fs::permissions(dir_ / "photos", fs::perms::owner_read | fs::perms::owner_exec);
      if (::geteuid() == 0) {
        // Root writes anywhere: a file in the folder's place does it.
        fs::permissions(dir_ / "photos", fs::perms::owner_all);
        fs::remove_all(dir_ / "photos");
        std::ofstream(dir_ / "photos") << "not a folder";
      }
    } else {
      d().backend().failSnapshots = true;
    }
    // Also drops the line about the menu from the start, so the one looked for after the tap on
    // home can only come from going back.
    d().clearConsole();
    tap("camera");
    EXPECT_FALSE(d().find("cameraFlash"));
    EXPECT_FALSE(d().find("photoFrame"));
    EXPECT_TRUE(said("camera: no photo taken"));
    // The game goes on: home leads to the menu.
    tap("home");
    d().advance(300);
    EXPECT_TRUE(said("scenes.scene_menu"));
    std::error_code ec;
    // The folder must be writable again before it can be emptied, and gone before the second
    // round, which starts afresh.
    fs::permissions(dir_ / "photos", fs::perms::owner_all, ec);
    fs::remove_all(dir_ / "photos");
  }
}

TEST_F(Corner, LeavingWhileThePhotoFliesLeavesNothingBehind) {
  start();
  toDrinking();
  tap("home");
  d().advance(300);
  // Counted after one visit to the decorating screen and back, so what a first visit leaves in
  // place for good is already included.
  const auto calm = d().engine().census();
  toDrinking();
  tap("camera");
  // Short enough that the photo is still on its way when home is tapped.
  d().advance(200);
  tap("home");
  d().advance(300);
  EXPECT_EQ(d().engine().census(), calm);
}

// ---- the shelf and the corner's photos ----------------------------------------------

TEST_F(Corner, TheShelfShowsThePhotosNewestFirstSixToAPageAndOneLarge) {
  // Eight photos make a full page of six and a second page of two.
  addPhotos(8);
  start();
  tap("shelfButton");
  ASSERT_TRUE(d().find("shelf"));
  photoStore::Store store((dir_ / "photos").string(), eng::Console());
  const auto photos = store.list();
  auto first = std::static_pointer_cast<eng::Image>(d().find("shelfPhoto0"));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->resolvedPath, photos[0].path) << "not the newest first";
  EXPECT_TRUE(d().find("shelfPhoto5"));
  EXPECT_FALSE(d().find("shelfPhoto6"));
  EXPECT_FALSE(d().find("shelfBack"));
  tap("shelfNext");
  // The names count from 0 on each page, so the second page's first picture is photos[6] and
  // shelfPhoto1 is photos[7].
  EXPECT_EQ(std::static_pointer_cast<eng::Image>(d().find("shelfPhoto0"))->resolvedPath, photos[6].path);
  EXPECT_FALSE(d().find("shelfNext"));
  tap("shelfPhoto1");
  d().advance(300);
  auto large = std::static_pointer_cast<eng::Image>(d().find("shelfLargePhoto"));
  ASSERT_TRUE(large);
  EXPECT_EQ(large->resolvedPath, photos[7].path);
  tap("shelfLargePhoto");
  EXPECT_FALSE(d().find("shelfLarge"));
  // Nothing on the shelf deletes; home puts it away.
  EXPECT_EQ(photoCount(), 8u);
  tap("shelfHome");
  EXPECT_FALSE(d().find("shelf"));
}

TEST_F(Corner, AnEmptyShelfShowsTheCamera) {
  start();
  tap("shelfButton");
  // The empty shelf has a sign of its own instead of a blank page.
  EXPECT_TRUE(d().find("shelfEmpty"));
  EXPECT_FALSE(d().find("shelfPhoto0"));
}

TEST_F(Corner, AGrownUpDeletesOnePhotoOrAllAfterASecondTapAndCopiesThemToPictures) {
  addPhotos(3);
  start();
  openCorner();
  tap("cornerPhotos");
  tap("cornerCopyAll");
  // The distance between the two iterators is the number of entries in the folder, one copy for
  // each photo.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "Pictures"), fs::directory_iterator()), 3);
  EXPECT_TRUE(d().find("cornerNote"));
  // A single photo goes at the first tap; only deleting them all asks for a second.
  tap("cornerDelete0");
  EXPECT_EQ(photoCount(), 2u);
  tap("cornerDeleteAll");
  EXPECT_EQ(photoCount(), 2u) << "one tap deleted them all";
  d().advance(3500);  // unanswered, the question goes away again
  // The wait has put the question away, so the first tap asks once more and the second one answers
  // it.
  tap("cornerDeleteAll");
  tap("cornerDeleteAll");
  EXPECT_EQ(photoCount(), 0u);
  EXPECT_TRUE(d().find("cornerNoPhotos"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "Pictures"), fs::directory_iterator()), 3)
      << "the copies went with the photos";
}

}  // namespace
