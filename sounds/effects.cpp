#include "effects.hpp"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "action_effects.hpp"
#include "instruments.hpp"
#include "loudness.hpp"

namespace ws::synth {

namespace {



// click.wav: a soft, round "pop-tick". A low sine knock with a slight downward
// pitch and a quick decay, plus a tiny muffled tick of noise at its onset.
Signal renderClick() {
    const std::size_t n = samplesFor(85);
    Signal s(n);
    Rng rng(0xC11C);
    Biquad tickFilter;
    tickFilter.setLowpass(2600, 0.7);
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = seconds(i);
        const double f = 520.0 + 420.0 * std::exp(-t / 0.007);
        phase += kTwoPi * f / kFs;
        const double env = (1.0 - std::exp(-t / 0.0007)) * std::exp(-t / 0.016);
        const double body = std::sin(phase) + 0.2 * std::sin(2.0 * phase + 0.5);
        const double tick = tickFilter.process(rng.bipolar()) * std::exp(-t / 0.0018);
        s[i] = static_cast<float>(env * body + 0.5 * tick);
    }
    return s;
}

// undo.wav: a friendly descending "bloop": a short rise into a sine that
// glides down by about an octave, like a bubble going backwards.
Signal renderUndo() {
    const std::size_t n = samplesFor(250);
    Signal s(n);
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = seconds(i);
        const double glide = std::exp(-t / 0.075);
        const double f = 340.0 + 420.0 * glide * (1.0 - 0.35 * std::exp(-t / 0.01));
        phase += kTwoPi * f / kFs;
        const double attack = 1.0 - std::exp(-t / 0.004);
        const double env = attack * std::exp(-t / 0.09);
        s[i] = static_cast<float>(env * (std::sin(phase) + 0.12 * std::sin(2.0 * phase)));
    }
    return s;
}

// stick-pickup.wav: a light "plink", a small bar struck once: a sine that bends
// up into tune, and a faint faster-decaying overtone at the bar's 2.76 ratio.
Signal renderPickup() {
    const std::size_t n = samplesFor(150);
    Signal s(n);
    double p1 = 0.0, p2 = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = seconds(i);
        const double f = 880.0 * (1.0 - 0.06 * std::exp(-t / 0.006));
        p1 += kTwoPi * f / kFs;
        p2 += kTwoPi * f * 2.76 / kFs;
        const double attack = 1.0 - std::exp(-t / 0.0008);
        const double v = std::sin(p1) * std::exp(-t / 0.038) + 0.1 * std::sin(p2) * std::exp(-t / 0.012);
        s[i] = static_cast<float>(attack * v);
    }
    return s;
}

// pop.mp3: a bubbly pop: one round bubble whose pitch jumps up, followed by two
// smaller, higher bubbles, and a soft puff of air at the start.
Signal renderPop() {
    const std::size_t n = samplesFor(210);
    Signal s(n, 0.0f);
    mixInto(s, bubble(280.0, 0.026, 1.3, 1.0, 0.008), 0);
    mixInto(s, bubble(520.0, 0.015, 0.9, 0.45, 0.005), samplesFor(60));
    mixInto(s, bubble(700.0, 0.011, 0.8, 0.25, 0.004), samplesFor(105));
    Rng rng(0x909);
    Biquad puff;
    puff.setLowpass(1500, 0.7);
    for (std::size_t i = 0; i < samplesFor(20); ++i) {
        s[i] += static_cast<float>(0.4 * puff.process(rng.bipolar()) * std::exp(-seconds(i) / 0.003));
    }
    return s;
}

// slide.mp3: a soft whoosh: noise through a band-pass that sweeps up and back
// down while the level swells and fades, with a lower band for body.
Signal renderSlide() {
    const std::size_t n = samplesFor(500);
    Signal s(n);
    Rng rng(0x511DE);
    Biquad high, low, soften;
    soften.setLowpass(3000, 0.7);
    for (std::size_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(n - 1);
        const double sweep = std::pow(std::sin(kPi * std::pow(u, 0.75)), 1.5);
        if (i % 16 == 0) {
            high.setBandpass(400.0 + 1100.0 * sweep, 1.6);
            low.setBandpass(220.0 + 300.0 * sweep, 0.9);
        }
        const double env = std::pow(std::sin(kPi * std::pow(u, 0.7)), 2.0);
        const double x = rng.bipolar();
        s[i] = static_cast<float>(env * soften.process(high.process(x) + 0.6 * low.process(x)));
    }
    return s;
}

// ingredients.mp3: a pour: a soft stream of filtered noise with many small
// bubbles in it and a faint trickle of grains; it swells in and thins out.
// A resonance in the stream rises as the cup fills (the air above the drink
// gets shorter), the sound that says "pouring into a cup".
Signal renderPour() {
    const std::size_t n = samplesFor(1500);
    Signal s(n, 0.0f);
    Rng rng(0x9002);

    // The stream.
    const Signal wobble = smoothRandom(rng, n, 40, false);
    Biquad lp, hp, cup;
    lp.setLowpass(1700, 0.6);
    hp.setHighpass(220, 0.7);
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 16 == 0) cup.setBandpass(450.0 * std::pow(2.2, seconds(i) / 1.3), 4.0);
        const double x = hp.process(lp.process(rng.bipolar()));
        s[i] = static_cast<float>((0.4 * x + 0.9 * cup.process(x)) * (0.75 + 0.25 * wobble[i]));
    }

    // Bubbles: a random train, denser in the middle of the pour.
    const double body = 1.25;
    double t = 0.02;
    while (t < body) {
        const double density = 38.0 * std::sin(kPi * std::min(1.0, t / body * 0.9 + 0.05));
        t += -std::log(1.0 - rng.uniform()) / std::max(density, 4.0);
        if (t >= body) break;
        const double size = rng.uniform();
        const double hz = (380.0 + 900.0 * size * size) * (1.0 + 0.3 * t / body);
        const double decay = 0.006 + 0.01 * (1.0 - size);
        const double amp = 0.25 + 0.3 * (1.0 - size) * rng.uniform();
        mixInto(s, bubble(hz, decay, 0.5 + 0.6 * rng.uniform(), amp), static_cast<std::size_t>(t * kFs));
    }

    // Grains: tiny muffled ticks.
    Biquad grainTone;
    grainTone.setBandpass(2200, 1.5);
    const double grainRate = 70.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double impulse = rng.uniform() < grainRate / kFs ? rng.bipolar() : 0.0;
        s[i] += static_cast<float>(0.7 * grainTone.process(impulse));
    }

    // The shape of the pour as a whole.
    for (std::size_t i = 0; i < n; ++i) {
        const double ti = seconds(i);
        const double rise = 1.0 - std::exp(-ti / 0.03);
        const double fall = ti < 1.05 ? 1.0 : std::exp(-(ti - 1.05) / 0.12);
        s[i] = static_cast<float>(s[i] * rise * fall);
    }
    return s;
}

// drink1.mp3 (loop): a straw slurp: a hiss of air drawn through the straw,
// fluttering liquid in it and gurgling bubbles, rising and falling in sips.
// Built period-exact so it repeats without a seam.
Signal renderDrinkLoop() {
    const std::size_t n = samplesFor(1600);
    Rng rng(0xD21);

    const Signal sips = smoothRandom(rng, n, 11, true);
    const Signal tone = smoothRandom(rng, n, 7, true);
    auto sipLevel = [&](std::size_t i) { return 0.55 + 0.45 * sips[i]; };

    // Air hiss: band-passed noise whose centre wanders.
    Biquad air, airSoften;
    airSoften.setLowpass(2600, 0.7);
    Signal hiss = filterCircular(noise(rng, n), [&](std::size_t i, double x) {
        if (i % 16 == 0) air.setBandpass(1150.0 + 300.0 * tone[i], 1.3);
        return airSoften.process(air.process(x));
    });

    // Liquid flutter: a low band of noise chopped by a fast tremolo.
    const double flutterHz = loopFrequency(21.0, n);
    Biquad slosh;
    slosh.setBandpass(420, 2.0);
    Signal flutter = filterCircular(noise(rng, n), [&](std::size_t, double x) { return slosh.process(x); });

    Signal s(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const double level = sipLevel(i);
        const double trem = 0.5 + 0.5 * std::sin(kTwoPi * flutterHz * static_cast<double>(i) / kFs);
        s[i] = static_cast<float>(level * (0.8 * hiss[i] + 1.4 * flutter[i] * trem * trem));
    }

    // Gurgles, wrapped around the loop's end.
    const std::size_t count = 40;
    for (std::size_t k = 0; k < count; ++k) {
        const auto at = static_cast<std::size_t>(rng.uniform() * static_cast<double>(n));
        const double hz = 300.0 + 500.0 * rng.uniform();
        const double amp = 0.2 + 0.25 * rng.uniform();
        mixCircular(s, bubble(hz, 0.008 + 0.008 * rng.uniform(), 0.8, amp * sipLevel(at)), at);
    }
    Biquad soften;
    soften.setLowpass(3000, 0.7);
    return filterCircular(s, [&](std::size_t, double x) { return soften.process(x); });
}

// blender.mp3 (loop): a blender's motor: a hum of harmonics with a little
// wobble under load, the whirr of the blades chopping through the drink (noise
// pulsed at the blade rate) and a low rumble, all softened. Every component
// completes whole cycles in the loop.
Signal renderBlenderLoop() {
    const std::size_t n = samplesFor(1500);
    Rng rng(0xB1E);
    const double f0 = loopFrequency(140.0, n);
    const double wobbleHz = loopFrequency(5.3, n);
    const double loadHz = loopFrequency(3.3, n);
    const double wobbleDepth = 0.8 / wobbleHz;  // +-0.8 Hz on the fundamental

    std::array<double, 18> phases{};
    for (double& p : phases) p = rng.uniform(0.0, kTwoPi);

    Signal hum(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kFs;
        const double base = kTwoPi * f0 * t + wobbleDepth * std::sin(kTwoPi * wobbleHz * t);
        double v = 0.0;
        for (std::size_t k = 1; k <= phases.size(); ++k) {
            const double kk = static_cast<double>(k);
            // Falling harmonics, rounded off above about 1.2 kHz.
            const double amp = std::pow(kk, -1.1) / (1.0 + std::pow(kk * f0 / 1200.0, 4.0));
            v += amp * std::sin(kk * base + phases[k - 1]);
        }
        const double load = 1.0 + 0.12 * std::sin(kTwoPi * loadHz * t);
        hum[i] = static_cast<float>(v * load);
    }

    const Signal churn = smoothRandom(rng, n, 15, true);
    Biquad blades, rumble, rumbleHp;
    blades.setBandpass(800, 0.9);
    rumble.setLowpass(160, 0.8);
    rumbleHp.setHighpass(45, 0.7);
    Signal swish = filterCircular(noise(rng, n), [&](std::size_t, double x) { return blades.process(x); });
    Signal low = filterCircular(noise(rng, n), [&](std::size_t, double x) { return rumbleHp.process(rumble.process(x)); });

    Signal mix(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kFs;
        const double bladePulse = 0.6 + 0.4 * std::sin(kTwoPi * f0 * t);
        const double whirr = swish[i] * bladePulse * (0.75 + 0.25 * churn[i]);
        mix[i] = static_cast<float>(0.45 * hum[i] + 0.9 * whirr + 1.5 * low[i]);
    }
    Biquad soften;
    soften.setLowpass(2800, 0.7);
    return filterCircular(mix, [&](std::size_t, double x) { return soften.process(x); });
}

template <int V>
Signal renderClink() {
    return actions::clink(V);
}
template <int V>
Signal renderPlop() {
    return actions::plop(V);
}
template <int V>
Signal renderLand() {
    return actions::land(V);
}
template <int V>
Signal renderPlace() {
    return actions::place(V);
}
Signal renderDrawerOpen() { return actions::drawer(true); }
Signal renderDrawerClose() { return actions::drawer(false); }

constexpr FileFormat kOgg = FileFormat::Ogg;

constexpr std::array<Effect, 29> kEffects{{
    {"click.wav", FileFormat::Wav, false, renderClick},
    {"undo.wav", FileFormat::Wav, false, renderUndo},
    {"ingredients.mp3", FileFormat::Mp3, false, renderPour},
    {"drink1.mp3", FileFormat::Mp3, true, renderDrinkLoop},
    {"blender.mp3", FileFormat::Mp3, true, renderBlenderLoop},
    {"slide.mp3", FileFormat::Mp3, false, renderSlide},
    {"pop.mp3", FileFormat::Mp3, false, renderPop},
    {"stick-pickup.wav", FileFormat::Wav, false, renderPickup},
    // A sound for every action; the new files are Ogg Vorbis, which every
    // decoder of the game's builds trims to the exact length.
    {"clink1.ogg", kOgg, false, renderClink<0>},
    {"clink2.ogg", kOgg, false, renderClink<1>},
    {"clink3.ogg", kOgg, false, renderClink<2>},
    {"plop1.ogg", kOgg, false, renderPlop<0>},
    {"plop2.ogg", kOgg, false, renderPlop<1>},
    {"plop3.ogg", kOgg, false, renderPlop<2>},
    {"scoop.ogg", kOgg, false, actions::scoop},
    {"land1.ogg", kOgg, false, renderLand<0>},
    {"land2.ogg", kOgg, false, renderLand<1>},
    {"land3.ogg", kOgg, false, renderLand<2>},
    {"beans.ogg", kOgg, false, actions::beans},
    {"lock.ogg", kOgg, false, actions::lock},
    {"whip.ogg", kOgg, false, actions::whip},
    {"drawer-open.ogg", kOgg, false, renderDrawerOpen, kCompanionLufs},
    {"drawer-close.ogg", kOgg, false, renderDrawerClose, kCompanionLufs},
    {"place1.ogg", kOgg, false, renderPlace<0>},
    {"place2.ogg", kOgg, false, renderPlace<1>},
    {"place3.ogg", kOgg, false, renderPlace<2>},
    {"remove.ogg", kOgg, false, actions::remove},
    {"empty.ogg", kOgg, false, actions::empty},
    {"refill.ogg", kOgg, false, actions::refill},
}};

}  // namespace

std::span<const Effect> effects() { return kEffects; }

Signal renderFinished(const Effect& effect) {
    Signal s = effect.render();
    if (!effect.loops) fadeEdges(s, samplesFor(kFadeInMs), samplesFor(kFadeOutMs));
    const double loudness = dualMonoLoudness(s, kSampleRate);
    if (!std::isfinite(loudness)) throw std::runtime_error(std::string(effect.file) + " is silent");
    scale(s, std::pow(10.0, (effect.lufs - loudness) / 20.0));
    const double peakDb = 20.0 * std::log10(peakOf(s));
    if (peakDb > kPeakCeilingDbfs) {
        throw std::runtime_error(std::string(effect.file) + " peaks at " + std::to_string(peakDb) +
                                 " dBFS at the target loudness (ceiling " + std::to_string(kPeakCeilingDbfs) + ")");
    }
    return s;
}

}  // namespace ws::synth
