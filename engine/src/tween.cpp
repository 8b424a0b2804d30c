#include "engine/tween.h"

#include <algorithm>

#include "engine/log.h"

namespace eng {

namespace {
// A chain of zero-length tweens restarting each other would never let a
// frame end; past this many completions in one step the rest wait.
constexpr int kMaxCompletionsPerStep = 100000;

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

TweenHandle Tweens::to(const ObjectPtr& target, TweenSpec spec) {
  Tween t;
  t.handle = next_++;
  t.target = target;
  t.hasTarget = target != nullptr;
  spec.time = std::max(0.0, spec.time);
  spec.delay = std::max(0.0, spec.delay);
  t.start = baseTime_ + spec.delay;
  t.spec = std::move(spec);
  list_.push_back(std::move(t));
  return list_.back().handle;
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

TweenHandle Tweens::wait(const ObjectPtr& target, double ms, std::string tag, std::function<void()> onComplete) {
  TweenSpec s;
  s.time = ms;
  s.tag = std::move(tag);
  s.onComplete = std::move(onComplete);
  return to(target, std::move(s));
}

void Tweens::cancel(TweenHandle h) {
  for (auto& t : list_)
    if (t.handle == h) t.dead = true;
}

void Tweens::cancelTag(const std::string& tag) {
  for (auto& t : list_)
    if (t.spec.tag == tag) t.dead = true;
}

void Tweens::cancelAll() {
  for (auto& t : list_) t.dead = true;
}

bool Tweens::targetGone(const Tween& t) const {
  if (!t.hasTarget) return false;
  auto o = t.target.lock();
  return !o || o->removed();
}

bool Tweens::isRunning(TweenHandle h) const {
  for (auto& t : list_)
    if (t.handle == h) return !t.dead && !targetGone(t);
  return false;
}

size_t Tweens::count() const {
  return static_cast<size_t>(std::count_if(list_.begin(), list_.end(), [&](const Tween& t) { return !t.dead && !targetGone(t); }));
}

size_t Tweens::countTag(const std::string& tag) const {
  return static_cast<size_t>(std::count_if(list_.begin(), list_.end(), [&](const Tween& t) {
    return !t.dead && !targetGone(t) && t.spec.tag == tag;
  }));
}

void Tweens::step(double now) {
  ++depth_;
  int completions = 0;
  // Index loop: callbacks append new tweens, which run in this same step.
  for (size_t i = 0; i < list_.size(); ++i) {
    if (list_[i].dead) continue;
    if (targetGone(list_[i])) {
      list_[i].dead = true;
      continue;
    }
    if (now < list_[i].start) continue;
    ObjectPtr target = list_[i].target.lock();
    if (!list_[i].begun) {
      list_[i].begun = true;
      if (target) capture(*target, list_[i].spec.to, list_[i].from);
    }
    const double time = list_[i].spec.time;
    const double progress = time <= 0 ? 1.0 : std::min(1.0, (now - list_[i].start) / time);
    if (target) apply(*target, list_[i].from, list_[i].spec.to, progress);
    if (progress < 1.0) continue;
    if (completions >= kMaxCompletionsPerStep) {
      print("tweens: too many completions in one frame, the rest wait");
      break;
    }
    ++completions;
    list_[i].dead = true;
    auto cb = std::move(list_[i].spec.onComplete);
    const double end = list_[i].start + time;
    if (cb) {
      const double savedBase = baseTime_;
      baseTime_ = end;
      cb();
      baseTime_ = savedBase;
    }
  }
  --depth_;
  if (depth_ == 0)
    list_.erase(std::remove_if(list_.begin(), list_.end(), [](const Tween& t) { return t.dead; }), list_.end());
}

TimerHandle Timers::performWithDelay(double ms, std::function<void()> fn, const ObjectPtr& owner) {
  Timer t;
  t.handle = next_++;
  t.due = baseTime_ + std::max(0.0, ms);
  t.fn = std::move(fn);
  t.owner = owner;
  t.hasOwner = owner != nullptr;
  list_.push_back(std::move(t));
  return list_.back().handle;
}

void Timers::cancel(TimerHandle h) {
  for (auto& t : list_)
    if (t.handle == h) t.dead = true;
}

void Timers::cancelAll() {
  for (auto& t : list_) t.dead = true;
}

bool Timers::isPending(TimerHandle h) const {
  for (auto& t : list_)
    if (t.handle == h) {
      if (t.dead) return false;
      if (!t.hasOwner) return true;
      auto o = t.owner.lock();
      return o && !o->removed();
    }
  return false;
}

void Timers::step(double now, Tweens& tweens) {
  for (int guard = 0; guard < 100000; ++guard) {
    // The earliest due timer, creation order breaking ties.
    size_t best = list_.size();
    for (size_t i = 0; i < list_.size(); ++i) {
      auto& t = list_[i];
      if (t.dead) continue;
      if (t.hasOwner) {
        auto o = t.owner.lock();
        if (!o || o->removed()) {
          t.dead = true;
          continue;
        }
      }
      if (t.due <= now && (best == list_.size() || t.due < list_[best].due)) best = i;
    }
    if (best == list_.size()) break;
    list_[best].dead = true;
    auto fn = std::move(list_[best].fn);
    const double due = list_[best].due;
    const double savedBase = baseTime_;
    const double savedTweenBase = tweens.baseTime();
    baseTime_ = due;
    tweens.setBaseTime(due);
    if (fn) fn();
    baseTime_ = savedBase;
    tweens.setBaseTime(savedTweenBase);
  }
  list_.erase(std::remove_if(list_.begin(), list_.end(), [](const Timer& t) { return t.dead; }), list_.end());
}

FrameHandle FrameListeners::add(std::function<void(double)> fn, const ObjectPtr& owner) {
  list_.push_back(Entry{next_, std::move(fn), owner, owner != nullptr, false});
  return next_++;
}

void FrameListeners::remove(FrameHandle h) {
  for (auto& e : list_)
    if (e.handle == h) e.dead = true;
}

void FrameListeners::clear() {
  for (auto& e : list_) e.dead = true;
}

size_t FrameListeners::count() const {
  return static_cast<size_t>(std::count_if(list_.begin(), list_.end(), [](const Entry& e) {
    if (e.dead) return false;
    if (!e.hasOwner) return true;
    auto o = e.owner.lock();
    return o && !o->removed();
  }));
}

void FrameListeners::step(double now) {
  const size_t n = list_.size();
  for (size_t i = 0; i < n; ++i) {
    if (list_[i].dead) continue;
    if (list_[i].hasOwner) {
      auto o = list_[i].owner.lock();
      if (!o || o->removed()) {
        list_[i].dead = true;
        continue;
      }
    }
    auto fn = list_[i].fn;  // the entry may move when listeners are added
    fn(now);
  }
  list_.erase(std::remove_if(list_.begin(), list_.end(), [](const Entry& e) { return e.dead; }), list_.end());
}

}  // namespace eng
