// The eight sound files of the game, as the game hears them: decoded through
// SDL_mixer from the built resource folder.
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

TEST_P(SoundFileTest, IsAtTheCommonLoudness) {
    const double lufs = synth::integratedLoudness(sound.channels(), static_cast<int>(kRate));
    EXPECT_NEAR(lufs, synth::kTargetLufs, 2.0);
}

// WAV: 16-bit PCM at 44100 Hz. MP3: MPEG-1 layer III at 44100 Hz whose first
// frame is the LAME info tag that gapless decoding relies on.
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
// MP3 delay and padding are gone) and the same waveform, sample-aligned.
class SynthesizedFileTest : public MixerTest, public ::testing::WithParamInterface<synth::Effect> {};

TEST_P(SynthesizedFileTest, DecodesToTheSynthesizedSignal) {
    const synth::Effect& effect = GetParam();
    const synth::Signal expected = synth::renderFinished(effect);
    auto decoded = decodeFile(kSoundDir / std::string(effect.file));
    ASSERT_TRUE(decoded.has_value()) << Mix_GetError();
    ASSERT_EQ(decoded->frames(), expected.size());
    double signal = 0.0, error = 0.0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        signal += static_cast<double>(expected[i]) * expected[i];
        const double e = decoded->left[i] - expected[i];
        error += e * e;
    }
    const double snrDb = 10.0 * std::log10(signal / std::max(error, 1e-30));
    EXPECT_GT(snrDb, effect.format == synth::FileFormat::Wav ? 60.0 : 20.0);
}

INSTANTIATE_TEST_SUITE_P(Effects, SynthesizedFileTest, ::testing::ValuesIn(synth::effects().begin(), synth::effects().end()),
                         [](const ::testing::TestParamInfo<synth::Effect>& info) {
                             std::string name(info.param.file);
                             std::replace_if(name.begin(), name.end(),
                                             [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

// soundgen is deterministic: a second run writes the same bytes.
TEST(SoundGen, WritesIdenticalFilesOnEveryRun) {
    const fs::path out = fs::temp_directory_path() / ("ws-soundgen-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string command = std::string("\"") + WS_SOUNDGEN + "\" \"" + out.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const SoundFile& f : kFiles) {
        EXPECT_EQ(readBytes(out / f.name), readBytes(kSoundDir / f.name)) << f.name;
    }
    fs::remove_all(out);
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
