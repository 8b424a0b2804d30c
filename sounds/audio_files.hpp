// Writing the synthesized signals to disk: 16-bit PCM WAV; MP3 through LAME
// with the LAME/Xing info tag, so that decoders that honour it (libmpg123 and
// most others) drop the encoder's start delay and end padding and give back
// exactly the samples that went in; and Ogg Vorbis, whose pages carry the
// sample position, so that every Vorbis decoder (libvorbisfile on the
// desktop, the stb_vorbis built into SDL_mixer in the browser) gives back
// exactly as many samples as went in: a loop stays a seamless loop.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "dsp.hpp"

namespace ws::synth {

using Bytes = std::vector<std::uint8_t>;

// Float samples in [-1, 1] to 16-bit integers, rounded and clamped.
std::vector<std::int16_t> toPcm16(const Signal& s);

// A RIFF/WAVE file: PCM, 16 bit, mono, kSampleRate.
Bytes encodeWav(const Signal& s);

struct Mp3Settings {
    // LAME's VBR quality, 0 (best) to 9; 2 is transparent for these sounds.
    int vbrQuality = 2;
    // The signal is one period of a loop. An encoder that starts from silence
    // and ends in silence smears a little noise over the first and last few
    // samples, which is heard as a tick at every repeat. For a loop the encoder
    // is given the end of the loop before its start and the start after its
    // end, and the info tag's delay and padding are enlarged to cover that
    // context, so a gapless decoder returns exactly one period, coded as if it
    // were repeating.
    bool loop = false;
};

// Samples of context on each side of a loop (one MP3 frame).
inline constexpr std::size_t kLoopContext = 1152;

// A mono MP3 at kSampleRate whose first frame carries the info tag with the
// encoder delay and padding. Throws std::runtime_error if LAME fails.
Bytes encodeMp3(const Signal& s, const Mp3Settings& settings = {});

struct OggSettings {
    // Vorbis VBR quality, -0.1 (smallest) to 1.0 (best).
    float quality = 0.2f;
};

// A mono Ogg Vorbis file at kSampleRate; the stream's serial number is fixed,
// so the same signal always gives the same bytes. Throws std::runtime_error
// if the encoder fails.
Bytes encodeOgg(const Signal& s, const OggSettings& settings = {});

// The file of an effect or tune in its own format: a loop's MP3 is encoded
// as a loop.
struct Effect;
Bytes encode(const Effect& effect, const Signal& finished);

// Writes `bytes` to `path` (through a temporary file renamed into place, so an
// interrupted build never leaves half a file). Throws std::runtime_error.
void writeFile(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace ws::synth
