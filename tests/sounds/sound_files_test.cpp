// The sound files of the game, effects and music, as the game hears them:
// decoded through SDL_mixer from the built resource folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio_files.hpp"
#include "effects.hpp"
#include "loudness.hpp"
#include "mixer_fixture.hpp"
#include "music.hpp"
#include "sound/soundManager.h"

namespace ws::soundtest {
namespace {

namespace fs = std::filesystem;

const fs::path kSoundDir = fs::path(WS_RESOURCE_DIR) / "assets" / "sound";
constexpr double kRate = 44100.0;

struct SoundFile {
    const char* name;
    bool loops;
    double minMs, maxMs;
    double onsetMs;  // a one-shot is heard (above -30 dBFS) within this time
    double lufs = synth::kTargetLufs;
};

void PrintTo(const SoundFile& f, std::ostream* os) { *os << f.name; }

const std::vector<SoundFile> kFiles = {
    {"click.wav", false, 60, 120, 5},
    {"undo.wav", false, 200, 320, 10},
    {"ingredients.mp3", false, 1200, 1800, 20},
    {"drink1.mp3", true, 1000, 2000, 0},
    {"blender.mp3", true, 1000, 2000, 0},
    {"slide.mp3", false, 400, 600, 60},  // a whoosh swells in
    {"pop.mp3", false, 150, 250, 5},
    {"stick-pickup.wav", false, 110, 200, 5},
    {"clink1.ogg", false, 150, 400, 5},
    {"clink2.ogg", false, 150, 400, 5},
    {"clink3.ogg", false, 150, 400, 5},
    {"plop1.ogg", false, 150, 400, 5},
    {"plop2.ogg", false, 150, 400, 5},
    {"plop3.ogg", false, 150, 400, 5},
    {"scoop.ogg", false, 150, 400, 40},
    {"land1.ogg", false, 100, 300, 5},
    {"land2.ogg", false, 100, 300, 5},
    {"land3.ogg", false, 100, 300, 5},
    {"beans.ogg", false, 1800, 2800, 60},  // the whole bag, one bean after another
    {"lock.ogg", false, 400, 900, 5},
    {"whip.ogg", false, 800, 1500, 100},  // after the button's click, as the nozzle opens
    {"drawer-open.ogg", false, 300, 800, 40, synth::kCompanionLufs},
    {"drawer-close.ogg", false, 300, 800, 40, synth::kCompanionLufs},
    {"place1.ogg", false, 200, 600, 15},
    {"place2.ogg", false, 200, 600, 15},
    {"place3.ogg", false, 200, 600, 15},
    {"remove.ogg", false, 120, 400, 60},
    {"empty.ogg", false, 800, 1600, 5},
    {"refill.ogg", false, 800, 1300, 30},
    {"camera.wav", false, 150, 300, 5},  // the camera's shutter (sounds/shutter.cpp)
    // One tune for each screen, 30 to 60 s, 8 to 10 LU below the effects.
    {"music_menu.ogg", true, 30000, 60000, 0, synth::kMusicLufs},
    {"music_picker.ogg", true, 30000, 60000, 0, synth::kMusicLufs},
    {"music_ingredients.ogg", true, 30000, 60000, 0, synth::kMusicLufs},
    {"music_mix.ogg", true, 30000, 60000, 0, synth::kMusicLufs},
    {"music_decorate.ogg", true, 30000, 60000, 0, synth::kMusicLufs},
};

std::vector<SoundFile> filesWhere(bool loops) {
    std::vector<SoundFile> out;
    std::copy_if(kFiles.begin(), kFiles.end(), std::back_inserter(out),
                 [&](const SoundFile& f) { return f.loops == loops; });
    return out;
}

std::string caseName(const ::testing::TestParamInfo<SoundFile>& info) {
    std::string name = info.param.name;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

double dbfs(double amplitude) { return 20.0 * std::log10(amplitude); }

std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class SoundFileTest : public MixerTest, public ::testing::WithParamInterface<SoundFile> {
protected:
    void SetUp() override {
        const fs::path path = kSoundDir / GetParam().name;
        ASSERT_TRUE(fs::exists(path)) << path;
        auto decoded = decodeFile(path);
        ASSERT_TRUE(decoded.has_value()) << path << ": " << Mix_GetError();
        ASSERT_GT(decoded->frames(), 0u);
        sound = std::move(*decoded);
    }
    double ms() const { return 1000.0 * static_cast<double>(sound.frames()) / kRate; }
    Decoded sound;
};

class OneShotTest : public SoundFileTest {};
class LoopTest : public SoundFileTest {};

TEST_P(SoundFileTest, LastsASensibleTime) {
    EXPECT_GE(ms(), GetParam().minMs);
    EXPECT_LE(ms(), GetParam().maxMs);
}

TEST_P(SoundFileTest, NeverClips) { EXPECT_LT(dbfs(sound.peak()), -1.0); }

// Every effect at the one loudness; the music 8 to 10 LU below it.
TEST_P(SoundFileTest, IsAtItsLoudness) {
    const double lufs = synth::integratedLoudness(sound.channels(), static_cast<int>(kRate));
    EXPECT_NEAR(lufs, GetParam().lufs, 1.0);
}

// Nothing shrill: little of a sound's energy lies above 6 kHz.
TEST_P(SoundFileTest, KeepsItsEnergyBelowSixKilohertz) {
    synth::Biquad a, b;
    a.setHighpass(6000, 0.54);
    b.setHighpass(6000, 1.31);
    double all = 0.0, high = 0.0;
    for (float v : sound.left) {
        const double h = b.process(a.process(v));
        all += static_cast<double>(v) * v;
        high += h * h;
    }
    EXPECT_LT(10.0 * std::log10(high / all), -20.0) << "of the energy above 6 kHz";
}

// WAV: 16-bit PCM at 44100 Hz. MP3: MPEG-1 layer III at 44100 Hz whose first
// frame is the LAME info tag that gapless decoding relies on. Ogg: a mono
// Vorbis stream at 44100 Hz, its identification header on the first page.
TEST_P(SoundFileTest, IsStoredInTheAgreedFormat) {
    const fs::path path = kSoundDir / GetParam().name;
    if (path.extension() == ".wav") {
        SDL_AudioSpec spec{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        ASSERT_NE(SDL_LoadWAV(path.string().c_str(), &spec, &buffer, &length), nullptr) << SDL_GetError();
        SDL_FreeWAV(buffer);
        EXPECT_EQ(spec.freq, 44100);
        EXPECT_EQ(spec.format, AUDIO_S16LSB);
    } else if (path.extension() == ".ogg") {
        const auto bytes = readBytes(path);
        ASSERT_GE(bytes.size(), 58u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OggS");
        const std::size_t packet = 27 + bytes[26];
        ASSERT_GE(bytes.size(), packet + 16);
        EXPECT_EQ(std::string(bytes.begin() + static_cast<std::ptrdiff_t>(packet) + 1,
                              bytes.begin() + static_cast<std::ptrdiff_t>(packet) + 7),
                  "vorbis");
        EXPECT_EQ(bytes[packet + 11], 1) << "mono";
        const std::uint32_t rate = bytes[packet + 12] | bytes[packet + 13] << 8 | bytes[packet + 14] << 16 |
                                   static_cast<std::uint32_t>(bytes[packet + 15]) << 24;
        EXPECT_EQ(rate, 44100u);
    } else {
        const auto bytes = readBytes(path);
        ASSERT_GE(bytes.size(), 200u);
        EXPECT_EQ(bytes[0], 0xFF);
        EXPECT_EQ(bytes[1] & 0xFE, 0xFA) << "MPEG-1 layer III";
        EXPECT_EQ((bytes[2] >> 2) & 0x3, 0) << "44100 Hz";
        const std::string head(bytes.begin(), bytes.begin() + 200);
        EXPECT_TRUE(head.find("Xing") != std::string::npos || head.find("Info") != std::string::npos);
        EXPECT_NE(head.find("LAME"), std::string::npos);
    }
}

// Both ends of a one-shot are silent, so starting it or letting it end makes
// no click.
TEST_P(OneShotTest, StartsAndEndsAtSilence) {
    const auto& s = sound.left;
    const double nearZero = std::pow(10.0, -40.0 / 20.0);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_LT(std::fabs(s[i]), nearZero) << "sample " << i;
        EXPECT_LT(std::fabs(s[s.size() - 1 - i]), nearZero) << "sample " << s.size() - 1 - i;
    }
}

// Sounds answer a touch, so they start at once, without a silent lead-in.
TEST_P(OneShotTest, IsHeardPromptly) {
    const auto& s = sound.left;
    const auto audible = std::find_if(s.begin(), s.end(), [](float v) { return dbfs(std::fabs(v)) > -30.0; });
    ASSERT_NE(audible, s.end());
    EXPECT_LE(1000.0 * static_cast<double>(std::distance(s.begin(), audible)) / kRate, GetParam().onsetMs);
}

// Played with repeats, a loop's last sample is followed by its first. The
// decoder must have trimmed the encoder's delay and padding (else there is a
// stretch of near-silence at either end) and the join must be no sharper than
// the sound itself.
TEST_P(LoopTest, HasNoSilenceAtItsEnds) {
    const auto& s = sound.left;
    const float quiet = static_cast<float>(std::pow(10.0, -60.0 / 20.0));
    auto isQuiet = [&](float v) { return std::fabs(v) < quiet; };
    const auto leading = std::find_if_not(s.begin(), s.end(), isQuiet) - s.begin();
    const auto trailing = std::find_if_not(s.rbegin(), s.rend(), isQuiet) - s.rbegin();
    EXPECT_LE(leading, 4);
    EXPECT_LE(trailing, 4);
}

TEST_P(LoopTest, JoinsItsEndToItsStartWithoutAJump) {
    const auto& s = sound.left;
    std::vector<double> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    const double typical = steps[steps.size() * 99 / 100];
    const double seam = std::fabs(s.front() - s.back());
    EXPECT_LE(seam, typical) << "seam step " << seam << ", 99th percentile of steps " << typical;
}

// Nor may the samples next to the join be disturbed (an encoder that started
// from silence leaves a tick in the first few samples, just after the seam).
TEST_P(LoopTest, IsUndisturbedAroundTheJoin) {
    const auto& s = sound.left;
    const std::size_t n = s.size();
    const std::size_t near = 64;
    ASSERT_GT(n, 4 * near);
    auto step = [&](std::size_t i) { return static_cast<double>(std::fabs(s[i % n] - s[(i + n - 1) % n])); };
    double elsewhere = 0.0;
    for (std::size_t i = near + 1; i < n - near; ++i) elsewhere = std::max(elsewhere, step(i));
    for (std::size_t i = n - near; i <= n + near; ++i) {
        EXPECT_LE(step(i), elsewhere) << "step into sample " << i % n;
    }
}

INSTANTIATE_TEST_SUITE_P(AllFiles, SoundFileTest, ::testing::ValuesIn(kFiles), caseName);
INSTANTIATE_TEST_SUITE_P(OneShots, OneShotTest, ::testing::ValuesIn(filesWhere(false)), caseName);
INSTANTIATE_TEST_SUITE_P(Loops, LoopTest, ::testing::ValuesIn(filesWhere(true)), caseName);

// Each file holds exactly what was synthesized: same length to the sample (so
// MP3 delay and padding are gone), close to the same waveform, and aligned
// to the sample: the decoded signal matches the synthesized one best with no
// shift at all. (Vorbis codes noise by its spectrum rather than its
// waveform, hence the lower bar for the hisses among the Ogg files.)
class SynthesizedFileTest : public MixerTest, public ::testing::WithParamInterface<synth::Effect> {};

TEST_P(SynthesizedFileTest, DecodesToTheSynthesizedSignal) {
    const synth::Effect& effect = GetParam();
    const synth::Signal expected = synth::renderFinished(effect);
    auto decoded = decodeFile(kSoundDir / std::string(effect.file));
    ASSERT_TRUE(decoded.has_value()) << Mix_GetError();
    ASSERT_EQ(decoded->frames(), expected.size());
    const auto& got = decoded->left;
    double signal = 0.0, error = 0.0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        signal += static_cast<double>(expected[i]) * expected[i];
        const double e = got[i] - expected[i];
        error += e * e;
    }
    const double snrDb = 10.0 * std::log10(signal / std::max(error, 1e-30));
    const double least = effect.format == synth::FileFormat::Wav ? 60.0 : effect.format == synth::FileFormat::Mp3 ? 20.0 : 12.0;
    EXPECT_GT(snrDb, least);

    auto correlation = [&](std::ptrdiff_t shift) {
        double sum = 0.0;
        const auto n = static_cast<std::ptrdiff_t>(expected.size());
        for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(0, -shift); i < std::min(n, n - shift); ++i) {
            sum += static_cast<double>(expected[static_cast<std::size_t>(i)]) * got[static_cast<std::size_t>(i + shift)];
        }
        return sum;
    };
    const double inPlace = correlation(0);
    for (std::ptrdiff_t shift = -32; shift <= 32; ++shift) {
        if (shift != 0) {
            EXPECT_LT(correlation(shift), inPlace) << "shifted by " << shift << " samples";
        }
    }
}

std::vector<synth::Effect> synthesized() {
    std::vector<synth::Effect> out(synth::effects().begin(), synth::effects().end());
    out.insert(out.end(), synth::tunes().begin(), synth::tunes().end());
    return out;
}

INSTANTIATE_TEST_SUITE_P(Effects, SynthesizedFileTest, ::testing::ValuesIn(synthesized()),
                         [](const ::testing::TestParamInfo<synth::Effect>& info) {
                             std::string name(info.param.file);
                             std::replace_if(name.begin(), name.end(),
                                             [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

// Each tune's file is its score's loop to the sample: a whole number of bars,
// so the seam falls between the last bar and the first.
TEST_F(MixerTest, EveryTuneIsAWholeNumberOfBars) {
    for (const synth::Score& score : synth::scores()) {
        SCOPED_TRACE(std::string(score.file));
        auto decoded = decodeFile(kSoundDir / std::string(score.file));
        ASSERT_TRUE(decoded.has_value()) << Mix_GetError();
        EXPECT_EQ(decoded->frames(), synth::loopLength(score));
    }
}

// The browser loads every sound before the game starts: together they stay
// small.
TEST(SoundFolder, StaysWithinTheDownloadBudget) {
    std::uintmax_t bytes = 0;
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(kSoundDir)) {
        bytes += fs::file_size(entry.path());
        ++files;
    }
    EXPECT_EQ(files, kFiles.size()) << "a file of the folder has no case here, or one is missing";
    EXPECT_LT(bytes, 3u * 1000u * 1000u) << bytes << " bytes";
}

// The loudest moments of the game, as its scenes send their sounds: the
// effects sent together at one moment (each at its delay after the first, in
// ms) over the screen's tune, stepped back while the blender runs, and over
// the blender. Wherever in the tune the moment falls, the mix stays clear of
// full scale.
struct Moment {
    const char* name;
    const char* tune;
    bool blender;
    std::vector<std::pair<const char*, double>> effects;
};

void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }

const std::vector<Moment> kMoments = {
    {"MenuSwitch", "music_menu.ogg", false, {{"click.wav", 0}}},
    {"IceScoopLoaded", "music_ingredients.ogg", false, {{"stick-pickup.wav", 0}, {"scoop.ogg", 0}}},
    {"IceCreamScoopLoaded", "music_ingredients.ogg", false, {{"pop.mp3", 0}, {"scoop.ogg", 0}}},
    {"IceIntoTheCup", "music_ingredients.ogg", false, {{"clink1.ogg", 0}}},
    {"IceCreamIntoTheCup", "music_ingredients.ogg", false, {{"plop2.ogg", 0}}},
    {"LastPieceLandsAndTheNextSlidesIn", "music_ingredients.ogg", false, {{"land3.ogg", 0}, {"slide.mp3", 0}}},
    {"CoffeeBagPoured", "music_ingredients.ogg", false, {{"ingredients.mp3", 0}, {"beans.ogg", 800}}},
    {"ButtonTapsWhileBlending", "music_mix.ogg", true, {{"click.wav", 0}, {"click.wav", 67}}},
    {"WhippedTopping", "music_mix.ogg", false, {{"click.wav", 0}, {"ingredients.mp3", 0}, {"whip.ogg", 0}}},
    {"CupGrabbed", "music_mix.ogg", false, {{"pop.mp3", 0}}},
    {"CupLocked", "music_mix.ogg", false, {{"lock.ogg", 0}}},
    {"DrawerOpened", "music_decorate.ogg", false, {{"click.wav", 0}, {"drawer-open.ogg", 0}}},
    {"ItemChosen", "music_decorate.ogg", false, {{"click.wav", 0}, {"place1.ogg", 0}, {"drawer-close.ogg", 50}}},
    {"ItemChosenAgain", "music_decorate.ogg", false, {{"click.wav", 0}, {"place3.ogg", 0}, {"drawer-close.ogg", 50}}},
    // A quick child: a drawer opened, an item chosen 0.4 s later, the next
    // drawer 0.4 s after that.
    {"DrawersOneAfterAnother",
     "music_decorate.ogg",
     false,
     {{"click.wav", 0},
      {"drawer-open.ogg", 0},
      {"click.wav", 400},
      {"place2.ogg", 400},
      {"drawer-close.ogg", 450},
      {"click.wav", 850},
      {"drawer-open.ogg", 850},
      {"click.wav", 1250},
      {"place3.ogg", 1250},
      {"drawer-close.ogg", 1300}}},
    // The bot's pace, quicker still: the next drawer 0.23 s after an item
    // (the pace of the recorded playthrough).
    {"DrawersAtTheBotsPace",
     "music_decorate.ogg",
     false,
     {{"click.wav", 0},
      {"drawer-open.ogg", 0},
      {"click.wav", 395},
      {"place1.ogg", 395},
      {"drawer-close.ogg", 441},
      {"click.wav", 627},
      {"drawer-open.ogg", 627},
      {"click.wav", 1000},
      {"place2.ogg", 1000},
      {"drawer-close.ogg", 1046},
      {"click.wav", 1232},
      {"drawer-open.ogg", 1232}}},
    {"Undone", "music_decorate.ogg", false, {{"undo.wav", 0}, {"remove.ogg", 0}}},
    {"DrunkEmpty", "music_decorate.ogg", false, {{"empty.ogg", 0}}},
    {"Refilled", "music_decorate.ogg", false, {{"refill.ogg", 0}}},
};

class MixedPeakTest : public MixerTest, public ::testing::WithParamInterface<Moment> {};

TEST_P(MixedPeakTest, StaysBelowFullScaleWithTheMusic) {
    const Moment& m = GetParam();
    auto load = [](const char* name) {
        auto d = decodeFile(kSoundDir / name);
        EXPECT_TRUE(d.has_value()) << name;
        return d ? d->left : std::vector<float>{};
    };
    const std::vector<float> tune = load(m.tune);
    const std::vector<float> blender = load("blender.mp3");
    ASSERT_FALSE(tune.empty());
    ASSERT_FALSE(blender.empty());
    std::vector<float> moment;
    for (const auto& [name, ms] : m.effects) {
        const std::vector<float> e = load(name);
        const auto at = static_cast<std::size_t>(ms * kRate / 1000.0);
        if (moment.size() < at + e.size()) moment.resize(at + e.size(), 0.0f);
        for (std::size_t i = 0; i < e.size(); ++i) moment[at + i] += e[i];
    }
    const double music = m.blender ? soundManager::kMusicDip : 1.0;
    double peak = 0.0;
    // The moment at every 50 ms of the tune; the blender loops with it.
    for (std::size_t start = 0; start < tune.size(); start += static_cast<std::size_t>(kRate / 20)) {
        for (std::size_t i = 0; i < moment.size(); ++i) {
            const std::size_t t = (start + i) % tune.size();
            const double bed = music * tune[t] + (m.blender ? blender[t % blender.size()] : 0.0);
            peak = std::max(peak, std::fabs(moment[i] + bed));
        }
    }
    EXPECT_LT(dbfs(peak), -1.0);
    RecordProperty("peak_dbfs", std::to_string(dbfs(peak)));
}

INSTANTIATE_TEST_SUITE_P(Moments, MixedPeakTest, ::testing::ValuesIn(kMoments),
                         [](const auto& info) { return std::string(info.param.name); });

// soundgen is deterministic: a second run writes the same bytes. Two runs
// of this build's soundgen are compared, not a run and the resource folder,
// which may be another build's (WS_RESOURCES_FROM), made by another
// compiler whose floating point may round otherwise.
TEST(SoundGen, WritesIdenticalFilesOnEveryRun) {
    const fs::path base = fs::temp_directory_path() / ("ws-soundgen-" + std::to_string(::getpid()));
    fs::remove_all(base);
    for (const char* run : {"first", "second"}) {
        const std::string command =
            std::string("\"") + WS_SOUNDGEN + "\" \"" + (base / run).string() + "\" > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << run;
    }
    for (const SoundFile& f : kFiles) {
        if (std::string(f.name) == "camera.wav") continue;  // shuttergen's, not soundgen's
        const auto first = readBytes(base / "first" / f.name);
        EXPECT_FALSE(first.empty()) << f.name;
        EXPECT_EQ(first, readBytes(base / "second" / f.name)) << f.name;
    }
    fs::remove_all(base);
}

TEST(SoundGen, FailsWithoutAnOutputFolder) {
    const std::string command = std::string("\"") + WS_SOUNDGEN + "\" 2> /dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST(SoundGen, FailsWhenTheFolderCannotBeMade) {
    // A folder below a regular file cannot exist.
    const fs::path blocker = fs::temp_directory_path() / ("ws-soundgen-file-" + std::to_string(::getpid()));
    std::ofstream(blocker) << "x";
    const std::string command = std::string("\"") + WS_SOUNDGEN + "\" \"" + (blocker / "sound").string() + "\" 2> /dev/null";
    const int status = std::system(command.c_str());
    fs::remove(blocker);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace ws::soundtest
