/*
 * Turns tunes written as text into loops of audio. Melody and chord strings are parsed into timed
 * events, and a mistake in them throws; the players of a Band then add their notes, one player
 * after another, to a single buffer as long as the melody's bars, with late tails wrapped round to
 * the start. The players share one random generator and one cache of rendered notes, so a change
 * in what one plays alters the noise and timing of what follows. The finished loop is filtered and
 * offered through a table of effects.
 */
#include "music.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>

#include "instruments.hpp"

namespace ws::synth {

namespace {


// The pieces are views into `text`, which must outlive them. Empty pieces are kept: an empty text
// gives one, and a trailing separator adds one at the end, which the parsers then report as an
// empty bar.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

// "C", "F#", "Bb": a pitch class, and how many characters it took; -1 when
// the text starts with no note letter.
std::pair<int, std::size_t> pitchClass(std::string_view name) {
    static constexpr std::array<int, 7> kLetters = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') return {-1, 0};
    int pc = kLetters[static_cast<std::size_t>(name[0] - 'A')];
    std::size_t used = 1;
    if (name.size() > 1 && name[1] == '#') {
        ++pc;
        ++used;
    } else if (name.size() > 1 && name[1] == 'b') {
        --pc;
        ++used;
    }
    // Wraps at the ends of the octave: Cb gives -1 and becomes 11, B# gives 12 and becomes 0.
    return {(pc + 12) % 12, used};
}

// `bar` counts from zero and is reported from one.
[[noreturn]] void fault(const std::string& what, std::size_t bar, std::string_view token) {
    throw std::runtime_error(what + " in bar " + std::to_string(bar + 1) + ": \"" + std::string(token) + "\"");
}

}  // namespace

// Reads tokens such as "G4:.5" or "r:1", a name and a length in beats. Each bar's position starts
// afresh from barStart, so rounding within one bar cannot carry into the next. A rest makes no
// note and just moves the time on.
std::vector<Note> parseMelody(std::string_view text, int beatsPerBar) {
    std::vector<Note> notes;
    const auto bars = split(text, '|');
    double barStart = 0.0;
    for (std::size_t b = 0; b < bars.size(); ++b) {
        double at = barStart;
        const auto tokens = words(bars[b]);
        if (tokens.empty()) fault("an empty bar", b, bars[b]);
        for (std::string_view token : tokens) {
            const std::size_t colon = token.find(':');
            if (colon == std::string_view::npos) fault("a note without its length", b, token);
            const std::string_view name = token.substr(0, colon);
            const std::string length(token.substr(colon + 1));
            std::size_t read = 0;
            double beats = 0.0;
            try {
                beats = std::stod(length, &read);
            } catch (const std::exception&) {
                fault("an unreadable length", b, token);
            }
            // std::stod stops at the first character it cannot use, so `read` exposes leftovers
            // such as "1x". The negated comparison also refuses NaN, which `beats <= 0.0` would
            // let through.
            if (read != length.size() || !(beats > 0.0)) fault("an unreadable length", b, token);
            if (name != "r") {
                const auto [pc, used] = pitchClass(name);
                if (pc < 0 || used >= name.size()) fault("an unknown note", b, token);
                const std::string octave(name.substr(used));
                if (octave.size() != 1 || !std::isdigit(static_cast<unsigned char>(octave[0]))) {
                    fault("an unknown note", b, token);
                }
                // Octaves are numbered so that C4 is 60: C4 gives 12 * 5 + 0 = 60 and A4 gives 12
                // * 5 + 9 = 69.
                notes.push_back({at, beats, 12 * (octave[0] - '0' + 1) + pc});
            }
            at += beats;
        }
        if (std::fabs(at - barStart - beatsPerBar) > 1e-9) {
            fault("beats that do not fill the bar (" + std::to_string(at - barStart) + " of " +
                      std::to_string(beatsPerBar) + ")",
                  b, bars[b]);
        }
        barStart += beatsPerBar;
    }
    return notes;
}

// The chords of a bar share it evenly: in "C | C G" with four beats to the bar, C lasts from 0 to
// 4, the next C from 4 to 6 and G from 6 to 8. The result is never empty, since a bar without
// chords throws; chordAt relies on that for its fallback.
std::vector<Chord> parseChords(std::string_view text, int beatsPerBar) {
    std::vector<Chord> chords;
    const auto bars = split(text, '|');
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const auto names = words(bars[b]);
        if (names.empty()) fault("an empty bar", b, bars[b]);
        const double each = static_cast<double>(beatsPerBar) / static_cast<double>(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string_view name = names[i];
            const auto [root, used] = pitchClass(name);
            if (root < 0) fault("an unknown chord", b, name);
            const std::string_view quality = name.substr(used);
            std::vector<int> intervals;
            if (quality.empty()) {
                intervals = {0, 4, 7};
            } else if (quality == "m") {
                intervals = {0, 3, 7};
            } else if (quality == "7") {
                intervals = {0, 4, 7, 10};
            } else if (quality == "m7") {
                intervals = {0, 3, 7, 10};
            } else {
                fault("an unknown chord", b, name);
            }
            Chord c{static_cast<double>(b) * beatsPerBar + static_cast<double>(i) * each, each, root, {}};
            // Tones are pitch classes without an octave, in chord order: G7 becomes 7, 11, 2, 5.
            // The walking bass counts on the third being tones[1]; `above` picks the register
            // later.
            for (int iv : intervals) c.tones.push_back((root + iv) % 12);
            chords.push_back(std::move(c));
        }
    }
    return chords;
}

namespace {

// The theme, written in C major; each tune plays it in its own key.
constexpr std::string_view kThemeChords =
    "C | C G | C F | G | C | Am G | F G | C | F | C | F | C G | C | Am G | F G | C";

// Each melody has sixteen bars to match kThemeChords. The literals join into one string, so each
// line but the last ends in a bar line; one at the very end would add an empty bar and be refused.
// The closing E4 F4 leads back to the opening G4 when the loop repeats.
constexpr std::string_view kMenuMelody =
    "G4:1 E4:.5 G4:.5 A4:1 G4:1 | E4:1 C4:1 D4:2 | E4:1 G4:.5 G4:.5 A4:1 C5:1 | B4:1 A4:1 G4:2 |"
    "G4:1 E4:.5 G4:.5 A4:1 G4:1 | E4:1 C4:1 D4:1 E4:1 | F4:1 A4:1 G4:1 D4:1 | C4:3 r:1 |"
    "A4:1 A4:.5 B4:.5 C5:1 A4:1 | G4:1 G4:.5 A4:.5 G4:1 E4:1 | F4:1 F4:.5 G4:.5 A4:1 F4:1 | E4:1 G4:1 D4:2 |"
    "G4:1 E4:.5 G4:.5 A4:1 G4:1 | E4:1 C4:1 D4:1 E4:1 | F4:1 A4:1 G4:.5 F4:.5 D4:1 | C4:2 r:1 E4:.5 F4:.5";

// The picker: the theme run on in eighths, plucked.
constexpr std::string_view kPickerMelody =
    "G4:1 E4:.5 G4:.5 A4:.5 G4:.5 E4:1 | C4:.5 D4:.5 E4:.5 C4:.5 D4:2 |"
    "E4:1 G4:.5 G4:.5 A4:.5 B4:.5 C5:1 | B4:.5 A4:.5 G4:.5 A4:.5 G4:2 |"
    "G4:1 E4:.5 G4:.5 A4:.5 G4:.5 E4:1 | C4:.5 D4:.5 E4:.5 C4:.5 D4:1 E4:1 |"
    "F4:.5 G4:.5 A4:1 G4:.5 F4:.5 D4:1 | C4:2 r:2 |"
    "A4:.5 G4:.5 A4:.5 B4:.5 C5:1 A4:1 | G4:.5 F4:.5 G4:.5 A4:.5 G4:1 E4:1 |"
    "F4:.5 E4:.5 F4:.5 G4:.5 A4:1 F4:1 | E4:1 G4:1 D4:2 |"
    "G4:1 E4:.5 G4:.5 A4:.5 G4:.5 E4:1 | C4:.5 D4:.5 E4:.5 C4:.5 D4:1 E4:1 |"
    "F4:.5 G4:.5 A4:1 G4:.5 F4:.5 D4:1 | C4:2 r:1 E4:.5 F4:.5";

// The ingredients: the theme hopped, short notes with air between them.
constexpr std::string_view kIngredientsMelody =
    "G4:.5 r:.5 E4:.5 G4:.5 A4:.5 r:.5 G4:1 | E4:.5 r:.5 C4:.5 r:.5 D4:1.5 r:.5 |"
    "E4:.5 r:.5 G4:.5 G4:.5 A4:.5 r:.5 C5:1 | B4:.5 r:.5 A4:.5 r:.5 G4:1.5 r:.5 |"
    "G4:.5 r:.5 E4:.5 G4:.5 A4:.5 r:.5 G4:1 | E4:.5 r:.5 C4:.5 r:.5 D4:.5 r:.5 E4:1 |"
    "F4:.5 r:.5 A4:.5 r:.5 G4:.5 r:.5 D4:1 | C4:1 r:.5 G3:.5 C4:1 r:1 |"
    "A4:.5 r:.5 A4:.5 B4:.5 C5:.5 r:.5 A4:1 | G4:.5 r:.5 G4:.5 A4:.5 G4:.5 r:.5 E4:1 |"
    "F4:.5 r:.5 F4:.5 G4:.5 A4:.5 r:.5 F4:1 | E4:.5 r:.5 G4:.5 r:.5 D4:1.5 r:.5 |"
    "G4:.5 r:.5 E4:.5 G4:.5 A4:.5 r:.5 G4:1 | E4:.5 r:.5 C4:.5 r:.5 D4:.5 r:.5 E4:1 |"
    "F4:.5 r:.5 A4:.5 r:.5 G4:.5 r:.5 D4:1 | C4:1 r:.5 G3:.5 C4:.5 r:.5 E4:.5 F4:.5";

// The blender: the theme with its notes pushed ahead of the beat.
constexpr std::string_view kMixMelody =
    "G4:1 E4:.5 G4:1 A4:.5 G4:1 | E4:.5 C4:1 D4:1.5 r:1 | E4:1 G4:.5 G4:1 A4:.5 C5:1 | B4:.5 A4:1 G4:1.5 r:1 |"
    "G4:1 E4:.5 G4:1 A4:.5 G4:1 | E4:.5 C4:1 D4:1 E4:1.5 | F4:1 A4:.5 G4:1 D4:1.5 | C4:1.5 E4:.5 G4:.5 C5:1 r:.5 |"
    "A4:1 A4:.5 C5:1 B4:.5 A4:1 | G4:1 G4:.5 A4:1 G4:.5 E4:1 | F4:1 F4:.5 A4:1 G4:.5 F4:1 | E4:.5 G4:1 D4:2.5 |"
    "G4:1 E4:.5 G4:1 A4:.5 G4:1 | E4:.5 C4:1 D4:1 E4:1.5 | F4:1 A4:.5 G4:1 D4:1.5 | C4:2 r:1 E4:.5 F4:.5";

// Decorating: the theme slowed to long, ringing notes, on a music box.
constexpr std::string_view kDecorateMelody =
    "G4:1.5 E4:.5 A4:1 G4:1 | E4:1 C4:1 D4:2 | E4:1.5 G4:.5 A4:1 C5:1 | B4:1 A4:1 G4:2 |"
    "G4:1.5 E4:.5 A4:1 G4:1 | E4:1 C4:1 D4:1 E4:1 | F4:1.5 A4:.5 G4:1 D4:1 | C4:4 |"
    "A4:1.5 B4:.5 C5:1 A4:1 | G4:1.5 A4:.5 G4:1 E4:1 | F4:1.5 G4:.5 A4:1 F4:1 | E4:1 G4:1 D4:2 |"
    "G4:1.5 E4:.5 A4:1 G4:1 | E4:1 C4:1 D4:1 E4:1 | F4:1.5 A4:.5 G4:1 D4:1 | C4:2 r:1 E4:.5 F4:.5";

// A beat must come to a whole number of samples, and the melody must have as many bars as the
// chords, or samplesPerBeat and renderScore throw when the tune is rendered. The table is
// constexpr because kTunes, itself constexpr, reads its file names.
constexpr std::array<Score, 5> kScores{{
    {"music_menu.ogg", "menu", 100, 4, 0, 12, Lead::Marimba, Comping::Strum, BassLine::RootFifth,
     true, true, false, false, kMenuMelody, kThemeChords, 0x3E1u},
    {"music_picker.ogg", "flavor picker", 105, 4, 5, 12, Lead::Pluck, Comping::MarimbaArpeggio, BassLine::RootFifth,
     true, false, false, false, kPickerMelody, kThemeChords, 0x91C4u},
    {"music_ingredients.ogg", "ingredients", 108, 4, 7, 12, Lead::Xylophone, Comping::OffbeatChop, BassLine::Walking,
     true, false, false, true, kIngredientsMelody, kThemeChords, 0x1A6u},
    {"music_mix.ogg", "mixing", 105, 4, 2, 12, Lead::Marimba, Comping::DrivingArpeggio, BassLine::Pulse,
     true, false, true, false, kMixMelody, kThemeChords, 0x313u},
    {"music_decorate.ogg", "decorating", 90, 4, -3, 12, Lead::Bell, Comping::Fingerpick, BassLine::Long,
     true, false, false, false, kDecorateMelody, kThemeChords, 0xDEC0u},
}};

// The players of one tune, writing into one loop.
class Band {
public:
    // Keeps a reference to `score`, which must outlive the Band. Buffer length and beat length
    // both come from samplesPerBeat, so the last beat ends exactly where the buffer does.
    explicit Band(const Score& score)
        : score_(score),
          spb_(static_cast<double>(samplesPerBeat(score))),
          out_(loopLength(score), 0.0f),
          rng_(score.seed),
          chords_(parseChords(score.chords, score.beatsPerBar)) {}

    // Moves the buffer out, so a Band can play just once. The players simply add to the buffer,
    // but they draw from the same rng_, so swapping them changes the jitter and noise that follow.
    Signal play() {
        lead();
        comping();
        bassLine();
        percussion();
        return std::move(out_);
    }

private:
    enum class Voice { Marimba, Pluck, Xylophone, Bell, Bass, Shaker, Brush, Kick, Woodblock };
    struct NoteKey {
        Voice voice;
        int midi;
        std::size_t hold;  // samples a damped string or a bass note is held
        int variant;       // of a percussion hit
        auto operator<=>(const NoteKey&) const = default;
    };

    // Each distinct note is rendered once, at full velocity; the players
    // scale it as they place it. (Every voice is linear in its velocity.)
    const Signal& note(Voice voice, int midi, std::size_t hold = 0, int variant = 0) {
        // A pitch is rendered anew for each hold length, since damping is part of the stored
        // signal. The returned reference stays valid while later notes are added, because std::map
        // does not move its elements.
        const NoteKey key{voice, midi, hold, variant};
        if (auto it = notes_.find(key); it != notes_.end()) return it->second;
        const double hz = noteHz(midi);
        Signal s;
        switch (voice) {
            case Voice::Marimba:
                s = marimba(hz, 1.0, rng_);
                break;
            case Voice::Pluck:
                // A damped string is rendered a quarter of a second beyond its hold, enough for
                // the 200 ms tail that `damp` keeps. A hold of 0 lets it ring, for up to 3 s.
                s = pluck(hz, 1.0, rng_, hold > 0 ? static_cast<double>(hold) / kFs + 0.25 : 3.0);
                if (hold > 0) damp(s, hold);
                break;
            case Voice::Xylophone:
                s = xylophone(hz, 1.0, rng_);
                break;
            case Voice::Bell:
                s = bell(hz, 1.0);
                break;
            case Voice::Bass:
                s = bass(hz, static_cast<double>(hold) / kFs, 1.0);
                break;
            case Voice::Shaker:
                s = shaker(rng_, 1.0);
                break;
            case Voice::Brush:
                s = brush(rng_, 1.0);
                break;
            case Voice::Kick:
                s = kick(1.0);
                break;
            case Voice::Woodblock:
                s = woodblock(hz, 1.0, rng_);
                break;
        }
        return notes_.emplace(key, std::move(s)).first->second;
    }

    std::size_t holdSamples(double beats) const { return static_cast<std::size_t>(std::lround(beats * spb_)); }

    // Adds `note` starting at `beat`, a few ms early or late as a player
    // would; wrapped round the loop's end.
    void place(const Signal& note, double beat, double gain, double jitterMs) {
        const double at = beat * spb_ + rng_.uniform(-jitterMs, jitterMs) * kFs / 1000.0;
        const auto length = static_cast<double>(out_.size());
        // std::fmod keeps the sign of its first argument, so a note on beat 0 played early needs
        // the added length: in a loop of 1000 samples, -3 becomes 997. Rounding can still turn
        // 999.6 into 1000, which the % in the next statement brings to 0.
        const double wrapped = std::fmod(std::fmod(at, length) + length, length);
        mixCircular(out_, note, static_cast<std::size_t>(std::lround(wrapped)) % out_.size(), gain);
    }

    double humanize(double velocity) { return velocity * rng_.uniform(0.92, 1.06); }

    const Chord& chordAt(double beat) const {
        // Each chord owns its start but not its end. The 1e-9 shifts both limits alike, so a beat
        // that is a rounding error early still finds the chord beginning there. A beat past the
        // end gets the last chord.
        for (const Chord& c : chords_) {
            if (beat >= c.beat - 1e-9 && beat < c.beat + c.beats - 1e-9) return c;
        }
        return chords_.back();
    }

    // The lowest MIDI note of pitch class `pc` at or above `low`.
    int above(int pc, int low) const {
        // C++'s % can be negative, hence the + 12 before the second %. With pc 7, transpose -3 and
        // low 60, shifted is 4, (4 - 60) % 12 is -8, and the result is 60 + 4 = 64. The
        // transposition is applied here, so callers pass pitch classes in the written key.
        const int shifted = ((pc + score_.transpose) % 12 + 12) % 12;
        int m = low + ((shifted - low) % 12 + 12) % 12;
        return m;
    }

    // Four strings of a ukulele-like chord between C4 and C5: the chord's
    // tones, the lowest doubled an octave up.
    std::vector<int> voicing(const Chord& c, int low = 60) const {
        // The order is by pitch, not by chord role: F major untransposed gives 60, 65, 69, with
        // its fifth at the bottom, and 72 is added on top. A seventh chord already has four tones.
        // The arpeggio patterns rely on exactly four entries in rising order.
        std::vector<int> v;
        for (int pc : c.tones) v.push_back(above(pc, low));
        std::sort(v.begin(), v.end());
        if (v.size() < 4) v.push_back(v.front() + 12);
        v.resize(4);
        std::sort(v.begin(), v.end());
        return v;
    }

    double barBeats() const { return static_cast<double>(score_.beatsPerBar); }
    double length() const { return static_cast<double>(barsOf(score_)) * barBeats(); }
    // A little softer in the third phrase (bars 9 to 12), the tune's middle.
    double phraseLevel(double beat) const {
        const int bar = static_cast<int>(beat / barBeats());
        return bar >= 8 && bar < 12 ? 0.85 : 1.0;
    }

    void lead() {
        for (const Note& n : parseMelody(score_.melody, score_.beatsPerBar)) {
            // leadOctave is in semitones, like transpose: a written G4 (67) with transpose 5 and
            // leadOctave 12 sounds as 84.
            const int midi = n.midi + score_.transpose + score_.leadOctave;
            const bool downbeat = std::fmod(n.beat, barBeats()) < 1e-9;
            const double v = humanize(downbeat ? 1.0 : 0.85);
            switch (score_.lead) {
                case Lead::Marimba:
                    place(note(Voice::Marimba, midi), n.beat, 0.9 * v, 4);
                    // A long note is struck again, softly, as a marimba player
                    // keeps it sounding.
                    if (n.beats >= 2.0) place(note(Voice::Marimba, midi), n.beat + 1.0, 0.9 * 0.45 * v, 4);
                    break;
                case Lead::Pluck:
                    place(note(Voice::Pluck, midi), n.beat, 1.0 * v, 4);
                    break;
                case Lead::Xylophone:
                    place(note(Voice::Xylophone, midi), n.beat, 0.8 * v, 3);
                    break;
                case Lead::Bell:
                    place(note(Voice::Bell, midi), n.beat, 0.7 * v, 4);
                    break;
            }
        }
    }

    void strum(const Chord& c, double beat, double velocity, bool down, double hold) {
        std::vector<int> strings = voicing(c);
        if (!down) {
            // An up-strum catches the top three strings, highest first.
            strings.erase(strings.begin());
            std::reverse(strings.begin(), strings.end());
        }
        for (std::size_t i = 0; i < strings.size(); ++i) {
            const Signal& string = note(Voice::Pluck, strings[i], holdSamples(hold));
            // The 9 ms between strings is converted to beats, because `place` takes beats: at 100
            // a minute it is 0.015 beat. The strum is thus equally quick at any tempo, and four
            // strings spread over 27 ms.
            place(string, beat + static_cast<double>(i) * 0.009 * score_.bpm / 60.0, 0.4 * humanize(velocity), 2);
        }
    }

    // A string stopped by the hand after `hold` samples.
    static void damp(Signal& note, std::size_t hold) {
        if (hold >= note.size()) return;
        for (std::size_t i = hold; i < note.size(); ++i) {
            // The time constant is 30 ms, so where the tail is cut, 200 ms on, this factor has
            // brought it down by about 58 dB, and the short fade takes out the rest. The fade has
            // to follow the resize, which sets the new end.
            note[i] = static_cast<float>(note[i] * std::exp(-static_cast<double>(i - hold) / (0.03 * kFs)));
        }
        note.resize(std::min(note.size(), hold + samplesFor(200)));
        fadeEdges(note, 0, std::min(note.size(), samplesFor(5)));
    }

    void arpeggio(const std::vector<int>& order, double step, double velocity, bool marimbaVoice, int low,
                  double hold) {
        for (double b = 0.0; b < length() - 1e-9; b += step) {
            const Chord& c = chordAt(b);
            const std::vector<int> v = voicing(c, low);
            // The step number picks the string: beat 5.5 with half-beat steps is step 11, entry 3
            // of an eight-entry pattern. Eight half beats make a four-beat bar, so such a pattern
            // restarts with each bar. Entries of `order` must lie between 0 and 3.
            const auto k = static_cast<std::size_t>(std::lround(b / step)) % order.size();
            const double accent = std::fmod(b, 1.0) < 1e-9 ? 1.0 : 0.8;
            const int midi = v[static_cast<std::size_t>(order[k])];
            const double vel = humanize(velocity * accent) * phraseLevel(b);
            if (marimbaVoice) {
                place(note(Voice::Marimba, midi), b, 0.9 * vel, 3);
            } else {
                place(note(Voice::Pluck, midi, holdSamples(hold)), b, 0.45 * vel, 3);
            }
        }
    }

    void comping() {
        switch (score_.comping) {
            case Comping::Strum: {
                // Down on one, down-up on two, down on three, down-up on four.
                struct Hit {
                    double at, velocity;
                    bool down;
                };
                const std::array<Hit, 6> pattern{{{0, 0.7, true},
                                                  {1, 0.4, true},
                                                  {1.5, 0.3, false},
                                                  {2, 0.6, true},
                                                  {3, 0.4, true},
                                                  {3.5, 0.3, false}}};
                for (double bar = 0; bar < length() - 1e-9; bar += barBeats()) {
                    for (const Hit& h : pattern) {
                        const double b = bar + h.at;
                        // The chord is looked up for each hit, so in a four-beat bar of two chords
                        // the strum changes at beat 2.
                        strum(chordAt(b), b, h.velocity * phraseLevel(b), h.down, 0.9);
                    }
                }
                break;
            }
            case Comping::MarimbaArpeggio:
                arpeggio({0, 1, 2, 3, 2, 1, 2, 1}, 0.5, 0.32, true, 55, 0);
                break;
            case Comping::OffbeatChop:
                for (double b = 0.5; b < length(); b += 1.0) strum(chordAt(b), b, 0.5 * phraseLevel(b), true, 0.2);
                break;
            case Comping::DrivingArpeggio:
                arpeggio({0, 2, 1, 3, 0, 2, 1, 3}, 0.5, 0.5, false, 57, 0.6);
                break;
            case Comping::Fingerpick:
                // Held for 1.2 beats while a new string comes every half beat, so the notes
                // overlap and blend.
                arpeggio({0, 2, 1, 3, 0, 2, 1, 2}, 0.5, 0.45, false, 55, 1.2);
                break;
        }
    }

    void bassNote(int pc, double beat, double beats, double velocity) {
        // Puts the note between 40 (E2) and 51 whatever the key. Holding nine tenths of the length
        // leaves room for the release before the next note.
        place(note(Voice::Bass, above(pc, 40), holdSamples(beats * 0.9)), beat, humanize(velocity), 2);
    }

    void bassLine() {
        for (const Chord& c : chords_) {
            const int fifth = (c.root + 7) % 12;
            switch (score_.bassLine) {
                case BassLine::RootFifth:
                    if (c.beats >= 4) {
                        bassNote(c.root, c.beat, 2, 0.8);
                        bassNote(fifth, c.beat + 2, 2, 0.65);
                    } else {
                        bassNote(c.root, c.beat, c.beats, 0.8);
                    }
                    break;
                case BassLine::Walking: {
                    // Root, third, fifth, and a step to the next chord's root.
                    const int third = c.tones.size() > 1 ? c.tones[1] : c.root;
                    // The wrap makes the last chord lead into the first: 60 + 4 beats in a loop of
                    // 64 gives beat 0.
                    const Chord& next = chordAt(std::fmod(c.beat + c.beats, length()));
                    // Ten semitones up is, as a pitch class, a whole tone below the next root:
                    // before G (7) it is 17 % 12 = 5, an F.
                    const int approach = (next.root + 10) % 12;
                    const std::array<int, 4> walk = {c.root, third, fifth, approach};
                    for (int i = 0; i < static_cast<int>(c.beats); ++i) {
                        // A two-beat chord plays root, then fifth. A full bar walks through the
                        // four entries; `i` indexes `walk`, so a chord here may not exceed four
                        // beats.
                        const int pc = c.beats >= 4 ? walk[static_cast<std::size_t>(i)] : (i == 0 ? c.root : fifth);
                        bassNote(pc, c.beat + i, 1, i == 0 ? 0.8 : 0.6);
                    }
                    break;
                }
                case BassLine::Pulse:
                    for (double b = 0; b < c.beats - 1e-9; b += 0.5) {
                        const bool on = std::fmod(b, 1.0) < 1e-9;
                        // The last eighth of a four-beat chord, at b = 3.5, goes to the fifth.
                        // Comparing with == works because steps of 0.5 are exact in binary.
                        bassNote(b == c.beats - 0.5 && c.beats >= 4 ? fifth : c.root, c.beat + b, 0.45,
                                 on ? 0.75 : 0.5);
                    }
                    break;
                case BassLine::Long:
                    bassNote(c.root, c.beat, c.beats, 0.7);
                    break;
            }
        }
    }

    // Four takes of each hit, in turn, so that no two neighbours are alike.
    void percussion() {
        int hit = 0;
        for (double b = 0.0; b < length() - 1e-9; b += 0.5, ++hit) {
            const bool on = std::fmod(b, 1.0) < 1e-9;
            // Half-beat steps are exact in binary, so the comparisons of inBar with whole beats
            // below need no tolerance.
            const double inBar = std::fmod(b, barBeats());
            const int take = hit % 4;
            if (score_.shaker) place(note(Voice::Shaker, 0, 0, take), b, 0.09 * humanize(on ? 0.5 : 0.85), 2);
            if (score_.brush && (inBar == 1.0 || inBar == 3.0)) {
                place(note(Voice::Brush, 0, 0, take), b, 0.08 * humanize(1.0), 2);
            }
            if (score_.kick && (inBar == 0.0 || inBar == 2.0)) place(note(Voice::Kick, 0), b, 0.55 * humanize(1.0), 1);
            if (score_.woodblock && (inBar == 1.0 || inBar == 3.0)) {
                // A5 and D6.
                place(note(Voice::Woodblock, inBar == 1.0 ? 81 : 86), b, 0.22 * humanize(1.0), 2);
            }
        }
    }

    const Score& score_;
    double spb_;
    Signal out_;
    Rng rng_;
    std::vector<Chord> chords_;
    std::map<NoteKey, Signal> notes_;
};

// The finishing touch of every tune: the rumble below 40 Hz and the air above
// 9 kHz taken out, as if the loop had been playing for ever.
Signal soften(const Signal& raw) {
    // The filters live outside the lambda and are captured by reference, so their state carries
    // from sample to sample. A plain run starting from silence would leave a settling transient at
    // the loop's seam.
    Biquad low, high;
    low.setHighpass(40.0, 0.7);
    high.setLowpass(9000.0, 0.7);
    return filterCircular(raw, [&](std::size_t, double x) { return high.process(low.process(x)); });
}

// Five tunes of about 40 s: about 50 kbit/s each keeps them small for the
// browser, and music of plucks and bars loses nothing audible at it.
constexpr float kMusicQuality = 0.2f;

// The index is a template argument so that each tune gets its own function without parameters,
// which the table below can name.
template <std::size_t I>
Signal renderTune() {
    return soften(renderScore(kScores[I]));
}

// Both indices in a row must agree, or a file gets another tune's audio.
constexpr std::array<Effect, 5> kTunes{{
    {kScores[0].file, FileFormat::Ogg, true, renderTune<0>, kMusicLufs, kMusicQuality},
    {kScores[1].file, FileFormat::Ogg, true, renderTune<1>, kMusicLufs, kMusicQuality},
    {kScores[2].file, FileFormat::Ogg, true, renderTune<2>, kMusicLufs, kMusicQuality},
    {kScores[3].file, FileFormat::Ogg, true, renderTune<3>, kMusicLufs, kMusicQuality},
    {kScores[4].file, FileFormat::Ogg, true, renderTune<4>, kMusicLufs, kMusicQuality},
}};

}  // namespace

std::span<const Score> scores() { return kScores; }

std::size_t samplesPerBeat(const Score& score) {
    // With a fractional beat the loop could not end exactly on its last beat. At 44100 samples a
    // second, 105 beats a minute give 25200 samples, while 110 give about 24054.5 and throw.
    const double spb = kFs * 60.0 / score.bpm;
    if (std::fabs(spb - std::round(spb)) > 1e-9) {
        throw std::runtime_error(std::string(score.file) + ": a beat at " + std::to_string(score.bpm) +
                                 " a minute is not a whole number of samples");
    }
    return static_cast<std::size_t>(std::lround(spb));
}

int barsOf(const Score& score) { return static_cast<int>(split(score.melody, '|').size()); }

std::size_t loopLength(const Score& score) {
    return samplesPerBeat(score) * static_cast<std::size_t>(barsOf(score) * score.beatsPerBar);
}

Signal renderScore(const Score& score) {
    const auto chords = parseChords(score.chords, score.beatsPerBar);
    // Checked before playing, since the buffer follows the melody's bars alone: with too few chord
    // bars chordAt would repeat the last chord, and with too many the bass would wrap round onto
    // the start.
    if (static_cast<int>(split(score.chords, '|').size()) != barsOf(score)) {
        throw std::runtime_error(std::string(score.file) + ": the melody and the chords have different bars");
    }
    return Band(score).play();
}

std::span<const Effect> tunes() { return kTunes; }

}  // namespace ws::synth
