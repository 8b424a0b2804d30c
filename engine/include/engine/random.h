#pragma once
// The shared random generator. Seeded from the clock at start; tests seed it.

#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  Random();
  void seed(uint32_t s) { gen_.seed(s); }
  void seedFromClock();
  // A number in [0, 1).
  double next();
  // A whole number from lo to hi inclusive.
  int nextInt(int lo, int hi);

 private:
  std::mt19937 gen_;
};

Random& rng();

}  // namespace eng
