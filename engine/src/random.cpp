/*
 * Draws pseudo-random numbers from one generator, reproducible when a pinned seed is set and
 * otherwise seeded from the time in whole seconds.
 */
#include "engine/random.h"

#include <ctime>

namespace eng {

Random::Random() { seedFromClock(); }

void Random::seedFromClock() {
  gen_.seed(pinned_ ? *pinned_ : static_cast<uint32_t>(std::time(nullptr)));
}

double Random::next() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }

int Random::nextInt(int lo, int hi) {
  // An empty range gives lo, because the distribution requires lo <= hi.
  if (hi < lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi)(gen_);
}

}  // namespace eng
