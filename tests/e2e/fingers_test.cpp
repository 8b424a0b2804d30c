// Touch as a tablet gives it, through the real app loop: SDL finger events
// (two and three fingers, a palm's many contacts, a touch the system takes
// away, touches across a scene switch) go into SDL's own event queue while
// the game runs on SDL's offscreen driver, on every screen. The game follows
// one finger at a time: every other finger is ignored, and nothing is left
// held afterwards.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/engine.h"
#include "engine/sdl/app.h"

namespace {

constexpr double kW = eng::kLogicalWidth, kH = eng::kLogicalHeight;

void push(Uint32 type, SDL_FingerID finger, double x, double y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = static_cast<float>(x / kW);
  e.tfinger.y = static_cast<float>(y / kH);
  e.tfinger.pressure = 1;
  SDL_PushEvent(&e);
}
void down(SDL_FingerID f, double x, double y) { push(SDL_FINGERDOWN, f, x, y); }
void move(SDL_FingerID f, double x, double y) { push(SDL_FINGERMOTION, f, x, y); }
void up(SDL_FingerID f, double x, double y) { push(SDL_FINGERUP, f, x, y); }

void windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.windowID = 1;
  SDL_PushEvent(&e);
}

struct Seen {
  eng::Phase phase;
  double x, y;
  int id;
};

// A script of steps, one every few frames, run by a frame listener of the
// real loop; each step pushes SDL events for the frames after it.
class Script {
 public:
  void then(int waitFrames, std::function<void()> step) { steps_.push_back({waitFrames, std::move(step)}); }
  bool tick() {
    if (next_ >= steps_.size()) return false;
    if (++waited_ < steps_[next_].wait) return true;
    waited_ = 0;
    steps_[next_++].step();
    return true;
  }

 private:
  struct Step {
    int wait;
    std::function<void()> step;
  };
  std::vector<Step> steps_;
  size_t next_ = 0;
  int waited_ = 0;
};

struct Screen {
  const char* scene;
  const char* flavor;  // chosen before the switch, or nullptr
};

class Fingers : public ::testing::TestWithParam<Screen> {};

TEST_P(Fingers, OneFingerIsFollowedAndNothingIsLeftHeld) {
  const Screen screen = GetParam();
  std::shared_ptr<game::Game> game;
  eng::Engine* engine = nullptr;
  std::vector<Seen> seen;
  std::vector<std::string> lines;
  std::vector<std::string> faults;
  Script script;
  // Every touch event since the last check was the first finger's, from
  // its start to its end.
  auto expectOneFinger = [&](const char* what) {
    if (seen.empty() || seen.front().phase != eng::Phase::Began || seen.back().phase != eng::Phase::Ended) {
      faults.push_back(std::string(what) + ": no whole touch was followed");
    } else {
      for (const Seen& s : seen)
        if (s.id != seen.front().id) faults.push_back(std::string(what) + ": a second finger was followed");
    }
    seen.clear();
  };
  auto expectFree = [&](const char* what) {
    if (engine->touch().focus()) faults.push_back(std::string(what) + ": the focus is still held");
  };
  // A quiet place of every screen: the top left corner.
  const double qx = 20, qy = 20;

  // On the screen under test.
  script.then(8, [&] {
    if (screen.flavor) game->globals().SELECTED_FLAVOR = screen.flavor;
    game->changeScene(screen.scene);
  });
  // Two fingers: the second, put down while the first is held, is ignored,
  // wherever it goes, even when it lifts first.
  script.then(45, [&] { seen.clear(); down(1, qx, qy); });
  script.then(2, [&] { down(2, kW / 2, kH / 2); });
  script.then(2, [&] { move(2, kW / 2 + 40, kH / 2 + 40); });
  script.then(2, [&] { up(2, kW / 2 + 40, kH / 2 + 40); });
  script.then(2, [&] { up(1, qx, qy); });
  script.then(2, [&] {
    expectOneFinger("two fingers");
    expectFree("two fingers");
  });
  // Three fingers, lifted in another order than they came.
  script.then(2, [&] {
    down(3, qx, qy);
    down(4, kW / 2, kH - 60);
    down(5, kW - 40, kH / 2);
  });
  script.then(2, [&] {
    move(4, kW / 2, kH - 90);
    up(4, kW / 2, kH - 90);
    move(3, qx + 5, qy + 5);
    up(5, kW - 40, kH / 2);
    up(3, qx + 5, qy + 5);
  });
  script.then(2, [&] {
    expectOneFinger("three fingers");
    expectFree("three fingers");
  });
  // A palm: many contacts at once in one place, moving a little.
  script.then(2, [&] {
    for (int f = 10; f < 16; ++f) down(f, qx + 3 * (f - 10), qy + 2 * (f - 10));
  });
  script.then(2, [&] {
    for (int f = 15; f >= 10; --f) move(f, qx + 4 * (f - 10), qy + 3 * (f - 10));
  });
  script.then(2, [&] {
    for (int f = 12; f < 16; ++f) up(f, qx, qy);
    up(10, qx, qy);
    up(11, qx, qy);
  });
  script.then(2, [&] {
    expectOneFinger("a palm");
    expectFree("a palm");
  });
  // A touch the system takes away (the window loses the focus): it ends
  // as cancelled, and its later lift is nothing.
  script.then(2, [&] { down(20, qx, qy); });
  script.then(2, [&] { windowEvent(SDL_WINDOWEVENT_FOCUS_LOST); });
  script.then(2, [&] {
    up(20, qx, qy);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  });
  script.then(2, [&] {
    bool cancelled = false;
    for (const Seen& s : seen) cancelled = cancelled || s.phase == eng::Phase::Cancelled;
    for (const Seen& s : seen)
      if (s.phase == eng::Phase::Ended) faults.push_back("a taken-away touch was lifted after its cancel");
    if (!cancelled) faults.push_back("a taken-away touch did not end as cancelled");
    seen.clear();
    expectFree("a touch taken away");
  });
  // A finger held across a scene switch, and lifted on the new screen.
  script.then(2, [&] { down(30, qx, qy); });
  script.then(2, [&] { game->changeScene("scene_menu"); });
  script.then(2, [&] { move(30, qx + 30, qy + 30); });
  script.then(2, [&] { up(30, qx + 30, qy + 30); });
  script.then(2, [&] {
    expectFree("a touch across a switch");
    seen.clear();
  });
  // Afterwards one finger is followed as ever.
  script.then(2, [&] { down(40, qx, qy); });
  script.then(2, [&] { up(40, qx, qy); });
  script.then(2, [&] {
    expectOneFinger("one finger afterwards");
    expectFree("one finger");
  });
  script.then(2, [&] {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });

  eng::sdl::AppOptions options;
  options.title = "fingers";
  options.engine.resourceDir = WS_RESOURCE_DIR;
  options.engine.consoleSink = [&](const std::string& l) { lines.push_back(l); };
  options.maxFrames = 3000;  // a bound, should the script stall
  options.onStop = [&] { game.reset(); };
  const int code = eng::sdl::runApp(options, [&](eng::Engine& en) {
    engine = &en;
    game::StartOptions opt;
    opt.testMode = false;
    game = game::startup(en, opt);
    en.touch().addGlobalListener([&](const eng::TouchEvent& e) { seen.push_back({e.phase, e.x, e.y, e.id}); });
    en.frames().add([&](double) { script.tick(); }, eng::Owner::none());
  });
  EXPECT_EQ(code, 0);
  for (const auto& f : faults) ADD_FAILURE() << screen.scene << ": " << f;
  for (const auto& l : lines)
    EXPECT_EQ(l.find("scene not found"), std::string::npos) << l;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, Fingers,
                         ::testing::Values(Screen{"scene_menu", nullptr}, Screen{"scene_flavors", nullptr},
                                           Screen{"scene_ingredients", "strawberry"},
                                           Screen{"scene_mix", "chocolate"}, Screen{"scene_decorate", "rainbow"}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
