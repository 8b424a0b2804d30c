// shuttergen: the camera's shutter, written as camera.wav into a folder.
//
//   shuttergen OUTPUT_FOLDER
//
// A soft toy-camera "ka-chick": a short muffled tick of filtered noise, a
// tiny round pop under it, and a second, lighter tick 70 ms later as the
// shutter closes. Finished like every effect (fades, the effects' loudness).
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "audio_files.hpp"
#include "effects.hpp"

namespace {

using namespace ws::synth;

// One tick: band-passed noise dying fast, with a little sine thump.
Signal tick(std::uint64_t seed, double centreHz, double decayS, double thumpHz, double thumpGain) {
    const std::size_t n = samplesFor(115);
    Signal s(n);
    Rng rng(seed);
    Biquad band;
    band.setBandpass(centreHz, 1.4);
    Biquad soft, softer;
    soft.setLowpass(3200, 0.7);
    softer.setLowpass(4500, 0.7);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double env = (1.0 - std::exp(-t / 0.0006)) * std::exp(-t / decayS);
        const double noise = softer.process(soft.process(band.process(rng.bipolar())));
        phase += kTwoPi * thumpHz * (1.0 + 0.6 * std::exp(-t / 0.004)) / kSampleRate;
        s[i] = static_cast<float>(env * (1.6 * noise + thumpGain * std::sin(phase) * std::exp(-t / 0.012)));
    }
    return s;
}

// The film moving on between the two ticks: a soft, even whirr.
Signal whirr(double ms) {
    const std::size_t n = samplesFor(ms);
    Signal s(n);
    Rng rng(0x5A79);
    Biquad band, soft;
    band.setBandpass(1500, 2.0);
    soft.setLowpass(2500, 0.7);
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        const double env = std::sin(kPi * x);
        s[i] = static_cast<float>(0.9 * env * soft.process(band.process(rng.bipolar())));
    }
    return s;
}

Signal renderShutter() {
    Signal s(samplesFor(230), 0.0f);
    mixInto(s, tick(0x5A77, 1900, 0.03, 190, 0.6), 0);
    mixInto(s, whirr(90), samplesFor(25), 1.0);
    mixInto(s, tick(0x5A78, 2200, 0.024, 280, 0.45), samplesFor(110), 0.8);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: shuttergen OUTPUT_FOLDER\n");
        return 2;
    }
    try {
        const std::filesystem::path folder(argv[1]);
        std::filesystem::create_directories(folder);
        const Effect shutter{"camera.wav", FileFormat::Wav, false, renderShutter};
        writeFile(folder / "camera.wav", encodeWav(renderFinished(shutter)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "shuttergen: %s\n", e.what());
        return 1;
    }
    return 0;
}
