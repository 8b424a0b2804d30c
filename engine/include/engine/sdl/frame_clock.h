#pragma once
// Frame pacing on a fixed step: frame k is due at t0 + k * step, so the
// rate never drifts however long each frame takes.

#include <cmath>

namespace eng::sdl {

class FrameClock {
 public:
  // Beyond this many steps behind, the backlog is dropped instead of run.
  static constexpr int kMaxCatchUp = 4;

  FrameClock(double stepMs, double startMs) : step_(stepMs), t0_(startMs) {}

  // How many steps to run now (0 when the next one is not due yet). Late
  // frames are caught up; a long stall (a dragged window, a debugger)
  // restarts the schedule at now.
  int due(double nowMs) {
    // (A hair of slack, so that a frame due at exactly now counts as due.)
    const double behind = std::floor((nowMs - t0_) / step_ + 1e-9) + 1 - static_cast<double>(done_);
    if (behind < 1) return 0;
    int n = static_cast<int>(behind);
    if (n > kMaxCatchUp) {
      t0_ = nowMs - static_cast<double>(done_) * step_;
      n = 1;
    }
    done_ += n;
    return n;
  }

  // When the next step is due.
  double nextDue() const { return t0_ + static_cast<double>(done_) * step_; }
  long stepsDone() const { return done_; }

 private:
  double step_;
  double t0_;
  long done_ = 0;
};

}  // namespace eng::sdl
