#include "engine/tween.h"

#include <algorithm>

#include "engine/console.h"

namespace eng {

namespace {
// A chain of zero-length tweens restarting each other would never let a
// frame end; past this many completions in one step the rest wait.
constexpr int kMaxCompletionsPerStep = 100000;
// Past this many timers fired in one step the rest wait for the next.
constexpr int kMaxTimersPerStep = 100000;

void capture(const DisplayObject& o, const TweenTo& to, TweenTo& from) {
  if (to.x) from.x = o.x;
  if (to.y) from.y = o.y;
  if (to.rotation) from.rotation = o.rotation;
  if (to.xScale) from.xScale = o.xScale;
  if (to.yScale) from.yScale = o.yScale;
  if (to.alpha) from.alpha = o.alpha;
}

double lerp(double a, double b, double t) { return t >= 1 ? b : a + (b - a) * t; }

void apply(DisplayObject& o, const TweenTo& from, const TweenTo& to, double t) {
  if (to.x) o.x = lerp(*from.x, *to.x, t);
  if (to.y) o.y = lerp(*from.y, *to.y, t);
  if (to.rotation) o.rotation = lerp(*from.rotation, *to.rotation, t);
  if (to.xScale) o.xScale = lerp(*from.xScale, *to.xScale, t);
  if (to.yScale) o.yScale = lerp(*from.yScale, *to.yScale, t);
  if (to.alpha) o.alpha = lerp(*from.alpha, *to.alpha, t);
}
}  // namespace

TweenHandle Tweens::add(const ObjectPtr& target, Owner owner, TweenSpec spec) {
  spec.time = std::max(0.0, spec.time);
  spec.delay = std::max(0.0, spec.delay);
  Tween t;
  t.target = target;
  t.start = baseTime_ + spec.delay;
  t.spec = std::move(spec);
  return list_.add(std::move(t), std::move(owner));
}

TweenHandle Tweens::to(const ObjectPtr& target, TweenSpec spec) {
  if (!target) {
    console_.print("tween: no object to move; nothing runs");
    return 0;
  }
  return add(target, Owner(target), std::move(spec));
}

TweenHandle Tweens::to(const ObjectPtr& target, TweenTo values, double time, std::string tag,
                       std::function<void()> onComplete) {
  TweenSpec s;
  s.to = values;
  s.time = time;
  s.tag = std::move(tag);
  s.onComplete = std::move(onComplete);
  return to(target, std::move(s));
}

TweenHandle Tweens::wait(Owner owner, double ms, std::string tag, std::function<void()> onComplete) {
  TweenSpec s;
  s.time = ms;
  s.tag = std::move(tag);
  s.onComplete = std::move(onComplete);
  return add(nullptr, std::move(owner), std::move(s));
}

void Tweens::cancel(TweenHandle h) { list_.remove(h); }

void Tweens::cancelTag(const std::string& tag) {
  list_.removeWhere([&](const Tween& t) { return t.spec.tag == tag; });
}

void Tweens::cancelAll() { list_.clear(); }

bool Tweens::isRunning(TweenHandle h) const {
  return list_.contains(h);
}

size_t Tweens::count() const { return list_.size(); }

size_t Tweens::countTag(const std::string& tag) const {
  return list_.countWhere([&](const Tween& t) { return t.spec.tag == tag; });
}

void Tweens::step(double now) {
  int completions = 0;
  bool capped = false;
  // Tweens started by a completion in this step run in this step too.
  list_.deliver(
      [&](TweenHandle id, Tween& t) {
        if (now < t.start) return false;
        ObjectPtr target = t.target.lock();
        if (!t.begun) {
          t.begun = true;
          if (target) capture(*target, t.spec.to, t.from);
        }
        const double time = t.spec.time;
        const double progress = time <= 0 ? 1.0 : std::min(1.0, (now - t.start) / time);
        if (target) apply(*target, t.from, t.spec.to, progress);
        if (progress < 1.0) return false;
        if (completions >= kMaxCompletionsPerStep) {
          capped = true;
          return true;
        }
        ++completions;
        auto cb = std::move(t.spec.onComplete);
        const double end = t.start + time;
        list_.remove(id);
        if (cb) {
          const double savedBase = baseTime_;
          baseTime_ = end;
          cb();
          baseTime_ = savedBase;
        }
        return false;
      },
      LiveList<Tween>::Order::OldestFirst, /*includeAdded=*/true);
  if (capped) console_.print("tweens: too many completions in one frame, the rest wait");
}

TimerHandle Timers::performWithDelay(double ms, std::function<void()> fn, Owner owner) {
  const double due = baseTime_ + std::max(0.0, ms);
  const TimerHandle h = list_.add(Timer{due, std::move(fn)}, std::move(owner));
  queue_.push({due, h});
  return h;
}

// A cancelled timer leaves its pair in the queue, skipped when it comes up.
// Once such pairs are half the queue it is made again from the pending
// timers, so that cancelling costs O(log n) amortised and the queue stays
// the size of the list.
void Timers::cancel(TimerHandle h) {
  if (list_.remove(h) && ++cancelled_ > 64 && cancelled_ * 2 > queue_.size()) rebuildQueue();
}

void Timers::cancelAll() {
  list_.clear();
  queue_ = {};
  cancelled_ = 0;
}

void Timers::rebuildQueue() {
  std::vector<Due> pending;
  // A delivery also ends the timers whose owner was discarded.
  list_.deliver([&](TimerHandle id, const Timer& t) { pending.push_back({t.due, id}); });
  queue_ = decltype(queue_)(std::greater<Due>(), std::move(pending));
  cancelled_ = 0;
}

void Timers::step(double now, Tweens& tweens) {
  int fired = 0;
  while (!queue_.empty() && queue_.top().first <= now) {
    const auto [due, id] = queue_.top();
    if (fired >= kMaxTimersPerStep && list_.contains(id)) {
      console_.print("timers: too many timers in one frame, the rest wait");
      break;
    }
    queue_.pop();
    // One search finds, takes out and removes the timer.
    std::optional<Timer> t = list_.take(id);
    if (!t) {
      // Cancelled, or its owner was discarded: it ends without running.
      if (cancelled_ > 0) --cancelled_;
      continue;
    }
    ++fired;
    const double savedBase = baseTime_;
    const double savedTweenBase = tweens.baseTime();
    baseTime_ = due;
    tweens.setBaseTime(due);
    // A timer that this one starts and that is already due fires in this
    // step too.
    if (t->fn) t->fn();
    baseTime_ = savedBase;
    tweens.setBaseTime(savedTweenBase);
  }
}

FrameHandle FrameListeners::add(std::function<void(double)> fn, Owner owner) {
  return list_.add(std::move(fn), std::move(owner));
}

void FrameListeners::remove(FrameHandle h) { list_.remove(h); }

void FrameListeners::clear() { list_.clear(); }

void FrameListeners::step(double now) {
  list_.deliver([&](const std::function<void(double)>& fn) { fn(now); });
}

}  // namespace eng
