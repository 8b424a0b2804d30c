// soundgen: synthesizes the game's sound effects and music into a folder.
//
//   soundgen OUTPUT_FOLDER
//
// Writes every effect of effects() and every tune of tunes() under its file
// name and prints one line per file with its length, loudness and peak.
// Exits non-zero on any failure.
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "audio_files.hpp"
#include "effects.hpp"
#include "loudness.hpp"
#include "music.hpp"

int main(int argc, char** argv) {
    using namespace ws::synth;
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_FOLDER\n");
        return 2;
    }
    try {
        const std::filesystem::path folder(argv[1]);
        std::filesystem::create_directories(folder);
        auto write = [&](const Effect& effect) {
            const Signal s = renderFinished(effect);
            const Bytes bytes = encode(effect, s);
            writeFile(folder / std::string(effect.file), bytes);
            std::printf("%-22s %6.0f ms  %6.1f LUFS  peak %5.1f dBFS%s\n", std::string(effect.file).c_str(),
                        1000.0 * static_cast<double>(s.size()) / kSampleRate, dualMonoLoudness(s, kSampleRate),
                        20.0 * std::log10(peakOf(s)), effect.loops ? "  (loop)" : "");
        };
        for (const Effect& effect : effects()) write(effect);
        for (const Effect& tune : tunes()) write(tune);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
