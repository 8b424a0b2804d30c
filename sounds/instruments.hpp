// The instruments of the game's music, and of the effects that are struck or
// plucked: each voice renders one note, from its first sample to the point
// where it has died away, as a mono signal at kSampleRate.
//
// The pitched voices are modal: a sum of exponentially decaying sines (a
// plucked string's harmonics, a wooden bar's modes) with a soft onset, so
// nothing starts with a click. The percussion is shaped, filtered noise from
// a seeded generator. Nothing here is sampled.
#pragma once

#include <span>

#include "dsp.hpp"

namespace ws::synth {

// The frequency of a MIDI note number (69 is A4 at 440 Hz).
double noteHz(double midi);

// One mode of a struck or plucked body: its frequency as a multiple of the
// note's, its starting amplitude, and the seconds it takes to fall to 1/e.
struct Partial {
    double ratio;
    double amp;
    double decay;
};

// The sum of `partials` at `hz`, starting from silence over `attackMs` (a
// raised cosine) and lasting until the slowest partial is 60 dB down, at
// most `maxSeconds`. Partials above 16 kHz are left out. The last 5 ms fade
// to exactly zero.
Signal modal(double hz, std::span<const Partial> partials, double attackMs, double maxSeconds);

// A nylon string plucked with the thumb, ukulele-like: warm, about a second
// of ring at middle C, less higher up; rendered for at most `maxSeconds`.
Signal pluck(double hz, double velocity, Rng& rng, double maxSeconds = 3.0);
// A marimba bar struck with a soft mallet: modes at 1, 3.9 and 9.2 times the
// note, the upper ones short. `ring` shortens (below 1) or lengthens its
// decay.
Signal marimba(double hz, double velocity, Rng& rng, double ring = 1.0);
// A xylophone bar: brighter and shorter than the marimba (modes at 1, 3, 6).
Signal xylophone(double hz, double velocity, Rng& rng);
// A small bell of a music box: the free bar's modes at 1, 2.76, 5.4 and 8.9.
Signal bell(double hz, double velocity, double ring = 1.0);
// A round, soft bass note held for `seconds`, then let go over 80 ms.
Signal bass(double hz, double seconds, double velocity);
// A shaker: a short "shk" of high, band-passed noise.
Signal shaker(Rng& rng, double velocity);
// A brush swept over a drum head: a softer, longer swish.
Signal brush(Rng& rng, double velocity);
// A soft kick: a low thump whose pitch falls quickly.
Signal kick(double velocity);
// A small wood block, knocked.
Signal woodblock(double hz, double velocity, Rng& rng);

// A small bubble: a sine whose pitch rises by the factor 1 + `rise` (over
// about `riseTime` seconds, by default its decay time) as it dies away, the
// sound of an air bubble closing at the surface of a liquid. A negative
// `rise` makes the pitch fall instead.
Signal bubble(double hz, double decay, double rise, double amp, double riseTime = 0.0);

// White noise of `n` samples.
Signal noise(Rng& rng, std::size_t n);

}  // namespace ws::synth
