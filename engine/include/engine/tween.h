#pragma once
// Linear tweens of position, rotation, scale and opacity. A tween with no
// properties is a wait. Start values are taken when a tween starts.

#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.h"
#include "engine/live_list.h"

namespace eng {

using TweenHandle = std::uint64_t;

struct TweenTo {
  std::optional<double> x{}, y{}, rotation{}, xScale{}, yScale{}, alpha{};
};

struct TweenSpec {
  TweenTo to;
  double time = 500;  // ms
  double delay = 0;   // ms before it starts
  std::string tag;
  std::function<void()> onComplete;
};

class Tweens {
 public:
  // Faults are reported on console.
  explicit Tweens(Console console = {}) : console_(std::move(console)) {}
  // A tween is owned by its target: once the target is discarded (or
  // destroyed) the tween ends without its callback. A null target does
  // nothing, with one console line.
  TweenHandle to(const ObjectPtr& target, TweenSpec spec);
  // The same, spelled out: to values, time (ms), tag and callback.
  TweenHandle to(const ObjectPtr& target, TweenTo values, double time, std::string tag,
                 std::function<void()> onComplete = {});
  // A wait of ms that ends with its owner (an object, or a scene's screen
  // group), with a tag and a callback.
  TweenHandle wait(Owner owner, double ms, std::string tag, std::function<void()> onComplete);

  void cancel(TweenHandle h);
  void cancelTag(const std::string& tag);
  void cancelAll();
  bool isRunning(TweenHandle h) const;
  size_t count() const;
  size_t countTag(const std::string& tag) const;

  // Advances every tween to the clock time now (ms). Completion callbacks
  // run in order; a tween started from a callback starts at the exact end
  // time of the one that finished, so chained cycles never drift.
  void step(double now);

  // The time new tweens count from (the clock, or the end time of the
  // tween whose callback is running).
  void setBaseTime(double t) { baseTime_ = t; }
  double baseTime() const { return baseTime_; }

 private:
  struct Tween {
    WeakObject target;  // null for a wait
    TweenSpec spec;
    double start;
    bool begun = false;
    bool done = false;
    TweenTo from;
  };
  TweenHandle add(const ObjectPtr& target, Owner owner, TweenSpec spec);
  LiveList<Tween> list_;
  double baseTime_ = 0;
  Console console_;
};

using TimerHandle = std::uint64_t;

class Timers {
 public:
  explicit Timers(Console console = {}) : console_(std::move(console)) {}
  // Runs fn once after ms, unless its owner is discarded first.
  TimerHandle performWithDelay(double ms, std::function<void()> fn, Owner owner);
  void cancel(TimerHandle h);
  void cancelAll();
  bool isPending(TimerHandle h) const { return list_.contains(h); }
  size_t count() const { return list_.size(); }
  // Fires every timer due by now, earliest first (creation order breaking
  // ties), timers started by them included. Each firing costs O(log n).
  void step(double now, Tweens& tweens);
  void setBaseTime(double t) { baseTime_ = t; }
  // The time new timers count from.
  double baseTime() const { return baseTime_; }

 private:
  struct Timer {
    double due;
    std::function<void()> fn;
  };
  // (due, handle): handles grow with creation, so the smallest pair is the
  // timer to fire next.
  using Due = std::pair<double, TimerHandle>;
  void rebuildQueue();
  LiveList<Timer> list_;
  // Every pending timer's pair, and those of timers cancelled since the
  // last rebuild (they are skipped when they come up).
  std::priority_queue<Due, std::vector<Due>, std::greater<Due>> queue_;
  size_t cancelled_ = 0;
  double baseTime_ = 0;
  Console console_;
};

using FrameHandle = std::uint64_t;

class FrameListeners {
 public:
  // Runs fn every frame until it is removed or its owner is discarded.
  FrameHandle add(std::function<void(double now)> fn, Owner owner);
  void remove(FrameHandle h);
  void clear();
  size_t count() const { return list_.size(); }
  void step(double now);

 private:
  LiveList<std::function<void(double)>> list_;
};

}  // namespace eng
