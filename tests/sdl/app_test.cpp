// The whole application loop on SDL's offscreen video driver: start-up,
// paced frames, drawing, and a clean end.
#include "engine/sdl/app.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/console.h"
#include "test_files.h"

namespace {

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdltest::useOffscreenSdl();
    sdltest::copyFonts(dir_.path());
    sdltest::writePng(dir_.file("red.png"), 8, 8, {{0, 1, eng::Color{1, 0, 0, 1}}});
  }
  void TearDown() override {
    unsetenv("WS_FRAME_STATS");
  }
  eng::sdl::AppOptions options(int frames) {
    eng::sdl::AppOptions o;
    o.engine.resourceDir = dir_.path().string();
    o.engine.consoleSink = [this](const std::string& l) { console_.push_back(l); };
    o.maxFrames = frames;
    return o;
  }
  sdltest::TempDir dir_;
  std::vector<std::string> console_;
};

TEST_F(AppTest, RunsPacedFramesAndEndsCleanly) {
  int starts = 0;
  long frames = 0;
  std::string resources;
  const auto t0 = std::chrono::steady_clock::now();
  const int rc = eng::sdl::runApp(options(15), [&](eng::Engine& en) {
    ++starts;
    resources = en.resources().resourceDir();
    const eng::GroupPtr& layer = en.sceneLayer();
    eng::newRect(layer, 384, 568, 768, 1136)->tint = {0.2f, 0.4f, 0.6f, 1};
    auto img = en.newImageRect(layer, "red.png", 100, 100);
    img->rotation = 30;
    en.newImage(layer, "missing.png");
    eng::newRoundedRect(layer, 300, 300, 200, 100, 30)->strokeWidth = 4;
    eng::TextOptions t;
    t.text = "Whirly Shake";
    t.width = 200;
    en.newText(layer, t);
    en.frames().add([&frames](double) { ++frames; }, eng::Owner::none());
  });
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(resources, dir_.path().string());
  EXPECT_EQ(frames, 15);
  // Paced at 30 a second, not run flat out: 15 frames span 14 steps at least.
  EXPECT_GE(ms, 14 * 1000.0 / 30 - 5);
}

TEST_F(AppTest, RunsAgainAfterAClose) {
  EXPECT_EQ(eng::sdl::runApp(options(2), [](eng::Engine&) {}), 0);
  EXPECT_EQ(eng::sdl::runApp(options(2), [](eng::Engine&) {}), 0);
}

// Closing the window while the game starts up: start-up sees the request,
// and the program ends before its first frame.
TEST_F(AppTest, AWindowClosedDuringStartUpEndsBeforeTheFirstFrame) {
  bool before = true, after = false;
  long frames = 0;
  const int rc = eng::sdl::runApp(options(30), [&](eng::Engine& en) {
    before = en.quitRequested();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    after = en.quitRequested();
    en.frames().add([&frames](double) { ++frames; }, eng::Owner::none());
  });
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(before);
  EXPECT_TRUE(after);
  EXPECT_EQ(frames, 0);
}

// While the game is to stay in full screen, closing its window (as
// Alt+F4 asks) is refused with one line, and the game plays on.
TEST_F(AppTest, AWindowThatIsToStayInFullScreenRefusesToClose) {
  long frames = 0;
  const int rc = eng::sdl::runApp(options(30), [&](eng::Engine& en) {
    en.backend().lockFullscreen(true);
    en.frames().add(
        [&frames](double) {
          if (++frames != 5) return;
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          SDL_PushEvent(&quit);
        },
        eng::Owner::none());
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(frames, 30);
  EXPECT_EQ(std::count(console_.begin(), console_.end(), "the window stays: the game is to stay in full screen"), 1);
}

TEST_F(AppTest, FrameStatsOnRequest) {
  setenv("WS_FRAME_STATS", "1", 1);
  ASSERT_EQ(eng::sdl::runApp(options(45), [](eng::Engine&) {}), 0);
  const std::regex fps("fps [0-9]+");
  int lines = 0;
  for (auto& l : console_)
    if (std::regex_match(l, fps)) ++lines;
  EXPECT_GE(lines, 1);
}

TEST_F(AppTest, NoFrameStatsUnlessAsked) {
  ASSERT_EQ(eng::sdl::runApp(options(45), [](eng::Engine&) {}), 0);
  for (auto& l : console_) EXPECT_EQ(l.rfind("fps", 0), std::string::npos) << l;
}

// The frames drawn in each second, from the "drawn" lines of the frame
// statistics.
// The figures of one kind the frame statistics printed, a line a second:
// "fps" counts the passes that stepped the game, "drawn" those that drew.
std::vector<int> statCounts(const std::vector<std::string>& console, const std::string& what) {
  std::vector<int> out;
  const std::regex drawn(what + " ([0-9]+)");
  std::smatch m;
  for (auto& l : console)
    if (std::regex_match(l, m, drawn)) out.push_back(std::stoi(m[1]));
  return out;
}

// A screen on which nothing changes is drawn once (and again when the
// window asks for it), not thirty times a second; one that moves is drawn
// at every pass that steps it. (Counted against the passes, not the
// clock: on a loaded machine a pass may take several steps at once.)
TEST_F(AppTest, DrawsOnlyFramesThatChangeThePicture) {
  setenv("WS_FRAME_STATS", "1", 1);
  ASSERT_EQ(eng::sdl::runApp(options(40), [](eng::Engine& en) {
              eng::newRect(en.sceneLayer(), 384, 568, 768, 1136)->tint = {0.2f, 0.4f, 0.6f, 1};
              en.newImageRect(en.sceneLayer(), "red.png", 100, 100);
            }),
            0);
  const std::vector<int> still = statCounts(console_, "drawn");
  ASSERT_FALSE(still.empty());
  EXPECT_GE(still[0], 1);
  EXPECT_LE(still[0], 3);

  console_.clear();
  ASSERT_EQ(eng::sdl::runApp(options(40),
                             [](eng::Engine& en) {
                               auto spinner = eng::newRect(en.sceneLayer(), 384, 568, 200, 200);
                               en.frames().add(
                                   [w = eng::WeakObject(spinner)](double now) {
                                     if (auto s = w.lock()) s->rotation = now * 0.09;
                                   },
                                   spinner);
                             }),
            0);
  const std::vector<int> moving = statCounts(console_, "drawn");
  const std::vector<int> passes = statCounts(console_, "fps");
  ASSERT_FALSE(moving.empty());
  ASSERT_EQ(passes.size(), moving.size());
  EXPECT_GE(passes[0], 4);
  EXPECT_EQ(moving[0], passes[0]);
}

// A press and a release are handled as they come, between two steps, at
// the clock of the step before them (so that a sound they start is heard
// at once), not held for the next step; the steps keep their pace. The
// events are pushed by a step, as SDL queues them from the window system.
TEST_F(AppTest, TouchesAreHandledWhenTheyComeNotAtTheNextStep) {
  struct Seen {
    eng::Phase phase;
    long frame;
    double now;
  };
  std::vector<Seen> seen;
  long pushedAt = -1;
  long frames = 0;
  ASSERT_EQ(eng::sdl::runApp(options(20),
                             [&](eng::Engine& en) {
                               auto pad = eng::newRect(en.sceneLayer(), 384, 568, 768, 1136);
                               pad->addTouchListener([&seen, &en](const eng::TouchEvent& t) {
                                 seen.push_back({t.phase, en.frameCount(), en.now()});
                                 return true;
                               });
                               en.frames().add(
                                   [&, &en = en](double) {
                                     if (++frames != 5) return;
                                     pushedAt = en.frameCount();
                                     int w = 0, h = 0;
                                     SDL_GetWindowSize(SDL_GetWindowFromID(1), &w, &h);
                                     for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                                       SDL_Event e{};
                                       e.type = type;
                                       e.button.windowID = 1;
                                       e.button.button = SDL_BUTTON_LEFT;
                                       e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                                       e.button.clicks = 1;
                                       e.button.x = w / 2;
                                       e.button.y = h / 2;
                                       SDL_PushEvent(&e);
                                     }
                                   },
                                   eng::Owner::none());
                             }),
            0);
  EXPECT_EQ(frames, 20);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].phase, eng::Phase::Began);
  EXPECT_EQ(seen[1].phase, eng::Phase::Ended);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.frame, pushedAt);
    EXPECT_DOUBLE_EQ(s.now, pushedAt * 1000.0 / 30);
  }
}

// The sound is opened once the first frame is on screen: start-up and the
// first step find no device open, and a sound started then plays from
// the moment it opens.
TEST_F(AppTest, TheSoundOpensOnceTheFirstFrameIsOnScreen) {
  sdltest::writeWav(dir_.file("tone.wav"), 100);
  const auto deviceOpen = [] {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    return Mix_QuerySpec(&freq, &format, &channels) != 0;
  };
  bool openAtStart = true, playingAtStart = false, playingAtTheEnd = false;
  std::vector<bool> open;
  ASSERT_EQ(eng::sdl::runApp(options(10),
                             [&](eng::Engine& en) {
                               eng::Audio& audio = en.audio();
                               ASSERT_TRUE(audio.play(1, audio.loadSound(dir_.file("tone.wav")), -1));
                               openAtStart = deviceOpen();
                               playingAtStart = audio.isPlaying(1);
                               en.frames().add(
                                   [&, &en = en](double) {
                                     open.push_back(deviceOpen());
                                     if (en.frameCount() == 10) playingAtTheEnd = Mix_Playing(0) == 1;
                                   },
                                   eng::Owner::none());
                             }),
            0);
  EXPECT_FALSE(openAtStart);
  EXPECT_TRUE(playingAtStart);
  ASSERT_EQ(open.size(), 10u);
  EXPECT_FALSE(open.front());
  EXPECT_TRUE(open.back());
  EXPECT_TRUE(playingAtTheEnd);
  EXPECT_TRUE(console_.empty()) << console_[0];
}

// Where OpenGL could only be emulated on the processor, the software
// renderer is taken without trying OpenGL first; a renderer named by the
// user is always asked for.
struct PlanCase {
  const char* name;
  const char* named;
  const char* libglSoftware;
  bool device;
  eng::sdl::RendererPlan plan;
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class RendererPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(RendererPlanTest, TriesOpenGLOnlyWhereItMayBeReal) {
  const PlanCase& c = GetParam();
  EXPECT_EQ(eng::sdl::planRenderer(c.named, c.libglSoftware, c.device), c.plan);
}

using eng::sdl::RendererPlan;
INSTANTIATE_TEST_SUITE_P(
    Sdl, RendererPlanTest,
    ::testing::Values(PlanCase{"GraphicsDevice", nullptr, nullptr, true, RendererPlan::ProbeAccelerated},
                      PlanCase{"NoGraphicsDevice", nullptr, nullptr, false, RendererPlan::Software},
                      PlanCase{"SoftwareOpenGLAsked", nullptr, "1", true, RendererPlan::Software},
                      PlanCase{"SoftwareOpenGLAskedInWords", nullptr, "true", true, RendererPlan::Software},
                      PlanCase{"SoftwareOpenGLDeclined", nullptr, "0", true, RendererPlan::ProbeAccelerated},
                      PlanCase{"SoftwareOpenGLEmpty", nullptr, "", true, RendererPlan::ProbeAccelerated},
                      PlanCase{"NamedWithoutDevice", "opengl", nullptr, false, RendererPlan::Named},
                      PlanCase{"NamedSoftware", "software", "1", true, RendererPlan::Named},
                      PlanCase{"NamedEmpty", "", nullptr, false, RendererPlan::Software}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GraphicsDeviceTest, IsARenderOrCardNode) {
  sdltest::TempDir dir;
  EXPECT_FALSE(eng::sdl::hasGraphicsDevice(dir.file("nowhere")));
  EXPECT_FALSE(eng::sdl::hasGraphicsDevice(dir.path().string()));
  sdltest::writeBytes(dir.file("by-path"), "");
  EXPECT_FALSE(eng::sdl::hasGraphicsDevice(dir.path().string()));
  sdltest::writeBytes(dir.file("renderD128"), "");
  EXPECT_TRUE(eng::sdl::hasGraphicsDevice(dir.path().string()));
  sdltest::TempDir other;
  sdltest::writeBytes(other.file("card0"), "");
  EXPECT_TRUE(eng::sdl::hasGraphicsDevice(other.path().string()));
}

TEST(ExecutableDirTest, IsTheFolderOfTheRunningProgram) {
  const std::string dir = eng::sdl::executableDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_NE(dir.back(), '/');
  const auto self = std::filesystem::canonical("/proc/self/exe");
  EXPECT_EQ(std::filesystem::canonical(dir), self.parent_path());
}

}  // namespace
