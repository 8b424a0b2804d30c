/*
 * Turns a seed into repeatable noise and control curves, computes filter coefficients, and edits
 * sample buffers in place. Every random value descends from Rng::next, so the order in which
 * callers draw decides what they hear. The three filter designs take their shared terms from
 * cookbook and write only coefficients, leaving the sample history to Biquad::process. For loops,
 * loopFrequency, mixCircular and a periodic smoothRandom each make the end of a buffer meet its
 * start.
 */
#include "dsp.hpp"

#include <algorithm>
#include <cmath>

namespace ws::synth {

std::size_t samplesFor(double ms) {
    // A half rounds up: 85 ms is 3748.5 samples and gives 3749. `ms` must not be negative, since
    // the result is unsigned.
    return static_cast<std::size_t>(std::lround(ms * kSampleRate / 1000.0));
}

std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double Rng::uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The largest
    // result is 1 - 2^-53, so log(1 - uniform()) stays finite.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }

namespace {

struct Cookbook {
    double cosw, alpha;
};

Cookbook cookbook(double hz, double q) {
    // Holds the angle w strictly between 0 and pi, at most 19845 Hz. There sin(w) is positive, so
    // with q above zero alpha is positive and a0 exceeds 1.
    const double nyquistSafe = std::clamp(hz, 10.0, 0.45 * kSampleRate);
    const double w = kTwoPi * nyquistSafe / kSampleRate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}

}  // namespace

void Biquad::setLowpass(double hz, double q) {
    const auto [c, alpha] = cookbook(hz, q);
    const double a0 = 1.0 + alpha;
    // The three b terms sum to the same value as 1 + a1 + a2, so a constant input passes at gain
    // 1.
    b0 = (1.0 - c) / 2.0 / a0;
    b1 = (1.0 - c) / a0;
    b2 = b0;
    a1 = -2.0 * c / a0;
    a2 = (1.0 - alpha) / a0;
}

void Biquad::setHighpass(double hz, double q) {
    const auto [c, alpha] = cookbook(hz, q);
    const double a0 = 1.0 + alpha;
    b0 = (1.0 + c) / 2.0 / a0;
    // Minus twice b0, so the b terms cancel for a constant input and any offset is removed.
    b1 = -(1.0 + c) / a0;
    b2 = b0;
    a1 = -2.0 * c / a0;
    a2 = (1.0 - alpha) / a0;
}

void Biquad::setBandpass(double hz, double q) {
    const auto [c, alpha] = cookbook(hz, q);
    const double a0 = 1.0 + alpha;
    b0 = alpha / a0;
    b1 = 0.0;
    b2 = -alpha / a0;
    a1 = -2.0 * c / a0;
    a2 = (1.0 - alpha) / a0;
}

void fadeEdges(Signal& s, std::size_t fadeIn, std::size_t fadeOut) {
    const std::size_t n = s.size();
    // Clamping keeps both loops inside short signals. The two fades may then overlap, and a sample
    // in both is multiplied by both gains.
    fadeIn = std::min(fadeIn, n);
    fadeOut = std::min(fadeOut, n);
    // The first and the last sample become exactly zero.
    for (std::size_t i = 0; i < fadeIn; ++i) {
        // Starts at 0 and stops one step short of 1: a fade of 4 gives 0, 0.15, 0.5, 0.85. A
        // length of zero skips the loop, so nothing divides by it.
        const double g = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / fadeIn);
        s[i] = static_cast<float>(s[i] * g);
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        const double g = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / fadeOut);
        s[n - 1 - i] = static_cast<float>(s[n - 1 - i] * g);
    }
}

double peakOf(const Signal& s) {
    double peak = 0.0;
    for (float v : s) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    return peak;
}

void scale(Signal& s, double gain) {
    for (float& v : s) v = static_cast<float>(v * gain);
}

void mixInto(Signal& dst, const Signal& src, std::size_t offset, double gain) {
    for (std::size_t i = 0; i < src.size() && offset + i < dst.size(); ++i) {
        dst[offset + i] += static_cast<float>(src[i] * gain);
    }
}

void mixCircular(Signal& dst, const Signal& src, std::size_t offset, double gain) {
    // The modulo below needs a nonzero length. A `src` longer than `dst` goes round more than once
    // and adds onto itself.
    if (dst.empty()) return;
    for (std::size_t i = 0; i < src.size(); ++i) {
        dst[(offset + i) % dst.size()] += static_cast<float>(src[i] * gain);
    }
}

double loopFrequency(double hz, std::size_t loopLength) {
    const double seconds = static_cast<double>(loopLength) / kSampleRate;
    // 5.3 Hz over 1.5 s is 7.95 cycles, rounded to 8, which returns 5.33 Hz. `loopLength` must be
    // above zero.
    const double cycles = std::max(1.0, std::round(hz * seconds));
    return cycles / seconds;
}

Signal smoothRandom(Rng& rng, std::size_t length, std::size_t points, bool periodic) {
    points = std::max<std::size_t>(points, 2);
    std::vector<double> knots(points + 1);
    for (std::size_t i = 0; i < points; ++i) knots[i] = rng.bipolar();
    // The open curve draws one more number than the periodic one, which shifts whatever the caller
    // draws next from the same generator.
    knots[points] = periodic ? knots[0] : rng.bipolar();
    Signal out(length);
    // With `periodic` the knots sit on a circle of `points` segments; otherwise
    // `points` segments span the signal from its first to its last sample.
    const double segments = static_cast<double>(points);
    for (std::size_t n = 0; n < length; ++n) {
        const double denom = periodic ? static_cast<double>(length)
                                      : static_cast<double>(std::max<std::size_t>(length - 1, 1));
        const double pos = static_cast<double>(n) / denom * segments;
        // On the last sample of an open curve pos equals `points`. The cap keeps k + 1 inside
        // `knots`, and t becomes 1, landing on the final knot.
        const auto k = std::min(static_cast<std::size_t>(pos), points - 1);
        const double t = pos - static_cast<double>(k);
        const double w = 0.5 - 0.5 * std::cos(kPi * t);
        out[n] = static_cast<float>(knots[k] * (1.0 - w) + knots[k + 1] * w);
    }
    return out;
}

}  // namespace ws::synth
