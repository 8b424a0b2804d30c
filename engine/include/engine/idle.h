#pragma once
// Work done in the spare time between frames: building ahead what a later
// frame would otherwise build in its own time (the next screen's pictures,
// their copies at their size on the screen). A job runs in slices, one call
// a slice, each small (a few ms at most), and says whether it has more to
// do; the frame loop runs slices, the oldest job's first, while the next
// frame is far enough off. Like every listener, tween and timer, a job
// lives in a LiveList and dies with its owner: a discarded screen's jobs
// never run again.

#include <cstdint>
#include <functional>

#include "engine/live_list.h"

namespace eng {

using IdleHandle = std::uint64_t;

class IdleJobs {
 public:
  // A job: slice() does a little of it and returns whether more is left.
  // It ends when it returns false, when removed, or when its owner is
  // discarded.
  IdleHandle add(std::function<bool()> slice, Owner owner);
  void remove(IdleHandle h);
  void clear() { list_.clear(); }
  bool isPending(IdleHandle h) const { return list_.contains(h); }
  size_t count() const { return list_.size(); }
  // Runs slices while more() holds before each, the oldest job first and
  // each to its end before the next; returns how many ran.
  int run(const std::function<bool()>& more);

 private:
  LiveList<std::function<bool()>> list_;
};

}  // namespace eng
