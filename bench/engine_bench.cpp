// Frame cost of the engine core with a busy screen.
#include <benchmark/benchmark.h>

#include "engine/headless/headless.h"

// Times one engine step with 100 or 1000 rectangles under running tweens, and one touch lookup
// among 500 listening rectangles, with all objects built before the timed loop.
static void BM_FrameWithTweens(benchmark::State& state) {
  eng::headless::Driver d;
  auto root = eng::newGroup(d.engine().sceneLayer());
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto r = eng::newRect(root, i % 768, i % 1136, 20, 20);
    eng::TweenSpec s;
    s.to.x = 700;
    // Long enough that the tweens are still running in the last timed step.
    s.time = 1e9;
    d.engine().tweens().to(r, s);
  }
  for (auto _ : state) d.engine().step();
}
BENCHMARK(BM_FrameWithTweens)->Arg(100)->Arg(1000);

static void BM_HitTest(benchmark::State& state) {
  eng::headless::Driver d;
  auto root = eng::newGroup(d.engine().sceneLayer());
  for (int i = 0; i < 500; ++i) {
    auto g = eng::newGroup(root);
    // A different angle per group keeps the rectangles from sharing one transform.
    g->rotation = i;
    auto r = eng::newRect(g, i % 768, i % 1136, 40, 40);
    r->addTouchListener([](const eng::TouchEvent&) { return false; });
  }
  // The point is the centre of the 768 x 1136 screen; DoNotOptimize keeps the unused result from
  // being discarded.
  for (auto _ : state) benchmark::DoNotOptimize(d.engine().touch().hitList({384, 568}, false));
}
BENCHMARK(BM_HitTest);
