// The monkey: seeded random touches, taps, drags, cancels and long pauses
// on every screen of every flavor. After each run of events the bot must
// still finish the milkshake, the menu must come back with exactly as many
// live tweens, timers, listeners and objects as at the start, and nothing
// may have been printed that marks a fault.
//
// WS_MONKEY_EVENTS sets the number of events (100,000 by default),
// WS_MONKEY_SEED replays a run, WS_MONKEY_MINUTES bounds its time (15).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "bot.h"
#include "game_fixture.h"
#include "utility/flavors.h"

namespace {

long envNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  return end && *end == '\0' && n >= 0 ? n : fallback;
}

// Lines that only a fault prints.
bool marksAFault(const std::string& line) {
  static const char* kMarks[] = {"missing",         "unreadable",        "could not",     "cannot",
                                 "scene not found", "no game is running", "too many",      "no object to move",
                                 "unknown font",    "picture too large", "no flavor",     "ALREADY IN TABLE",
                                 "data file",       "addEvent:",         "dropdown:",     "decorate:"};
  for (const char* m : kMarks)
    if (line.find(m) != std::string::npos) return true;
  return false;
}

class Monkey {
 public:
  Monkey(eng::headless::Driver& d, uint32_t seed) : d_(d), rng_(seed) {}

  // Fires n events at the screen; ends with no finger down.
  void run(long n) {
    for (long i = 0; i < n; ++i) one();
    if (down_) d_.release(x_, y_);
    down_ = false;
  }

 private:
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // Half the time somewhere that takes touches, else anywhere (a little
  // past the edges too).
  void aim() {
    if (pick(2) == 0) {
      std::vector<eng::ObjectPtr> live;
      collect(d_.engine().stage(), live);
      if (!live.empty()) {
        const eng::Bounds b = live[static_cast<size_t>(pick(static_cast<int>(live.size())))]->contentBounds();
        x_ = uniform(b.xMin, b.xMax + 1e-6);
        y_ = uniform(b.yMin, b.yMax + 1e-6);
        return;
      }
    }
    x_ = uniform(-20, 788);
    y_ = uniform(-20, 1156);
  }

  static void collect(const eng::ObjectPtr& o, std::vector<eng::ObjectPtr>& out) {
    if (!o->isVisible) return;
    if (o->hasTouchListeners() || o->hasTapListeners()) out.push_back(o);
    if (o->isGroup())
      for (const auto& c : static_cast<const eng::Group&>(*o).children()) collect(c, out);
  }

  void one() {
    const int kind = pick(100);
    if (kind < 30) {  // a finger goes down or moves
      if (!down_) {
        aim();
        d_.press(x_, y_);
        down_ = true;
      } else {
        x_ += uniform(-120, 120);
        y_ += uniform(-120, 120);
        d_.move(x_, y_);
      }
    } else if (kind < 45) {  // lifted
      if (down_) d_.release(x_, y_);
      down_ = false;
    } else if (kind < 50) {  // the platform cancels the touch
      if (down_) d_.cancel(x_, y_);
      down_ = false;
    } else if (kind < 70) {  // a tap
      if (down_) d_.release(x_, y_);
      down_ = false;
      aim();
      d_.tap(x_, y_);
    } else if (kind < 95) {  // time passes
      d_.frames(1 + pick(6));
    } else if (kind < 99) {
      d_.frames(10 + pick(30));
    } else {  // as long as a screen lasts
      d_.advance(uniform(2000, 8000));
    }
  }

  eng::headless::Driver& d_;
  std::mt19937 rng_;
  bool down_ = false;
  double x_ = 0, y_ = 0;
};

// The screens in the order a milkshake reaches them.
const std::vector<std::string> kScreens = {"scene_menu", "scene_flavors", "scene_ingredients", "scene_mix",
                                           "scene_decorate"};

// Brings the game from the menu to that screen.
bool reach(bot::Bot& b, const std::string& flavor, const std::string& screen) {
  if (screen == "scene_menu") return true;
  if (!b.menuToPicker()) return false;
  if (screen == "scene_flavors") return true;
  if (!b.chooseFlavor(flavor)) return false;
  if (screen == "scene_ingredients") return true;
  if (!b.fillCup()) return false;
  if (screen == "scene_mix") return true;
  return b.mixDrink();
}

TEST(Monkey, RandomTouchesOnEveryScreenOfEveryFlavorLeaveAPlayableGame) {
  const long events = envNumber("WS_MONKEY_EVENTS", 100000);
  const long minutes = envNumber("WS_MONKEY_MINUTES", 15);
  const auto seed = static_cast<uint32_t>(envNumber("WS_MONKEY_SEED", std::random_device{}()));
  std::printf("monkey: %ld events, seed %u (WS_MONKEY_SEED=%u replays it)\n", events, seed, seed);
  SCOPED_TRACE("WS_MONKEY_SEED=" + std::to_string(seed));

  testutil::Game g(WS_RESOURCE_DIR, {}, seed);
  auto& d = g.driver;
  bot::Bot b(d.engine(), {[&] { d.frames(1); }, {}, {}});
  Monkey monkey(d, seed);
  d.advance(1000);
  const auto baseline = d.engine().census();

  const long runs = static_cast<long>(flavors::all().size() * kScreens.size());
  long run = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(minutes);
  long fired = 0;
  for (const std::string& flavor : flavors::names()) {
    for (const auto& screen : kScreens) {
      if (std::chrono::steady_clock::now() > deadline) {
        std::printf("monkey: stopped at its time limit after %ld events\n", fired);
        return;
      }
      SCOPED_TRACE(std::string(flavor) + " on " + screen);
      d.clearConsole();
      d.clearEvents();
      ASSERT_TRUE(reach(b, flavor, screen)) << b.failure();
      // The events shared out evenly, the remainder to the first runs.
      const long share = events / runs + (run++ < events % runs ? 1 : 0);
      monkey.run(share);
      fired += share;
      ASSERT_TRUE(b.finishMilkshake(flavor)) << b.failure();
      d.advance(1000);
      EXPECT_EQ(d.engine().scenes().currentName(), "scene_menu");
      const auto now = d.engine().census();
      EXPECT_EQ(now, baseline) << "tweens " << now.tweens << "/" << baseline.tweens << ", timers " << now.timers
                               << "/" << baseline.timers << ", frame listeners " << now.frameListeners << "/"
                               << baseline.frameListeners << ", bus " << now.busListeners << "/"
                               << baseline.busListeners << ", touch " << now.touchListeners << "/"
                               << baseline.touchListeners << ", objects " << now.objects << "/" << baseline.objects;
      for (const auto& line : d.console()) EXPECT_FALSE(marksAFault(line)) << line;
      if (::testing::Test::HasFailure()) return;
    }
  }
  std::printf("monkey: %ld events, nothing found\n", fired);
}

}  // namespace
