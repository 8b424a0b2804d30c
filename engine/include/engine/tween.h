#pragma once
// Linear tweens of position, rotation, scale and opacity. A tween with no
// properties is a wait. Start values are taken when a tween starts.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"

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
  // target may be null for a wait owned by nobody. A tween aimed at an
  // object that is discarded (or destroyed) ends without its callback.
  TweenHandle to(const ObjectPtr& target, TweenSpec spec);
  // The same, spelled out: to values, time (ms), tag and callback.
  TweenHandle to(const ObjectPtr& target, TweenTo values, double time, std::string tag,
                 std::function<void()> onComplete = {});
  // A wait of ms on target (which may be null), with a tag and a callback.
  TweenHandle wait(const ObjectPtr& target, double ms, std::string tag, std::function<void()> onComplete);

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
    TweenHandle handle;
    WeakObject target;
    bool hasTarget;
    TweenSpec spec;
    double start;
    bool begun = false;
    bool dead = false;
    TweenTo from;
  };
  bool targetGone(const Tween& t) const;
  std::vector<Tween> list_;
  TweenHandle next_ = 1;
  double baseTime_ = 0;
  int depth_ = 0;
};

using TimerHandle = std::uint64_t;

class Timers {
 public:
  // Runs fn once after ms. With an owner, the timer dies with the owner.
  TimerHandle performWithDelay(double ms, std::function<void()> fn, const ObjectPtr& owner = nullptr);
  void cancel(TimerHandle h);
  void cancelAll();
  bool isPending(TimerHandle h) const;
  void step(double now, Tweens& tweens);
  void setBaseTime(double t) { baseTime_ = t; }

 private:
  struct Timer {
    TimerHandle handle;
    double due;
    std::function<void()> fn;
    WeakObject owner;
    bool hasOwner;
    bool dead = false;
  };
  std::vector<Timer> list_;
  TimerHandle next_ = 1;
  double baseTime_ = 0;
};

using FrameHandle = std::uint64_t;

class FrameListeners {
 public:
  FrameHandle add(std::function<void(double now)> fn, const ObjectPtr& owner = nullptr);
  void remove(FrameHandle h);
  void clear();
  size_t count() const;
  void step(double now);

 private:
  struct Entry {
    FrameHandle handle;
    std::function<void(double)> fn;
    WeakObject owner;
    bool hasOwner;
    bool dead = false;
  };
  std::vector<Entry> list_;
  FrameHandle next_ = 1;
};

}  // namespace eng
