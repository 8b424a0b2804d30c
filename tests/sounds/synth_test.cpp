// The building blocks of the synthesizer: the loudness measure that every
// effect is normalised with, the loop filter, the WAV, MP3 and Ogg writers,
// and the music's notation and scores.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio_files.hpp"
#include "dsp.hpp"
#include "effects.hpp"
#include "loudness.hpp"
#include "mixer_fixture.hpp"
#include "music.hpp"

namespace ws::soundtest {
namespace {

using synth::Signal;

// One stretch of constant level. The level is the sine's peak relative to full scale, so -20 means
// an amplitude of 0.1.
struct Segment {
    double dbfs;
    double seconds;
};

// A sine whose level steps through `segments`, without a phase jump.
std::vector<float> steppedSine(double hz, int rate, const std::vector<Segment>& segments) {
    std::vector<float> s;
    double phase = 0.0;
    for (const Segment& seg : segments) {
        const double amp = std::pow(10.0, seg.dbfs / 20.0);
        const auto n = static_cast<std::size_t>(seg.seconds * rate);
        for (std::size_t i = 0; i < n; ++i) {
            s.push_back(static_cast<float>(amp * std::sin(phase)));
            // The phase runs on across segments, so a change of level scales the wave without
            // restarting it; a restart could add a click to the measurement.
            phase += synth::kTwoPi * hz / rate;
        }
    }
    return s;
}

struct LoudnessCase {
    const char* name;
    int rate;
    int channels;
    double hz;
    std::vector<Segment> segments;
    double expectedLufs;
};

void PrintTo(const LoudnessCase& c, std::ostream* os) { *os << c.name; }

class LoudnessTest : public ::testing::TestWithParam<LoudnessCase> {};

TEST_P(LoudnessTest, ReadsTheReferenceValue) {
    const LoudnessCase& c = GetParam();
    const auto mono = steppedSine(c.hz, c.rate, c.segments);
    // The same tone goes into each channel, so two channels carry twice the energy of one, about 3
    // dB more. That is why a stereo tone at -23 dBFS reads -23 LUFS while a mono tone needs -20
    // dBFS for it.
    const std::vector<std::vector<float>> channels(static_cast<std::size_t>(c.channels), mono);
    // In ShortToneInSilence the tone fills a third of the 0.3 s, which takes 10*log10(3) = 4.8 dB
    // off the -23.0 of the tone alone and gives -27.8.
    EXPECT_NEAR(synth::integratedLoudness(channels, c.rate), c.expectedLufs, 0.1);
}

// The stereo cases are the minimum test signals of EBU Tech 3341 (cases 1 to 4);
// the mono full-scale tone is the calibration of BS.1770 itself.
INSTANTIATE_TEST_SUITE_P(
    Reference, LoudnessTest,
    ::testing::Values(
        LoudnessCase{"EbuSineMinus23", 48000, 2, 1000, {{-23, 20}}, -23.0},
        LoudnessCase{"EbuSineMinus33", 48000, 2, 1000, {{-33, 20}}, -33.0},
        LoudnessCase{"EbuRelativeGate", 48000, 2, 1000, {{-36, 10}, {-23, 60}, {-36, 10}}, -23.0},
        LoudnessCase{"EbuAbsoluteAndRelativeGate", 48000, 2, 1000,
                     {{-72, 10}, {-36, 10}, {-23, 60}, {-36, 10}, {-72, 10}}, -23.0},
        LoudnessCase{"SineMinus23At44100", 44100, 2, 1000, {{-23, 20}}, -23.0},
        LoudnessCase{"MonoFullScale997Hz", 44100, 1, 997, {{0, 5}}, -3.01},
        // Shorter than one 400 ms block: measured over its own length.
        LoudnessCase{"ShortMonoTone", 44100, 1, 1000, {{-20, 0.2}}, -23.0},
        // Silence around a short tone counts when there is no full block.
        LoudnessCase{"ShortToneInSilence", 44100, 1, 1000, {{-120, 0.1}, {-20, 0.1}, {-120, 0.1}}, -27.8}),
    [](const auto& info) { return std::string(info.param.name); });

// The inputs differ in how they lack energy: full blocks of silence, less than one 400 ms block
// (17640 samples at 44100 Hz), no channel, and a channel without samples. A NaN from dividing by
// an empty length would fail here, as NaN equals nothing.
TEST(Loudness, SilenceAndEmptySignalsHaveNoLoudness) {
    const double minusInf = -std::numeric_limits<double>::infinity();
    EXPECT_EQ(synth::integratedLoudness({std::vector<float>(44100, 0.0f)}, 44100), minusInf);
    EXPECT_EQ(synth::integratedLoudness({std::vector<float>(1000, 0.0f)}, 44100), minusInf);
    EXPECT_EQ(synth::integratedLoudness({}, 44100), minusInf);
    EXPECT_EQ(synth::integratedLoudness({{}}, 44100), minusInf);
}

TEST(Loudness, DualMonoIsThreeDecibelsAboveMono) {
    const auto mono = steppedSine(440, 44100, {{-12, 1.0}});
    // Playing one signal from two channels doubles its energy, and 10*log10(2) is 3.0103 dB.
    EXPECT_NEAR(synth::dualMonoLoudness(mono, 44100), synth::integratedLoudness({mono}, 44100) + 3.0103, 1e-3);
}

// Filtering a loop must give the output of a filter that has been running over
// the repeating loop for ever: its end flows into its start.
TEST(FilterCircular, GivesTheSteadyStateOfTheRepeatedLoop) {
    synth::Rng rng(7);
    Signal loop(1000);
    for (float& v : loop) v = static_cast<float>(rng.bipolar());

    synth::Biquad a;
    a.setBandpass(500, 2.0);
    const Signal circular = synth::filterCircular(loop, [&](std::size_t, double x) { return a.process(x); });

    // A second filter with the same settings is needed because process carries state from sample
    // to sample; reusing a would start from where the circular pass left it.
    synth::Biquad b;
    b.setBandpass(500, 2.0);
    std::vector<double> repeated;
    for (int period = 0; period < 5; ++period) {
        for (float v : loop) repeated.push_back(b.process(v));
    }
    for (std::size_t i = 0; i < loop.size(); ++i) {
        // The first four periods, 4000 samples, let the filter's start-up response die away; the
        // fifth, from index 4000, stands for the steady state.
        ASSERT_NEAR(circular[i], repeated[4 * loop.size() + i], 1e-6) << "sample " << i;
    }
}

TEST(SmoothRandom, PeriodicCurveWrapsAroundSmoothly) {
    synth::Rng rng(11);
    const Signal curve = synth::smoothRandom(rng, 4410, 9, true);
    // The step across the wrap is as small as the steps inside the curve.
    double largestStep = 0.0;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        largestStep = std::max(largestStep, static_cast<double>(std::fabs(curve[i] - curve[i - 1])));
    }
    EXPECT_LE(std::fabs(curve.front() - curve.back()), largestStep);
}

struct PcmCase {
    float in;
    std::int16_t out;
};

class Pcm16Test : public ::testing::TestWithParam<PcmCase> {};

// The cases fix the scale at 32767: 0.5 gives 16383.5, rounded to 16384, and -1 gives -32767. The
// value -32768 is reached by clamping, as when -1.5 gives -49150.5.
TEST_P(Pcm16Test, RoundsAndClamps) {
    EXPECT_EQ(synth::toPcm16({GetParam().in})[0], GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Samples, Pcm16Test,
                         ::testing::Values(PcmCase{0.0f, 0}, PcmCase{0.5f, 16384}, PcmCase{-0.5f, -16384},
                                           PcmCase{1.0f, 32767}, PcmCase{-1.0f, -32767}, PcmCase{1.5f, 32767},
                                           PcmCase{-1.5f, -32768}));

TEST(Wav, SdlReadsBackTheSamplesAsSixteenBitPcm) {
    Signal s(1234);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(std::sin(0.01 * i) * 0.8);
    const synth::Bytes bytes = synth::encodeWav(s);

    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &spec, &buffer,
                             &length),
              nullptr)
        << SDL_GetError();
    // length counts bytes and the file is mono, two bytes a sample: 1234 samples come back as 2468
    // bytes. They are copied out before SDL_FreeWAV releases the buffer.
    std::vector<std::int16_t> read(length / 2);
    std::memcpy(read.data(), buffer, length);
    SDL_FreeWAV(buffer);

    EXPECT_EQ(spec.freq, 44100);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    EXPECT_EQ(spec.channels, 1);
    EXPECT_EQ(read, synth::toPcm16(s));
}

// A test tone for the lossy codecs. An arbitrary length cuts the sine inside a cycle (1000 samples
// are 9.98 cycles of 440 Hz), so the ends are faded to spare the encoder a sudden step.
Signal fadedSine(std::size_t n) {
    Signal s(n);
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<float>(0.5 * std::sin(synth::kTwoPi * 440.0 * i / 44100.0));
    synth::fadeEdges(s, 64, 64);
    return s;
}

// Energy of the expected signal over energy of the difference, in dB: 20 dB is an error of one
// hundredth. A shift counts as error too: a 440 Hz tone moved by two samples falls to about 18 dB.
// The loop indexes actual unchecked, so callers must assert equal lengths first.
double snrDb(const Signal& expected, const std::vector<float>& actual) {
    double signal = 0.0, error = 0.0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        signal += static_cast<double>(expected[i]) * expected[i];
        error += std::pow(actual[i] - expected[i], 2.0);
    }
    // The floor keeps identical signals, whose error is zero, from dividing by zero.
    return 10.0 * std::log10(signal / std::max(error, 1e-30));
}

struct Mp3Case {
    std::size_t length;
    bool loop;
};

void PrintTo(const Mp3Case& c, std::ostream* os) { *os << c.length << (c.loop ? " loop" : ""); }

// Whatever the length, the MP3 decodes to exactly as many samples as were
// encoded, in place: the info tag lets the decoder trim delay and padding,
// including the extra context written around a loop.
class Mp3LengthTest : public MixerTest, public ::testing::WithParamInterface<Mp3Case> {};

TEST_P(Mp3LengthTest, DecodesToTheEncodedLength) {
    const Signal s = fadedSine(GetParam().length);
    auto decoded = decodeMemory(synth::encodeMp3(s, {.loop = GetParam().loop}));
    ASSERT_TRUE(decoded.has_value()) << Mix_GetError();
    ASSERT_EQ(decoded->frames(), s.size());
    EXPECT_GT(snrDb(s, decoded->left), 20.0);
}

// Around the 1152-sample MP3 frame and the 576-sample granule; loops shorter
// than their context wrap round more than once.
INSTANTIATE_TEST_SUITE_P(Lengths, Mp3LengthTest,
                         ::testing::Values(Mp3Case{1000, false}, Mp3Case{1151, false}, Mp3Case{1152, false},
                                           Mp3Case{1153, false}, Mp3Case{1729, false}, Mp3Case{4321, false},
                                           Mp3Case{44100, false}, Mp3Case{66150, false}, Mp3Case{1000, true},
                                           Mp3Case{1152, true}, Mp3Case{4321, true}, Mp3Case{66150, true}));

// The fields of the LAME tag in the first frame, read independently of the
// encoder's code: the tag starts 120 bytes after the "Xing"/"Info" marker.
struct LameTag {
    std::size_t delay = 0, padding = 0;
    bool crcMatches = false;
};

// nullopt means that the marker or the LAME string is absent or the data ends too soon; a wrong
// checksum is reported in crcMatches instead.
std::optional<LameTag> readLameTag(const synth::Bytes& mp3) {
    // The marker follows the side information, whose size differs between mono and stereo, so it
    // is searched for near the start and not read at a fixed offset.
    const std::string head(mp3.begin(), mp3.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(mp3.size(), 64)));
    std::size_t xing = head.find("Xing");
    if (xing == std::string::npos) xing = head.find("Info");
    // The last byte read below is at xing + 155, hence 156 bytes from the marker on.
    if (xing == std::string::npos || mp3.size() < xing + 156) return std::nullopt;
    if (std::string(mp3.begin() + xing + 120, mp3.begin() + xing + 124) != "LAME") return std::nullopt;
    LameTag tag;
    const std::uint8_t* f = mp3.data() + xing + 141;
    // Three bytes hold two 12-bit numbers and share the middle byte. The bytes 24 05 28 in
    // hexadecimal give 0x240 = 576 for the delay and 0x528 = 1320 for the padding.
    tag.delay = (f[0] << 4) | (f[1] >> 4);
    tag.padding = ((f[1] & 0x0F) << 8) | f[2];
    std::uint16_t crc = 0;  // CRC-16/ARC over the frame up to the CRC field
    for (std::size_t i = 0; i < xing + 154; ++i) {
        crc ^= mp3[i];
        // This CRC takes the lowest bit first, so the register shifts right and uses 0xA001, the
        // bit-reversed form of the polynomial 0x8005.
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    tag.crcMatches = mp3[xing + 154] == (crc >> 8) && mp3[xing + 155] == (crc & 0xFF);
    return tag;
}

TEST(Mp3Tag, LoopContextIsRecordedInDelayAndPaddingWithAValidCrc) {
    const Signal s = fadedSine(4321);
    const auto plain = readLameTag(synth::encodeMp3(s));
    const auto loop = readLameTag(synth::encodeMp3(s, {.loop = true}));
    ASSERT_TRUE(plain.has_value());
    ASSERT_TRUE(loop.has_value());
    EXPECT_TRUE(plain->crcMatches);
    EXPECT_TRUE(loop->crcMatches);
    // The unlooped encoding of the same signal is the baseline, so the encoder's own delay need
    // not be known here. The context is added to both fields; a larger kLoopContext must still
    // leave each sum within 12 bits, at most 4095.
    EXPECT_EQ(loop->delay, plain->delay + synth::kLoopContext);
    EXPECT_EQ(loop->padding, plain->padding + synth::kLoopContext);
}

TEST(Mp3, RefusesAnEmptySignal) { EXPECT_THROW(synth::encodeMp3({}), std::runtime_error); }

// Ogg Vorbis gives back exactly as many samples as went in, whatever the
// length, with the waveform of a tone close to what went in.
class OggLengthTest : public MixerTest, public ::testing::WithParamInterface<std::size_t> {};

// Vorbis decodes in whole blocks, so an exact count for a length such as 1025 depends on the end
// position stored in the last Ogg page.
TEST_P(OggLengthTest, DecodesToTheEncodedLength) {
    const Signal s = fadedSine(GetParam());
    auto decoded = decodeMemory(synth::encodeOgg(s));
    ASSERT_TRUE(decoded.has_value()) << Mix_GetError();
    ASSERT_EQ(decoded->frames(), s.size());
    EXPECT_GT(snrDb(s, decoded->left), 20.0);
}

// Around Vorbis's short (256) and long (2048) blocks.
INSTANTIATE_TEST_SUITE_P(Lengths, OggLengthTest, ::testing::Values(1000, 1023, 1024, 1025, 2048, 4321, 44100, 66150));

// An Ogg stream carries a serial number; drawn at random, it would make the two results differ.
TEST(Ogg, TheSameSignalGivesTheSameBytes) {
    const Signal s = fadedSine(4321);
    EXPECT_EQ(synth::encodeOgg(s), synth::encodeOgg(s));
}

TEST(Ogg, RefusesAnEmptySignal) { EXPECT_THROW(synth::encodeOgg({}), std::runtime_error); }

TEST(RenderFinished, RejectsARecipeThatWouldPeakTooHigh) {
    // A lone impulse reaches the target loudness only far above full scale.
    const synth::Effect spike{"spike.wav", synth::FileFormat::Wav, false, [] {
                                  Signal s(4410, 0.0f);
                                  // One sample of 1 among 4410 has a mean square of 1/4410, about
                                  // -36 dB. It stands in the middle, away from the edges.
                                  s[2205] = 1.0f;
                                  return s;
                              }};
    EXPECT_THROW(synth::renderFinished(spike), std::runtime_error);
}

// Silence measures minus infinity, so no gain can bring it to a target loudness.
TEST(RenderFinished, RejectsASilentRecipe) {
    const synth::Effect silent{"silent.wav", synth::FileFormat::Wav, false, [] { return Signal(4410, 0.0f); }};
    EXPECT_THROW(synth::renderFinished(silent), std::runtime_error);
}

// ------------------------------------------------------------ the music

struct MelodyCase {
    const char* name;
    const char* text;
    // What the parser should return: start beat counted from 0 over the whole melody, length in
    // beats, and MIDI number, where C4 is 60. Rests leave no entry.
    std::vector<synth::Note> notes;
};

void PrintTo(const MelodyCase& c, std::ostream* os) { *os << c.name; }

class MelodyTest : public ::testing::TestWithParam<MelodyCase> {};

TEST_P(MelodyTest, ReadsNotesRestsAndBars) {
    const auto notes = synth::parseMelody(GetParam().text, 4);
    const auto& want = GetParam().notes;
    ASSERT_EQ(notes.size(), want.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_DOUBLE_EQ(notes[i].beat, want[i].beat) << i;
        EXPECT_DOUBLE_EQ(notes[i].beats, want[i].beats) << i;
        EXPECT_EQ(notes[i].midi, want[i].midi) << i;
    }
}

// In RestsTakeTheirTimeAcrossBars the first bar ends at beat 4 and the rest takes two more, so G4
// starts at 6. Accidentals move the number by one: F#3 is 53 + 1 = 54 and Bb4 is 71 - 1 = 70.
INSTANTIATE_TEST_SUITE_P(
    Notation, MelodyTest,
    ::testing::Values(MelodyCase{"OneBar", "C4:1 D4:1 E4:2", {{0, 1, 60}, {1, 1, 62}, {2, 2, 64}}},
                      MelodyCase{"SharpFlatAndRest", "F#3:.5 Bb4:.5 r:3", {{0, 0.5, 54}, {0.5, 0.5, 70}}},
                      MelodyCase{"RestsTakeTheirTimeAcrossBars", "C4:4 | r:2 G4:2", {{0, 4, 60}, {6, 2, 67}}},
                      MelodyCase{"SpacesAroundBars", "  A4:4|B4:4  ", {{0, 4, 69}, {4, 4, 71}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadScore {
    const char* name;
    const char* text;
    const char* says;  // part of the message
};

void PrintTo(const BadScore& c, std::ostream* os) { *os << c.name; }

class BadMelodyTest : public ::testing::TestWithParam<BadScore> {};

TEST_P(BadMelodyTest, IsRefusedNamingTheBar) {
    // The exception is caught by hand because EXPECT_THROW would check its type but not its
    // message. One of another type passes this handler by and fails the test.
    try {
        synth::parseMelody(GetParam().text, 4);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().says), std::string::npos) << e.what();
    }
}

// Bars are counted from 1 and must add up to four beats; C4:1 D4:1 gives two. Zero and a number
// with text after it count as unreadable lengths, and a bar line at the end opens an empty bar 2,
// which is refused.
INSTANTIATE_TEST_SUITE_P(
    Notation, BadMelodyTest,
    ::testing::Values(BadScore{"BarTooShort", "C4:1 D4:1", "bar 1"},
                      BadScore{"SecondBarTooLong", "C4:4 | C4:1 D4:1 E4:1 F4:1 G4:1", "bar 2"},
                      BadScore{"UnknownLetter", "H4:4", "unknown note"},
                      BadScore{"NoOctave", "C:4", "unknown note"},
                      BadScore{"NoLength", "C4 D4:3", "without its length"},
                      BadScore{"UnreadableLength", "C4:x", "unreadable length"},
                      BadScore{"LengthWithJunk", "C4:4beats", "unreadable length"},
                      BadScore{"ZeroLength", "C4:0 C4:4", "unreadable length"},
                      BadScore{"EmptyLastBar", "C4:4 |", "bar 2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Am and G7 share the second bar, so they get two beats each, at 4 and 6. Tones are semitones
// above C modulo 12, root first and unsorted: Bbm7 is 10, 13, 17, 20, which becomes 10, 1, 5, 8.
TEST(Chords, ShareTheirBarAndSpellTheirTones) {
    const auto chords = synth::parseChords("C | Am G7 | Bbm7", 4);
    ASSERT_EQ(chords.size(), 4u);
    EXPECT_DOUBLE_EQ(chords[1].beat, 4);
    EXPECT_DOUBLE_EQ(chords[1].beats, 2);
    EXPECT_DOUBLE_EQ(chords[2].beat, 6);
    EXPECT_EQ(chords[0].tones, (std::vector<int>{0, 4, 7}));
    EXPECT_EQ(chords[1].tones, (std::vector<int>{9, 0, 4}));
    EXPECT_EQ(chords[2].tones, (std::vector<int>{7, 11, 2, 5}));
    EXPECT_EQ(chords[3].root, 10);
    EXPECT_EQ(chords[3].tones, (std::vector<int>{10, 1, 5, 8}));
}

TEST(Chords, UnknownNamesAndEmptyBarsAreRefused) {
    EXPECT_THROW(synth::parseChords("C | H", 4), std::runtime_error);
    // Cmaj7 is a real chord outside the parser's vocabulary; it must not be read as a plain C.
    EXPECT_THROW(synth::parseChords("Cmaj7", 4), std::runtime_error);
    EXPECT_THROW(synth::parseChords("C | | G", 4), std::runtime_error);
}

class ScoreTest : public ::testing::TestWithParam<synth::Score> {};

// A walking tempo, 30 to 60 s a loop, beats of whole samples, as many bars
// of chords as of melody, and a rendering exactly one loop long.
TEST_P(ScoreTest, LoopsForThirtyToSixtySecondsAtAWalkingTempo) {
    const synth::Score& score = GetParam();
    EXPECT_GE(score.bpm, 90);
    EXPECT_LE(score.bpm, 110);
    const double seconds = static_cast<double>(synth::loopLength(score)) / synth::kSampleRate;
    EXPECT_GE(seconds, 30);
    EXPECT_LE(seconds, 60);
    // The last chord's start plus one full bar is taken as the end of the chords, so a score's
    // last bar has to hold a single chord. With 16 bars of four, a chord at beat 60 gives 64; a
    // second one at beat 62 would give 66 and fail.
    EXPECT_EQ(synth::parseChords(score.chords, score.beatsPerBar).back().beat + score.beatsPerBar,
              synth::barsOf(score) * score.beatsPerBar);
    EXPECT_EQ(synth::renderScore(score).size(), synth::loopLength(score));
}

// A note that begins together with its chord is one of the chord's tones:
// the tune never leans on a clash.
TEST_P(ScoreTest, AMelodyNoteStartingWithItsChordIsOneOfItsTones) {
    const synth::Score& score = GetParam();
    const auto chords = synth::parseChords(score.chords, score.beatsPerBar);
    for (const synth::Note& n : synth::parseMelody(score.melody, score.beatsPerBar)) {
        for (const synth::Chord& c : chords) {
            // Beats are floating-point numbers, so equal starts are found with a tolerance. Notes
            // that begin while a chord is already sounding are passed over, which leaves room for
            // passing notes.
            if (std::fabs(c.beat - n.beat) > 1e-9) continue;
            // The remainder by 12 drops the octave, as the chord's tones have none: 67, a G,
            // becomes 7.
            EXPECT_NE(std::find(c.tones.begin(), c.tones.end(), n.midi % 12), c.tones.end())
                << "the note " << n.midi << " at beat " << n.beat;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tunes, ScoreTest, ::testing::ValuesIn(synth::scores().begin(), synth::scores().end()),
                         [](const auto& info) {
                             std::string name(info.param.screen);
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(WriteFile, ReplacesTheFileAndLeavesNoTemporary) {
    // The process id keeps simultaneous test runs out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("ws-writefile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "a.wav";
    // The temporary stream closes at the end of the statement, so the 28 bytes are written before
    // writeFile runs. Overwritten in place without truncation, the file would keep that size and
    // fail the check for 3.
    std::ofstream(path) << "old contents that are longer";
    synth::writeFile(path, {1, 2, 3});
    EXPECT_EQ(std::filesystem::file_size(path), 3u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator{}), 1);
    std::filesystem::remove_all(dir);
}

TEST(WriteFile, ThrowsWhenTheFolderIsMissing) {
    const auto path = std::filesystem::temp_directory_path() / "ws-no-such-folder" / "a.wav";
    EXPECT_THROW(synth::writeFile(path, {1, 2, 3}), std::runtime_error);
}

}  // namespace
}  // namespace ws::soundtest
