#pragma once
// The engine's random generator. Seeded from the clock at start; tests seed
// it, and a headless run pins the clock it seeds from so that a run replays.

#include <cstdint>
#include <optional>
#include <random>

namespace eng {

class Random {
 public:
  Random();
  void seed(uint32_t s) { gen_.seed(s); }
  // Seeds from the wall clock in whole seconds, or from the pinned value.
  void seedFromClock();
  void pinClock(std::optional<uint32_t> seconds) { pinned_ = seconds; }
  // A number in [0, 1).
  double next();
  // A whole number from lo to hi inclusive.
  int nextInt(int lo, int hi);

 private:
  std::mt19937 gen_;
  std::optional<uint32_t> pinned_;
};

}  // namespace eng
