// The decorating screen builds its six drawers, 312 icons with their tiles,
// when it is created, so that opening a drawer only shows a group. Here the
// whole screen is built on the headless engine once its pictures' headers
// have been read (the first visit reads them), and the figure that counts is
// the counter frame_share: the build time as a share of one 33 ms frame. It
// must stay below 1. Opening a drawer is timed the same way, from the tap on
// its button to the drawer on screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/app.h"
#include "engine/engine.h"
#include "engine/headless/headless.h"
#include "engine/console.h"

namespace {

constexpr double kFrameMs = 1000.0 / 30;

struct DecorateScreen {
  DecorateScreen() : d(eng::headless::DriverOptions{WS_RENDER_BENCH_RESOURCES, "", 1, false}) {
    d.engine().bus().setMonitor(nullptr);
    game::StartOptions opt;
    opt.testMode = true;  // opens on the decorating screen: the headers are read
    game = game::startup(d.engine(), opt);
  }
  ~DecorateScreen() { game.reset(); }
  eng::headless::Driver d;
  std::shared_ptr<game::Game> game;
};

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

void BM_Decorate_BuildScreen(benchmark::State& state) {
  DecorateScreen s;
  eng::SceneManager& scenes = s.d.engine().scenes();
  double built = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scenes.leaveAll();  // the screen left behind is not part of the build
    state.ResumeTiming();
    const auto t = Clock::now();
    scenes.gotoScene("scene_decorate");
    built += msSince(t);
  }
  state.counters["frame_share"] = built / static_cast<double>(state.iterations()) / kFrameMs;
  state.counters["objects"] = static_cast<double>(s.d.engine().census().objects);
}
BENCHMARK(BM_Decorate_BuildScreen)->Unit(benchmark::kMillisecond);

void BM_Decorate_OpenDrawer(benchmark::State& state) {
  DecorateScreen s;
  auto button = s.d.engine().scenes().currentView()->findByName("extras");
  auto drawer = s.d.engine().topLayer()->findByName("extrasDrawer");
  const eng::Bounds b = button->contentBounds();
  const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
  double opened = 0;
  for (auto _ : state) {
    const auto t = Clock::now();
    s.d.tap(x, y);
    opened += msSince(t);
    state.PauseTiming();
    if (!drawer->isVisible) {
      state.SkipWithError("the tap did not open the drawer");
      break;
    }
    drawer->isVisible = false;
    state.ResumeTiming();
  }
  state.counters["frame_share"] = opened / static_cast<double>(state.iterations()) / kFrameMs;
}
BENCHMARK(BM_Decorate_OpenDrawer)->Unit(benchmark::kMicrosecond);

}  // namespace
