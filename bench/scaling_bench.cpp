// How the engine's steps grow with the number of objects. Most cases run
// at 100, 1,000 and 10,000 and report their fitted complexity; the four
// that must be O(N log N) or better run at four sizes from 1,000 to 10,000
// (nLogNSizes below), and bench/instructions.sh counts their work, which a
// loaded machine does not disturb. A batch of N operations should cost
// O(N) (or O(N log N)), i.e. the same per object at every size. Beside
// each case runs a plain program doing the same work with the standard
// containers (the "Plain" cases), so that the engine's cost reads as a
// ratio to it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <list>
#include <malloc.h>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/headless/headless.h"
#include "utility/eventManager.h"

namespace {

void sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(100, 10000)->Complexity()->Unit(benchmark::kMicrosecond);
}

int count(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

// The four cases that must stay O(N log N) or better (the registry's add
// and remove by name and by tag, timers due at once, removing children)
// run from 1,000 to 10,000 and are fitted to N log N: the _BigO line is the
// time per N log N, and the _RMS line how far the sizes stray from that
// curve (a few per cent when the fit holds). Each round flushes the caches
// first (CacheFlusher), which costs more than the round itself at the
// small sizes: a fixed number of rounds keeps the run short
// (WS_SCALING_ROUNDS, 100 by default; bench/instructions.sh runs a few).
void nLogNSizes(benchmark::internal::Benchmark* b) {
  for (int n : {1000, 2000, 5000, 10000}) b->Arg(n);
  const char* rounds = std::getenv("WS_SCALING_ROUNDS");
  b->Iterations(rounds ? std::max(1, std::atoi(rounds)) : 100);
  b->Complexity(benchmark::oNLogN)->Unit(benchmark::kMicrosecond);
}

// Writes over a buffer twice the size of the largest cache (32 MB here,
// shared by all cores) before the timed part. Without it the small sizes
// ran from the caches that their set-up (or the round before) had just
// filled, while the large ones, a few megabytes of scattered heap blocks,
// could not: the curve measured where the caches end rather than the work,
// which grows as N or N log N (bench/instructions.sh counts it). In the
// game, children are removed, timers fire and listeners go long after they
// were made, with frames drawn in between: from memory at every size, as
// here.
class CacheFlusher {
 public:
  void operator()() {
    for (size_t i = 0; i < buffer_.size(); i += 64) buffer_[i] = static_cast<char>(buffer_[i] + 1);
    benchmark::ClobberMemory();
  }

 private:
  std::vector<char> buffer_ = std::vector<char>(size_t{64} << 20, 1);
};

// Heap bytes in use, from the C library's allocator.
double heapBytes() { return static_cast<double>(mallinfo2().uordblks); }

// A driver that keeps no record of the bus, so that sending costs only the
// delivery.
struct Quiet {
  eng::headless::Driver d;
  Quiet() { d.engine().bus().setMonitor(nullptr); }
  eng::Engine& engine() { return d.engine(); }
};

// ---------------------------------------------------------------- a frame

void BM_Scaling_FrameWithTweens(benchmark::State& state) {
  Quiet q;
  auto root = eng::newGroup(q.engine().sceneLayer());
  const int n = count(state);
  for (int i = 0; i < n; ++i) {
    auto r = eng::newRect(root, i % 768, i % 1136, 20, 20);
    q.engine().tweens().to(r, {.x = 700, .alpha = 0.5}, 1e9, "bench");
  }
  for (auto _ : state) q.engine().step();
  state.SetComplexityN(n);
}
BENCHMARK(BM_Scaling_FrameWithTweens)->Apply(sizes);

struct PlainTween {
  double* value;
  double from, to, start, time;
};

void BM_Scaling_Plain_FrameWithTweens(benchmark::State& state) {
  const int n = count(state);
  std::vector<double> xs(n), alphas(n, 1.0);
  std::vector<PlainTween> tweens;
  for (int i = 0; i < n; ++i) {
    xs[i] = i % 768;
    tweens.push_back({&xs[i], xs[i], 700, 0, 1e9});
    tweens.push_back({&alphas[i], 1.0, 0.5, 0, 1e9});
  }
  double now = 0;
  for (auto _ : state) {
    now += 1000.0 / 30;
    for (auto& t : tweens) *t.value = t.from + (t.to - t.from) * std::min(1.0, (now - t.start) / t.time);
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_Scaling_Plain_FrameWithTweens)->Apply(sizes);

// ------------------------------------------------------------ hit testing

void BM_Scaling_HitTest(benchmark::State& state) {
  Quiet q;
  auto root = eng::newGroup(q.engine().sceneLayer());
  const int n = count(state);
  for (int i = 0; i < n; ++i) {
    auto r = eng::newRect(root, i % 768, (i * 7) % 1136, 40, 40);
    r->addTouchListener([](const eng::TouchEvent&) { return false; });
  }
  for (auto _ : state) benchmark::DoNotOptimize(q.engine().touch().hitList({384, 568}, false));
  state.SetComplexityN(n);
}
BENCHMARK(BM_Scaling_HitTest)->Apply(sizes);

void BM_Scaling_Plain_HitTest(benchmark::State& state) {
  struct Box {
    double x, y, w, h;
    std::shared_ptr<int> object;
  };
  const int n = count(state);
  std::vector<Box> boxes;
  for (int i = 0; i < n; ++i) boxes.push_back({double(i % 768), double((i * 7) % 1136), 40, 40, std::make_shared<int>(i)});
  for (auto _ : state) {
    std::vector<std::shared_ptr<int>> out;
    for (size_t i = boxes.size(); i-- > 0;) {
      const Box& b = boxes[i];
      if (std::abs(384 - b.x) <= b.w / 2 && std::abs(568 - b.y) <= b.h / 2) out.push_back(b.object);
    }
    benchmark::DoNotOptimize(out);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_Scaling_Plain_HitTest)->Apply(sizes);

// --------------------------------------------------------------- cancelling

// N tweens on N objects; the timed part cancels them one handle at a time,
// oldest first.
void BM_Scaling_CancelTweensByHandle(benchmark::State& state) {
  Quiet q;
  const int n = count(state);
  auto& tw = q.engine().tweens();
  for (auto _ : state) {
    state.PauseTiming();
    auto root = eng::newGroup(q.engine().sceneLayer());
    std::vector<eng::TweenHandle> handles;
    for (int i = 0; i < n; ++i) handles.push_back(tw.to(eng::newRect(root, i, i, 1, 1), {.x = 10}, 1e9, "bench"));
    state.ResumeTiming();
    for (auto h : handles) tw.cancel(h);
    state.PauseTiming();
    root->removeSelf();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_Scaling_CancelTweensByHandle)->Apply(sizes);

// N tweens under ten tags; the timed part cancels the ten tags.
void BM_Scaling_CancelTweensByTag(benchmark::State& state) {
  Quiet q;
  const int n = count(state);
  auto& tw = q.engine().tweens();
  const std::string tags[] = {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9"};
  for (auto _ : state) {
    state.PauseTiming();
    auto root = eng::newGroup(q.engine().sceneLayer());
    for (int i = 0; i < n; ++i) tw.to(eng::newRect(root, i, i, 1, 1), {.x = 10}, 1e9, tags[i % 10]);
    state.ResumeTiming();
    for (const auto& t : tags) tw.cancelTag(t);
    state.PauseTiming();
    root->removeSelf();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_Scaling_CancelTweensByTag)->Apply(sizes);

// The plain program keeps its tweens by handle in a hash map.
void BM_Scaling_Plain_CancelByHandle(benchmark::State& state) {
  const int n = count(state);
  for (auto _ : state) {
    state.PauseTiming();
    std::unordered_map<std::uint64_t, PlainTween> tweens;
    std::vector<double> xs(n);
    for (int i = 0; i < n; ++i) tweens.emplace(i + 1, PlainTween{&xs[i], 0, 10, 0, 1e9});
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) tweens.erase(i + 1);
    benchmark::DoNotOptimize(tweens);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_Scaling_Plain_CancelByHandle)->Apply(sizes);

// ------------------------------------------------------------------ timers

// N timers due in the same frame, each with its own callback.
void BM_Scaling_TimersDueAtOnce(benchmark::State& state) {
  CacheFlusher flushCache;
  Quiet q;
  const int n = count(state);
  auto& timers = q.engine().timers();
  long fired = 0;
  for (auto _ : state) {
    state.PauseTiming();
    timers.setBaseTime(q.engine().now());
    for (int i = 0; i < n; ++i) timers.performWithDelay(10, [&fired] { ++fired; }, eng::Owner::none());
    flushCache();
    state.ResumeTiming();
    q.engine().step();
  }
  benchmark::DoNotOptimize(fired);
  state.SetComplexityN(n);
}
BENCHMARK(BM_Scaling_TimersDueAtOnce)->Apply(nLogNSizes);

void BM_Scaling_Plain_TimersDueAtOnce(benchmark::State& state) {
  CacheFlusher flushCache;
  const int n = count(state);
  long fired = 0;
  using Due = std::pair<double, std::uint64_t>;
  for (auto _ : state) {
    state.PauseTiming();
    std::priority_queue<Due, std::vector<Due>, std::greater<>> queue;
    std::unordered_map<std::uint64_t, std::function<void()>> fns;
    for (int i = 0; i < n; ++i) {
      queue.push({10, std::uint64_t(i)});
      fns.emplace(i, [&fired] { ++fired; });
    }
    flushCache();
    state.ResumeTiming();
    while (!queue.empty() && queue.top().first <= 33) {
      auto it = fns.find(queue.top().second);
      queue.pop();
      auto fn = std::move(it->second);
      fns.erase(it);
      fn();
    }
  }
  benchmark::DoNotOptimize(fired);
  state.SetComplexityN(n);
}
BENCHMARK(BM_Scaling_Plain_TimersDueAtOnce)->Apply(nLogNSizes);

// -------------------------------------------------------- removing children

// A group of N children removed one at a time, bottom first, then read.
void BM_Scaling_RemoveChildren(benchmark::State& state) {
  CacheFlusher flushCache;
  Quiet q;
  const int n = count(state);
  for (auto _ : state) {
    state.PauseTiming();
    auto root = eng::newGroup(q.engine().sceneLayer());
    std::vector<eng::ObjectPtr> kids;
    for (int i = 0; i < n; ++i) kids.push_back(eng::newRect(root, i, i, 1, 1));
    flushCache();
    state.ResumeTiming();
    for (auto& k : kids) k->removeSelf();
    benchmark::DoNotOptimize(root->children().size());
    state.PauseTiming();
    root->removeSelf();
    kids.clear();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_Scaling_RemoveChildren)->Apply(nLogNSizes);

// The plain program keeps its children in a list and each child its place.
void BM_Scaling_Plain_RemoveChildren(benchmark::State& state) {
  CacheFlusher flushCache;
  const int n = count(state);
  for (auto _ : state) {
    state.PauseTiming();
    std::list<std::shared_ptr<int>> children;
    std::vector<std::list<std::shared_ptr<int>>::iterator> places;
    for (int i = 0; i < n; ++i) places.push_back(children.insert(children.end(), std::make_shared<int>(i)));
    flushCache();
    state.ResumeTiming();
    for (auto& p : places) children.erase(p);
    benchmark::DoNotOptimize(children.size());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_Scaling_Plain_RemoveChildren)->Apply(nLogNSizes);

// ------------------------------------------------------ the listener registry

// N records, each under a name of its own, added through the bus, then
// removed one name at a time, oldest first, or all at once by their
// scene's tag, as a scene does when it leaves the screen.
void registryAddAndRemove(benchmark::State& state, bool byTag) {
  CacheFlusher flushCache;
  Quiet q;
  const int n = count(state);
  eventManager::Registry registry(q.engine());
  registry.initialize();
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back("event" + std::to_string(i));
  auto& bus = q.engine().bus();
  std::vector<eventManager::RecordPtr> recs;
  for (auto _ : state) {
    state.PauseTiming();
    recs.clear();  // the last round's records go outside the timing
    for (int i = 0; i < n; ++i)
      recs.push_back(std::make_shared<eventManager::ListenerRecord>(eventManager::ListenerRecord{
          names[i], eng::Handler([](const eng::Event&) {}), eventManager::Target::bus(), "scene"}));
    flushCache();
    state.ResumeTiming();
    for (auto& r : recs) bus.dispatchEvent(eng::Event("addEvent", eventManager::AddEvent{r}));
    if (byTag)
      bus.dispatchEvent(eng::Event("removeAllEvents", eventManager::RemoveAllEvents{"scene"}));
    else
      for (auto& name : names) bus.dispatchEvent(eng::Event("removeEvent", eventManager::RemoveEvent{name}));
  }
  // What adding a record allocates, the registry's share and the bus's.
  const double before = heapBytes();
  for (auto& r : recs) bus.dispatchEvent(eng::Event("addEvent", eventManager::AddEvent{r}));
  state.counters["bytes_per_record"] = (heapBytes() - before) / n;
  bus.dispatchEvent(eng::Event("removeAllEvents", eventManager::RemoveAllEvents{"scene"}));
  state.SetComplexityN(n);
}
void BM_Scaling_RegistryAddAndRemoveByName(benchmark::State& state) { registryAddAndRemove(state, false); }
BENCHMARK(BM_Scaling_RegistryAddAndRemoveByName)->Apply(nLogNSizes);
void BM_Scaling_RegistryAddAndRemoveByTag(benchmark::State& state) { registryAddAndRemove(state, true); }
BENCHMARK(BM_Scaling_RegistryAddAndRemoveByTag)->Apply(nLogNSizes);

// The plain program keeps one handler per name in a hash map.
void BM_Scaling_Plain_RegistryAddAndRemove(benchmark::State& state) {
  CacheFlusher flushCache;
  const int n = count(state);
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back("event" + std::to_string(i));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::function<void()>> fns(n, [] {});
    flushCache();
    state.ResumeTiming();
    std::unordered_map<std::string, std::function<void()>> table;
    for (int i = 0; i < n; ++i) table.emplace(names[i], std::move(fns[i]));
    for (auto& name : names) table.erase(name);
    benchmark::DoNotOptimize(table);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_Scaling_Plain_RegistryAddAndRemove)->Apply(nLogNSizes);

// --------------------------------------------------------------------- the bus

// N handlers attached under one name, then detached, oldest first.
void BM_Scaling_BusAttachDetach(benchmark::State& state) {
  Quiet q;
  const int n = count(state);
  auto& bus = q.engine().bus();
  std::vector<eng::Handler> hs;
  for (auto _ : state) {
    state.PauseTiming();
    hs.clear();
    for (int i = 0; i < n; ++i) hs.emplace_back([](const eng::Event&) {});
    state.ResumeTiming();
    for (auto& h : hs) bus.addEventListener("tick", h);
    for (auto& h : hs) bus.removeEventListener("tick", h);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_Scaling_BusAttachDetach)->Apply(sizes);

// The plain program keeps the handlers in a list and each its place.
void BM_Scaling_Plain_BusAttachDetach(benchmark::State& state) {
  const int n = count(state);
  using Fn = std::shared_ptr<std::function<void()>>;
  std::vector<Fn> hs;
  for (auto _ : state) {
    state.PauseTiming();
    hs.clear();
    for (int i = 0; i < n; ++i) hs.push_back(std::make_shared<std::function<void()>>([] {}));
    state.ResumeTiming();
    std::list<Fn> list;
    std::unordered_map<const void*, std::list<Fn>::iterator> places;
    for (auto& h : hs) places.emplace(h.get(), list.insert(list.end(), h));
    for (auto& h : hs) {
      auto it = places.find(h.get());
      list.erase(it->second);
      places.erase(it);
    }
    benchmark::DoNotOptimize(list.size());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_Scaling_Plain_BusAttachDetach)->Apply(sizes);

// ------------------------------------------------------------------ memory

// What an object on screen costs in memory: N rectangles, each with a touch
// listener and a running tween (reported as bytes_per_object).
void BM_Scaling_MemoryPerObject(benchmark::State& state) {
  Quiet q;
  const int n = count(state);
  double perObject = 0;
  for (auto _ : state) {
    const double before = heapBytes();
    auto root = eng::newGroup(q.engine().sceneLayer());
    for (int i = 0; i < n; ++i) {
      auto r = eng::newRect(root, i, i, 1, 1);
      r->addTouchListener([](const eng::TouchEvent&) { return false; });
      q.engine().tweens().to(r, {.x = 10}, 1e9, "bench");
    }
    perObject = (heapBytes() - before) / n;
    root->removeSelf();
    q.engine().step();  // the tweens of the discarded objects go
  }
  state.counters["bytes_per_object"] = perObject;
  state.SetComplexityN(n);
}
BENCHMARK(BM_Scaling_MemoryPerObject)->Apply(sizes);

// The plain program: a record of the same fields per object, a handler and
// a tween beside it.
void BM_Scaling_Plain_MemoryPerObject(benchmark::State& state) {
  struct Object {
    double x, y, rotation, xScale, yScale, anchorX, anchorY, alpha, width, height;
    float tint[4];
    bool visible;
    std::string name;
    std::function<bool()> onTouch;
  };
  const int n = count(state);
  double perObject = 0;
  for (auto _ : state) {
    const double before = heapBytes();
    std::vector<std::shared_ptr<Object>> objects;
    std::vector<PlainTween> tweens;
    for (int i = 0; i < n; ++i) {
      objects.push_back(std::make_shared<Object>());
      objects.back()->onTouch = [] { return false; };
      tweens.push_back({&objects.back()->x, 0, 10, 0, 1e9});
    }
    perObject = (heapBytes() - before) / n;
    benchmark::DoNotOptimize(objects.data());
  }
  state.counters["bytes_per_object"] = perObject;
  state.SetComplexityN(n);
}
BENCHMARK(BM_Scaling_Plain_MemoryPerObject)->Apply(sizes);

}  // namespace
