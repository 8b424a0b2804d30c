// The mixer on SDL_mixer (SDL's dummy audio driver, real time) and the
// headless mixer (virtual time) behave alike on channels 1 to 32.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/headless/headless.h"
#include "engine/console.h"
#include "engine/sdl/audio.h"
#include "test_files.h"

namespace {

using eng::Audio;
using eng::SoundPtr;

constexpr double kSoundMs = 100;

// A mixer with a short tone loaded, and a way to let time pass.
class Rig {
 public:
  virtual ~Rig() = default;
  virtual Audio& audio() = 0;
  virtual void wait(double ms) = 0;
  // Whether the channel has fallen silent within ms.
  virtual bool silentWithin(int channel, double ms) = 0;
  SoundPtr tone;
};

class HeadlessRig : public Rig {
 public:
  explicit HeadlessRig(const std::string& wav) { tone = audio_.loadSound(wav); }
  Audio& audio() override { return audio_; }
  void wait(double ms) override {
    now_ += ms;
    audio_.update(now_);
  }
  bool silentWithin(int channel, double ms) override {
    wait(ms);
    return !audio_.isPlaying(channel);
  }

 private:
  eng::headless::HeadlessAudio audio_;
  double now_ = 0;
};

class MixerRig : public Rig {
 public:
  explicit MixerRig(const std::string& wav) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio_ = eng::sdl::openAudio();
    if (dynamic_cast<eng::sdl::MixerAudio*>(audio_.get())) tone = audio_->loadSound(wav);
  }
  Audio& audio() override { return *audio_; }
  void wait(double ms) override { SDL_Delay(static_cast<Uint32>(ms)); }
  bool silentWithin(int channel, double ms) override {
    // Real time on a loaded machine runs late, never early: poll.
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(ms);
    while (audio_->isPlaying(channel)) {
      if (SDL_GetTicks64() > end) return false;
      SDL_Delay(5);
    }
    return true;
  }
  ~MixerRig() override { audio_.reset(); }

 private:
  std::unique_ptr<Audio> audio_;
};

// The sound opened later, given the tone before it opened: every call
// then goes through it to the mixer.
class LaterRig : public Rig {
 public:
  explicit LaterRig(const std::string& wav) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    tone = later_.loadSound(wav);
    later_.open();
  }
  eng::sdl::LaterAudio& audio() override { return later_; }
  void wait(double ms) override { SDL_Delay(static_cast<Uint32>(ms)); }
  bool silentWithin(int channel, double ms) override {
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(ms);
    while (later_.isPlaying(channel)) {
      if (SDL_GetTicks64() > end) return false;
      SDL_Delay(5);
    }
    return true;
  }

 private:
  eng::sdl::LaterAudio later_;
};

enum class Op { Play, PlayRefused, PlayNothingRefused, Stop, Wait, SetVolume, Playing, Silent, SilentWithin, Volume };

struct Step {
  Op op;
  int channel = 1;
  double value = 0;  // loops, ms or volume
};

struct ChannelCase {
  const char* name;
  std::vector<Step> steps;
};

Step play(int ch, int loops = 0) { return {Op::Play, ch, static_cast<double>(loops)}; }
Step refused(int ch) { return {Op::PlayRefused, ch, 0}; }
Step stop(int ch) { return {Op::Stop, ch, 0}; }
Step wait(double ms) { return {Op::Wait, 0, ms}; }
Step setVolume(int ch, double v) { return {Op::SetVolume, ch, v}; }
Step playing(int ch) { return {Op::Playing, ch, 0}; }
Step silent(int ch) { return {Op::Silent, ch, 0}; }
// Silent once the sound has had time to end: generous, as real time is.
Step silentBy(int ch, double ms) { return {Op::SilentWithin, ch, ms}; }
Step volume(int ch, double v) { return {Op::Volume, ch, v}; }

const ChannelCase kCases[] = {
    {"PlaysOnceThenStops", {play(1), playing(1), wait(30), playing(1), silentBy(1, kSoundMs + 1500), silent(1)}},
    // Three more times: 400 ms in all, still going long after the first.
    {"LoopsNMoreTimes", {play(2, 3), wait(250), playing(2), silentBy(2, 150 + 1500)}},
    {"LoopsUntilStopped", {play(3, -1), wait(450), playing(3), stop(3), silent(3)}},
    {"StopSilencesAtOnce", {play(4), stop(4), silent(4), stop(4), silent(4)}},
    {"NewPlayReplacesTheOldOne", {play(5, -1), play(5, 0), playing(5), silentBy(5, kSoundMs + 1500)}},
    {"ChannelsAreIndependent", {play(6, -1), play(7, -1), stop(6), silent(6), playing(7), stop(7)}},
    {"VolumeStaysAcrossPlays",
     {volume(8, 1), setVolume(8, 0.25), volume(8, 0.25), play(8), volume(8, 0.25), stop(8), play(8),
      volume(8, 0.25), stop(8), volume(9, 1)}},
    {"VolumeIsClamped", {setVolume(10, 2), volume(10, 1), setVolume(10, -1), volume(10, 0)}},
    {"ChannelNumbers1To32",
     {play(1), playing(1), play(32), playing(32), refused(0), refused(33), refused(-1), silent(0), silent(33),
      setVolume(0, 0.5), volume(0, 0), volume(33, 0), stop(0), stop(33), stop(1), stop(32)}},
    {"NothingToPlayIsRefused", {{Op::PlayNothingRefused, 1, 0}, silent(1)}},
};

enum class Mixer { Headless, Sdl, Later };

void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.name; }
const char* nameOf(Mixer m) { return m == Mixer::Sdl ? "Sdl" : m == Mixer::Later ? "Later" : "Headless"; }
void PrintTo(Mixer m, std::ostream* os) { *os << nameOf(m); }

class ChannelTest : public ::testing::TestWithParam<std::tuple<ChannelCase, Mixer>> {
 protected:
  void SetUp() override { sdltest::writeWav(dir_.file("tone.wav"), kSoundMs); }
  sdltest::TempDir dir_;
};

TEST_P(ChannelTest, SameBehaviourOnBothMixers) {
  const auto& [c, which] = GetParam();
  std::unique_ptr<Rig> rig;
  if (which == Mixer::Headless) {
    rig = std::make_unique<HeadlessRig>(dir_.file("tone.wav"));
  } else if (which == Mixer::Sdl) {
    rig = std::make_unique<MixerRig>(dir_.file("tone.wav"));
  } else {
    auto later = std::make_unique<LaterRig>(dir_.file("tone.wav"));
    ASSERT_NE(dynamic_cast<eng::sdl::MixerAudio*>(later->audio().opened()), nullptr);
    rig = std::move(later);
  }
  ASSERT_TRUE(rig->tone) << "the tone did not load";
  Audio& a = rig->audio();
  int i = 0;
  for (const Step& s : c.steps) {
    SCOPED_TRACE("step " + std::to_string(i++));
    switch (s.op) {
      case Op::Play:
        EXPECT_TRUE(a.play(s.channel, rig->tone, static_cast<int>(s.value)));
        break;
      case Op::PlayRefused:
        EXPECT_FALSE(a.play(s.channel, rig->tone, 0));
        break;
      case Op::PlayNothingRefused:
        EXPECT_FALSE(a.play(s.channel, nullptr, 0));
        break;
      case Op::Stop:
        a.stop(s.channel);
        break;
      case Op::Wait:
        rig->wait(s.value);
        break;
      case Op::SetVolume:
        a.setVolume(s.channel, static_cast<float>(s.value));
        break;
      case Op::Playing:
        EXPECT_TRUE(a.isPlaying(s.channel));
        break;
      case Op::Silent:
        EXPECT_FALSE(a.isPlaying(s.channel));
        break;
      case Op::SilentWithin:
        EXPECT_TRUE(rig->silentWithin(s.channel, s.value));
        break;
      case Op::Volume:
        EXPECT_FLOAT_EQ(a.volume(s.channel), static_cast<float>(s.value));
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Audio, ChannelTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Mixer::Headless, Mixer::Sdl, Mixer::Later)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + nameOf(std::get<1>(info.param));
                         });

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdltest::writeWav(dir_.file("tone.wav"), kSoundMs);
    sdltest::writeBytes(dir_.file("noise.wav"), "RIFF but not really");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio_ = eng::sdl::openAudio();
    ASSERT_NE(dynamic_cast<eng::sdl::MixerAudio*>(audio_.get()), nullptr);
  }
  // Updates the sound, as the frame loop does, until the mixer plays on
  // game channel 1 (or two seconds have passed).
  void updateUntilChannelOnePlays() {
    for (int i = 0; i < 400 && Mix_Playing(0) == 0; ++i) {
      SDL_Delay(5);
      audio_->update(0);
    }
  }
  sdltest::TempDir dir_;
  std::unique_ptr<Audio> audio_;
};

// Game channel n is the mixer's channel n - 1.
TEST_F(MixerTest, GameChannelsAreMixerChannelsLessOne) {
  EXPECT_EQ(Mix_AllocateChannels(-1), 32);
  SoundPtr tone = audio_->loadSound(dir_.file("tone.wav"));
  ASSERT_TRUE(tone);
  for (int ch : {1, 16, 31, 32}) {
    SCOPED_TRACE(ch);
    audio_->setVolume(ch, 0.25f);
    EXPECT_EQ(Mix_Volume(ch - 1, -1), MIX_MAX_VOLUME / 4);
    ASSERT_TRUE(audio_->play(ch, tone, -1));
    EXPECT_EQ(Mix_Playing(ch - 1), 1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio_->stop(ch);
    EXPECT_EQ(Mix_Playing(-1), 0);
  }
  EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME);
}

TEST_F(MixerTest, LoadsWholeSoundsAndKnowsTheirLength) {
  SoundPtr tone = audio_->loadSound(dir_.file("tone.wav"));
  ASSERT_TRUE(tone);
  EXPECT_EQ(tone->path, dir_.file("tone.wav"));
  EXPECT_NEAR(tone->lengthMs, kSoundMs, 2);
  EXPECT_NEAR(tone->lengthMs, *eng::soundLengthMs(dir_.file("tone.wav")), 2);
  EXPECT_EQ(audio_->loadSound(dir_.file("missing.wav")), nullptr);
  EXPECT_EQ(audio_->loadSound(dir_.file("noise.wav")), nullptr);
}

TEST_F(MixerTest, RefusesSoundsItDidNotLoad) {
  auto foreign = std::make_shared<eng::Sound>();
  foreign->lengthMs = 100;
  EXPECT_FALSE(audio_->play(1, foreign, 0));
  EXPECT_FALSE(audio_->isPlaying(1));
}

// A file decoded ahead is the same sound as one loaded at once, whether
// it is asked for before, while or after it is decoded; one that will not
// decode gives nothing either way; the mixer may close with files still
// waiting (checked for leaks under the sanitizers).
TEST_F(MixerTest, FilesDecodedAheadAreTheSoundsLoadedAtOnce) {
  for (int i = 0; i < 6; ++i) sdltest::writeWav(dir_.file("tone" + std::to_string(i) + ".wav"), kSoundMs * (i + 1));
  for (int i = 0; i < 6; ++i) audio_->prepare(dir_.file("tone" + std::to_string(i) + ".wav"));
  audio_->prepare(dir_.file("noise.wav"));
  audio_->prepare(dir_.file("tone0.wav"));  // asked twice: decoded once
  for (int i : {5, 0, 3, 1, 4, 2}) {
    SCOPED_TRACE(i);
    SoundPtr s = audio_->loadSound(dir_.file("tone" + std::to_string(i) + ".wav"));
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->lengthMs, kSoundMs * (i + 1), 2);
    ASSERT_TRUE(audio_->play(1, s, 0));
    audio_->stop(1);
  }
  EXPECT_EQ(audio_->loadSound(dir_.file("noise.wav")), nullptr);
  // Taken once: a second load decodes again.
  EXPECT_TRUE(audio_->loadSound(dir_.file("tone0.wav")));

  for (int i = 0; i < 6; ++i) audio_->prepare(dir_.file("tone" + std::to_string(i) + ".wav"));
  audio_.reset();  // closes with files waiting, one perhaps half decoded
}

// A long file asked for ahead (a tune) is not waited for: loading it gives
// a sound at once, and a channel told to play it plays it from the first
// update after it is decoded, unless it was stopped or given another
// sound before. Files ahead of it in the queue keep the decoder busy.
TEST_F(MixerTest, ALongSoundStillDecodingPlaysOnceItIsDecoded) {
  constexpr double kTuneMs = 30000;
  for (int i = 0; i < 6; ++i) sdltest::writeWav(dir_.file("before" + std::to_string(i) + ".wav"), kTuneMs, 8000);
  for (const char* name : {"tune.wav", "other.wav"}) sdltest::writeWav(dir_.file(name), kTuneMs, 8000);
  for (int i = 0; i < 6; ++i) audio_->prepare(dir_.file("before" + std::to_string(i) + ".wav"));
  audio_->prepare(dir_.file("tune.wav"));
  audio_->prepare(dir_.file("other.wav"));

  SoundPtr tune = audio_->loadSound(dir_.file("tune.wav"));
  ASSERT_TRUE(tune);
  EXPECT_NEAR(tune->lengthMs, kTuneMs, 2);  // from its header, meanwhile
  EXPECT_EQ(audio_->loadSound(dir_.file("tune.wav")), tune);  // asked again: the same sound
  SoundPtr tone = audio_->loadSound(dir_.file("tone.wav"));  // not asked for ahead: at once
  ASSERT_TRUE(tone);

  ASSERT_TRUE(audio_->play(1, tune, -1));  // plays once decoded
  ASSERT_TRUE(audio_->play(2, tune, -1));  // stopped before
  ASSERT_TRUE(audio_->play(3, tune, -1));  // given the tone before
  EXPECT_EQ(Mix_Playing(0), 0);
  EXPECT_TRUE(audio_->isPlaying(1));
  audio_->stop(2);
  EXPECT_FALSE(audio_->isPlaying(2));
  ASSERT_TRUE(audio_->play(3, tone, -1));
  EXPECT_EQ(Mix_Playing(2), 1);

  updateUntilChannelOnePlays();
  EXPECT_EQ(Mix_Playing(0), 1);
  EXPECT_EQ(Mix_Playing(1), 0);
  EXPECT_FALSE(audio_->isPlaying(2));
  // Channel 3 kept the tone it was given last.
  EXPECT_NE(Mix_GetChunk(2), Mix_GetChunk(0));
  EXPECT_NEAR(tune->lengthMs, kTuneMs, 2);
  audio_->stop(1);
  audio_->stop(3);
}

// A long file not asked for ahead is not waited for either: it is decoded
// next on the decoder's thread and plays from the first update after. A
// sound stopped that the game no longer holds is freed.
TEST_F(MixerTest, ALongSoundNotAskedForAheadIsDecodedNext) {
  constexpr double kTuneMs = 30000;
  sdltest::writeWav(dir_.file("tune.wav"), kTuneMs, 8000);
  SoundPtr tune = audio_->loadSound(dir_.file("tune.wav"));
  ASSERT_TRUE(tune);
  EXPECT_NEAR(tune->lengthMs, kTuneMs, 2);
  ASSERT_TRUE(audio_->play(1, tune, -1));
  EXPECT_EQ(Mix_Playing(0), 0);
  updateUntilChannelOnePlays();
  EXPECT_EQ(Mix_Playing(0), 1);
  std::weak_ptr<eng::Sound> held = tune;
  tune.reset();
  EXPECT_FALSE(held.expired());  // still playing
  audio_->stop(1);
  EXPECT_TRUE(held.expired());
}

// A sound the game lets go of still plays to its end.
TEST_F(MixerTest, APlayingSoundOutlivesTheGamesHold) {
  SoundPtr tone = audio_->loadSound(dir_.file("tone.wav"));
  ASSERT_TRUE(audio_->play(3, tone, -1));
  tone.reset();
  SDL_Delay(50);
  EXPECT_TRUE(audio_->isPlaying(3));
  audio_->stop(3);
  EXPECT_FALSE(audio_->isPlaying(3));
}

// Measuring tap to sound: a sound that follows a pointer event is timed
// from it, once, where the mixed output leaves silence; a sound with no
// event in the second before it is not counted.
TEST(TapToSoundTest, TimesTheFirstSoundAfterAPointerEvent) {
  sdltest::TempDir dir;
  sdltest::writeWav(dir.file("tone.wav"), kSoundMs);
  std::vector<std::string> lines;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto audio = eng::sdl::openAudio(eng::Console([&](const std::string& l) { lines.push_back(l); }));
  auto* mixer = dynamic_cast<eng::sdl::MixerAudio*>(audio.get());
  ASSERT_NE(mixer, nullptr);
  mixer->measureTapToSound();
  SoundPtr tone = audio->loadSound(dir.file("tone.wav"));
  ASSERT_TRUE(tone);
  const auto playToTheEnd = [&] {
    ASSERT_TRUE(audio->play(1, tone, 0));
    for (int i = 0; i < 100 && audio->isPlaying(1); ++i) {
      SDL_Delay(5);
      audio->update(0);
    }
    SDL_Delay(50);  // a silent buffer or two after it
    audio->update(0);
  };
  playToTheEnd();
  EXPECT_TRUE(lines.empty()) << lines[0];

  mixer->notePointer(static_cast<Uint32>(SDL_GetTicks64()));
  playToTheEnd();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex("tap to sound [0-9]+ ms"))) << lines[0];
  playToTheEnd();  // the event was answered already
  EXPECT_EQ(lines.size(), 1u);
}

TEST(SilentAudioTest, WithoutADeviceEverythingIsTakenAndNothingPlays) {
  sdltest::TempDir dir;
  sdltest::writeWav(dir.file("tone.wav"), kSoundMs);
  std::vector<std::string> lines;
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  std::unique_ptr<Audio> audio = eng::sdl::openAudio(eng::Console([&](const std::string& l) { lines.push_back(l); }));
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  ASSERT_NE(dynamic_cast<eng::sdl::SilentAudio*>(audio.get()), nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("no sound device, playing silently:", 0), 0u) << lines[0];

  SoundPtr tone = audio->loadSound(dir.file("tone.wav"));
  ASSERT_TRUE(tone);
  EXPECT_NEAR(tone->lengthMs, kSoundMs, 2);
  EXPECT_EQ(audio->loadSound(dir.file("missing.wav")), nullptr);
  EXPECT_TRUE(audio->play(1, tone, -1));
  EXPECT_TRUE(audio->play(32, tone, 0));
  EXPECT_FALSE(audio->play(0, tone, 0));
  EXPECT_FALSE(audio->play(33, tone, 0));
  EXPECT_FALSE(audio->play(1, nullptr, 0));
  EXPECT_FALSE(audio->isPlaying(1));
  EXPECT_FLOAT_EQ(audio->volume(5), 1);
  audio->setVolume(5, 0.5f);
  EXPECT_FLOAT_EQ(audio->volume(5), 0.5f);
  EXPECT_FLOAT_EQ(audio->volume(0), 0);
}

// Before it opens, the sound loads nothing and opens no device, and keeps
// what it is asked; once opened, the mixer has it: the volumes, the
// channels still to play (a channel given a sound and stopped plays
// nothing), the files to decode ahead and the sounds given before.
TEST(LaterAudioTest, WhatIsAskedBeforeItOpensHappensWhenItOpens) {
  sdltest::TempDir dir;
  sdltest::writeWav(dir.file("tone.wav"), kSoundMs);
  sdltest::writeWav(dir.file("tune.wav"), 30000, 8000);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::vector<std::string> lines;
  eng::sdl::LaterAudio audio(eng::Console([&](const std::string& l) { lines.push_back(l); }));

  audio.prepare(dir.file("tune.wav"));
  SoundPtr tune = audio.loadSound(dir.file("tune.wav"));
  SoundPtr tone = audio.loadSound(dir.file("tone.wav"));
  ASSERT_TRUE(tune);
  ASSERT_TRUE(tone);
  EXPECT_NEAR(tune->lengthMs, 30000, 2);  // from the header
  EXPECT_EQ(audio.loadSound(dir.file("missing.wav")), nullptr);
  audio.setVolume(31, 0.25f);
  audio.setVolume(5, 2);
  EXPECT_TRUE(audio.play(31, tune, -1));
  EXPECT_TRUE(audio.play(2, tone, -1));
  EXPECT_TRUE(audio.play(3, tone, -1));
  audio.stop(3);
  EXPECT_FALSE(audio.play(0, tone, 0));
  EXPECT_FALSE(audio.play(4, nullptr, 0));
  EXPECT_TRUE(audio.isPlaying(31));
  EXPECT_TRUE(audio.isPlaying(2));
  EXPECT_FALSE(audio.isPlaying(3));
  EXPECT_FLOAT_EQ(audio.volume(31), 0.25f);
  EXPECT_FLOAT_EQ(audio.volume(5), 1);
  int freq = 0, channels = 0;
  Uint16 format = 0;
  EXPECT_EQ(Mix_QuerySpec(&freq, &format, &channels), 0) << "a device was opened before open()";
  EXPECT_EQ(audio.opened(), nullptr);

  audio.open();
  ASSERT_NE(dynamic_cast<eng::sdl::MixerAudio*>(audio.opened()), nullptr);
  EXPECT_TRUE(lines.empty()) << lines[0];
  EXPECT_EQ(Mix_Volume(30, -1), MIX_MAX_VOLUME / 4);
  EXPECT_EQ(Mix_Volume(4, -1), MIX_MAX_VOLUME);
  EXPECT_EQ(Mix_Playing(1), 1);
  EXPECT_EQ(Mix_Playing(2), 0);
  EXPECT_TRUE(audio.isPlaying(31));  // the tune, once decoded
  for (int i = 0; i < 400 && Mix_Playing(30) == 0; ++i) {
    SDL_Delay(5);
    audio.update(0);
  }
  EXPECT_EQ(Mix_Playing(30), 1);
  // A sound given before is the mixer's own when played again.
  audio.stop(2);
  EXPECT_FALSE(audio.isPlaying(2));
  EXPECT_TRUE(audio.play(2, tone, 0));
  EXPECT_EQ(Mix_Playing(1), 1);
  audio.open();  // once
  audio.stop(31);
  audio.stop(2);
}

// Without the sound library (none of that name, or one that lacks its
// calls) the game plays silently, after one line that says why: as
// opened at once, and as opened later with what it kept.
TEST(NoSoundLibraryTest, OneLineThenSilence) {
  sdltest::TempDir dir;
  sdltest::writeWav(dir.file("tone.wav"), kSoundMs);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (const char* file : {"libno-such-mixer.so.0", "libm.so.6"}) {
    SCOPED_TRACE(file);
    std::vector<std::string> lines;
    const eng::Console console([&](const std::string& l) { lines.push_back(l); });
    std::unique_ptr<Audio> now = eng::sdl::openAudio(console, file);
    EXPECT_NE(dynamic_cast<eng::sdl::SilentAudio*>(now.get()), nullptr);

    eng::sdl::LaterAudio later(console, file);
    SoundPtr tone = later.loadSound(dir.file("tone.wav"));
    ASSERT_TRUE(tone);
    later.setVolume(7, 0.5f);
    EXPECT_TRUE(later.play(1, tone, -1));
    later.open();
    EXPECT_NE(dynamic_cast<eng::sdl::SilentAudio*>(later.opened()), nullptr);
    EXPECT_FALSE(later.isPlaying(1));
    EXPECT_FLOAT_EQ(later.volume(7), 0.5f);
    EXPECT_TRUE(later.play(2, tone, 0));
    EXPECT_TRUE(later.play(3, later.loadSound(dir.file("tone.wav")), 0));

    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& l : lines) EXPECT_EQ(l.rfind("no sound library, playing silently: ", 0), 0u) << l;
  }
}

}  // namespace
