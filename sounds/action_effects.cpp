#include "action_effects.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "instruments.hpp"

namespace ws::synth::actions {

namespace {


std::size_t at(double ms) { return samplesFor(ms); }

// Runs `s` through a fourth-order low-pass: every action sound is rounded off
// above a few kHz, so none of them is sharp.
void roundOff(Signal& s, double hz) {
    Biquad first, second;
    first.setLowpass(hz, 0.54);
    second.setLowpass(hz, 1.31);
    for (float& v : s) v = static_cast<float>(second.process(first.process(v)));
}

// Noise through a band-pass whose centre glides from `fromHz` to `toHz`,
// shaped by `envelope(u)` for u from 0 to 1 over `ms`.
template <typename Envelope>
Signal sweptNoise(Rng& rng, double ms, double fromHz, double toHz, double q, Envelope envelope) {
    const std::size_t n = at(ms);
    Signal s(n);
    Biquad band;
    for (std::size_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(n - 1);
        if (i % 16 == 0) band.setBandpass(fromHz * std::pow(toHz / fromHz, u), q);
        s[i] = static_cast<float>(envelope(u) * band.process(rng.bipolar()));
    }
    return s;
}

// A short thump of low noise: something soft meeting the cup.
Signal thud(Rng& rng, double hz, double decay, double amp) {
    const std::size_t n = samplesFor(decay * 6000.0);
    Signal s(n);
    Biquad lp;
    lp.setLowpass(hz, 0.8);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = seconds(i);
        s[i] = static_cast<float>(amp * (1.0 - std::exp(-t / 0.001)) * std::exp(-t / decay) * lp.process(rng.bipolar()));
    }
    return s;
}

// A knock on something hard: two modes, quickly gone.
Signal knock(double hz, double decay, double amp) {
    const std::array<Partial, 2> modes{{{1.0, 1.0, decay}, {2.4, 0.35, decay * 0.4}}};
    Signal s = modal(hz, modes, 0.5, 1.0);
    scale(s, amp);
    return s;
}

}  // namespace

Signal clink(int variant) {
    Rng rng(0xC117 + static_cast<std::uint64_t>(variant));
    Signal s(at(300), 0.0f);
    static constexpr std::array<double, 3> kPitch = {1850.0, 2050.0, 1700.0};
    const double base = kPitch[static_cast<std::size_t>(variant % 3)];
    // Four cubes, one after another, each a little softer.
    const std::array<double, 4> when = {0.0, 40.0 + 6.0 * variant, 85.0 + 8.0 * variant, 130.0};
    const std::array<double, 4> level = {1.0, 0.7, 0.5, 0.35};
    for (std::size_t k = 0; k < when.size(); ++k) {
        const double hz = base * rng.uniform(0.93, 1.07);
        const std::array<Partial, 3> glass{{{1.0, 1.0, 0.08}, {1.58, 0.45, 0.04}, {2.34, 0.2, 0.02}}};
        Signal tap = modal(hz, glass, 0.6, 1.0);
        mixInto(s, tap, at(when[k]), 0.5 * level[k]);
        // The plastic of the cup under it.
        mixInto(s, knock(380.0 * rng.uniform(0.9, 1.1), 0.02, 0.4 * level[k]), at(when[k]));
    }
    // The milk it lands in.
    mixInto(s, bubble(600.0, 0.012, 0.8, 0.3), at(22));
    roundOff(s, 5000);
    return s;
}

Signal plop(int variant) {
    Rng rng(0x9109 + static_cast<std::uint64_t>(variant));
    static constexpr std::array<double, 3> kPitch = {1.0, 0.89, 1.12};
    const double p = kPitch[static_cast<std::size_t>(variant % 3)];
    Signal s(at(320), 0.0f);
    // A round, falling "plo-": a bubble whose pitch sinks.
    mixInto(s, bubble(260.0 * p, 0.05, -0.45, 1.0, 0.03), 0);
    mixInto(s, thud(rng, 420.0, 0.015, 0.6), 0);
    // "-op": a small wet smack as it settles.
    mixInto(s, bubble(700.0 * p, 0.008, 0.6, 0.25), at(28));
    roundOff(s, 3500);
    return s;
}

Signal scoop() {
    Rng rng(0x5C00);
    // A soft, dull scrape: it comes six times a milkshake, so no hiss.
    Signal s = sweptNoise(rng, 260, 1700, 800, 1.2, [](double u) { return std::pow(std::sin(kPi * u), 1.5); });
    // The grains of ice or ice cream that the scoop scrapes through.
    Biquad grainTone;
    grainTone.setBandpass(2000, 1.5);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(s.size());
        const double impulse = rng.uniform() < 160.0 / kFs ? rng.bipolar() : 0.0;
        s[i] += static_cast<float>(0.8 * (1.0 - u) * grainTone.process(impulse));
    }
    roundOff(s, 3500);
    return s;
}

Signal land(int variant) {
    static constexpr std::array<double, 3> kPitch = {1.0, 1.15, 0.87};
    const double p = kPitch[static_cast<std::size_t>(variant % 3)];
    Signal s(at(160), 0.0f);
    const std::array<Partial, 2> body{{{1.0, 1.0, 0.045}, {2.3, 0.3, 0.015}}};
    mixInto(s, modal(320.0 * p, body, 0.6, 1.0), 0);
    mixInto(s, bubble(520.0 * p, 0.012, 0.7, 0.5), at(8));
    roundOff(s, 4000);
    return s;
}

Signal beans() {
    Rng rng(0xBEA5);
    const std::size_t n = at(2500);
    Signal s(n, 0.0f);
    // The beans sliding over each other out of the bag: a soft rustle that
    // carries the patter.
    mixInto(s, sweptNoise(rng, 2400, 1200, 900, 0.9, [](double u) {
                return 0.3 * std::pow(std::sin(kPi * std::min(1.0, u * 1.1)), 0.6);
            }), 0);
    // Ten beans, one each fifth of a second, as the bag lets them go; each
    // lands with a small tick and hops once or twice.
    for (int k = 0; k < 10; ++k) {
        const double t = 150.0 + 200.0 * k + rng.uniform(-30.0, 30.0);
        const double hz = rng.uniform(750.0, 1150.0);
        const double amp = rng.uniform(0.18, 0.28);
        mixInto(s, knock(hz, 0.025, amp), at(t));
        const int hops = 1 + static_cast<int>(rng.uniform(0.0, 2.0));
        double hop = t;
        for (int h = 1; h <= hops; ++h) {
            hop += rng.uniform(40.0, 70.0);
            mixInto(s, knock(hz * rng.uniform(0.95, 1.1), 0.015, amp * 0.45 / h), at(hop));
        }
    }
    roundOff(s, 5000);
    return s;
}

Signal lock() {
    Rng rng(0x10C);
    Signal s(at(700), 0.0f);
    // Click: the latch; clunk: the cup seated on its stand.
    mixInto(s, knock(1600.0, 0.012, 0.3), 0);
    const std::array<Partial, 2> stand{{{1.0, 1.0, 0.09}, {2.1, 0.4, 0.04}}};
    mixInto(s, modal(170.0, stand, 1.0, 1.0), at(70));
    mixInto(s, thud(rng, 500.0, 0.02, 0.5), at(70));
    // "Ready!": a fifth on two small bells, D and A, the blending tune's key.
    mixInto(s, bell(noteHz(74), 0.35, 0.35), at(150));
    mixInto(s, bell(noteHz(81), 0.3, 0.35), at(230));
    roundOff(s, 6000);
    return s;
}

Signal whip() {
    Rng rng(0x3419);
    const std::size_t n = at(1350);
    const Signal gusts = smoothRandom(rng, n, 30, false);
    Biquad hissBand, hissSoft, cream;
    hissBand.setBandpass(1800, 0.7);
    hissSoft.setLowpass(4000, 0.7);
    cream.setBandpass(350, 1.5);
    Signal s(n);
    // The nozzle opens gently: the cream comes a moment after the press.
    for (std::size_t i = 0; i < n; ++i) {
        const double t = seconds(i);
        const double rise = t < 0.1 ? 0.15 * t / 0.1 : 0.15 + 0.85 * (1.0 - std::exp(-(t - 0.1) / 0.06));
        const double fall = t < 0.95 ? 1.0 : std::exp(-(t - 0.95) / 0.12);
        const double squish = 0.5 + 0.5 * std::sin(kTwoPi * 22.0 * t);
        const double hiss = hissSoft.process(hissBand.process(rng.bipolar())) * (0.7 + 0.3 * gusts[i]);
        const double body = cream.process(rng.bipolar()) * squish;
        s[i] = static_cast<float>(rise * fall * (0.8 * hiss + 0.5 * body));
    }
    roundOff(s, 5000);
    return s;
}

Signal drawer(bool open) {
    Rng rng(open ? 0xD0E : 0xDC5);
    // Short: a child opens and shuts drawers quickly, and each time the
    // drawer's sounds come with a click and a placing.
    Signal s(at(400), 0.0f);
    // The runners: a low rumble with the judder of wood on wood, rising as
    // it opens, falling as it shuts.
    const double from = open ? 200.0 : 380.0, to = open ? 380.0 : 200.0;
    Signal slide = sweptNoise(rng, 170, from, to, 1.2, [](double u) {
        const double t = 0.17 * u;  // seconds
        return std::pow(std::sin(kPi * u), 1.2) * (0.6 + 0.4 * std::sin(kTwoPi * 32.0 * t));
    });
    mixInto(s, slide, 0, 1.2);
    // The stop at the end of its travel, soft: the next tap often falls on it.
    mixInto(s, knock(open ? 420.0 : 300.0, open ? 0.03 : 0.04, 0.15), at(170));
    // Two soft notes of the decorating tune's key (A major): up, or down.
    const std::array<int, 2> notes = open ? std::array<int, 2>{69, 76} : std::array<int, 2>{76, 69};
    mixInto(s, marimba(noteHz(notes[0]), 0.3, rng, 0.25), at(60));
    mixInto(s, marimba(noteHz(notes[1]), 0.3, rng, 0.25), at(140));
    roundOff(s, 5000);
    return s;
}

Signal place(int variant) {
    Rng rng(0x91AC + static_cast<std::uint64_t>(variant));
    // E, A or C#: notes of the decorating tune's key.
    static constexpr std::array<int, 3> kSparkle = {76, 81, 85};
    Signal s(at(420), 0.0f);
    // The item flies onto the drink with a breath of air, lands with a soft
    // pop, and sparkles.
    mixInto(s, sweptNoise(rng, 50, 800, 1600, 1.0, [](double u) { return 0.25 * std::sin(kPi * u); }), 0);
    mixInto(s, bubble(620.0, 0.05, -0.35, 0.8, 0.02), at(40));
    mixInto(s, thud(rng, 1200.0, 0.008, 0.4), at(40));
    mixInto(s, bell(noteHz(kSparkle[static_cast<std::size_t>(variant % 3)]), 0.3, 0.18), at(70));
    roundOff(s, 6000);
    return s;
}

Signal remove() {
    Rng rng(0x2E3);
    Signal s = sweptNoise(rng, 200, 500, 2200, 1.5, [](double u) {
        return u < 0.6 ? std::sin(kPi * u / 1.2) : std::exp(-(u - 0.6) / 0.12);
    });
    roundOff(s, 4500);
    return s;
}

Signal empty() {
    Rng rng(0xE3B7);
    Signal s(at(1400), 0.0f);
    // The last of the drink through the straw, and the air after it.
    mixInto(s, bubble(350.0, 0.02, 0.6, 0.8), 0);
    mixInto(s, bubble(420.0, 0.018, 0.6, 0.6), at(50));
    mixInto(s, bubble(300.0, 0.022, 0.6, 0.5), at(95));
    mixInto(s, sweptNoise(rng, 140, 1100, 1500, 1.0, [](double u) { return 0.3 * std::sin(kPi * u); }), at(60));
    // All gone! A rising chord of the decorating tune's key, A major.
    const std::array<int, 4> chime = {69, 73, 76, 81};
    for (std::size_t k = 0; k < chime.size(); ++k) {
        mixInto(s, marimba(noteHz(chime[k]), 0.6 + 0.07 * static_cast<double>(k), rng, 0.6), at(180.0 + 110.0 * k));
    }
    roundOff(s, 5000);
    return s;
}

Signal refill() {
    Rng rng(0x2EF1);
    Signal s(at(1150), 0.0f);
    // Seven glugs, rising as the glass fills, with small bubbles between.
    for (int k = 0; k < 7; ++k) {
        const double t = 20.0 + 135.0 * k;
        const double hz = 180.0 * std::pow(420.0 / 180.0, k / 6.0);
        mixInto(s, bubble(hz, 0.035, 0.5, 1.0), at(t));
        for (int b = 0; b < 3; ++b) {
            // Drawn one after another: the order in which a call's arguments
            // are worked out is the compiler's choice.
            const double when = rng.uniform(20.0, 120.0);
            const double pitch = rng.uniform(2.0, 3.5);
            mixInto(s, bubble(hz * pitch, 0.008, 0.7, 0.25), at(t + when));
        }
    }
    roundOff(s, 4000);
    return s;
}

}  // namespace ws::synth::actions
