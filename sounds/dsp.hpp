// Small signal-processing toolkit for the sound synthesizer: a seeded random
// generator, biquad filters, fades and the tools for seamless loops.
//
// All signals are mono, float, at kSampleRate. Nothing here reads the clock or
// any global state, so the same recipe always renders the same samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ws::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;
// The sample rate as a double, and sample n's time in seconds.
inline constexpr double kFs = kSampleRate;
inline double seconds(std::size_t n) { return static_cast<double>(n) / kFs; }

using Signal = std::vector<float>;

// Number of samples in `ms` milliseconds, rounded to the nearest sample.
std::size_t samplesFor(double ms);

// Seeded generator (SplitMix64). Its own distributions, not <random>'s, so the
// numbers are the same with every standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    // Uniform in [lo, hi).
    double uniform(double lo, double hi);
    // Uniform in [-1, 1).
    double bipolar() { return uniform(-1.0, 1.0); }

private:
    std::uint64_t state_;
};

// Direct-form-I biquad; coefficients normalised so that a0 == 1.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double process(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    void reset() { x1 = x2 = y1 = y2 = 0; }

    // Audio-EQ-cookbook designs; they keep the filter state, so a filter whose
    // frequency moves can be redesigned every few samples without a click.
    void setLowpass(double hz, double q);
    void setHighpass(double hz, double q);
    // Band-pass with 0 dB gain at the centre.
    void setBandpass(double hz, double q);
};

// Raised-cosine fade of `n` samples at the start and at the end.
void fadeEdges(Signal& s, std::size_t fadeIn, std::size_t fadeOut);

// Largest absolute sample value.
double peakOf(const Signal& s);

void scale(Signal& s, double gain);

// Adds `src` into `dst` starting at `offset`; samples past the end are dropped.
void mixInto(Signal& dst, const Signal& src, std::size_t offset, double gain = 1.0);

// Adds `src` into `dst` starting at `offset`, wrapping around the end of `dst`
// so that an event near the end of a loop continues at its start.
void mixCircular(Signal& dst, const Signal& src, std::size_t offset, double gain = 1.0);

// Frequency nearest to `hz` that completes a whole number (at least one) of
// cycles in `loopLength` samples.
double loopFrequency(double hz, std::size_t loopLength);

// Smooth random curve with values in [-1, 1]: `points` random control points
// joined by cosine interpolation. With `periodic` the last segment runs back to
// the first point, so the curve repeats seamlessly every `length` samples.
Signal smoothRandom(Rng& rng, std::size_t length, std::size_t points, bool periodic);

// A filter run over a loop as if the loop had been playing forever: one full
// pass warms up the state, the second pass is kept. `step(n, x)` is called with
// the position in the loop and the input sample and returns the output; it may
// change its filter's coefficients as a function of n.
template <typename Step>
Signal filterCircular(const Signal& in, Step&& step) {
    Signal out(in.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t n = 0; n < in.size(); ++n) {
            const double y = step(n, static_cast<double>(in[n]));
            if (pass == 1) out[n] = static_cast<float>(y);
        }
    }
    return out;
}

}  // namespace ws::synth
