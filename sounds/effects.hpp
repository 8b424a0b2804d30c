// The game's sound effects: their recipes and how they are finished.
//
// Every effect is synthesized from oscillators and seeded noise; nothing is
// sampled. Finishing ("mastering") makes them alike: the same loudness, peaks
// well below full scale, and short fades at both ends of the one-shot sounds.
// The two loops are built period-exact instead, so their end runs straight into
// their start.
#pragma once

#include <span>
#include <string_view>

#include "dsp.hpp"

namespace ws::synth {

enum class FileFormat { Wav, Mp3, Ogg };

// Target loudness of every effect, measured as dual mono (see loudness.hpp).
inline constexpr double kTargetLufs = -16.0;
// A drawer's sounds never come alone: the button's click comes with them,
// and the placing of an item with its shutting. They sit this far below, so
// that the moment is heard at about the effects' loudness and a quick
// child's drawers, one after another, stay clear of full scale.
inline constexpr double kCompanionLufs = kTargetLufs - 4.0;

struct Effect {
    std::string_view file;  // name in the sound folder, e.g. "click.wav"
    FileFormat format;
    bool loops;             // repeated seamlessly by the game
    Signal (*render)();     // the raw recipe, before finishing
    double lufs = kTargetLufs;  // the loudness it is finished to
    // Vorbis quality of an Ogg file (see OggSettings): the short effects
    // are coded nearly transparently, the long tunes smaller.
    float oggQuality = 0.6f;
};
// Highest sample peak allowed after finishing; it leaves room for the small
// overshoot of MP3 decoding below the -1 dBFS that the files promise.
inline constexpr double kPeakCeilingDbfs = -2.0;
// Fades at the ends of the one-shot sounds.
inline constexpr double kFadeInMs = 3.0;
inline constexpr double kFadeOutMs = 8.0;

std::span<const Effect> effects();

// Renders the effect and finishes it: fades (one-shots only), then a gain that
// brings it to its loudness (kTargetLufs for every effect). Throws std::runtime_error if the result would peak
// above kPeakCeilingDbfs, so a recipe that is too spiky fails the build rather
// than clipping.
Signal renderFinished(const Effect& effect);

}  // namespace ws::synth
