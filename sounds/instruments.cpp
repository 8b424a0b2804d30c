/*
 * Renders single notes, drum hits, bubbles and raw noise as new signals. Pitched instruments
 * describe themselves as a few partials, let modal sum the decaying sines, and in some cases mix
 * in touchNoise for the strike before scaling by velocity. Shaker and brush pass a fresh band-pass
 * to shapedNoise, while kick and bubble run their own oscillator with a moving pitch. Functions
 * taking an Rng advance the caller's generator, so reordering calls changes the later sounds.
 */
#include "instruments.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace ws::synth {

namespace {

constexpr double kHighestPartialHz = 16000.0;


// A puff of noise through a low-pass at `hz`, decaying over `decay` seconds:
// the touch of a thumb, a mallet or a stick at the start of a note.
Signal touchNoise(Rng& rng, double hz, double decay, double amp) {
    // Six decay times in milliseconds: 0.002 s gives 12 ms, where the envelope is down to about
    // 0.25 percent.
    const std::size_t n = samplesFor(decay * 6000.0);
    Signal s(n);
    Biquad lp;
    lp.setLowpass(hz, 0.7);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = seconds(i);
        const double env = (1.0 - std::exp(-t / 0.0004)) * std::exp(-t / decay);
        s[i] = static_cast<float>(amp * env * lp.process(rng.bipolar()));
    }
    // No fade-in is needed because the envelope already starts at zero.
    fadeEdges(s, 0, std::min<std::size_t>(n, samplesFor(2)));
    return s;
}

// Filtered noise shaped by an attack and a decay: the percussion's stuff.
Signal shapedNoise(Rng& rng, Biquad& band, double attack, double decay, double amp) {
    const std::size_t n = samplesFor((attack + decay * 6.0) * 1000.0);
    Signal s(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = seconds(i);
        const double rise = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
        // The fall starts at 1 just as the rise reaches 1, so the two pieces join without a step.
        const double fall = t < attack ? 1.0 : std::exp(-(t - attack) / decay);
        s[i] = static_cast<float>(amp * rise * fall * band.process(rng.bipolar()));
    }
    fadeEdges(s, 0, std::min<std::size_t>(n, samplesFor(3)));
    return s;
}

}  // namespace

// Each 12 steps double the frequency: 69 gives 440 Hz and 81 gives 880 Hz. Fractional notes work
// too.
double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// The longest audible partial sets the length, capped by `maxSeconds`. If every partial is at or
// above kHighestPartialHz, the result is empty. Each decay must be positive.
Signal modal(double hz, std::span<const Partial> partials, double attackMs, double maxSeconds) {
    double longest = 0.0;
    for (const Partial& p : partials) {
        if (hz * p.ratio < kHighestPartialHz) longest = std::max(longest, p.decay);
    }
    // 60 dB down is 6.9 time constants.
    const std::size_t n = samplesFor(1000.0 * std::min(maxSeconds, longest * 6.9));
    Signal s(n, 0.0f);
    std::vector<double> acc(n, 0.0);
    for (const Partial& p : partials) {
        const double f = hz * p.ratio;
        // Skipped partials stay below half the sample rate's reach, so high notes lose overtones
        // instead of folding them back as false tones.
        if (f >= kHighestPartialHz || p.amp == 0.0) continue;
        // A decaying phasor: one complex multiplication a sample.
        const double w = kTwoPi * f / kFs;
        // Loss per sample, chosen so that the amplitude falls to 1/e after `p.decay` seconds.
        const double r = std::exp(-1.0 / (p.decay * kFs));
        const double cr = r * std::cos(w), ci = r * std::sin(w);
        double zr = 1.0, zi = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            // The imaginary part is the sine and starts at 0, so every partial begins without a
            // jump.
            acc[i] += p.amp * zi;
            // Held in a temporary because the next line still needs the old zr.
            const double nr = zr * cr - zi * ci;
            zi = zr * ci + zi * cr;
            zr = nr;
        }
    }
    const std::size_t attack = std::min(n, samplesFor(attackMs));
    for (std::size_t i = 0; i < n; ++i) {
        const double g = i < attack ? 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / attack) : 1.0;
        s[i] = static_cast<float>(acc[i] * g);
    }
    // When `maxSeconds` cuts a note that is still ringing, this fade hides the cut.
    fadeEdges(s, 0, std::min(n, samplesFor(5)));
    return s;
}

Signal pluck(double hz, double velocity, Rng& rng, double maxSeconds) {
    // Harmonics of a string plucked a fifth of the way along, the upper ones
    // dying faster; a nylon string rings shorter the higher it is.
    const double ring = std::clamp(1.0 * std::sqrt(262.0 / hz), 0.35, 1.6);
    std::array<Partial, 10> partials{};
    for (std::size_t k = 1; k <= partials.size(); ++k) {
        const double kk = static_cast<double>(k);
        // The sine practically vanishes at harmonics 5 and 10, which have a node at the plucking
        // point.
        const double shape = std::fabs(std::sin(kPi * kk * 0.2)) / std::pow(kk, 1.2);
        // Softer still above 2.5 kHz: the thumb, not a pick.
        const double warm = 1.0 / (1.0 + std::pow(hz * kk / 2500.0, 2.0));
        // Upper harmonics are stretched slightly sharp: the tenth sits at 10.4 times the base and
        // decays about five times faster than the first.
        partials[k - 1] = {kk * (1.0 + 0.0004 * kk * kk), shape * warm, ring / (1.0 + 0.45 * (kk - 1.0))};
    }
    Signal s = modal(hz, partials, 1.5, maxSeconds);
    mixInto(s, touchNoise(rng, 2200.0, 0.002, 0.06), 0);
    // Scaling after the mix keeps the balance of touch and string the same at every velocity.
    scale(s, velocity);
    return s;
}

Signal marimba(double hz, double velocity, Rng& rng, double ringScale) {
    // `ringScale` is applied after the clamp, so it can push the ring outside 0.2 to 1.4 s.
    const double ring = ringScale * std::clamp(0.75 * std::pow(262.0 / hz, 0.6), 0.2, 1.4);
    const std::array<Partial, 3> partials{{
        {1.0, 1.0, ring},
        {3.93, 0.22, ring * 0.18},
        {9.2, 0.05, ring * 0.06},
    }};
    // At 262 Hz and a ringScale of 1 the note would last 0.75 * 6.9 = 5.2 s, so the 2.5 s cap
    // decides its length.
    Signal s = modal(hz, partials, 2.5, 2.5);
    mixInto(s, touchNoise(rng, 1800.0, 0.0025, 0.03), 0);
    scale(s, velocity);
    return s;
}

Signal xylophone(double hz, double velocity, Rng& rng) {
    // Higher bars ring shorter: 392 Hz gets 0.42 s, and four times that pitch gets 0.21 s.
    const double ring = std::clamp(0.42 * std::pow(392.0 / hz, 0.5), 0.15, 0.8);
    const std::array<Partial, 3> partials{{
        {1.0, 1.0, ring},
        {3.0, 0.25, ring * 0.3},
        {6.1, 0.06, ring * 0.1},
    }};
    Signal s = modal(hz, partials, 1.2, 1.5);
    mixInto(s, touchNoise(rng, 3000.0, 0.0015, 0.04), 0);
    scale(s, velocity);
    return s;
}

// Uses no touch noise, so it needs no generator and the same arguments give the same samples. From
// about 1792 Hz upward modal drops the 8.93 partial.
Signal bell(double hz, double velocity, double ringScale) {
    const double ring = ringScale * std::clamp(1.1 * std::pow(523.0 / hz, 0.4), 0.4, 2.0);
    const std::array<Partial, 4> partials{{
        {1.0, 1.0, ring},
        {2.76, 0.3, ring * 0.3},
        {5.40, 0.08, ring * 0.12},
        {8.93, 0.025, ring * 0.05},
    }};
    Signal s = modal(hz, partials, 1.5, 3.0);
    scale(s, velocity);
    return s;
}

// Here `seconds` is the held length and hides the function of that name.
Signal bass(double hz, double seconds, double velocity) {
    const std::array<Partial, 4> partials{{
        {1.0, 1.0, 1.1},
        {2.0, 0.4, 0.6},
        {3.0, 0.14, 0.35},
        {4.0, 0.05, 0.2},
    }};
    // The extra half second leaves material for the release below.
    Signal s = modal(hz, partials, 8.0, seconds + 0.5);
    // Let go: the string is damped after `seconds`.
    const std::size_t hold = std::min(s.size(), samplesFor(seconds * 1000.0));
    for (std::size_t i = hold; i < s.size(); ++i) {
        // This damping multiplies the decay the partials already have, starting at 1 so the
        // release has no step.
        s[i] = static_cast<float>(s[i] * std::exp(-static_cast<double>(i - hold) / (0.08 * kFs)));
    }
    // Keeps six damping times after the release. A 1 s note shrinks from 1.5 s to 1.48 s, which
    // cuts off modal's own fade, so the end is faded again.
    s.resize(std::min(s.size(), hold + samplesFor(480)));
    fadeEdges(s, 0, std::min(s.size(), samplesFor(5)));
    scale(s, velocity);
    return s;
}

Signal shaker(Rng& rng, double velocity) {
    Biquad band;
    band.setBandpass(6500.0, 0.9);
    return shapedNoise(rng, band, 0.006, 0.03, velocity);
}

Signal brush(Rng& rng, double velocity) {
    Biquad band;
    band.setBandpass(2800.0, 0.6);
    return shapedNoise(rng, band, 0.018, 0.09, velocity);
}

Signal kick(double velocity) {
    const std::size_t n = samplesFor(400);
    Signal s(n);
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = seconds(i);
        // Drops from 100 Hz towards 52 Hz. Adding up the phase keeps the wave continuous while the
        // pitch moves.
        const double f = 52.0 + 48.0 * std::exp(-t / 0.035);
        phase += kTwoPi * f / kFs;
        const double env = (1.0 - std::exp(-t / 0.003)) * std::exp(-t / 0.12);
        s[i] = static_cast<float>(velocity * env * std::sin(phase));
    }
    fadeEdges(s, 0, samplesFor(5));
    return s;
}

Signal woodblock(double hz, double velocity, Rng& rng) {
    const std::array<Partial, 2> partials{{
        {1.0, 1.0, 0.045},
        {2.64, 0.3, 0.018},
    }};
    // The longer partial ends after 0.045 * 6.9 = 0.31 s, so the 0.5 s cap is not reached.
    Signal s = modal(hz, partials, 0.8, 0.5);
    mixInto(s, touchNoise(rng, 2500.0, 0.001, 0.1), 0);
    scale(s, velocity);
    return s;
}

Signal bubble(double hz, double decay, double rise, double amp, double riseTime) {
    // Zero or less means that the pitch rises at the same pace as the sound decays.
    if (riseTime <= 0.0) riseTime = decay;
    const std::size_t n = static_cast<std::size_t>(decay * 6.0 * kFs);
    Signal s(n);
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = seconds(i);
        // Climbs from hz towards hz * (1 + rise): 280 Hz with a rise of 1.3 heads for 644 Hz and
        // is near 510 Hz after one riseTime.
        const double f = hz * (1.0 + rise * (1.0 - std::exp(-t / riseTime)));
        phase += kTwoPi * f / kFs;
        const double env = (1.0 - std::exp(-t / 0.0012)) * std::exp(-t / decay);
        s[i] = static_cast<float>(amp * env * std::sin(phase));
    }
    return s;
}

Signal noise(Rng& rng, std::size_t n) {
    Signal s(n);
    // Draws one number per sample, so `n` also sets how far the caller's generator moves on.
    for (float& v : s) v = static_cast<float>(rng.bipolar());
    return s;
}

}  // namespace ws::synth
