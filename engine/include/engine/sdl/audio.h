#pragma once
// Sound on SDL_mixer: game channel n (1..32) is mixer channel n - 1.

#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/console.h"

namespace eng::sdl {

class MixerAudio : public Audio {
 public:
  // Takes over a mixer opened by openAudio(); closes it at the end.
  MixerAudio();
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  SoundPtr loadSound(const std::string& fullPath) override;
  bool play(int channel, const SoundPtr& sound, int loops) override;
  bool isPlaying(int channel) const override;
  void stop(int channel) override;
  void setVolume(int channel, float volume) override;
  float volume(int channel) const override;

 private:
  // Keeps each sound alive while its channel may still play it.
  SoundPtr playing_[kChannels + 1];
  float volume_[kChannels + 1];
};

// For a machine without a sound device: takes everything, plays nothing,
// and no channel is ever playing.
class SilentAudio : public Audio {
 public:
  SoundPtr loadSound(const std::string& fullPath) override;
  bool play(int channel, const SoundPtr& sound, int loops) override;
  bool isPlaying(int) const override { return false; }
  void stop(int) override {}
  void setVolume(int channel, float volume) override;
  float volume(int channel) const override;

 private:
  float volume_[kChannels + 1] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

// Opens the sound device with 32 channels; without one, prints a line and
// gives a SilentAudio.
std::unique_ptr<Audio> openAudio(const Console& console = {});

}  // namespace eng::sdl
