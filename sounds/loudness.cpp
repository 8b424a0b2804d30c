/*
 * Measures how loud a signal sounds, in LUFS. Every channel goes through the shelf and the
 * high-pass, and its squared output is added into one shared power track, so everything after that
 * step works on a single series. Block means of the track are averaged twice, the second time
 * against a threshold taken from the first average.
 */
#include "loudness.hpp"

#include <cmath>
#include <cstddef>
#include <limits>

#include "dsp.hpp"

namespace ws::synth {

namespace {

// The two K-weighting stages, derived from their analogue prototypes so that
// any sample rate works (at 48 kHz they give the coefficients printed in the
// recommendation).
Biquad shelfStage(int sampleRate) {
    const double f0 = 1681.974450955533;
    const double gainDb = 3.999843853973347;
    const double q = 0.7071752369554196;
    // tan() prewarps the bilinear transform so that the corner lands on f0 at the given rate. The
    // resulting gain is exactly 1 at 0 Hz and vh, about 1.585, at half the sample rate.
    const double k = std::tan(kPi * f0 / sampleRate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b0 = (vh + vb * k / q + k * k) / a0;
    f.b1 = 2.0 * (k * k - vh) / a0;
    f.b2 = (vh - vb * k / q + k * k) / a0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

Biquad highpassStage(int sampleRate) {
    const double f0 = 38.13547087602444;
    const double q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / sampleRate);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    // The numerator sums to zero, which blocks a constant offset entirely. It is not divided by
    // a0, so the passband gain is a0, about 1.005 at 48 kHz.
    f.b0 = 1.0;
    f.b1 = -2.0;
    f.b2 = 1.0;
    f.a1 = 2.0 * (k * k - 1.0) / a0;
    f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

double toLufs(double meanSquareSum) {
    if (meanSquareSum <= 0.0) return -std::numeric_limits<double>::infinity();
    return -0.691 + 10.0 * std::log10(meanSquareSum);
}

}  // namespace

double integratedLoudness(const std::vector<std::vector<float>>& channels, int sampleRate) {
    const double silence = -std::numeric_limits<double>::infinity();
    if (channels.empty() || channels[0].empty()) return silence;
    const std::size_t length = channels[0].size();

    // Squared K-weighted samples, summed over the channels.
    std::vector<double> power(length, 0.0);
    for (const auto& ch : channels) {
        // The filters keep state between samples, so each channel needs a fresh pair.
        Biquad shelf = shelfStage(sampleRate);
        Biquad hp = highpassStage(sampleRate);
        for (std::size_t n = 0; n < length && n < ch.size(); ++n) {
            const double y = hp.process(shelf.process(ch[n]));
            power[n] += y * y;
        }
    }

    const auto block = static_cast<std::size_t>(std::lround(0.4 * sampleRate));
    const auto hop = static_cast<std::size_t>(std::lround(0.1 * sampleRate));
    if (length < block) {
        double sum = 0.0;
        for (double p : power) sum += p;
        return toLufs(sum / static_cast<double>(length));
    }

    // Running prefix sums make every block an O(1) difference.
    std::vector<double> prefix(length + 1, 0.0);
    for (std::size_t n = 0; n < length; ++n) prefix[n + 1] = prefix[n] + power[n];
    std::vector<double> blocks;
    // A tail too short for a block is dropped: one second at 48 kHz gives seven blocks, starting
    // at 0, 4800 and so on up to 28800.
    for (std::size_t start = 0; start + block <= length; start += hop) {
        blocks.push_back((prefix[start + block] - prefix[start]) / static_cast<double>(block));
    }

    auto gatedMean = [&](double threshold) {
        double sum = 0.0;
        std::size_t count = 0;
        for (double z : blocks) {
            if (toLufs(z) > threshold) {
                sum += z;
                ++count;
            }
        }
        return count == 0 ? 0.0 : sum / static_cast<double>(count);
    };

    const double absoluteGated = gatedMean(-70.0);
    if (absoluteGated <= 0.0) return silence;
    const double relativeGate = toLufs(absoluteGated) - 10.0;
    return toLufs(gatedMean(relativeGate));
}

// Doubling the power also moves blocks against the absolute gate: one that reads -72 alone reads
// about -69 here and passes.
double dualMonoLoudness(const std::vector<float>& mono, int sampleRate) {
    return integratedLoudness({mono, mono}, sampleRate);
}

}  // namespace ws::synth
