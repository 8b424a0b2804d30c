// The game's music: one tune per screen, each a seamless loop, composed here
// as a score (a melody and its chords in a small text notation, and how the
// band plays them) and played by the instruments of instruments.hpp.
//
// The menu's tune is the theme; the other four vary it: the same melody in
// another key, rhythm and instrument, over the same chords. Every note is
// mixed into the loop circularly, so a note still ringing at the end of the
// loop goes on at its start, and the loop is a whole number of bars whose
// beats are a whole number of samples long: the end runs straight into the
// start.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dsp.hpp"
#include "effects.hpp"

namespace ws::synth {

// A note of a melody: when it starts and how long it lasts, in beats from the
// start of the tune, and its MIDI number (rests are left out).
struct Note {
    double beat;
    double beats;
    int midi;
};

// Reads a melody: notes separated by spaces, "NAME:BEATS" (name "C4", "F#3",
// "Bb4", or "r" for a rest; beats a decimal number, "1", ".5"), bars
// separated by "|". Every bar must last `beatsPerBar`. Throws
// std::runtime_error naming the bar and the token at fault.
std::vector<Note> parseMelody(std::string_view text, int beatsPerBar);

// A chord of the harmony: its start and length in beats, its root's pitch
// class (0 is C) and its tones as pitch classes.
struct Chord {
    double beat;
    double beats;
    int root;
    std::vector<int> tones;
};

// Reads the harmony: one or more chord names per bar ("C", "Am", "G7",
// "Bb"), bars separated by "|"; the chords of a bar share it evenly. Throws
// std::runtime_error for an unknown chord name or an empty bar.
std::vector<Chord> parseChords(std::string_view text, int beatsPerBar);

enum class Lead { Marimba, Pluck, Xylophone, Bell };
enum class Comping { Strum, MarimbaArpeggio, OffbeatChop, DrivingArpeggio, Fingerpick };
enum class BassLine { RootFifth, Walking, Pulse, Long };

struct Score {
    std::string_view file;  // in the sound folder, e.g. "music_menu.ogg"
    std::string_view screen;
    double bpm;
    int beatsPerBar;
    int transpose;   // semitones from the written key (C major)
    int leadOctave;  // semitones the lead sounds above the written melody
    Lead lead;
    Comping comping;
    BassLine bassLine;
    bool shaker, brush, kick, woodblock;
    std::string_view melody;
    std::string_view chords;
    std::uint64_t seed;
};

std::span<const Score> scores();

// Samples in one beat; a whole number for every score (checked).
std::size_t samplesPerBeat(const Score& score);
// Samples in one loop of the tune: its bars times its beats.
std::size_t loopLength(const Score& score);
// The tune's bars, read from its melody.
int barsOf(const Score& score);

// One loop of the tune, before it is brought to the music's loudness.
Signal renderScore(const Score& score);

// The music sits this far below the effects (ART: 8 to 10 LU).
inline constexpr double kMusicBelowEffectsLu = 9.0;
inline constexpr double kMusicLufs = kTargetLufs - kMusicBelowEffectsLu;

// The tunes as sound files: loops at kMusicLufs, in the order of scores().
std::span<const Effect> tunes();

}  // namespace ws::synth
